// The ranking screen against a loopback ranking server: the "Connecting" bar while the answer is out,
// the rows it brings, a failure with "Refresh", the name dialog, and the screen's own buttons and keys
// reporting to the screen rather than to the scene it replaced.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "AppUIDefinition.h"
#include "MyHttpClient.h"
#include "MyHttpClientDelegate.h"
#include "MyTableView.h"
#include "ScreenTestSupport.h"
#include "play/PlayScene2.h"
#include "screens/AchievementLayer.h"
#include "screens/PlayWorldScene.h"
#include "screens/RankingListView.h"
#include "screens/RankingScene.h"
#include "screens/StartScene2.h"
#include "stage/LabelBMFont.h"
#include "stage/LabelTTF.h"
#include "stage/TableViewCell.h"

namespace {

// Drives the ranking screen against a local server that the tests load with replies, some of them
// held back until released. A request goes out through the shared HTTP client and its answer comes
// back to the list, so the tests wait until the client is idle and then run some frames before
// reading the result. Replies, window size and user name are set before the screen that depends on
// them is opened. The later tests follow the buttons, which report to the screen itself or, for an
// overlay, to the shared command target.
constexpr const char* kRankingPath = "/login/getranking_gl.php";

class RankingSceneTest : public ScreenTest {
protected:
    // Null until a screen is opened; the helpers below go through it without a check, so a test
    // has to set it again when a new ranking screen replaces the old one.
    RankingScene* panel = nullptr;

    void SetUp() override {
        ScreenTest::SetUp();
        writePicture("medal.png", 64, 64);
    }

