// The song browser over the shipped albums, stored lists and server lists: what each pane lists,
// what each cell shows, what a tap does, and the picker over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "MyMessageBox.h"
#include "PianoPlayer.h"
#include "SceneManager.h"
#include "ScreenTestSupport.h"
#include "SongItem.h"
#include "SongList.h"
#include "SongListCenter.h"
#include "play/PlayScene2.h"
#include "screens/SongListViewEx2.h"
#include "screens/SongMelodySelectView.h"
#include "screens/SongOnlineSceneEx2.h"
#include "screens/StartScene2.h"
#include "stage/Sprite.h"
#include "stage/TableViewCell.h"
#include "stage/TextureCache.h"
#include "stage/UserDefault.h"

namespace {

// Runs the song browser through taps and checks the rows, pictures and scene changes that follow.
// The root pane lists albums, a tapped row opens a sub pane of songs, and a song ends up as
// AppContext's currentSong in the game scene. One derived fixture feeds the sub pane from the
// loopback server, the other from files opened from outside. The tests share state through
// AppContext's stage counter and the list files in the test directory. Navigation replaces panes,
// so the sub pane must be fetched again after a step that opens another.
class SongBrowserTest : public ScreenTest {
protected:
    // Set by openBrowser, or by openWith in MyMidiTest; a further call puts another browser here.
    SongOnlineSceneEx2* browser = nullptr;  // child of the test's scene

