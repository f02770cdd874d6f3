// The earlier main and start menus: the rate prompt's window per menu, the launch counter, their
// demo songs and taps, "Start Game" of each, the start song drawn from a list that may hold nothing,
// and the packing tools' files reading back through the packed-file reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "AlbumList.h"
#include "MyMessageBox.h"
#include "MySpriteEx.h"
#include "PianoPlayer.h"
#include "PlayList.h"
#include "firstgen/MainMenuScene.h"
#include "firstgen/StartScene.h"
#include "notes/HitSprite.h"
#include "notes/NoteSpriteManager.h"
#include "play/PlayScene2.h"
#include "play/PlaySceneSolo2.h"
#include "screens/AchievementLayer.h"
#include "screens/ScreenTestSupport.h"
#include "screens/SongOnlineSceneEx2.h"
#include "stage/FileUtils.h"
#include "stage/LabelBMFont.h"
#include "stage/UserDefault.h"

namespace {

// Opens a fresh menu of one kind as the running scene.
using MenuOpener = std::function<stage::Scene*()>;

struct MenuKind {
    const char* name;  // for the trace
    MenuOpener open;   // the menu's scene
    int maxPrompts;    // prompts earlier in the run that still allow one
    int maxLaunches;   // the last launch count that prompts
    int adsScore;      // the total score the advertising needs to exceed
};

const MenuKind kMenus[] = {{"MainMenuScene", &MainMenuScene::scene, 1, 2, 1200},
                           {"StartScene", &StartScene::scene, 0, 5, 600}};

class FirstMenusTest : public ScreenTest {
protected:
    PhoneApplication application;
    DemoMenuLayer* menu = nullptr;

    void SetUp() override {
        ScreenTest::SetUp();
        // Rated already, unless a test says otherwise: the rate prompt is modal and takes the touches.
        stage::UserDefault::shared()->setIntegerForKey("key6666", 1);
    }

