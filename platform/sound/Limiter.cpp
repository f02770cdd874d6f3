// A gain that falls within a millisecond to a loud block's need and recovers slowly, ramped so it never
// steps, then a soft bend for the peaks the fall lets through.
#include "Limiter.h"

#include <algorithm>
#include <cmath>

namespace FMOD {

void Limiter::process(float* samples, int count) {
    float peak = 0.0f;
    for (int i = 0; i < count; ++i) peak = std::max(peak, std::fabs(samples[i]));
    const float need = peak > kCeiling ? kCeiling / peak : 1.0f;
    const float next = need < gain_ ? need : std::min(need, gain_ * kRelease);
    if (gain_ == 1.0f && next == 1.0f) return;  // the usual case: nothing to do
    // Down within the first kAttack samples, up across the whole block.
    const int ramp = next < gain_ ? std::min(count, kAttack) : count;
    const float step = (next - gain_) / float(ramp);
    for (int i = 0; i < ramp; ++i) samples[i] *= gain_ + step * float(i + 1);
    for (int i = ramp; i < count; ++i) samples[i] *= next;
    if (peak * std::max(gain_, next) > kCeiling) bend(samples, count);
    gain_ = next;
}

void Limiter::bend(float* samples, int count) {
    const float room = 1.0f - kCeiling;
    for (int i = 0; i < count; ++i) {
        const float size = std::fabs(samples[i]);
        if (size <= kCeiling) continue;
        // Slope 1 at the ceiling, flattening toward full scale.
        samples[i] = std::copysign(kCeiling + room * std::tanh((size - kCeiling) / room), samples[i]);
    }
}

}  // namespace FMOD