    void openBrowser() {
        runScene();
        browser = SongOnlineSceneEx2::create();
        scene->addChild(browser);
        frames(3);
    }
    // The first label of each row built, top down.
    static std::vector<std::string> rowTitles(SongListViewEx2* pane) {
        std::vector<std::string> rows;
        unsigned count = pane->numberOfCellsInTableView(pane->getTable());
        for (unsigned row = 0; row < count; ++row) {
            stage::TableViewCell* cell = pane->getTable()->cellAtIndex(row);
            // A row whose cell is not built and a cell without labels both give an empty string,
            // so the result keeps one entry a row and its index is the row number.
            std::vector<std::string> labels = cell ? labelsOf(cell) : std::vector<std::string>{};
            rows.push_back(labels.empty() ? "" : labels.front());
        }
        return rows;
    }
    // Whether the scene switched to holds a T, once the switch is over.
    template <class T>
    bool shows() {
        // The frames let a transition finish first; before that the running scene may not yet be
        // the one switched to.
        frames(40);
        stage::Scene* running = stage::Director::shared()->getRunningScene();
        return running && findNode<T>(running) != nullptr;
    }
    void tapRow(SongListViewEx2* pane, unsigned row) {
        stage::TableViewCell* cell = pane->getTable()->cellAtIndex(row);
        ASSERT_NE(cell, nullptr);
        // The point is in the cell's own coordinates: 20 up lies inside both the 54 point header
        // and the 100 point song rows.
        tap(cell->convertToWorldSpace(stage::Vec2(200, 20)));
        frames(2);
    }
};

// Whether some sprite under `node` shows the picture `file`.
bool showsPicture(stage::Node* node, const char* file) {
    // The texture cache hands out one texture for a file, so comparing pointers tells whether a
    // sprite shows that picture.
    stage::Texture2D* texture = stage::TextureCache::shared()->addImage(file);
    return findNode<stage::Sprite>(node,
                                   [&](stage::Sprite* sprite) { return sprite->getTexture() == texture; });
}

// A server page of `count` songs of the shared database, from `first` on, status 10.
std::string sharedPage(int total, int count, int first) {
    // With total 30, count 10 and first 10 the page holds s10.mid to s19.mid and reports 30 songs
    // in all. The comma goes in front of each entry but the first, which keeps the array valid
    // JSON.
    std::string songs;
    for (int i = first; i < first + count; ++i)
        songs += std::string(songs.empty() ? "" : ",") + "[\"s" + std::to_string(i) + ".mid\",\"Shared " +
                 std::to_string(i) + "\",\"A\",3,0,0,10,0,0,\"\"]";
    return "{\"count\":" + std::to_string(total) + ",\"limitNum\":" + std::to_string(count) + ",\"songs\":[" +
           songs + "]}";
}

const char* const kSharedListPath = "/piano/user_song_db/song_list_ex.php";

TEST_F(SongBrowserTest, TheAlbumsOpenOnTheirSongsAndBackReturnsToTheMenu) {
    openBrowser();
    SongListViewEx2* root = browser->getRootPane();
    std::vector<std::string> albums = rowTitles(root);
    ASSERT_EQ(albums.size(), 8u);
    EXPECT_EQ(albums.at(1), "Folk Songs of the World");
    EXPECT_EQ(root->getContentSize(), stage::Size(440, 730));
    EXPECT_EQ(root->getPosition(), stage::Vec2(0, 10));

    tapRow(root, 1);
    SongListViewEx2* folk = browser->getSubPane();
    ASSERT_NE(folk, nullptr);
    // At x -480 the 440 point wide root pane ends at -40, so it is out of view but still exists
    // for Back to return to.
    EXPECT_EQ(root->getPosition(), stage::Vec2(-480, 10));
    std::vector<std::string> rows = rowTitles(folk);
    ASSERT_GT(rows.size(), 3u);
    // Row 0 is the header with the album's name, so song number n stands in row n.
    EXPECT_EQ(rows.at(0), "Folk Songs of the World");
    EXPECT_EQ(rows.at(1), "1. Greensleeves");
    EXPECT_EQ(rows.at(2), "");  // locked: no text
    EXPECT_FLOAT_EQ(folk->cellSizeForIndex(folk->getTable(), 0).height, 54);
    EXPECT_FLOAT_EQ(folk->cellSizeForIndex(folk->getTable(), 1).height, 100);

    press(browser->getBackButton());
    EXPECT_EQ(browser->getSubPane(), nullptr);
    EXPECT_EQ(root->getPosition(), stage::Vec2(0, 10));
    // shows steps 40 frames, so a switch started by the first Back would have shown by now; that
    // press closes only the sub pane.
    EXPECT_FALSE(shows<StartScene2>());
    press(browser->getBackButton());
    EXPECT_TRUE(shows<StartScene2>());
}

TEST_F(SongBrowserTest, CellsShowProgressAndLocksByTheStageCounter) {
    AppContext::sharedContext()->setCurrentLevel(102);  // the third song of the album due
    openBrowser();
    SongListViewEx2* root = browser->getRootPane();
    // Albums beyond the stage carry a small lock but stay readable.
    EXPECT_FALSE(showsPicture(root->getTable()->cellAtIndex(1), "lock_128.png"));
    EXPECT_TRUE(showsPicture(root->getTable()->cellAtIndex(2), "lock_128.png"));
    EXPECT_EQ(labelsOf(root->getTable()->cellAtIndex(2)).at(0), "Holiday Songs");
    tapRow(root, 1);
    SongListViewEx2* folk = browser->getSubPane();
    struct Case {
        unsigned row;
        std::vector<std::string> labels;  // every label of the cell
        bool lockPicture;
    };
    // Row 3's title is taken from the cell itself, so this case proves only that "GO!" is the one
    // further label and no lock is shown; its number is checked after the loop.
    for (const Case& c :
         {Case{1, {"1. Greensleeves", localised("PASSED")}, false},
          Case{3, {labelsOf(folk->getTable()->cellAtIndex(3)).at(0), "GO!"}, false}, Case{4, {}, true}}) {
        SCOPED_TRACE(c.row);
        stage::TableViewCell* cell = folk->getTable()->cellAtIndex(c.row);
        EXPECT_EQ(labelsOf(cell), c.labels);
        EXPECT_EQ(showsPicture(cell, "lock_128.png"), c.lockPicture);
    }
    EXPECT_EQ(labelsOf(folk->getTable()->cellAtIndex(3)).at(0).rfind("3. ", 0), 0u);
}

TEST_F(SongBrowserTest, ADueSongAsksFirstALockedOneDoesNothingAndAnOpenOnePlays) {
    AppContext* context = AppContext::sharedContext();
    openBrowser();
    tapRow(browser->getRootPane(), 1);
    SongListViewEx2* folk = browser->getSubPane();

    tapRow(folk, 2);  // locked
    EXPECT_EQ(findNode<MyMessageBox>(browser), nullptr);
    EXPECT_EQ(context->currentSong, nullptr);

    tapRow(folk, 1);  // due
    // While the question is open the song waits as the pending item, and currentSong stays null
    // until the first button is pressed.
    SongItem* due = folk->getPendingItem();
    ASSERT_NE(due, nullptr);
    MyMessageBox* box = findNode<MyMessageBox>(browser);
    ASSERT_NE(box, nullptr);
    EXPECT_NE(box->getMessageLabel()->getString().find(std::to_string(due->mistakeAllowance)),
              std::string::npos);
    EXPECT_EQ(context->currentSong, nullptr);
    press(box->getFirstButton());
    // The pointers are compared, so the confirmed song must be the very entry that was waiting,
    // not a copy.
    EXPECT_EQ(context->currentSong, due);
    EXPECT_TRUE(shows<PlayScene2>());

    // Counter 201 is past album 1, so its first song is no longer due and a tap plays it without a
    // question.
    context->setCurrentLevel(201);
    openBrowser();
    tapRow(browser->getRootPane(), 1);
    tapRow(browser->getSubPane(), 1);  // open now
    EXPECT_EQ(findNode<MyMessageBox>(browser), nullptr);
    EXPECT_EQ(context->currentSong->title, "Greensleeves");
    EXPECT_TRUE(shows<PlayScene2>());
}

TEST_F(SongBrowserTest, AlbumProgressSurvivesARestart) {
    AppContext::sharedContext()->increaseCurrentLevel(1, 10);  // the first song of the album passed
    // The counter is kept to compare with after the restart, so the test does not depend on how it
    // is encoded.
    int counter = AppContext::sharedContext()->getCurrentLevel();
    // A new process: the settings come back from their file.
    stage::Director::shared()->reset();
    // The view is attached again after the reset, since openBrowser needs one to run a scene in.
    stage::Director::shared()->setOpenGLView(&view);
    AppContext::releaseSharedContext();
    // The settings object has to go along with the context; if it stayed, the counter could come
    // from memory and the file would not be tested.
    stage::UserDefault::purgeSharedUserDefault();
    ASSERT_EQ(AppContext::sharedContext()->getCurrentLevel(), counter);
    openBrowser();
    tapRow(browser->getRootPane(), 1);
    SongListViewEx2* folk = browser->getSubPane();
    EXPECT_EQ(labelsOf(folk->getTable()->cellAtIndex(1)),
              (std::vector<std::string>{"1. Greensleeves", localised("PASSED")}));
    EXPECT_EQ(labelsOf(folk->getTable()->cellAtIndex(2)).at(1), "GO!");
}

// Lists songs from the shared database and downloads them. The server's replies must be set before
// openShared, which requests the first page and waits for it.
class SharedMidiTest : public SongBrowserTest {
protected:
    // Set by openShared. Loading more songs gives the pane a new table, so call getTable() again
    // instead of keeping its result.
    SongListViewEx2* pane = nullptr;

