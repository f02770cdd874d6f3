// A cell of the drum step sequencer.
#include "NoteBeatSprite.h"

#include "DrumPicture.h"
#include "MySpriteEx.h"
#include "stage/Sprite.h"

namespace {

// Draws a sequencer cell as two stacked pictures, a drum pad and a bubble above it. setNote swaps
// the pad's picture, setSize fits both to one width, and fireBeatNote starts a pop that update
// animates until fireComplete hides the bubble. durationMs above 0 marks a running pop, and the
// cell stays in place afterwards, ready for the next one.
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
    // The sequencer's crash row shows the cymbal, not the kit's hi-hat.
    if (note == 49) return "crambal128_crymbal.png";
    return drumNotePicture(note, kPlainPad);
}

void NoteBeatSprite::setNote(int note) {
    if (!padSprite || !padSprite->changePicture(pictureForNote(note))) return;
    // The new picture may have another width, so the scale is worked out again; before setSize
    // there is no width to fit.
    if (width > 0) fitWidth(padSprite, width);
}

void NoteBeatSprite::setSize(float w, float) {
    width = w;
    fitWidth(padSprite, w);
    // Kept as the pop's base, because update overwrites the bubble's own scale and fireBeatNote
    // must start from the fitted size again.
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
    // A zero duration also stops update, so this can end a pop early.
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
    // Halfway through, t is 0.5: the opacity is 150 - 73.5, cut to 76, and the scale 1.75 times
    // the base.
    bubbleSprite->setOpacity(static_cast<uint8_t>(kBubbleOpacity - kBubbleDrop * t));
    bubbleSprite->setScale(bubbleScale * (1 + kBubbleGrowth * t));
}