    // The ranking screen as the scene manager opens it, once shown.
    void openRanking() {
        SceneManager::startRankingScene(0);
        frames(2);
        panel = findNode<RankingScene>(stage::Director::shared()->getRunningScene());
        ASSERT_NE(panel, nullptr);
    }
    RankingListView* list() { return panel->getListView(); }
    std::string status() { return list()->getStatusLabel()->getString(); }
    MyHttpClient* http() { return AppContext::sharedContext()->sharedMyHttpClient(); }
    bool refreshShown() {
        MyButton* refresh = list()->getRefreshButton();
        // The button is hidden by moving it away, so standing at its home position is what counts
        // as shown.
        return refresh->getPosition() == refresh->getHomePosition();
    }
    unsigned rows() {
        MyTableView* table = list()->getTable();
        return table->getDataSource()->numberOfCellsInTableView(table);
    }
    // Waits (bounded) until the answer is in and the rows are rebuilt from it.
    bool answered() {
        // Once the client is idle the list still needs some frames to take over the answer, hence
        // the twelve. If the wait runs out the result is false, and the caller's ASSERT_TRUE stops
        // the test.
        if (!runUntil([this] { return !http()->isRankingBusy(); })) return false;
        frames(12);
        return true;
    }
    int dialogs() {
        // Matches the start of the call, since the entry goes on with the name handed to the
        // dialog.
        return static_cast<int>(
            std::count_if(host.calls.begin(), host.calls.end(),
                          [](const std::string& call) { return call.rfind("inputUserNameDialog", 0) == 0; }));
    }
};

// "Connecting " and a bar of `marks` ">" filled up to six places with two blanks each.
std::string connecting(int marks) {
    std::string bar(static_cast<size_t>(marks), '>');
    // A blank place gets two spaces and a mark one character: connecting(2) ends in ">>" and eight
    // spaces, connecting(6) in six marks and no spaces.
    for (int place = marks; place < 6; ++place) bar += "  ";
    return "Connecting " + bar;
}

TEST_F(RankingSceneTest, TheBarStartsEmptyThenGrowsFromTwoToSixMarksAndWraps) {
    // The last argument holds the reply back until release(), which keeps the client busy while
    // the bar is watched.
    server.reply(kRankingPath, 200, R"({"ranking":[]})", true);
    openRanking();
    EXPECT_EQ(list()->getStep(), 0);
    EXPECT_EQ(status(), "");
    ASSERT_TRUE(http()->isRankingBusy());
    std::vector<std::string> seen;
    float elapsed = 0, firstTick = 0;
    // At most 100 frames of 0.1 s, ten seconds in all, so a bar that stands still ends the loop
    // with too few texts instead of hanging.
    for (int frame = 0; frame < 100 && seen.size() < 8; ++frame) {
        frames(1, 0.1f);
        elapsed += 0.1f;
        // Only changes are recorded; until the first one, the text to differ from is the empty
        // label.
        if (status() == (seen.empty() ? "" : seen.back())) continue;
        if (seen.empty()) firstTick = elapsed;
        seen.push_back(status());
    }
    // The first tick may not come before half a second; the small slack covers the error of adding
    // 0.1f repeatedly.
    EXPECT_GE(firstTick, 0.5f - 1e-3f);
    // The marks follow step % 6 + 1 from step 1 on: step 1 gives two, step 5 gives six and step 6
    // wraps to one.
    const std::vector<std::string> expected = {connecting(2), connecting(3), connecting(4), connecting(5),
                                               connecting(6), connecting(1), connecting(2), connecting(3)};
    EXPECT_EQ(seen, expected);
    // The answer stops the bar and, shortly after, the label gives way to the rows.
    server.release();
    ASSERT_TRUE(answered());
    EXPECT_EQ(status(), "");
    int step = list()->getStep();
    // A full second goes by, longer than the half second before the first tick, so a bar still
    // running would have moved the step.
    frames(10, 0.1f);
    EXPECT_EQ(list()->getStep(), step);
}

TEST_F(RankingSceneTest, ServedRowsShowRankNameInfoLevelAndScore) {
    AppContext* context = AppContext::sharedContext();
    // One above the threshold for level 3, so the level shown can be worked out from the score.
    int topScore = context->getScoreByLevel(3) + 1;
    server.reply(kRankingPath, 200,
                 R"({"ranking":[{"info":["Ann","Paris","Level 3",)" + std::to_string(topScore) +
                     R"(]},{"info":["Bob","","",12]},{"info":["Cy","Rome","",5]},)"
                     R"({"info":["Di","","Level 2",7]}]})");
    openRanking();
    ASSERT_TRUE(answered());
    ASSERT_EQ(rows(), 4u);
    struct Row {
        const char* name;
        const char* info;  // the second text and " , " when there is one, then the first
        int level;
        int score;
    };
    // The level column comes from the score, not from the served text: Di's text says "Level 2"
    // but a score of 7 gives level 0. Numbers follow the served order, so Cy with 5 stays ahead of
    // Di with 7.
    const Row expected[] = {{"1. Ann", "Paris , Level 3", 3, topScore},
                            {"2. Bob", "", 0, 12},
                            {"3. Cy", "Rome , ", 0, 5},
                            {"4. Di", "Level 2", 0, 7}};
    for (unsigned i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        stage::TableViewCell* cell = list()->getTable()->cellAtIndex(i);
        ASSERT_NE(cell, nullptr);
        std::vector<std::string> texts = labelsOf(cell);
        ASSERT_EQ(texts.size(), 4u);
        EXPECT_EQ(texts[0], expected[i].name);
        EXPECT_EQ(texts[1], expected[i].info);
        EXPECT_EQ(texts[2], "Level " + std::to_string(expected[i].level));
        EXPECT_EQ(texts[3], "Score: " + std::to_string(expected[i].score));
    }
    EXPECT_EQ(status(), "");
    EXPECT_FALSE(refreshShown());
    // The list asked with the score 0, which only fetches the ranking.
    ASSERT_EQ(server.requestCount(), 1u);
    // rfind from position 0 can match nowhere but at the start, so this is a prefix test; what
    // follows the score is left open.
    EXPECT_EQ(server.requests()[0].target.rfind(std::string(kRankingPath) + "?score=0&", 0), 0u);
}

// Left and right edge of what a label draws, in window space: a bitmap font's lines, else its content.
std::pair<float, float> drawnEdges(stage::Node* label) {
    float from = 0;
    float to = label->getContentSize().width;
    if (auto* font = dynamic_cast<stage::LabelBMFont*>(label)) {
        from = font->getTextBounds().minX();
        to = font->getTextBounds().maxX();
    }
    return {label->convertToWorldSpace({from, 0}).x, label->convertToWorldSpace({to, 0}).x};
}

TEST_F(RankingSceneTest, ANarrowWindowKeepsTheTitleBarAndTheRowLabelsApart) {
    struct Case {
        float width, height;  // window
        bool kept;            // the caption and the row labels stay where the layout puts them
    };
    const Case cases[] = {{1280, 800, true}, {480, 800, false}};
    AppContext* context = AppContext::sharedContext();
    int score = context->getScoreByLevel(10) + 999;  // a high level and a long score
    server.reply(kRankingPath, 200,
                 R"({"ranking":[{"info":["Ann","Paris","",)" + std::to_string(score) + "]}]}");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        view.setFrameSize(c.width, c.height);
        // The shared layout measures are worked out again for the new window size before the
        // screen is built.
        context->sharedAppUIDef()->init();
        openRanking();
        // In the second round the ranking has already been received; the wait then ends at once.
        ASSERT_TRUE(answered());
        ASSERT_EQ(rows(), 1u);
        stage::Node* title = panel->getTitleButton()->getFontLabel();
        stage::Node* caption = panel->getAchievementButton()->getFontLabel();
        ASSERT_TRUE(title && caption);
        auto [titleLeft, titleRight] = drawnEdges(title);
        auto [captionLeft, captionRight] = drawnEdges(caption);
        EXPECT_LT(panel->getBackArrow()->getRect().maxX(), titleLeft);
        EXPECT_LT(titleRight, captionLeft);
        EXPECT_LE(captionRight, c.width);
        EXPECT_EQ(title->getScaleX(), title->getScaleY());
        EXPECT_EQ(title->getPosition().y, 0);
        std::vector<stage::LabelTTF*> labels;
        for (stage::Node* child : list()->getTable()->cellAtIndex(0)->getChildren())
            if (auto* label = dynamic_cast<stage::LabelTTF*>(child)) labels.push_back(label);
        ASSERT_EQ(labels.size(), 4u);
        stage::LabelTTF* level = labels[2];
        ASSERT_EQ(level->getString(), "Level " + std::to_string(context->getCurrentLevelByScore(score)));
        EXPECT_LT(drawnEdges(level).second, drawnEdges(labels[3]).first);
        // Where there is room the caption stays centred at 0.85 and the level at 0.55, full size.
        float tableWidth = list()->getTable()->getViewSize().width;
        // Comparing with c.kept tests both ways: at 1280 the caption's middle must be 0.85 * 1280
        // = 1088, while at 480 it must not stay at 408.
        EXPECT_EQ(std::abs((captionLeft + captionRight) / 2 - 0.85f * c.width) < 0.5f, c.kept);
        EXPECT_EQ(level->getPosition().x == 0.55f * tableWidth && level->getScale() == 1, c.kept);
        // An empty scene takes over before the next size, so the next lookup can't find this
        // round's screen.
        stage::Director::shared()->replaceScene(stage::Scene::create());
        frames(2);
    }
}

