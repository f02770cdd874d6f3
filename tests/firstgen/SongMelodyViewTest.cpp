// The moderator's melody tool: program names, the mute toggle of a row, requests refused at once,
// and answers after the panel has gone.
#include <gtest/gtest.h>

#include <fstream>

#include "PianoPlayer.h"
#include "PianoPlayerTestSupport.h"
#include "firstgen/SongMelodyView.h"
#include "play/PlayTestFixture.h"
#include "stage/TableView.h"

namespace {

TEST(SongMelodyNames, ProgramsDrumsAndEmpty) {
    struct Case {
        int program;
        const char* name;
    } cases[] = {{0, "钢琴"}, {9, "钟琴"}, {107, "江东"}, {127, "枪击"}, {128, "【空】"}, {-1, "【空】"}};
    for (const Case& c : cases) EXPECT_STREQ(SongMelodyView::programName(c.program), c.name) << c.program;
}

class SongMelodyViewTest : public PlayTest {
protected:
    SongMelodyView* tool = nullptr;  // the panel on the running scene
    SongItem* song = nullptr;        // the entry under review

    // A two-channel song (channels 0 and 1) as "review.mid", the panel over it.
    void open() {
        miditest::Bytes bytes = playertest::songFile({{500, 60, 300}, {1000, 62, 300}});
        std::ofstream(dir + "review.mid", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        song = makeCurrentSong("Review");
        song->localPath = "review.mid";
        runScene();
        tool = SongMelodyView::create(song, 480, 800);
        ASSERT_NE(tool, nullptr);
        scene->addChild(tool);
        frames(2);
    }

    void tapRow(unsigned row) {
        stage::TableViewCell* cell = tool->getTable()->cellAtIndex(row);
        ASSERT_NE(cell, nullptr);
        tool->tableCellTouched(tool->getTable(), cell);
        frames(1);
    }

    PianoPlayer* player() { return AppContext::sharedContext()->sharePianoPlayer(); }
};

TEST_F(SongMelodyViewTest, TappingARowTwiceMutesAndUnmutesItsChannelAndKeepsItTheMelody) {
    open();
    ASSERT_GE(tool->numberOfCellsInTableView(tool->getTable()), 1u);
    int channel = tool->getParser()->getChannelValue(0);
    tapRow(0);
    EXPECT_TRUE(player()->isChannelMute(channel));
    EXPECT_EQ(song->melodyCode, channel);
    EXPECT_EQ(tool->getMelodyLabel()->getString().rfind("旋律:" + std::to_string(channel) + "-", 0), 0u);
    tapRow(0);
    EXPECT_FALSE(player()->isChannelMute(channel));
    EXPECT_EQ(tool->getSelectIndex(), 0);
    EXPECT_EQ(song->melodyCode, channel);
    tool->playCommand(86, 0);
    EXPECT_EQ(song->melodyCode, 99);
}

TEST_F(SongMelodyViewTest, ARefusedRequestShowsNoIndicatorAndAGonePanelHearsNothing) {
    open();
    // A song the server does not know: the request is skipped at once.
    tool->playCommand(80, 0);
    EXPECT_EQ(tool->getLoading(), nullptr);
    tool->playCommand(83, 0);
    EXPECT_EQ(tool->getLoading(), nullptr);
    EXPECT_EQ(song->getOnlineSongDelegate(), tool);
    tool->removeFromParentAndCleanup(true);
    EXPECT_EQ(song->getOnlineSongDelegate(), nullptr);
}

}  // namespace
