// Key effects: the lit time and fade, the spin and the beam's swing, the star by instrument, the
// misuse box, and the countdown clock inside a held effect.
#include <gtest/gtest.h>

#include "EffectTestFixture.h"
#include "MyMessageBox.h"
#include "notes/KeyEffect.h"
#include "notes/NoteAnimatedClock.h"
#include "stage/LabelTTF.h"

namespace {

class KeyEffectTest : public EffectTest {
protected:
    // A star effect of diameter 40 on the scene, retained by the test.
    stage::RefPtr<KeyEffect> addEffect(int kind) {
        stage::RefPtr<KeyEffect> effect(KeyEffect::create(40, kind));
        scene->addChild(effect.get());
        effect->setPositioin({100, 200});
        return effect;
    }

    // The message box on the scene, or null.
    MyMessageBox* messageBox() const {
        for (stage::Node* child : scene->getChildren())
            if (auto* box = dynamic_cast<MyMessageBox*>(child)) return box;
        return nullptr;
    }
};

TEST_F(KeyEffectTest, TimedEffectStaysLitThenFadesAndLeaves) {
    runScene();
    stage::RefPtr<KeyEffect> effect = addEffect(0);
    effect->startEffect(200, 0, true);
    EXPECT_EQ(effect->getFadeMs(), 500);
    stage::Sprite* star = effect->getStarSprite();
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->getPosition(), (stage::Vec2{100, 200}));

    frames(20, kFrame);  // 200 ms: still lit
    EXPECT_TRUE(effect->isCounting());
    EXPECT_FALSE(effect->isFading());
    EXPECT_EQ(star->getOpacity(), 200);
    EXPECT_EQ(effect->getGlowSprite()->getOpacity(), 200);

    frames(1, kFrame);  // past the duration the fade begins
    EXPECT_FALSE(effect->isCounting());
    EXPECT_TRUE(effect->isFading());
    frames(24, kFrame);
    EXPECT_NEAR(star->getOpacity(), 100, 2);  // half way through the fade

    frames(24, kFrame);
    EXPECT_EQ(effect->getParent(), scene);
    EXPECT_LT(star->getOpacity(), 10);
    frames(1, kFrame);  // 500 ms of fade
    EXPECT_EQ(effect->getParent(), nullptr);
    EXPECT_EQ(star->getOpacity(), 0);
    EXPECT_EQ(messageBox(), nullptr);
}

TEST_F(KeyEffectTest, HeldEffectSpinsUntilEndedAndStaysWithoutAutoRemove) {
    runScene();
    stage::RefPtr<KeyEffect> effect = addEffect(0);
    effect->startEffect(0, 300, false);
    frames(100, 0.05f);  // 5000 ms
    EXPECT_TRUE(effect->isCounting());
    EXPECT_EQ(effect->getStarSprite()->getRotation(), 90);
    EXPECT_EQ(effect->getGlowSprite()->getRotation(), 90);
    EXPECT_EQ(effect->getStarSprite()->getOpacity(), 200);

    effect->endEffect();
    frames(31, kFrame);  // the asked-for 300 ms fade
    EXPECT_EQ(effect->getStarSprite()->getOpacity(), 0);
    EXPECT_FALSE(effect->isFading());
    EXPECT_EQ(effect->getSpinElapsedMs(), 0);
    EXPECT_EQ(effect->getParent(), scene);
}

TEST_F(KeyEffectTest, SizesFollowTheRadius) {
    runScene();
    stage::RefPtr<KeyEffect> star = addEffect(0);
    EXPECT_FLOAT_EQ(shownWidth(star->getStarSprite()), 40);
    EXPECT_FLOAT_EQ(shownWidth(star->getGlowSprite()), 52);
    star->setRadius(15);
    EXPECT_FLOAT_EQ(shownWidth(star->getStarSprite()), 30);
    EXPECT_EQ(star->getRect().size, (stage::Size{30, 30}));

    stage::RefPtr<KeyEffect> clock = addEffect(KeyEffect::kClock);
    ASSERT_NE(clock->getClock(), nullptr);
    EXPECT_FLOAT_EQ(clock->getClock()->getRadius(), 50);
    EXPECT_EQ(clock->getClock()->getCentre(), (stage::Vec2{100, 200}));
}

