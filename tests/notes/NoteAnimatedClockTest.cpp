// The countdown clock: the ring's dots, the fill, the pulse with its marker, and the fade.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "EffectTestFixture.h"
#include "notes/NoteAnimatedClock.h"

namespace {

class NoteAnimatedClockTest : public EffectTest {
protected:
    // A clock of radius 50 around (200, 300) on the scene, retained by the test.
    stage::RefPtr<NoteAnimatedClock> addClock() {
        stage::RefPtr<NoteAnimatedClock> clock(NoteAnimatedClock::create());
        clock->setRadius(50);
        clock->setPosition({200, 300});
        scene->addChild(clock.get());
        return clock;
    }
};

TEST_F(NoteAnimatedClockTest, DotsLieOnSpokes) {
    runScene();
    stage::RefPtr<NoteAnimatedClock> clock = addClock();
    ASSERT_EQ(clock->getDots().size(), 40u);
    EXPECT_EQ(clock->getPosition(), (stage::Vec2{0, 0}));
    for (int i : {0, 10, 25}) {
        SCOPED_TRACE(i);
        stage::Sprite* dot = clock->getDots()[i];
        double angle = 2 * std::numbers::pi * i / 40;
        EXPECT_NEAR(dot->getPosition().x, 200 + 50 * std::cos(angle), 1e-3);
        EXPECT_NEAR(dot->getPosition().y, 300 + 50 * std::sin(angle), 1e-3);
        EXPECT_FLOAT_EQ(dot->getRotation(), static_cast<float>(-i * 9));
        EXPECT_EQ(dot->getOpacity(), 20);
    }
    // The piano's dots are flat blocks of 24 x 6 points at this window's UI scale of 1.
    EXPECT_TRUE(shows(clock->getDots()[0], "eq_block128.png"));
    EXPECT_FLOAT_EQ(shownWidth(clock->getDots()[0]), 24);
}

TEST_F(NoteAnimatedClockTest, RingFillsOverTheCountdown) {
    runScene();
    stage::RefPtr<NoteAnimatedClock> clock = addClock();
    clock->start(2000);
    frames(10, 0.1f);  // 1000 ms of 2000
    EXPECT_FLOAT_EQ(clock->getProgress(), 0.5f);
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(clock->getDots()[i]->getOpacity(), i < 20 ? 190 : 20);
        EXPECT_EQ(clock->getDots()[i]->getColor(), (stage::Color3B{255, 255, 0}));
    }
}

// After the countdown every eighth dot is a black marker stepping on each 100 ms; the others pulse
// between yellow and white every 1.5 s.
TEST_F(NoteAnimatedClockTest, PulsesWithASteppingMarkerAfterTheCountdown) {
    runScene();
    stage::RefPtr<NoteAnimatedClock> clock = addClock();
    clock->start(1000);
    frames(13, 0.1f);  // 300 ms past the countdown: the marker is on dots 3, 11, 19...
    const std::vector<stage::Sprite*>& dots = clock->getDots();
    EXPECT_EQ(dots[3]->getColor(), (stage::Color3B{0, 0, 0}));
    EXPECT_EQ(dots[11]->getColor(), (stage::Color3B{0, 0, 0}));
    EXPECT_EQ(dots[2]->getColor(), (stage::Color3B{255, 255, static_cast<uint8_t>(255 * (1 - 0.3))}));
    EXPECT_EQ(dots[2]->getOpacity(), 190);
    frames(39, 0.05f);  // 2250 ms past: 750 ms into the second period, the pulse is at its brightest
    EXPECT_EQ(dots[0]->getColor(), (stage::Color3B{255, 255, 255}));
}

TEST_F(NoteAnimatedClockTest, FadesOutAndLeavesOnlyWhenAsked) {
    runScene();
    stage::RefPtr<NoteAnimatedClock> kept = addClock();
    stage::RefPtr<NoteAnimatedClock> removed = addClock();
    kept->start(0);
    removed->start(0);
    kept->fadeRemove(false);
    removed->fadeRemove(true);
    removed->fadeRemove(false);  // a fade already under way keeps its choice
    frames(25, kFrame);
    EXPECT_NEAR(removed->getDots()[0]->getOpacity(), 95, 2);
    frames(26, kFrame);
    EXPECT_EQ(removed->getParent(), nullptr);
    EXPECT_EQ(kept->getParent(), scene);
    EXPECT_FALSE(kept->isFading());
}

TEST_F(NoteAnimatedClockTest, LeavesOnItsOwnAfterFifteenSeconds) {
    runScene();
    stage::RefPtr<NoteAnimatedClock> clock = addClock();
    clock->start(2000);
    frames(150, 0.1f);
    EXPECT_FALSE(clock->isFading());
    frames(1, 0.1f);
    EXPECT_TRUE(clock->isFading());
    frames(5, 0.1f);
    EXPECT_EQ(clock->getParent(), nullptr);
}

TEST_F(NoteAnimatedClockTest, FluteStyleInstrumentsUseStars) {
    runScene();
    const std::pair<int, const char*> cases[] = {{134, "red_star32.png"},
                                                 {133, "blue_star32.png"},
                                                 {140, "blue_star32.png"},
                                                 {131, "eq_block128.png"}};
    for (const auto& [instrument, picture] : cases) {
        SCOPED_TRACE(instrument);
        AppContext::sharedContext()->setInstrument(instrument);
        stage::RefPtr<NoteAnimatedClock> clock = addClock();
        EXPECT_TRUE(shows(clock->getDots()[0], picture));
    }
}

}  // namespace
