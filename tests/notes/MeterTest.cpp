// The level meters: bands and levels of a note, the fall and the sinking markers, the speaker's row.
#include <gtest/gtest.h>

#include "EffectTestFixture.h"
#include "notes/EqVisualizerSprite.h"
#include "notes/SpeakerSprite.h"

namespace {

// Fires notes at the level meters, steps them by hand or through the scene, and compares what they
// store with what their sprites show. Band meters map the note to one of 24 bands and the velocity
// to a level of at most 10, while the speaker has one row of seven blocks driven by velocity. Peak
// levels are kept in tenths of a level, so a marker can slide between blocks. An update shows the
// blocks at the current level and then lowers it, so the stored level read afterwards is one below
// the picture.
class MeterTest : public EffectTest {};

TEST_F(MeterTest, NoteAndVelocityPickBandAndLevel) {
    runScene();
    struct Case {
        int note, velocity;  // fired
        int band, level;     // lit
    };
    // Levels are velocity x 10 / 128, cut to a whole number and capped at 10: 64 gives 5, 127
    // gives 9, 200 would give 15 and stops at 10. Notes beyond the ends share the outer bands, as
    // 30 does with 40 and 100 with 84.
    const Case cases[] = {
        {30, 127, 0, 9},  {40, 64, 0, 5},    {62, 127, 11, 9},
        {84, 127, 23, 9}, {100, 127, 23, 9}, {60, 200, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        stage::RefPtr<EqVisualizerSprite> meter(EqVisualizerSprite::create(1));
        meter->fireNote(c.note, 0, c.velocity, true);
        EXPECT_EQ(meter->getBandLevel(c.band), c.level);
        EXPECT_EQ(meter->getPeakLevel(c.band), c.level * 10);
        // A softer note never lowers what is lit.
        meter->fireNote(c.note, 0, 10, true);
        EXPECT_EQ(meter->getBandLevel(c.band), c.level);
    }
}

TEST_F(MeterTest, BlocksSitInTheirCellsAndLightUpToTheLevel) {
    runScene();
    stage::RefPtr<EqVisualizerSprite> meter(EqVisualizerSprite::create(1));
    meter->setDisplayRect({240, 100, 480, 200});  // cells of 20 x 20
    stage::Sprite* block = meter->getBlock(3, 2);
    ASSERT_NE(block, nullptr);
    EXPECT_FLOAT_EQ(shownWidth(block), 20);
    // Offset: int(20 x 20 / 128) = 3, halved to 1.
    EXPECT_EQ(block->getPosition(), (stage::Vec2{0 + 1 + 3 * 20, 0 + 2 * 20}));
    // Before the first update the marker stands at the top edge of the area, 100 + 200 / 2 = 200.
    EXPECT_EQ(meter->getPeak(3)->getPosition(), (stage::Vec2{61, 200}));
    EXPECT_EQ(block->getColor(), (stage::Color3B{51, 255, 126}));
    EXPECT_FALSE(block->isVisible());

    meter->fireNote(47, 0, 64, true);  // band 3, level 5
    meter->updateDeltaTime(16);        // the clocks start full: both step at once
    for (int l = 0; l < 10; ++l) {
        SCOPED_TRACE(l);
        EXPECT_EQ(meter->getBlock(3, l)->isVisible(), l < 5);
        if (l < 5) {
            EXPECT_EQ(meter->getBlock(3, l)->getOpacity(), 40 + 6 * l);
        }
    }
    // The blocks above still show level 5 because the fall to 4 came after they were set. The
    // marker is placed after sinking from 50 to 49, so its height already matches the new value.
    EXPECT_EQ(meter->getBandLevel(3), 4);
    EXPECT_EQ(meter->getPeakLevel(3), 49);
    EXPECT_FLOAT_EQ(meter->getPeak(3)->getPosition().y, 4.9f * 20);
}

// A full band with no new notes empties in 10 falls; its marker sinks a tenth every step behind it.
TEST_F(MeterTest, FullBandEmptiesInTenFallsWhileItsMarkerSinks) {
    runScene();
    stage::RefPtr<EqVisualizerSprite> meter(EqVisualizerSprite::create(1));
    // Velocity 127 reaches only level 9, so 128 is needed to fill the band: 128 x 10 / 128 = 10.
    meter->fireNote(85, 0, 127 + 1, true);
    ASSERT_EQ(meter->getBandLevel(23), 10);
    for (int fall = 1; fall <= 10; ++fall) meter->updateDeltaTime(51);
    EXPECT_EQ(meter->getBandLevel(23), 0);
    EXPECT_TRUE(meter->getBlock(23, 0)->isVisible());  // the tenth fall showed level 1
    meter->updateDeltaTime(51);
    EXPECT_FALSE(meter->getBlock(23, 0)->isVisible());
    // Eleven updates have run, so the marker is at 100 - 11 = 89. A 51 ms update still counts as a
    // single marker step, with no catching up.
    EXPECT_EQ(meter->getPeakLevel(23), 89);  // one tenth a step
}

// With these types getBlock returns null, so callers must check it; a note shows only through its
// band's marker, which brightens and rises.
TEST_F(MeterTest, StarTypesHaveMarkersOnly) {
    runScene();
    const std::pair<int, const char*> cases[] = {
        {2, "red_star32.png"}, {3, "star2_64.png"}, {0, "star2_64.png"}};
    for (const auto& [type, picture] : cases) {
        SCOPED_TRACE(type);
        stage::RefPtr<EqVisualizerSprite> meter(EqVisualizerSprite::create(type));
        meter->setDisplayRect({240, 100, 480, 200});
        EXPECT_EQ(meter->getBlock(0, 0), nullptr);
        // Band 5 gets no note, so its marker serves as the idle reference for band 4 below.
        stage::Sprite* peak = meter->getPeak(5);
        EXPECT_TRUE(shows(peak, picture));
        EXPECT_EQ(peak->getOpacity(), 10);
        EXPECT_FLOAT_EQ(shownWidth(peak), 20);
        EXPECT_FLOAT_EQ(peak->getPosition().y, 100);
        meter->fireNote(49, 0, 127, true);  // band 4, level 9
        meter->updateDeltaTime(20);
        EXPECT_GT(meter->getPeak(4)->getOpacity(), peak->getOpacity());
        EXPECT_GT(meter->getPeak(4)->getPosition().y, peak->getPosition().y);
    }
}

TEST_F(MeterTest, SpeakerLevelFollowsVelocityAndTheMarkerSlides) {
    runScene();
    stage::RefPtr<SpeakerSprite> speaker(SpeakerSprite::create(0));
    speaker->setDisplayRect({350, 50, 700, 40});  // cells of 100 x 40
    // The speaker must be on the running scene, since the frames below step it through the engine
    // and not by a direct call.
    scene->addChild(speaker.get());
    EXPECT_EQ(speaker->getBlock(0)->getPosition(), (stage::Vec2{50, 50}));
    EXPECT_EQ(speaker->getBlock(6)->getPosition(), (stage::Vec2{650, 50}));
    EXPECT_EQ(speaker->getBlock(6)->getColor(), (stage::Color3B{218, 255, 126}));

    speaker->fireNote(60, 0, 64, true);
    // Seven blocks make the level velocity x 7 / 128: 64 gives 3 and 127 gives 6.
    EXPECT_EQ(speaker->getLevel(), 3);
    EXPECT_EQ(speaker->getPeakLevel(), 30);
    speaker->fireNote(60, 0, 127, true);
    EXPECT_EQ(speaker->getLevel(), 6);

    frames(1, 0.016f);  // its own update steps both clocks
    EXPECT_EQ(speaker->getLevel(), 5);
    EXPECT_EQ(speaker->getPeakLevel(), 59);
    // Six blocks stay lit although the level is already 5: they were set before the fall.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(speaker->getBlock(i)->isVisible(), i < 6) << i;
    EXPECT_FLOAT_EQ(speaker->getPeakSprite()->getPosition().x, 50 + 5.9f * 100);
}

}  // namespace
