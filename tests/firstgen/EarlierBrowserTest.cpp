// The earlier song browser: the catalogue sections at its root, their header and "More..." rows,
// the cells of each kind of row, the app's MIDI browsers, and what choosing a song or album does.
#include <gtest/gtest.h>

#include <algorithm>

#include "LoadingSprite.h"
#include "SongItem.h"
#include "SongList.h"
#include "SongListCenter.h"
#include "firstgen/SongListView2.h"
#include "firstgen/SongOnlineScene2.h"
#include "play/PlayScene2.h"
#include "play/PlaySceneSolo2.h"
#include "screens/ScreenTestSupport.h"
#include "screens/SongMelodySelectView.h"
#include "stage/TableViewCell.h"

namespace {

const char* const kServerLists = "/piano/band_db/song_list_ex.php";

// A server page of `count` songs from `first` on, of `total` in all; song i has status 10 + i % 10.
std::string serverPage(int total, int count, int first) {
    // The page size is written as the number of songs sent, so serverPage(30, 10, 0) is the first
    // of three pages and leaves a "More..." row. Song 9 gets status 19, and song 10 starts again
    // at 10.
    std::string songs;
    for (int i = first; i < first + count; ++i)
        songs += std::string(songs.empty() ? "" : ",") + "[\"n" + std::to_string(i) + ".mid\",\"Tune " +
                 std::to_string(i) + "\",\"A\",3,0,0," + std::to_string(10 + i % 10) + ",0,0,\"\"]";
    return "{\"count\":" + std::to_string(total) + ",\"limitNum\":" + std::to_string(count) + ",\"songs\":[" +
           songs + "]}";
}

class EarlierBrowserTest : public ScreenTest {
protected:
    SongOnlineScene2* browser = nullptr;  // child of the test's scene
    SongListViewEx2* root = nullptr;      // its root pane

