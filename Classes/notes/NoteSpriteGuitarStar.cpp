// The guitar's note: a star in a glow that slides along its string to the stop line, or falls in its column.
#include "NoteSpriteGuitarStar.h"

#include "MidiEvent.h"
#include "PianoKeyboard.h"

NoteSpriteGuitarStar::NoteSpriteGuitarStar() : NoteSpriteRing(Style{35, 61, 1.15f, 1000, 1.5f, 3}, false) {}

NoteSpriteGuitarStar* NoteSpriteGuitarStar::create() {
    return stage::createAutoreleased<NoteSpriteGuitarStar>();
}

void NoteSpriteGuitarStar::aimAtKeyboard(PianoKeyboard* keyboard, const stage::Rect&) {
    aimAlongString(keyboard);
}
