// The options screen: the sound test alone with non-stop play, the page menu with the sound test and two
// option pages without it, choices saved at once, and the three ways back to the start menu.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "AppUIDefinition.h"
#include "ScreenTestSupport.h"
#include "play/TutorialScene.h"
#include "screens/PianoSettingsView.h"
#include "screens/StartScene2.h"
#include "stage/LabelTTF.h"
#include "stage/UserDefault.h"

namespace {

// Opens the options through the scene manager and checks the page area, the stored choices and the
// ways out. Non-stop play has to be set before the screen opens, since it decides whether the page
// menu is there; the helper does this and then looks the screen up again. Tap choices are checked
// both in the settings object and in the file, notification choices in the host's call log.
class PianoSettingsViewTest : public ScreenTest {
protected:
    PianoSettingsView* options = nullptr;

    // The options as the scene manager shows them, with or without non-stop play.
    void openOptions(bool nonStop) {
        view.setFrameSize(480, 800);
        AppContext::sharedContext()->setNonStopPlay(nonStop);
        SceneManager::startSettings(0);
        frames(2);
        options = findNode<PianoSettingsView>(stage::Director::shared()->getRunningScene());
        ASSERT_NE(options, nullptr);
    }
    std::string text(MyButton* button) { return button->getTrueTypeLabel()->getString(); }
    // The button of the options whose label reads `label`, or null.
    MyButton* buttonLabelled(const std::string& label) {
        // The label is tested for null first, as a button without a TrueType label would otherwise
        // be dereferenced.
        return findNode<MyButton>(options, [&](MyButton* b) {
            return b->getTrueTypeLabel() && b->getTrueTypeLabel()->getString() == label;
        });
    }
    // The sound test in the page area, if it shows.
    TutorialScene* soundTest() { return findNode<TutorialScene>(options->getContent()); }
    // Reads the file itself, which shows that a choice was written out and not just held in
    // memory. A file that can't be opened gives an empty string.
    std::string settingsFile() {
        std::ifstream in(stage::UserDefault::getXMLFilePath());
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
};

TEST_F(PianoSettingsViewTest, NonStopPlayShowsTheSoundTestAloneWithoutAPageMenu) {
    openOptions(true);
    EXPECT_EQ(text(options->getTitleButton()), "Options");
    EXPECT_EQ(options->getContent()->getPosition().x, 0);
    // The whole window below the title holds the sound test.
    TutorialScene* test = soundTest();
    ASSERT_NE(test, nullptr);
    EXPECT_EQ(test->getWinSize().width, 480);
    EXPECT_EQ(test->getWinSize().height, 800 - AppContext::sharedContext()->sharedAppUIDef()->titleBarHeight);
    for (const char* page : {"test_sound", "Play Option", "Notification"})
        EXPECT_EQ(buttonLabelled(localised(page)), nullptr) << page;
}

TEST_F(PianoSettingsViewTest, WithoutNonStopPlayThePageMenuOpensEachPage) {
    openOptions(false);
    float s = AppContext::sharedContext()->sharedAppUIDef()->uiScale;
    // The page menu takes the left 200 units times the scale, cut to a whole number; at a scale of
    // 0.8 the content starts at 160.
    EXPECT_EQ(options->getContent()->getPosition().x, static_cast<int>(200 * s));
    struct Case {
        const char* caption;      // page menu button
        int row;                  // k of its place, from the top
        const char* description;  // the page's description; null for the sound test
    };
    // The sound test is the top button but comes last, so it is also shown to return after another
    // page was open.
    const Case cases[] = {
        {"Play Option", 2, "Play Option Des"},
        {"Notification", 3, "notification_desc"},
        {"test_sound", 1, nullptr},
    };
    // Both products are cut to whole numbers, one after the other: at a scale of 0.8, 42 * 0.8 =
    // 33.6 becomes 33, and 2.5 * 33 = 82.5 becomes 82. Rows 1 to 3 then sit at 598, 516 and 434,
    // counted down from 680.
    float step = static_cast<float>(static_cast<int>(2.5f * static_cast<float>(static_cast<int>(42 * s))));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        MyButton* page = buttonLabelled(localised(c.caption));
        ASSERT_NE(page, nullptr);
        EXPECT_FLOAT_EQ(page->getPosition().y,
                        static_cast<float>(static_cast<int>(0.85f * 800)) - c.row * step);
        press(page);
        if (!c.description) {
            ASSERT_NE(soundTest(), nullptr);
            EXPECT_EQ(soundTest()->getWinSize().width, 480 - static_cast<int>(200 * s));
            EXPECT_EQ(options->getDescription(), nullptr);
            continue;
        }
        EXPECT_EQ(soundTest(), nullptr);
        ASSERT_NE(options->getDescription(), nullptr);
        EXPECT_EQ(text(options->getDescription()), localised(c.description));
        EXPECT_EQ(options->getFirstChoice()->getParent(), options->getContent());
    }
}

TEST_F(PianoSettingsViewTest, TapChoicesAreStoredAtOnceAndSwapTheMarks) {
    openOptions(false);
    options->playCommand(PianoSettingsView::kTapOption, 0);
    std::string inside = localised("Play Tap inside");
    std::string anywhere = localised("Play Tap anywhere");
    EXPECT_EQ(text(options->getFirstChoice()), "[X]  " + inside);
    EXPECT_EQ(text(options->getSecondChoice()), "[  ]  " + anywhere);
    press(options->getSecondChoice());
    // The default of -1 makes a missing key fail instead of passing for a real choice.
    EXPECT_EQ(stage::UserDefault::shared()->getIntegerForKey("key001", -1), 1);
    EXPECT_NE(settingsFile().find("<key001>1</key001>"), std::string::npos);
    EXPECT_EQ(text(options->getFirstChoice()), "[  ]  " + inside);
    EXPECT_EQ(text(options->getSecondChoice()), "[X]  " + anywhere);
    press(options->getFirstChoice());
    EXPECT_EQ(stage::UserDefault::shared()->getIntegerForKey("key001", -1), 0);
    EXPECT_NE(settingsFile().find("<key001>0</key001>"), std::string::npos);
    EXPECT_EQ(text(options->getFirstChoice()), "[X]  " + inside);
}

TEST_F(PianoSettingsViewTest, NotificationChoicesGoToThePlatformAndMarksFollowItsAnswer) {
    openOptions(false);
    // The answer is set before the page opens, because its marks come from asking the host.
    host.gcm = true;
    options->playCommand(PianoSettingsView::kNotification, 0);
    EXPECT_EQ(text(options->getFirstChoice()), "[X]  " + localised("Allow"));
    EXPECT_EQ(text(options->getSecondChoice()), "[  ]  " + localised("Not Allow"));
    // The host's answer is changed before the press, so the marks follow it when the page asks
    // again after setting; the last logged call confirms that order.
    host.gcm = false;
    press(options->getSecondChoice());
    EXPECT_EQ(host.calls.back(), "isGcmEnable");
    EXPECT_NE(std::find(host.calls.begin(), host.calls.end(), "setGcmEnable 0"), host.calls.end());
    EXPECT_EQ(text(options->getFirstChoice()), "[  ]  " + localised("Allow"));
    EXPECT_EQ(text(options->getSecondChoice()), "[X]  " + localised("Not Allow"));
    press(options->getFirstChoice());
    // The host still answers false here, so the call is checked and the marks are not.
    EXPECT_NE(std::find(host.calls.begin(), host.calls.end(), "setGcmEnable 1"), host.calls.end());
}

TEST_F(PianoSettingsViewTest, BackArrowBackKeyAndMenuKeyAllReturnToTheStartMenu) {
    // The lambdas read `options` when they run, so each gets the screen opened in its own round.
    const std::function<void()> ways[] = {
        [this] { press(options->getBackButton()); },
        [this] { options->keyBackClicked(); },
        [this] { options->keyMenuClicked(); },
    };
    for (const auto& leave : ways) {
        openOptions(true);
        leave();
        // Forty frames let the scene change finish, so the options are gone and not just covered.
        frames(40);
        EXPECT_NE(findNode<StartScene2>(stage::Director::shared()->getRunningScene()), nullptr);
        EXPECT_EQ(findNode<PianoSettingsView>(stage::Director::shared()->getRunningScene()), nullptr);
    }
}

}  // namespace
