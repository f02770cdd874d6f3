// The fire of a held note: sparks streaming sideways from the note in both directions, bursting outwards
// as they fade once stopped.
#include "NoteSpriteSubFire.h"

#include <algorithm>
#include <cmath>

#include "stage/Sprite.h"
#include "stage/SpriteBatchNode.h"

namespace {

constexpr const char* kSparkPicture = "red_star32.png";

}  // namespace

NoteSpriteSubFire* NoteSpriteSubFire::create(const stage::Vec2& point, int size) {
    return stage::createAutoreleased<NoteSpriteSubFire>(point, size);
}

bool NoteSpriteSubFire::init(const stage::Vec2& point, int sparkSize) {
    if (!stage::Layer::init()) return false;
    // Made smaller than the sparks it holds: the batch grows.
    batch = stage::SpriteBatchNode::create(kSparkPicture, 29);
    if (!batch) return false;
    addChild(batch);
    for (stage::Sprite*& spark : sparks) {
        // The sparks share the batch's texture, as a batch node requires of its children.
        spark = stage::Sprite::createWithTexture(batch->getTexture());
        spark->setOpacity(128);
        batch->addChild(spark);
    }
    size = static_cast<float>(sparkSize);
    setPosition(point);
    // Spreads the sparks before the first update, so they don't all start in the middle; it needs
    // `size` set above.
    layout();
    scheduleUpdate();
    return true;
}

void NoteSpriteSubFire::stopFire(bool) {
    if (stopped) return;
    stopped = true;
    // Any value above 0 means fading, so this tiny one switches update and layout over without
    // skipping part of the fade.
    fadeTime = 0.00001;
}

void NoteSpriteSubFire::startFire() {
    fadeTime = 0;
    stopped = false;
}

void NoteSpriteSubFire::update(float dt) {
    if (fadeTime > 0) {
        fadeTime += dt;
        if (fadeTime * 1000 > kFadeMs) {
            removeFromParentAndCleanup(true);
            return;
        }
    } else {
        // Stands still during the fade: the sparks stop streaming and move by the spread alone.
        elapsed += dt;
    }
    layout();
}

void NoteSpriteSubFire::layout() {
    float reach = 10 * size;
    int base = baseOpacity;
    float spread = 0;
    if (fadeTime > 0) {
        double f = fadeTime * 1000;
        base = std::max(0, static_cast<int>((1 - f / kFadeMs) * baseOpacity));
        // Grows to half the reach: with size 20 the reach is 200, so 400 ms into the fade the
        // spread is 50 and the base opacity 64.
        spread = std::trunc(reach / 2 * f / kFadeMs);
    }
    float height = sparks[0]->getContentSize().height;
    float scale = height > 0 ? size / height : 1;
    for (int i = 0; i < kSparks / 2; ++i) {
        // Staggers the 16 pairs evenly over the period: at the start pair 8 is at 1250 ms, so t is
        // 0.5 and its sparks sit 5 sizes out on either side.
        int q = static_cast<int>(elapsed * 1000 + i * kPeriodMs / 16) % kPeriodMs;
        float t = static_cast<float>(q) / kPeriodMs;
        // Reaches 0 at t = 0.83, so a spark is invisible before it jumps back to the middle; the
        // max stops negative values after that.
        auto opacity = static_cast<uint8_t>(std::max(0.0f, (1 - 1.2f * t) * base));
        stage::Sprite* pair[2] = {sparks[2 * i], sparks[2 * i + 1]};
        float offsets[2] = {t * reach + spread, -t * reach - spread};
        for (int side = 0; side < 2; ++side) {
            pair[side]->setScale(scale);
            pair[side]->setOpacity(opacity);
            pair[side]->setPosition(offsets[side], 0);
        }
    }
}