    // The browser with the server lists answered by `page`, once both have loaded.
    void openBrowser(const std::string& page = serverPage(30, 10, 0)) {
        // The answer is registered before the browser exists, because the browser asks for its
        // lists without any further call from the test. Both server sections get this same page.
        server.reply(kServerLists, 200, page);
        runScene();
        browser = SongOnlineScene2::create();
        ASSERT_NE(browser, nullptr);
        scene->addChild(browser);
        root = browser->getRootPane();
        ASSERT_NE(dynamic_cast<SongListView2*>(root), nullptr);
        // With both lists loaded the root has 24 rows. Four of them are free songs, so without
        // that list there would be no more than 20, and the wait cannot end early.
        ASSERT_TRUE(runUntil([&] { return rowCount(root) > 20; }));
        frames(2);
    }
    static unsigned rowCount(SongListViewEx2* pane) {
        return pane->numberOfCellsInTableView(pane->getTable());
    }
    // The row's cell, the table scrolled until it shows it; null beyond the rows.
    static stage::TableViewCell* showRow(SongListViewEx2* pane, unsigned row) {
        // The table has cells only for the rows in view, so a missing one is looked for by
        // scrolling from the lowest offset in steps of 50, less than the height of any row. The
        // loop runs 50 past the end and clamps, so with a maximum of 120 it tries 0, 50, 100 and
        // 120. The table stays where the row was found.
        stage::TableView* table = pane->getTable();
        if (stage::TableViewCell* cell = table->cellAtIndex(row)) return cell;
        for (float y = table->minContainerOffset().y; y <= table->maxContainerOffset().y + 50; y += 50) {
            table->setContentOffset(stage::Vec2(0, std::min(y, table->maxContainerOffset().y)));
            if (stage::TableViewCell* cell = table->cellAtIndex(row)) return cell;
        }
        return nullptr;
    }
    // The title label (tag 1) of each row, top down; "" for a row without one.
    static std::vector<std::string> rowTitles(SongListViewEx2* pane) {
        // Going through the rows scrolls the table. A test that compares scroll offsets has to
        // bring its own row back into view after calling this or rowOf.
        std::vector<std::string> rows;
        for (unsigned row = 0; row < rowCount(pane); ++row) {
            stage::TableViewCell* cell = showRow(pane, row);
            auto* title = cell ? dynamic_cast<stage::LabelTTF*>(cell->getChildByTag(1)) : nullptr;
            rows.push_back(title ? title->getString() : "");
        }
        return rows;
    }
    // The first row whose title is `title`, or -1.
    static int rowOf(SongListViewEx2* pane, const std::string& title) {
        std::vector<std::string> rows = rowTitles(pane);
        auto at = std::find(rows.begin(), rows.end(), title);
        return at == rows.end() ? -1 : static_cast<int>(at - rows.begin());
    }
    void tapRow(SongListViewEx2* pane, int row) {
        // The check comes before the cast, since a title that was not found gives -1 and would
        // turn into a huge unsigned row.
        ASSERT_GE(row, 0);
        stage::TableViewCell* cell = showRow(pane, static_cast<unsigned>(row));
        ASSERT_NE(cell, nullptr);
        // The touch handler is called directly with the cell, so neither the finger position nor
        // the touch dispatcher plays a part.
        pane->tableCellTouched(pane->getTable(), cell);
        frames(2);
    }
    // The player's MIDI list holding "Mine", a song whose melody is not chosen yet.
    void storeUnchosenSong() {
        // Call this before opening the browser, so that the file is there when the MIDI list is
        // read. The melody code 98 marks the song as one whose melody still has to be chosen, so
        // tapping it brings up the picker.
        SongList* stored = SongList::create();
        SongItem* tune = SongItem::create();
        tune->title = "Mine";
        tune->localPath = writeSong("mine.mid", {0, 1}, {0, 24});
        tune->melodyCode = 98;
        tune->source = kSourcePlayList;
        stored->addSongItem(tune, 0);
        ASSERT_EQ(stored->savePlayList(dir + "user_midi.pls"), 1);
    }
    // Opens "My MIDI songs" of the MIDI World section.
    SongListViewEx2* openMyMidi() {
        // Entries below a section header carry two leading spaces in their title, and the lookup
        // needs the exact text.
        tapRow(root, rowOf(root, "  My MIDI songs"));
        return browser->getSubPane();
    }
    std::vector<std::string> listRequests() {
        // Only targets that begin with the list script are kept, so song downloads and other
        // requests do not disturb the counts.
        std::vector<std::string> targets;
        for (const LoopbackServer::Seen& seen : server.requests())
            if (seen.target.rfind(kServerLists, 0) == 0) targets.push_back(seen.target);
        return targets;
    }
};

std::vector<std::string> songRows(int first, int count) {
    std::vector<std::string> rows;
    for (int i = first; i < first + count; ++i) rows.push_back("- Tune " + std::to_string(i));
    return rows;
}

TEST_F(EarlierBrowserTest, TheRootListsTheFourSectionsAndBackStaysThere) {
    openBrowser();
    // The free section received ten songs but shows only its header and four of them, while the
    // new songs appear in full with a "More..." row after them.
    std::vector<std::string> expected = {localised("Today Free Songs")};
    for (const std::string& row : songRows(0, 4)) expected.push_back(row);  // collapsed to 5 lines
    for (const std::string& row :
         {localised("Featured Songs"), std::string("  Favourites"), std::string("  Folk Songs of the World"),
          std::string("  Holiday Songs"), localised("MIDI World"), std::string("  Shared MIDI by others"),
          std::string("  My MIDI songs"), localised("New Songs")})
        expected.push_back(row);
    for (const std::string& row : songRows(0, 10)) expected.push_back(row);
    expected.push_back(localised("More..."));
    EXPECT_EQ(rowTitles(root), expected);

    // The free list and the new songs come from the server's style 6 and style 1 lists.
    std::vector<std::string> requests = listRequests();
    // Two requests for four sections: the featured songs and the MIDI World entries are filled
    // without asking the server.
    ASSERT_EQ(requests.size(), 2u);
    // The two requests may arrive in either order, so they are counted by content and not looked
    // up by position.
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                            [](const std::string& target) {
                                return target.find("listStyle=6&startPage=0") != std::string::npos &&
                                       target.find("listFreeSong=1") != std::string::npos;
                            }),
              1);
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                            [](const std::string& target) {
                                return target.find("listStyle=1&startPage=0") != std::string::npos;
                            }),
              1);

    // Headers are 0.9 cell heights; every other row one and a half.
    stage::TableView* table = root->getTable();
    // The cell height is 60, which gives 60 * 0.9 = 54 for a header and 60 * 1.5 = 90 for the
    // other rows, the last "More..." row included.
    EXPECT_FLOAT_EQ(root->cellSizeForIndex(table, 0).height, 54);
    EXPECT_FLOAT_EQ(root->cellSizeForIndex(table, 1).height, 90);
    EXPECT_FLOAT_EQ(root->cellSizeForIndex(table, static_cast<unsigned>(expected.size() - 1)).height, 90);

    stage::Scene* running = stage::Director::shared()->getRunningScene();
    press(browser->getBackButton());
    // A change of scene would need some frames to finish, so 40 of them pass before the check that
    // the same scene is still running.
    frames(40);
    EXPECT_EQ(stage::Director::shared()->getRunningScene(), running);
    EXPECT_EQ(browser->getSubPane(), nullptr);
    EXPECT_EQ(root->getPosition(), stage::Vec2(0, 10));
}

