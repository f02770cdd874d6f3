// The recommended-songs panel: four songs from the local albums fitted into narrow windows, the
// instrument rules, a row's demonstration, Play with and without a row, Next and closing.
#include <gtest/gtest.h>

#include <cstdlib>

#include "MyMessageBox.h"
#include "MyTableView.h"
#include "PianoPlayer.h"
#include "ScreenTestSupport.h"
#include "SongItem.h"
#include "SongList.h"
#include "play/PlayScene2.h"
#include "screens/RecommendSongLayer.h"
#include "stage/TableViewCell.h"

namespace {

// Drives a RecommendSongLayer inside a running scene by simulated taps and checks what the panel
// does to the shared player and AppContext. openPanel comes first in the tests that use the panel,
// since tapRow and song read the pointer it sets. A tap on a row starts that song's demonstration
// through the shared PianoPlayer, and the buttons then play a song, draw again or close. The
// instrument rules are checked apart, by calling instrumentFor directly with a hand-made song.
class RecommendSongLayerTest : public ScreenTest {
protected:
    RecommendSongLayer* panel = nullptr;

    void openPanel(float width = 480, float height = 800) {
        runScene(width, height);
        // The fixed seed makes numbers drawn from the drand48 family repeat on each run and for
        // each window width.
        srand48(7);
        panel = RecommendSongLayer::create();
        // A fatal assertion leaves only this helper; the calling test still goes on.
        ASSERT_NE(panel, nullptr);
        scene->addChild(panel);
        frames(2);
    }
    PianoPlayer* player() { return AppContext::sharedContext()->sharePianoPlayer(); }
    void tapRow(unsigned index) {
        stage::TableViewCell* cell = panel->getTable()->cellAtIndex(index);
        ASSERT_NE(cell, nullptr);
        stage::Size size = panel->cellSizeForTable(panel->getTable());
        // The cell's position is in its parent's coordinates, so the middle is worked out there
        // and converted through the parent, not through the cell.
        tap(cell->getParent()->convertToWorldSpace(
            stage::Vec2(cell->getPosition().x + size.width / 2, cell->getPosition().y + size.height / 2)));
        frames(1);
    }
    SongItem* song(unsigned row) { return panel->getSongList()->songs.at(row); }
};

TEST_F(RecommendSongLayerTest, FourSongsFitTheWindowInEitherOrientation) {
    for (float width : {480.0f, 1280.0f}) {
        SCOPED_TRACE(width);
        openPanel(width, 800);
        // A song drawn twice stands once.
        unsigned count = static_cast<unsigned>(panel->getSongList()->songs.count());
        ASSERT_GE(count, 1u);
        ASSERT_LE(count, 4u);
        EXPECT_EQ(panel->numberOfCellsInTableView(panel->getTable()), count);
        MyTableView* table = panel->getTable();
        // The limit is 457 points for the 480 window and 1217 for the 1280 one; the extra point
        // leaves room for rounding.
        EXPECT_LE(table->getViewSize().width, 0.95f * width + 1);
        stage::Vec2 origin = table->getParent()->convertToWorldSpace(table->getPosition());
        EXPECT_GE(origin.x, 0);
        for (MyButton* button : {panel->getNextButton(), panel->getPlayButton(), panel->getMoreButton()}) {
            stage::Rect rect = button->getRect();
            EXPECT_GE(rect.origin.x, 0);
            EXPECT_LE(rect.origin.x + rect.size.width, width);
        }
        for (unsigned row = 0; row < count; ++row) {
            std::vector<std::string> texts = labelsOf(table->cellAtIndex(row));
            ASSERT_FALSE(texts.empty());
            // rfind from position 0 can match only at the start, so this is a prefix test: row 0
            // must begin with "1. ".
            EXPECT_EQ(texts[0].rfind(std::to_string(row + 1) + ". ", 0), 0u) << texts[0];
        }
        scene->removeAllChildren();
    }
}

TEST_F(RecommendSongLayerTest, InstrumentsFallBackWhereTheSongCannotUseThem) {
    runScene();
    struct Case {
        int drawn;       // instrument of the drawn table row
        int melodyCode;  // the song's
        int blowStyle;   // 1: suits blown instruments
        int expected;
    };
    // Neighbouring cases show what decides: 128 falls to 0 under codes 99 and 10099 but stays
    // under 0, and 131 needs blowStyle 1. Instruments 136 and 138 become 131 and 134.
    const Case cases[] = {
        {128, 99, 1, 0},  {128, 10099, 1, 0}, {128, 0, 1, 128}, {136, 0, 1, 131},
        {138, 0, 1, 134}, {131, 0, 0, 0},     {131, 0, 1, 131}, {0, 0, 0, 0},
    };
    stage::RefPtr<SongItem> item(SongItem::create());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawn);
        int row = AppContext::getIndexByInstrument(c.drawn);
        // The round trip proves the instrument has a table row of its own; otherwise the case
        // would test another instrument.
        ASSERT_EQ(AppContext::getInstrumentByIndex(row), c.drawn);
        item->melodyCode = c.melodyCode;
        item->blowStyle = c.blowStyle;
        EXPECT_EQ(RecommendSongLayer::instrumentFor(item.get(), row), c.expected);
    }
    AppContext::sharedContext()->instrumentChoice = false;
    EXPECT_EQ(RecommendSongLayer::instrumentFor(item.get(), AppContext::getIndexByInstrument(131)), 0);
}