    // Runs the menu of `kind` in a window of width x height.
    void openMenu(const MenuKind& kind, float width = 480, float height = 800) {
        view.setFrameSize(width, height);
        stage::Director::shared()->runWithScene(kind.open());
        frames(2);
        menu = findNode<DemoMenuLayer>(stage::Director::shared()->getRunningScene());
        ASSERT_NE(menu, nullptr);
    }
    // A new process as far as the menu can tell: no scene running, a new context (settings kept).
    void relaunch() {
        stage::Director::shared()->reset();
        stage::Director::shared()->setOpenGLView(&view);
        AppContext::releaseSharedContext();
    }
    // The scene switched to holds a T, once the switch is over.
    template <class T>
    T* shown() {
        frames(40);
        return findNode<T>(stage::Director::shared()->getRunningScene());
    }
    // A relaunch with the launch counter and the rated flag at the values given.
    void relaunchWith(int launches, int rated) {
        relaunch();
        stage::UserDefault::shared()->setIntegerForKey("key888", launches);
        stage::UserDefault::shared()->setIntegerForKey("key6666", rated);
    }
    static int setting(const char* key) { return stage::UserDefault::shared()->getIntegerForKey(key, 0); }
    static PianoPlayer* player() { return AppContext::sharedContext()->sharePianoPlayer(); }
};

// Whether a node under `root` is a bitmap-font label of `text`.
bool hasFontLabel(stage::Node* root, const std::string& text) {
    return findNode<stage::LabelBMFont>(
        root, [&](stage::LabelBMFont* label) { return label->getString() == text; });
}

TEST_F(FirstMenusTest, TitlesAndTopStripsFollowTheEditionLanguageAndInstrument) {
    struct Case {
        const MenuKind& kind;
        int appId, language, instrument;
        bool instrumentChoice;
        bool fluteName;     // "芬维斯" in the title font
        bool reedStar;      // the reed picture's star, turned 45 degrees
        bool appTitle;      // the app's title as a button, with the subtitle while the choice is offered
        bool meter;         // the level meter instead of the keyboard picture
        const char* start;  // the "Start Game" caption
    };
    const Case cases[] = {
        {kMenus[0], 2, 1, 0, true, true, false, false, false, "开始游戏"},
        {kMenus[0], 3, 0, 131, true, false, true, false, true, "Start Game"},
        {kMenus[0], 10, 2, 0, true, false, false, false, false, "开始游戏"},
        {kMenus[1], 2, 2, 0, true, true, false, false, true, "开始游戏"},
        {kMenus[1], 3, 0, 0, false, false, true, false, false, "Start Game"},
        {kMenus[1], 10, 0, 0, true, false, false, true, true, "Start Game"},
        {kMenus[1], 10, 0, 0, false, false, false, true, false, "Start Game"},
        {kMenus[1], 0, 0, 0, true, false, false, false, true, "Start Game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind.name) + " app " + std::to_string(c.appId) + " language " +
                     std::to_string(c.language) + " choice " + std::to_string(c.instrumentChoice));
        relaunch();
        AppContext* context = AppContext::sharedContext();
        context->appId = c.appId;
        context->language = c.language;
        context->instrumentChoice = c.instrumentChoice;
        context->setInstrument(c.instrument);
        openMenu(c.kind);
        auto* first = static_cast<FirstMenuLayer*>(menu);
        EXPECT_EQ(hasFontLabel(menu, "芬维斯"), c.fluteName);
        EXPECT_EQ(findNode<MySpriteEx>(
                      menu, [](MySpriteEx* sprite) { return sprite->getRotation() == 45; }) != nullptr,
                  c.reedStar);
        EXPECT_EQ(hasFontLabel(menu, context->appTitle), c.appTitle);
        std::vector<std::string> labels = labelsOf(menu);
        bool subtitle =
            std::find(labels.begin(), labels.end(),
                      AppContext::LOCALIZE_STRING("app_name_sub", "- Piano,Guitar,Sax...")) != labels.end();
        EXPECT_EQ(subtitle, c.appTitle && c.instrumentChoice);
        EXPECT_EQ(first->getLevelMeter() != nullptr, c.meter);
        MyButton* start = &c.kind == &kMenus[0] ? static_cast<MainMenuScene*>(menu)->getStartButton()
                                                : static_cast<StartScene*>(menu)->getStartButton();
        std::string shown = start->getFontLabel() ? start->getFontLabel()->getString()
                                                  : start->getTrueTypeLabel()->getString();
        EXPECT_EQ(shown, c.start);
    }
}

TEST_F(FirstMenusTest, TheLogoFollowsTheLanguageAndPlatform) {
    EXPECT_STREQ(FirstMenuLayer::logoPicture(), "app_logo_melvarin.png");  // English on Android
    AppContext::sharedContext()->language = 1;
    EXPECT_STREQ(FirstMenuLayer::logoPicture(), "applogo.png");
    AppContext::sharedContext()->language = 2;
    EXPECT_STREQ(FirstMenuLayer::logoPicture(), "applogo_t.png");
}

TEST_F(FirstMenusTest, TheRatePromptKeepsToEachMenusWindow) {
    for (const MenuKind& kind : kMenus) {
        for (int launches : {0, 1, 2, 3, 5, 6}) {
            for (int earlier : {0, 1, 2}) {
                for (int rated : {0, 1}) {
                    SCOPED_TRACE(std::string(kind.name) + ": " + std::to_string(launches) + " launches, " +
                                 std::to_string(earlier) + " prompts, rated " + std::to_string(rated));
                    relaunchWith(launches, rated);
                    AppContext::sharedContext()->ratePromptCount = earlier;
                    openMenu(kind);
                    bool expected = launches >= 1 && launches <= kind.maxLaunches &&
                                    earlier <= kind.maxPrompts && rated == 0;
                    EXPECT_EQ(findNode<MyMessageBox>(menu) != nullptr, expected);
                    EXPECT_EQ(setting("key888"), launches + 1);
                }
            }
        }
    }
}

TEST_F(FirstMenusTest, OnlyTheFirstLayoutOfALaunchCountsAndPrompts) {
    for (const MenuKind& kind : kMenus) {
        SCOPED_TRACE(kind.name);
        relaunchWith(1, 0);
        openMenu(kind);
        EXPECT_NE(findNode<MyMessageBox>(menu), nullptr);
        openMenu(kind);
        EXPECT_EQ(findNode<MyMessageBox>(menu), nullptr);
        EXPECT_EQ(setting("key888"), 2);
    }
}

TEST_F(FirstMenusTest, AdvertisingIsAskedForOnlyAboveEachMenusScore) {
    for (const MenuKind& kind : kMenus) {
        for (int above : {0, 1}) {
            SCOPED_TRACE(std::string(kind.name) + " above " + std::to_string(above));
            relaunch();
            AppContext::sharedContext()->setUserScore(kind.adsScore + above);
            host.calls.clear();
            openMenu(kind);
            bool asked = std::any_of(host.calls.begin(), host.calls.end(),
                                     [](const std::string& call) { return call.rfind("showAds 1", 0) == 0; });
            EXPECT_EQ(asked, above == 1);
        }
    }
}

TEST_F(FirstMenusTest, YesRatesAndTheNextLaunchDoesNotAsk) {
    for (const MenuKind& kind : kMenus) {
        SCOPED_TRACE(kind.name);
        relaunchWith(1, 0);
        openMenu(kind);
        MyMessageBox* box = findNode<MyMessageBox>(menu);
        ASSERT_NE(box, nullptr);
        press(box->getSecondButton());  // "Yes"
        EXPECT_EQ(setting("key6666"), 1);
        relaunch();
        openMenu(kind);
        EXPECT_EQ(findNode<MyMessageBox>(menu), nullptr);
    }
}

TEST_F(FirstMenusTest, EachMenuPlaysItsDemoAndATapPlaysTheComingChordUnderEveryFinger) {
    // The start menu draws from a list of one, so the song does not depend on earlier draws.
    std::string list = R"({"name": "playlist_start.txt", "list": [{"title": "A", "path": "twinkle.sht"}]})";
    writeBytes("playlist_start.txt", std::vector<unsigned char>(list.begin(), list.end()));
    for (const MenuKind& kind : kMenus) {
        SCOPED_TRACE(kind.name);
        relaunch();
        openMenu(kind);
        EXPECT_EQ(player()->delegate, menu);
        EXPECT_EQ(player()->getParent(), menu);
        EXPECT_EQ(player()->playMode, PlayModeDemo);
        EXPECT_GT(player()->songLength, 0);
        ASSERT_TRUE(runUntil([&] { return player()->playTime > player()->firstMelodyTime + 500; }));
        int before = player()->getLastChordTime();
        touches()->touchesBegan(1, 100, 500);
        touches()->touchesBegan(2, 300, 500);
        // Chords came before their time, with no frame between.
        EXPECT_GT(player()->getLastChordTime(), before);
        int ripples = 0;
        for (HitSprite* ripple : menu->getNoteManager()->getHitSprites())
            ripples += ripple->boundTouch != nullptr && ripple->getParent() == menu;
        EXPECT_EQ(ripples, 2);
        touches()->touchesEnded(1, 100, 500);
        touches()->touchesEnded(2, 300, 500);
    }
}

TEST_F(FirstMenusTest, StartGameLeadsToTheGameOrToTheBrowser) {
    // The main menu starts the game; the start menu's button sends 104 with 14, which goes to the
    // song browser as 3 does.
    openMenu(kMenus[0]);
    auto* mainMenu = static_cast<MainMenuScene*>(menu);
    EXPECT_EQ(mainMenu->getStartButton()->command, DemoMenuLayer::kStartGame);
    press(mainMenu->getStartButton());
    EXPECT_NE(shown<PlayScene2>(), nullptr);
    EXPECT_FALSE(AppContext::sharedContext()->cameFromMenu);

    openMenu(kMenus[1]);
    auto* startMenu = static_cast<StartScene*>(menu);
    EXPECT_EQ(startMenu->getStartButton()->command, StartScene::kPerform);
    EXPECT_EQ(startMenu->getStartButton()->param, DemoMenuLayer::kStartGame);
    AppContext::sharedContext()->setInstrument(131);
    press(startMenu->getStartButton());
    EXPECT_TRUE(player()->isPaused());
    EXPECT_NE(shown<SongOnlineSceneEx2>(), nullptr);
    EXPECT_EQ(AppContext::sharedContext()->getInstrument(), 131);  // the instrument picked stays

    openMenu(kMenus[1]);
    press(static_cast<StartScene*>(menu)->getSoloButton());
    EXPECT_NE(shown<PlaySceneSolo2>(), nullptr);
    EXPECT_EQ(AppContext::sharedContext()->currentSong, nullptr);
}

TEST_F(FirstMenusTest, TheAchievementPanelPausesTheDemoAndHoldsTheBackKeyUntilClosed) {
    struct Case {
        const MenuKind& kind;
        std::vector<int> ignored;  // commands that leave the panel up
        int close;                 // the command that closes it
    };
    const Case cases[] = {
        {kMenus[0], {DemoMenuLayer::kBoxBack, DemoMenuLayer::kCloseBox}, DemoMenuLayer::kPanelBack},
        {kMenus[0], {}, AchievementLayer::kOk},
        {kMenus[1], {}, DemoMenuLayer::kCloseBox},
        {kMenus[1], {}, AchievementLayer::kResume}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind.name) + " " + std::to_string(c.close));
        relaunch();
        openMenu(c.kind);
        menu->playCommand(DemoMenuLayer::kAchievement, 0);
        ASSERT_NE(findNode<AchievementLayer>(menu), nullptr);
        EXPECT_TRUE(player()->isPaused());
        menu->keyBackClicked();
        EXPECT_TRUE(menu->isBackArmed());
        for (int command : c.ignored) menu->playCommand(command, 0);
        EXPECT_TRUE(menu->isMenuShow());
        menu->playCommand(c.close, 0);
        EXPECT_FALSE(menu->isMenuShow());
        // The main menu's panel slides out before it goes; the start menu's goes at once.
        EXPECT_EQ(findNode<AchievementLayer>(menu) != nullptr, &c.kind == &kMenus[0]);
        frames(30);
        EXPECT_EQ(findNode<AchievementLayer>(menu), nullptr);
        bool resumes = c.close == AchievementLayer::kOk || c.close == AchievementLayer::kResume;
        EXPECT_EQ(player()->isPaused(), !resumes);
    }
    EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "notifyBeforeExitApp"), 0);
}