    // The browser on the shared database's list.
    void openShared() {
        openBrowser();
        // No album row is tapped here: a hand-made entry with this id and source makes the browser
        // open the server list directly.
        SongItem* shared = SongItem::create();
        shared->title = "Shared";
        shared->setSongId("user_shared_midi");
        shared->source = kSourceSpecial;
        browser->showSongListSubView(true, shared);
        browser->showSongListView(false);
        pane = browser->getSubPane();
        // A header, one song and the "More" row make three, so more than 2 rows means the page has
        // arrived, even when it holds a single song.
        ASSERT_TRUE(runUntil([&] { return pane->numberOfCellsInTableView(pane->getTable()) > 2; }));
        frames(2);
    }
    // The server's name for the song ends in .mid, while the local file is named .sht: song 0 is
    // s0.mid there and s0.sht here.
    std::string songPath(int i) { return dir + "s" + std::to_string(i) + ".sht"; }
    // A song file as the server sends it.
    static std::string servedSong() {
        importtest::SongFile song(1);
        for (int n = 0; n < 8; ++n) song.note(0, 0, 60 + n, 300 * n, 200);
        std::vector<unsigned char> file = song.bytes();
        // Building the string from iterators keeps zero bytes, at which a C string would end.
        return std::string(file.begin(), file.end());
    }
};

TEST_F(SharedMidiTest, MoreAppendsTheNextPageWithTheRowsInPlace) {
    server.reply(kSharedListPath, 200, sharedPage(30, 10, 0));
    openShared();
    std::vector<std::string> rows = rowTitles(pane);
    // One header, ten songs and the "More" row, which therefore has index 11.
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows.front(), localised("Shared MIDI by others"));
    EXPECT_EQ(pane->getSongItemByIndex(11, 0)->title, localised("More"));
    stage::TableView* table = pane->getTable();
    table->setContentOffset(table->maxContainerOffset());  // scrolled down to "More..."
    frames(2);
    // The next page adds ten rows of 100 points, so the offset has to drop by 1000 from this value
    // for the old rows to stay in place.
    float before = table->getContentOffset().y;
    server.reply(kSharedListPath, 200, sharedPage(30, 10, 10));
    tapRow(pane, 11);
    // The page is appended, not swapped in: a header, twenty songs and "More" make 22.
    ASSERT_TRUE(runUntil([&] { return pane->numberOfCellsInTableView(pane->getTable()) == 22; }));
    frames(2);
    // The new table is 1000 points longer and shows the rows seen before where they were.
    EXPECT_FLOAT_EQ(pane->getTable()->getContentOffset().y, before - 1000);
    ASSERT_NE(pane->getTable()->cellAtIndex(10), nullptr);
    // The header takes row 0 and the server's songs count from 0, so row 10 is number 10 and shows
    // "Shared 9".
    EXPECT_EQ(labelsOf(pane->getTable()->cellAtIndex(10)).at(0), "10. Shared 9");
}

