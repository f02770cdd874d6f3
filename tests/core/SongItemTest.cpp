// Songs of the catalogue: local paths confined to the writable directory, server addresses,
// downloads and statistics requests against a loopback song server, deferred events.
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "CatalogueTestSupport.h"
#include "SongItem.h"

namespace {

class SongItemTest : public CatalogueTest {
protected:
    // An online song with `id` reporting to `receiver`, held until the test ends.
    SongItem* onlineSong(const std::string& id, OnlineSongDelegate* receiver) {
        SongItem* song = keep(SongItem::create());
        song->setSongId(id);
        song->setOnlineSongDelegate(receiver);
        return song;
    }
};

// 100 bytes of a song file (packed files need at least 50).
std::string songBytes() {
    std::string bytes = "MThd";
    for (int i = 0; bytes.size() < 100; ++i) bytes += char('a' + i % 26);
    return bytes;
}

TEST_F(SongItemTest, LocalPathsComeFromSafeIdsInsideTheWritableDirectory) {
    struct Case {
        std::string id;        // server id
        std::string expected;  // path under the writable directory; empty: refused
    };
    const std::vector<Case> cases = {
        {"songs/abc.mid", "songsabc.sht"},
        {"abc.mid", "abc.sht"},
        {"../midi/abc.mid", "midiabc.sht"},  // the server's mark for a song outside songs/
        {"a/b/c.mid", "ab/c.sht"},           // only the first "/" goes
        {"../../etc/passwd.mid", ""},
        {"songs/../../x.mid", ""},
        {"/etc/x.mid", ""},
        {"./a.mid", ""},
        {"songs//a.mid", ""},
        {"x\\..\\y.mid", ""},
        {"a\nb.mid", ""},
        {"ab", ""},
        {"songs/a", ""},
        {".mid", ""},
        {"a.mi", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        SongItem* song = onlineSong(c.id, nullptr);
        EXPECT_EQ(song->getLocalPath(), c.expected.empty() ? "" : dir + c.expected);
        EXPECT_FALSE(song->isReady());
    }
    // Special entries and online albums keep the path they were given.
    for (int source : {kSourceSpecial, kSourceOnlineAlbum}) {
        SongItem* entry = onlineSong("../../x.mid", nullptr);
        entry->source = source;
        entry->localPath = "lists/album.pls";
        EXPECT_EQ(entry->getLocalPath(), "lists/album.pls");
    }
}

TEST_F(SongItemTest, ServerAddressesEncodeTheId) {
    SongItem* song = onlineSong("my song?x=1&y.mid", nullptr);
    EXPECT_EQ(song->getHttpUrl(), bandRoot() + "songs/my%20song%3Fx%3D1%26y.mid");
    song->setSongId("../other/a.mid");
    EXPECT_EQ(song->getHttpUrl(), bandRoot() + "other/a.mid");

    std::string digit = nextRandomDigit();
    SongItem* album = onlineSong("a&b=c", nullptr);
    album->source = kSourceOnlineAlbum;
    EXPECT_EQ(album->getHttpUrl(),
              bandRoot() + "getAlbum.php?album=a%26b%3Dc&language=EN&device=1&version=206&remove=" + digit +
                  "&appid=10");
}

TEST_F(SongItemTest, DownloadSavesAPackedFileThenCountsTheDownload) {
    server.reply("/piano/band_db/songs/abc.mid", 200, songBytes());
    server.reply("/piano/band_db/song_stat_ex.php", 200, "");
    SongItem* song = onlineSong("abc.mid", &events);
    EXPECT_EQ(song->downloadSong(), 0);
    EXPECT_EQ(song->downloadSong(), 1);  // one download at a time
    ASSERT_TRUE(runUntil([&] { return !events.seen.empty() && server.requestCount() == 2; }));
    EXPECT_EQ(events.seen, (std::vector<std::pair<int, int>>{{kSongDownloaded, 0}}));
    std::vector<uint8_t> payload;
    ASSERT_GT(AppContext::readPackedDataFromFile(dir + "abc.sht", payload), 0);
    EXPECT_EQ(std::string(payload.begin(), payload.end()), songBytes());
    std::vector<LoopbackServer::Seen> requests = server.requests();
    EXPECT_EQ(requests[0].target, "/piano/band_db/songs/abc.mid");
    EXPECT_EQ(requests[1].target, "/piano/band_db/song_stat_ex.php?songFile=abc%2Emid&download=1");
    EXPECT_TRUE(song->isReady());
    EXPECT_EQ(song->downloadSong(), 1);
}

TEST_F(SongItemTest, FailedDownloadsReportEventFourAndLeaveNoFile) {
    struct Case {
        const char* name;  // what goes wrong
        std::string id;    // the song's id
        int status;        // the server's status for it
        std::string body;  // the server's body for it
        bool network;      // the device is online
        bool host;         // the song database is configured
        int value;         // expected value of event 4
        size_t requests;   // requests that reach the server
    };
    const std::vector<Case> cases = {
        {"not found", "a.mid", 404, "missing", true, true, 0, 1},
        {"too short to pack", "b.mid", 200, "short", true, true, 0, 1},
        {"offline", "c.mid", 200, songBytes(), false, true, 1, 0},
        {"no server configured", "d.mid", 200, songBytes(), true, false, 1, 0},
        {"path traversal", "../../outside.mid", 200, songBytes(), true, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.reply("/piano/band_db/songs/" + c.id, c.status, c.body);
        host.network = c.network;
        if (!c.host) unsetenv("MELVARIN_SONGDB_URL");
        SongEvents seen;
        size_t before = server.requestCount();
        SongItem* song = onlineSong(c.id, &seen);
        EXPECT_EQ(song->downloadSong(), c.requests > 0 ? 0 : 1);
        ASSERT_TRUE(runUntil([&] { return !seen.seen.empty(); }));
        EXPECT_EQ(seen.seen, (std::vector<std::pair<int, int>>{{kSongDownloadFailed, c.value}}));
        EXPECT_EQ(server.requestCount() - before, c.requests);
        if (!song->getLocalPath().empty()) {
            EXPECT_FALSE(std::filesystem::exists(song->getLocalPath()));
        }
        song->clearOnlineSongDelegate(&seen);
        setenv("MELVARIN_SONGDB_URL", server.root().c_str(), 1);
    }
    EXPECT_FALSE(
        std::filesystem::exists(std::filesystem::path(dir).parent_path().parent_path() / "outside.sht"));
}

TEST_F(SongItemTest, StatusAndMelodyRequests) {
    server.reply("/piano/band_db/song_stat_ex.php", 200, "ok");
    SongItem* song = onlineSong("a b.mid", &events);
    EXPECT_EQ(song->setVerifyStatus(10), 0);
    EXPECT_EQ(song->setChannel(2), 1);  // one request at a time
    ASSERT_TRUE(runUntil([&] { return !events.seen.empty(); }));
    EXPECT_EQ(events.seen.back(), std::make_pair(int(kSongStatusSet), 0));
    EXPECT_EQ(song->status, 10);

    server.reply("/piano/band_db/song_stat_ex.php", 500, "");
    events.seen.clear();
    EXPECT_EQ(song->setChannel(2), 0);
    ASSERT_TRUE(runUntil([&] { return !events.seen.empty(); }));
    EXPECT_EQ(events.seen.back(), std::make_pair(int(kSongChannelFailed), 0));
    EXPECT_EQ(song->melodyCode, 0);
    std::vector<LoopbackServer::Seen> requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].target, "/piano/band_db/song_stat_ex.php?songFile=a%20b%2Emid&setStatus=11");
    EXPECT_EQ(requests[1].target, "/piano/band_db/song_stat_ex.php?songFile=a%20b%2Emid&setMelody=3");

    host.network = false;
    EXPECT_EQ(song->setVerifyStatus(3), 1);
}

TEST_F(SongItemTest, EventsWaitATenthOfASecondAndTheLatestWins) {
    SongItem* song = onlineSong("a.mid", &events);
    song->notifyDelegate(kSongStatusSet, 0);
    song->notifyDelegate(kSongDownloadFailed, 1);
    step(0.05f);
    EXPECT_TRUE(events.seen.empty());
    step(0.1f);
    EXPECT_EQ(events.seen, (std::vector<std::pair<int, int>>{{kSongDownloadFailed, 1}}));
}

TEST_F(SongItemTest, AScreenGoneBeforeTheAnswerHearsNothing) {
    server.reply("/piano/band_db/songs/a.mid", 200, songBytes(), true);
    auto screen = std::make_unique<SongEvents>();
    SongItem* song = onlineSong("a.mid", screen.get());
    ASSERT_EQ(song->downloadSong(), 0);
    ASSERT_TRUE(runUntil([&] { return server.requestCount() == 1; }));
    // The screen goes away while the answer is on its way; ASan reports any later call.
    song->clearOnlineSongDelegate(screen.get());
    screen.reset();
    server.release();
    ASSERT_TRUE(runUntil([&] { return song->isReady(); }));
    step(0.2f);
    // Clearing for another receiver leaves the current one in place.
    song->setOnlineSongDelegate(&events);
    song->clearOnlineSongDelegate(nullptr);
    EXPECT_EQ(song->getOnlineSongDelegate(), &events);
}

}  // namespace
