// What the melody detection learns of one channel: its note range and mean, and how its notes fall into
// the walk's 25 ms slices.
#include "MidiChannelInfo.h"

#include <algorithm>

namespace {

constexpr int kMinNotes = 50;    // fewer notes are too little to carry a song
constexpr int kMinAverage = 60;  // melodies lie at middle C or above
constexpr int kDrumChannel = 9;

// Pianos, chromatic percussion, the dulcimer, guitars, brass, reeds and pipes carry tunes; basses, strings,
// pads and effects do not.
bool isMelodicProgram(int program) {
    auto in = [program](int low, int high) { return program >= low && program <= high; };
    return in(0, 8) || program == 10 || program == 11 || program == 15 || in(24, 28) || in(56, 60) ||
           in(64, 79);
}

}  // namespace

void MidiChannelInfo::addNote(int note) {
    minNote = std::min(minNote, note);
    maxNote = std::max(maxNote, note);
    ++noteCount;
    ++sliceNotes;
    noteSum += note;
}

void MidiChannelInfo::addNoteEnd(int slices) {
    if (slices <= 0) return;
    // Every slice after the first is empty, so sparse.
    sparseSlices += slices - 1;
    if (sliceNotes >= 3) dense = true;
    if (sliceNotes >= 2) {
        ++multiSlices;
    } else {
        ++sparseSlices;
    }
    sliceNotes = 0;
}

int MidiChannelInfo::averageNote() const {
    return noteCount > 0 ? int(noteSum / noteCount) : 0;
}

bool MidiChannelInfo::isMelodyTrack() const {
    return noteCount >= kMinNotes && !dense && channel != kDrumChannel && sparseSlices >= multiSlices &&
           averageNote() >= kMinAverage && isMelodicProgram(program);
}
