// Song lists from every source: server pages, stored lists, play-list and album-list assets; the
// album locks and mistake allowances, the table geometry, adding and removing, server paging.
#include <nlohmann/json.hpp>

#include "CatalogueTestSupport.h"
#include "MyExtAPIs.h"
#include "SongList.h"
#include "SongListManager.h"

namespace {

using SongListTest = CatalogueTest;
using Events = std::vector<std::pair<int, int>>;

// A server page: `count` songs in all, `limit` per page, `songs` of them here from index `first`.
std::string serverPage(int count, int limit, int songs, int first = 0) {
    // The page number is 0 even for a later page, so a test that needs page 1 has to look at the
    // list or the request, not at this text.
    nlohmann::json page = {
        {"status", 0}, {"count", count}, {"startPage", 0}, {"listStyle", 0}, {"limitNum", limit}};
    page["songs"] = nlohmann::json::array();
    // serverPage(30, 20, 10, 20) yields s20 to s29, the second and last page of 30 songs. By
    // position an entry holds id, title, artist, melody code 3, two zeros, status 10, instrument
    // 24, album flag 0 and an empty path.
    for (int i = first; i < first + songs; ++i)
        page["songs"].push_back({"songs/s" + std::to_string(i) + ".mid", "Song " + std::to_string(i),
                                 "Artist", 3, 0, 0, 10, 24, 0, ""});
    return page.dump();
}

// A play list named `name` (stem + 4-character extension) with `count` songs in folder "f/".
std::string playList(const std::string& name, int count) {
    // The name goes into the document as well because the loader compares its stem with the name
    // of the file asked for. Song 0 ends up with the path "f/s0.mid".
    nlohmann::json list = {{"name", name}, {"folder", "f/"}, {"list", nlohmann::json::array()}};
    for (int i = 0; i < count; ++i)
        list["list"].push_back(
            {{"title", "T" + std::to_string(i)}, {"path", "s" + std::to_string(i) + ".mid"}});
    return list.dump();
}

// The list's (lock, allowance) pairs.
std::vector<std::pair<int, int>> locksOf(const SongList* list) {
    std::vector<std::pair<int, int>> locks;
    for (SongItem* song : list->songs) locks.emplace_back(song->lock, song->mistakeAllowance);
    return locks;
}

TEST_F(SongListTest, ServerPagesAreParsedFromTheirFirstBrace) {
    struct Case {
        const char* name;  // what the page shows
        std::string text;  // the answer body
        int event;         // event reported
        int state;         // load state afterwards
        int pageSize;      // page size afterwards
        size_t songs;      // entries afterwards
    };
    // 45 songs at 20 a page make three pages, so the first one leaves more to load. A limit of 0
    // falls back to a page size of 20, and three songs fit into that. An entry needs at least six
    // elements, so the one with five is skipped and the one with six is kept. The failing answers
    // leave a new list idle with page size 0.
    const std::vector<Case> cases = {
        {"first of three pages", serverPage(45, 20, 20), kSongListLoaded, kListMore, 20, 20},
        {"no page size", serverPage(3, 0, 3), kSongListLoaded, kListFinished, 20, 3},
        {"text before the brace", "4\r\nxx" + serverPage(2, 2, 2), kSongListLoaded, kListFinished, 2, 2},
        {"short element skipped",
         R"({"count":1,"limitNum":1,"songs":[["a","b","c",1,0],["d","e","f",1,0,0]]})", kSongListLoaded,
         kListFinished, 1, 1},
        {"not JSON", "{\"count\":", kSongListFailed, kListIdle, 0, 0},
        {"no brace", "nothing here", kSongListFailed, kListIdle, 0, 0},
        {"empty", "", kSongListFailed, kListIdle, 0, 0},
        {"array root", "[1,2,3]", kSongListFailed, kListIdle, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SongList* list = keep(SongList::create());
        SongEvents seen;
        list->setOnlineSongDelegate(&seen);
        list->parseHttpSongList(c.text.data(), c.text.size(), true);
        // The event is read only after a short step, and exactly one is expected, for failures as
        // well as for loads.
        step(0.05f);
        EXPECT_EQ(seen.seen, (Events{{c.event, 0}}));
        EXPECT_EQ(list->loadState, c.state);
        EXPECT_EQ(list->pageSize, c.pageSize);
        EXPECT_EQ(list->songs.count(), c.songs);
        // The listener lives on the stack of this round and the list outlives it, so the pointer
        // has to be taken back first.
        list->clearOnlineSongDelegate(&seen);
    }
}

TEST_F(SongListTest, ServerEntriesTakeTheirPositionsAndStayInsideTheWritableDirectory) {
    // The first entry stops after six elements to show the defaults, while the other two go on
    // with status, instrument, album flag and path.
    std::string text = R"({"count":3,"limitNum":3,"songs":[
        ["songs/a.mid","Title","Artist",102,0,7],
        ["al/b","Album","Desc",0,0,0,11,131,1,"albums/b.pls"],
        ["al/c","Evil","",0,0,0,11,0,1,"../../home/x.pls"]]})";
    SongList* list = keep(SongList::create());
    list->parseHttpSongList(text.data(), text.size(), true);
    ASSERT_EQ(list->songs.count(), 3u);
    SongItem* song = list->songs.at(0);
    EXPECT_EQ(song->getSongId(), "songs/a.mid");
    EXPECT_EQ(song->title, "Title");
    EXPECT_EQ(song->artist, "Artist");
    EXPECT_EQ(song->melodyCode, 102);
    EXPECT_EQ(song->extraValue, 7);
    // Positions 6 to 8 are missing from this entry, so the status falls back to 13, the instrument
    // to 0 and the source to a plain online song.
    EXPECT_EQ(song->status, 13);
    EXPECT_EQ(song->instrument, 0);
    EXPECT_EQ(song->source, kSourceOnline);
    EXPECT_EQ(list->songs.at(1)->source, kSourceOnlineAlbum);
    EXPECT_EQ(list->songs.at(1)->instrument, 131);
    EXPECT_EQ(list->songs.at(1)->getLocalPath(), dir + "albums/b.pls");
    // A path that climbs out of the writable directory is replaced by an empty one, but the entry
    // itself stays in the list, which is why the count above is 3.
    EXPECT_EQ(list->songs.at(2)->getLocalPath(), "");
    EXPECT_EQ(list->getTotalPage(), 1);
}

