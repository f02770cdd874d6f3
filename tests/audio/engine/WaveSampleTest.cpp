// The sample file reader: what it takes from a good file and which broken files it refuses.
#include <functional>

#include "EngineTestSupport.h"
#include "WaveSample.h"

namespace {

using enginetest::sabBytes;

// Builds small sample files in memory and checks what WaveSample::fromSab reads from them, or that
// it returns null. The good cases compare format fields and samples; the bad ones each damage one
// part of a valid file with setLittle() or a direct edit. The ramp gives every sample its own
// value, so a shifted or dropped one shows, and at 100 samples it ends at 28700, within 16 bits.
std::vector<int16_t> ramp(int samples) {
    std::vector<int16_t> pcm;
    for (int i = 0; i < samples; ++i) pcm.push_back(int16_t(i * 300 - 1000));
    return pcm;
}

// Overwrites width bytes, lowest first; the field must lie inside the buffer.
void setLittle(std::vector<uint8_t>& bytes, size_t at, uint32_t value, int width) {
    for (int i = 0; i < width; ++i) bytes[at + size_t(i)] = uint8_t(value >> (8 * i));
}

TEST(WaveSample, ReadsMonoAndStereoPcmPastExtraFormatBytesAndChunks) {
    auto mono = WaveSample::fromSab(sabBytes(ramp(10), 22050, 1, true));
    ASSERT_TRUE(mono);
    EXPECT_EQ(mono->channels, 1);
    EXPECT_EQ(mono->sampleRate, 22050);
    EXPECT_EQ(mono->blockAlign, 2);
    EXPECT_EQ(mono->frameCount, 10u);
    EXPECT_EQ(mono->pcm, ramp(10));

    auto stereo = WaveSample::fromSab(sabBytes(ramp(10), 44100, 2));
    ASSERT_TRUE(stereo);
    // Ten samples in two channels make five frames of four bytes.
    EXPECT_EQ(stereo->frameCount, 5u);
    EXPECT_EQ(stereo->blockAlign, 4);

    // A format of 18 bytes: the two extra bytes are skipped.
    std::vector<uint8_t> longer = sabBytes(ramp(4), 8000);
    // The size field takes 4 bytes and the format 16, so the extra two go in at offset 20.
    setLittle(longer, 0, 18, 4);
    longer.insert(longer.begin() + 20, {0, 0});
    auto skipped = WaveSample::fromSab(longer);
    ASSERT_TRUE(skipped);
    EXPECT_EQ(skipped->pcm, ramp(4));
}

TEST(WaveSample, RefusesBrokenAndUnsupportedFiles) {
    // Offsets in the plain file: format size 0, tag 4, channels 6, rate 8, bits 18, "data" 20, its
    // length 24, samples 28. The data holds 200 bytes, so 202 is one frame too many and 1 is less
    // than a frame. In 32 bits, 28 + 0xFFFFFFF0 would wrap to 12 and seem to fit.
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> breakIt;
    } cases[] = {
        {"not PCM", [](auto& b) { setLittle(b, 4, 3, 2); }},
        {"8-bit", [](auto& b) { setLittle(b, 18, 8, 2); }},
        {"three channels", [](auto& b) { setLittle(b, 6, 3, 2); }},
        {"no frames per second", [](auto& b) { setLittle(b, 8, 0, 4); }},
        {"format shorter than 16", [](auto& b) { setLittle(b, 0, 12, 4); }},
        {"data longer than the file", [](auto& b) { setLittle(b, 24, 0xFFFFFFF0u, 4); }},
        {"data one frame longer", [](auto& b) { setLittle(b, 24, 2 * 100 + 2, 4); }},
        {"no frames", [](auto& b) { setLittle(b, 24, 1, 4); }},
        {"cut in the format", [](auto& b) { b.resize(10); }},
        {"no data chunk", [](auto& b) { b[20] = 'D'; }},
        {"chunk longer than the file",
         [](auto& b) {
             // Renamed, the chunk is one to skip, and its length leads past the end.
             b[20] = 'J';
             setLittle(b, 24, 0x7FFFFFFF, 4);
         }},
        {"empty", [](auto& b) { b.clear(); }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = sabBytes(ramp(100), 44100);
        c.breakIt(bytes);
        EXPECT_EQ(WaveSample::fromSab(bytes), nullptr) << c.what;
    }
}

}  // namespace
