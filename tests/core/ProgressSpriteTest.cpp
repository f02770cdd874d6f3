// The progress bar: lit segments, layout, the hit area four bar widths wide, command 22 with the
// touched value, the 2-point move filter, and a bar touched before its rectangle is set.
#include "ProgressSprite.h"
#include "WidgetTestFixture.h"
#include "stage/Sprite.h"

namespace {

class ProgressSpriteTest : public WidgetTest {
protected:
    CommandLog log;
    ProgressSprite* bar = nullptr;  // on the scene, reporting to the log

    void SetUp() override {
        WidgetTest::SetUp();
        runScene();
        bar = ProgressSprite::create();
        bar->setReceiver(&log);
        scene->addChild(bar);
    }

    std::vector<int> litSegments() const {
        std::vector<int> lit;
        for (size_t i = 0; i < bar->getSegments().size(); ++i)
            if (bar->getSegments()[i]->getOpacity() == 140) lit.push_back(static_cast<int>(i));
        return lit;
    }
};

TEST_F(ProgressSpriteTest, ProgressLightsSegmentsFromTheBottom) {
    ASSERT_EQ(bar->getSegments().size(), 20u);
    EXPECT_EQ(bar->getSegments()[5]->getColor(), (stage::Color3B{128, 128, 128}));
    struct Case {
        int percent;
        int shown;
        std::vector<int> lit;
    };
    std::vector<int> all(20);
    for (int i = 0; i < 20; ++i) all[static_cast<size_t>(i)] = i;
    const Case cases[] = {
        {-5, 0, {0}}, {9, 9, {0, 1}}, {10, 10, {0, 1, 2}}, {100, 100, all}, {150, 100, all}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        bar->setProgress(c.percent);
        EXPECT_EQ(bar->getProgress(), c.shown);
        EXPECT_EQ(litSegments(), c.lit);
    }
    EXPECT_EQ(bar->getSegments()[19]->getColor(), (stage::Color3B{255, 128, 128}));
}

TEST_F(ProgressSpriteTest, SegmentsStackUpTheBar) {
    bar->setDisplayRect({100.7f, 50, 16, 200});
    stage::Sprite* bottom = bar->getSegments()[0];
    stage::Sprite* top = bar->getSegments()[19];
    EXPECT_EQ(bottom->getPosition(), (stage::Vec2{100, 55}));
    EXPECT_EQ(top->getPosition(), (stage::Vec2{100, 245}));
    EXPECT_FLOAT_EQ(bottom->getScaleX(), 16.0f / 64);
    EXPECT_FLOAT_EQ(bottom->getScaleY(), 15.0f / 32);  // 1.5 x the segment height
}

TEST_F(ProgressSpriteTest, TouchesReportTheTouchedValue) {
    bar->setDisplayRect({100, 100, 10, 200});
    struct Case {
        stage::Vec2 at;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {{100, 150}, {"22 25"}},
        {{100 - 19, 100}, {"22 0"}},    // 1.9 bar widths left: still on the bar
        {{100 + 20, 300}, {"22 100"}},  // the edges count as inside
        {{100 - 21, 150}, {}},
        {{100, 99}, {}},
        {{100, 301}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
        log.calls.clear();
        tap(c.at);
        EXPECT_EQ(log.calls, c.calls);
    }
}

TEST_F(ProgressSpriteTest, MovesOfTwoPointsOrLessReportNothing) {
    bar->setDisplayRect({100, 100, 10, 200});
    drag({100, 150}, {{100, 152}, {101, 153}, {100, 155}, {100, 400}, {100, 250}});
    // 152 is 2 points from the last report (150): nothing; 153 and 155 are farther; 400 is off the bar.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"22 25", "22 26", "22 27", "22 75"}));
    EXPECT_EQ(bar->getProgress(), 0);  // the receiver decides what a touch does
}

TEST_F(ProgressSpriteTest, BarWithoutRectangleTakesNoTouch) {
    CommandLog target;
    AppContext::sharedContext()->commandTarget = &target;
    bar->setReceiver(nullptr);
    tap({0, 0});  // where the empty bar stands
    tap({100, 100});
    EXPECT_TRUE(target.calls.empty());

    // With a rectangle and no receiver, the current command target is told.
    bar->setDisplayRect({0, 0, 10, 100});
    tap({0, 0});
    EXPECT_EQ(target.calls, std::vector<std::string>{"22 0"});
}

}  // namespace
