// Lane blocks on their own: pictures, the drum ring and the fade, the release look, the auto tap's steps.
#include "AppUIDefinition.h"
#include "LaneTestSupport.h"
#include "MySpriteEx.h"
#include "notes/NoteDragSpriteBlock2.h"
#include "notes/NoteSpriteBlock2.h"
#include "notes/ScoreEventCode.h"
#include "stage/TextureCache.h"

using lanetest::LaneTest;

namespace {

// An unchecked downcast: it holds as long as the manager's blocks are NoteSpriteBlock2 objects,
// and it gives no null for another type.
NoteSpriteBlock2* asBlock(NoteSprite2* block) {
    return static_cast<NoteSpriteBlock2*>(block);
}

// True when the sprite shows the picture file.
bool shows(MySpriteEx* sprite, const std::string& file) {
    // Compares texture pointers, which works because the cache returns the same object for a file
    // it has already loaded. A null sprite counts as not showing the picture.
    return sprite && sprite->getTexture() == stage::TextureCache::shared()->addImage(file);
}

}  // namespace

// The durations 400 and 600 lie on either side of the point where a melodic block changes its
// picture. Drums ignore the duration and go by the note.
TEST_F(LaneTest, BlockPicturesGoByInstrumentAndDuration) {
    const struct {
        int instrument, note, duration;
        const char* picture;
        bool spins;
    } cases[] = {
        {24, 60, 400, "star_glow_blue_128.png", true},
        {26, 60, 600, "star_glow_green_128.png", true},
        {46, 60, 400, "star_glow_red_128.png", true},
        {46, 60, 600, "star_glow_green_128.png", true},
        {108, 60, 400, "star_glow_yellow_128.png", true},
        {128, 36, 200, "drum128_bass1.png", false},
        {128, 49, 200, "crambal128_closed_hihat.png", false},
        {0, 60, 400, "button_orange.png", false},
        {0, 60, 600, "button_blue.png", false},
        {131, 60, 400, "flute_circle_64.png", false},
        {131, 60, 600, "flute_circle_yellow_64.png", false},
    };
    int time = 0;
    for (const auto& c : cases) {
        // Clearing first makes block(0) the block just added, built for the instrument set on the
        // next line.
        manager->removeAllNote();
        context->setInstrument(c.instrument);
        // Notes lie 10 s apart, so none can join another as a chord.
        add(time += 10000, c.note, c.duration);
        MySpriteEx* picture = asBlock(block(0))->getMainSprite();
        EXPECT_TRUE(shows(picture, c.picture)) << c.instrument << " / " << c.duration << " ms";
        EXPECT_EQ(picture->getNumberOfRunningActions() > 0, c.spins) << c.instrument;
        EXPECT_EQ(picture->getTargetWidth(), 90);
    }
    // A drum note without a picture of its own keeps the block's picture.
    manager->removeAllNote();
    context->setInstrument(128);
    add(time + 10000, 39, 200);
    EXPECT_TRUE(shows(asBlock(block(0))->getMainSprite(), "button_orange.png"));
}

TEST_F(LaneTest, ADrumBlockShowsItsRingAsItLandsAndUntouchedBlocksFadeBelowTheLine) {
    context->setInstrument(128);
    add(2000, 36, 200);
    auto* drum = asBlock(block(0));
    // Looks the ring up anew on each call, as it isn't there from the start. Whatever MySpriteEx
    // child isn't the main picture counts as the ring.
    auto ringOf = [&]() -> MySpriteEx* {
        for (stage::Node* child : drum->getChildren())
            if (auto* sprite = dynamic_cast<MySpriteEx*>(child); sprite && sprite != drum->getMainSprite())
                return sprite;
        return nullptr;
    };
    runUntil(1000);  // 240 points above its due place: no ring yet
    EXPECT_EQ(ringOf(), nullptr);
    // Starts above any size the ring is expected to have, so the first sighting passes and later
    // ones are compared with the one before.
    int lastSide = 1000;
    bool seen = false;
    while (player->playTime < 2000) {
        runUntil(player->playTime + 16);
        if (MySpriteEx* ring = ringOf()) {
            seen = true;
            EXPECT_LE(ring->getTargetWidth(), lastSide) << "the ring shrinks onto the block";
            lastSide = ring->getTargetWidth();
        }
    }
    EXPECT_TRUE(seen);
    // The ring stops at the block's own side of 90 and doesn't shrink inside it.
    EXPECT_GE(lastSide, 90);
    // Past half a block below the hit line the untouched block fades out over 100 points.
    uint8_t lastOpacity = 255;
    // 240 points a second means the 100 points of the fade take about 417 ms after the due time of
    // 2000, so 2800 leaves room to see it end.
    while (player->playTime < 2800) {
        runUntil(player->playTime + 16);
        // Counts from the due place at 205, which is the hit line at 160 plus half a block. At y
        // 155 this gives 50, halfway through the fade.
        const float below = 160 + 45 - drum->getPosition2().y;
        const uint8_t opacity = drum->getMainSprite()->getOpacity();
        if (below > 0) {
            EXPECT_LE(opacity, lastOpacity);
        }
        if (below >= 100) {
            EXPECT_EQ(opacity, 0);
        }
        lastOpacity = opacity;
    }
    // Confirms that the loop really reached the end of the fade, since the checks inside it are
    // conditional.
    EXPECT_EQ(lastOpacity, 0);
}

TEST_F(LaneTest, AReleasedPianoBlockTurnsIntoTheSunGlow) {
    add(1000, 60, 200);
    runUntil(1000);
    tap(block(0)->getPosition2().x, block(0)->getPosition2().y);
    MySpriteEx* picture = asBlock(block(0))->getMainSprite();
    const AppUIDefinition* ui = context->sharedAppUIDef();
    EXPECT_TRUE(shows(picture, ui->notePictures[3]));
    EXPECT_FLOAT_EQ(picture->getScale(), ui->noteSpriteScaleLarge);
    EXPECT_TRUE(block(0)->isHitRelease()) << "a short note is released at once";
    // The glow isn't removed at once but fades, and twenty frames must be enough to bring it to
    // zero.
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_EQ(picture->getOpacity(), 0);
}

TEST_F(LaneTest, TheDemonstrationFingerLeadsAFlutePathToItsEnd) {
    // Set before the note is added, so that the block is hit by the auto tap without a touch.
    player->playMode = PlayModeDemo;
    context->setInstrument(131);
    add(1000, 60, 1500);
    runUntil(1000);
    auto* held = asBlock(block(0));
    ASSERT_TRUE(held->isAllHit());
    NoteDragSpriteBlock2* path = held->getDragPath();
    ASSERT_NE(path, nullptr);
    // Way points are offsets from the path's own position, so the last dot on the screen is the
    // sum of both.
    const stage::Vec2 end = path->getPosition2() + path->getWayPoints().back().offset;
    ASSERT_NE(held->getFinger(), nullptr);
    EXPECT_EQ(held->getFinger()->getTargetWidth(), 180) << "two block heights";
    // The note's length plus 200 ms, which lets the last step of the auto tap finish.
    runUntil(1000 + 1500 + 200);
    EXPECT_TRUE(path->isMoveFinish());
    EXPECT_LT(held->getPosition2().distance(end), 11.0f) << "the block ends at the path's last dot";
    EXPECT_TRUE(held->isHitRelease()) << "the auto tap ends with the path";
    // 1500 ms hold 50 steps of 30 ms. The lower bound of 30 leaves room for steps that have to
    // wait for the next frame.
    EXPECT_GT(log.ofKind(ScoreEventCode::Holding).size(), 30u) << "a step every 0.03 s";
}
