// What the ring notes (circle, guitar star, fly) share: a ring in a turning glow of the instrument's colour
// and a key effect on the hit.
#include "NoteSpriteRing.h"

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "MidiEvent.h"
#include "MySpriteEx.h"
#include "PianoKeyboard.h"

namespace {

constexpr const char* kRingPicture = "ring_128.png";

// The glow picture of the instrument.
const char* glowPicture(int instrument) {
    switch (instrument) {
        case 26:
            return "star_glow_red_128.png";
        case 24:
            return "star_glow_blue_128.png";
        case 46:
            return "star_glow_green_128.png";
        case 108:
            return "star_glow_yellow_128.png";
        default:
            return "great128.png";
    }
}

}  // namespace

bool NoteSpriteRing::init() {
    if (!NoteSpriteSingle::init()) return false;
    bubbleBaseScale = uiDefinition->uiScale * 0.5f;
    scaleUp = 0.7125f;
    ballBaseScale = uiDefinition->uiScale * 0.8f / 3;
    return ball->changePicture(kRingPicture);
}

void NoteSpriteRing::aimAlongString(PianoKeyboard* keyboard) {
    track.end = keyboard->getNotePosition(event->note);
    if (track.end.x == 0) track.end = keyboard->getNotePosition(62);
    track.start = stage::Vec2(0, track.end.y);
    track.end.x = keyboard->getKeyBoardStopLine().x;
}

void NoteSpriteRing::resetLook() {
    // The hit turned the ball into a tinted sun: a recycled note shows its ring again.
    ball->changePicture(kRingPicture);
    bubble->changePicture(glowPicture(AppContext::sharedContext()->getInstrument()));
    if (circleLook) ball->setOpacity(0);
    bubble->setOpacity(circleLook ? 0 : 255);
}

void NoteSpriteRing::showBeamLook() {
    bubble->setOpacity(circleLook ? 127 : 255);
    ball->setOpacity(180);
}

float NoteSpriteRing::afterHitGrowth(float x) const {
    return (2 * x + 1000) / 1000;
}

void NoteSpriteRing::hitLook() {
    bubble->setOpacity(255);
    fireKeyEffect(300, position);
}

void NoteSpriteRing::stepParts(int frameMs) {
    spinElapsed += frameMs;
    bubble->setRotation((spinElapsed % 12000) * 360.0f / 12000);
}