TEST_F(RankingSceneTest, AFailureOffersRefreshWhichAsksAgain) {
    server.reply(kRankingPath, 503, "");
    openRanking();
    ASSERT_TRUE(answered());
    EXPECT_EQ(status(), "Unable to get ranking list");
    EXPECT_TRUE(refreshShown());
    EXPECT_EQ(rows(), 0u);
    // The new reply is in place before the press, because the press sends the request at once.
    server.reply(kRankingPath, 200, R"({"ranking":[{"info":["Ann","Paris","Level 3",900]}]})");
    press(list()->getRefreshButton());
    EXPECT_TRUE(http()->isRankingBusy());
    ASSERT_TRUE(answered());
    EXPECT_EQ(server.requestCount(), 2u);
    EXPECT_EQ(rows(), 1u);
    EXPECT_EQ(status(), "");
    EXPECT_FALSE(refreshShown());
}

TEST_F(RankingSceneTest, LightPointAnswersLeaveTheBarAndTheErrorAlone) {
    server.reply(kRankingPath, 200, R"({"ranking":[]})", true);
    openRanking();
    frames(40);
    std::string bar = status();
    ASSERT_EQ(bar.rfind("Connecting", 0), 0u);
    // Light point answers reach the same delegate as ranking answers, so the list has to tell them
    // apart by code. They are injected here while the ranking reply is still held.
    for (int code : {kHttpLightsFailed, kHttpLightsReceived}) http()->notifyDelegate(code, 0);
    frames(40);
    EXPECT_NE(status(), bar);  // still ticking
    EXPECT_EQ(status().rfind("Connecting", 0), 0u);
    // The failure is injected as well; the light answers after it must not clear the error or hide
    // the button.
    http()->notifyDelegate(kHttpRankingFailed, 0);
    for (int code : {kHttpLightsFailed, kHttpLightsReceived}) http()->notifyDelegate(code, 0);
    frames(20);
    EXPECT_EQ(status(), "Unable to get ranking list");
    EXPECT_TRUE(refreshShown());
}