TEST_F(SongListTest, StoredListsKeepTheirTextsAndLeaveDemoSongsOut) {
    writeText("playlist_demo.txt", playList("playlist_demo.txt", 2));
    SongList* list = keep(SongList::create());
    SongItem* online = SongItem::create();
    online->setSongId("songs/x.mid");
    // The texts hold characters that a stored list has to escape: an ampersand, a comma, letters
    // outside ASCII and, in the artist, a bare percent sign. They must come back unchanged after
    // saving and loading.
    online->title = "Ode & Joy, größer 歌";
    online->artist = "100%";
    online->status = 10;
    online->instrument = 131;
    list->addSongItem(online, -1);
    // The list now holds two songs, but the demo is left out when saving, so the stored count is
    // 1.
    SongItem* demo = SongItem::create();
    demo->title = "Demo";
    demo->source = kSourceDemo;
    list->addSongItem(demo, -1);
    ASSERT_EQ(list->savePlayList(dir + "mine.pls"), 1);

    std::vector<uint8_t> payload;
    ASSERT_GT(AppContext::readPackedDataFromFile(dir + "mine.pls", payload), 0);
    nlohmann::json stored = nlohmann::json::parse(payload.begin(), payload.end());
    EXPECT_EQ(stored["count"], 1);
    // The page size is written equal to the count, so the stored list reads back as one complete
    // page and counts as finished.
    EXPECT_EQ(stored["limitNum"], 1);
    EXPECT_EQ(stored["songs"][0][1], myextapis::MyExtAPIs::URLEncode(online->title));
    // The online song is stored with the local path derived from its id: "songs/x.mid" loses its
    // slash and takes the ending .sht, which gives "songsx.sht" in the writable directory.
    EXPECT_EQ(stored["songs"][0][9], dir + "songsx.sht");

    SongList* back = keep(SongList::create());
    back->setOnlineSongDelegate(&events);
    // The second argument names the demo list that is added after the stored songs, so one stored
    // song and two demos make three entries.
    back->loadPlayList(dir + "mine.pls", "playlist_demo.txt");
    step(0.05f);
    EXPECT_EQ(events.seen, (Events{{kSongListLoaded, 0}}));
    ASSERT_EQ(back->songs.count(), 3u);
    SongItem* first = back->songs.at(0);
    EXPECT_EQ(first->title, online->title);
    EXPECT_EQ(first->artist, "100%");
    EXPECT_EQ(first->instrument, 131);
    // The song was saved as an online one and comes back as stored, so the source is set by
    // loading and not carried over from the original item.
    EXPECT_EQ(first->source, kSourceStored);
    EXPECT_EQ(first->lock, kLockOpen);
    EXPECT_EQ(back->songs.at(1)->source, kSourceDemo);
    EXPECT_EQ(back->songs.at(2)->lock, kLockOpen);
    EXPECT_TRUE(back->isLoadFinish());

    // The downloaded songs' list is the default; a missing one reports failure and still gets the demos.
    ASSERT_EQ(list->savePlayList(), 1);
    EXPECT_TRUE(exists("mydownloaded.pls"));
    events.seen.clear();
    back->loadPlayList(dir + "absent.pls", "playlist_demo.txt");
    step(0.05f);
    EXPECT_EQ(events.seen, (Events{{kSongListFailed, 0}}));
    // Only the two demos are left, so the three entries of the previous load were dropped even
    // though this file could not be read.
    EXPECT_EQ(back->songs.count(), 2u);
}

