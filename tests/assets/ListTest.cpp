// Album and play lists: they parse with the game's readers, their packed twins hold the same document, every
// album has its songs, and every song a list names loads with notes on the melody channel the list gives.
#include <set>

#include "AlbumList.h"
#include "AppContext.h"
#include "AssetFiles.h"
#include "ListDocument.h"
#include "PlayList.h"
#include "SongNotes.h"

namespace assets {

namespace {

const size_t kMinAlbums = 8;
const size_t kMinAlbumSongs = 10;

class ListTest : public AssetTest {
protected:
    void TearDown() override { AppContext::sharedContext()->language = 0; }
};

// Expects every song of the play list to load with its melody; answers the number of songs.
size_t expectSongs(const std::string& list) {
    PlayList playList;
    EXPECT_TRUE(playList.loadSongs(list)) << list << " does not load";
    for (PlayListItem* item : playList.items)
        EXPECT_EQ(melodyProblem(readSong(item->path), item->melodyCode), "") << list << ": " << item->path;
    return playList.items.count();
}

// The "path" of every entry of an album list document.
std::vector<std::string> albumPaths(const std::string& albumList) {
    nlohmann::json document = readListDocument(albumList);
    std::vector<std::string> paths;
    if (!document.is_object() || !document.contains("list") || !document["list"].is_array()) return paths;
    for (const nlohmann::json& album : document["list"]) paths.push_back(jsonText(album, "path"));
    return paths;
}

}  // namespace

TEST_F(ListTest, LevelAlbumsOfEveryLanguageHaveTheirSongs) {
    for (int language : {0, 1, 2}) {
        AppContext::sharedContext()->language = language;
        AlbumList albums;
        ASSERT_TRUE(albums.loadAlbumList()) << "language " << language;
        EXPECT_GE(albums.albums.count(), kMinAlbums) << "language " << language;
        for (AlbumListItem* album : albums.albums) {
            PlayList playList;
            ASSERT_TRUE(playList.loadPlaylist(album->path, album->index)) << album->path;
            EXPECT_GE(playList.items.count(), kMinAlbumSongs) << album->path;
            expectSongs(album->path);
        }
    }
}

TEST_F(ListTest, EveryAlbumListNamesPlayListsWithSongs) {
    std::vector<std::string> lists = assetsEndingWith(".txt");
    std::set<std::string> albums;
    for (const std::string& list : lists) {
        if (!list.starts_with("albumlist_")) continue;
        std::vector<std::string> paths = albumPaths(list);
        EXPECT_FALSE(paths.empty()) << list << " is not an album list";
        for (const std::string& path : paths) {
            EXPECT_GT(expectSongs(path), 0u) << list << ": " << path;
            albums.insert(path);
        }
    }
    EXPECT_GE(albums.size(), kMinAlbums);
}

TEST_F(ListTest, EveryPlayListNamesSongsThatLoad) {
    for (const std::string& list : assetsEndingWith(".txt")) {
        if (list.starts_with("playlist_")) {
            EXPECT_GT(expectSongs(list), 0u) << list;
        }
    }
}

TEST_F(ListTest, PackedTwinsHoldTheSameDocument) {
    for (const std::string& list : assetsEndingWith(".pls")) {
        std::string plain = list.substr(0, list.size() - 4) + ".txt";
        nlohmann::json packed = readListDocument(list);
        EXPECT_FALSE(packed.is_discarded()) << list;
        if (hasAsset(plain)) {
            EXPECT_EQ(packed, readListDocument(plain)) << list;
        }
    }
}

}  // namespace assets
