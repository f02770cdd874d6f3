// The pause and result panels: layout, commands, tap outside, booking, count-up and album step.
#include <gtest/gtest.h>

#include "AppUIDefinition.h"
#include "play/PauseMenu.h"
#include "play/PlayDoneMenu2.h"
#include "play/PlayTestFixture.h"
#include "stage/LabelTTF.h"
#include "stage/UserDefault.h"

namespace {

class PanelsTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        runScene();
    }

    // A result panel of the window's size for the current song, added to the scene.
    PlayDoneMenu2* showResult(bool passed, int score) {
        PlayDoneMenu2* panel = PlayDoneMenu2::create(480, 800);
        panel->setPlayScore(passed, score);
        panel->setTitle(OverlayPanel::currentSongTitle());
        scene->addChild(panel, 200);
        return panel;
    }
};

TEST_F(PanelsTest, PauseButtonsSendTheirCommands) {
    makeCurrentSong("Yankee Doodle");
    PauseMenu* panel = PauseMenu::create(480, 800);
    panel->setTitle("Yankee Doodle");
    scene->addChild(panel, 200);
    frames(1);
    for (const char* text : {"Resume", "Start Over", "Learn", "Song Book >>", "<< Home", "Yankee Doodle"})
        tapButton(buttonNamed(panel, text));
    EXPECT_EQ(commands.calls, (std::vector<std::string>{"4 0", "2 0", "6 0", "3 0", "5 0", "4 0"}));
}

TEST_F(PanelsTest, PauseTapOutsideOnlyWhenItBeganAndEndedOutside) {
    // A panel smaller than the window: 300 x 300 with its corner at (90, 250).
    PauseMenu* panel = PauseMenu::create(300, 300);
    panel->setPosition(90, 250);
    scene->addChild(panel, 200);
    frames(1);
    struct Case {
        stage::Vec2 from, to;  // touch path in the window
        size_t sent;           // commands the target got
    } cases[] = {
        {{20, 20}, {30, 40}, 1},    // outside to outside: resume
        {{20, 20}, {200, 260}, 0},  // outside to inside: nothing
        {{95, 400}, {20, 20}, 0},   // inside (clear of the buttons) to outside: not the panel's
        {{95, 400}, {95, 400}, 0},  // inside tap on nothing
    };
    for (const Case& c : cases) {
        commands.calls.clear();
        drag(c.from, {c.to});
        EXPECT_EQ(commands.calls.size(), c.sent) << c.from.x << "," << c.from.y << " to " << c.to.x;
        if (c.sent) {
            EXPECT_EQ(commands.calls[0], "4 0");
        }
    }
}

TEST_F(PanelsTest, TitleFontShrinksFromEighteenBytes) {
    int f = AppContext::sharedContext()->sharedAppUIDef()->buttonFontSize;
    // A button's TrueType label is drawn at 0.9 of the button's font size.
    struct Case {
        size_t length;  // title bytes
        int font;       // expected size
    } cases[] = {{17, f},
                 {18, f},
                 {19, static_cast<int>(f * (1 - 0.03125))},
                 {50, static_cast<int>(f * 0.4)},
                 {80, static_cast<int>(f * 0.4)}};
    for (const Case& c : cases) {
        makeCurrentSong(std::string(c.length, 'a'));
        PlayDoneMenu2* panel = showResult(false, 0);
        EXPECT_EQ(panel->getTitleButton()->getTrueTypeLabel()->getFontSize(), c.font * 0.9f) << c.length;
        PauseMenu* pause = PauseMenu::create(480, 800);
        EXPECT_EQ(pause->getTitleButton()->getTrueTypeLabel()->getFontSize(), c.font * 0.9f) << c.length;
    }
}

TEST_F(PanelsTest, ResultBooksTheTotalAtOnceWithOneRankingRequest) {
    struct Case {
        int oldTotal, score, stored;  // total before, run score, total after
    } cases[] = {{1000, 250, 1250}, {300, -400, 0}, {0, 0, 0}};
    size_t requests = 0;
    for (const Case& c : cases) {
        AppContext::sharedContext()->setUserScore(c.oldTotal);
        requests = rankingRequests(requests + 1);
        std::filesystem::remove(dir + "game2.sht");
        showResult(true, c.score);
        EXPECT_EQ(AppContext::sharedContext()->getUserScore(), c.stored);
        EXPECT_TRUE(exists("game2.sht")) << "packed settings copy";
        EXPECT_EQ(rankingRequests(requests + 1), requests + 1);
        requests = server.requestCount();
        EXPECT_NE(server.requests().back().target.find("score=" + std::to_string(c.stored) + "&"),
                  std::string::npos);
    }
}

