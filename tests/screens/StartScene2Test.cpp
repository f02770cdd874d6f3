// The start menu: its layout in both orientations and in Chinese, the once-per-process start
// actions with the rate prompt, the back key, every command, the demo song and the slide show.
#include <gtest/gtest.h>

#include "AppUIDefinition.h"
#include "MyButton.h"
#include "MyMessageBox.h"
#include "MySpriteEx.h"
#include "PianoPlayer.h"
#include "ScreenTestSupport.h"
#include "notes/HitSprite.h"
#include "play/PlayScene2.h"
#include "play/PlaySceneSolo2.h"
#include "play/TutorialScene.h"
#include "screens/InstrumentSlideShow.h"
#include "screens/PianoSettingsView.h"
#include "screens/PlayWorldScene.h"
#include "screens/SongOnlineSceneEx2.h"
#include "screens/StartScene2.h"
#include "stage/Application.h"
#include "stage/LabelBMFont.h"
#include "stage/UserDefault.h"

namespace {

// Each test opens the menu through the scene manager and looks it up in the running scene, so it
// exercises the same path as the program. Effects are then read from three places: the node tree,
// the stored settings through setting(), and the calls logged by host through count(). Commands go
// to playCommand() or through pressed buttons, and shown() waits out the scene switch before
// searching.
class StartScene2Test : public ScreenTest {
protected:
    PhoneApplication application;
    // Set by openMenu() and not retained here; after a switch to another scene it has to be
    // fetched again by opening the menu anew.
    StartScene2* menu = nullptr;