TEST_F(SharedMidiTest, ADownloadIgnoresTapsWhileItRunsAndAFailureBoxClosesItself) {
    server.reply(kSharedListPath, 200, sharedPage(3, 3, 0));
    // The last argument holds the reply back until server.release(), which keeps the download
    // running while the second row is tapped.
    server.reply("/piano/user_song_db/songs/s0.mid", 404, "", true);
    openShared();
    tapRow(pane, 1);
    EXPECT_NE(pane->getLoadingSprite(), nullptr);
    SongItem* first = pane->getPendingItem();
    tapRow(pane, 2);  // ignored while the download runs
    EXPECT_EQ(pane->getPendingItem(), first);
    server.release();
    ASSERT_TRUE(runUntil([&] { return findNode<MyMessageBox>(browser) != nullptr; }));
    EXPECT_EQ(pane->getLoadingSprite(), nullptr);
    EXPECT_EQ(findNode<MyMessageBox>(browser)->getMessageLabel()->getString(),
              localised("Song_download_failed"));
    // At 60 frames a second 3.5 s is 210 frames, so 215 go just past it.
    frames(215);  // past 3.5 s
    EXPECT_EQ(findNode<MyMessageBox>(browser), nullptr);

    // A new tap tries again; the song then heads the downloaded list and is played.
    server.reply("/piano/user_song_db/songs/s0.mid", 200, servedSong());
    tapRow(pane, 1);
    ASSERT_TRUE(runUntil([&] { return AppContext::sharedContext()->currentSong != nullptr; }));
    EXPECT_EQ(AppContext::sharedContext()->currentSong->title, "Shared 0");
    // Read again from the stored file, so this checks what was saved. One entry after two attempts
    // means the failed one left nothing behind.
    SongList* downloaded = SongList::create();
    downloaded->loadPlayList();
    ASSERT_EQ(downloaded->songs.count(), 1u);
    EXPECT_EQ(downloaded->songs.at(0)->title, "Shared 0");
}

