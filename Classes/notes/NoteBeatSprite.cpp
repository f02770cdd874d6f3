// A cell of the drum step sequencer.
#include "NoteBeatSprite.h"

#include "MySpriteEx.h"
#include "stage/Sprite.h"

namespace {

constexpr char kPlainPad[] = "drum128.png";
constexpr int kBubbleOpacity = 150;
constexpr int kBubbleDrop = 147;
constexpr float kBubbleGrowth = 1.5f;  // extra size at the end of the pop, in base sizes

// Evenly scales a sprite to `width` points; answers the scale (1 without a picture width).
float fitWidth(stage::Sprite* sprite, float width) {
    if (!sprite || sprite->getContentSize().width <= 0) return 1;
    float scale = width / sprite->getContentSize().width;
    sprite->setScale(scale);
    return scale;
}

}  // namespace

NoteBeatSprite* NoteBeatSprite::create() {
    return stage::createAutoreleased<NoteBeatSprite>();
}

bool NoteBeatSprite::init() {
    if (!Layer::init()) return false;
    padSprite = MySpriteEx::create(kPlainPad);
    if (padSprite) addChild(padSprite);
    bubbleSprite = stage::Sprite::create("bubble_64.png");
    if (bubbleSprite) {
        bubbleSprite->setVisible(false);
        addChild(bubbleSprite);
    }
    scheduleUpdate();
    return true;
}

const char* NoteBeatSprite::pictureForNote(int note) {
    switch (note) {
        case 35:
            return "drum128_bass2.png";
        case 36:
            return "drum128_bass1.png";
        case 37:
            return "drum128_stick.png";
        case 38:
        case 40:
            return "drum128_snare.png";
        case 41:
        case 43:
            return "drum128_lowtom_1.png";
        case 42:
            return "crambal128_closed_hihat.png";
        case 45:
        case 47:
            return "drum128_midtom_1.png";
        case 46:
            return "crambal128_open_hihat.png";
        case 48:
        case 50:
            return "drum128_hitom_1.png";
        case 49:
        case 52:
        case 57:
            return "crambal128_crymbal.png";
        default:
            return kPlainPad;
    }
}

void NoteBeatSprite::setNote(int note) {
    if (!padSprite || !padSprite->changePicture(pictureForNote(note))) return;
    if (width > 0) fitWidth(padSprite, width);
}

void NoteBeatSprite::setSize(float w, float) {
    width = w;
    fitWidth(padSprite, w);
    bubbleScale = fitWidth(bubbleSprite, w);
}

void NoteBeatSprite::fireBeatNote(int ms) {
    durationMs = ms;
    elapsedMs = 0;
    if (!bubbleSprite) return;
    bubbleSprite->setVisible(true);
    bubbleSprite->setOpacity(kBubbleOpacity);
    bubbleSprite->setScale(bubbleScale);
}

void NoteBeatSprite::fireComplete() {
    durationMs = 0;
    if (bubbleSprite) bubbleSprite->setVisible(false);
}

void NoteBeatSprite::update(float dt) {
    if (durationMs <= 0) return;
    elapsedMs += static_cast<int>(dt * 1000);
    if (elapsedMs > durationMs) {
        fireComplete();
        return;
    }
    if (!bubbleSprite) return;
    float t = static_cast<float>(elapsedMs) / static_cast<float>(durationMs);
    bubbleSprite->setOpacity(static_cast<uint8_t>(kBubbleOpacity - kBubbleDrop * t));
    bubbleSprite->setScale(bubbleScale * (1 + kBubbleGrowth * t));
}
