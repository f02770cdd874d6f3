// The harp's note: a ring that waits on its string's key and only grows, or falls in its column.
#include "NoteSpriteCircle.h"

#include "MidiEvent.h"
#include "PianoKeyboard.h"

NoteSpriteCircle::NoteSpriteCircle() : NoteSpriteRing(Style{35, 61, 1.3f, 1000, 1.5f, 3}, true) {}

NoteSpriteCircle* NoteSpriteCircle::create() {
    return stage::createAutoreleased<NoteSpriteCircle>();
}

void NoteSpriteCircle::aimAtKeyboard(PianoKeyboard* keyboard, const stage::Rect&) {
    track.end = keyboard->getNormalizeKeyCenterPosition(event->note, false);
    track.start = track.end;
}
