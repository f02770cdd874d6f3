// One timed event of a song: a note-on, its note-off or a beat, in milliseconds from the song's start.
#include "MidiEvent.h"

#include <algorithm>
#include <iterator>

bool MidiEvent::isMelodyEvent() const {
    return role == NoteRoleMelody || role == NoteRoleOtherTrack;
}

void MidiEvent::checkIfBeatble() {
    if (channel != 9) return;
    if (std::find(std::begin(drumBeatNote), std::end(drumBeatNote), note) == std::end(drumBeatNote)) {
        role = NoteRoleOtherTrack;
    }
}

void MidiEvent::cloneToEvent(MidiEvent* other) const {
    if (!other) return;
    other->time = time;
    other->note = note;
    other->velocity = velocity;
    other->channel = channel;
    other->role = role;
    other->program = program;
    other->volume = volume;
    other->duration = duration;
    other->lyricWord = lyricWord;
    other->drumWeight = drumWeight;
    other->flag = flag;
}

MidiEvent* MidiEvent::clone() const {
    auto* copy = new MidiEvent(type);
    cloneToEvent(copy);
    return copy;
}
