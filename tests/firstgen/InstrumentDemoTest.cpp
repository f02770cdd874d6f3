// The instrument demo: the demonstration table, silence until a pick, and a new pick restarting.
#include <gtest/gtest.h>

#include "PianoPlayer.h"
#include "firstgen/InstrumentDemoLayer.h"
#include "notes/NoteSpriteManager.h"
#include "play/PlayTestFixture.h"

namespace {

// Needs no fixture, since demoSongFor is static and is called with no scene or player set up.
TEST(InstrumentDemoSongs, FileAndMelodyByInstrument) {
    // Different instruments may share a row's result: 131 and 132 both expect qizi.sht with melody
    // 5, while 128 and 24 both expect lvxiuzi.mid with 99.
    struct Case {
        int instrument;
        const char* file;
        int melody;
    } cases[] = {{0, "demo-piano.sht", 99},     {108, "huaxin-piano.sht", 0}, {131, "qizi.sht", 5},
                 {132, "qizi.sht", 5},          {133, "demo-violin.sht", 99}, {135, "demo-ocarina.sht", 99},
                 {137, "Goinghome-all.mid", 6}, {128, "lvxiuzi.mid", 99},     {24, "lvxiuzi.mid", 99}};
    for (const Case& c : cases) {
        DemoSong song = InstrumentDemoLayer::demoSongFor(c.instrument);
        EXPECT_STREQ(song.file, c.file) << c.instrument;
        EXPECT_EQ(song.melodyCode, c.melody) << c.instrument;
    }
}

class InstrumentDemoTest : public PlayTest {};

TEST_F(InstrumentDemoTest, SilentUntilAPickAndEachPickStartsAfresh) {
    PianoPlayer* player = AppContext::sharedContext()->sharePianoPlayer();
    // Whatever the player held before, the screen starts silent.
    player->loadMusic("demo-piano.sht", false, 0, 99, false);
    // Leaves the player running, so the paused state and zero time checked below must come from
    // opening the screen.
    player->startPlay(false);
    stage::Director::shared()->runWithScene(InstrumentDemoLayer::scene());
    frames(30);
    auto* demo =
        dynamic_cast<InstrumentDemoLayer*>(stage::Director::shared()->getRunningScene()->getChildren()[0]);
    ASSERT_NE(demo, nullptr);
    EXPECT_TRUE(player->isPaused());
    EXPECT_EQ(player->playTime, 0);
    EXPECT_EQ(demo->getNoteManager()->getNoteSprites().count(), 0u);
    demo->playCommand(98, 133);
    EXPECT_EQ(AppContext::sharedContext()->getInstrument(), 133);
    EXPECT_EQ(player->playMode, PlayModePreview);
    // Lets the first demo run on, so that the second pick has progress to discard.
    frames(120);
    int violinLength = player->songLength;
    EXPECT_GT(violinLength, 0);
    demo->playCommand(98, 128);
    // No frame runs after the pick, so the restart must happen inside playCommand. The limit moves
    // with the new song's first melody note: at 3000, playTime must be under 4000.
    EXPECT_LT(player->playTime, 1000 + player->firstMelodyTime);
    // A different length shows that another song was loaded, as 133 maps to demo-violin.sht and
    // 128 to lvxiuzi.mid.
    EXPECT_NE(player->songLength, violinLength);
}

}  // namespace