TEST_F(SongListTest, PlayListAssetsFollowTheirRules) {
    std::string text = R"({"name":"playlist_a_1.txt","folder":"songs/","list":[
        {"title":"Plain","path":"p.mid","artist":"Me","melody":3},
        {"title":"Unblown","path":"u.mid","blow":0,"instr":131},
        {"title":"Track one","path":"t.mid","melody":99,"instr":135},
        {"title":"Random","path":"r.mid","instr":-1},
        {"title":"Own folder","path":"o.mid","folder":"other/"}]})";
    writeText("playlist_a_1.txt", "\xEF\xBB\xBF" + text);
    // The same document exists as plain text with a byte order mark and as a packed .pls file. The
    // .pls name is loaded first and the .txt name further down, so both forms get parsed.
    writePacked("playlist_a_1.txt", text, ".pls");
    SongList* list = keep(SongList::create());
    // This is the instrument for entries without "instr", such as "Plain" below. It has to be set
    // before loading, because the entries take it over there.
    list->defaultInstrument = 24;
    ASSERT_EQ(list->loadLocalPlaylist("playlist_a_1.pls", true), 1);  // the packed twin
    ASSERT_EQ(list->songs.count(), 5u);
    SongItem* plain = list->songs.at(0);
    EXPECT_EQ(plain->localPath, "songs/p.mid");
    EXPECT_EQ(plain->artist, "Me");
    EXPECT_EQ(plain->melodyCode, 3);
    EXPECT_EQ(plain->status, 20);
    EXPECT_EQ(plain->source, kSourcePlayList);
    EXPECT_EQ(plain->instrument, 24);
    EXPECT_EQ(list->songs.at(1)->instrument, 0);  // a flute-style voice for a song that is not blown
    EXPECT_EQ(list->songs.at(2)->instrument, 0);  // nor for a track-one melody
    // An "instr" of -1 picks an instrument at random, so no fixed number can be expected. The
    // check turns the value into its table index and back, which gives the same value only for an
    // instrument the table knows.
    int random = list->songs.at(3)->instrument;
    EXPECT_EQ(AppContext::getInstrumentByIndex(AppContext::getIndexByInstrument(random)), random);
    EXPECT_EQ(list->songs.at(4)->localPath, "other/o.mid");
    EXPECT_EQ(list->getTotalCount(), 5);

    // Songs that are not blown are left out for a flute player without an instrument choice.
    AppContext::sharedContext()->instrumentChoice = false;
    // Instrument 131 with the choice switched off is the flute player's case. "Unblown" has "blow"
    // 0 and drops out, leaving 4 of 5. The count also shows that passing true replaces the songs
    // already there, or it would be 9.
    AppContext::sharedContext()->setInstrument(131);
    ASSERT_EQ(list->loadLocalPlaylist("playlist_a_1.txt", true), 1);
    EXPECT_EQ(list->songs.count(), 4u);

    // A document belongs only to names holding its stem; an unreadable one changes nothing.
    writeText("other_a_1.txt", text);
    EXPECT_EQ(list->loadLocalPlaylist("other_a_1.txt", false), 0);
    EXPECT_EQ(list->loadLocalPlaylist("absent.txt", false), 0);
    EXPECT_EQ(list->songs.count(), 4u);

    // Song test mode reads the plain text and at most ten songs.
    writeText("playlist_big.txt", playList("playlist_big.txt", 12));
    AppContext::sharedContext()->songTestMode = true;
    // Only the .txt file was written, so asking for the .pls name succeeds because test mode turns
    // to the plain text. Twelve songs are cut to ten.
    ASSERT_EQ(list->loadLocalPlaylist("playlist_big.pls", true), 1);
    EXPECT_EQ(list->songs.count(), 10u);
}

