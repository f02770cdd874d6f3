// Makes a sample's loop seamless: the loop holds whole cycles of its note and its end fades into the lead-in.
#pragma once

#include <vector>

namespace samples {

// Frequency of a MIDI note in Hz (A4 = note 69 = 440 Hz).
double noteFrequency(int note);

// Cents that retune `note` so that [loopStart, loopEnd) holds a whole number of its cycles.
double wholeCycleCents(int note, int loopStart, int loopEnd);

// Frames by which the signal after `loopEnd` lags the one after `loopStart` (the phase error at the seam);
// sub-frame, within half a period of `note`.
double seamOffset(const std::vector<float>& signal, int note, int loopStart, int loopEnd);

// Frames before `loopEnd` that the cross-fade rewrites: at most 10 ms.
int crossfadeFrames(int loopStart, int loopEnd);

// Cross-fades the last stretch before `loopEnd` into the stretch before `loopStart`, so that jumping from
// `loopEnd` - 1 to `loopStart` continues the signal as it ran into `loopStart`.
void crossfadeLoop(std::vector<float>& signal, int loopStart, int loopEnd);

}  // namespace samples
