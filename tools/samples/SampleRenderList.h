// The instrument samples to render: every file of the game's sample tables, the General MIDI program
// that stands in for its instrument, its base note and loop points, plus the files no table names.
#pragma once

#include <span>

namespace samples {

// One sample file to render.
struct SampleSpec {
    const char* file;  // asset file name (".sab" without, ".wav" with the WAVE header)
    int program;       // General MIDI program (0-127) that sounds it
    int baseNote;      // MIDI note recorded
    int loopStart;     // first frame of the loop
    int loopEnd;       // frame the loop jumps back from; 0 when the sample plays once
};

// Every sample file of the asset directory, each once.
std::span<const SampleSpec> sampleTable();

}  // namespace samples