TEST_F(FirstMenusTest, BackDoesNothingWhileAPanelIsShown) {
    openMenu(kMenus[1]);
    menu->playCommand(DemoMenuLayer::kOtherApps, 0);
    ASSERT_TRUE(menu->isMenuShow());
    stage::Director::shared()->getKeypadDispatcher()->dispatchKeypad(stage::KeypadKey::Back);
    EXPECT_TRUE(menu->isBackArmed());
    EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "notifyBeforeExitApp"), 0);
    menu->playCommand(DemoMenuLayer::kCloseBox, 0);
    EXPECT_FALSE(menu->isMenuShow());
}

TEST_F(FirstMenusTest, TheStartSongComesFromTheStartListAndAnEmptyListPlaysNothing) {
    struct Case {
        const char* name;  // what the list holds
        std::string text;  // the list's text; empty writes no file
        bool plays;        // a song plays
    };
    const Case cases[] = {
        {"one song", R"({"name": "playlist_start.txt", "list": [{"title": "A", "path": "twinkle.sht"}]})",
         true},
        {"an empty list", R"({"name": "playlist_start.txt", "list": []})", false},
        {"no list", R"({"name": "playlist_start.txt"})", false},
        {"an empty file", " ", false},
        {"no file", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        relaunch();
        // A song left by the screen before must not go on behind the menu.
        player()->loadMusic("twinkle.sht", false, 0, 0, false);
        player()->startPlay(false);
        AppContext::sharedContext()->setInstrument(0);
        // The test's own list comes before the assets; "no file" leaves an empty search folder first.
        std::string folder = dir + "list-" + std::to_string(&c - cases) + "/";
        stage::FileUtils::shared()->setWritablePath(folder);
        if (!c.text.empty())
            writeBytes("list-" + std::to_string(&c - cases) + "/playlist_start.txt",
                       std::vector<unsigned char>(c.text.begin(), c.text.end()));
        std::vector<std::string> paths = {folder, dir, std::string(MELVARIN_ASSET_DIR) + "/"};
        if (c.text.empty()) paths.pop_back();  // without the shipped list, too
        stage::FileUtils::shared()->setSearchPaths(paths);
        openMenu(kMenus[1]);
        frames(60);
        EXPECT_EQ(player()->isPaused(), !c.plays);
        EXPECT_EQ(findNode<MyMessageBox>(menu), nullptr);
        menu->playCommand(DemoMenuLayer::kResume, 0);
        frames(10);
        EXPECT_EQ(player()->isPaused(), !c.plays);
    }
}

TEST_F(FirstMenusTest, WithTheDrumKitTheStartMenuPlaysTheDrumDemo) {
    // An edition whose slide show does not cycle keeps the current instrument.
    AppContext::sharedContext()->appId = 0;
    AppContext::sharedContext()->setInstrument(StartScene::kDrumKit);
    openMenu(kMenus[1]);
    EXPECT_EQ(player()->playMode, PlayModeDemo);
    int length = player()->songLength;
    EXPECT_GT(length, 0);
    player()->loadMusic("demo-drumsong.sht", false, 0, 50, true);
    EXPECT_EQ(player()->songLength, length);
}

// The packing tools over the shipped lists.
class PackingToolsTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        stage::FileUtils::shared()->setWritablePath(dir + "writable/");
    }
    // The asset's bytes, and those the packed file `name` in the packing folder unpacks to.
    static void readBoth(const std::string& asset, const std::string& name, std::vector<uint8_t>& plain,
                         std::vector<uint8_t>& unpacked) {
        ASSERT_GT(AppContext::readDataFromAsset(asset, plain), 0) << asset;
        EXPECT_GT(AppContext::readPackedDataFromFile(MainMenuScene::packingFolder() + name, unpacked), 0)
            << name;
    }
    static std::string withExtension(const std::string& name, const char* extension) {
        return name.substr(0, name.size() - 4) + extension;
    }
};