TEST_F(EarlierBrowserTest, EachKindOfRowHasItsOwnCell) {
    openBrowser();
    struct Case {
        std::string title;                // the row's title label
        std::vector<std::string> labels;  // every label of the cell
        stage::Color3B colour;            // of the title
        float anchorX;                    // of the title
        bool spinner;                     // a loading indicator in the row
    };
    std::string mine = "  My MIDI songs";
    // The level is the status less 10: Tune 2 has status 12 and shows "[LV: 2]", while Tune 0 has
    // status 10 and gets no level label. Both titles occur in two sections, and the lookup takes
    // the first, in the free songs. Only the header is centred, and only the "More..." row holds a
    // spinner.
    for (const Case& c : {Case{"New Songs", {localised("New Songs")}, {255, 255, 255}, 0.5f, false},
                          Case{mine, {mine, localised("Play my local songs")}, {0, 255, 255}, 0, false},
                          Case{"- Tune 2", {"- Tune 2", "[LV: 2]"}, {255, 255, 0}, 0, false},
                          Case{"- Tune 0", {"- Tune 0"}, {255, 255, 0}, 0, false},  // status 10: no level
                          Case{localised("More..."), {localised("More...")}, {0, 255, 255}, 0, true}}) {
        SCOPED_TRACE(c.title);
        int row = rowOf(root, c.title);
        ASSERT_GE(row, 0);
        stage::TableViewCell* cell = showRow(root, static_cast<unsigned>(row));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(labelsOf(cell), c.labels);
        auto* title = dynamic_cast<stage::LabelTTF*>(cell->getChildByTag(1));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getColor(), c.colour);
        EXPECT_FLOAT_EQ(title->getAnchorPoint().x, c.anchorX);
        EXPECT_EQ(findNode<LoadingSprite>(cell) != nullptr, c.spinner);
    }
}

