// The fading status text.
#include "InfoSprite.h"

#include <algorithm>

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "stage/LabelTTF.h"

namespace {

constexpr int kStartOpacity = 128;
constexpr float kDrift = 20;  // points the text sinks over its time

}  // namespace

InfoSprite* InfoSprite::create() {
    return stage::createAutoreleased<InfoSprite>();
}

bool InfoSprite::init() {
    if (!SimpleSpriteBase::init()) return false;
    AppContext* context = AppContext::sharedContext();
    // displayInfo and updateDeltaTime use the label without a null check, so init has to fail when
    // none can be made.
    label = stage::LabelTTF::create("", context->fontName,
                                    static_cast<float>(context->sharedAppUIDef()->infoFontSize));
    if (!label) return false;
    addChild(label);
    elapsed = 0;
    duration = 800;
    type = 1;
    return true;
}

void InfoSprite::displayInfo(const char* text, float x, float y, long ms) {
    label->setString(text ? text : "");
    label->setOpacity(kStartOpacity);
    label->setScale(1);
    startPoint = stage::Vec2(x, y);
    endPoint = stage::Vec2(x, y - kDrift);
    label->setPosition(startPoint);
    elapsed = 0;
    inUse = 1;
    // The clamp keeps the duration at 200 or more, so updateDeltaTime never divides by zero, and
    // at 10000 or less, so the value fits an int.
    duration = static_cast<int>(std::clamp(ms, kShortestMs, kLongestMs));
}

void InfoSprite::updateDeltaTime(double seconds) {
    if (!inUse) return;
    elapsed += 1000 * seconds;
    if (elapsed > duration) {
        displayComplete();
        return;
    }
    // The return above keeps t at 1 or below, so the opacity can't drop under 0 before its cast.
    // At 400 of 800 ms t is 0.5: opacity 64, scale 1.5, 10 points down.
    float t = static_cast<float>(elapsed / duration);
    label->setOpacity(static_cast<uint8_t>(kStartOpacity - kStartOpacity * t));
    label->setScale(1 + t);
    label->setPosition(startPoint + (endPoint - startPoint) * t);
}

void InfoSprite::displayComplete() {
    removeFromParentAndCleanup(false);
    SimpleSpriteBase::displayComplete();
}