// The beam rises from the position, 2r wide; its height swings between 4.5r and 6r once a second.
TEST_F(KeyEffectTest, BeamSwingsOnceASecond) {
    runScene();
    stage::RefPtr<KeyEffect> effect = addEffect(KeyEffect::kBeam);
    stage::Sprite* beam = effect->getBeamSprite();
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(effect->getStarSprite(), nullptr);
    EXPECT_EQ(beam->getAnchorPoint(), (stage::Vec2{0.5f, 0}));
    EXPECT_EQ(beam->getOpacity(), 0);
    effect->startEffect(0, 0, false);
    EXPECT_EQ(beam->getOpacity(), 200);

    struct Case {
        int frames;  // of 50 ms since the start
        int height;  // points
    };
    const Case cases[] = {{10, 90}, {20, 119}, {30, 90}};
    int stepped = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        frames(c.frames - stepped, 0.05f);
        stepped = c.frames;
        EXPECT_FLOAT_EQ(shownWidth(beam), 40);
        EXPECT_FLOAT_EQ(beam->getContentSize().height * beam->getScaleY(), static_cast<float>(c.height));
    }
}

TEST_F(KeyEffectTest, StarPictureFollowsTheInstrument) {
    runScene();
    const std::pair<int, const char*> cases[] = {{26, "red_star32.png"},     {133, "purple_star32.png"},
                                                 {108, "yellow_star32.png"}, {46, "green_star32.png"},
                                                 {0, "blue_star32.png"},     {131, "blue_star32.png"}};
    for (const auto& [instrument, picture] : cases) {
        SCOPED_TRACE(instrument);
        AppContext::sharedContext()->setInstrument(instrument);
        stage::RefPtr<KeyEffect> effect = addEffect(0);
        EXPECT_TRUE(shows(effect->getStarSprite(), picture));
        EXPECT_TRUE(shows(effect->getGlowSprite(), "great128.png"));
    }
}

// A lit effect that could never leave its parent is a caller's mistake: a box says so, the effect
// still runs.
TEST_F(KeyEffectTest, TimedEffectWithoutAutoRemoveShowsTheAssertBox) {
    runScene();
    stage::RefPtr<KeyEffect> effect = addEffect(0);
    effect->startEffect(200, 0, false);
    MyMessageBox* box = messageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getMessageLabel()->getString(),
              "jni/../../Classes/KeyEffect function:startEffect line:69");
    EXPECT_TRUE(effect->isCounting());
    frames(80, kFrame);
    EXPECT_EQ(effect->getParent(), scene);
}

// A held clock effect outlives its clock, which leaves on its own after 15 s; moving and ending the
// effect afterwards must not reach the clock that has gone, and lighting it again brings a new one.
TEST_F(KeyEffectTest, HeldClockEffectOutlivesItsClock) {
    runScene();
    stage::RefPtr<KeyEffect> effect = addEffect(KeyEffect::kClock);
    NoteAnimatedClock* clock = effect->getClock();
    ASSERT_NE(clock, nullptr);
    effect->startEffect(0, 0, false);
    EXPECT_EQ(clock->getCountdownMs(), 2000);

    frames(160, 0.1f);  // 16 s
    EXPECT_EQ(effect->getClock(), nullptr);
    EXPECT_TRUE(effect->getChildren().empty());
    effect->setPositioin({50, 60});
    effect->setRadius(10);
    effect->endEffect();
    frames(10, 0.1f);
    EXPECT_EQ(effect->getParent(), scene);

    // Lit again, it counts down on a new clock.
    effect->startEffect(0, 0, false);
    NoteAnimatedClock* again = effect->getClock();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getCountdownMs(), 2000);
    EXPECT_FLOAT_EQ(again->getRadius(), 25);
    EXPECT_EQ(again->getCentre(), (stage::Vec2{50, 60}));
}

TEST_F(KeyEffectTest, EndingAClockEffectFadesTheClockOut) {
    runScene();
    stage::RefPtr<KeyEffect> effect = addEffect(KeyEffect::kClock);
    stage::RefPtr<NoteAnimatedClock> clock(effect->getClock());
    effect->startEffect(0, 0, true);
    frames(10, 0.1f);
    effect->endEffect();
    EXPECT_EQ(effect->getClock(), nullptr);
    EXPECT_TRUE(clock->isFading());
    EXPECT_TRUE(clock->isRemoveWhenFaded());
    frames(6, 0.1f);
    EXPECT_EQ(clock->getParent(), nullptr);
    EXPECT_EQ(effect->getParent(), nullptr);
}

}  // namespace