TEST_F(SongListTest, AlbumListAssetsBecomeAlbumEntries) {
    writeText("albums.pls",
              "\xEF\xBB\xBF"
              R"({"list":[
        {"title":"First","path":"playlist_1.txt","des":"Easy","instrument":131},
        {"title":"Second","path":"playlist_2.txt"}]})");
    SongList* list = keep(SongList::create());
    // The true marks the source as a list of albums, so its entries become albums and not songs to
    // play.
    list->setHttpUrl("albums.pls", true);
    list->setOnlineSongDelegate(&events);
    // The result is 1 because no server request was started. It does not mean failure here, as the
    // loaded event below shows.
    EXPECT_EQ(list->downloadSongList(true, false), 1);
    step(0.05f);
    EXPECT_EQ(events.seen, (Events{{kSongListLoaded, 0}}));
    ASSERT_EQ(list->songs.count(), 2u);
    SongItem* second = list->songs.at(1);
    EXPECT_EQ(list->songs.at(0)->artist, "Easy");
    EXPECT_EQ(list->songs.at(0)->instrument, 131);
    EXPECT_EQ(second->title, "Second");
    EXPECT_EQ(second->localPath, "playlist_2.txt");
    EXPECT_EQ(second->source, kSourceSpecial);
    // Without an album number the stage index is simply the position in the list. An album that
    // names no instrument gets -1, which keeps it apart from instrument 0.
    EXPECT_EQ(second->stageIndex, 1);
    EXPECT_EQ(second->instrument, -1);
    EXPECT_TRUE(list->isLoadFinish());
    EXPECT_TRUE(list->isLocal);
}

TEST_F(SongListTest, LocksAndAllowancesFollowTheStageCounter) {
    writeText("playlist_album.txt", playList("playlist_album.txt", 14));
    const int o = kLockOpen, d = kLockDue, l = kLockLocked;
    struct Case {
        int counter;                                // stage counter
        int album;                                  // the list's album
        std::vector<std::pair<int, int>> expected;  // (lock, allowance) of each song
    };
    auto open = [](int n) { return std::vector<std::pair<int, int>>(n, {0, 20}); };
    // The counter reads as album times 100 plus song index, so 203 is song 3 of album 2. Songs 0
    // to 2 are open with allowance 20, song 3 is due and the later ones are locked. Album 1 lies
    // wholly behind the counter and album 3 wholly ahead. In album 1 the allowance of songs not
    // yet passed drops by one every three songs: 8 for songs 0 to 2, 7 for 3 to 5, down to 4 for
    // 12 and 13.
    const std::vector<Case> cases = {
        {203,
         2,
         {{o, 20},
          {o, 20},
          {o, 20},
          {d, 4},
          {l, 4},
          {l, 4},
          {l, 4},
          {l, 4},
          {l, 4},
          {l, 4},
          {l, 4},
          {l, 4},
          {l, 4},
          {l, 4}}},
        {203, 1, open(14)},
        {203, 3, std::vector<std::pair<int, int>>(14, {l, 4})},
        {100,
         1,
         {{d, 8},
          {l, 8},
          {l, 8},
          {l, 7},
          {l, 7},
          {l, 7},
          {l, 6},
          {l, 6},
          {l, 6},
          {l, 5},
          {l, 5},
          {l, 5},
          {l, 4},
          {l, 4}}},
        {100, 0, open(14)},  // a list without an album, such as a server page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "counter " << c.counter << ", album " << c.album);
        // The counter and the album number are set before loading, because the locks are compared
        // straight afterwards with no call in between to work them out again.
        AppContext::sharedContext()->setCurrentLevel(c.counter);
        SongList* list = keep(SongList::create());
        list->albumNumber = c.album;
        ASSERT_EQ(list->loadLocalPlaylist("playlist_album.txt", true), 1);
        EXPECT_EQ(locksOf(list), c.expected);
        EXPECT_EQ(list->songs.at(13)->listSongCount, 14);
    }
    SongList* list = keep(SongList::create());
    list->albumNumber = 2;
    list->loadLocalPlaylist("playlist_album.txt", true);
    // Song 4 of album 2 gets 2 * 100 + 4 = 204, the same scale as the stage counter. The counter
    // itself, still 100 from the last case, has no part in it.
    EXPECT_EQ(list->songs.at(4)->stageIndex, 204);
}

