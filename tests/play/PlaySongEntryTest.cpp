// The developer entry "play:A:I": the album's song with its lock and lives from the stage counter.
#include <gtest/gtest.h>

#include "dev/DeveloperScenes.h"
#include "play/PlayScene2.h"
#include "play/PlayTestFixture.h"
#include "stage/UserDefault.h"

namespace {

class PlaySongEntryTest : public PlayTest {};

TEST_F(PlaySongEntryTest, OpensTheAlbumSongWithItsLockAndLives) {
    struct Case {
        int stage;  // stored stage counter ("key200": album - 1, song)
        const char* spec;
        const char* title;
        int lock, life;
    } cases[] = {
        {209, "play:3:9", "Yankee Doodle", kLockDue, 4},
        {209, "play:3:8", nullptr, kLockOpen, 20},
        {209, "play:4:0", nullptr, kLockLocked, 4},
        {3, "play:1:3", nullptr, kLockDue, 7},  // the first album's fourth song
        {3, "play:1:9", nullptr, kLockLocked, 5},
    };
    // The counter 209 means album index 2 and song 9, which the spec writes as play:3:9: albums
    // count from 1, songs from 0. That song is due; the one before it is open and has 20 lives,
    // and a song after it is locked. With 3 the first album's song 3 is due.
    for (const Case& c : cases) {
        stage::UserDefault::shared()->setIntegerForKey("key200", c.stage);
        std::string error;
        stage::Scene* scene = createDeveloperScene(c.spec, error);
        ASSERT_NE(scene, nullptr) << error;
        SongItem* song = AppContext::sharedContext()->currentSong;
        ASSERT_NE(song, nullptr);
        if (c.title) {
            EXPECT_EQ(song->title, c.title);
        }
        EXPECT_EQ(song->lock, c.lock) << c.spec;
        EXPECT_EQ(song->mistakeAllowance, c.life) << c.spec;
        EXPECT_NE(dynamic_cast<PlayScene2*>(scene->getChildren()[0]), nullptr);
    }
}

TEST_F(PlaySongEntryTest, BadArgumentsSayWhy) {
    // In turn: both numbers missing, the song missing, a letter for the album, an album below and
    // above the range, a song above it, and one field too many.
    for (const char* spec :
         {"play", "play:3", "play:x:1", "play:-1:0", "play:99:0", "play:3:99", "play:3:9:1"}) {
        std::string error;
        EXPECT_EQ(createDeveloperScene(spec, error), nullptr) << spec;
        EXPECT_FALSE(error.empty()) << spec;
    }
}

}  // namespace
