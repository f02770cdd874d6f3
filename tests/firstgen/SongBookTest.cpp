// The song book: album 3 open at start with its back button, row texts by lock, album tints, the
// level check of a chosen song, and the commands between the two lists.
#include <gtest/gtest.h>

#include "AlbumListItem.h"
#include "MyMessageBox.h"
#include "MyTableView.h"
#include "PlayListItem.h"
#include "firstgen/PlayListView.h"
#include "firstgen/SongBookScene.h"
#include "firstgen/SongSetListView.h"
#include "play/PlayTestFixture.h"
#include "stage/LabelTTF.h"
#include "stage/TableView.h"

namespace {

class SongBookTest : public PlayTest {
protected:
    SongBookScene* book = nullptr;  // the running book

    void SetUp() override {
        PlayTest::SetUp();
        writePicture("Icon@2x.png", 64, 64);
        writePicture("lighting_h.png", 128, 16);
    }

    void open(int album) {
        runScene();
        book = SongBookScene::create(album);
        scene->addChild(book);
        frames(2);
    }

    // The texts of the labels of a table row.
    static std::vector<std::string> rowTexts(stage::TableView* table, unsigned row) {
        std::vector<std::string> texts;
        if (stage::TableViewCell* cell = table->cellAtIndex(row))
            for (stage::Node* child : cell->getChildren())
                if (auto* label = dynamic_cast<stage::LabelTTF*>(child)) texts.push_back(label->getString());
        return texts;
    }

    static bool hasBox(stage::Node* parent) {
        for (stage::Node* child : parent->getChildren())
            if (dynamic_cast<MyMessageBox*>(child)) return true;
        return false;
    }
};

TEST(SongBookRows, EndTextsByLockAndTintsByIndex) {
    EXPECT_STREQ(PlayListView::rowEndText(0), "Play >>");
    EXPECT_STREQ(PlayListView::rowEndText(1), "Try >>");
    EXPECT_EQ(PlayListView::rowEndText(2), nullptr);  // the lock picture instead
    for (int i = 0; i < 10; ++i) {
        stage::Color3B a = SongSetListView::albumTint(i), b = SongSetListView::albumTint(i + 10);
        EXPECT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b) << i;
    }
}

TEST_F(SongBookTest, AlbumThreeOpensAtOnceWithNumberedRowsAndTheBackButton) {
    AppContext::sharedContext()->setUserScore(0);
    open(3);
    ASSERT_NE(book->getSongView(), nullptr);
    ASSERT_NE(book->getBackButton(), nullptr);
    EXPECT_EQ(book->getSongView()->getPosition().x, 0);
    ASSERT_GT(book->getSongView()->getTotalSongCount(), 1);
    std::vector<std::string> first = rowTexts(book->getSongView()->getTable(), 0);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first[0].rfind("1. ", 0), 0u) << first[0];
    // Locked at a total of 0: no end text, only the title and the artist.
    EXPECT_EQ(first.size(), 2u);
    // Back to the albums: the back button goes, the album list slides back.
    book->playCommand(17, 0);
    frames(40);
    EXPECT_EQ(book->getBackButton(), nullptr);
    EXPECT_EQ(book->getSongView(), nullptr);
    EXPECT_EQ(book->getAlbumView()->getPosition().x, 0);
    book->playCommand(16, 1);
    frames(40);
    ASSERT_NE(book->getSongView(), nullptr);
    EXPECT_EQ(textOf(book->getTitleButton()), book->getAlbumView()->getAlbumItemByIndex(1)->title);
}

TEST_F(SongBookTest, ASongIsTakenOnlyWithEnoughScoreInTheLevelMode) {
    AppContext* context = AppContext::sharedContext();
    context->setUserScore(0);
    open(0);
    PlayListView* songs = book->getSongView();
    ASSERT_NE(songs, nullptr);
    int last = songs->getTotalSongCount() - 1;
    PlayListItem* locked = songs->getSongItemByIndex(last);
    ASSERT_GT(locked->requiredScore, 0);
    book->playCommand(29, last);
    EXPECT_EQ(book->getTakenSong(), nullptr);
    EXPECT_TRUE(hasBox(book));
    book->playCommand(29, 0);
    EXPECT_EQ(book->getTakenSong(), songs->getSongItemByIndex(0));
    // Outside the level mode every song is taken.
    context->unlockMode = 0;
    book->playCommand(29, last);
    EXPECT_EQ(book->getTakenSong(), locked);
    context->unlockMode = 3;
    EXPECT_EQ(songs->getSongItemByIndex(last + 1), nullptr);
}

}  // namespace
