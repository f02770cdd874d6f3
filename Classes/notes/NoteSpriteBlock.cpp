// The block over the one-octave keyboard: falls from the top of the window to the stop line, turns red
// just before it is due, and on the hit lights its key; it burns a fire only on flute-style instruments.
#include "NoteSpriteBlock.h"

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "KeyEffect.h"
#include "MidiEvent.h"
#include "MySpriteEx.h"
#include "PianoKeyboard.h"
#include "stage/LabelTTF.h"

namespace {

constexpr const char* kRedBlock = "block_128x64_red.png";
constexpr int kWarnMs = 300;  // the head turns red this long before the note

}  // namespace

NoteSpriteBlock::NoteSpriteBlock() : NoteSpriteHeld(Style{60, 1.1f, 1000, false, true, 0.5f}) {}

NoteSpriteBlock* NoteSpriteBlock::create() {
    return stage::createAutoreleased<NoteSpriteBlock>();
}

NoteSpriteBlock::~NoteSpriteBlock() {
    if (head) head->release();
    if (ring) ring->release();
}

bool NoteSpriteBlock::init() {
    if (!NoteSpriteHeld::init()) return false;
    head = addPart<MySpriteEx>("block_128x64_lightblue.png", 1, partScale);
    ring = addPart<MySpriteEx>("great128.png", 3, partScale);
    if (!head || !ring) return false;
    ratePicture->setScale(1.5f * partScale);
    centredParts = {head, ring};
    return true;
}

void NoteSpriteBlock::aimAtKeyboard(PianoKeyboard* keyboard, const stage::Rect&) {
    track.end = keyboard->getNormalizeKeyCenterPosition(event->note, true);
    track.start = stage::Vec2(track.end.x, uiDefinition->screenHeight);
    track.end.y = keyboard->getKeyBoardStopLine().y;
}

bool NoteSpriteBlock::initSprite(float tick, const stage::Rect& area, PianoKeyboard* keyboard,
                                 const stage::Vec2& point) {
    fluteStyle = AppContext::sharedContext()->isCurrentInstrumentFluteStyle();
    return NoteSpriteHeld::initSprite(tick, area, keyboard, point);
}

void NoteSpriteBlock::colourByLength(bool longNote) {
    head->changePicture(longNote ? "block_128x64_orange.png" : "block_128x64_lightblue.png");
    beam.sprite->setColor(longNote ? stage::Color3B{255, 255, 255} : stage::Color3B{50, 250, 20});
}

void NoteSpriteBlock::resetParts() {
    head->setScale(0.5f * partScale);
    head->setOpacity(180);
    ring->setColor({255, 255, 255});
    ring->setOpacity(0);
    ratePicture->setScale(1.5f * partScale);
    warned = false;
    ringElapsed = 0;
}

void NoteSpriteBlock::onApproach(float remain) {
    if (remain < kWarnMs && !warned) showHitWarning();
}

void NoteSpriteBlock::showHitWarning() {
    head->changePicture(kRedBlock);
    warned = true;
}

void NoteSpriteBlock::stepParts(int frameMs) {
    ringElapsed += frameMs;
    ring->setRotation((ringElapsed % 10000) * 360.0f / 10000);
}

void NoteSpriteBlock::hitParts() {
    ring->setColor({255, 255, 255});
    ring->setOpacity(0);
    head->changePicture(kRedBlock);
    ratePicture->setColor({255, 255, 255});
    ratePicture->setOpacity(255);
    if (!keyEffect) keyEffect = addKeyEffect(1);
    if (keyEffect) {
        // Flute-style notes keep the key lit until the release; the others flash it.
        keyEffect->startEffect(fluteStyle ? 0 : 200, 0, !fluteStyle);
        keyEffect->setPositioin(position);
        if (keyEffect->isAutoRemove()) keyEffect = nullptr;
    }
    layoutParts(position);
    if (fluteStyle)
        startFire();
    else
        releaseHit();
}

void NoteSpriteBlock::releaseParts() {
    if (!keyEffect) return;
    keyEffect->setAutoRemove(true);
    keyEffect->endEffect();
    keyEffect = nullptr;
}

void NoteSpriteBlock::fadeParts(int elapsed, int length) {
    int opacity = (length - elapsed) * 255 / length;
    setNotePartsOpacity(opacity);
    if (fluteStyle) {
        ratePicture->setOpacity(0);
        return;
    }
    // On a struck instrument the rating and the block swell as they fade.
    float growth = 1 + 1.5f * elapsed / length;
    ratePicture->setOpacity(static_cast<uint8_t>(opacity));
    ratePicture->setScale(1.5f * partScale * growth);
    head->setScale(0.5f * partScale * growth);
}

void NoteSpriteBlock::setNotePartsOpacity(int opacity) {
    if (hasWord) lyricLabel->setOpacity(static_cast<uint8_t>(opacity));
}
