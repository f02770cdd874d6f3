// Album lists: which file each language reads, the album limit, titles and damaged documents.
#include "AlbumList.h"
#include "ContextTestFixture.h"

namespace {

using AlbumListTest = ContextTest;

// The UTF-8 byte order mark, put before a document's text so that a test controls whether the list
// starts with one.
const std::string kBom = "\xEF\xBB\xBF";

// Returns a fixture file's bytes unchanged, so the text can be packed again under the name a test
// needs.
std::string fixture(const std::string& name) {
    std::vector<uint8_t> bytes;
    AppContext::readDataFromPath(std::string(MELVARIN_CORE_FIXTURES) + "/" + name, bytes);
    return std::string(bytes.begin(), bytes.end());
}

TEST_F(AlbumListTest, ReadsAtMostTwelveAlbumsWithLevelTitles) {
    writePacked("albumlist_1_en.txt", kBom + fixture("albumlist_15.txt"), ".pls");
    AlbumList list;
    ASSERT_TRUE(list.loadAlbumList());
    // The limit cuts the list off after index 11, so the last album checked below is the last one
    // kept.
    ASSERT_EQ(list.albums.count(), 12u);
    EXPECT_EQ(list.albums.at(0)->index, 0);
    EXPECT_EQ(list.albums.at(0)->title, "Piano Level : 0");
    EXPECT_EQ(list.albums.at(0)->description, "first");
    EXPECT_EQ(list.albums.at(11)->index, 11);
    EXPECT_EQ(list.albums.at(11)->path, "playlist_11.txt");
    EXPECT_EQ(list.albums.at(11)->description, "");
}

TEST_F(AlbumListTest, EachLanguageReadsItsOwnList) {
    struct Case {
        int language;
        bool testMode;
        const char* file;  // the list that holds the one album
        bool packed;
    };
    // The album's path repeats the name of its file, so a list read from the wrong file shows in
    // the path check. Language 0 has a second, unpacked list for test mode.
    for (Case c :
         {Case{0, false, "albumlist_1_en.txt", true}, Case{0, true, "albumlist_1_en_temp.txt", false},
          Case{1, false, "albumlist_1.txt", true}, Case{2, false, "albumlist_1_t.txt", true}}) {
        SCOPED_TRACE(c.file);
        std::string text =
            kBom + "{\"list\": [{\"title\": \"t\", \"path\": \"" + std::string(c.file) + "\"}]}";
        if (c.packed)
            writePacked(c.file, text, ".pls");
        else
            writeText(c.file, text);
        AppContext::sharedContext()->language = c.language;
        AppContext::sharedContext()->songTestMode = c.testMode;
        AlbumList list;
        ASSERT_TRUE(list.loadAlbumList());
        ASSERT_EQ(list.albums.count(), 1u);
        EXPECT_EQ(list.albums.at(0)->path, c.file);
        // Each pass removes its list so that it can't satisfy the next one. The second name swaps
        // the last four characters: albumlist_1.txt gives albumlist_1.pls, the packed form.
        // Removing a file that isn't there does no harm.
        std::filesystem::remove(dir + c.file);
        std::filesystem::remove(dir + std::string(c.file).replace(std::string(c.file).size() - 4, 4, ".pls"));
    }
}

TEST_F(AlbumListTest, OpeningBraceIsKeptWithoutAByteOrderMark) {
    writePacked("albumlist_1_en.txt",
                "{\"list\": [{\"title\": \"t\", \"path\": \"p.txt\"}]} padding to fifty bytes", ".pls");
    AlbumList list;
    EXPECT_FALSE(list.loadAlbumList());  // trailing text is invalid JSON
    // Trailing spaces are valid JSON, unlike the words above. The load therefore succeeds only if
    // the opening brace survives, which it wouldn't if three bytes were dropped without a mark
    // being there.
    writePacked("albumlist_1_en.txt", "{\"list\": [{\"title\": \"t\", \"path\": \"p.txt\"}]}            ",
                ".pls");
    ASSERT_TRUE(list.loadAlbumList());
    EXPECT_EQ(list.albums.count(), 1u);
}

TEST_F(AlbumListTest, DamagedListsLoadNothing) {
    // One list takes every load in turn, so albums kept from an earlier document would push the
    // count past one.
    AlbumList list;
    EXPECT_FALSE(list.loadAlbumList());  // missing
    for (const char* text :
         {"[1, 2, 3] and some more text to pass fifty bytes",
          "{\"list\": 5}                    "
          "                               ",
          "{\"list\": [{\"title\": \"no path\"}, {\"path\": 3}, 7, {\"title\": \"ok\", \"path\": "
          "\"x.txt\"}]}"}) {
        writePacked("albumlist_1_en.txt", kBom + text, ".pls");
        list.loadAlbumList();
        EXPECT_LE(list.albums.count(), 1u) << text;
    }
    // Of the last document's four entries only the fourth has a text path. Its index is 0, not 3,
    // because skipped entries take no number.
    ASSERT_EQ(list.albums.count(), 1u);
    EXPECT_EQ(list.albums.at(0)->index, 0);
    EXPECT_EQ(list.albums.at(0)->path, "x.txt");
}

TEST_F(AlbumListTest, LocalisedTitleIsNeverUsedAsAFormat) {
    // Passed to printf, %s and %n would reach for arguments nobody supplies. Only %d may be
    // replaced, here by album index 3.
    writeText("strings_en.txt", kBom + "{\"piano_level_album\": \"%s Stufe %d %n\"}");
    writePacked("albumlist_1_en.txt", kBom + fixture("albumlist_15.txt"), ".pls");
    AlbumList list;
    ASSERT_TRUE(list.loadAlbumList());
    EXPECT_EQ(list.albums.at(3)->title, "%s Stufe 3 %n");
}

}  // namespace
