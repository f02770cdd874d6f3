// Play lists: which asked names accept a document, songs and their locks, plain and packed files.
#include "ContextTestFixture.h"
#include "PlayList.h"

namespace {

using PlayListTest = ContextTest;

// The fixture's content is the same in every case, so only the asked name decides. Names that
// contain "playlist_en_1" are accepted, with a directory before it or "_t" after it. The shorter
// "playlist_en.txt" is refused: part of the stem is not enough.
TEST_F(PlayListTest, DocumentBelongsToNamesHoldingItsStem) {
    struct Case {
        const char* asked;
        bool accepted;
    };
    for (Case c : {Case{"playlist_en_1.txt", true}, Case{"lists/playlist_en_1.txt", true},
                   Case{"playlist_en_1_t.txt", true}, Case{"playlist_en_2.txt", false},
                   Case{"playlist_en.txt", false}}) {
        // Copied under a neutral name first, then moved, because the "lists" directory has to
        // exist before a file can land in it.
        copyFixture("playlist_10.txt", "x.txt");
        std::filesystem::create_directories(dir + "lists");
        std::filesystem::rename(dir + "x.txt", dir + c.asked);
        // A new list for each case, so a count of 0 after a refusal cannot hide songs from an
        // earlier load.
        PlayList list;
        EXPECT_EQ(list.loadPlaylist(c.asked, 0), c.accepted) << c.asked;
        EXPECT_EQ(list.items.count(), c.accepted ? 10u : 0u) << c.asked;
    }
}

TEST_F(PlayListTest, SongsAndLocksAtScoreZero) {
    copyFixture("playlist_10.txt", "playlist_en_1.txt");
    PlayList list;
    ASSERT_TRUE(list.loadPlaylist("playlist_en_1.txt", 0));
    EXPECT_EQ(list.level, 0);
    ASSERT_EQ(list.items.count(), 10u);
    PlayListItem* first = list.items.at(0);
    EXPECT_EQ(first->title, "Song 0");
    EXPECT_EQ(first->path, "songs/s0.mid");
    EXPECT_EQ(first->artist, "Trad.");
    EXPECT_EQ(first->melodyCode, 1);
    EXPECT_EQ(list.items.at(1)->melodyCode, 10203);
    EXPECT_EQ(list.items.at(1)->artist, "");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list.items.at(i)->requiredScore, 0) << i;
        EXPECT_EQ(list.items.at(i)->lock, 0) << i;
    }
    EXPECT_EQ(list.items.at(3)->requiredScore, 1028);
    EXPECT_EQ(list.items.at(3)->lock, 2);

    // Exactly the 1028 that song 3 requires: reaching the score is enough, while song 4 stays
    // locked.
    AppContext::sharedContext()->setUserScore(1028);
    list.refreshSongLockStatus();
    EXPECT_EQ(list.items.at(3)->lock, 0);
    EXPECT_EQ(list.items.at(4)->lock, 2);
}

TEST_F(PlayListTest, PackedListsWithOrWithoutByteOrderMark) {
    std::vector<uint8_t> text;
    AppContext::readDataFromPath(std::string(MELVARIN_CORE_FIXTURES) + "/playlist_10.txt", text);
    std::string plain(text.begin(), text.end());
    for (const std::string& document : {plain, "\xEF\xBB\xBF" + plain}) {
        writePacked("playlist_en_1.txt", document, ".pls");
        PlayList list;
        ASSERT_TRUE(list.loadPlaylist("playlist_en_1.pls", 1));
        EXPECT_EQ(list.items.count(), 10u);
        // The second argument picks the level: song 0 requires 7200 at level 1 but nothing at
        // level 0.
        EXPECT_EQ(list.items.at(0)->requiredScore, 7200);
    }
}

TEST_F(PlayListTest, DamagedListsLoadNothing) {
    PlayList list;
    EXPECT_FALSE(list.loadPlaylist("missing.txt", 0));
    // In order: no JSON, no name, a number as name, an object in place of the list array, and a
    // name that "bad.txt" does not contain.
    for (const char* text : {"not json", "{\"list\": []}", "{\"name\": 7, \"list\": []}",
                             "{\"name\": \"bad.txt\", \"list\": {}}", "{\"name\": \"ab\", \"list\": []}"}) {
        writeText("bad.txt", text);
        EXPECT_FALSE(list.loadPlaylist("bad.txt", 0)) << text;
        EXPECT_TRUE(list.items.empty());
    }
    // One bad entry does not sink the list: the song without a path and the bare 5 are skipped,
    // and the third is kept. Its melody of 1e30 does not fit an int and is held at INT_MAX.
    writeText("bad.txt",
              "{\"name\": \"bad.txt\", \"list\": [{\"title\": \"x\"}, 5, {\"title\": \"y\", \"path\": "
              "\"y.mid\", \"melody\": 1e30}]}");
    ASSERT_TRUE(list.loadPlaylist("bad.txt", 0));
    ASSERT_EQ(list.items.count(), 1u);
    EXPECT_EQ(list.items.at(0)->melodyCode, INT_MAX);
}

}  // namespace
