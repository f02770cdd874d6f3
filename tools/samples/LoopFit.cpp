// Loop fitting: retune to whole cycles, measure the phase left at the seam, then cross-fade across it.
#include "LoopFit.h"

#include <algorithm>
#include <cmath>

#include "SampleRenderer.h"

namespace samples {

namespace {

// Longest cross-fade: 10 ms.
const int kMaxFadeFrames = kSampleRate / 100;
// Frames compared when measuring the seam's phase.
const int kCompareFrames = 2048;

// Normalised correlation of `count` frames of `signal` from `a` and from `b`.
double correlation(const std::vector<float>& signal, int a, int b, int count) {
    double ab = 0, aa = 0, bb = 0;
    for (int i = 0; i < count; ++i) {
        double x = signal[a + i], y = signal[b + i];
        ab += x * y;
        aa += x * x;
        bb += y * y;
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

}  // namespace

double noteFrequency(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

double wholeCycleCents(int note, int loopStart, int loopEnd) {
    double length = loopEnd - loopStart;
    double cycles = std::max(1.0, std::round(length * noteFrequency(note) / kSampleRate));
    return 1200 * std::log2(cycles * kSampleRate / length / noteFrequency(note));
}

double seamOffset(const std::vector<float>& signal, int note, int loopStart, int loopEnd) {
    int half = int(kSampleRate / noteFrequency(note) / 2);
    int count = std::min({kCompareFrames, loopStart, loopEnd - loopStart});
    // Compare the stretches running into each loop point, shifted by `lag` at the end.
    auto score = [&](int lag) {
        int end = loopEnd - count + lag;
        if (end < 0 || end + count > int(signal.size())) return -2.0;
        return correlation(signal, loopStart - count, end, count);
    };
    int best = 0;
    double bestScore = score(0);
    for (int lag = -half; lag <= half; ++lag) {
        double s = score(lag);
        if (s > bestScore) best = lag, bestScore = s;
    }
    // A parabola through the best lag and its neighbours gives the sub-frame peak.
    double left = score(best - 1), mid = bestScore, right = score(best + 1);
    double curve = left - 2 * mid + right;
    return curve < 0 ? best + 0.5 * (left - right) / curve : best;
}

int crossfadeFrames(int loopStart, int loopEnd) {
    return std::max(0, std::min({kMaxFadeFrames, loopStart, (loopEnd - loopStart) / 4}));
}

void crossfadeLoop(std::vector<float>& signal, int loopStart, int loopEnd) {
    int fade = crossfadeFrames(loopStart, loopEnd);
    if (fade <= 0) return;
    int tail = loopEnd - fade, lead = loopStart - fade;
    // Gains that keep the level steady: linear for stretches in phase, equal power for unrelated ones.
    double r = std::max(0.0, correlation(signal, tail, lead, fade));
    for (int i = 0; i < fade; ++i) {
        double in = double(i + 1) / fade, out = 1 - in;
        double norm = std::sqrt(out * out + in * in + 2 * r * out * in);
        signal[tail + i] = float((out * signal[tail + i] + in * signal[lead + i]) / norm);
    }
}

}  // namespace samples
