// The achievement panel: its lines for the stored name and score (also at the top level), the name
// dialog, taps that begin and end outside it, and the start menu's command 54 that opens it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "MyButton.h"
#include "PianoPlayer.h"
#include "ScreenTestSupport.h"
#include "screens/AchievementLayer.h"
#include "screens/StartScene2.h"
#include "stage/LabelBMFont.h"

namespace {

class AchievementLayerTest : public ScreenTest {
protected:
    // A panel of width x height at `at` in a running scene.
    AchievementLayer* openPanel(int width = 480, int height = 800, stage::Vec2 at = {}) {
        if (!scene) runScene();
        scene->removeAllChildren();
        AchievementLayer* panel = AchievementLayer::create(width, height);
        if (!panel) return nullptr;
        panel->setPosition(at);
        scene->addChild(panel, 200);
        return panel;
    }
    // Every text of the panel's buttons, bitmap and TrueType, top down.
    std::vector<std::string> lines(AchievementLayer* panel) {
        std::vector<std::string> texts;
        for (stage::Node* child : panel->getChildren()) {
            auto* button = dynamic_cast<MyButton*>(child);
            if (!button) continue;
            if (button->getFontLabel()) texts.push_back(button->getFontLabel()->getString());
            if (button->getTrueTypeLabel()) texts.push_back(button->getTrueTypeLabel()->getString());
        }
        return texts;
    }
    // The line telling how many points the level spans.
    static std::string nextLevel(int band) {
        char text[160];
        std::snprintf(text, sizeof text, AppContext::LOCALIZE_FORMAT("next_level", "%d"), band);
        return text;
    }
};

TEST_F(AchievementLayerTest, LinesShowNameScoreLevelAndTheWidthOfTheLevelsBand) {
    AppContext* context = AppContext::sharedContext();
    struct Case {
        int score;
        int level;
    };
    const Case cases[] = {
        {0, 0}, {context->getScoreByLevel(3) + 7, 3}, {context->getScoreByLevel(10) + 1, 10}};
    context->setUserName("Ann Lee");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        context->setUserScore(c.score);
        AchievementLayer* panel = openPanel();
        ASSERT_NE(panel, nullptr);
        int band = context->getScoreByLevel(c.level + 1) - context->getScoreByLevel(c.level);
        EXPECT_GT(band, 0);
        const std::vector<std::string> expected = {
            localised("Archievement"),          "Ann Lee",       "Score : " + std::to_string(c.score),
            "Level " + std::to_string(c.level), nextLevel(band), "OK"};
        EXPECT_EQ(lines(panel), expected);
    }
}

TEST_F(AchievementLayerTest, TheNameButtonOpensTheDialogWithTheNameThereIs) {
    AppContext* context = AppContext::sharedContext();
    struct Case {
        const char* stored;  // empty: no name set
        const char* dialog;  // the host call
    };
    const Case cases[] = {{"", "inputUserNameDialog "}, {"Ann Lee", "inputUserNameDialog Ann Lee"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        context->setUserName(c.stored);
        AchievementLayer* panel = openPanel();
        ASSERT_NE(panel, nullptr);
        host.calls.clear();
        press(panel->getNameButton());
        EXPECT_EQ(host.calls, std::vector<std::string>{c.dialog});
    }
    // A new name shows once the panel refreshes.
    AchievementLayer* panel = openPanel();
    context->setUserName("Bo");
    panel->updateUI();
    EXPECT_EQ(panel->getNameButton()->getTrueTypeLabel()->getString(), "Bo");
}

TEST_F(AchievementLayerTest, OnlyATouchThatBeginsAndEndsOutsideResumes) {
    struct Case {
        stage::Vec2 from, to;
        bool resumes;
    };
    // The panel covers (100, 200) to (400, 600) of the window.
    const Case cases[] = {
        {{50, 100}, {60, 110}, true},     // outside, outside
        {{50, 100}, {250, 300}, false},   // outside, then inside
        {{250, 300}, {50, 100}, false},   // inside, then outside
        {{250, 300}, {260, 310}, false},  // inside, inside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.x + c.to.y);
        AchievementLayer* panel = openPanel(300, 400, {100, 200});
        ASSERT_NE(panel, nullptr);
        CommandLog target;
        AppContext::sharedContext()->commandTarget = &target;
        drag(c.from, {c.to});
        EXPECT_EQ(target.calls, c.resumes ? std::vector<std::string>{"4 0"} : std::vector<std::string>{});
        AppContext::sharedContext()->commandTarget = nullptr;
    }
}

TEST_F(AchievementLayerTest, OnTheStartMenuItPausesTheDemoUntilOk) {
    SceneManager::startMenu2(0);
    frames(2);
    StartScene2* menu = findNode<StartScene2>(stage::Director::shared()->getRunningScene());
    ASSERT_NE(menu, nullptr);
    PianoPlayer* player = AppContext::sharedContext()->sharePianoPlayer();
    frames(10);
    menu->playCommand(StartScene2::kAchievement, 0);
    AchievementLayer* panel = findNode<AchievementLayer>(menu);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(menu->isMenuShow());
    EXPECT_TRUE(player->isPaused());
    // It slides in from the left and swallows touches, so the menu's buttons and back key rest.
    EXPECT_EQ(panel->getPosition().x, -480);
    frames(20);
    EXPECT_EQ(panel->getPosition().x, 0);
    int clock = player->playTime;
    tap(menu->getOptionsButton()->getParent()->convertToWorldSpace(menu->getOptionsButton()->getPosition()));
    menu->keyBackClicked();
    frames(10);
    EXPECT_EQ(findNode<StartScene2>(stage::Director::shared()->getRunningScene()), menu);
    EXPECT_EQ(player->playTime, clock);
    EXPECT_TRUE(std::find(host.calls.begin(), host.calls.end(), "notifyBeforeExitApp") == host.calls.end());
    ASSERT_EQ(panel->getOkButton()->getTarget(), menu);
    press(panel->getOkButton());
    frames(10);
    EXPECT_EQ(findNode<AchievementLayer>(menu), nullptr);
    EXPECT_FALSE(menu->isMenuShow());
    EXPECT_GT(player->playTime, clock);
}

}  // namespace
