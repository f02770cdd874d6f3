// Period by autocorrelation: a rough lag near the expected period, then lags of 2, 4, 8... periods, each
// searched close to the last estimate so the count of periods never slips.
#include "PitchMeter.h"

#include <algorithm>
#include <cmath>

namespace samples {

namespace {

// Frames compared at each lag.
const int kSpan = 4096;

// Normalised correlation of `count` frames from the start with the frames `lag` on.
double similarity(std::span<const float> signal, int count, int lag) {
    double ab = 0, aa = 0, bb = 0;
    for (int i = 0; i < count; ++i) {
        double a = signal[i], b = signal[i + lag];
        ab += a * b;
        aa += a * a;
        bb += b * b;
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

// The lag in [low, high] at which `signal` repeats best, refined between frames by a parabola.
double bestLag(std::span<const float> signal, int count, double low, double high) {
    int first = std::max(1, int(low)), last = std::max(first, int(high) + 1);
    int best = first;
    double bestScore = -2;
    for (int lag = first; lag <= last; ++lag) {
        double score = similarity(signal, count, lag);
        if (score > bestScore) best = lag, bestScore = score;
    }
    double left = similarity(signal, count, best - 1), right = similarity(signal, count, best + 1);
    double curve = left - 2 * bestScore + right;
    return curve < 0 ? best + 0.5 * (left - right) / curve : best;
}

}  // namespace

double measuredPeriod(std::span<const float> signal, double expected) {
    int count = std::min<int>(kSpan, int(signal.size()) - int(expected * 1.2) - 2);
    if (count <= 0 || expected < 2) return 0;
    double period = bestLag(signal, count, expected * 0.8, expected * 1.2);
    for (int periods = 2;
         periods * period + period / 4 + 2 <= int(signal.size()) - count && periods * period <= kSpan;
         periods *= 2) {
        double near = periods * period;
        period = bestLag(signal, count, near - period / 4, near + period / 4) / periods;
    }
    return period;
}

double centsAbove(double measured, double expected) {
    return measured > 0 ? 1200 * std::log2(expected / measured) : 0;
}

}  // namespace samples
