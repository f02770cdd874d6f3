// The touch ripple: a growing ring under the finger and a glow that shrinks away after it lifts.
#include "HitSprite.h"

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "MySpriteEx.h"

namespace {

constexpr int kStartOpacity = 100;
constexpr double kRingGrowth = 3;      // ring scale at the end of its growth, in base scales
constexpr float kGlowEndScale = 0.3f;  // glow scale as the ripple leaves
constexpr stage::Color3B kRingColour{255, 148, 51};
constexpr stage::Color3B kGlowColour{255, 200, 200};
constexpr int kRipplePicture = 4;  // index of the ripple in the note pictures
constexpr int kEndPicture = 3;     // index of the end glow in the note pictures

// A child sprite of `picture`, or null when it is missing.
MySpriteEx* addPicture(stage::Node* parent, const std::string& picture) {
    MySpriteEx* sprite = MySpriteEx::create(picture.c_str());
    if (sprite) parent->addChild(sprite);
    return sprite;
}

// Scale, opacity and colour in one call.
void setLook(MySpriteEx* sprite, double scale, int opacity, const stage::Color3B& colour) {
    if (!sprite) return;
    sprite->setScale(static_cast<float>(scale));
    sprite->setOpacity(static_cast<uint8_t>(opacity));
    sprite->setColor(colour);
}

}  // namespace

HitSprite* HitSprite::create() {
    return stage::createAutoreleased<HitSprite>();
}

bool HitSprite::init() {
    if (!HitSpriteBase::init()) return false;
    uiDefinition = AppContext::sharedContext()->sharedAppUIDef();
    glowSprite = addPicture(this, uiDefinition->notePictures[kRipplePicture]);
    ringSprite = addPicture(this, uiDefinition->notePictures[kRipplePicture]);
    hitFlag = endFlag = 0;
    ringBaseScale = glowBaseScale = uiDefinition->hitSpriteScale;
    return true;
}

void HitSprite::resetSprite() {
    setLook(ringSprite, ringBaseScale, kStartOpacity, kRingColour);
    if (glowSprite) glowSprite->changePicture(uiDefinition->notePictures[kRipplePicture]);
    setLook(glowSprite, glowBaseScale, kStartOpacity, kGlowColour);
    elapsedMs = endElapsedMs = 0;
    hitFlag = endFlag = 0;
}

void HitSprite::hitSprite() {
    hitFlag = 1;
    elapsedMs = endElapsedMs = 0;
}

void HitSprite::hitSpriteEnd() {
    endElapsedMs = 0;
    endFlag = 1;
    if (!glowSprite) return;
    glowSprite->changePicture(uiDefinition->notePictures[kEndPicture]);
    glowSprite->setScale(uiDefinition->noteSpriteScaleLarge);
}

void HitSprite::updateDeltaTime(double seconds) {
    if (!hitFlag) return;
    elapsedMs += 1000 * seconds;
    if (endFlag) endElapsedMs += 1000 * seconds;
    layoutRing();
    if (endFlag) layoutEnd();
}

void HitSprite::layoutRing() {
    if (!ringSprite || elapsedMs <= 0) return;
    if (elapsedMs >= kRingMs) {
        ringSprite->setOpacity(0);
        return;
    }
    double t = elapsedMs / kRingMs;
    ringSprite->setScale(
        static_cast<float>(ringBaseScale + (kRingGrowth * ringBaseScale - ringBaseScale) * t));
    ringSprite->setOpacity(static_cast<uint8_t>((1 - t) * kStartOpacity));
}

void HitSprite::layoutEnd() {
    if (endElapsedMs >= kEndMs) {
        removeFromParentAndCleanup(false);
        return;
    }
    if (endElapsedMs <= 0 || !glowSprite) return;
    double large = uiDefinition->noteSpriteScaleLarge;
    glowSprite->setScale(static_cast<float>(large - (large - kGlowEndScale) * endElapsedMs / kEndMs));
}