TEST_F(SharedMidiTest, TheDownloadedListTakesSongsOnlyBelowFifty) {
    // With 49 kept there is room for one, so the new song takes the head and the list reaches 50.
    // With 50 kept the song still plays, but the list stays as it was.
    for (int kept : {49, 50}) {
        SCOPED_TRACE(kept);
        SongList* downloaded = SongList::create();
        for (int i = 0; i < kept; ++i) {
            SongItem* old = SongItem::create();
            old->title = "Old " + std::to_string(i);
            old->setSongId("old" + std::to_string(i) + ".mid");
            old->source = kSourceStored;
            // Index -1 appends, so "Old 0" stays at the head, which the check for 50 kept songs
            // relies on.
            downloaded->addSongItem(old, -1);
        }
        ASSERT_EQ(downloaded->savePlayList(), 1);
        server.reply(kSharedListPath, 200, sharedPage(1, 1, 0));
        server.reply("/piano/user_song_db/songs/s0.mid", 200, servedSong());
        // The first pass leaves its download behind; without this the second could find the file
        // and never ask the server.
        std::remove(songPath(0).c_str());
        // The wait below ends once currentSong is set, so the first pass's song would end it at
        // once.
        AppContext::sharedContext()->setSongItem(nullptr);
        openShared();
        tapRow(pane, 1);
        ASSERT_TRUE(runUntil([&] { return AppContext::sharedContext()->currentSong != nullptr; }));
        SongList* after = SongList::create();
        after->loadPlayList();
        EXPECT_EQ(after->songs.count(), 50u);
        EXPECT_EQ(after->songs.at(0)->title, kept == 49 ? "Shared 0" : "Old 0");
        frames(40);  // the game scene's transition ends
    }
}

// Hands files to the app as an outside program would and reads back the stored list. openWith
// leads to a scene of the app's own making, so the browser is looked up in the running scene and
// not in the fixture's.
class MyMidiTest : public SongBrowserTest {
protected:
    // The browser as a file opened from outside makes it.
    void openWith(const std::string& path) {
        runScene();
        AppContext::sharedContext()->openMidiFile(path.c_str());
        frames(3);
        // The cast gives null if the first child is of another type, which the assertion after it
        // reports.
        browser = dynamic_cast<SongOnlineSceneEx2*>(
            stage::Director::shared()->getRunningScene()->getChildren().at(0));
        ASSERT_NE(browser, nullptr);
        ASSERT_NE(browser->getSubPane(), nullptr);
    }
    std::vector<std::string> storedTitles() {
        SongList* list = SongList::create();
        // The user's own files are kept in this list, apart from the downloaded songs that
        // loadPlayList() reads without arguments.
        list->loadPlayList(dir + "user_midi.pls", "");
        std::vector<std::string> titles;
        for (SongItem* song : list->songs) titles.push_back(song->title);
        return titles;
    }
};

