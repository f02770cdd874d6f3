// Helpers for the sound engine's tests: sample files written for the test, a temporary sample directory,
// an engine mixing offline, and envelope and slope measures of the mixed output.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "AppContext.h"
#include "SoundTestSupport.h"
#include "TWMidiPlayEngine.h"

namespace enginetest {

using soundtest::kBankPath;
using soundtest::kRate;

constexpr int kTickFrames = kRate / 100;  // frames mixed per player tick of 10 ms
constexpr double kAmplitude = 0.5;        // peak of the test samples, full scale 1

inline void putLittle(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

// A ".sab" file: a 16-byte format (PCM, 16 bits), an optional "LIST" chunk before "data", then the samples.
inline std::vector<uint8_t> sabBytes(const std::vector<int16_t>& pcm, int rate, int channels = 1,
                                     bool extraChunk = false) {
    std::vector<uint8_t> out;
    putLittle(out, 16, 4);
    putLittle(out, 1, 2);
    putLittle(out, uint32_t(channels), 2);
    putLittle(out, uint32_t(rate), 4);
    putLittle(out, uint32_t(rate * channels * 2), 4);
    putLittle(out, uint32_t(channels * 2), 2);
    putLittle(out, 16, 2);
    if (extraChunk) {
        out.insert(out.end(), {'L', 'I', 'S', 'T'});
        putLittle(out, 4, 4);
        out.insert(out.end(), {'I', 'N', 'F', 'O'});
    }
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    putLittle(out, uint32_t(pcm.size() * 2), 4);
    for (int16_t s : pcm) putLittle(out, uint16_t(s), 2);
    return out;
}

// The frequency of a sine sampled at kRate that repeats exactly over [loopStart, loopEnd), near the
// frequency of the note, so that the loop joins without a step.
inline double loopedFrequency(int note, int loopStart, int loopEnd) {
    double wanted = 440.0 * std::pow(2.0, (note - 69) / 12.0);
    if (loopEnd <= loopStart) return wanted;
    double length = loopEnd - loopStart;
    return std::round(wanted * length / kRate) * kRate / length;
}

// frames of a mono sine at kRate, starting at phase 0.
inline std::vector<int16_t> sine(double frequency, int frames) {
    std::vector<int16_t> pcm(size_t(frames));
    for (int i = 0; i < frames; ++i)
        pcm[size_t(i)] = int16_t(std::lround(kAmplitude * 32767 * std::sin(2 * std::numbers::pi * frequency * i / kRate)));
    return pcm;
}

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
        FILE* file = std::fopen((dir + name).c_str(), "wb");
        ASSERT_TRUE(file);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }

    // Writes a sine sample of frames recorded as note, seamless over the loop.
    void writeSine(const std::string& name, int note, int loopStart, int loopEnd, int frames) const {
        write(name, sabBytes(sine(loopedFrequency(note, loopStart, loopEnd), frames), kRate));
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
