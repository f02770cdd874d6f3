// Sampled voices mixed offline: pitch, loops, release fades, scheduled releases, states, lost channels.
#include "EngineTestSupport.h"
#include "InstrumentBase.h"

namespace {

using namespace enginetest;

constexpr float kSounding = 0.75f * float(kAmplitude);  // peak of a sounding test note
constexpr int kNote69Rate = int(44100 * 0.9438f);       // f_70 played one note down

class VoiceTest : public ::testing::Test {
protected:
    SampleDir dir;
    soundtest::OfflineSystem fmod;
    InstrumentBase flute;
    InstrumentNote voice;

    // The flute's f_70.sab as the test writes it, frames long, then the flute loaded from it.
    void useFlute(int frames = 36000) {
        dir.writeSine("f_70.sab", 70, kFluteLoopStart, kFluteLoopEnd, frames);
        flute.loadInstrument(131, dir.anchor().c_str());
    }

    // Starts note 69 lasting durationMs on the voice.
    void start(long durationMs) {
        ASSERT_EQ(flute.prepareNoteWithInstrument(&voice, 69), 1);
        ASSERT_EQ(voice.playWave(fmod.system, 69, durationMs), 1);
    }

    // Mixes ms in 10 ms ticks, the voice's tick before each; the left side.
    std::vector<float> play(int ms) {
        std::vector<float> left;
        for (int t = 0; t < ms; t += 10) {
            voice.update(0.01f);
            auto block = fmod.mix(kTickFrames);
            for (int i = 0; i < kTickFrames; ++i) left.push_back(block[size_t(2 * i)]);
        }
        pulled += left.size();
        return left;
    }

    // Pulls the rest of the block the mixer rendered last, so that what starts now is heard first.
    void finishBlock() {
        int rest = int((soundtest::kBlock - pulled % soundtest::kBlock) % soundtest::kBlock);
        if (rest) fmod.mix(rest);
        pulled = 0;
    }