TEST_F(EarlierBrowserTest, AHeaderReloadsItsSectionAndMoreAppendsWithTheRowsInPlace) {
    openBrowser();
    int more = rowOf(root, localised("More..."));
    ASSERT_NE(showRow(root, static_cast<unsigned>(more)), nullptr);  // scrolled down to "More..."
    // The offset is read after the row has been scrolled into view, because the title lookup
    // before it moves the table. The tap below then finds the cell at once and leaves the offset
    // alone.
    float before = root->getTable()->getContentOffset().y;
    // The next page replaces the registered answer before the tap that asks for it.
    server.reply(kServerLists, 200, serverPage(30, 10, 10));
    unsigned rows = rowCount(root);
    tapRow(root, more);
    ASSERT_TRUE(runUntil([&] { return rowCount(root) == rows + 10; }));
    frames(2);
    // The new table is ten rows of 90 points longer and shows the rows seen before where they were.
    EXPECT_FLOAT_EQ(root->getTable()->getContentOffset().y, before - 900);
    EXPECT_NE(listRequests().back().find("listStyle=1&startPage=1"), std::string::npos);
    EXPECT_EQ(rowOf(root, localised("More...")), more + 10);
    // The collapsed free section shows only Tune 0 to Tune 3, so the first "- Tune 9" is the one
    // at the end of the new songs. It was the row just above "More...", and the appended page
    // starts where "More..." used to be.
    EXPECT_EQ(rowOf(root, "- Tune 9"), more - 1);  // the first page stays
    EXPECT_EQ(rowOf(root, "- Tune 10"), more);

    size_t asked = listRequests().size();
    server.reply(kServerLists, 200, serverPage(30, 10, 20));
    tapRow(root, rowOf(root, localised("Today Free Songs")));
    // Tune 20 in row 1, right below the header, shows that the reload replaced the songs and did
    // not append to them. The single extra request asks for page 0 again, so the other server
    // section was left alone.
    ASSERT_TRUE(runUntil([&] { return rowOf(root, "- Tune 20") == 1; }));
    ASSERT_EQ(listRequests().size(), asked + 1);
    EXPECT_NE(listRequests().back().find("listStyle=6&startPage=0"), std::string::npos);
}

TEST_F(EarlierBrowserTest, TheMidiBrowserEntriesOpenTheAppsBrowsersAndNothingElse) {
    storeUnchosenSong();
    openBrowser();
    SongListViewEx2* mine = openMyMidi();
    ASSERT_NE(mine, nullptr);
    ASSERT_EQ(rowTitles(mine),
              (std::vector<std::string>{localised("My MIDI songs"), "  " + localised("Import my MIDI songs"),
                                        "  " + localised("Free internet MIDI songs"), "- Mine"}));
    struct Case {
        int row;
        const char* call;
    };
    for (const Case& c : {Case{1, "openMidiBrowser 0"}, Case{2, "openMidiBrowser 1"}}) {
        SCOPED_TRACE(c.call);
        tapRow(mine, 3);  // pending, with the picker over the list
        ASSERT_NE(mine->getPendingItem(), nullptr);
        // This closes the picker but keeps the song pending, so the check after the next tap has
        // something to see cleared.
        browser->playCommand(81, 0);
        // Earlier calls are dropped, so the comparison below covers exactly what the tap on the
        // browser entry sets off.
        host.calls.clear();
        tapRow(mine, c.row);
        frames(10);
        EXPECT_EQ(host.calls, std::vector<std::string>{c.call});
        EXPECT_EQ(mine->getPendingItem(), nullptr);
        EXPECT_EQ(browser->getSubPane(), mine);
    }
    // This pane has no grid cells to choose.
    mine->playCommand(SongListViewEx2::kGridCell, 100);
    EXPECT_EQ(mine->getPendingItem(), nullptr);
}

TEST_F(EarlierBrowserTest, AnUnchosenMelodyOpensThePickerAndAnySongElsePlaysWhateverItsLock) {
    storeUnchosenSong();
    importtest::SongFile served(1);
    for (int n = 0; n < 8; ++n) served.note(0, 0, 60 + n, 300 * n, 200);
    std::vector<unsigned char> bytes = served.bytes();
    // The path ends in the id that serverPage gives Tune 9. The download has to bring a real song,
    // because the play scene is opened from it.
    server.reply("/piano/band_db/songs/n9.mid", 200, std::string(bytes.begin(), bytes.end()));
    openBrowser();

    SongListViewEx2* mine = openMyMidi();
    tapRow(mine, 3);
    EXPECT_NE(browser->getPicker(), nullptr);
    // The song must not start while its melody is still open: the picker appears and no current
    // song is set.
    EXPECT_EQ(AppContext::sharedContext()->currentSong, nullptr);
    browser->playCommand(81, 0);
    EXPECT_EQ(browser->getPicker(), nullptr);

    // Back to the root; a locked song still downloads and plays.
    press(browser->getBackButton());
    EXPECT_EQ(browser->getSubPane(), nullptr);
    int row = rowOf(root, "- Tune 9");
    // The lock is put on the item behind the row, since the songs of a server list carry no album
    // number and would come up open.
    root->getSongItemByIndex(row, 0)->lock = kLockLocked;
    tapRow(root, row);
    // The song becomes current only once its download is through, so the test waits for that and
    // then gives the change of scene its frames.
    ASSERT_TRUE(runUntil([&] { return AppContext::sharedContext()->currentSong != nullptr; }));
    EXPECT_EQ(AppContext::sharedContext()->currentSong->title, "Tune 9");
    frames(40);
    EXPECT_NE(findNode<PlayScene2>(stage::Director::shared()->getRunningScene()), nullptr);
}

