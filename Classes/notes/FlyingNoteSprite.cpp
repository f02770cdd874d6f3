// A note picture flying out from a point along an angle, fading and scaling on the way.
#include "FlyingNoteSprite.h"

#include <cmath>

#include "stage/Sprite.h"

namespace {

// Runs a flight on a clock that fire sets to zero. updateDeltaTime advances it and calls layout,
// which turns the elapsed time into a place, an opacity and a scale; past the total time it calls
// displayComplete instead. initWithLook must run first, since the timings it stores are used as
// divisors.
constexpr double kPi = 3.14159;  // as the flights were always computed
constexpr stage::Color3B kCyan{0, 255, 255};

}  // namespace

bool FlyingNoteSprite::initWithLook(int factoryType, const Look& look) {
    if (!SimpleSpriteBase::init()) return false;
    type = factoryType;
    firstPhaseMs = look.firstPhaseMs;
    totalMs = look.totalMs;
    startOpacity = look.startOpacity;
    opacityDrop = look.opacityDrop;
    startScale = look.startScale;
    endScale = look.endScale;
    sprite = stage::Sprite::create(look.picture);
    if (sprite) {
        if (look.tinted) sprite->setColor(kCyan);
        addChild(sprite);
    }
    return true;
}

void FlyingNoteSprite::fire(const stage::Vec2& from, int w, int h, int degrees) {
    startPoint = from;
    firstDistance = w;
    furtherDistance = h;
    angle = degrees;
    elapsed = 0;
    inUse = 1;
    // Placed at once, so a reused sprite does not keep the look of its last flight until the next
    // update.
    layout();
}

int FlyingNoteSprite::distanceAt(double ms) const {
    if (ms < firstPhaseMs) return static_cast<int>(ms / firstPhaseMs * firstDistance);
    // With T1 200, T 1000, w 100 and h 40, 600 ms gives 100 + 400 / 800 * 40 = 120. T must exceed
    // T1 to keep the divisor positive.
    return static_cast<int>(firstDistance + (ms - firstPhaseMs) / (totalMs - firstPhaseMs) * furtherDistance);
}

void FlyingNoteSprite::updateDeltaTime(double seconds) {
    if (!inUse) return;
    elapsed += 1000 * seconds;
    if (elapsed > totalMs) {
        displayComplete();
        return;
    }
    layout();
}

void FlyingNoteSprite::layout() {
    if (!sprite) return;
    double r = distanceAt(elapsed);
    double a = angle * kPi / 180;
    sprite->setPosition(startPoint.x + static_cast<float>(r * std::cos(a)),
                        startPoint.y + static_cast<float>(r * std::sin(a)));
    double t = elapsed / totalMs;
    // A start of 255 and a drop of 155 give 177 halfway, cut from 177.5. The drop must not exceed
    // the start, as uint8_t holds no negative.
    sprite->setOpacity(static_cast<uint8_t>(startOpacity - opacityDrop * t));
    sprite->setScale(static_cast<float>(startScale + (endScale - startScale) * t));
}

void FlyingNoteSprite::displayComplete() {
    removeFromParentAndCleanup(false);
    SimpleSpriteBase::displayComplete();
}
