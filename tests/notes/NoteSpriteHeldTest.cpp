// The held-note sprites (flute, flute circle, star, block) and their fire: tails, the self-hit, the
// release rules, ratings, the block on struck and sustained instruments, and the look of a recycled sprite.
#include <gtest/gtest.h>

#include "MySpriteEx.h"
#include "NoteSpriteTestSupport.h"
#include "notes/KeyEffect.h"
#include "notes/NoteAnimatedClock.h"
#include "notes/NoteSpriteBlock.h"
#include "notes/NoteSpriteFlute.h"
#include "notes/NoteSpriteFluteCircle.h"
#include "notes/NoteSpriteStar.h"
#include "notes/NoteSpriteSubFire.h"
#include "notes/PianoKeyboard.h"
#include "stage/SpriteBatchNode.h"
#include "stage/TextureCache.h"

using notetest::makeNote;

namespace {

// Adds a laid-out keyboard and two lookups to the shared note fixture. The tests drive a sprite by
// hand: they place it at a song tick, step it with updateSprite or advance, and read its state, so
// the expected numbers follow from the ticks passed in.
class NoteSpriteHeldTest : public notetest::NoteSpriteTest {
protected:
    // A one-octave keyboard in the game's keyboard strip for the instrument.
    PianoKeyboard* octaveKeys(int instrument) {
        // The instrument goes into the shared context and stays set after the helper returns, so a
        // sprite placed next is hit under the same instrument as its keyboard.
        context()->setInstrument(instrument);
        PianoKeyboard* keyboard = PianoKeyboard::create();
        stage::Rect strip(240, 120, 480, 240);
        keyboard->setKeyboardRectEx(strip, 22, 66);
        keyboard->setPianoPlayLayout(strip, stage::Vec2(), false);
        layer->addChild(keyboard);
        return keyboard;
    }
    static stage::Texture2D* texture(const char* file) {
        return stage::TextureCache::shared()->addImage(file);
    }
    // The key effect among the sprite's children, or null.
    static KeyEffect* keyEffectOf(stage::Node* sprite) {
        // The first match wins. A recycled sprite can still carry an old, fading effect, so this
        // lookup suits a sprite that has been hit once.
        for (stage::Node* child : sprite->getChildren())
            if (auto* effect = dynamic_cast<KeyEffect*>(child)) return effect;
        return nullptr;
    }
};

TEST_F(NoteSpriteHeldTest, ShortNotesHaveNoTailAndReleaseThemselvesEarly) {
    struct Case {
        int duration;
        float tail;
        int releaseAt;  // first tick at which the automatic release has started the fade
    };
    for (const Case& c : {Case{500, 0, 3201}, Case{501, 501 * 560.0f / 3000, 3501}}) {
        auto* flute = place<NoteSpriteFlute>(1, makeNote(60, 3000, c.duration), 0);
        flute->autoRelease = true;
        EXPECT_NEAR(flute->getTailLength(), c.tail, 0.01) << c.duration;
        EXPECT_EQ(flute->getBar()->isVisible(), c.tail > 0) << c.duration;
        flute->updateSprite(0.001f, 3001);
        flute->updateSprite(0.001f, 3101);  // hits itself
        ASSERT_TRUE(flute->isHit());
        // One tick before the release the counter must still be 0, which pins the start of the
        // fade to the millisecond.
        flute->updateSprite(0.001f, c.releaseAt - 1);
        EXPECT_EQ(flute->getFadeElapsed(), 0) << c.duration;
        flute->updateSprite(0.001f, c.releaseAt);
        EXPECT_GT(flute->getFadeElapsed(), 0) << c.duration;
    }
}

// The limit is exclusive: at 3100 the note is exactly 100 ms late and stays unhit, at 3101
// updateSprite hits it without any call to hitSprite.
TEST_F(NoteSpriteHeldTest, UnplayedNoteHitsItselfJustOver100MsLate) {
    for (int type : {1, 4, 6, 10}) {
        NoteSprite* sprite = place(type, makeNote(60, 3000), 2000);
        sprite->updateSprite(0.016f, 3100);
        EXPECT_FALSE(sprite->isHit()) << "type " << type;
        sprite->updateSprite(0.016f, 3101);
        EXPECT_TRUE(sprite->isHit()) << "type " << type;
    }
}

TEST_F(NoteSpriteHeldTest, ReleaseBeforeTheHitDoesNothingAndTwiceFadesOnce) {
    auto* flute = place<NoteSpriteFlute>(1, makeNote(60, 3000, 1000), 2000);
    flute->releaseHit();
    EXPECT_EQ(flute->getFadeElapsed(), 0);
    flute->updateSprite(0.016f, 2990);
    flute->hitSprite();
    ASSERT_NE(flute->getFire(), nullptr);
    // Kept in a local because releaseHit clears the sprite's own pointer while the fire still has
    // to burn out.
    NoteSpriteSubFire* fire = flute->getFire();
    flute->releaseHit();
    EXPECT_EQ(flute->getFire(), nullptr);
    EXPECT_TRUE(fire->isStopped());
    float tick = 2990;
    advance(flute, tick, 10, 0.02f);
    // The release starts the counter at 1, as 0 stands for no fade running, and ten frames of 20
    // ms add 200.
    EXPECT_EQ(flute->getFadeElapsed(), 201);
    flute->releaseHit();
    EXPECT_EQ(flute->getFadeElapsed(), 201);
    // The bar fades from 180 to 0 over 500 ms; here 299 x 180 / 500 gives 107 in whole numbers.
    EXPECT_EQ(flute->getBar()->getOpacity(), (500 - 201) * 180 / 500);
    // Sixteen more frames add 320 ms to the 201, which is past the 500 ms of the fade, so the
    // counter falls back to 0.
    advance(flute, tick, 16, 0.02f);
    EXPECT_EQ(flute->getFadeElapsed(), 0) << "the fade ended";
    EXPECT_FALSE(flute->getRatePicture()->isVisible());
    EXPECT_EQ(flute->getParent(), layer) << "held notes stay until the manager takes them";
}

TEST_F(NoteSpriteHeldTest, HeldNoteStaysWhereItWasHitAndDriftsWhileFading) {
    auto* circle = place<NoteSpriteFluteCircle>(4, makeNote(60, 3000, 2000), 2500);
    circle->hitSprite();
    stage::Vec2 hitAt = circle->getPosision();
    float tick = 2500;
    // A whole second passes under the hold, through the note's own time at 3000, and the sprite
    // must not move: the path stops counting once the note is hit.
    advance(circle, tick, 50, 0.02f);
    EXPECT_EQ(circle->getPosision(), hitAt);
    circle->releaseHit();
    advance(circle, tick, 15, 0.02f);  // placed by the fade time before the frame's step: 281 ms
    // The fade starts at 1 and has taken 14 steps of 20 ms when the last frame places the sprite,
    // hence 281. The drift is a twelfth of the 560 point path per 600 ms: 281 x 46.67 / 600 =
    // 21.9, cut to 21 points.
    EXPECT_EQ(circle->getPosision(), stage::Vec2(hitAt.x, hitAt.y - std::trunc(281 * 560.0f / 12 / 600)));
}

// The limits are exclusive: above 80 is good, above 90 is great. All cases run on one sprite, and
// the closing 0 checks that a lower rate also replaces a better picture.
TEST_F(NoteSpriteHeldTest, RatingPictureByPercent) {
    auto* star = place<NoteSpriteStar>(10, makeNote(60, 3000), 0);
    for (auto [percent, picture] : {std::pair{80, "just128.png"},
                                    {81, "good128.png"},
                                    {90, "good128.png"},
                                    {91, "great128.png"},
                                    {0, "just128.png"}}) {
        star->setMatchRate(percent);
        EXPECT_EQ(star->getRatePicture()->getTexture(), texture(picture)) << percent;
    }
}

// The same block is played on both kinds of instrument. Instrument 0 gets a timed effect that the
// block does not keep, and the hit releases it at once. Instrument 131 gets an effect without an
// end and a fire, and both last until releaseHit.
TEST_F(NoteSpriteHeldTest, BlockFlashesOnAStruckInstrumentAndBurnsOnAFlute) {
    for (int instrument : {0, 131}) {
        PianoKeyboard* keyboard = octaveKeys(instrument);
        auto* block = place<NoteSpriteBlock>(6, makeNote(60, 3000, 1000), 0, keyboard);
        EXPECT_EQ(block->getTrack().start, stage::Vec2(block->getTrack().end.x, 800));
        EXPECT_EQ(block->getTrack().end.y, keyboard->getKeyBoardStopLine().y);
        EXPECT_EQ(block->getTrack().end.x, keyboard->getNormalizeKeyCenterPosition(60, true).x);
        float tick = 2600;
        block->updateSprite(0.016f, tick);
        EXPECT_FALSE(block->isWarned());
        // The block is now 299 ms ahead of its time; at 400 ms ahead it still had its normal head.
        block->updateSprite(0.016f, 2701);
        EXPECT_TRUE(block->isWarned());
        EXPECT_EQ(block->getHead()->getTexture(), texture("block_128x64_red.png"));
        block->hitSprite();
        // Looked up among the children because getKeyEffect answers null for the self-removing
        // effect of the struck instrument.
        KeyEffect* effect = keyEffectOf(block);
        ASSERT_NE(effect, nullptr) << instrument;
        if (instrument == 0) {
            EXPECT_EQ(effect->getDurationMs(), 200);
            EXPECT_TRUE(effect->isAutoRemove());
            EXPECT_EQ(block->getKeyEffect(), nullptr);
            EXPECT_EQ(block->getFire(), nullptr);
            EXPECT_EQ(block->getFadeElapsed(), 1) << "released at once";
        } else {
            // A duration of 0 means open-ended, so the effect depends on releaseHit to make it
            // fade and remove itself.
            EXPECT_EQ(effect->getDurationMs(), 0);
            EXPECT_FALSE(effect->isAutoRemove());
            EXPECT_NE(block->getFire(), nullptr);
            EXPECT_EQ(block->getFadeElapsed(), 0) << "burns until released";
            block->releaseHit();
            EXPECT_TRUE(effect->isAutoRemove());
            EXPECT_TRUE(effect->isFading());
            EXPECT_EQ(block->getFire(), nullptr);
        }
        keyboard->removeFromParent();
    }
}

TEST_F(NoteSpriteHeldTest, RisingStarStopsUnderItsKeyAndStrayNotesKeepTheirColumn) {
    PianoKeyboard* keyboard = octaveKeys(0);
    stage::Vec2 key = keyboard->getNormalizeKeyCenterPosition(60, false);
    auto* star = place<NoteSpriteStar>(10, makeNote(60, 3000), 2000, keyboard);
    EXPECT_EQ(star->getTrack().start, stage::Vec2(key.x, key.y - 280));
    float tick = 2000;
    float highest = 0;
    // 80 frames of 16 ms run the clock to 3280, past the self-hit at 3101. The highest point of
    // all frames is kept, so an overshoot in the middle of the run would show too.
    for (int frame = 0; frame < 80; ++frame) {
        advance(star, tick, 1, 0.016f);
        highest = std::max(highest, star->getPosision().y);
    }
    EXPECT_LE(highest, key.y);
    EXPECT_EQ(star->getBeam().sprite->getParent(), nullptr) << "the star shows no beam";
    // A violin note below its strings answers no key: the star falls in its column instead of the corner.
    context()->setInstrument(133);
    // A zero position is the keyboard's answer for a note without a key. The assertion makes sure
    // the stray note really takes the fallback path before its track is checked.
    ASSERT_EQ(keyboard->getNormalizeKeyCenterPosition(20, false), stage::Vec2());
    auto* stray = place<NoteSpriteStar>(10, makeNote(20, 3000), 0, keyboard);
    EXPECT_EQ(stray->getTrack().start, stage::Vec2(0, 840));
    EXPECT_EQ(stray->getTrack().end, stage::Vec2(0, 280));
}

// The clock needs more than 500 ms, the same limit as for the tail, while the fire burns for both
// durations.
TEST_F(NoteSpriteHeldTest, ClockOnlyForNotesOverHalfASecond) {
    for (auto [duration, clock] : {std::pair{500, false}, {501, true}}) {
        auto* circle = place<NoteSpriteFluteCircle>(4, makeNote(60, 3000, duration), 2900);
        circle->hitSprite();
        EXPECT_EQ(circle->getClock() != nullptr, clock) << duration;
        EXPECT_NE(circle->getFire(), nullptr);
    }
}

TEST_F(NoteSpriteHeldTest, RecycledHeldSpriteEndsWhatItsLastHoldLeftBurning) {
    auto* circle = place<NoteSpriteFluteCircle>(4, makeNote(60, 3000, 2000), 2900);
    circle->hitSprite();
    NoteAnimatedClock* clock = circle->getClock();
    ASSERT_NE(clock, nullptr);
    // The reset drops the sprite's pointer to the clock, so the test holds its own reference to
    // read the fade flags afterwards.
    clock->retain();
    makeNote(62, 9000)->cloneToEvent(circle->event);
    circle->resetSprite();
    EXPECT_EQ(circle->getClock(), nullptr);
    EXPECT_TRUE(clock->isFading());
    EXPECT_TRUE(clock->isRemoveWhenFaded());
    clock->release();

    PianoKeyboard* keyboard = octaveKeys(131);
    auto* block = place<NoteSpriteBlock>(6, makeNote(60, 3000, 2000), 2900, keyboard);
    block->hitSprite();
    KeyEffect* effect = block->getKeyEffect();
    ASSERT_NE(effect, nullptr);
    // Recycling copies the next note into the sprite's event first and resets afterwards. The
    // reset must end an effect that no releaseHit ended.
    makeNote(62, 9000)->cloneToEvent(block->event);
    block->resetSprite();
    EXPECT_EQ(block->getKeyEffect(), nullptr);
    EXPECT_TRUE(effect->isAutoRemove());
    EXPECT_TRUE(effect->isFading());
    EXPECT_EQ(block->getFire(), nullptr);
    block->initSprite(8000, freePlayArea(), keyboard, stage::Vec2());
    block->updateSprite(0.016f, 8900);
    block->hitSprite();
    int lit = 0;
    // The old effect may still be a child while it fades, so just the effects that are not fading
    // are counted.
    for (stage::Node* child : block->getChildren())
        if (auto* other = dynamic_cast<KeyEffect*>(child); other && !other->isFading()) ++lit;
    EXPECT_EQ(lit, 1) << "one lit key effect, not the old one beside a new one";
}

TEST_F(NoteSpriteHeldTest, FireSparksShareAGrowingBatchAndAStopFadesOnce) {
    // Held by a RefPtr because the fire leaves the layer by itself, and its parent is read after
    // that.
    stage::RefPtr<NoteSpriteSubFire> fire = NoteSpriteSubFire::create(stage::Vec2(100, 100), 12);
    layer->addChild(fire.get());
    EXPECT_EQ(fire->getBatch()->getChildrenCount(), 32u);
    stage::Director::shared()->stepFrame(0.1f);
    EXPECT_GE(fire->getBatch()->getCapacity(), 32u) << "the batch made for 29 grows to draw all sparks";
    fire->stopFire(false);
    // The second stop comes 400 ms into the fade. Three more frames make 700 ms and the fire is
    // still there; two more make 900 ms and it is gone. A restarted fade would have lasted until
    // 1200 ms.
    for (int frame = 0; frame < 4; ++frame) stage::Director::shared()->stepFrame(0.1f);
    fire->stopFire(false);  // must not restart the fade
    for (int frame = 0; frame < 3; ++frame) stage::Director::shared()->stepFrame(0.1f);
    EXPECT_EQ(fire->getParent(), layer);
    stage::Director::shared()->stepFrame(0.1f);
    stage::Director::shared()->stepFrame(0.1f);
    EXPECT_EQ(fire->getParent(), nullptr) << "gone 800 ms after the first stop, not the second";
}

TEST_F(NoteSpriteHeldTest, FireSparksStreamSidewaysInPairs) {
    NoteSpriteSubFire* fire = NoteSpriteSubFire::create(stage::Vec2(100, 100), 12);
    layer->addChild(fire);
    const auto& sparks = fire->getBatch()->getChildren();
    // Pair i starts i x 2500 / 16 ms into its 2.5 s stream, R = 120 points.
    EXPECT_EQ(sparks[0]->getPosition(), stage::Vec2(0, 0));
    // Even sparks go right and odd ones left. Pair 1 starts at 2500 / 16 = 156 whole milliseconds,
    // which is 7.49 points from the centre.
    EXPECT_NEAR(sparks[2]->getPosition().x, 156.0f / 2500 * 120, 0.01);
    EXPECT_NEAR(sparks[3]->getPosition().x, -156.0f / 2500 * 120, 0.01);
    EXPECT_EQ(sparks[0]->getOpacity(), 128);
    EXPECT_EQ(fire->getPosition(), stage::Vec2(100, 100));
}

// The beam becomes due a fixed time before the note, different for each type. The star passes the
// same switch, but its beam is not attached to the sprite, so beamShown alone does not mean a beam
// can be seen.
TEST_F(NoteSpriteHeldTest, BeamTimesByVariantAndNoneOnScreenForTheStar) {
    struct Case {
        int type, beamTime;
        bool onScreen;
    };
    for (const Case& c :
         {Case{1, 600, true}, Case{4, 1000, true}, Case{6, 1000, true}, Case{10, 1800, false}}) {
        auto* sprite = place<NoteSpriteHeld>(c.type, makeNote(60, 3000), 0);
        // For type 1 these two ticks are 2399 and 2401, 601 and 599 ms ahead of the note.
        sprite->updateSprite(0.01f, 3000 - c.beamTime - 1);
        EXPECT_FALSE(sprite->beamShown) << "type " << c.type;
        sprite->updateSprite(0.01f, 3000 - c.beamTime + 1);
        EXPECT_TRUE(sprite->beamShown) << "type " << c.type;
        EXPECT_EQ(sprite->getBeam().sprite->getParent() == sprite, c.onScreen) << "type " << c.type;
    }
    // The demo look shortens the beam time of type 4 from 1000 to 150 ms.
    auto* demo = place<NoteSpriteHeld>(4, makeNote(60, 3000), 0, nullptr, true);
    demo->updateSprite(0.01f, 2849);
    EXPECT_FALSE(demo->beamShown);
    demo->updateSprite(0.01f, 2851);
    EXPECT_TRUE(demo->beamShown);
}

}  // namespace
