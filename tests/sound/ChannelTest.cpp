// Channels: volume, pause and stop within a block, stealing the oldest of 32, and handles that outlive plays.
#include <functional>

#include "SoundTestSupport.h"

using namespace soundtest;

namespace {

// A system playing constant-level streams, so every output sample shows the sum of the levels.
class ChannelTest : public ::testing::Test {
protected:
    // A frequency of 0 with `level` as amplitude makes the stream a constant, so a sample shows
    // gain changes directly. The source is held by pointer because the stream keeps reading it
    // while later calls grow `sources`, which would move elements stored by value.
    FMOD::Channel* playLevel(double level, bool paused = false) {
        auto& source = sources.emplace_back(std::make_unique<PcmSource>());
        source->frequency = 0;
        source->amplitude = level;
        return fmod.play(fmod.stream(*source, 30.0), paused);
    }

    // The left samples of the next block.
    std::vector<float> block() { return side(fmod.mix(kBlock), 0); }

    OfflineSystem fmod;
    std::vector<std::unique_ptr<PcmSource>> sources;
};

// A level as it comes back through 16-bit PCM.
float pcm(double level) {
    // Scaling up by 32767 but down by 32768 shifts levels slightly: 0.01 becomes 328 / 32768 =
    // 0.01001. Over 31 channels that adds up to about 0.0003, far beyond the 1e-5 the tests allow,
    // so expected sums are built from this value and not the raw level.
    return float(std::lround(level * 32767)) / 32768;
}

// 0.5 * 32767 = 16383.5 rounds away from zero to 16384, which comes back as exactly 0.5.
const float kLevel = pcm(0.5);

TEST_F(ChannelTest, VolumeGlidesToItsValueWithinOneBlock) {
    FMOD::Channel* channel = playLevel(0.5);
    EXPECT_NEAR(block().back(), kLevel, 1e-5f);
    ASSERT_EQ(channel->setVolume(0.5f), FMOD_OK);
    // The block right after the change holds the whole ramp, from about 0.5 down to about 0.25;
    // the next one must be flat.
    auto glide = block();
    EXPECT_NEAR(glide.front(), kLevel, 0.01f);
    EXPECT_NEAR(glide.back(), kLevel / 2, 0.01f);
    for (float s : block()) ASSERT_NEAR(s, kLevel / 2, 1e-5f);
    channel->setVolume(7.0f);  // clamped to 1
    // Takes up the glide back to full volume, so that the next block shows the settled level.
    block();
    EXPECT_NEAR(block().back(), kLevel, 1e-5f);
}

TEST_F(ChannelTest, PauseSilencesTheNextBlockAndHoldsThePosition) {
    FMOD::Channel* channel = playLevel(0.5);
    // Moves the position off zero, so that holding it differs from resetting it.
    fmod.mix(kBlock * 10);
    unsigned before = 0, after = 0;
    ASSERT_EQ(channel->setPaused(true), FMOD_OK);
    EXPECT_EQ(peak(block()), 0.0f);
    channel->getPosition(&before, FMOD_TIMEUNIT_MS);
    fmod.mix(kBlock * 10);
    channel->getPosition(&after, FMOD_TIMEUNIT_MS);
    EXPECT_EQ(before, after);
    channel->setPaused(false);
    EXPECT_NEAR(block().front(), kLevel, 1e-5f);
}

TEST_F(ChannelTest, StartsPausedWhenAsked) {
    FMOD::Channel* channel = playLevel(0.5, true);
    EXPECT_EQ(peak(block()), 0.0f);
    channel->setPaused(false);
    EXPECT_NEAR(block().front(), kLevel, 1e-5f);
}

TEST_F(ChannelTest, StopSilencesTheNextBlock) {
    FMOD::Channel* channel = playLevel(0.5);
    // The play has to be sounding before the stop, or the silence would prove nothing.
    block();
    ASSERT_EQ(channel->stop(), FMOD_OK);
    EXPECT_EQ(peak(block()), 0.0f);
}

TEST_F(ChannelTest, The33rdPlayStealsTheOldest) {
    std::vector<FMOD::Channel*> channels;
    for (int i = 0; i < 32; ++i) channels.push_back(playLevel(0.01));
    block();
    channels.push_back(playLevel(0.02));
    unsigned ms;
    EXPECT_EQ(channels[0]->getPosition(&ms, FMOD_TIMEUNIT_MS), FMOD_ERR_INVALID_HANDLE);
    for (size_t i = 1; i < channels.size(); ++i)
        EXPECT_EQ(channels[i]->getPosition(&ms, FMOD_TIMEUNIT_MS), FMOD_OK);
    // In 16-bit steps: 31 * 328 + 655 = 10823, or about 0.330. A stolen play still sounding would
    // add another 0.01.
    EXPECT_NEAR(block().back(), 31 * pcm(0.01) + pcm(0.02), 1e-5f);
    // A slot freed by a stop is taken before any busy one.
    channels[5]->stop();
    channels.push_back(playLevel(0.01));
    // This play is the oldest left, so it would be the one lost if the free slot were passed over.
    EXPECT_EQ(channels[1]->getPosition(&ms, FMOD_TIMEUNIT_MS), FMOD_OK);
}

TEST_F(ChannelTest, EveryCallOnAnEndedOrStolenPlayAnswersInvalidHandle) {
    struct Case {
        const char* what;
        std::function<FMOD::Channel*()> make;  // a handle whose play is over
    };
    // Declared outside the lambdas, which capture it by reference, so it outlives the streams they
    // make.
    PcmSource shortSource;
    Case cases[] = {
        {"stopped",
         [&] {
             FMOD::Channel* c = playLevel(0.1);
             c->stop();
             return c;
         }},
        {"ended",
         [&] {
             FMOD::Channel* c = fmod.play(fmod.stream(shortSource, 0.01));
             fmod.mix(kBlock * 4);
             return c;
         }},
        {"sound released",
         [&] {
             FMOD::Sound* s = fmod.stream(shortSource, 1.0);
             FMOD::Channel* c = fmod.play(s);
             s->release();
             return c;
         }},
        {"stolen",
         [&] {
             FMOD::Channel* c = playLevel(0.1);
             // The earlier cases' plays are over, so 31 of these fill the free slots and the last
             // one takes the slot of `c`.
             for (int i = 0; i < 32; ++i) playLevel(0.0);
             return c;
         }},
    };
    for (const Case& c : cases) {
        // Made here, not in the table, so that one case's plays cannot disturb another's handle
        // before it is checked.
        FMOD::Channel* channel = c.make();
        unsigned ms;
        EXPECT_EQ(channel->setVolume(0.5f), FMOD_ERR_INVALID_HANDLE) << c.what;
        EXPECT_EQ(channel->setPaused(true), FMOD_ERR_INVALID_HANDLE) << c.what;
        EXPECT_EQ(channel->getPosition(&ms, FMOD_TIMEUNIT_MS), FMOD_ERR_INVALID_HANDLE) << c.what;
        EXPECT_EQ(channel->stop(), FMOD_ERR_INVALID_HANDLE) << c.what;
        fmod.mix(kBlock);
    }
}

TEST_F(ChannelTest, AHandleNeverControlsALaterPlayOfItsSlot) {
    FMOD::Channel* old = playLevel(0.1);
    old->stop();
    FMOD::Channel* fresh = playLevel(0.1);  // the same slot
    // A stale handle that still reached the slot would mute the new play, which the level check
    // below would show.
    EXPECT_EQ(old->setVolume(0.0f), FMOD_ERR_INVALID_HANDLE);
    EXPECT_NE(old, fresh);
    EXPECT_NEAR(block().back(), pcm(0.1), 1e-5f);
}

}  // namespace
