// A star note placed exactly on its path each frame (no speed correction), with a wider touch radius.
#include "NoteSpriteFly.h"

#include "MidiEvent.h"
#include "PianoKeyboard.h"

NoteSpriteFly::NoteSpriteFly() : NoteSpriteRing(Style{35, 61, 0, 1000, 2, 3}, false) {}

NoteSpriteFly* NoteSpriteFly::create() {
    return stage::createAutoreleased<NoteSpriteFly>();
}

void NoteSpriteFly::aimAtKeyboard(PianoKeyboard* keyboard, const stage::Rect&) {
    aimAlongString(keyboard);
}

void NoteSpriteFly::approach(float, float remain) {
    if (remain < 0 || hit) return;
    setPosition(track.end - (track.end - track.start) * (remain / track.lookAhead));
    shootWhenDue(remain);
}

float NoteSpriteFly::afterHitGrowth(float x) const {
    // The player's hit makes the glow grow; the song's lets it shrink.
    return (hitByUser ? 2 * x + 1000 : 1000 - x / 2) * scaleUp / 1000;
}
