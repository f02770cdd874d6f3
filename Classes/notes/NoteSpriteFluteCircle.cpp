// The held note of the other flute-style instruments: a star head in a ring, with a fire and, for long
// notes, a countdown clock while it sounds.
#include "NoteSpriteFluteCircle.h"

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "MidiEvent.h"
#include "MySpriteEx.h"
#include "NoteAnimatedClock.h"
#include "stage/LabelTTF.h"

namespace {

constexpr int kClockFromMs = 500;  // notes longer than this show the clock

// The head picture of the instrument.
const char* headPicture(int instrument) {
    // Instruments not listed here get the plain star.
    switch (instrument) {
        case 134:
            return "star_glow_blue_128.png";
        case 135:
            return "star_glow_green_128.png";
        case 136:
            return "great128.png";
        case 137:
            return "star_glow_red_128.png";
        default:
            return "star64.png";
    }
}

}  // namespace

NoteSpriteFluteCircle::NoteSpriteFluteCircle() : NoteSpriteHeld(Style{60, 1.3f, 1000, true, true, 0.5f}) {}

NoteSpriteFluteCircle* NoteSpriteFluteCircle::create() {
    return stage::createAutoreleased<NoteSpriteFluteCircle>();
}

NoteSpriteFluteCircle::~NoteSpriteFluteCircle() {
    // The clock is let go here because the base destructor can no longer reach this class's
    // releaseParts.
    releaseParts();
    if (head) head->release();
    if (ring) ring->release();
}

bool NoteSpriteFluteCircle::init() {
    if (!NoteSpriteHeld::init()) return false;
    head = addPart<MySpriteEx>("star64.png", 1, partScale);
    ring = addPart<stage::Sprite>("ring_128.png", 3, partScale);
    if (!head || !ring) return false;
    // This replaces the scale the base init gave the rating picture, so it has to come after that
    // call.
    ratePicture->setScale(1.5f * partScale);
    // The base class moves, shows and hides whatever is in this list; a part left out would stay
    // behind when the note moves.
    centredParts = {head, ring};
    return true;
}

void NoteSpriteFluteCircle::colourByLength(bool longNote) {
    head->setColor(longNote ? stage::Color3B{255, 0, 0} : stage::Color3B{0, 255, 0});
    beam.sprite->setColor(longNote ? stage::Color3B{255, 255, 255} : stage::Color3B{50, 250, 20});
}

void NoteSpriteFluteCircle::resetParts() {
    // The instrument is read at each reset, so a recycled note takes the head of the instrument
    // chosen now.
    head->changePicture(headPicture(AppContext::sharedContext()->getInstrument()));
    head->setScale(partScale);
    ring->setColor({255, 255, 255});
    // Ring, head and rating stay transparent until showBeamLook, which the base calls when the
    // note comes within its beam time.
    ring->setOpacity(0);
    head->setOpacity(0);
    ratePicture->setOpacity(0);
}

void NoteSpriteFluteCircle::showBeamLook() {
    ring->setOpacity(180);
    head->setOpacity(180);
    ratePicture->setOpacity(180);
}

void NoteSpriteFluteCircle::hitParts() {
    ring->setColor({255, 255, 255});
    ring->setOpacity(0);
    head->setColor({255, 255, 255});
    ratePicture->setColor({255, 255, 255});
    startFire();
    layoutParts(position);
    // A note of exactly 500 ms gets no clock; one of 501 ms does.
    if (event->duration <= kClockFromMs) return;
    clock = NoteAnimatedClock::create();
    // Without a clock the note still plays; the other methods check for null.
    if (!clock) return;
    // The note holds its own reference, so the pointer stays valid until releaseParts, whatever
    // happens to the clock as a child.
    clock->retain();
    clock->setRadius(uiDefinition->uiScale * 50);
    // layoutParts ran before the clock existed, so the first position is set by hand; later moves
    // go through layoutParts.
    clock->setPosition(position);
    clock->start(event->duration);
    addChild(clock);
}

// Runs at reset, release and destruction, often with no clock left. Clearing the pointer makes a
// repeated call do nothing and stops layoutParts from moving a clock that is fading away.
void NoteSpriteFluteCircle::releaseParts() {
    if (!clock) return;
    clock->fadeRemove(true);
    clock->release();
    clock = nullptr;
}

void NoteSpriteFluteCircle::layoutParts(const stage::Vec2& p) {
    NoteSpriteHeld::layoutParts(p);
    if (clock) clock->setPosition(p);
}

void NoteSpriteFluteCircle::setNotePartsOpacity(int opacity) {
    // The rating picture is not touched here; the base class sets its opacity separately during
    // and after the fade.
    auto value = static_cast<uint8_t>(opacity);
    ring->setOpacity(value);
    head->setOpacity(value);
    if (hasWord) lyricLabel->setOpacity(value);
}
