// The busy indicator: stars on the circle and their turn, moving the centre, and the caption.
#include <cmath>
#include <numbers>

#include "LoadingSprite.h"
#include "WidgetTestFixture.h"
#include "stage/LabelTTF.h"
#include "stage/Sprite.h"

namespace {

// Checks the indicator's geometry against formulas for points on a circle, stepping time by hand
// so that each angle is known exactly. Star positions are compared in window coordinates, which
// makes the checks independent of how the stars are nested inside the spinner. The spin time moves
// on only with frames during which the spinner is on the stage, while the caption can be set and
// read without a parent.
class LoadingSpriteTest : public WidgetTest {};

// Star i's place in window coordinates.
stage::Vec2 starAt(LoadingSprite* spinner, size_t i) {
    stage::Sprite* star = spinner->getStars()[i];
    return star->getParent()->convertToWorldSpace(star->getPosition());
}

TEST_F(LoadingSpriteTest, StarsTurnATenthOfPiASecond) {
    runScene();
    LoadingSprite* spinner = LoadingSprite::create({200, 300}, 50);
    scene->addChild(spinner);
    ASSERT_EQ(spinner->getStars().size(), 10u);
    stage::Sprite* star = spinner->getStars()[0];
    EXPECT_EQ(star->getOpacity(), 128);
    // The circumference 2 * pi * 50 = 314.16 gives each of the ten stars 31.4; 0.8 of that is
    // 25.1, and over 64 the scale is about 0.393.
    EXPECT_FLOAT_EQ(star->getScale(), static_cast<float>(2 * std::numbers::pi * 50 / 10 * 0.8 / 64));

    struct Case {
        int frames;     // of 0.25 s since the start
        double turned;  // radians
    };
    // Two frames are 0.5 s and a twentieth of pi; twenty are 5 s and a quarter turn.
    const Case cases[] = {{0, 0}, {2, std::numbers::pi / 20}, {20, std::numbers::pi / 2}};
    int stepped = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        // Frames add up over the cases, so only the difference is stepped: 0, then 2, then 18.
        frames(c.frames - stepped, 0.25f);
        stepped = c.frames;
        for (size_t i : {size_t{0}, size_t{3}}) {
            double angle = c.turned + 2.0 * static_cast<double>(i) * std::numbers::pi / 10;
            stage::Vec2 at = starAt(spinner, i);
            EXPECT_NEAR(at.x, 200 + 50 * std::cos(angle), 1e-3);
            EXPECT_NEAR(at.y, 300 + 50 * std::sin(angle), 1e-3);
        }
    }

    spinner->setPosition({100, 100});
    EXPECT_EQ(spinner->getPosition(), (stage::Vec2{100, 100}));
    // After the quarter turn star 0 is straight above the centre, which puts it at (100, 150).
    EXPECT_NEAR(starAt(spinner, 0).x, 100, 1e-3);
    EXPECT_NEAR(starAt(spinner, 0).y, 150, 1e-3);
}

TEST_F(LoadingSpriteTest, TurnsOnlyWhileOnTheStage) {
    runScene();
    LoadingSprite* spinner = LoadingSprite::create({200, 300}, 50);
    scene->addChild(spinner);
    frames(4, 0.25f);
    EXPECT_DOUBLE_EQ(spinner->getSpinTime(), 1.0);
    // The scene's reference goes with the removal, so the test holds its own until the last check.
    spinner->retain();
    spinner->removeFromParentAndCleanup(false);
    frames(4, 0.25f);
    EXPECT_DOUBLE_EQ(spinner->getSpinTime(), 1.0);
    spinner->release();
}

TEST_F(LoadingSpriteTest, CaptionSizeFollowsTheRadius) {
    runScene();
    struct Case {
        int radius;
        float fontSize;
    };
    // Radius 100 gives size 30, while 20 and 5 both give 8, the lower limit.
    for (const Case& c : {Case{20, 8}, Case{100, 30}, Case{5, 8}}) {
        SCOPED_TRACE(c.radius);
        LoadingSprite* spinner = LoadingSprite::create({200, 300}, c.radius);
        spinner->setString("Loading...");
        ASSERT_NE(spinner->getCaption(), nullptr);
        EXPECT_FLOAT_EQ(spinner->getCaption()->getFontSize(), c.fontSize);
        EXPECT_EQ(spinner->getCaption()->convertToWorldSpaceAR({}), (stage::Vec2{200, 300}));
    }
    LoadingSprite* spinner = LoadingSprite::create({200, 300}, 40);
    spinner->setString("Loading...");
    stage::LabelTTF* caption = spinner->getCaption();
    spinner->setString("Almost");
    // A new text reuses the label; a null text removes it from the spinner altogether.
    EXPECT_EQ(spinner->getCaption(), caption);
    EXPECT_EQ(caption->getString(), "Almost");
    spinner->setString(nullptr);
    EXPECT_EQ(spinner->getCaption(), nullptr);
    EXPECT_EQ(spinner->getChildrenCount(), 1u);  // the stars alone
}

}  // namespace
