// The flute's touch ripple.
#include "FluteSprite.h"

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "MySpriteEx.h"

namespace {

// Animates a ring and a light for one touch. The calls run in order: resetSprite gives the
// starting look and clears both flags, hitSprite starts the clock, hitSpriteEnd starts a second
// one, and updateDeltaTime draws from both until the sprite leaves its parent. resetSprite is
// needed before each reuse, because hitSprite does not clear the ended flag.
constexpr stage::Color3B kRingColour{255, 200, 200};
constexpr uint8_t kRingOpacity = 100;
constexpr uint8_t kLightOpacity = 180;

// A child picture, or null when it is missing.
MySpriteEx* addPicture(stage::Node* parent, const char* name) {
    MySpriteEx* picture = MySpriteEx::create(name);
    if (picture) parent->addChild(picture);
    return picture;
}

}  // namespace

FluteSprite* FluteSprite::create() {
    return stage::createAutoreleased<FluteSprite>();
}

bool FluteSprite::init() {
    if (!HitSpriteBase::init()) return false;
    uiDefinition = AppContext::sharedContext()->sharedAppUIDef();
    circle = addPicture(this, "circle128.png");
    spinLight = addPicture(this, "spinlight.png");
    started = ended = false;
    return true;
}

void FluteSprite::resetSprite() {
    if (circle) {
        circle->setScale(uiDefinition->noteBlockScale);
        circle->changePicture("ring_128.png");
        circle->setOpacity(kRingOpacity);
        circle->setColor(kRingColour);
    }
    if (spinLight) spinLight->setOpacity(kLightOpacity);
    elapsedMs = endElapsedMs = 0;
    started = ended = false;
}

void FluteSprite::hitSprite() {
    started = true;
    elapsedMs = endElapsedMs = 0;
}

void FluteSprite::hitSpriteEnd() {
    ended = true;
    endElapsedMs = 0;
    // The light vanishes at once; only the ring plays the ending.
    if (spinLight) spinLight->setOpacity(0);
}

void FluteSprite::updateDeltaTime(double seconds) {
    if (!started) return;
    elapsedMs += seconds * 1000;
    if (ended) {
        endElapsedMs += seconds * 1000;
        if (circle && endElapsedMs < kEndMs)
            circle->setScale(
                static_cast<float>(uiDefinition->noteBlockScale * (kEndMs - endElapsedMs) / kEndMs));
        // The ring fades twice as fast as it shrinks: at 150 ms the opacity is (600 - 300) * 100 /
        // 600 = 50 while the scale is still three quarters. Past 300 ms the value would be
        // negative and not fit uint8_t.
        if (circle && endElapsedMs < kEndMs / 2)
            circle->setOpacity(static_cast<uint8_t>((kEndMs - 2 * endElapsedMs) * kRingOpacity / kEndMs));
    }
    if (spinLight && elapsedMs > 0)
        spinLight->setRotation(static_cast<float>(static_cast<int>(elapsedMs) % kTurnMs) * 360 / kTurnMs);
    // Leaving without cleanup: the pool may add the ripple again.
    if (ended && endElapsedMs >= kEndMs) removeFromParentAndCleanup(false);
}
