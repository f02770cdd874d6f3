// The context: levels, song thresholds, stage counter, instruments, user and device, clocks.
#include <chrono>
#include <regex>
#include <thread>

#include "AlbumList.h"
#include "ContextTestFixture.h"
#include "GameApplication.h"
#include "MyExtAPIs.h"
#include "SceneManager.h"
#include "SongItem.h"
#include "screens/SongListViewEx2.h"
#include "screens/SongOnlineSceneEx2.h"
#include "stage/Application.h"
#include "stage/Scene.h"

namespace {

using AppContextTest = ContextTest;

// Asks for the shared context on every call, so it stays right after a test releases the old one.
AppContext* context() {
    return AppContext::sharedContext();
}

TEST_F(AppContextTest, ConstructionTakesLanguageAndConstants) {
    struct Case {
        const char* locale;  // what the host reports
        int language;        // what the context keeps
    };
    for (Case c : {Case{"en_US", 0}, Case{"zh_CN", 1}, Case{"zh_TW", 2}, Case{"fr_FR", 0}}) {
        // The locale is read while the context is built, so it must be set before the release; the
        // next context() call then builds a new one. A locale outside the Chinese ones, such as
        // fr_FR, gives language 0.
        host.language = c.locale;
        AppContext::releaseSharedContext();
        EXPECT_EQ(context()->language, c.language) << c.locale;
    }
    EXPECT_EQ(context()->autoPlayMode, 2);
    EXPECT_EQ(context()->noteLeadTime, 3000);
    EXPECT_EQ(context()->previewLength, 35000);
    EXPECT_EQ(context()->soundBankPath, dir + "/qelimg.tad");
    EXPECT_EQ(context()->getInstrumentMelody(), 131);
    EXPECT_FALSE(stage::FileUtils::shared()->isPopupNotify());
}

TEST_F(AppContextTest, ScoreToLevel) {
    struct Case {
        int language;
        int score;
        int level;
    };
    // The pairs sit one point below a threshold and exactly on it: 7199 is still level 0 and 7200
    // is level 1. The level stops at 10 however high the score, although the score table goes on
    // to 12.
    for (Case c : {Case{0, 0, 0}, Case{0, 7199, 0}, Case{0, 7200, 1}, Case{0, 61199, 1}, Case{0, 61200, 2},
                   Case{0, 2437199, 9}, Case{0, 2437200, 10}, Case{0, 99999999, 10}, Case{1, 14399, 0},
                   Case{1, 14400, 1}, Case{2, 2444400, 10}}) {
        context()->language = c.language;
        EXPECT_EQ(context()->getCurrentLevelByScore(c.score), c.level) << c.language << " " << c.score;
    }
    context()->language = 0;
    // From level 1 on, each gap is 54000 points wider than the one before: 54000, 108000, 162000
    // and so on. That makes level n start at 7200 + 27000 x n x (n - 1), so level 2 starts at
    // 61200.
    const int english[] = {0,       7200,    61200,   169200,  331200,  547200, 817200,
                           1141200, 1519200, 1951200, 2437200, 2977200, 3571200};
    for (int level = 0; level <= 12; ++level) EXPECT_EQ(context()->getScoreByLevel(level), english[level]);
    // The Chinese thresholds checked here lie 7200 above the English ones: 14400 for 7200, and
    // 3578400 for 3571200.
    context()->language = 1;
    EXPECT_EQ(context()->getScoreByLevel(1), 14400);
    EXPECT_EQ(context()->getScoreByLevel(12), 3578400);
    EXPECT_TRUE(context()->isLevelIncrease(14399, 14400));
    // 68399 is one point short of level 2 in this language (61200 + 7200), so the level doesn't
    // rise.
    EXPECT_FALSE(context()->isLevelIncrease(14400, 68399));
}

TEST_F(AppContextTest, SongThresholdsWithinALevel) {
    struct Case {
        int level, index, count;
        int score;
    };
    // In level 0 the first three songs are free and the other seven share the 7200 points: song 3
    // needs 7200 x 1 / 7 = 1028, song 5 needs 7200 x 3 / 7 = 3085, both rounded down. Level 1
    // spreads its 54000 points over all ten songs from its own start: song 2 needs 7200 + 54000 x
    // 2 / 10 = 18000. An empty list gives the level's starting score and must not divide by zero.
    for (Case c : {Case{0, 1, 10, 0}, Case{0, 2, 10, 0}, Case{0, 3, 10, 1028}, Case{0, 5, 10, 3085},
                   Case{0, 9, 10, 7200}, Case{0, 3, 3, 0}, Case{0, 4, 0, 0}, Case{1, 0, 10, 7200},
                   Case{1, 2, 10, 18000}, Case{2, 5, 0, 61200}}) {
        EXPECT_EQ(context()->getScoreByLevelAndSongindex(c.level, c.index, c.count), c.score)
            << c.level << " " << c.index << " " << c.count;
    }
    struct Lock {
        int level, score, count;
        int first;
    };
    // A song opens when the score equals its threshold, so 1028 opens song 3 and makes song 4 the
    // first locked one. The result is -1 when every song is open, and 0 when the score hasn't
    // reached the level at all.
    for (Lock c : {Lock{0, 0, 10, 3}, Lock{0, 1028, 10, 4}, Lock{0, 7200, 10, -1}, Lock{1, 7199, 10, 0},
                   Lock{1, 7200, 10, 1}}) {
        EXPECT_EQ(context()->getFirstLockSongIndexByScore(c.level, c.score, c.count), c.first)
            << c.level << " " << c.score;
    }
}

TEST_F(AppContextTest, StageCounterMovesThroughAlbums) {
    struct Case {
        int counter, steps, songs;
        int next;
    };
    // The hundreds hold the album, counted from 1, and the rest the song, counted from 0. With 5
    // songs 104 is the last, so one step leads to 200. 110 also leads to 200 although that album
    // has 12 songs, so the song part doesn't go past 10.
    for (Case c : {Case{110, 1, 12, 200}, Case{109, 1, 12, 110}, Case{108, 1, 5, 200}, Case{104, 1, 5, 200},
                   Case{103, 1, 5, 104}, Case{100, 1, 1, 200}, Case{205, 1, 9, 206}, Case{207, 1, 9, 208},
                   Case{208, 1, 9, 300}}) {
        context()->setCurrentLevel(c.counter);
        context()->increaseCurrentLevel(c.steps, c.songs);
        EXPECT_EQ(context()->getCurrentLevel(), c.next) << c.counter << " +" << c.steps << " of " << c.songs;
    }
    // A stored counter below the valid range reads as 100, the first song of the first album.
    stage::UserDefault::shared()->setIntegerForKey("key200", -5);
    EXPECT_EQ(context()->getCurrentLevel(), 100);
}

TEST_F(AppContextTest, ScoresAreStoredAndAdded) {
    context()->setUserScore(1000);
    EXPECT_EQ(context()->getUserScore(), 1000);
    EXPECT_EQ(context()->addUserScore(95, 3), 1000 + 17);  // int(95 x 1.2 x 3 / 20) = int(17.1)
    // The sum is already in the preferences under key100 without a separate save.
    EXPECT_EQ(stage::UserDefault::shared()->getIntegerForKey("key100"), 1017);
    EXPECT_TRUE(exists("game2.sht"));
}

TEST_F(AppContextTest, InstrumentTableAndGroups) {
    EXPECT_EQ(AppContext::getInstrumentCount(), 15);
    EXPECT_EQ(AppContext::getInstrumentByIndex(2), 128);
    // Valid indexes run from 0 to 14; on either side of them the instrument is 0.
    EXPECT_EQ(AppContext::getInstrumentByIndex(15), 0);
    EXPECT_EQ(AppContext::getInstrumentByIndex(-1), 0);
    EXPECT_EQ(AppContext::getIndexByInstrument(138), 14);
    // An id outside the table gives index 0, so the result alone can't tell it from the first
    // entry. 108 is such an id: it has no icon, yet it counts as a sound bank.
    EXPECT_EQ(AppContext::getIndexByInstrument(108), 0);
    EXPECT_EQ(AppContext::getInstrumentIcon(108), nullptr);
    EXPECT_STREQ(AppContext::getInstrumentIcon(128), "music_drum.png");
    EXPECT_STREQ(AppContext::getInstrumentNameByIndex(7), "Electric Guitar");
    EXPECT_STREQ(AppContext::getInstrumentNameByIndex(99), "");
    EXPECT_TRUE(AppContext::isSoundBank(108));
    EXPECT_FALSE(AppContext::isFluteStyle(108));
    EXPECT_TRUE(AppContext::isFluteStyle(130));
    // The groups split indexes 1 to 14 without a gap, each one larger than the last. Index 0 is in
    // none of them, and a group number past the end gives an empty list.
    EXPECT_EQ(AppContext::getInstrumentGroupByIndex(0), (std::vector<int>{1, 2}));
    EXPECT_EQ(AppContext::getInstrumentGroupByIndex(1), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(AppContext::getInstrumentGroupByIndex(2), (std::vector<int>{6, 7, 8, 9}));
    EXPECT_EQ(AppContext::getInstrumentGroupByIndex(3), (std::vector<int>{10, 11, 12, 13, 14}));
    EXPECT_TRUE(AppContext::getInstrumentGroupByIndex(4).empty());
    // The first argument is the language. Level 10 in English starts at 2437200, which is the
    // score instrument 138, at index 14 in this group, needs in the next test.
    EXPECT_EQ(AppContext::getInstrumentGroupLevel(0, 3), 10);
    EXPECT_EQ(AppContext::getInstrumentGroupLevel(1, 3), 12);
}

TEST_F(AppContextTest, InstrumentUnlocks) {
    struct Case {
        int language, id, score;
        bool open;
    };
    // The limits are level starts: 128 opens at level 4 in English (331200) but at level 6 in
    // Chinese (817200 + 7200 = 824400). Ids 0, 131 and 5 need no score.
    for (Case c :
         {Case{0, 0, 0, true}, Case{0, 131, 0, true}, Case{0, 128, 331199, false}, Case{0, 128, 331200, true},
          Case{0, 138, 2437199, false}, Case{0, 138, 2437200, true}, Case{1, 128, 824399, false},
          Case{1, 128, 824400, true}, Case{1, 138, 3578400, true}, Case{0, 5, 0, true}}) {
        context()->language = c.language;
        EXPECT_EQ(context()->isInstruemntUnlocked(c.id, c.score, c.language), c.open)
            << c.language << " " << c.id << " " << c.score;
    }
    // In this mode no score opens 128, while 131, the default melody instrument, stays open.
    context()->unlockMode = 1;
    EXPECT_FALSE(context()->isInstruemntUnlocked(128, 99999999, 0));
    EXPECT_TRUE(context()->isInstruemntUnlocked(131, 0, 0));
}

TEST_F(AppContextTest, LevelNamesAreClampedAndLocalised) {
    writeText("strings_en.txt", "\xEF\xBB\xBF{\"pianolevel0\": \"Beginner\", \"pianolevel11\": \"Grand\"}");
    // Levels are clamped to 0 to 11 before the lookup, so -3 reads pianolevel0 and 12 reads
    // pianolevel11. Level 5 has no entry in the file and falls back to the default text.
    EXPECT_EQ(AppContext::getLevelName(-3), "Beginner");
    EXPECT_EQ(AppContext::getLevelName(12), "Grand");
    EXPECT_EQ(AppContext::getLevelName(5), "Vellum Keys");
    EXPECT_STREQ(AppContext::LOCALIZE_STRING("missing", "fallback"), "fallback");
}

TEST_F(AppContextTest, UserNameAndPublisherId) {
    EXPECT_FALSE(context()->isUserNameSet());
    unsigned hash = myextapis::MyExtAPIs::generateHash("melvarin", 8);
    EXPECT_EQ(context()->getUserName(), "Vellum Keys " + std::to_string(hash));
    EXPECT_FALSE(context()->isUserNameSet());  // the default is not stored

    context()->setAdsPublishId("0123456789abcdef");
    // An id of 16 characters is kept as given, and storing it must not make the user name count as
    // set.
    EXPECT_EQ(context()->getAdsPublishId(), "0123456789abcdef");
    EXPECT_FALSE(context()->isUserNameSet());
    context()->setAdsPublishId("short");
    // The five-character id is refused. The 15 characters returned show that it neither took
    // effect nor left the previous id of 16 in place.
    EXPECT_EQ(context()->getAdsPublishId().size(), 15u);

    context()->setUserName("Ada");
    EXPECT_EQ(context()->getUserName(), "Ada");
    context()->showAds(true);
    context()->adsEnabled = false;
    context()->showAds(false);
    ASSERT_FALSE(host.calls.empty());
    EXPECT_NE(host.calls.back().find("showAds"), std::string::npos);
    EXPECT_NE(host.calls.back().find(context()->getAdsPublishId()), std::string::npos);
}

// An application object on a given platform.
class PlatformApplication : public stage::Application {
public:
    // Constructing the object is enough for getPlatformCode to find it, as that call takes no
    // argument.
    explicit PlatformApplication(stage::TargetPlatform platform) : platform_(platform) {}
    bool onLaunch() override { return true; }
    void onEnterBackground() override {}
    void onEnterForeground() override {}
    stage::TargetPlatform getTargetPlatform() override { return platform_; }

private:
    stage::TargetPlatform platform_;  // what it reports
};

TEST_F(AppContextTest, DeviceCodeFollowsThePlatformAndIsAndroidByDefault) {
    // The engine's own code for the platform the program stands in for.
    EXPECT_EQ(static_cast<int>(stage::Application::builtPlatform()), 3);
    EXPECT_EQ(AppContext::getPlatformCode(), 1);  // no application object yet
    {
        // The game's own application object gives the same code as having none.
        GameApplication game;
        EXPECT_EQ(AppContext::getPlatformCode(), 1);
    }
    // These are the game's codes, not the engine's numbers. Linux gives 0, so the Android default
    // covers a missing application object but not every other platform.
    const std::pair<stage::TargetPlatform, int> cases[] = {{stage::TargetPlatform::Android, 1},
                                                           {stage::TargetPlatform::IPad, 2},
                                                           {stage::TargetPlatform::IPhone, 3},
                                                           {stage::TargetPlatform::Linux, 0}};
    for (const auto& [platform, code] : cases) {
        // The object lives for one pass, so each platform is asked for with only its own
        // application present.
        PlatformApplication app(platform);
        EXPECT_EQ(AppContext::getPlatformCode(), code) << static_cast<int>(platform);
    }
}

TEST_F(AppContextTest, AppendInfoAndLanguageExtension) {
    // The remove digit is left open and all else is fixed. The match must cover the whole string,
    // so an extra field would fail too.
    std::regex english("language=EN&device=1&version=206&remove=[0-9]&appid=10");
    EXPECT_TRUE(std::regex_match(context()->getHttpAppendInfo(), english)) << context()->getHttpAppendInfo();
    context()->language = 2;
    EXPECT_STREQ(context()->getLanguageExt(), "CN");
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test.
    EXPECT_EQ(context()->getHttpAppendInfo().rfind("language=CN&", 0), 0u);
}

TEST_F(AppContextTest, ClocksAreMonotonicSecondsAndFull64BitTicks) {
    // Sleeping uses no processor time, so a processor clock would not move here.
    double before = AppContext::getCurrentTimeFloat();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // The limit is 5 ms below the sleep, which leaves room for rounding in the clock.
    EXPECT_GE(AppContext::getCurrentTimeFloat() - before, 0.025);

    // This tick is above 4294967295, the most 32 bits can hold. Cut to 32 bits it would give
    // 705032.827 seconds in place of 5000000.123.
    host.tick = 5'000'000'123;
    EXPECT_DOUBLE_EQ(AppContext::getCurrentTimeFloatEx(), 5'000'000.123);
}

TEST_F(AppContextTest, OpeningAMidiFileShowsTheBrowserWithThePath) {
    context()->openMidiFile(nullptr);
    context()->openMidiFile("");
    // A frame is stepped so that a scene wrongly opened for a null or empty path would have
    // appeared by the check.
    stage::Director::shared()->stepFrame(0.016f);
    EXPECT_EQ(stage::Director::shared()->getRunningScene(), nullptr);

    // The browser reads the path while it is built; the path is gone afterwards.
    context()->openMidiFile("/sdcard/song.mid");
    EXPECT_EQ(context()->getOpenMidiFile(), "");
    for (int frame = 0; frame < 10; ++frame) stage::Director::shared()->stepFrame(0.016f);  // lists delivered
    stage::Scene* running = stage::Director::shared()->getRunningScene();
    ASSERT_NE(running, nullptr);
    // The browser is the scene's first child; the cast gives null if some other screen was opened.
    auto* browser = dynamic_cast<SongOnlineSceneEx2*>(running->getChildren().at(0));
    ASSERT_NE(browser, nullptr);
    ASSERT_NE(browser->getSubPane(), nullptr);
    SongItem* first =
        browser->getSubPane()->getSongItemByIndex(3, 0);  // after the header and two special rows
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->localPath, "/sdcard/song.mid");
}

TEST_F(AppContextTest, FileNamesAndRecordingsList) {
    EXPECT_EQ(AppContext::getFileName("/sdcard/midi/a b.mid"), "a b.mid");
    EXPECT_EQ(AppContext::getFileName("plain.mid"), "plain.mid");
    EXPECT_EQ(AppContext::getRecordSongFileList(), dir + "recordsong.pls");
}

// An album list whose first album's play list has 10 songs.
class NextUnlockedSongTest : public ContextTest {
protected:
    // The base set-up runs first, because the files written here need the test's directory.
    void SetUp() override {
        ContextTest::SetUp();
        writePacked("albumlist_1_en.txt",
                    "\xEF\xBB\xBF{\"list\": [{\"title\": \"First\", \"path\": \"level0.txt\"}, "
                    "{\"title\": \"Second\", \"path\": \"level1.txt\"}]}",
                    ".pls");
        std::string songs;
        for (int i = 0; i < 10; ++i)
            songs += std::string(i ? "," : "") + "{\"title\": \"Song " + std::to_string(i) +
                     "\", \"path\": \"s.mid\"}";
        // Only the first album gets a play list. level1.txt is named in the album list but never
        // written, which the last case of the test relies on.
        writeText("level0.txt", "{\"name\": \"level0.pls\", \"list\": [" + songs + "]}");
    }
};

TEST_F(NextUnlockedSongTest, NamesTheSongTheNewScoreOpened) {
    std::string title;
    // The score passes 1028, so song 3 is the first locked song before and no longer after; its
    // title is the one reported.
    EXPECT_TRUE(context()->getNextUnlockedSong(title, 1000, 1100));  // song 3 needs 1028
    EXPECT_EQ(title, "Song 3");
    // Emptied so that the final check proves the three failing calls leave the title alone.
    title.clear();
    EXPECT_FALSE(context()->getNextUnlockedSong(title, 100, 500));    // still song 3 locked
    // 7200 lies between the two scores. Rising to a new level reports no song, even though songs
    // open on the way.
    EXPECT_FALSE(context()->getNextUnlockedSong(title, 7000, 7300));  // level rose
    EXPECT_FALSE(context()->getNextUnlockedSong(title, 7300, 8000));  // album 1 has no play list
    EXPECT_EQ(title, "");
}

}  // namespace