TEST_F(RankingSceneTest, WithoutANetworkOrAServerItSaysSoAtOnce) {
    const std::function<void()> offline[] = {
        [this] { host.network = false; },
        [] { unsetenv("MELVARIN_RANKING_URL"); },
    };
    for (const auto& cut : offline) {
        cut();
        openRanking();
        EXPECT_EQ(status(), "Unable to get ranking list");
        EXPECT_TRUE(refreshShown());
        EXPECT_EQ(server.requestCount(), 0u);
        // Both cuts are undone, so in the second round the missing address is the sole cause.
        host.network = true;
        setenv("MELVARIN_RANKING_URL", server.root().c_str(), 1);
    }
}

TEST_F(RankingSceneTest, AReceivedRankingShowsWithoutAskingAgain) {
    server.reply(kRankingPath, 200, R"({"ranking":[{"info":["Ann","Paris","Level 3",900]}]})");
    openRanking();
    ASSERT_TRUE(answered());
    // This builds a second screen; the request count staying at 1 shows that the ranking outlives
    // the first.
    openRanking();
    frames(2);
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(rows(), 1u);
    EXPECT_EQ(status(), "");
}

TEST_F(RankingSceneTest, TheNameDialogOpensOnceWhenThereIsNoName) {
    openRanking();
    EXPECT_EQ(dialogs(), 1);
    EXPECT_NE(std::find(host.calls.begin(), host.calls.end(), "inputUserNameDialog "), host.calls.end());
    frames(30);
    EXPECT_EQ(dialogs(), 1);
    AppContext::sharedContext()->setUserName("Ann");
    openRanking();
    EXPECT_EQ(dialogs(), 1);
}

TEST_F(RankingSceneTest, ItsButtonsReportToItselfNotToTheSceneItReplaced) {
    SceneManager::startMenu2(0);
    frames(2);
    ASSERT_NE(findNode<StartScene2>(stage::Director::shared()->getRunningScene()), nullptr);
    openRanking();
    frames(40);  // the switch is over and the menu is gone
    ASSERT_EQ(findNode<StartScene2>(stage::Director::shared()->getRunningScene()), nullptr);
    EXPECT_EQ(AppContext::sharedContext()->commandTarget, panel);
    ASSERT_EQ(panel->getBackArrow()->getTarget(), panel);
    ASSERT_EQ(panel->getAchievementButton()->getTarget(), panel);
    // "[Achievement]" has nothing to open on a screen of its own; the arrow goes to the start menu.
    press(panel->getAchievementButton());
    frames(2);
    EXPECT_EQ(findNode<RankingScene>(stage::Director::shared()->getRunningScene()), panel);
    press(panel->getBackArrow());
    frames(40);
    EXPECT_NE(findNode<StartScene2>(stage::Director::shared()->getRunningScene()), nullptr);
}

