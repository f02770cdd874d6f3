// An instrument sample's 16-bit PCM and format, shared by its instrument and the voices that play it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// Held through shared pointers, so a buffer lives as long as any voice may still read it.
struct WaveSample {
    int channels = 1;          // 1 or 2 interleaved samples a frame
    int sampleRate = 0;        // frames per second as recorded
    int blockAlign = 2;        // bytes a frame
    uint32_t frameCount = 0;   // frames held
    std::vector<int16_t> pcm;  // frameCount x channels samples

    // Parses a ".sab" file: a WAVE file from its format length on. Null, with a line on the standard
    // error, when it is cut short or not 16-bit mono or stereo PCM.
    static std::shared_ptr<const WaveSample> fromSab(std::vector<uint8_t> bytes);
};