TEST_F(PackingToolsTest, EveryMidiSongOfTheAlbumsReadsBackAsItWas) {
    EXPECT_EQ(MainMenuScene::packingFolder(), dir + "writable/midi/");
    int songs = 0;
    for (int language : {0, 1, 2}) {
        SCOPED_TRACE(language);
        AppContext::sharedContext()->language = language;
        ASSERT_TRUE(MainMenuScene::encryptSongs());
        AlbumList albums;
        ASSERT_TRUE(albums.loadAlbumList());
        for (AlbumListItem* album : albums.albums) {
            PlayList list;
            ASSERT_TRUE(list.loadPlaylist(album->path, album->index)) << album->path;
            for (PlayListItem* song : list.items) {
                if (song->path.find(".mid") == std::string::npos) continue;
                std::vector<uint8_t> plain, unpacked;
                readBoth(song->path, withExtension(song->path, ".sht"), plain, unpacked);
                EXPECT_EQ(unpacked, plain) << song->path;
                ++songs;
            }
        }
    }
    EXPECT_GT(songs, 0);
}

TEST_F(PackingToolsTest, EveryAlbumPlayListReadsBackAsItsText) {
    AppContext::sharedContext()->language = 1;
    ASSERT_TRUE(MainMenuScene::encryptPlayList());
    EXPECT_EQ(AppContext::sharedContext()->language, 1);
    std::vector<std::string> lists = {"albumlist_flute.txt", "albumlist_flute_t.txt",
                                      "albumlist_flute_en.txt"};
    for (int language : {0, 1, 2}) {
        AppContext::sharedContext()->language = language;
        AlbumList albums;
        ASSERT_TRUE(albums.loadAlbumList());
        for (AlbumListItem* album : albums.albums) lists.push_back(withExtension(album->path, ".txt"));
    }
    for (const std::string& name : lists) {
        std::vector<uint8_t> plain, unpacked;
        readBoth(name, withExtension(name, ".pls"), plain, unpacked);
        EXPECT_EQ(unpacked, plain) << name;
    }
}

}  // namespace