TEST_F(SongListTest, DisplayLinesWithHeaderMoreRowAndCollapse) {
    SongList* list = keep(SongList::create());
    for (int i = 0; i < 5; ++i) list->addSongItem(SongItem::create(), -1);
    list->setHeaderItem("Header", 2);
    list->setTailerItem("More...", 1);
    EXPECT_EQ(list->getDisplayLine(false), 7);
    EXPECT_EQ(list->getDisplayItem(0, 0), list->getHeaderItem());
    EXPECT_EQ(list->getDisplayItem(6, 0), list->getTailerItem());
    EXPECT_EQ(list->getDisplayItem(6, 0)->action, 1);
    EXPECT_EQ(list->getDisplayItem(3, 0), list->songs.at(2));
    // The collapse limits all lines together, the two special ones included. Passing true asks for
    // the full length, whatever the collapse.
    list->setCallapseNumber(4);
    EXPECT_EQ(list->getDisplayLine(false), 4);
    EXPECT_EQ(list->getDisplayLine(true), 7);
    EXPECT_EQ(list->getDisplayCount(false), 4);
    // A collapse shorter than the two special rows shows no songs, never a negative count.
    list->setCallapseNumber(1);
    EXPECT_EQ(list->getDisplayCount(false), 2);
    list->setCallapseNumber(-1);
    EXPECT_EQ(list->getDisplayCount(false), 7);

    list->setCountPerRow(2);
    EXPECT_EQ(list->getDisplayLine(false), 5);
    EXPECT_EQ(list->getDisplayItem(3, 0), list->songs.at(4));
    EXPECT_EQ(list->getDisplayItem(3, 1), nullptr);
    // Column 2 does not exist with two songs per row. Without a bounds check (1 - 1) * 2 + 2 would
    // give song 2, which belongs to the next row.
    EXPECT_EQ(list->getDisplayItem(1, 2), nullptr);
    EXPECT_EQ(list->getDisplayItem(4, 0), list->getTailerItem());
    list->setHeaderItem("Renamed", 2);
    EXPECT_EQ(list->getHeaderItem()->title, "Renamed");
    list->setHeaderItem(nullptr, 0);
    EXPECT_EQ(list->getDisplayItem(0, 0), list->songs.at(0));
}

TEST_F(SongListTest, AddingMovesTheEntryAlreadyThereAndRemovingMatchesTheEntry) {
    SongList* list = keep(SongList::create());
    list->setHttpUrl(dir + "user_midi.pls", false);
    list->downloadSongList(true, false);
    // No such file has been written, yet the player's MIDI list comes up with one entry of its
    // own, the one that offers to load a file.
    ASSERT_EQ(list->songs.count(), 1u);
    SongItem* loadMine = list->songs.at(0);
    EXPECT_EQ(loadMine->title, "Load My MIDI");
    EXPECT_EQ(loadMine->status, 10);

    auto song = [](const std::string& id, const std::string& path) {
        SongItem* item = SongItem::create();
        item->setSongId(id);
        item->source = kSourceStored;
        item->localPath = path;
        return item;
    };
    SongItem* a = song("a.mid", "");
    SongItem* b = song("b.mid", "");
    list->addSongItem(a, -1);
    list->addSongItem(b, -1);
    // A second item with the id "a.mid" is not inserted. The existing object moves to the
    // requested place instead, so the order becomes a, the loading entry, b, and pointers to a
    // stay good.
    list->addSongItem(song("a.mid", ""), 0);  // the entry already there moves
    ASSERT_EQ(list->songs.count(), 3u);
    EXPECT_EQ(list->songs.at(0), a);
    EXPECT_EQ(list->getTotalCount(), 3);

    SongItem* file = song("", "/music/x.mid");
    list->addSongItem(file, -1);
    list->addSongItem(song("", "/music/x.mid"), 1);  // no id: the same path is the same song
    EXPECT_EQ(list->songs.at(1), file);

    // A song without id or path is not "Load My MIDI".
    list->removeSongItem(song("", ""));
    EXPECT_TRUE(list->songs.contains(loadMine));
    list->removeSongItem(loadMine);
    EXPECT_FALSE(list->songs.contains(loadMine));
    // Removal goes by id, so a newly made item is enough to take out b. Of four entries a and the
    // file song remain.
    list->removeSongItem(song("b.mid", ""));
    EXPECT_FALSE(list->songs.contains(b));
    EXPECT_EQ(list->getTotalCount(), 2);
}

