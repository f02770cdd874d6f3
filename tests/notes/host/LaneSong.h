// The song of the lane host runs: short notes on known lanes, a chord and a 2500 ms piano note.
#pragma once

#include <string>
#include <vector>

#include "ImportTestSupport.h"

namespace lanehost {

// One melody note of the song.
struct SongNote {
    int ms;      // start
    int note;    // MIDI note; a short note falls in lane note % 6
    int length;  // ms
};

// Lanes 0, 1, 2 (left untouched), 3 and 4 (the later one tapped first), a chord on lanes 5 and 1, the long
// note.
inline const std::vector<SongNote>& songNotes() {
    static const std::vector<SongNote> notes = {
        {2000, 60, 300}, {3000, 61, 300}, {4000, 62, 300}, {5500, 63, 300},
        {5800, 64, 300}, {7000, 65, 300}, {7005, 67, 300}, {9000, 69, 2500},
    };
    return notes;
}

// The song as a one-track file on channel 0.
inline importtest::Bytes songBytes() {
    importtest::SongFile file(1);
    file.program(0, 0, 0);
    for (const SongNote& n : songNotes()) file.note(0, 0, n.note, n.ms, n.length);
    return file.bytes();
}

}  // namespace lanehost
