// The flash of a touched string, pad or hole.
#include "NoteBeatHitSprite.h"

#include "stage/Sprite.h"

namespace {

// Runs a one-shot flash on a layer that updates from init on but idles while durationMs is 0.
// setSize stores the base scales, fireBeatHitNote restores them and starts the clock, and update
// derives opacity and scale from the elapsed share. After the last frame the layer takes itself
// off its parent.
constexpr int kStartOpacity = 180;
constexpr int kOpacityDrop = 177;

}  // namespace

NoteBeatHitSprite* NoteBeatHitSprite::create(const char* picture) {
    return stage::createAutoreleased<NoteBeatHitSprite>(picture);
}

bool NoteBeatHitSprite::init(const char* picture) {
    if (!Layer::init()) return false;
    sprite = stage::Sprite::create(picture ? picture : "");
    if (sprite) {
        sprite->setOpacity(0);
        addChild(sprite);
    }
    scheduleUpdate();
    return true;
}

void NoteBeatHitSprite::setSize(float w, float h) {
    if (!sprite) return;
    const stage::Size& picture = sprite->getContentSize();
    if (picture.width <= 0 || picture.height <= 0) return;
    baseScaleX = w / picture.width;
    // A height of 0 reuses the width's scale, so a 64 x 32 picture set to 128 wide becomes 128 x
    // 64.
    baseScaleY = h == 0 ? baseScaleX : h / picture.height;
    sprite->setScaleX(baseScaleX);
    sprite->setScaleY(baseScaleY);
}

void NoteBeatHitSprite::fireBeatHitNote(int ms) {
    durationMs = ms;
    elapsedMs = 0;
    if (!sprite) return;
    sprite->setOpacity(kStartOpacity);
    sprite->setScaleX(baseScaleX);
    sprite->setScaleY(baseScaleY);
}

void NoteBeatHitSprite::update(float dt) {
    if (durationMs <= 0) return;
    elapsedMs += static_cast<int>(dt * 1000);
    if (elapsedMs > durationMs) {
        if (sprite) sprite->setOpacity(0);
        durationMs = 0;
        removeFromParentAndCleanup(true);
        return;
    }
    if (!sprite) return;
    float t = static_cast<float>(elapsedMs) / static_cast<float>(durationMs);
    // t never passes 1 here, so the opacity ends at 180 - 177 = 3 and cannot wrap below 0.
    sprite->setOpacity(static_cast<uint8_t>(kStartOpacity - kOpacityDrop * t));
    sprite->setScaleX(baseScaleX * (1 + growX * t));
    sprite->setScaleY(baseScaleY * (1 + growY * t));
}
