// Instrument samples: each file reads as the game reads it (a WAVE file without its first 16 bytes), mono
// 16-bit 44.1 kHz, holds its loop, sounds its base note, and loops without a click.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "AssetFiles.h"
#include "PitchMeter.h"
#include "SampleRenderList.h"

namespace assets {

namespace {

// A sample file as read.
struct Sample {
    bool ok = false;    // the format parsed
    int formatTag = 0;  // 1 for PCM
    int channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> pcm;  // frames
};

uint32_t read32(const uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}

uint16_t read16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

// Parses a sample file from its format length on: the format fields, then chunks up to "data".
Sample parseSample(const std::vector<uint8_t>& bytes, size_t at) {
    Sample sample;
    if (bytes.size() < at + 20) return sample;
    uint32_t formatLength = read32(&bytes[at]);
    const uint8_t* format = &bytes[at + 4];
    sample.formatTag = read16(format);
    sample.channels = read16(format + 2);
    sample.rate = int(read32(format + 4));
    sample.bits = read16(format + 14);
    for (size_t chunk = at + 4 + formatLength; chunk + 8 <= bytes.size();) {
        uint32_t length = read32(&bytes[chunk + 4]);
        if (std::memcmp(&bytes[chunk], "data", 4) != 0) {
            chunk += 8 + length;
            continue;
        }
        if (chunk + 8 + length > bytes.size()) return sample;
        sample.pcm.resize(length / 2);
        std::memcpy(sample.pcm.data(), &bytes[chunk + 8], sample.pcm.size() * 2);
        sample.ok = formatLength >= 16;
        break;
    }
    return sample;
}

// A whole WAVE file starts its format length after "RIFF", the length, "WAVE" and "fmt ".
Sample readSample(const std::string& name) {
    std::vector<uint8_t> bytes = readBytes(assetPath(name));
    bool wave = name.ends_with(".wav");
    if (wave && (bytes.size() < 16 || std::memcmp(bytes.data(), "RIFF", 4) != 0)) return {};
    return parseSample(bytes, wave ? 16 : 0);
}

// Largest step between neighbouring frames of those in [from, to).
int largestStep(const std::vector<int16_t>& pcm, int from, int to) {
    int step = 0;
    for (int i = std::max(from, 0); i + 1 < std::min(to, int(pcm.size())); ++i)
        step = std::max(step, std::abs(pcm[i + 1] - pcm[i]));
    return step;
}

double period(int note, int rate) {
    return rate / (440.0 * std::pow(2.0, (note - 69) / 12.0));
}

}  // namespace

TEST(SampleTest, EverySampleReadsAsMono16Bit44k) {
    for (const samples::SampleSpec& spec : samples::sampleTable()) {
        Sample sample = readSample(spec.file);
        ASSERT_TRUE(sample.ok) << spec.file << " does not read";
        EXPECT_EQ(sample.formatTag, 1) << spec.file;
        EXPECT_EQ(sample.channels, 1) << spec.file;
        EXPECT_EQ(sample.rate, 44100) << spec.file;
        EXPECT_EQ(sample.bits, 16) << spec.file;
        // A looped sample holds its loop and a little more; a one-shot at least half a second.
        EXPECT_GT(sample.pcm.size(), size_t(spec.loopEnd > 0 ? spec.loopEnd : 22050))
            << spec.file << " is too short";
        int16_t peak = *std::max_element(sample.pcm.begin(), sample.pcm.end());
        EXPECT_GT(peak, 3000) << spec.file << " is nearly silent";
    }
}

TEST(SampleTest, LoopSeamStepsNoFurtherThanTheSignalItself) {
    for (const samples::SampleSpec& spec : samples::sampleTable()) {
        if (spec.loopEnd == 0) continue;
        Sample sample = readSample(spec.file);
        ASSERT_GE(int(sample.pcm.size()), spec.loopEnd) << spec.file;
        // The signal's own steps near both loop points (the step into loopStart among them), leaving out the
        // two frames that meet at the seam.
        int around = std::max(2, int(period(spec.baseNote, 44100)));
        int local = std::max({largestStep(sample.pcm, spec.loopStart - around, spec.loopStart + around),
                              largestStep(sample.pcm, spec.loopEnd - around, spec.loopEnd - 1)});
        // Playing on from loopEnd - 1 jumps to loopStart.
        int seam = std::abs(sample.pcm[spec.loopEnd - 1] - sample.pcm[spec.loopStart]);
        EXPECT_LE(seam, local) << spec.file << ": the seam jumps " << seam << ", the signal steps " << local;
    }
}

TEST(SampleTest, PitchMeterReadsTonesToATenthOfACent) {
    // Low, middle and high notes, a little detuned, with a harmonic that autocorrelation could lock onto.
    for (double frequency : {16.4, 261.6 * 1.002, 1568.0 / 1.003, 4186.0}) {
        std::vector<float> tone(3 * 4096);
        for (size_t i = 0; i < tone.size(); ++i) {
            double phase = 2 * std::numbers::pi * frequency * double(i) / 44100;
            tone[i] = float(std::sin(phase) + 0.8 * std::sin(2 * phase + 1));
        }
        double period = 44100 / frequency;
        EXPECT_NEAR(samples::centsAbove(samples::measuredPeriod(tone, period * 1.1), period), 0, 0.1)
            << frequency;
    }
}

TEST(SampleTest, EverySampleSoundsItsBaseNoteWithinFiveCents) {
    for (const samples::SampleSpec& spec : samples::sampleTable()) {
        Sample sample = readSample(spec.file);
        // A looped sample over its loop up to the seam's cross-fade (at most 10 ms; a loop too short to hold
        // whole cycles in tune carries its phase across the seam there); a one-shot after its attack.
        int from = spec.loopEnd > 0 ? spec.loopStart : 44100 / 10;
        int to = spec.loopEnd > 0 ? spec.loopEnd - 441 : from + 3 * 4096;
        ASSERT_LE(to, int(sample.pcm.size())) << spec.file;
        std::vector<float> heard(sample.pcm.begin() + from, sample.pcm.begin() + to);
        double expected = period(spec.baseNote, 44100);
        double cents = samples::centsAbove(samples::measuredPeriod(heard, expected), expected);
        EXPECT_NEAR(cents, 0, 5) << spec.file << " is " << cents << " cents off its note " << spec.baseNote;
    }
}

}  // namespace assets
