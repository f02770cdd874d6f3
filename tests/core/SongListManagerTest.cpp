// List pages: the source of each page for every list style, the page cache, and the search keywords
// fetched from a loopback song server.
#include "CatalogueTestSupport.h"
#include "SongListManager.h"
#include "SongSearchKeyWordList.h"

namespace {

using SongListManagerTest = CatalogueTest;
using Events = std::vector<std::pair<int, int>>;

// Each case sets up a fresh manager and compares the whole source string, so the order of the
// query parameters counts as well as their values.
TEST_F(SongListManagerTest, PageSourcesForEveryListStyle) {
    struct Case {
        int style;             // list style
        int page;              // page asked for
        std::string keyword;   // search keyword
        int language;          // context language
        bool testMode;         // song test mode
        std::string expected;  // the source, "$" standing for the random digit
    };
    const std::string tail = "&language=EN&device=1&version=206&remove=$&appid=10";
    const std::string band = server.root() + "/piano/band_db/song_list_ex.php";
    // Style 5 is sent to the server as listStyle=0, style 6 is the one that sets listFreeSong=1,
    // and style 7 is read from the user_song_db folder. The keyword "a b&listStyle=9" has to
    // arrive as "a%20b%26listStyle%3D9", otherwise its "&" would start a second listStyle
    // parameter. Style 10 names an asset file, picked by language and test mode, and style 11 has
    // no source at all.
    const std::vector<Case> cases = {
        {5, 2, "", 0, false,
         band + "?listStyle=0&startPage=2&jsonFormat=1&verifyStatus=10&listFreeSong=0" + tail},
        {6, 0, "", 0, false,
         band + "?listStyle=6&startPage=0&jsonFormat=1&verifyStatus=10&listFreeSong=1" + tail},
        {7, 1, "", 0, false,
         server.root() +
             "/piano/user_song_db/song_list_ex.php?listStyle=7&startPage=1&jsonFormat=1&verifyStatus=10"
             "&listFreeSong=0" +
             tail},
        {1, 0, "a b&listStyle=9", 0, false,
         band +
             "?listStyle=1&startPage=0&jsonFormat=1&verifyStatus=10&listFreeSong=0"
             "&searchValue=a%20b%26listStyle%3D9" +
             tail},
        {10, 0, "", 0, false, "albumlist_tarmbel_en.txt"},
        {10, 0, "", 2, false, "albumlist_tarmbel.txt"},
        {10, 0, "", 0, true, "albumlist_1_en_temp.txt"},
        {10, 0, "", 1, true, "albumlist_1.txt"},
        {11, 0, "", 0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        AppContext::sharedContext()->language = c.language;
        AppContext::sharedContext()->songTestMode = c.testMode;
        SongListManager* pages = SongListManager::create();
        pages->setListStyle(c.style);
        pages->setSearchKeyWord(c.keyword);
        std::string expected = c.expected;
        // The digit is fetched before the URL is built and only where the expected text holds a
        // mark, because it has to match the one the manager puts into its next URL. Asset names
        // and the empty source carry no digit.
        if (size_t mark = expected.find('$'); mark != std::string::npos)
            expected.replace(mark, 1, nextRandomDigit());
        EXPECT_EQ(pages->makeHttpUrlForSongList(c.page), expected);
    }
}

TEST_F(SongListManagerTest, TheCacheKeepsFivePagesAndNeverRecyclesALoadingOne) {
    SongListManager* pages = keep(SongListManager::create());
    pages->setListStyle(1);
    std::vector<SongList*> lists;
    // Pages 0 to 4 fill the cache in this order, so lists[i] is page i and lists[0] is the oldest.
    for (int page = 0; page < 5; ++page) lists.push_back(pages->getSongListByPageIndex(page, true));
    // A hit returns the cached object without making it younger. That shows further down, where
    // lists[2] is recycled ahead of lists[3] although it was asked for again here.
    EXPECT_EQ(pages->getSongListByPageIndex(2, true), lists[2]);
    EXPECT_EQ(lists[2]->getPageIndex(), 2);
    EXPECT_NE(lists[2]->getHttpUrl().find("startPage=2"), std::string::npos);

    // A sixth page reuses the first page asked for.
    SongList* sixth = pages->getSongListByPageIndex(5, true);
    EXPECT_EQ(sixth, lists[0]);
    EXPECT_EQ(sixth->getPageIndex(), 5);
    EXPECT_NE(sixth->getHttpUrl().find("startPage=5"), std::string::npos);

    // While the oldest is loading, the next oldest is recycled instead.
    server.reply("/piano/band_db/song_list_ex.php", 200, "{}", true);
    ASSERT_EQ(lists[1]->downloadSongList(true, false), 0);
    SongList* seventh = pages->getSongListByPageIndex(6, true);
    EXPECT_EQ(seventh, lists[2]);
    EXPECT_TRUE(lists[1]->isLoading());
    EXPECT_EQ(lists[1]->getPageIndex(), 1);

    // Uncached lists are new each time; a new style drops the cache.
    SongList* loose = pages->getSongListByPageIndex(9, false);
    EXPECT_NE(pages->getSongListByPageIndex(9, false), loose);
    pages->setListStyle(2);
    // Page 3 was cached as lists[3] under style 1, so getting a different object shows that the
    // change of style emptied the cache.
    EXPECT_NE(pages->getSongListByPageIndex(3, true), lists[3]);
    EXPECT_TRUE(pages->getSongListByPageIndex(0, true)->getHttpUrl().find("listStyle=2") !=
                std::string::npos);
    EXPECT_TRUE(keep(pages->getSongListByPageIndex(0, true)) != nullptr);
    SongListManager* albums = SongListManager::create();
    albums->setListStyle(10);
    EXPECT_TRUE(albums->getSongListByPageIndex(0, false)->isAlbumList);
}

TEST_F(SongListManagerTest, KeywordAnswersAreCheckedBeforeTheyAreRead) {
    struct Case {
        const char* name;  // what the answer holds
        std::string body;  // the answer
        int event;         // event reported
        size_t keywords;   // keywords afterwards
    };
    // The first four bytes of an answer are skipped whatever they hold. "abc" is too short for
    // that, and "abcd" leaves nothing to parse. In the good answer the one-element entry "odd" is
    // dropped, which leaves two keywords from three entries.
    const std::vector<Case> cases = {
        {"keywords",
         "\x01\x02\x03\x04"
         R"({"count":2,"songs":[["piano",3],["flute",1],["odd"]]})",
         kKeywordsReady, 2},
        {"shorter than the skipped bytes", "abc", kKeywordsFailed, 0},
        {"only the skipped bytes", "abcd", kKeywordsFailed, 0},
        {"not JSON", "abcd{\"songs\":", kKeywordsFailed, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SongSearchKeyWordList* words = keep(SongSearchKeyWordList::create());
        SongEvents seen;
        words->setOnlineSongDelegate(&seen);
        words->parseKeyWordList(c.body.data(), c.body.size());
        step(0.15f);
        EXPECT_EQ(seen.seen, (Events{{c.event, 0}}));
        EXPECT_EQ(words->keywords.count(), c.keywords);
        EXPECT_EQ(words->isReady(), c.event == kKeywordsReady);
        // The list is kept beyond this round while the listener is a local of the loop body, so it
        // is detached before it goes out of scope.
        words->clearOnlineSongDelegate(&seen);
    }
}

TEST_F(SongListManagerTest, KeywordsAreFetchedOnce) {
    // The four zeros fill the place of the bytes that the parser skips ahead of the JSON.
    server.reply("/piano/band_db/word_list_ex.php", 200,
                 "0000"
                 R"({"songs":[["piano",3]]})");
    SongListManager* pages = keep(SongListManager::create());
    SongSearchKeyWordList* words = pages->getSongSearchKeyWordList();
    EXPECT_EQ(pages->getSongSearchKeyWordList(), words);
    words->setOnlineSongDelegate(&events);
    EXPECT_EQ(words->downloadKeyWordList(), 0);
    // 0 means that a request went out. 1 means that none did, here because the first is still
    // running and further down because the keywords are already loaded.
    EXPECT_EQ(words->downloadKeyWordList(), 1);
    ASSERT_TRUE(runUntil([&] { return !events.seen.empty(); }));
    EXPECT_EQ(events.seen, (Events{{kKeywordsReady, 0}}));
    ASSERT_EQ(words->keywords.count(), 1u);
    EXPECT_EQ(words->keywords.at(0)->word, "piano");
    EXPECT_EQ(words->keywords.at(0)->number, 3);
    EXPECT_EQ(words->downloadKeyWordList(), 1);
    EXPECT_EQ(server.requests().at(0).target,
              "/piano/band_db/word_list_ex.php?listStyle=0&jsonFormat=1&language=cn");

    // A reset also lets go of the delegate, so it has to be set again before the next download can
    // report anything. With the ready flag cleared, that download goes to the server again.
    words->reset();
    EXPECT_FALSE(words->isReady());
    EXPECT_TRUE(words->keywords.empty());
    EXPECT_EQ(words->getOnlineSongDelegate(), nullptr);

    // A failed request, and no configured server, both report event 6.
    server.reply("/piano/band_db/word_list_ex.php", 500, "");
    words->setOnlineSongDelegate(&events);
    events.seen.clear();
    EXPECT_EQ(words->downloadKeyWordList(), 0);
    ASSERT_TRUE(runUntil([&] { return !events.seen.empty(); }));
    EXPECT_EQ(events.seen, (Events{{kKeywordsFailed, 0}}));
    // Without the configured address the call returns 1 and still reports the failure. The request
    // count below stays at 2, the first fetch and the one answered with 500, so nothing was sent
    // here.
    unsetenv("MELVARIN_SONGDB_URL");
    events.seen.clear();
    EXPECT_EQ(words->downloadKeyWordList(), 1);
    step(0.15f);
    EXPECT_EQ(events.seen, (Events{{kKeywordsFailed, 0}}));
    EXPECT_EQ(server.requestCount(), 2u);
}

}  // namespace
