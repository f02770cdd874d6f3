// MIDI clips rendered on the shared synth: pitch, start latency, ending, channel sharing and control.
#include "SoundTestSupport.h"

using namespace soundtest;

namespace {

class ClipTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!haveBank()) GTEST_SKIP() << "no " << kBankPath << " (timgm6mb-soundfont)";
    }

    OfflineSystem fmod;
};

TEST_F(ClipTest, Note69SoundsAt440HzFromCopiedBytes) {
    FMOD::Sound* sound;
    {
        auto bytes = noteClip(69);
        sound = fmod.clip(bytes);
        std::fill(bytes.begin(), bytes.end(), 0);  // the sound keeps its own copy
    }
    fmod.play(sound);
    auto out = fmod.mix(kRate * 6 / 10);
    EXPECT_NEAR(pitchOf(side(out, 0, 4410)), 440.0, 4.4);
    EXPECT_GT(peak(side(out, 0)), 0.01f);
}

TEST_F(ClipTest, FirstSampleComesInTheNextBlock) {
    // A string sound that starts at once (this bank's piano sample opens with 268 silent frames).
    FMOD::Sound* sound = fmod.clip(noteClip(69, 40));
    fmod.mix(100);  // playSound in the middle of a block
    fmod.play(sound);
    auto out = fmod.mix(kBlock - 100 + kBlock);
    EXPECT_EQ(peak(side(out, 0, 0, kBlock - 100)), 0.0f);
    EXPECT_GT(peak(side(out, 0, kBlock - 100)), 0.0f);
}

TEST_F(ClipTest, EndsAfterTheLastReleaseDiesAway) {
    FMOD::Channel* channel = fmod.play(fmod.clip(noteClip(69, 0, 96)));  // 0.5 s
    unsigned ms = 0;
    fmod.mix(kRate / 2);
    EXPECT_EQ(channel->getPosition(&ms, FMOD_TIMEUNIT_MS), FMOD_OK);
    EXPECT_NEAR(ms, 500, 10);
    // The release tail still sounds just after the note-off; within the tail limit the play has ended.
    auto tail = fmod.mix(kBlock * 4);
    EXPECT_GT(peak(side(tail, 0)), 0.0f);
    fmod.mix(kRate * 2);
    EXPECT_EQ(channel->getPosition(&ms, FMOD_TIMEUNIT_MS), FMOD_ERR_INVALID_HANDLE);
    EXPECT_EQ(peak(side(fmod.mix(kBlock), 0)), 0.0f);
}

TEST_F(ClipTest, ReusedSynthChannelsStartFromTheirDefaults) {
    // The first clip bends its channel a whole tone up, changes program and nearly mutes it.
    auto bent = Smf()
                    .track()
                    .event(0, {0xC0, 73})
                    .event(0, {0xE0, 0x7F, 0x7F})
                    .event(0, {0xB0, 7, 5})
                    .event(0, {0x90, 60, 100})
                    .event(960, {0x80, 60, 0})
                    .bytes();
    FMOD::Channel* first = fmod.play(fmod.clip(bent));
    fmod.mix(kBlock);
    first->stop();
    // The next clip gets the same synth channel and sends no program, bend or volume.
    auto plain = Smf().track().event(0, {0x90, 69, 100}).event(192, {0x80, 69, 0}).bytes();
    fmod.play(fmod.clip(plain));
    auto out = fmod.mix(kRate * 6 / 10);
    EXPECT_NEAR(pitchOf(side(out, 0, 4410)), 440.0, 4.4);
    EXPECT_GT(peak(side(out, 0)), 0.01f);
}

TEST_F(ClipTest, ChannelNineIsDrumsAndOtherChannelsMelodicWhereverTheyLand) {
    // Nine paused clips hold synth channels 0-8, so the next clip lands on synth channel 9.
    for (int i = 0; i < 9; ++i) fmod.play(fmod.clip(noteClip(60, 0, 1920)), true);
    fmod.play(fmod.clip(noteClip(69)));
    auto melodic = fmod.mix(kRate * 6 / 10);
    EXPECT_NEAR(pitchOf(side(melodic, 0, 4410)), 440.0, 4.4);

    // A clip's drum channel lands on synth channel 0 of a fresh system: a kit, not a piano.
    OfflineSystem other;
    other.play(other.clip(noteClip(69, 0, 192, 9)));
    auto drum = other.mix(kRate * 6 / 10);
    EXPECT_GT(peak(side(drum, 0)), 0.001f);
    EXPECT_GT(std::fabs(pitchOf(side(drum, 0, 4410)) - 440.0), 10.0);
}

TEST_F(ClipTest, VolumeScalesAndPauseHoldsTheClip) {
    auto bytes = noteClip(69);
    OfflineSystem reference;
    reference.play(reference.clip(bytes));
    auto full = reference.mix(kBlock * 86);

    FMOD::Channel* channel = fmod.play(fmod.clip(bytes));
    ASSERT_EQ(channel->setVolume(0.5f), FMOD_OK);
    auto half = fmod.mix(kBlock * 86);
    EXPECT_NEAR(peak(side(half, 0, 4410)) / peak(side(full, 0, 4410)), 0.5, 0.02);

    unsigned before = 0, after = 0;
    channel->setPaused(true);
    fmod.mix(kBlock);
    channel->getPosition(&before, FMOD_TIMEUNIT_MS);
    auto paused = fmod.mix(kRate / 4);
    channel->getPosition(&after, FMOD_TIMEUNIT_MS);
    EXPECT_LT(peak(side(paused, 0)), 1e-6f);  // the synth's floor of -144 dB
    EXPECT_EQ(before, after);
    channel->setPaused(false);
    fmod.mix(kBlock);
    EXPECT_GT(peak(side(fmod.mix(kBlock), 0)), 0.0f);
}

TEST_F(ClipTest, ReleaseSilencesAtOnce) {
    FMOD::Sound* sound = fmod.clip(noteClip(69));
    FMOD::Channel* channel = fmod.play(sound);
    fmod.mix(kBlock * 4);
    ASSERT_EQ(sound->release(), FMOD_OK);
    fmod.mix(kBlock);
    EXPECT_EQ(peak(side(fmod.mix(kBlock), 0)), 0.0f);
    EXPECT_EQ(channel->setVolume(1.0f), FMOD_ERR_INVALID_HANDLE);
}

TEST_F(ClipTest, ChordsBeyondTheSynthsChannelsTakeTheOldestClipsChannels) {
    // 17 chords of 15 notes take 255 of the synth's 256 channels; the 18th needs the oldest chord's.
    std::vector<FMOD::Channel*> channels;
    auto chord = chordClip(15, 0, 1920);
    for (int i = 0; i < 18; ++i) channels.push_back(fmod.play(fmod.clip(chord)));
    fmod.mix(kBlock);
    unsigned ms;
    EXPECT_EQ(channels[0]->getPosition(&ms, FMOD_TIMEUNIT_MS), FMOD_ERR_INVALID_HANDLE);
    for (int i = 1; i < 18; ++i)
        EXPECT_EQ(channels[size_t(i)]->getPosition(&ms, FMOD_TIMEUNIT_MS), FMOD_OK) << i;
    EXPECT_GT(peak(side(fmod.mix(kBlock), 0)), 0.0f);
}

}  // namespace
