// One finger hole of the flute keyboard.
#include "FluteKey.h"

#include <cmath>

#include "MySpriteEx.h"
#include "PianoKeyDelegate.h"
#include "PianoKeyboard.h"

namespace {

// Shows one finger hole as three pictures and keeps its pressed state. A press or release goes
// through displayKeyPress, which tells the delegate, stores the state and starts the highlight;
// update then runs hold, fade and spin on millisecond counters. In the fade and spin counters 0
// means idle, so they start at 1. Hit tests use the node's own position and anchor, while
// setPositioin moves only the pictures inside the key.
constexpr float kDegreesToRadians = 3.1415926f / 180;

// The point turned about `centre` by `degrees` (clockwise, as nodes turn).
stage::Vec2 rotateAbout(const stage::Vec2& point, const stage::Vec2& centre, float degrees) {
    const float r = degrees * kDegreesToRadians;
    const float dx = point.x - centre.x;
    const float dy = point.y - centre.y;
    return {centre.x + dx * std::cos(r) + dy * std::sin(r), centre.y - dx * std::sin(r) + dy * std::cos(r)};
}

// A picture added to the key, or null when it is missing.
MySpriteEx* addPicture(stage::Node* key, const char* name, uint8_t opacity) {
    MySpriteEx* picture = MySpriteEx::create(name);
    if (!picture) return nullptr;
    picture->setOpacity(opacity);
    key->addChild(picture);
    return picture;
}

}  // namespace

FluteKey* FluteKey::create(int diameter, bool black) {
    return stage::createAutoreleased<FluteKey>(diameter, black);
}

// A missing picture leaves its pointer null and init still succeeds, which is why the pictures are
// checked before use.
bool FluteKey::init(int diameter, bool black) {
    if (!Layer::init()) return false;
    // No size of its own: the key turns and anchors about its node position.
    setContentSize({0, 0});
    isBlack = black;
    hole = addPicture(this, "flute_hole.png", 255);
    star = addPicture(this, "blue_star32.png", 0);
    glow = addPicture(this, "great128.png", 0);
    setRadius(diameter / 2);
    scheduleUpdate();
    return true;
}

bool FluteKey::isBlackKeyByNote(int note) {
    return PianoKeyboard::isBlackNote(note);
}

void FluteKey::fitWidth(MySpriteEx* picture, int target) {
    if (picture && picture->getContentSize().width > 0) picture->fitToWidth(target);
}

void FluteKey::setRadius(int radius) {
    keyRect = stage::Rect(position.x, position.y, 2 * radius, 2 * radius);
    fitWidth(hole, 2 * radius);
    fitWidth(star, 2 * radius);
    fitWidth(glow, 3 * radius);
}

void FluteKey::setPositioin(const stage::Vec2& at) {
    position = at;
    keyRect.origin = at;
    for (MySpriteEx* picture : {hole, star, glow})
        if (picture) picture->setPosition(at);
}

// Only the size comes from keyRect; the place comes from the node, and scale is not applied. At
// position (100, 50) with anchor (0.5, 0.5), a side of 84 gives origin (58, 8).
stage::Rect FluteKey::getRect() const {
    const float w = static_cast<int>(keyRect.size.width);
    const float h = static_cast<int>(keyRect.size.height);
    const stage::Vec2& at = getPosition();
    const stage::Vec2& anchor = getAnchorPoint();
    return stage::Rect(at.x - w * anchor.x, at.y - h * anchor.y, w, h);
}

bool FluteKey::isHitSpriteByRect(const stage::Vec2& point) const {
    const float rotation = getRotation();
    const stage::Vec2 p = rotation != 0 ? rotateAbout(point, getPosition(), rotation) : point;
    return getRect().containsPoint(p);
}

stage::Vec2 FluteKey::getKeyCenterPoint() const {
    const stage::Rect rect = getRect();
    const stage::Vec2 centre(rect.origin.x + rect.size.width / 2,
                             rect.origin.y + rect.size.height / (isBlack ? 2 : 4));
    const float rotation = getRotation();
    return rotation != 0 ? rotateAbout(centre, getPosition(), -rotation) : centre;
}

void FluteKey::setHighlightOpacity(uint8_t opacity) {
    if (star) star->setOpacity(opacity);
    if (glow) glow->setOpacity(opacity);
}

void FluteKey::setTextureWithHightlight(bool lit) {
    if (lit) {
        setHighlightOpacity(kLitOpacity);
        spinElapsedMs = 1;
        fadeElapsedMs = 0;
    } else {
        fadeElapsedMs = 1;
    }
}

// The delegate is called before `pressed` changes, so isPressed still gives the old state inside
// the callback. Each call also replaces the hold time, so a press with holdMs 0 cancels an earlier
// self-release.
void FluteKey::displayKeyPress(bool down, bool notify, int holdMs) {
    holdTimeMs = holdMs;
    holdElapsedMs = 0;
    if (notify && delegate && down != pressed) {
        if (down) {
            delegate->pianoKeyDown(note);
        } else {
            delegate->pianoKeyUp(note);
        }
    }
    pressed = down;
    setTextureWithHightlight(down);
}

void FluteKey::setOpacity(uint8_t opacity) {
    Layer::setOpacity(opacity);
    if (hole) hole->setOpacity(opacity);
}

void FluteKey::update(float dt) {
    const int ms = static_cast<int>(dt * 1000);
    if (holdTimeMs > 0 && pressed) {
        holdElapsedMs += ms;
        // The self-release is silent and comes before the fade step, so fading begins in this same
        // frame. With 16 ms frames, a hold of 100 ends at 112.
        if (holdElapsedMs > holdTimeMs) displayKeyPress(false, false, 0);
    }
    if (fadeElapsedMs > 0) {
        fadeElapsedMs += ms;
        if (fadeElapsedMs > kFadeMs - 1) {
            setHighlightOpacity(0);
            fadeElapsedMs = 0;
            spinElapsedMs = 0;
        } else {
            // Falls in a straight line: at 250 ms it is 200 - 250 * 200 / 500 = 100. The branch
            // above takes over at 500, so the value cannot drop below 0.
            setHighlightOpacity(static_cast<uint8_t>(kLitOpacity - fadeElapsedMs * kLitOpacity / kFadeMs));
        }
    }
    if (spinElapsedMs > 0) {
        spinElapsedMs += ms;
        // 1000 ms gives 90 degrees. The spin goes on through the fade and stops when the fade
        // ends.
        const float degrees = static_cast<float>(spinElapsedMs % kSpinMs) * 360 / kSpinMs;
        if (star) star->setRotation(degrees);
        if (glow) glow->setRotation(degrees);
    }
}

int FluteKey::getActualWidth() const {
    return static_cast<int>(keyRect.size.width * getScaleX());
}

int FluteKey::getActualHeight() const {
    return static_cast<int>(keyRect.size.height * getScaleY());
}
