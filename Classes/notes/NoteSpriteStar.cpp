// The star of free play and playback: falls in its column, or rises onto its key when a keyboard is shown;
// it shows no beam and no fire.
#include "NoteSpriteStar.h"

#include "MidiEvent.h"
#include "MySpriteEx.h"
#include "PianoKeyboard.h"
#include "stage/LabelTTF.h"

NoteSpriteStar::NoteSpriteStar() : NoteSpriteHeld(Style{60, 1.3f, 1800, true, false, 0.5f}) {}

NoteSpriteStar* NoteSpriteStar::create() {
    return stage::createAutoreleased<NoteSpriteStar>();
}

NoteSpriteStar::~NoteSpriteStar() {
    if (head) head->release();
}

bool NoteSpriteStar::init() {
    if (!NoteSpriteHeld::init()) return false;
    head = addPart<MySpriteEx>("blue_star32.png", 1, 3 * partScale);
    if (!head) return false;
    centredParts = {head};
    return true;
}

void NoteSpriteStar::aimAtKeyboard(PianoKeyboard* keyboard, const stage::Rect& noteArea) {
    stage::Vec2 key = keyboard->getNormalizeKeyCenterPosition(event->note, false);
    // No key holds the note (the keyboard answers the origin): the star keeps to its column.
    if (key == stage::Vec2()) {
        track.setColumn(noteArea, NoteTrack::columnX(noteArea, event->note, 35, style.columnCount));
        return;
    }
    track.end = key;
    track.start = stage::Vec2(key.x, key.y - noteArea.size.height / 2);
    direction = -1;
}

void NoteSpriteStar::colourByLength(bool longNote) {
    head->setColor(longNote ? stage::Color3B{255, 0, 0} : stage::Color3B{0, 160, 0});
    beam.sprite->setColor(longNote ? stage::Color3B{255, 255, 255} : stage::Color3B{50, 250, 20});
}

void NoteSpriteStar::resetParts() {
    head->setRotation(0);
    head->setOpacity(0);
    ratePicture->setOpacity(0);
}

void NoteSpriteStar::showBeamLook() {
    head->setOpacity(180);
    ratePicture->setOpacity(0);
}

void NoteSpriteStar::hitParts() {
    head->setColor({255, 255, 255});
    ratePicture->setColor({255, 255, 255});
    layoutParts(position);
}

void NoteSpriteStar::startFire() {
    stopFire();
}

void NoteSpriteStar::turnParts(float degrees) {
    NoteSpriteHeld::turnParts(degrees);
    head->setRotation(degrees);
}

void NoteSpriteStar::setNotePartsOpacity(int opacity) {
    auto value = static_cast<uint8_t>(opacity);
    head->setOpacity(value);
    if (hasWord) lyricLabel->setOpacity(value);
}
