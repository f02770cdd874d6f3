// The recordings list: stored takes first and numbered from 1, then the samples; delete mode with
// its prompt, the saved list and a list that cannot be written; a tap or the keys lead to free play.
#include <gtest/gtest.h>

#include <filesystem>

#include "MyMessageBox.h"
#include "MySpriteEx.h"
#include "MyTableView.h"
#include "ScreenTestSupport.h"
#include "SongItem.h"
#include "SongList.h"
#include "play/PlaySceneSolo2.h"
#include "screens/SongListView.h"
#include "screens/SongOnlineScene.h"
#include "stage/TableViewCell.h"

namespace {

class SongOnlineSceneTest : public ScreenTest {
protected:
    SongOnlineScene* recordings = nullptr;
    SongListView* table = nullptr;

    // Stores takes of these titles as the recordings list.
    void storeTakes(const std::vector<std::string>& titles) {
        stage::RefPtr<SongList> list(SongList::create());
        for (size_t i = 0; i < titles.size(); ++i) {
            SongItem* item = SongItem::create();
            item->setSongId("record_" + std::to_string(i) + ".pls");
            item->title = titles[i];
            item->source = kSourceStored;
            list->addSongItem(item, -1);
        }
        ASSERT_EQ(list->savePlayList(AppContext::getRecordSongFileList()), 1);
    }
    // The list as the scene manager opens it.
    void openRecordings() {
        view.setFrameSize(480, 800);
        SceneManager::startRecordSongList(0);
        frames(3);
        recordings = findNode<SongOnlineScene>(stage::Director::shared()->getRunningScene());
        ASSERT_NE(recordings, nullptr);
        table = recordings->getSongListView();
    }
    // Labels of the row's cell: title, then its action (if any).
    std::vector<std::string> row(unsigned index) {
        frames(1);
        return labelsOf(table->getTable()->cellAtIndex(index));
    }
    unsigned rowCount() { return table->numberOfCellsInTableView(table->getTable()); }
    void tapRow(unsigned index) {
        tapTableRow(table->getTable(), index, table->cellSizeForTable(table->getTable()));
    }
    MyMessageBox* prompt() { return findNode<MyMessageBox>(recordings); }
    // Titles of the stored list, as it is on disk.
    std::vector<std::string> storedTitles() {
        stage::RefPtr<SongList> list(SongList::create());
        list->loadPlayList(AppContext::getRecordSongFileList());
        std::vector<std::string> titles;
        for (SongItem* item : list->songs) titles.push_back(item->title);
        return titles;
    }
};

TEST_F(SongOnlineSceneTest, WithoutTakesOnlyTheSamplesShowAsDemos) {
    openRecordings();
    ASSERT_EQ(rowCount(), 3u);
    EXPECT_EQ(row(0), (std::vector<std::string>{"1. Twinkle, Twinkle, Little Star", "Demo >>"}));
    EXPECT_EQ(row(2)[1], "Demo >>");
    EXPECT_EQ(table->getDeleteModeButton()->getTrueTypeLabel()->getString(), localised("Delete Mode"));
    EXPECT_EQ(table->getPageLabel(), nullptr);
    EXPECT_EQ(AppContext::sharedContext()->commandTarget, recordings);
}

TEST_F(SongOnlineSceneTest, TheSamplesFollowTheLanguage) {
    struct Case {
        int language;       // AppContext's
        const char* first;  // the first sample's row
    };
    const Case cases[] = {{0, "1. Twinkle, Twinkle, Little Star"}, {1, "1. 小星星"}, {2, "1. 小星星"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        AppContext::sharedContext()->language = c.language;
        openRecordings();
        EXPECT_EQ(row(0)[0], c.first);
    }
}

TEST_F(SongOnlineSceneTest, StoredTakesComeFirstNumberedFromOne) {
    storeTakes({"Morning", "Evening"});
    openRecordings();
    ASSERT_EQ(rowCount(), 5u);
    EXPECT_EQ(row(0), (std::vector<std::string>{"1. Morning", "Replay >>"}));
    EXPECT_EQ(row(1), (std::vector<std::string>{"2. Evening", "Replay >>"}));
    EXPECT_EQ(row(2), (std::vector<std::string>{"3. Twinkle, Twinkle, Little Star", "Demo >>"}));
}

TEST_F(SongOnlineSceneTest, DeleteModeLocksTheSamplesAndAsksBeforeDeletingATake) {
    storeTakes({"Morning", "Evening"});
    openRecordings();
    press(table->getDeleteModeButton());
    EXPECT_EQ(table->getListMode(), 1);
    EXPECT_EQ(table->getDeleteModeButton()->getTrueTypeLabel()->getString(), localised("Cancel"));
    EXPECT_EQ(row(0)[1], "Delete >>");
    // A sample shows the tinted lock instead of an action, and a tap on it asks nothing.
    EXPECT_EQ(row(2).size(), 1u);
    MySpriteEx* lock = findNode<MySpriteEx>(table->getTable()->cellAtIndex(2),
                                            [](MySpriteEx* s) { return s->getColor().g == 128; });
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->getOpacity(), 90);
    tapRow(2);
    EXPECT_EQ(prompt(), nullptr);
    // No keeps the take.
    tapRow(0);
    ASSERT_NE(prompt(), nullptr);
    EXPECT_EQ(prompt()->getTitleButton()->getTrueTypeLabel()->getString(), "Morning");
    EXPECT_EQ(prompt()->getMessageLabel()->getString(), localised("Delete Song?"));
    press(prompt()->getSecondButton());
    frames(2);
    EXPECT_EQ(prompt(), nullptr);
    EXPECT_EQ(rowCount(), 5u);
    // Yes removes it from the table and the stored list (which never holds the samples).
    tapRow(0);
    press(prompt()->getFirstButton());
    frames(2);
    EXPECT_EQ(rowCount(), 4u);
    EXPECT_EQ(row(0)[0], "1. Evening");
    EXPECT_EQ(storedTitles(), std::vector<std::string>{"Evening"});
}

TEST_F(SongOnlineSceneTest, AListThatCannotBeWrittenKeepsTheRowAndSaysSo) {
    storeTakes({"Morning", "Evening"});
    openRecordings();
    // The list's path becomes a folder, so the rewrite fails.
    std::filesystem::remove(AppContext::getRecordSongFileList());
    std::filesystem::create_directory(AppContext::getRecordSongFileList());
    press(table->getDeleteModeButton());
    tapRow(1);
    press(prompt()->getFirstButton());
    frames(2);
    EXPECT_EQ(rowCount(), 5u);
    EXPECT_EQ(row(1)[0], "2. Evening");
    ASSERT_NE(prompt(), nullptr);
    EXPECT_EQ(prompt()->getMessageLabel()->getString(), localised("Delete failed"));
}

TEST_F(SongOnlineSceneTest, ATapPlaysTheEntryInFreePlay) {
    storeTakes({"Morning"});
    openRecordings();
    tapRow(1);
    frames(40);
    EXPECT_NE(findNode<PlaySceneSolo2>(stage::Director::shared()->getRunningScene()), nullptr);
    SongItem* current = AppContext::sharedContext()->currentSong;
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->title, "Twinkle, Twinkle, Little Star");
}

TEST_F(SongOnlineSceneTest, TheArrowAndBothKeysReturnToFreePlayKeepingTheSong) {
    const std::function<void()> ways[] = {
        [this] { press(recordings->getBackButton()); },
        [this] { recordings->keyBackClicked(); },
        [this] { recordings->keyMenuClicked(); },
    };
    for (const auto& leave : ways) {
        AppContext::sharedContext()->setSongItem(nullptr);
        openRecordings();
        leave();
        frames(40);
        EXPECT_NE(findNode<PlaySceneSolo2>(stage::Director::shared()->getRunningScene()), nullptr);
        EXPECT_EQ(AppContext::sharedContext()->currentSong, nullptr);
    }
}

}  // namespace