    // The menu as the scene manager shows it, in a window of width x height.
    void openMenu(float width = 480, float height = 800) {
        // The size has to be set before the scene is built, because the menu is laid out for the
        // window it finds.
        view.setFrameSize(width, height);
        SceneManager::startMenu2(0);
        frames(2);
        menu = findNode<StartScene2>(stage::Director::shared()->getRunningScene());
        // ASSERT_ macros need a function returning void, which is why the menu goes into a field
        // instead of being returned.
        ASSERT_NE(menu, nullptr);
    }
    // The scene switched to holds a T, once the switch is over.
    template <class T>
    T* shown() {
        // The search must wait for these frames, since the new scene is in place only after the
        // transition. A missing T gives null, so callers can use the result as a condition.
        frames(40);
        return findNode<T>(stage::Director::shared()->getRunningScene());
    }
    // A new process as far as the menu can tell: no scene running, a new context (settings kept).
    void relaunch() {
        // The view is handed over again after the reset, and the context is released last.
        // UserDefault is left alone, so a launch counter stored by a test survives the relaunch.
        stage::Director::shared()->reset();
        stage::Director::shared()->setOpenGLView(&view);
        AppContext::releaseSharedContext();
    }
    // A key that was not stored reads as 0, the same as one stored as 0.
    int setting(const char* key) { return stage::UserDefault::shared()->getIntegerForKey(key, 0); }
    // Matches whole strings only. A call logged with arguments needs a prefix search, as in the
    // advertising test.
    int count(const std::string& call) {
        return static_cast<int>(std::count(host.calls.begin(), host.calls.end(), call));
    }
};

// Upright, the buttons stand at half the width (240 of 480); in landscape they move to three
// quarters (600 of 800, 960 of 1280) and leave the left side to the slide show at 35 percent (280
// and 448). The last case has the second one's row heights times 800 / 480: 300, 240, 180 become
// 500, 400, 300.
TEST_F(StartScene2Test, ButtonsTitleAndSlideShowFollowTheWindow) {
    struct Case {
        float width, height;
        stage::Vec2 start, solo, world, options, title, show;
    };
    const Case cases[] = {
        {480, 800, {240, 300}, {240, 240}, {240, 180}, {405, 757}, {240, 600}, {240, 560}},
        {800, 480, {600, 300}, {600, 240}, {600, 180}, {725, 437}, {400, 384}, {280, 240}},
        {1280, 800, {960, 500}, {960, 400}, {960, 300}, {1157, 729}, {640, 640}, {448, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // A new context for each window, so nothing worked out for the previous size carries over.
        relaunch();
        openMenu(c.width, c.height);
        // Buttons are compared by home position, which needs no waiting. The title and the icon
        // are compared by their current position, hence the 200 frames before those checks.
        EXPECT_EQ(menu->getStartButton()->getHomePosition(), c.start);
        EXPECT_EQ(menu->getSoloButton()->getHomePosition(), c.solo);
        EXPECT_EQ(menu->getWorldButton()->getHomePosition(), c.world);
        EXPECT_EQ(menu->getOptionsButton()->getHomePosition(), c.options);
        frames(200);  // the title has slid in and the first icon has come in
        EXPECT_EQ(menu->getTitleButton()->getPosition(), c.title);
        ASSERT_NE(menu->getSlideShow()->getCurrentIcon(), nullptr);
        EXPECT_EQ(menu->getSlideShow()->getCurrentIcon()->getPosition(), c.show);
    }
}

TEST_F(StartScene2Test, ChineseMenusUseTheTitleFontAndFixedCaptions) {
    // Set before opening, because the menu chooses its captions and label kinds while it is built.
    AppContext::sharedContext()->language = 1;
    openMenu();
    struct Case {
        MyButton* button;
        const char* caption;
    };
    // The cases hold button pointers of this one menu, so they can be listed only after
    // openMenu().
    for (const Case& c : {Case{menu->getStartButton(), "开始游戏"}, Case{menu->getSoloButton(), "自由弹奏"},
                          Case{menu->getWorldButton(), "倾听世界"}}) {
        SCOPED_TRACE(c.caption);
        ASSERT_NE(c.button->getFontLabel(), nullptr);
        EXPECT_EQ(c.button->getFontLabel()->getString(), c.caption);
    }
    // The options button keeps a TrueType label, unlike the three above that use the bitmap font.
    EXPECT_NE(menu->getOptionsButton()->getTrueTypeLabel(), nullptr);
}

// key888 holds the number of launches before this one. With 1 stored, this is the second launch:
// the prompt shows if key6666 is 0, and the counter becomes 2. The stored values 0 and 6 lie just
// outside the range on either side.
TEST_F(StartScene2Test, TheRatePromptComesOnLaunchesTwoToSixUntilAccepted) {
    for (int launches : {0, 1, 5, 6}) {
        for (int rated : {0, 1}) {
            SCOPED_TRACE(std::to_string(launches) + " launches, rated " + std::to_string(rated));
            relaunch();
            // Both settings are written between the relaunch and the opening, since the menu reads
            // them when it first shows.
            stage::UserDefault::shared()->setIntegerForKey("key888", launches);
            stage::UserDefault::shared()->setIntegerForKey("key6666", rated);
            openMenu();
            bool expected = launches >= 1 && launches <= 5 && rated == 0;
            EXPECT_EQ(findNode<MyMessageBox>(menu) != nullptr, expected);
            // The counter advances whether or not the prompt appeared.
            EXPECT_EQ(setting("key888"), launches + 1);
        }
    }
    // Later shows in the same process do none of it.
    SceneManager::startMenu2(0);
    frames(2);
    // The last pass stored 6 and its opening made it 7. A second count in the same process would
    // give 8.
    EXPECT_EQ(setting("key888"), 7);
}

TEST_F(StartScene2Test, YesRatesOnceAndNoOnlyCloses) {
    stage::UserDefault::shared()->setIntegerForKey("key888", 2);
    openMenu();
    MyMessageBox* box = findNode<MyMessageBox>(menu);
    ASSERT_NE(box, nullptr);
    press(box->getFirstButton());  // "No"
    EXPECT_EQ(findNode<MyMessageBox>(menu), nullptr);
    // Declining stores nothing, so the prompt may come again on the next launch within the range.
    EXPECT_EQ(setting("key6666"), 0);
    // The command is sent straight to the menu because the box that would send it has already
    // closed.
    menu->playCommand(StartScene2::kRateAccepted, 0);
    EXPECT_EQ(setting("key6666"), 1);
    EXPECT_EQ(count("rateApp"), 1);
}

// 600 itself is still below the limit; 601 is the first score that asks.
TEST_F(StartScene2Test, AdvertisingIsAskedForOnlyAboveAScoreOf600) {
    for (int score : {600, 601}) {
        SCOPED_TRACE(score);
        relaunch();
        // Must follow relaunch(), which throws away the context that holds the score. The log is
        // then cleared so that calls from the previous pass are not counted.
        AppContext::sharedContext()->setUserScore(score);
        host.calls.clear();
        openMenu();
        // rfind() with position 0 tests for a prefix, so whatever arguments follow in the logged
        // call do not matter.
        bool asked = std::any_of(host.calls.begin(), host.calls.end(),
                                 [](const std::string& call) { return call.rfind("showAds 1", 0) == 0; });
        EXPECT_EQ(asked, score > 600);
    }
}

// The first press warns. The touch in between cancels that warning, so the next press only warns
// again and raises the count to 2. The third press follows with no touch and ends the program.
TEST_F(StartScene2Test, BackWarnsFirstAndEndsOnTheSecondPressWithoutATouch) {
    openMenu();
    auto back = [] {
        stage::Director::shared()->getKeypadDispatcher()->dispatchKeypad(stage::KeypadKey::Back);
    };
    back();
    EXPECT_EQ(count("notifyBeforeExitApp"), 1);
    EXPECT_FALSE(stage::Director::shared()->isEnded());
    tap({100, 500});
    back();
    EXPECT_EQ(count("notifyBeforeExitApp"), 2);
    EXPECT_FALSE(stage::Director::shared()->isEnded());
    back();
    EXPECT_TRUE(stage::Director::shared()->isEnded());
}

// Every pass opens a new menu, because the previous command has replaced it. The checks are stored
// as functions so that they run after the command, and shown() is evaluated before the context
// fields, which are thus read once the switch is over.
TEST_F(StartScene2Test, EachCommandOpensItsScreen) {
    AppContext* context = AppContext::sharedContext();
    struct Case {
        int command;
        std::function<bool()> opened;  // the screen that follows
    };
    const Case cases[] = {
        {StartScene2::kStartGame,
         [&] { return shown<SongOnlineSceneEx2>() && context->competitionMode == 0; }},
        {StartScene2::kBrowser, [&] { return shown<SongOnlineSceneEx2>() != nullptr; }},
        {StartScene2::kSolo, [&] { return shown<PlaySceneSolo2>() && context->currentSong == nullptr; }},
        {StartScene2::kOptions, [&] { return shown<PianoSettingsView>() != nullptr; }},
        {StartScene2::kTutorial, [&] { return shown<TutorialScene>() != nullptr; }},
        {StartScene2::kWorld, [&] { return shown<PlayWorldScene>() && context->cameFromMenu; }},
        {StartScene2::kCompetition, [&] { return shown<PlayScene2>() && context->competitionMode == 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        openMenu();
        // Comes after openMenu(), since the menu's demo selects instrument 128 and would overwrite
        // it.
        context->setInstrument(131);
        menu->playCommand(c.command, 0);
        EXPECT_TRUE(c.opened());
        // Options, tutorial and browser keep the chosen 131; the four other commands go back to
        // the default instrument.
        EXPECT_EQ(context->getInstrument(), c.command == StartScene2::kOptions ||
                                                    c.command == StartScene2::kTutorial ||
                                                    c.command == StartScene2::kBrowser
                                                ? 131
                                                : AppContext::getDefaultInstrument());
        // kCompetition sets this to 1; the reset keeps one pass from affecting the next.
        context->competitionMode = 0;
    }
}

TEST_F(StartScene2Test, TheDemoPlaysTheDrumSongAndATapPlaysItsComingChord) {
    openMenu();
    AppContext* context = AppContext::sharedContext();
    PianoPlayer* player = context->sharePianoPlayer();
    EXPECT_EQ(player->getParent(), menu);
    EXPECT_EQ(player->delegate, menu);
    EXPECT_EQ(player->playMode, PlayModeDemo);
    EXPECT_EQ(context->getInstrument(), 128);
    // A length above 0 shows that a song has been loaded, before any frame has to advance the
    // clock.
    EXPECT_GT(player->songLength, 0);
    frames(30);
    EXPECT_GT(player->playTime, 0);
    tap({100, 500});
    EXPECT_NE(findNode<HitSprite>(menu), nullptr);
}

TEST_F(StartScene2Test, TheAchievementPanelsOkResumesTheDemo) {
    openMenu();
    PianoPlayer* player = AppContext::sharedContext()->sharePianoPlayer();
    player->pausePlay();
    // Taken after the pause, so the ten frames that follow prove that the clock stands still and
    // the later ones that the command restarts it.
    int clock = player->playTime;
    frames(10);
    EXPECT_EQ(player->playTime, clock);
    menu->playCommand(StartScene2::kAchievementOk, 0);
    frames(10);
    EXPECT_GT(player->playTime, clock);
}

TEST_F(StartScene2Test, ThePickedInstrumentStopsTheSlideShowOnIt) {
    openMenu();
    menu->playCommand(StartScene2::kPickInstrument, 131);
    EXPECT_EQ(AppContext::sharedContext()->getInstrument(), 131);
    InstrumentSlideShow* show = menu->getSlideShow();
    EXPECT_TRUE(show->isStopped());
    EXPECT_EQ(show->getInstrumentIndex(), AppContext::getIndexByInstrument(131));
    // Thirteen seconds at 60 frames a second. A running show changes its icon every six seconds
    // and would have moved on twice by then.
    frames(60 * 13);
    EXPECT_EQ(show->getInstrumentIndex(), AppContext::getIndexByInstrument(131));
}

TEST_F(StartScene2Test, TheSlideShowShowsANewIconEverySixSeconds) {
    runScene();
    InstrumentSlideShow* show = InstrumentSlideShow::create(false);
    show->setDisplayRect(stage::Rect(240, 560, 408, 408));
    scene->addChild(show);
    show->start();
    struct Step {
        float seconds;  // since the start
        int index;      // of the icon shown
        int opacity;    // of that icon
    };
    float elapsed = 0;
    // The index is the elapsed time divided by six, rounded down: 3 s gives 0, 6.1 s gives 1, 42.1
    // s gives 7. An icon starts transparent and is opaque by 3 s; a tenth of a second after a
    // change the new one has barely begun to appear.
    for (const Step& step : {Step{0, 0, 0}, Step{3, 0, 255}, Step{6.1f, 1, 8}, Step{42.1f, 7, 8}}) {
        SCOPED_TRACE(step.seconds);
        // elapsed runs on from step to step, so the times are absolute. Step 0 runs no frame and
        // sees the state right after start().
        for (; elapsed < step.seconds; elapsed += 0.05f) frames(1, 0.05f);
        EXPECT_EQ(show->getInstrumentIndex(), step.index);
        ASSERT_NE(show->getCurrentIcon(), nullptr);
        EXPECT_NEAR(show->getCurrentIcon()->getOpacity(), step.opacity, 8);
        ASSERT_NE(show->getCurrentCaption(), nullptr);
    }
    // The show starts over after the accordion.
    int last = AppContext::getIndexByInstrument(140);
    // The extra 0.1 s puts the check just past the change. One more period of six seconds then has
    // to wrap the index to 0.
    for (; elapsed < 6.0f * static_cast<float>(last) + 0.1f; elapsed += 0.05f) frames(1, 0.05f);
    EXPECT_EQ(show->getInstrumentIndex(), last);
    for (; elapsed < 6.0f * static_cast<float>(last + 1) + 0.1f; elapsed += 0.05f) frames(1, 0.05f);
    EXPECT_EQ(show->getInstrumentIndex(), 0);
}

}  // namespace
