// The sound test: embedded and full-screen forms, the answers and Retry, and the snap after drags.
#include <gtest/gtest.h>

#include <cmath>

#include "AppUIDefinition.h"
#include "MyButton.h"
#include "PianoPlayer.h"
#include "play/PlayTestFixture.h"
#include "play/TutorialScene.h"

namespace {

// Checks the sound test panel in a running scene, in its embedded and full-screen forms. Each test
// calls open, which leaves the panel in tutorial, then sends commands or moves the pager directly
// instead of tapping, and reads back buttons, the shared player's clock and the scroll offset.
// SetUp has to run the scene first, because open adds the panel to it.
class TutorialSceneTest : public PlayTest {
protected:
    TutorialScene* tutorial = nullptr;

    void SetUp() override {
        PlayTest::SetUp();
        runScene();
    }

    void open(bool full) {
        tutorial = TutorialScene::create(full ? 0 : 400, full ? 0 : 600, full);
        ASSERT_NE(tutorial, nullptr);
        scene->addChild(tutorial);
        frames(1);
    }

    PianoPlayer* player() { return AppContext::sharedContext()->sharePianoPlayer(); }
};

TEST_F(TutorialSceneTest, EmbeddedHasNoTitleBackArrowOrTouchesOfItsOwn) {
    open(false);
    EXPECT_EQ(tutorial->getTitleButton(), nullptr);
    EXPECT_EQ(tutorial->getBackButton(), nullptr);
    EXPECT_FALSE(tutorial->isTouchEnabled());
    EXPECT_EQ(tutorial->getContentSize(), stage::Size(400, 600));
    EXPECT_EQ(textOf(tutorial->getNextButton()), AppContext::LOCALIZE_STRING("Done >>", "Done >>"));
    EXPECT_EQ(tutorial->getNextButton()->command, 27);
    EXPECT_EQ(tutorial->getNextButton()->getTarget(), tutorial);
    EXPECT_EQ(player()->playMode, PlayModeDemo);
    // The embedded panel stays in the scene; tutorial now points to the full-screen one.
    open(true);
    EXPECT_NE(tutorial->getTitleButton(), nullptr);
    EXPECT_NE(tutorial->getBackButton(), nullptr);
    EXPECT_TRUE(tutorial->isTouchEnabled());
}

TEST_F(TutorialSceneTest, NoThenRetryAsksAgainAndRestartsTheSong) {
    open(true);
    MyButton* yes = tutorial->getYesButton();
    MyButton* no = tutorial->getNoButton();
    // The clock must be past 500 here, so that a value under 100 after Retry proves a restart and
    // not a song that never began.
    frames(60);
    ASSERT_GT(player()->playTime, 500);
    tutorial->playCommand(35, 0);
    EXPECT_FALSE(yes->isVisible());
    EXPECT_TRUE(no->isVisible());
    EXPECT_EQ(textOf(no), AppContext::LOCALIZE_STRING("Retry", "Retry"));
    // One button serves both answers: its command goes from 35 to 36 after No, and back to 35
    // after Retry.
    EXPECT_EQ(no->command, 36);
    tutorial->playCommand(36, 0);
    EXPECT_LT(player()->playTime, 100);
    EXPECT_TRUE(yes->isVisible());
    EXPECT_TRUE(no->isVisible());
    EXPECT_EQ(no->command, 35);
    tutorial->playCommand(34, 0);
    EXPECT_FALSE(yes->isVisible());
    EXPECT_FALSE(no->isVisible());
    EXPECT_TRUE(tutorial->getNextButton()->isVisible());
    EXPECT_FALSE(tutorial->getPreviousButton()->isVisible());
}

TEST_F(TutorialSceneTest, EveryDragOfTheOnePageSnapsBack) {
    open(true);
    float page = 480;
    int speed = tutorial->getSnapSpeed();
    ASSERT_EQ(speed, int(800 * AppContext::sharedContext()->sharedAppUIDef()->uiScale));
    for (float share : {0.1f, 0.3f, 1.2f}) {
        stage::ScrollView* pager = tutorial->getPager();
        pager->setContentOffset(stage::Vec2(-share * page, 0));
        // Read before the snap starts, since the snap moves the offset. The expected time drops
        // the fraction of the distance: 48 at a speed of 800 takes 0.06 s.
        float offset = std::fabs(pager->getContentOffset().x);
        tutorial->adjustScrollView(-1);
        EXPECT_FLOAT_EQ(tutorial->getLastSnapSeconds(), static_cast<float>(static_cast<int>(offset)) / speed)
            << share;
        frames(120);
        EXPECT_NEAR(pager->getContentOffset().x, 0, 0.5) << share;
    }
}

}  // namespace