TEST_F(RecommendSongLayerTest, ARowPlaysItsDemoOnceAndPlayOpensTheGameScene) {
    openPanel();
    // Play without a row asks for one.
    press(panel->getPlayButton());
    MyMessageBox* box = findNode<MyMessageBox>(panel);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getMessageLabel()->getString(), localised("selected_song"));
    box->playCommand(MyMessageBox::kFirstButton, 0);
    frames(1);
    tapRow(1);
    EXPECT_EQ(panel->getSelectedRow(), 1);
    EXPECT_EQ(player()->playMode, 4);
    EXPECT_EQ(player()->delegate, panel);
    EXPECT_EQ(AppContext::sharedContext()->getInstrument(), song(1)->instrument);
    // The same row again leaves the demo alone.
    player()->setAutoPlay(1);
    tapRow(1);
    // setAutoPlay(1) took the player out of mode 4, so a demonstration started again by the second
    // tap would show up as 4 here.
    EXPECT_EQ(player()->playMode, 1);
    // Copied before Play, because song() reads through the panel, which may not outlive the scene
    // switch.
    std::string title = song(1)->title;
    press(panel->getPlayButton());
    frames(40);
    EXPECT_NE(findNode<PlayScene2>(stage::Director::shared()->getRunningScene()), nullptr);
    ASSERT_NE(AppContext::sharedContext()->currentSong, nullptr);
    EXPECT_EQ(AppContext::sharedContext()->currentSong->title, title);
}

TEST_F(RecommendSongLayerTest, NextDrawsAgainAndClosingGivesThePlayerBack) {
    // Set before the panel opens: tapping a row switches to the song's instrument, and closing
    // must bring 131 back.
    AppContext::sharedContext()->setInstrument(131);
    openPanel();
    EXPECT_EQ(player()->getParent(), panel);
    tapRow(0);
    press(panel->getNextButton());
    // Row -1 means no selection, so the old choice does not carry over to the newly drawn songs.
    EXPECT_EQ(panel->getSelectedRow(), -1);
    EXPECT_TRUE(player()->isPaused());
    EXPECT_GE(panel->getSongList()->songs.count(), 1u);
    tapRow(0);
    press(panel->getMoreButton());
    frames(1);
    EXPECT_EQ(findNode<RecommendSongLayer>(scene), nullptr);
    EXPECT_EQ(player()->getParent(), scene);
    EXPECT_TRUE(player()->isPaused());
    EXPECT_EQ(AppContext::sharedContext()->getInstrument(), 131);
    // The panel has left the scene, so its pointer serves only as an address to compare. The cast
    // yields the address of its delegate base, which can differ from the panel's own.
    EXPECT_NE(player()->delegate, static_cast<PianoPlayerDelegate*>(panel));
}

}  // namespace
