// Several song lists as one table: which list and entry a line is, header and "More..." taps, the
// catalogue sections, and a center that goes away before its lists' answers.
#include <nlohmann/json.hpp>

#include "CatalogueTestSupport.h"
#include "SongListCenter.h"
#include "SongListManager.h"
#include "stage/Ref.h"

namespace {

using SongListCenterTest = CatalogueTest;
using Events = std::vector<std::pair<int, int>>;

// A finished local list of `songs` entries, with a header row when `title` is given.
SongList* localList(int songs, const char* title) {
    SongList* list = SongList::create();
    for (int i = 0; i < songs; ++i) {
        SongItem* song = SongItem::create();
        song->source = kSourcePlayList;
        list->addSongItem(song, -1);
    }
    list->setHeaderItem(title, 2);
    list->loadState = kListFinished;
    return list;
}

TEST_F(SongListCenterTest, LinesMapToTheirListAndEntry) {
    SongListCenter* center = keep(SongListCenter::create(false));
    SongList* first = localList(2, "First");   // 3 lines
    SongList* second = localList(4, nullptr);  // 4 lines
    center->addSongList(first);
    center->addSongList(second);
    center->addSongList(nullptr);
    EXPECT_EQ(center->getTotalCount(), 7);
    SongList* holder = nullptr;
    EXPECT_EQ(center->getItemByIndex(5, 0, &holder), second->songs.at(2));
    EXPECT_EQ(holder, second);
    EXPECT_EQ(center->getItemByIndex(0, 0), first->getHeaderItem());
    EXPECT_EQ(center->getItemByIndex(9, 0, &holder), nullptr);
    EXPECT_EQ(holder, second);

    center->setCountPerRow(2);
    EXPECT_EQ(second->countPerRow, 2);
    EXPECT_EQ(center->getTotalCount(), 2 + 2);
    EXPECT_EQ(center->getItemByIndex(3, 1), second->songs.at(3));
}

TEST_F(SongListCenterTest, HeaderAndMoreRowsLoadTheirListUntilItIsFinished) {
    server.reply("/piano/band_db/song_list_ex.php", 200, R"({"count":40,"limitNum":20,"songs":[]})");
    SongListCenter* center = keep(SongListCenter::create(false));
    center->setOnlineSongDelegate(&events);
    SongList* finished = localList(1, "Done");
    finished->setTailerItem("More...", 1);
    SongListManager* pages = keep(SongListManager::create());
    pages->setListStyle(1);
    SongList* online = pages->getSongListByPageIndex(0, false);
    online->setListUrlManager(pages);
    online->setHeaderItem("New Songs", 2);
    center->addSongList(finished);
    center->addSongList(online);

    EXPECT_TRUE(center->processClickItem(2, 0));   // "More..." of a finished list: nothing to load
    EXPECT_FALSE(center->processClickItem(1, 0));  // a song is the caller's
    EXPECT_FALSE(finished->isLoading());
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_TRUE(center->processClickItem(3, 0));  // the header loads its list
    EXPECT_TRUE(online->isLoading());
    ASSERT_TRUE(runUntil([&] { return events.last() == kSongListLoaded; }));
    EXPECT_EQ(events.seen.front().first, kSongListRequestStarted);  // passed on unchanged
    EXPECT_EQ(server.requestCount(), 1u);
    center->loadingMoreFromIndex(3);
    ASSERT_TRUE(runUntil([&] { return server.requestCount() == 2; }));
    EXPECT_NE(server.requests().back().target.find("startPage=1"), std::string::npos);
}

TEST_F(SongListCenterTest, SectionsOfTheCatalogue) {
    SongListCenter* center = keep(SongListCenter::create(true));
    const stage::RefArray<SongList>& lists = center->getSongLists();
    ASSERT_EQ(lists.count(), 4u);
    EXPECT_EQ(lists.at(0)->getHeaderItem()->title, "Today Free Songs");
    EXPECT_EQ(lists.at(0)->collapseNumber, 5);
    EXPECT_TRUE(lists.at(1)->isAlbumList);
    EXPECT_EQ(lists.at(1)->collapseNumber, 4);
    SongList* midi = lists.at(2);
    EXPECT_TRUE(midi->isLoadFinish());
    ASSERT_EQ(midi->songs.count(), 2u);
    EXPECT_EQ(midi->songs.at(0)->getSongId(), "user_shared_midi");
    EXPECT_EQ(midi->songs.at(0)->getBaseHttpUrl(), server.root() + "/piano/user_song_db/");
    EXPECT_EQ(midi->songs.at(1)->localPath, dir + "user_midi.pls");
    EXPECT_EQ(midi->songs.at(1)->action, 3);
    EXPECT_EQ(lists.at(3)->getTailerItem()->action, 1);
    ASSERT_TRUE(runUntil([&] { return server.requestCount() == 2; }));
    // The two server sections ask at once; their requests may arrive in either order.
    std::string targets;
    for (const LoopbackServer::Seen& seen : server.requests()) targets += seen.target + "\n";
    EXPECT_NE(targets.find("listStyle=6&startPage=0"), std::string::npos) << targets;
    EXPECT_NE(targets.find("listStyle=1&startPage=0"), std::string::npos) << targets;
}

TEST_F(SongListCenterTest, ACenterGoneBeforeItsListsAnswerIsNotCalled) {
    server.reply("/piano/band_db/song_list_ex.php", 200, R"({"count":0,"limitNum":1,"songs":[]})", true);
    SongList* list = keep(SongList::create());
    list->setHttpUrl(bandRoot() + "song_list_ex.php?listStyle=1", false);
    SongListCenter* center = SongListCenter::create(false);
    center->retain();
    // The test's reference becomes the only one, so the release below destroys the center even when
    // the request arrives before any frame has drained the pool.
    stage::AutoreleasePool::shared().drain();
    center->addSongList(list);
    ASSERT_EQ(list->downloadSongList(true, false), 0);
    ASSERT_TRUE(runUntil([&] { return server.requestCount() == 1; }));
    // ASan reports any call on the center once it is gone.
    center->release();
    EXPECT_EQ(list->getOnlineSongDelegate(), nullptr);
    server.release();
    ASSERT_TRUE(runUntil([&] { return !list->isLoading(); }));
    step(0.05f);
    EXPECT_TRUE(list->isLoadFinish());
}

}  // namespace