TEST_F(SongListTest, ServerPagesLoadThroughTheManager) {
    server.reply("/piano/band_db/song_list_ex.php", 200, serverPage(30, 20, 20));
    SongListManager* pages = keep(SongListManager::create());
    pages->setListStyle(1);
    // Uncached: a cached list holding its own manager would keep both alive for ever.
    SongList* list = keep(pages->getSongListByPageIndex(0, false));
    // The list needs the manager to get the source of its next page. Its first page works from the
    // URL it was handed.
    list->setListUrlManager(pages);
    list->setOnlineSongDelegate(&events);
    EXPECT_EQ(list->downloadSongList(true, false), 0);
    EXPECT_EQ(list->downloadSongList(true, false), 1);  // one request at a time
    EXPECT_EQ(list->loadState, kListRequesting);
    ASSERT_TRUE(runUntil([&] { return events.last() == kSongListLoaded; }));
    EXPECT_FALSE(list->isLocal);
    EXPECT_EQ(list->loadState, kListMore);

    // Held until the start is seen: an answer within those frames would replace the waiting event.
    server.reply("/piano/band_db/song_list_ex.php", 200, serverPage(30, 20, 10, 20), true);
    events.seen.clear();
    // Called this way, the list asks for the page after its current one and appends the answer: 20
    // songs and 10 more make 30, and the page index moves from 0 to 1.
    EXPECT_EQ(list->downloadSongList(false, true), 0);
    step(0.02f);
    ASSERT_FALSE(events.seen.empty());
    EXPECT_EQ(events.seen.front().first, kSongListRequestStarted);
    server.release();
    ASSERT_TRUE(runUntil([&] { return events.last() == kSongListLoaded; }));
    EXPECT_EQ(list->getPageIndex(), 1);
    EXPECT_EQ(list->songs.count(), 30u);
    EXPECT_TRUE(list->isLoadFinish());
    // All 30 songs are there, so this call returns 1 and sends nothing. The request count of 2
    // below confirms it.
    EXPECT_EQ(list->downloadSongList(false, true), 1);
    std::vector<LoopbackServer::Seen> requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_NE(requests[0].target.find("?listStyle=1&startPage=0&"), std::string::npos);
    EXPECT_NE(requests[1].target.find("?listStyle=1&startPage=1&"), std::string::npos);
}

TEST_F(SongListTest, FailedAndUnreachableServerPagesReportEventTwo) {
    SongList* list = keep(SongList::create());
    list->setOnlineSongDelegate(&events);
    list->setHttpUrl(bandRoot() + "missing.php", false);
    EXPECT_EQ(list->downloadSongList(true, false), 0);
    ASSERT_TRUE(runUntil([&] { return events.last() == kSongListFailed; }));
    // A failed request leaves the list in the state that allows another try, unlike an answer that
    // cannot be parsed, which leaves a new list idle.
    EXPECT_EQ(list->loadState, kListMore);
    EXPECT_FALSE(list->isLoading());

    // Without a configured server the request fails at once.
    events.seen.clear();
    // The URL has an empty host. The call returns 1 and still reports the failure, and the request
    // count stays at the one sent for missing.php.
    list->setHttpUrl("http:///piano/band_db/song_list_ex.php?listStyle=1", false);
    EXPECT_EQ(list->downloadSongList(true, false), 1);
    step(0.02f);
    EXPECT_EQ(events.seen, (Events{{kSongListFailed, 0}}));
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(SongListTest, AResetListDropsTheAnswerOfItsOldPage) {
    server.reply("/piano/band_db/song_list_ex.php", 200, serverPage(5, 5, 5), true);
    SongList* list = keep(SongList::create());
    list->setOnlineSongDelegate(&events);
    list->setHttpUrl(bandRoot() + "song_list_ex.php?listStyle=1", false);
    ASSERT_EQ(list->downloadSongList(true, false), 0);
    // Waiting until the server has seen the request makes sure that an answer is really
    // outstanding when the list is given its new source.
    ASSERT_TRUE(runUntil([&] { return server.requestCount() == 1; }));
    list->setHttpUrl("other.txt", false);
    EXPECT_FALSE(list->isLoading());
    server.release();
    // This leaves the released answer time to arrive. If it were still accepted, its five songs
    // would show up in the list that now belongs to other.txt.
    step(0.3f);
    EXPECT_TRUE(list->songs.empty());
    EXPECT_EQ(list->loadState, kListIdle);
}

}  // namespace
