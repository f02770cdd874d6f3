// Generated Standard MIDI Files for the benchmarks: a conductor track and 16 busy channel tracks.
#pragma once

#include <vector>

namespace midibench {

// A generated song file.
struct Song {
    std::vector<unsigned char> bytes;  // the file
    int notes;                         // notes in it
};

// A format-1 song of `minutes` at about 3000 notes a minute spread over 16 channels.
Song GenerateSong(int minutes);
// A format-1 file of `tracks` tracks, each a two-note phrase of its own channel, the phrases a beat apart
// in turns of 16 so that many tracks share each time.
Song GenerateWideSong(int tracks);

}  // namespace midibench