TEST_F(PanelsTest, PassedLayoutCountsUpThenShowsTheTotal) {
    makeCurrentSong("Song");
    AppContext::sharedContext()->setUserScore(1000);
    PlayDoneMenu2* panel = showResult(true, 300);
    EXPECT_EQ(textOf(panel->getResultLabel()), "!!!! PASSED !!!!");
    for (const char* text : {"Replay", "Next", "Song Book >>", "<< Home"})
        EXPECT_NE(buttonNamed(panel, text), nullptr) << text;
    // Rows go down by the step from the title: result, score, replay, next, then the last row.
    float step = static_cast<float>(AppContext::sharedContext()->sharedAppUIDef()->menuPanelMargin);
    float y0 = panel->getTitleButton()->getPosition().y;
    EXPECT_FLOAT_EQ(buttonNamed(panel, "Replay")->getPosition().y, y0 - 3 * step);
    EXPECT_FLOAT_EQ(buttonNamed(panel, "<< Home")->getPosition().y, y0 - 5 * step);

    frames(59);  // under one second: nothing counted yet
    EXPECT_EQ(textOf(panel->getScoreLabel()), "");
    frames(4);  // past 1 s: "Total Score" and a first number
    EXPECT_EQ(textOf(panel->getResultLabel()), "Total Score");
    int first = std::stoi(textOf(panel->getScoreLabel()));
    EXPECT_GT(first, 1000);
    EXPECT_LT(first, 1300);
    frames(1);  // inside the 0.05 s step: unchanged
    EXPECT_EQ(std::stoi(textOf(panel->getScoreLabel())), first);
    frames(90);
    EXPECT_EQ(textOf(panel->getScoreLabel()), "1300");
}

TEST_F(PanelsTest, FirstFrameLongerThanTheCountShowsTheTotal) {
    AppContext::sharedContext()->setUserScore(10);
    PlayDoneMenu2* panel = showResult(true, 90);
    frames(1, 3.0f);
    EXPECT_EQ(textOf(panel->getScoreLabel()), "100");
}

TEST_F(PanelsTest, FailedLayoutHasNoScoreAndNoNext) {
    PlayDoneMenu2* panel = showResult(false, -50);
    EXPECT_EQ(textOf(panel->getResultLabel()), "!!!! FAILED !!!!");
    EXPECT_EQ(panel->getScoreLabel(), nullptr);
    EXPECT_EQ(buttonNamed(panel, "Next"), nullptr);
    float step = static_cast<float>(AppContext::sharedContext()->sharedAppUIDef()->menuPanelMargin);
    float y0 = panel->getTitleButton()->getPosition().y;
    EXPECT_FLOAT_EQ(buttonNamed(panel, "Replay")->getPosition().y, y0 - 2 * step);
    EXPECT_FLOAT_EQ(buttonNamed(panel, "Song Book >>")->getPosition().y, y0 - 3 * step);
    frames(200);
    EXPECT_EQ(textOf(panel->getResultLabel()), "!!!! FAILED !!!!");
    tapButton(buttonNamed(panel, "Replay"));
    tapButton(buttonNamed(panel, "<< Home"));
    EXPECT_EQ(commands.calls, (std::vector<std::string>{"2 0", "5 0"}));
}

TEST_F(PanelsTest, ResultPanelIsModal) {
    CommandLog under;
    addButtonUnder(under, 11, {40, 760}, 50);  // the scene's pause button
    showResult(false, 0);
    frames(1);
    tap({40, 760});
    EXPECT_TRUE(under.calls.empty());
}

TEST_F(PanelsTest, AlbumStepsOnlyForThePassOfTheDueSong) {
    struct Case {
        const char* name;
        int counter;     // stage counter before the run
        int lock;        // the song's lock
        int stageIndex;  // the song's place in the album
        int listCount;   // songs of its list
        bool passed;
        int after;  // stage counter after
    } cases[] = {
        {"due passed", 309, kLockDue, 309, 12, true, 310},
        {"open passed", 309, kLockOpen, 305, 12, true, 309},
        {"due failed", 309, kLockDue, 309, 12, false, 309},
        {"album end", 310, kLockDue, 310, 12, true, 400},
        {"due in an earlier counter", 310, kLockDue, 309, 12, true, 310},
    };
    for (const Case& c : cases) {
        AppContext* context = AppContext::sharedContext();
        context->setCurrentLevel(c.counter);
        SongItem* song = makeCurrentSong("Song", c.lock, c.stageIndex, c.listCount);
        showResult(c.passed, 100);
        EXPECT_EQ(context->getCurrentLevel(), c.after) << c.name;
        if (c.after != c.counter) {
            // Passing the same song again does not move the counter once more.
            EXPECT_EQ(song->lock, kLockOpen) << c.name;
            showResult(true, 100);
            EXPECT_EQ(context->getCurrentLevel(), c.after) << c.name;
        }
    }
}

}  // namespace
