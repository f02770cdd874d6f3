// The melody-track picker on generated songs: rows, names and icons, the melody code, muting, the
// meters of rows never built, the boxes, and handing the player back when it closes.
#include <gtest/gtest.h>

#include "MyMessageBox.h"
#include "PianoPlayer.h"
#include "ScreenTestSupport.h"
#include "SongItem.h"
#include "notes/SpeakerSprite.h"
#include "screens/SongMelodySelectView.h"
#include "screens/UploadSongLayer.h"
#include "stage/TableViewCell.h"

namespace {

// Tests that need a picker get it from open(), drive it with press, tap and frames, and then read
// the song, the shared player or the command log to see what it did.
class SongMelodySelectViewTest : public ScreenTest {
protected:
    SongItem* song = nullptr;  // held by the test
    CommandLog target;         // the browser's part

    void SetUp() override {
        ScreenTest::SetUp();
        runScene();
        song = SongItem::create();
        song->retain();
        song->title = "Tune";
        // 98 stands for no melody chosen yet: it survives opening a song of three channels, while
        // a song of one channel turns it into 99 at once.
        song->melodyCode = 98;
        song->source = kSourceStored;
    }
    void TearDown() override {
        song->release();
        ScreenTest::TearDown();
    }

    // A picker over the scene for the song at `path`.
    SongMelodySelectView* open(const std::string& path) {
        // The path is set before create, which gets only the song and the size and so has to find
        // the file through the song.
        song->localPath = path;
        SongMelodySelectView* view = SongMelodySelectView::create(song, 480, 800);
        view->commandTarget = &target;
        scene->addChild(view);
        frames(1);
        return view;
    }
    // The texts of the rows built, top down.
    std::vector<std::string> rowTexts(SongMelodySelectView* view) {
        std::vector<std::string> rows;
        // The count comes from the data source, but cellAtIndex gives null for a row that is not
        // built, so the result can be shorter than the count. Only the first label of each row is
        // taken.
        for (unsigned row = 0; row < view->numberOfCellsInTableView(view->getTable()); ++row)
            if (stage::TableViewCell* cell = view->getTable()->cellAtIndex(row))
                rows.push_back(labelsOf(cell).at(0));
        return rows;
    }
    MyMessageBox* box(SongMelodySelectView* view) { return findNode<MyMessageBox>(view); }
};

TEST_F(SongMelodySelectViewTest, ListsEveryUsedChannelWithItsProgramInBothLanguages) {
    // Channel 0 gets program 73, channel 1 gets 121 and channel 9 gets 0. Channel 9 is named Drum
    // whatever its program says. The blanks at the end of the names are part of what is compared.
    std::string path = writeSong("Tune.MID", {0, 1, 9}, {73, 121, 0});
    SongMelodySelectView* view = open(path);
    EXPECT_EQ(rowTexts(view),
              (std::vector<std::string>{"(CH: 0) Flute ", "(CH: 1) Breath Noise  ", "(CH: 9) Drum "}));
    EXPECT_EQ(box(view), nullptr);
    view->removeFromParent();

    // The language is changed before a new picker is opened, so its rows are built and named under
    // the new one.
    AppContext::sharedContext()->language = 1;
    view = open(path);
    EXPECT_EQ(rowTexts(view), (std::vector<std::string>{"(CH: 0) 长笛 ", "(CH: 1) 呼吸声 ", "(CH: 9) 鼓 "}));
}

TEST_F(SongMelodySelectViewTest, IconsComeFromTheDrumChannelTheInstrumentTableOrTheFamily) {
    struct Case {
        int program, channel;
        const char* icon;
    };
    // MIDI programs run from 0 to 127, so 129 and -1 are both out of range and have to end at the
    // electric guitar. Program 0 gives the drum here only because of channel 9.
    for (const Case& c : {Case{0, 9, "music_drum.png"}, Case{46, 0, "music_harp.png"},
                          Case{73, 0, "music_flute.png"}, Case{121, 2, "music_drum.png"},
                          Case{129, 0, "music_guitar_e.png"}, Case{-1, 0, "music_guitar_e.png"}}) {
        SCOPED_TRACE(c.program);
        EXPECT_STREQ(SongMelodySelectView::getInstrumentIcon(c.program, c.channel), c.icon);
    }
}

TEST_F(SongMelodySelectViewTest, ATappedRowBecomesTheMelodyAndPlayGoesToTheTarget) {
    SongMelodySelectView* view = open(writeSong("Tune.MID", {0, 3, 9}, {0, 24, 0}));
    EXPECT_EQ(song->melodyCode, 98);
    PianoPlayer* player = AppContext::sharedContext()->sharePianoPlayer();
    // Opening the picker takes over the shared player: it is put in demo mode and becomes a child
    // of the picker.
    EXPECT_EQ(player->playMode, PlayModeDemo);
    EXPECT_EQ(player->getParent(), view);

    // Play before a choice: the box, nothing reaches the target.
    press(view->getPlayButton());
    ASSERT_NE(box(view), nullptr);
    EXPECT_EQ(box(view)->getMessageLabel()->getString(), localised("Select Melody Track to play"));
    press(box(view)->getFirstButton());
    frames(1);
    EXPECT_TRUE(target.calls.empty());

    stage::TableViewCell* second = view->getTable()->cellAtIndex(1);
    // The point lies inside the row's own coordinates and is converted to the world, where touches
    // are given.
    tap(second->convertToWorldSpace(stage::Vec2(100, 30)));
    frames(2);
    EXPECT_EQ(view->getSelectIndex(), 1);
    // The code is the channel and not the row: row 1 of channels 0, 3 and 9 gives 3.
    EXPECT_EQ(song->melodyCode, 3);
    press(view->getPlayButton());
    // The log holds the command and then its argument, so play is 81 with 1. The OK of the
    // invalid-file box sends 81 with 0.
    EXPECT_EQ(target.calls, (std::vector<std::string>{"81 1"}));
}

TEST_F(SongMelodySelectViewTest, ASongOfOneChannelIsReadyAtOnceAndStaysSo) {
    SongMelodySelectView* view = open(writeSong("one.mid", {4}, {40}));
    EXPECT_EQ(song->melodyCode, 99);
    // The only channel is 4, yet the code has to stay 99 even when a channel is set by hand.
    view->setMelodyChannel(0);
    EXPECT_EQ(song->melodyCode, 99);
}

TEST_F(SongMelodySelectViewTest, AFileWithoutChannelsShowsInvalidMidiWhoseOkCloses) {
    for (const char* name : {"empty.mid", "junk.MID"}) {
        SCOPED_TRACE(name);
        // Both passes share one log, so the first pass's command has to go before the second is
        // compared.
        target.calls.clear();
        std::string path = std::string(name) == "empty.mid"
                               ? writeBytes(name, importtest::SongFile(1).bytes())
                               : writeBytes(name, {'n', 'o', 't', ' ', 'M', 'I', 'D'});
        SongMelodySelectView* view = open(path);
        ASSERT_NE(box(view), nullptr);
        EXPECT_EQ(box(view)->getMessageLabel()->getString(), localised("Invalid Midi"));
        press(box(view)->getFirstButton());
        EXPECT_EQ(target.calls, (std::vector<std::string>{"81 0"}));
        view->removeFromParent();
    }
}

TEST_F(SongMelodySelectViewTest, MutingSwapsTheButtonAndStillsTheMeter) {
    SongMelodySelectView* view = open(writeSong("Tune.MID", {0, 1}, {0, 24}));
    PianoPlayer* player = AppContext::sharedContext()->sharePianoPlayer();
    stage::TableViewCell* first = view->getTable()->cellAtIndex(0);
    MyButton* mute = findNode<MyButton>(first);
    ASSERT_NE(mute, nullptr);
    press(mute);
    frames(2);
    EXPECT_TRUE(player->isChannelMute(0));
    // The highest level over 120 frames is kept, since a single reading of 0 could also fall
    // between two notes.
    int highest = 0;
    for (int i = 0; i < 120; ++i) {
        frames(1);
        highest = std::max(highest, view->getSpeakerSprite(0)->getLevel());
    }
    EXPECT_EQ(highest, 0);
    // The row and its button are looked up again, because muting swaps the button and the earlier
    // pointer may no longer be the one shown.
    press(findNode<MyButton>(view->getTable()->cellAtIndex(0)));
    EXPECT_FALSE(player->isChannelMute(0));
}

TEST_F(SongMelodySelectViewTest, EveryMeterMovesThoughOnlyTheTopRowsAreBuilt) {
    std::vector<int> channels;
    for (int c = 0; c < 16; ++c)
        if (c != 9) channels.push_back(c);
    SongMelodySelectView* view = open(writeSong("many.mid", channels, {}));
    ASSERT_EQ(view->numberOfCellsInTableView(view->getTable()), 15u);
    ASSERT_EQ(view->getTable()->cellAtIndex(14), nullptr);  // below the table's view
    // Meters are asked for by row, not by channel: with channel 9 left out, row 9 is channel 10.
    // Each row keeps its highest level, as a meter may rest at 0 in any one frame.
    std::vector<int> highest(15, 0);
    for (int i = 0; i < 240; ++i) {
        frames(1);
        for (int row = 0; row < 15; ++row)
            highest[size_t(row)] = std::max(highest[size_t(row)], view->getSpeakerSprite(row)->getLevel());
    }
    for (int row = 0; row < 15; ++row) EXPECT_GT(highest[size_t(row)], 0) << "row " << row;
}

TEST_F(SongMelodySelectViewTest, ShareOpensTheUploadPanelOverThePicker) {
    SongMelodySelectView* view = open(writeSong("Tune.MID", {0}, {0}));
    press(view->getShareButton());
    EXPECT_NE(findNode<UploadSongLayer>(view), nullptr);
}

TEST_F(SongMelodySelectViewTest, ReleasingThePlayerPausesItAndHandsItBack) {
    SongMelodySelectView* view = open(writeSong("Tune.MID", {0, 1}, {0, 24}));
    PianoPlayer* player = AppContext::sharedContext()->sharePianoPlayer();
    // The clock has to be seen running first, or its standing still at the end would prove
    // nothing.
    frames(30);
    EXPECT_GT(player->playTime, 0);
    EXPECT_EQ(player->delegate, view);
    // The player is a child of the picker, so it is handed to the scene before the picker is
    // removed.
    view->releasePlayer(scene);
    view->removeFromParent();
    frames(2);
    EXPECT_EQ(player->getParent(), scene);
    EXPECT_EQ(player->delegate, nullptr);
    int clock = player->playTime;
    frames(30);
    EXPECT_EQ(player->playTime, clock);
}

}  // namespace
