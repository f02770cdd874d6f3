// The light beam a falling note draws from the spin point in its last moments.
#include "NoteBeam.h"

#include <cmath>
#include <numbers>

#include "stage/Sprite.h"

// Keeps one beam picture for reuse: init loads and retains it, reset takes it off its note and
// sets the look, shoot hangs it on a note, and aim turns and stretches it frame by frame. The
// calls share elapsed: while it is 0 aim does nothing, and shoot sets it to 1 to let aim run.
// reset and shoot need an init that succeeded.
NoteBeam::~NoteBeam() {
    if (!sprite) return;
    sprite->removeFromParentAndCleanup(true);
    sprite->release();
}

bool NoteBeam::init(const std::string& picture, float horizontalScale) {
    sprite = stage::Sprite::create(picture);
    if (!sprite) return false;
    sprite->retain();
    sprite->setOpacity(50);
    sprite->setAnchorPoint(stage::Vec2(0.5f, 1));
    size = sprite->getContentSize();
    scaleX = horizontalScale;
    return true;
}

void NoteBeam::reset(bool demoLook, int normalTime, const stage::Color3B& colour) {
    remove();
    elapsed = 0;
    sprite->setColor(colour);
    sprite->setOpacity(demoLook ? 70 : 50);
    beamTime = demoLook ? 150 : normalTime;
}

void NoteBeam::shoot(stage::Node* note, const stage::Vec2& origin) {
    sprite->removeAllChildren();
    if (!sprite->getParent()) note->addChild(sprite);
    sprite->setPosition(origin);
    sprite->setAnchorPoint(stage::Vec2(0.5f, 1));
    sprite->setScaleX(scaleX);
    sprite->setScaleY(0.01f);
    elapsed = 1;
}

void NoteBeam::aim(int frameMs, const stage::Vec2& target, const stage::Vec2& origin, bool hit,
                   bool demoLook) {
    if (elapsed <= 0) return;
    elapsed += frameMs;
    stage::Vec2 d = target - origin;
    float rotation = -90;
    if (std::fabs(d.x) >= 1 || std::fabs(d.y) >= 1) {
        // The picture hangs from its top edge, so a target straight below gives 360 and one
        // straight to the right 270.
        rotation = std::atan2(d.x, d.y) * 180 / std::numbers::pi_v<float> + 180;
        if (rotation < 0) rotation += 360;
    }
    sprite->setRotation(rotation);
    if (size.height <= 1) return;
    if (hit) {
        sprite->setScaleY(0.01f);
        return;
    }
    float k = d.length() / size.height;
    // The demo beam grows until its stretch reaches 1.1 k: with beamTime 150, 75 ms gives k + 0.1,
    // and from 83 ms on the full length holds.
    if (demoLook && 2 * elapsed < 1.1f * beamTime)
        sprite->setScaleY(2.0f * elapsed * k / beamTime + 0.1f);
    else
        sprite->setScaleY(1.1f * k + 0.1f);
}

void NoteBeam::remove() {
    if (sprite && sprite->getParent()) sprite->removeFromParentAndCleanup(false);
}