TEST_F(EarlierBrowserTest, AnAlbumOfInstrumentZeroKeepsTheCurrentInstrument) {
    openBrowser();
    // The lists are in the order of the sections, so index 2 is MIDI World.
    SongList* world = browser->getRootPane()->getListCenter()->getSongLists().at(2);
    struct Case {
        int instrument;  // of the album
        int current;     // the instrument afterwards
    };
    // Only 133 takes effect. An album with 0 leaves the 24 set before the tap, and 999 is not
    // accepted as an instrument, so 24 stays there too.
    for (const Case& c : {Case{0, 24}, Case{133, 133}, Case{999, 24}}) {
        SCOPED_TRACE(c.instrument);
        // This is set again in every round, because the album with 133 changes it for the rounds
        // that follow.
        AppContext::sharedContext()->setInstrument(24);
        SongItem* album = SongItem::create();
        album->title = "Album " + std::to_string(c.instrument);
        album->source = kSourceSpecial;
        album->instrument = c.instrument;
        world->songs.add(album);
        // The album was added straight to the list behind the pane, so the rows have to be rebuilt
        // before its title can be found.
        root->refreshUI();
        tapRow(root, rowOf(root, "  " + album->title));
        EXPECT_EQ(AppContext::sharedContext()->getInstrument(), c.current);
        ASSERT_NE(browser->getSubPane(), nullptr);
        EXPECT_EQ(browser->getSubPane()->getParentItem(), album);
        browser->playCommand(59, 0);
    }
}

TEST_F(EarlierBrowserTest, AnAlbumsSongsCarryNoAlbumNumberSoNoneIsLocked) {
    openBrowser();
    tapRow(root, rowOf(root, "  Folk Songs of the World"));
    SongListViewEx2* folk = browser->getSubPane();
    ASSERT_NE(folk, nullptr);
    SongList* list = folk->getListCenter()->getSongLists().at(0);
    EXPECT_EQ(list->albumNumber, 0);
    // Several songs are required, so that the loop over the locks cannot pass on an empty or
    // nearly empty list.
    ASSERT_GT(list->songs.count(), 3u);
    for (SongItem* song : list->songs) EXPECT_EQ(song->lock, kLockOpen) << song->title;
    // Row 0 is the header of the pane, so the first song stands in row 1.
    EXPECT_EQ(rowTitles(folk).at(1), "- Greensleeves");
}

TEST_F(EarlierBrowserTest, CommandsPlayThePendingSongOrOpenFreePlay) {
    storeUnchosenSong();
    openBrowser();
    SongListViewEx2* mine = openMyMidi();
    tapRow(mine, 3);
    browser->playCommand(81, 0);  // the picker closed, the song still pending
    ASSERT_EQ(browser->getPicker(), nullptr);
    // Command 32 plays the pending song although its melody was not chosen, since the picker was
    // closed without a choice.
    browser->playCommand(32, 0);
    ASSERT_NE(AppContext::sharedContext()->currentSong, nullptr);
    EXPECT_EQ(AppContext::sharedContext()->currentSong->title, "Mine");
    frames(40);
    EXPECT_NE(findNode<PlayScene2>(stage::Director::shared()->getRunningScene()), nullptr);

    // The play scene has replaced the first browser, so a new one is opened, and the fixture's
    // pointers now refer to it.
    openBrowser();
    browser->playCommand(13, 0);
    frames(40);
    EXPECT_NE(findNode<PlaySceneSolo2>(stage::Director::shared()->getRunningScene()), nullptr);
}

}  // namespace
