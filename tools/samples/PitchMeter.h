// Measures the period of a steady tone to a small fraction of a frame.
#pragma once

#include <span>

namespace samples {

// The period (in frames) of the tone in `signal`, looked for within 20 % of `expected` and refined over as
// many whole periods as fit in 4096 frames; `signal` should hold at least 4096 + 1.2 x `expected` + 2 frames.
double measuredPeriod(std::span<const float> signal, double expected);

// Cents by which a tone of period `measured` lies above one of period `expected`.
double centsAbove(double measured, double expected);

}  // namespace samples