    size_t pulled = 0;  // frames mixed since the last finished block
};

TEST_F(VoiceTest, Note69FromTheNote70SampleSoundsAt440Hz) {
    useFlute();
    start(3000);
    EXPECT_EQ(voice.getSampleRate(), kNote69Rate);
    auto out = play(700);
    EXPECT_NEAR(soundtest::pitchOf(slice(out, 100, 600)), 440.0, 4.4);
    EXPECT_NEAR(peakBetween(out, 100, 600), kSounding, 0.01);
}

TEST_F(VoiceTest, TheRealFluteSampleSoundsAt440HzForNote69) {
    std::string asset = std::string(MELVARIN_ASSET_DIR) + "/f_70.sab";
    if (!std::filesystem::exists(asset)) GTEST_SKIP() << asset << " is not built";
    flute.loadInstrument(131, (std::string(MELVARIN_ASSET_DIR) + "/flute.wav").c_str());
    start(3000);
    auto out = play(2000);
    EXPECT_NEAR(soundtest::pitchOf(slice(out, 200, 700)), 440.0, 4.4);
    EXPECT_GT(peakBetween(out, 1500, 1900), 0.5f * peakBetween(out, 200, 700));  // the loop holds it
}

TEST_F(VoiceTest, TheLoopPlaysOnWithoutAStep) {
    useFlute();
    start(3000);
    auto out = play(2000);  // the sample's 36000 frames last 0.86 s at this rate
    double frequency = fluteFrequency() * kNote69Rate / 44100;
    float smoothStep = float(2 * std::numbers::pi * frequency / 44100 * kSounding);
    EXPECT_LT(largestStep(slice(out, 20, 2000)), 1.2f * smoothStep);
    for (int ms = 100; ms < 1900; ms += 100)
        EXPECT_NEAR(peakBetween(out, ms, ms + 100), kSounding, 0.01) << ms;
}

TEST_F(VoiceTest, AReleaseFadesFromAQuarterToSilenceIn500Ms) {
    useFlute();
    start(3000);
    play(300);
    EXPECT_EQ(voice.stopWave(500, 0, 0), 1);
    EXPECT_EQ(voice.getState(), InstrumentNote::Releasing);
    EXPECT_FLOAT_EQ(voice.getLevel(), 0.25f);
    EXPECT_EQ(voice.stopWave(500, 0, 0), 0);  // already fading
    auto out = play(600);
    for (int ms = 20; ms < 480; ms += 40) {
        float expected = 0.25f * float(kAmplitude) * (1.0f - float(ms) / 500.0f);
        EXPECT_NEAR(peakBetween(out, ms, ms + 20), expected, 0.01) << ms;
    }
    EXPECT_EQ(voice.getState(), InstrumentNote::Idle);
    EXPECT_EQ(peakBetween(out, 530, 600), 0.0f);
}

TEST_F(VoiceTest, ANoteFadesByItselfOnceItsTimeIsUp) {
    useFlute();
    start(200);  // made 500 ms
    play(480);
    EXPECT_EQ(voice.getState(), InstrumentNote::Sounding);
    play(50);
    EXPECT_EQ(voice.getState(), InstrumentNote::Releasing);
    play(450);
    EXPECT_EQ(voice.getState(), InstrumentNote::Releasing);
    auto out = play(100);
    EXPECT_EQ(voice.getState(), InstrumentNote::Idle);
    EXPECT_TRUE(voice.isFinishPlaying());
    EXPECT_EQ(peakBetween(out, 70, 100), 0.0f);
}

TEST_F(VoiceTest, ScheduledReleasesWaitForUntilAndMinimum) {
    useFlute();
    struct Case {
        int playedMs, untilMs, minimumMs;
        int releaseAfterMs;  // from the call
    } cases[] = {
        {300, 0, 200, 200},    // the scenes' "200 ms more"
        {100, 500, 150, 400},  // until 500 ms of play
        {450, 500, 150, 150},  // and at least 150 ms more
    };
    for (const Case& c : cases) {
        start(5000);
        play(c.playedMs);
        EXPECT_EQ(voice.stopWave(500, c.untilMs, c.minimumMs), 0);
        play(c.releaseAfterMs - 30);
        EXPECT_EQ(voice.getState(), InstrumentNote::Sounding) << c.playedMs;
        play(60);
        EXPECT_EQ(voice.getState(), InstrumentNote::Releasing) << c.playedMs;
        EXPECT_EQ(voice.stopWave(0, 0, 0), 1);
        EXPECT_EQ(voice.getState(), InstrumentNote::Idle);
    }
}

TEST_F(VoiceTest, ARestartedVoicePlaysFromTheSampleStart) {
    useFlute();
    start(3000);
    play(300);
    voice.stopWaveImmediately();
    finishBlock();
    start(3000);
    auto out = play(10);
    double frequency = fluteFrequency() * kNote69Rate / 44100;
    for (int i = 0; i < 60; ++i) {
        EXPECT_NEAR(out[size_t(i)], kSounding * std::sin(2 * std::numbers::pi * frequency * i / 44100), 0.003)
            << i;
    }
}

TEST_F(VoiceTest, LoopPointsBeyondTheSampleAreKeptInsideIt) {
    // Loop end beyond the frames: the loop ends at the last frame.
    useFlute(25000);
    start(3000);
    auto out = play(2000);
    EXPECT_GT(peakBetween(out, 1500, 1900), 0.9f * kSounding);

    // Loop start beyond the frames as well: the sample plays once, then the voice is idle.
    useFlute(10000);
    start(3000);
    out = play(400);  // 80 % of 10000 frames last 192 ms
    EXPECT_GT(peakBetween(out, 20, 80), 0.9f * kSounding);
    EXPECT_EQ(peakBetween(out, 250, 400), 0.0f);
    EXPECT_EQ(voice.getState(), InstrumentNote::Idle);
}

TEST_F(VoiceTest, AVoiceWhoseChannelIsTakenBecomesIdle) {
    useFlute();
    start(10000);
    play(50);
    std::vector<std::unique_ptr<soundtest::PcmSource>> sources;
    for (int i = 0; i < 32; ++i) {
        sources.push_back(std::make_unique<soundtest::PcmSource>());
        fmod.play(fmod.stream(*sources.back(), 5.0));
    }
    EXPECT_EQ(voice.getState(), InstrumentNote::Sounding);
    play(10);
    EXPECT_EQ(voice.getState(), InstrumentNote::Idle);
    EXPECT_EQ(voice.playWave(fmod.system, 69, 1000), 1);
}

TEST_F(VoiceTest, BaseVolumeActsWithinOneBlock) {
    useFlute();
    start(3000);
    play(200);
    voice.setBaseVolume(0.5f);
    fmod.mix(2 * soundtest::kBlock);  // what was rendered already, then the block that ramps
    auto after = soundtest::side(fmod.mix(soundtest::kBlock * 4), 0);
    EXPECT_NEAR(soundtest::peak(after), 0.5f * kSounding, 0.01);
    voice.setBaseVolume(7.0f);
    EXPECT_EQ(voice.getBaseVolume(), 1.0f);
    voice.setBaseVolume(-1.0f);
    EXPECT_EQ(voice.getBaseVolume(), 0.0f);
}

}  // namespace
