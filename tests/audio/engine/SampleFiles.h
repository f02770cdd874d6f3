// Sample files made for the engine's tests and benchmark: sines in the ".sab" layout, looping seamlessly.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

namespace enginetest {

constexpr int kSampleRate = 44100;  // frames per second of the test samples
constexpr double kAmplitude = 0.5;  // peak of the test samples, full scale 1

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

// The frequency of a sine sampled at kSampleRate that repeats exactly over [loopStart, loopEnd), near the
// frequency of the note, so that the loop joins without a step.
inline double loopedFrequency(int note, int loopStart, int loopEnd) {
    double wanted = 440.0 * std::pow(2.0, (note - 69) / 12.0);
    if (loopEnd <= loopStart) return wanted;
    double length = loopEnd - loopStart;
    return std::round(wanted * length / kSampleRate) * kSampleRate / length;
}

// frames of a mono sine at kSampleRate, starting at phase 0.
inline std::vector<int16_t> sine(double frequency, int frames) {
    std::vector<int16_t> pcm(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        pcm[size_t(i)] = int16_t(
            std::lround(kAmplitude * 32767 * std::sin(2 * std::numbers::pi * frequency * i / kSampleRate)));
    return pcm;
}

// Writes bytes to the file at path; false when it cannot be written.
inline bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

// Writes a sine sample of frames recorded as note to path, seamless over its loop.
inline bool writeSineSample(const std::string& path, int note, int loopStart, int loopEnd, int frames) {
    return writeBytes(path, sabBytes(sine(loopedFrequency(note, loopStart, loopEnd), frames), kSampleRate));
}

}  // namespace enginetest
