// The falling-note interface the note manager drives, and the factory that makes each variant.
#include "NoteSprite.h"

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "KeyEffect.h"
#include "MidiEvent.h"
#include "NoteSpriteBlock.h"
#include "NoteSpriteBubble.h"
#include "NoteSpriteCircle.h"
#include "NoteSpriteDrum.h"
#include "NoteSpriteFlute.h"
#include "NoteSpriteFluteCircle.h"
#include "NoteSpriteFly.h"
#include "NoteSpriteGuitarStar.h"
#include "NoteSpriteStar.h"
#include "NoteTrack.h"

// Holds what the note variants share: a MIDI event owned by the note, the choice of variant by
// type number, a key effect and the placing on a track. init makes the event that placeOnTrack
// reads, so it must run first, and the destructor releases it.
NoteSprite::~NoteSprite() {
    if (event) event->release();
}

bool NoteSprite::init() {
    // A repeated init lets go of the earlier event before making a new one, so the note holds just
    // one.
    if (event) event->release();
    event = new MidiEvent(0);
    autoRelease = false;
    return stage::Layer::init();
}

NoteSprite* NoteSprite::createNoteSprite(int type) {
    switch (type) {
        case 1:
            return NoteSpriteFlute::create();
        case 2:
            return NoteSpriteDrum::create();
        case 3:
            return NoteSpriteCircle::create();
        case 4:
            return NoteSpriteFluteCircle::create();
        case 5:
            return NoteSpriteGuitarStar::create();
        case 6:
            return NoteSpriteBlock::create();
        case 7:
            return NoteSpriteFly::create();
        case 10:
            return NoteSpriteStar::create();
        // Any other number, such as 0, 8 or 9, gives a bubble.
        default:
            return NoteSpriteBubble::create();
    }
}

KeyEffect* NoteSprite::addKeyEffect(int kind) {
    float uiScale = AppContext::sharedContext()->sharedAppUIDef()->uiScale;
    KeyEffect* effect = KeyEffect::create(static_cast<int>(uiScale * 45), kind);
    if (effect) addChild(effect, 12);
    return effect;
}

bool NoteSprite::placeOnTrack(const NoteTrack& track, float tick) {
    // A note exactly at the tick is still placed: time 480 stays at tick 480 and leaves at 481.
    if (event->time < tick) {
        removeFromParentAndCleanup(false);
        return false;
    }
    setPosition(track.placeAt(event->time, tick));
    return true;
}
