// The instrument samples the game plays: file names, the General MIDI programs they are drawn from, base
// notes and loop points.
#pragma once

#include <span>

namespace samples {

// One sample file to render.
struct SampleSpec {
    const char* file;  // asset file name (".sab" without, ".wav" with the WAVE header)
    int program;       // General MIDI program (0-127) that sounds it
    int baseNote;      // MIDI note recorded
    int loopStart;     // first frame of the loop
    int loopEnd;       // frame after the loop; 0 when the sample plays once
};

// Every sample file of the asset directory, each once.
std::span<const SampleSpec> sampleTable();

}  // namespace samples
