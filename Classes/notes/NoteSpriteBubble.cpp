// The plain falling note: a yellow (melody) or green ball in a bubble, falling in its column or over its key.
#include "NoteSpriteBubble.h"

#include "AppUIDefinition.h"
#include "MidiEvent.h"
#include "MySpriteEx.h"
#include "PianoKeyboard.h"

NoteSpriteBubble::NoteSpriteBubble() : NoteSpriteSingle(Style{30, 70, 1.3f, 600, 1.5f, 5}) {}

NoteSpriteBubble* NoteSpriteBubble::create() {
    return stage::createAutoreleased<NoteSpriteBubble>();
}

bool NoteSpriteBubble::init() {
    if (!NoteSpriteSingle::init()) return false;
    bubbleBaseScale = uiDefinition->bubbleScale;
    scaleUp = uiDefinition->bubbleShrink;
    ballBaseScale = uiDefinition->bubbleScaleSmall;
    return true;
}

// The track runs straight down: the key gives only its x, as its y is overwritten last. The area's
// origin is taken as its centre, so origin y 300 and height 400 give a fall from 500 to 100.
void NoteSpriteBubble::aimAtKeyboard(PianoKeyboard* keyboard, const stage::Rect& area) {
    track.end = keyboard->getNormalizeKeyCenterPosition(event->note, false);
    track.start = stage::Vec2(track.end.x, area.origin.y + area.size.height / 2);
    track.end.y = area.origin.y - area.size.height / 2;
}

void NoteSpriteBubble::resetLook() {
    bool melody = event->isMelodyEvent();
    ball->changePicture(uiDefinition->notePictures[melody ? 0 : 1]);
    bubble->setColor(melody ? stage::Color3B{255, 204, 51} : stage::Color3B{200, 200, 200});
    ball->setOpacity(180);
    bubble->setOpacity(180);
}

// A note with a word loses its ball here; resetLook brings the ball back to 180 for the next use.
void NoteSpriteBubble::showBeamLook() {
    if (hasWord) ball->setOpacity(0);
}

float NoteSpriteBubble::afterHitGrowth(float x) const {
    // Linear in x: 1.5 at 0, 3 at 300 and 4.5 at 600.
    return (2 * x + 600) * 1.5f / 600;
}

void NoteSpriteBubble::hitLook() {
    if (demoLook) bubble->setOpacity(180);
}
