// Helpers of the engine tests: a sample directory, an engine mixing offline, envelope and slope measures.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "SampleFiles.h"
#include "SoundTestSupport.h"
#include "TWMidiPlayEngine.h"

namespace enginetest {

using soundtest::kBankPath;
using soundtest::kRate;

constexpr int kTickFrames = kRate / 100;  // frames mixed per player tick of 10 ms

// A fresh directory holding sample files, removed at the end.
class SampleDir {
public:
    SampleDir() {
        char pattern[] = "/tmp/melvarin-samples-XXXXXX";
        dir = std::string(mkdtemp(pattern)) + "/";
    }
    ~SampleDir() {
        std::error_code error;
        std::filesystem::remove_all(dir, error);
    }

    // The path the engine is given: the directory's "flute.wav".
    std::string anchor() const { return dir + "flute.wav"; }

    // Writes bytes as the file name.
    void write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        ASSERT_TRUE(writeBytes(dir + name, bytes));
    }

    // Writes a sine sample of frames recorded as note, seamless over the loop.
    void writeSine(const std::string& name, int note, int loopStart, int loopEnd, int frames) const {
        ASSERT_TRUE(writeSineSample(dir + name, note, loopStart, loopEnd, frames));
    }

    std::string dir;  // ends in "/"
};

// The flute's f_70.sab row, as a test file: recorded as note 70, looped over [20205, 31839).
constexpr int kFluteLoopStart = 20205, kFluteLoopEnd = 31839;

inline double fluteFrequency() {
    return loopedFrequency(70, kFluteLoopStart, kFluteLoopEnd);
}

// An engine on an offline sound system, with the bank path of the tests.
class OfflineEngine {
public:
    OfflineEngine() {
        setenv("MELVARIN_AUDIO", "offline", 1);
        engine.initEngine(kBankPath);
    }

    // Mixes ms of output in 10 ms ticks, running the engine's tick before each; the left side.
    std::vector<float> play(int ms) {
        std::vector<float> left;
        std::vector<float> block(size_t(kTickFrames) * 2);
        for (int t = 0; t < ms; t += 10) {
            engine.noteUpdateFlute(0.01f);
            engine.getSystem()->mix(block.data(), kTickFrames);
            for (int i = 0; i < kTickFrames; ++i) left.push_back(block[size_t(2 * i)]);
        }
        return left;
    }

    TWMidiPlayEngine engine;
};

// Peak of x over [fromMs, toMs).
inline float peakBetween(const std::vector<float>& x, int fromMs, int toMs) {
    size_t from = size_t(fromMs) * kRate / 1000, to = std::min(x.size(), size_t(toMs) * kRate / 1000);
    float p = 0;
    for (size_t i = from; i < to; ++i) p = std::max(p, std::fabs(x[i]));
    return p;
}

// The largest step between two neighbouring samples.
inline float largestStep(const std::vector<float>& x) {
    float step = 0;
    for (size_t i = 1; i < x.size(); ++i) step = std::max(step, std::fabs(x[i] - x[i - 1]));
    return step;
}

// Samples of x over [fromMs, toMs).
inline std::vector<float> slice(const std::vector<float>& x, int fromMs, int toMs) {
    size_t from = size_t(fromMs) * kRate / 1000, to = std::min(x.size(), size_t(toMs) * kRate / 1000);
    return std::vector<float>(x.begin() + long(from), x.begin() + long(to));
}

}  // namespace enginetest