TEST_F(MyMidiTest, AnOpenedFileHeadsTheListOfFiftyWithTheSpecialRows) {
    std::string tune = writeSong("Tune.MID", {0, 1}, {0, 24});
    openWith(tune);
    std::vector<std::string> rows = rowTitles(browser->getSubPane());
    // The header and two special rows come before the songs, so the first song is in row 3.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows.at(0), localised("My MIDI songs"));
    EXPECT_EQ(rows.at(1), localised("Import my MIDI songs"));
    EXPECT_EQ(rows.at(2), localised("Free internet MIDI songs"));
    EXPECT_EQ(rows.at(3), "1. Tune.MID");
    EXPECT_EQ(storedTitles(), (std::vector<std::string>{"Tune.MID"}));

    // Only paths are passed and the f files are not written, so an entry does not depend on its
    // file existing. With Tune.MID that makes 51 openings for 50 places.
    for (int i = 0; i < 50; ++i) openWith(dir + "f" + std::to_string(i) + ".mid");
    std::vector<std::string> titles = storedTitles();
    ASSERT_EQ(titles.size(), 50u);
    EXPECT_EQ(titles.front(), "f49.mid");
    EXPECT_EQ(titles.back(), "f0.mid");  // Tune.MID, the oldest, went

    openWith(dir + "f10.mid");  // already there: moves to the front
    titles = storedTitles();
    // Still 50: opening a listed file moves its entry, so no other song is pushed out.
    ASSERT_EQ(titles.size(), 50u);
    EXPECT_EQ(titles.front(), "f10.mid");
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "f10.mid"), 1);
}

TEST_F(MyMidiTest, TheSpecialRowsOpenALoneHeader) {
    openWith(writeSong("Tune.MID", {0}, {0}));
    for (unsigned row : {1u, 2u}) {
        SCOPED_TRACE(row);
        SongListViewEx2* list = browser->getSubPane();
        // Copied before the tap, because the pane that holds the label is replaced by it.
        std::string title = rowTitles(list).at(row);
        tapRow(list, row);  // replaces the pane that owns the tapped entry
        SongListViewEx2* opened = browser->getSubPane();
        // The old pane may be gone by now, so its pointer is only compared.
        ASSERT_NE(opened, list);
        EXPECT_EQ(rowTitles(opened), (std::vector<std::string>{title}));
        press(browser->getBackButton());
        // Opening the same file again brings back the full list for the next pass; its entry is
        // not doubled, so the special rows keep their places.
        openWith(dir + "Tune.MID");
    }
}

TEST_F(MyMidiTest, AnUnchosenMelodyOpensThePickerWhoseCloseHandsThePlayerBack) {
    openWith(writeSong("Tune.MID", {0, 1}, {0, 24}));
    PianoPlayer* player = AppContext::sharedContext()->sharePianoPlayer();
    // Row 3 is the opened file. Its melody is not chosen yet, so the tap leads to the picker and
    // not to the game.
    tapRow(browser->getSubPane(), 3);
    SongMelodySelectView* picker = browser->getPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(player->getParent(), picker);
    frames(20);

    press(picker->getBackButton());
    frames(2);
    EXPECT_EQ(browser->getPicker(), nullptr);
    EXPECT_EQ(player->getParent(), browser);
    // The picker is gone, so the player must not keep it as the receiver of its callbacks.
    EXPECT_EQ(player->delegate, nullptr);
    // The player is still in the tree, under the browser; an unchanged playTime after 30 frames
    // shows that it is stopped there.
    int clock = player->playTime;
    frames(30);
    EXPECT_EQ(player->playTime, clock);

    // Chosen and played: the same entry plays with its new melody code; the stored list keeps 98.
    tapRow(browser->getSubPane(), 3);
    picker = browser->getPicker();
    ASSERT_NE(picker, nullptr);
    // Choosing channel 1 becomes melody code 1 on the entry that is played.
    picker->setMelodyChannel(1);
    press(picker->getPlayButton());
    ASSERT_NE(AppContext::sharedContext()->currentSong, nullptr);
    EXPECT_EQ(AppContext::sharedContext()->currentSong->title, "Tune.MID");
    EXPECT_EQ(AppContext::sharedContext()->currentSong->melodyCode, 1);
    EXPECT_TRUE(shows<PlayScene2>());
    // The list is read from its file again: the choice changed only the entry in memory, and the
    // stored code is still the one given on opening.
    SongList* stored = SongList::create();
    stored->loadPlayList(dir + "user_midi.pls", "");
    EXPECT_EQ(stored->songs.at(0)->melodyCode, 98);
}

}  // namespace
