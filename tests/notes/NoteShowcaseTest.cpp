// The notes showcase's arguments, and a song that does not load leaving the shared player alone.
#include <gtest/gtest.h>

#include "NoteSpriteTestSupport.h"
#include "dev/NoteShowcase.h"
#include "notes/NoteSpriteManager.h"

namespace {

using NoteShowcaseTest = notetest::NoteSpriteTest;

// Covers one full argument string with numeric and text values, then single arguments that must
// each be refused: a non-number, empty values, an unknown keys value, an unknown name, and a
// number with trailing text.
TEST_F(NoteShowcaseTest, ArgumentsAreReadOrRefused) {
    NoteShowcase::Options options;
    std::string error;
    ASSERT_TRUE(NoteShowcase::parseOptions("instrument=131,mode=8,style=1,keys=octave,song=a.mid,melody=3",
                                           options, error));
    EXPECT_EQ(options.instrument, 131);
    EXPECT_EQ(options.mode, 8);
    EXPECT_EQ(options.style, 1);
    EXPECT_EQ(options.keys, "octave");
    EXPECT_EQ(options.song, "a.mid");
    EXPECT_EQ(options.melody, 3);
    for (const char* bad : {"mode=x", "instrument=", "keys=2", "song=", "volume=3", "mode=4x"}) {
        // Cleared so that a message left by the previous case cannot satisfy the check; the error
        // has to quote the whole refused argument.
        error.clear();
        EXPECT_FALSE(NoteShowcase::parseOptions(bad, options, error)) << bad;
        EXPECT_NE(error.find(bad), std::string::npos) << error;
    }
}

// A failed createScene returns null and names the song in the error. The player's delegate and
// parent and the context's command target must all still be null, so no half-built showcase stays
// attached to shared objects.
TEST_F(NoteShowcaseTest, SongThatDoesNotLoadLeavesThePlayerAsItWas) {
    std::string error;
    EXPECT_EQ(NoteShowcase::createScene("song=nosuch.mid", error), nullptr);
    EXPECT_NE(error.find("nosuch.mid"), std::string::npos);
    EXPECT_EQ(player()->delegate, nullptr);
    EXPECT_EQ(player()->getParent(), nullptr);
    EXPECT_EQ(context()->commandTarget, nullptr);
}

TEST_F(NoteShowcaseTest, SceneTakesThePlayerAndShowsTheSongsNotes) {
    std::string error;
    stage::Scene* scene = NoteShowcase::createScene("instrument=46,mode=4,song=hot_cross_buns.mid", error);
    ASSERT_NE(scene, nullptr) << error;
    stage::Director::shared()->replaceScene(scene);
    // Two seconds of frames, giving the song time to bring its first notes onto the screen.
    for (int frame = 0; frame < 120; ++frame) stage::Director::shared()->stepFrame(1 / 60.0f);
    auto* showcase = dynamic_cast<NoteShowcase*>(scene->getChildren()[0]);
    ASSERT_NE(showcase, nullptr);
    EXPECT_EQ(player()->getParent(), showcase);
    EXPECT_EQ(player()->delegate, showcase);
    EXPECT_GT(showcase->getManager()->getNoteSprites().count(), 0u);
    // The mode and the sprite type are separate numbers: mode 4 with instrument 46 yields type 3.
    EXPECT_EQ(showcase->getManager()->noteSpriteType(), 3);
}

}  // namespace