TEST_F(RankingSceneTest, TheBackKeyOpensTheGameScene) {
    openRanking();
    panel->keyBackClicked();
    frames(40);
    EXPECT_NE(findNode<PlayScene2>(stage::Director::shared()->getRunningScene()), nullptr);
}

TEST_F(RankingSceneTest, AsAnOverlayItLeavesTheCommandTargetAndSlidesInAndOut) {
    runScene();
    CommandLog opener;
    AppContext::sharedContext()->commandTarget = &opener;
    RankingScene* overlay = RankingScene::create(stage::Color4B{0, 0, 0, 200});
    ASSERT_NE(overlay, nullptr);
    scene->addChild(overlay, 200);
    EXPECT_EQ(AppContext::sharedContext()->commandTarget, &opener);
    EXPECT_EQ(overlay->getOpacity(), 200);
    press(overlay->getAchievementButton());
    press(overlay->getBackArrow());
    EXPECT_EQ(opener.calls, (std::vector<std::string>{"54 0", "57 0"}));
    // In from beyond the left edge, out beyond the right one, then gone.
    overlay->moveInAnimation(-1);
    // Direction -1 puts it one window width to the left at once, -1 * 480; the slide then ends at
    // 0.
    EXPECT_EQ(overlay->getPosition().x, -480);
    frames(20);
    EXPECT_EQ(overlay->getPosition().x, 0);
    // The overlay deletes itself after the slide, so it is looked for in the scene and its pointer
    // is not used again.
    overlay->moveOutAnimationAndDelete(1);
    frames(20);
    EXPECT_EQ(findNode<RankingScene>(scene), nullptr);
    AppContext::sharedContext()->commandTarget = nullptr;
}

TEST_F(RankingSceneTest, OnTheGlobeTheRankingAndTheAchievementPanelsOpenEachOther) {
    server.reply(kRankingPath, 200, R"({"ranking":[{"info":["Ann","Paris","Level 3",900]}]})");
    SceneManager::startPianoWorld(0);
    frames(2);
    PlayWorldScene* world = findNode<PlayWorldScene>(stage::Director::shared()->getRunningScene());
    ASSERT_NE(world, nullptr);
    // Searches anew on each call and joins the names, so with both panels open the text would
    // equal neither name and the checks would fail.
    auto shown = [world] {
        stage::Node* ranking = findNode<RankingScene>(world);
        stage::Node* achievement = findNode<AchievementLayer>(world);
        return std::string(ranking ? "ranking" : "") + (achievement ? "achievement" : "");
    };
    world->playCommand(PlayWorldScene::kRanking, 0);
    panel = findNode<RankingScene>(world);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getOpacity(), 200);
    EXPECT_EQ(AppContext::sharedContext()->commandTarget, world);
    ASSERT_TRUE(answered());
    EXPECT_EQ(rows(), 1u);
    EXPECT_TRUE(world->isMenuShow());
    world->keyBackClicked();  // a shown panel keeps the world's back key from leaving
    frames(30);
    press(panel->getAchievementButton());
    frames(30);  // the ranking slides out and goes
    EXPECT_EQ(shown(), "achievement");
    AchievementLayer* achievement = findNode<AchievementLayer>(world);
    // A name from the dialog shows at once.
    AppContext::sharedContext()->setUserName("Ann Lee");
    world->playCommand(PlayWorldScene::kNameSet, 0);
    EXPECT_EQ(achievement->getNameButton()->getTrueTypeLabel()->getString(), "Ann Lee");
    press(achievement->getOkButton());
    frames(30);
    EXPECT_EQ(shown(), "ranking");
    // The earlier ranking panel is gone, so `panel` has to be set to the new one before its arrow
    // is pressed.
    panel = findNode<RankingScene>(world);
    press(panel->getBackArrow());
    frames(30);
    EXPECT_EQ(shown(), "");
    EXPECT_FALSE(world->isMenuShow());
    EXPECT_EQ(findNode<PlayWorldScene>(stage::Director::shared()->getRunningScene()), world);
}

}  // namespace
