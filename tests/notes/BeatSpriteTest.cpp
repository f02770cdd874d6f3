// The beat flashes: a touched string's flash grows, fades and leaves; a step cell's drum picture and
// its popping bubble.
#include <gtest/gtest.h>

#include "EffectTestFixture.h"
#include "MySpriteEx.h"
#include "notes/NoteBeatHitSprite.h"
#include "notes/NoteBeatSprite.h"

namespace {

// Drives the beat flash and the step cell on a running scene and checks opacity, scale and parent
// after exact frame counts. Each test calls runScene first, because that creates the scene the
// sprites are added to, then sizes the sprite, fires it and steps frames of 10 ms. The fired
// length is in milliseconds, so a frame count maps straight to a fraction of the effect. A flash
// leaves its parent when it is over, while a cell stays and hides its bubble.
class BeatSpriteTest : public EffectTest {};

TEST_F(BeatSpriteTest, FlashGrowsFadesAndLeaves) {
    runScene();
    // The RefPtr keeps the flash alive after it has left the scene, so its parent can still be
    // read.
    stage::RefPtr<NoteBeatHitSprite> flash(NoteBeatHitSprite::create("great128.png"));
    scene->addChild(flash.get());
    flash->setSize(64, 0);  // fitted: half size both ways
    flash->growY = 0.5f;
    stage::Sprite* sprite = flash->getSprite();
    EXPECT_EQ(sprite->getOpacity(), 0);
    flash->fireBeatHitNote(200);
    EXPECT_EQ(sprite->getOpacity(), 180);
    frames(10, kFrame);  // half way
    // 100 of 200 ms gives 180 - 88.5 = 91.5, which the cast cuts to 91.
    EXPECT_EQ(sprite->getOpacity(), static_cast<int>(180 - 177 * 0.5));
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 0.5f * 1.75f);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), 0.5f * 1.25f);
    frames(10, kFrame);
    // At exactly 200 ms the flash is still on the scene; it takes one frame past the end to remove
    // it.
    EXPECT_EQ(flash->getParent(), scene);
    frames(1, kFrame);
    EXPECT_EQ(flash->getParent(), nullptr);

    stage::RefPtr<NoteBeatHitSprite> stretched(NoteBeatHitSprite::create("great128.png"));
    stretched->setSize(64, 256);
    EXPECT_FLOAT_EQ(stretched->getSprite()->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(stretched->getSprite()->getScaleY(), 2);
}

TEST_F(BeatSpriteTest, MissingFlashPictureIsHarmless) {
    runScene();
    stage::RefPtr<NoteBeatHitSprite> flash(NoteBeatHitSprite::create("no-such-picture.png"));
    ASSERT_TRUE(flash);
    scene->addChild(flash.get());
    flash->setSize(64, 0);
    flash->fireBeatHitNote(50);
    // 60 ms, one frame past the 50 ms flash: it must leave on time even with no picture to show.
    frames(6, kFrame);
    EXPECT_EQ(flash->getParent(), nullptr);
}

TEST_F(BeatSpriteTest, StepCellShowsItsDrumAndPopsItsBubble) {
    runScene();
    stage::RefPtr<NoteBeatSprite> cell(NoteBeatSprite::create());
    scene->addChild(cell.get());
    EXPECT_TRUE(shows(cell->getPadSprite(), "drum128.png"));
    cell->setSize(64, 999);
    // 38 and 40 share the snare, and 60 gets the same plain pad as a cell with no note set.
    const std::pair<int, const char*> notes[] = {
        {35, "drum128_bass2.png"},
        {36, "drum128_bass1.png"},
        {38, "drum128_snare.png"},
        {40, "drum128_snare.png"},
        {42, "crambal128_closed_hihat.png"},
        {46, "crambal128_open_hihat.png"},
        {57, "crambal128_crymbal.png"},
        {50, "drum128_hitom_1.png"},
        {60, "drum128.png"},
    };
    for (const auto& [note, picture] : notes) {
        SCOPED_TRACE(note);
        cell->setNote(note);
        EXPECT_TRUE(shows(cell->getPadSprite(), picture));
        EXPECT_FLOAT_EQ(shownWidth(cell->getPadSprite()), 64);
    }

    stage::Sprite* bubble = cell->getBubbleSprite();
    EXPECT_FALSE(bubble->isVisible());
    cell->fireBeatNote(100);
    EXPECT_TRUE(bubble->isVisible());
    EXPECT_EQ(bubble->getOpacity(), 150);
    // 50 of 100 ms: the opacity is 150 - 73.5 = 76.5, cut to 76, and the bubble is 112 wide.
    frames(5, kFrame);
    EXPECT_EQ(bubble->getOpacity(), static_cast<int>(150 - 147 * 0.5));
    EXPECT_FLOAT_EQ(shownWidth(bubble), 64 * 1.75f);
    frames(6, kFrame);
    EXPECT_FALSE(bubble->isVisible());
    EXPECT_EQ(cell->getParent(), scene);
}

}  // namespace
