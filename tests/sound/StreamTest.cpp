// User-fed PCM streams: resampled pitch, channel layout, the callbacks' order, the end and read failures.
#include "SoundTestSupport.h"

using namespace soundtest;

namespace {

TEST(Stream, PitchComesOnlyFromTheStreamsRate) {
    struct Case {
        int rate;         // the stream's declared rate
        int dataRate;     // the rate the sine was computed for
        double expected;  // Hz heard
    } cases[] = {
        {22050, 22050, 441.0},
        {44100, 44100, 441.0},
        {8000, 8000, 441.0},
        {52522, 44100, 441.0 * 52522 / 44100},  // three semitones up from a 44.1 kHz recording
        {39249, 44100, 441.0 * 39249 / 44100},  // two semitones down
        {264600, 264600, 441.0},                // six source frames an output frame: a block in pieces
    };
    for (const Case& c : cases) {
        OfflineSystem fmod;
        PcmSource source;
        source.rate = c.rate;
        source.dataRate = c.dataRate;
        fmod.play(fmod.stream(source, 1.0));
        auto out = fmod.mix(kRate / 2);
        EXPECT_NEAR(pitchOf(side(out, 0, 1000)), c.expected, c.expected * 0.01) << c.rate;
        EXPECT_NEAR(peak(side(out, 0)), 0.5f, 0.01f) << c.rate;
    }
}

TEST(Stream, MonoFeedsBothSidesAndStereoKeepsThemApart) {
    OfflineSystem fmod;
    PcmSource mono, stereo;
    mono.frequency = stereo.frequency = 0;  // constant levels
    mono.amplitude = 0.25;
    stereo.amplitude = 0.125;
    stereo.channels = 2;
    fmod.play(fmod.stream(mono, 1.0));
    fmod.play(fmod.stream(stereo, 1.0));
    auto out = fmod.mix(kBlock);
    EXPECT_NEAR(out[100], 0.25f + 0.125f, 1e-3f);
    EXPECT_NEAR(out[101], 0.25f - 0.125f, 1e-3f);
}

TEST(Stream, EachPlaySetsPositionZeroBeforeItsFirstRead) {
    OfflineSystem fmod;
    PcmSource source;
    source.position = 1234;
    FMOD::Sound* sound = fmod.stream(source, 0.1);
    FMOD::Channel* first = fmod.play(sound);
    fmod.mix(kBlock * 2);
    first->stop();
    fmod.play(sound);
    fmod.mix(kBlock * 2);
    auto calls = source.calls();
    std::vector<size_t> seeks;
    for (size_t i = 0; i < calls.size(); ++i) {
        if (!calls[i].read) seeks.push_back(i);
    }
    ASSERT_EQ(seeks.size(), 2u);
    EXPECT_EQ(seeks[0], 0u);
    for (size_t at : seeks) {
        EXPECT_EQ(calls[at].value, 0u);
        ASSERT_LT(at + 1, calls.size());
        EXPECT_TRUE(calls[at + 1].read);
    }
    // Reads are whole mono frames of 16 bits.
    for (const SourceCall& call : calls) EXPECT_EQ(call.value % 2, 0u);
}

TEST(Stream, EndsAfterItsLengthAndPositionCountsItsMilliseconds) {
    OfflineSystem fmod;
    PcmSource source;
    FMOD::Channel* channel = fmod.play(fmod.stream(source, 0.25));
    fmod.mix(kRate / 5);
    unsigned ms = 0;
    ASSERT_EQ(channel->getPosition(&ms, FMOD_TIMEUNIT_MS), FMOD_OK);
    EXPECT_NEAR(ms, 200, 6);  // within a block
    auto rest = fmod.mix(kRate / 10);
    EXPECT_EQ(channel->getPosition(&ms, FMOD_TIMEUNIT_MS), FMOD_ERR_INVALID_HANDLE);
    EXPECT_GT(peak(side(rest, 0, 0, size_t(kRate / 20 - kBlock))), 0.4f);
    EXPECT_EQ(peak(side(rest, 0, size_t(kRate / 20 + kBlock))), 0.0f);
    // 0.25 s at 22050 frames a second: exactly that many frames were asked for.
    unsigned bytes = 0;
    for (const SourceCall& call : source.calls()) bytes += call.read ? call.value : 0;
    EXPECT_EQ(bytes, 22050u / 4 * 2);
}

TEST(Stream, AFailedReadEndsThePlay) {
    OfflineSystem fmod;
    PcmSource source;
    source.failReads = true;
    FMOD::Channel* channel = fmod.play(fmod.stream(source, 1.0));
    auto out = fmod.mix(kBlock * 2);
    EXPECT_EQ(peak(side(out, 0)), 0.0f);
    EXPECT_EQ(channel->setVolume(0.5f), FMOD_ERR_INVALID_HANDLE);
}

TEST(Stream, NoCallbackRunsAfterRelease) {
    OfflineSystem fmod;
    auto source = std::make_unique<PcmSource>();
    FMOD::Sound* sound = fmod.stream(*source, 10.0);
    fmod.play(sound);
    fmod.mix(kBlock);
    ASSERT_EQ(sound->release(), FMOD_OK);
    source.reset();  // a callback now would read freed memory
    EXPECT_EQ(peak(side(fmod.mix(kRate / 10), 0)), 0.0f);
    fmod.system->update();
}

}  // namespace
