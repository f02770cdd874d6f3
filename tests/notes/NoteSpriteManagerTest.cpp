// The note manager: sprite kinds by play mode and instrument, flags, placement and expiry, touches in
// non-stop play, ripples on the process clock and the spin sprite's replacement.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <typeinfo>

#include "MySpriteEx.h"
#include "NoteSpriteTestSupport.h"
#include "notes/FlyingNoteSprite.h"
#include "notes/HitSprite.h"
#include "notes/NoteSpriteBlock.h"
#include "notes/NoteSpriteBubble.h"
#include "notes/NoteSpriteCircle.h"
#include "notes/NoteSpriteDrum.h"
#include "notes/NoteSpriteFlute.h"
#include "notes/NoteSpriteFluteCircle.h"
#include "notes/NoteSpriteFly.h"
#include "notes/NoteSpriteGuitarStar.h"
#include "notes/NoteSpriteHeld.h"
#include "notes/NoteSpriteLocationMan.h"
#include "notes/NoteSpriteManager.h"
#include "notes/NoteSpriteStar.h"
#include "notes/PianoKeyboard.h"
#include "notes/SimpleSpriteBase.h"
#include "notes/SpinSpriteEx.h"
#include "stage/TextureCache.h"

using notetest::makeNote;

namespace {

// Runs a real manager over the fixture's layer and free-play area. Two clocks matter here: the
// tick given to the manager by setPlayTickTime, which places and expires the sprites, and the
// player's playTime, which touches in non-stop play move.
class NoteSpriteManagerTest : public notetest::NoteSpriteTest {
protected:
    NoteSpriteManager* manager = nullptr;  // under test, retained

    void SetUp() override {
        NoteSpriteTest::SetUp();
        manager = NoteSpriteManager::create(false);
        ASSERT_NE(manager, nullptr);
        // The test's own reference, given back in TearDown before the base fixture takes down its
        // part.
        manager->retain();
        manager->setLayer(layer);
        manager->setDisplayRect(freePlayArea());
        // This point is also the beam origin handed to added notes and the place where each
        // replacement spin sprite appears.
        manager->addSpinSprite(stage::Vec2(240, 560));
    }

    void TearDown() override {
        manager->release();
        NoteSpriteTest::TearDown();
    }

    // Plays `frames` frames of dt seconds, moving the song clock along.
    void run(int frames, float dt, float& tick) {
        for (int i = 0; i < frames; ++i) {
            // The tick is the caller's variable, so several runs continue one song. It is passed
            // on before updateSprites so that the sprites move to the new time within the same
            // frame.
            tick += dt * 1000;
            manager->setPlayTickTime(tick);
            manager->updateSprites(dt);
        }
    }

    // The sprites currently in the layer.
    int shown() const {
        int count = 0;
        for (NoteSprite* sprite : manager->getNoteSprites())
            if (sprite->getParent() == layer) ++count;
        return count;
    }
};

// The table shows which input wins. Free play and playback give the star even with a keyboard and
// a flute. Instrument 24 stays a guitar star beside a keyboard, and drums keep type 2 unless
// non-stop play has both a keyboard and style 1. For the other instruments a keyboard means the
// block, and without one the instrument decides.
TEST_F(NoteSpriteManagerTest, KindFollowsPlayModeInstrumentKeyboardAndStyle) {
    struct Case {
        int mode, instrument, style;
        bool keyboard;
        int type;
    };
    const Case cases[] = {
        {PlayModeFree, 0, 0, false, 10},     {PlayModePlayback, 131, 0, true, 10},
        {PlayModeNonStop, 24, 0, true, 5},   {PlayModeDemo, 26, 0, false, 5},
        {PlayModeNonStop, 128, 0, false, 2}, {PlayModeNonStop, 128, 1, true, 10},
        {PlayModePreview, 128, 1, true, 2},  {PlayModeNonStop, 0, 0, true, 6},
        {PlayModeNonStop, 131, 0, true, 6},  {PlayModeNonStop, 0, 0, false, 0},
        {PlayModeNonStop, 46, 0, false, 3},  {PlayModeNonStop, 108, 0, false, 3},
        {PlayModeNonStop, 131, 0, false, 1}, {PlayModeNonStop, 132, 0, false, 1},
        {PlayModeNonStop, 130, 0, false, 4}, {PlayModeNonStop, 140, 0, false, 4},
        {PlayModeNonStop, 150, 0, false, 4}, {PlayModeNonStop, 40, 0, false, 0},
    };
    PianoKeyboard* keyboard = PianoKeyboard::create();
    for (const Case& c : cases) {
        // All four inputs are set for each row, since the player, the context and the manager keep
        // the values of the row before.
        player()->playMode = c.mode;
        context()->setInstrument(c.instrument);
        context()->keyboardPlayStyle = c.style;
        manager->setKeyboard(c.keyboard ? keyboard : nullptr);
        EXPECT_EQ(manager->noteSpriteType(), c.type)
            << "mode " << c.mode << " instrument " << c.instrument << " style " << c.style;
    }
}

// typeid compares the exact class, where a dynamic_cast would also accept a subclass. Type 42
// stands for an unknown number, which falls back to the bubble just as 0 does.
TEST_F(NoteSpriteManagerTest, FactoryMakesTheVariantOfEachType) {
    const std::pair<int, const std::type_info*> cases[] = {
        {1, &typeid(NoteSpriteFlute)},      {2, &typeid(NoteSpriteDrum)},
        {3, &typeid(NoteSpriteCircle)},     {4, &typeid(NoteSpriteFluteCircle)},
        {5, &typeid(NoteSpriteGuitarStar)}, {6, &typeid(NoteSpriteBlock)},
        {7, &typeid(NoteSpriteFly)},        {10, &typeid(NoteSpriteStar)},
        {0, &typeid(NoteSpriteBubble)},     {42, &typeid(NoteSpriteBubble)},
    };
    for (auto [type, variant] : cases) {
        NoteSprite* sprite = NoteSprite::createNoteSprite(type);
        ASSERT_NE(sprite, nullptr) << type;
        EXPECT_EQ(typeid(*sprite), *variant) << type;
    }
}

// Just the preview has the demo look. Sprites release themselves where the player does not hold
// the notes: in preview, demo and playback, and with the drum kit also in non-stop and wait play.
TEST_F(NoteSpriteManagerTest, FlagsFollowPlayModeAndDrumKit) {
    struct Case {
        int mode, instrument;
        bool demoLook, autoRelease;
    };
    const Case cases[] = {
        {PlayModePreview, 0, true, true},    {PlayModeDemo, 0, false, true},
        {PlayModePlayback, 0, false, true},  {PlayModeNonStop, 0, false, false},
        {PlayModeNonStop, 128, false, true}, {PlayModeWait, 128, false, true},
    };
    for (const Case& c : cases) {
        // Empties the list first, so that the sprite read at index 0 was made under this row's
        // mode and instrument.
        manager->removeAllNote();
        player()->playMode = c.mode;
        context()->setInstrument(c.instrument);
        manager->addNote(makeNote(60, 2000));
        ASSERT_EQ(manager->getNoteSprites().count(), 1u);
        NoteSprite* sprite = manager->getNoteSprites()[0];
        EXPECT_EQ(sprite->demoLook, c.demoLook) << "mode " << c.mode << " instrument " << c.instrument;
        EXPECT_EQ(sprite->autoRelease, c.autoRelease) << "mode " << c.mode << " instrument " << c.instrument;
    }
}

TEST_F(NoteSpriteManagerTest, AddedNoteJoinsTheLayerAndExpiresAfterLookAheadAndSlack) {
    player()->playMode = PlayModeNonStop;
    MidiEvent* event = makeNote(60, 1000);
    // The event holds a bare pointer to the word, so the characters need static storage.
    static const char word[] = "la";
    event->lyricWord = word;
    manager->addNote(event);
    ASSERT_EQ(manager->getNoteSprites().count(), 1u);
    NoteSprite* sprite = manager->getNoteSprites()[0];
    EXPECT_EQ(sprite->getParent(), layer);
    EXPECT_EQ(sprite->getZOrder(), 15);
    // The centre given to addSpinSprite in SetUp, from which the note's beam will start.
    EXPECT_EQ(sprite->beamOrigin, stage::Vec2(240, 560));
    EXPECT_EQ(sprite->event->note, 60);
    EXPECT_EQ(sprite->event->lyricWord, nullptr) << "the copy must not keep the announcement's word";
    // Expiry: tick > 1000 + 3000 + 1500.
    manager->setPlayTickTime(5500);
    // The limit is exclusive: at 5500 the sprite stays and one tick later it leaves the layer.
    manager->updateSprites(0.016f);
    EXPECT_EQ(sprite->getParent(), layer);
    manager->setPlayTickTime(5501);
    manager->updateSprites(0.016f);
    EXPECT_EQ(sprite->getParent(), nullptr);
}

// The manager takes a sprite from its list before it finds out that the note is over. The sprite
// then stays in the list without a parent, which is what marks it as free for the next note.
TEST_F(NoteSpriteManagerTest, PastNoteIsNeitherShownNorGivenASpinSprite) {
    player()->playMode = PlayModeFree;
    manager->setPlayTickTime(2000);
    manager->addNote(makeNote(60, 1500));
    ASSERT_EQ(manager->getNoteSprites().count(), 1u);
    NoteSprite* sprite = manager->getNoteSprites()[0];
    EXPECT_EQ(sprite->getParent(), nullptr);
    // Counted among the layer's children, because a spin sprite made for a note is put beside the
    // note and not inside it.
    int spinSprites = 0;
    for (stage::Node* child : layer->getChildren())
        if (dynamic_cast<SpinSpriteEx*>(child)) ++spinSprites;
    EXPECT_EQ(spinSprites, 1) << "only the manager's own spin sprite";
    // The free sprite is taken for the next note.
    manager->addNote(makeNote(62, 2500));
    EXPECT_EQ(manager->getNoteSprites().count(), 1u);
    EXPECT_EQ(sprite->getParent(), layer);
}

TEST_F(NoteSpriteManagerTest, NonStopTouchReplaysASungNoteAndJumpsTheClock) {
    player()->playMode = PlayModeNonStop;
    manager->setPlayTickTime(1000);
    manager->addNote(makeNote(60, 1000));
    NoteSprite* sung = manager->getNoteSprites()[0];
    // Hits the note without a touch, as when the song itself plays it, so hitByUser stays false
    // and the note can still be replayed.
    manager->hitSpriteByNote(60, 1000, nullptr, 0);
    ASSERT_TRUE(sung->isHit());
    player()->playTime = 1200;
    // Touch points hold whole numbers. Cutting the fraction moves the touch by less than a point,
    // far less than the hit radius.
    const NoteSpriteManager::TouchPoint touch[] = {
        {static_cast<int>(sung->getPosision().x), static_cast<int>(sung->getPosision().y)}};
    // The answer is null because no coming note was played. The work shows in the side effects:
    // the player's clock goes back from 1200 to the note's time + 25, and the note now waits for
    // the player's release.
    EXPECT_EQ(manager->getHitInSideNextNote(touch, 1), nullptr);
    EXPECT_EQ(player()->playTime, 1025);
    EXPECT_TRUE(sung->hitByUser);
    EXPECT_FALSE(sung->autoRelease);
    // Once the player's, it is not replayed again.
    player()->playTime = 1200;
    manager->getHitInSideNextNote(touch, 1);
    EXPECT_EQ(player()->playTime, 1200);
}

// Three drum notes at 2000, 2020 and 2030. The earliest opens a window of 24 ms, and a touch can
// play a note inside it even when that note is not the earliest.
TEST_F(NoteSpriteManagerTest, NonStopTouchPlaysTheComingNotesNearTheEarliest) {
    player()->playMode = PlayModeNonStop;
    context()->setInstrument(128);
    manager->setPlayTickTime(0);
    MidiEvent* kick = makeNote(36, 2000);
    kick->velocity = 100;
    manager->addNote(kick);
    manager->addNote(makeNote(38, 2020));
    manager->addNote(makeNote(49, 2030));
    NoteSprite* first = manager->getNoteSprites()[0];
    NoteSprite* near = manager->getNoteSprites()[1];
    NoteSprite* far = manager->getNoteSprites()[2];
    // Reads the position at the moment of the call and cuts it to the whole numbers a touch point
    // holds.
    auto at = [](NoteSprite* sprite) {
        return std::array<int, 2>{static_cast<int>(sprite->getPosision().x),
                                  static_cast<int>(sprite->getPosision().y)};
    };
    // A touch on the note 20 ms after the earliest plays it alone and moves the clock to its time + 1.
    const NoteSpriteManager::TouchPoint onNear[] = {{at(near)[0], at(near)[1]}};
    // The answer is the earliest coming note, not the touched one. Which note was played shows in
    // hitByUser and in the clock, 2020 + 1.
    EXPECT_EQ(manager->getHitInSideNextNote(onNear, 1), first);
    EXPECT_EQ(player()->playTime, 2021);
    EXPECT_TRUE(near->hitByUser);
    EXPECT_FALSE(first->hitByUser);
    // The played note also gets a new duration in the sprite's own copy of the event.
    EXPECT_EQ(near->event->duration, 350);
    // The note 30 ms away is outside the 24 ms window.
    const NoteSpriteManager::TouchPoint onFar[] = {{at(far)[0], at(far)[1]}};
    EXPECT_EQ(manager->getHitInSideNextNote(onFar, 1), nullptr);
    // Drum velocities double, at most 127.
    const NoteSpriteManager::TouchPoint onFirst[] = {{at(first)[0], at(first)[1]}};
    // 100 doubled is 200, cut to 127. The clock follows the touched note even backwards, from 2021
    // to 2001.
    manager->getHitInSideNextNote(onFirst, 1);
    EXPECT_EQ(first->event->velocity, 127);
    EXPECT_EQ(player()->playTime, 2001);
}

TEST_F(NoteSpriteManagerTest, OtherModesAnswerTheFirstUnhitSpriteUnderATouch) {
    player()->playMode = PlayModeFree;
    manager->addNote(makeNote(60, 2000));
    NoteSprite* sprite = manager->getNoteSprites()[0];
    // The first point misses and the second is on the sprite. With a count of 2 the sprite is
    // found, with a count of 1 just the miss is looked at.
    const NoteSpriteManager::TouchPoint on[] = {
        {0, 0}, {static_cast<int>(sprite->getPosision().x), static_cast<int>(sprite->getPosision().y)}};
    EXPECT_EQ(manager->getHitInSideNextNote(on, 2), sprite);
    EXPECT_TRUE(manager->isHitInSideNextNote(on, 2));
    EXPECT_FALSE(manager->isHitInSideNextNote(on, 1));
    EXPECT_EQ(player()->playTime, 0) << "only non-stop play moves the clock";
    // Given touch points, the hit has to lie under one of them; the second point satisfies that.
    EXPECT_TRUE(manager->hitSpriteByNote(60, 2000, on, 2));
    EXPECT_TRUE(sprite->isHit());
    EXPECT_FALSE(manager->isHitInSideNextNote(on, 2)) << "a hit sprite is no longer answered";
}

// The answer is the note number of the earliest note not yet past, whatever the order of adding:
// 64 was added first but comes last. At 1501 both notes at 1500 are out, and with nothing left the
// answer is 0.
TEST_F(NoteSpriteManagerTest, ClosestNoteAndRatesByTime) {
    player()->playMode = PlayModeFree;
    manager->addNote(makeNote(64, 2000));
    manager->addNote(makeNote(60, 1500));
    manager->addNote(makeNote(67, 1500));
    EXPECT_EQ(manager->getTheClosestNote(1000), 60);
    EXPECT_EQ(manager->getTheClosestNote(1501), 64);
    EXPECT_EQ(manager->getTheClosestNote(2001), 0);
}

TEST_F(NoteSpriteManagerTest, RippleLivesItsTimeOnTheProcessClock) {
    // The last argument is the lifetime in milliseconds. A lifetime of 0 leaves the ripple open
    // until its touch ends.
    manager->displayHitSprite(nullptr, 100, 100, 1000);
    manager->displayHitSprite(nullptr, 200, 200, 0);
    ASSERT_EQ(manager->getHitSprites().count(), 2u);
    HitSprite* timed = manager->getHitSprites()[0];
    HitSprite* open = manager->getHitSprites()[1];
    EXPECT_EQ(timed->getParent(), layer);
    EXPECT_EQ(timed->getZOrder(), 17);
    // Moving the test clock is what ages a ripple; the 0.016 s frames are far too short to matter.
    // 0.999 s is just inside the 1000 ms and 1.001 s just outside.
    notetest::testClockSeconds += 0.999;
    manager->updateSprites(0.016f);
    EXPECT_EQ(timed->getParent(), layer);
    notetest::testClockSeconds += 0.002;
    manager->updateSprites(0.016f);
    EXPECT_EQ(timed->getParent(), nullptr);
    EXPECT_EQ(open->getParent(), layer);
    // 1.001 + 7.0 s puts the open ripple just over its limit of 8 s.
    notetest::testClockSeconds += 7.0;
    manager->updateSprites(0.016f);
    EXPECT_EQ(open->getParent(), nullptr) << "a ripple whose touch never ends goes after 8 s";
    // A free ripple is taken again.
    manager->displayHitSprite(nullptr, 1, 1, 0);
    // Both ripples have left the layer by now, so the third request takes one of them and the list
    // does not grow.
    EXPECT_EQ(manager->getHitSprites().count(), 2u);
}

// The last argument marks the final beat of a phrase. Other beats just pump the present spin
// sprite; the final one lets it fly off and puts a new one of the next type in its place.
TEST_F(NoteSpriteManagerTest, LastBeatOfAPhraseReplacesTheSpinSpriteByTheNextType) {
    player()->playMode = PlayModeFree;
    SpinSpriteEx* spin = manager->getSpinSprite();
    ASSERT_EQ(spin->getType(), 2);
    manager->fireDrumNoteSprite(0, 0, 0, 0, 0, false);
    EXPECT_EQ(manager->getSpinSprite(), spin);
    EXPECT_NEAR(spin->getPump(), 0.3, 1e-9);
    std::vector<int> types;
    for (int i = 0; i < 5; ++i) {
        // The manager forgets the flying sprite at once, so it is remembered here to check that it
        // took off.
        SpinSpriteEx* old = manager->getSpinSprite();
        manager->fireDrumNoteSprite(0, 0, 0, 0, 0, true);
        EXPECT_TRUE(old->isFlying());
        SpinSpriteEx* next = manager->getSpinSprite();
        EXPECT_EQ(next->getParent(), layer);
        EXPECT_EQ(next->getPosition(), stage::Vec2(240, 560));
        types.push_back(next->getType());
    }
    // The types count up from the starting 2 and go from 6 back to 0.
    EXPECT_EQ(types, (std::vector<int>{3, 4, 5, 6, 0}));
    player()->playMode = PlayModePreview;
    manager->fireDrumNoteSprite(0, 0, 0, 0, 0, true);
    // In the preview the replacement is a globe, whatever type the count has reached.
    EXPECT_TRUE(manager->getSpinSprite()->isGlobe());
}

TEST_F(NoteSpriteManagerTest, EffectsNeedALayer) {
    manager->fireSimpleNoteSpriteX(10, 10, 0, 0, -1);
    manager->displayInfoSprite("hello", 10, 10, 500);
    EXPECT_EQ(manager->getEffectSprites().count(), 2u);
    for (SimpleSpriteBase* sprite : manager->getEffectSprites()) EXPECT_EQ(sprite->getParent(), layer);
    // A manager without a layer still has its spin sprite from creation. The effect calls must do
    // nothing at all: no entry in the effect list, and no change of the spin sprite on a final
    // beat, which would have made it type 3.
    NoteSpriteManager* bare = NoteSpriteManager::create(false);
    bare->fireSimpleNoteSpriteX(10, 10, 0, 0, -1);
    bare->fireDrumNoteSprite2(10, 10, 0, 0, 0, true);
    bare->fireDrumNoteSprite(10, 10, 0, 0, 0, true);
    EXPECT_EQ(bare->getEffectSprites().count(), 0u);
    EXPECT_EQ(bare->getSpinSprite()->getType(), 2);
}

// Plays 60 notes over 15 s of song so that sprites go through many lives. Hit sprites turn grey
// and change their picture, and the loop at the end looks for that on sprites waiting for their
// next note.
TEST_F(NoteSpriteManagerTest, PoolRecycledOverASongKeepsNoStaleLookOrEffect) {
    player()->playMode = PlayModeDemo;
    // This instrument gives the circle, a single-note sprite, which the cast and the ring picture
    // below rely on.
    context()->setInstrument(46);
    float tick = 0;
    size_t most = 0;
    for (int beat = 0; beat < 60; ++beat) {
        int time = 3000 + beat * 250;
        manager->addNote(makeNote(50 + beat % 20, time));
        run(25, 0.01f, tick);  // a note every 250 ms, announced 3 s ahead
        // Stands in for the song hitting its due notes. Comparing with <= also catches a note
        // whose tick was missed by a rounding error in the summed frame times.
        for (NoteSprite* sprite : manager->getNoteSprites())
            if (sprite->event->time <= tick && !sprite->isHit())
                manager->hitSpriteByNote(sprite->event->note, sprite->event->time, nullptr, 0);
        most = std::max(most, manager->getNoteSprites().count());
    }
    // 3 s of look-ahead and 1 s of flight at 250 ms a note: 17 sprites, not one per note.
    EXPECT_LE(most, 17u);
    for (NoteSprite* sprite : manager->getNoteSprites()) {
        // A hit sprite rightly wears the hit colour and picture, so just the unhit ones must look
        // new.
        if (sprite->isHit()) continue;
        auto* ring = static_cast<NoteSpriteSingle*>(sprite);
        EXPECT_EQ(ring->getBall()->getColor(), (stage::Color3B{255, 255, 255}));
        EXPECT_EQ(ring->getBall()->getTexture(), stage::TextureCache::shared()->addImage("ring_128.png"));
    }
}

TEST_F(NoteSpriteManagerTest, TurningEffectAnglesFollowTheManagersClock) {
    // After 1250 ms the turning angle is 90 degrees: -1 flies straight up, -2 picks 190 (at most 180).
    manager->updateSprites(1.25f);
    struct Case {
        int angle;
        float degrees;
    };
    for (const Case& c : {Case{-1, 90}, Case{-2, 190}, Case{30, 30}}) {
        manager->fireSimpleNoteSpriteX(100, 100, 0, 0, c.angle);
        // The newest effect is at the back of the list. It is stepped directly and not through the
        // manager, which keeps the turning angle at 90 degrees for all three cases.
        auto* note = static_cast<FlyingNoteSprite*>(manager->getEffectSprites().items().back());
        note->updateDeltaTime(0.125);  // half the first phase: half of w = area width / 10 = 48
        float a = c.degrees * 3.14159f / 180;
        // For -1 the effect is at (100, 124) after this step; for 190 degrees it is near (76.4,
        // 95.8).
        EXPECT_NEAR(note->getSprite()->getPosition().x, 100 + 24 * std::cos(a), 0.5f) << c.angle;
        EXPECT_NEAR(note->getSprite()->getPosition().y, 100 + 24 * std::sin(a), 0.5f) << c.angle;
    }
    manager->updateSprites(2.5f);  // elapsed 3750: turning 270, so -2 picks 350
    manager->fireSimpleNoteSpriteX(100, 100, 0, 0, -2);
    auto* note = static_cast<FlyingNoteSprite*>(manager->getEffectSprites().items().back());
    note->updateDeltaTime(0.125);
    EXPECT_NEAR(note->getSprite()->getPosition().y, 100 + 24 * std::sin(350 * 3.14159f / 180), 0.5f);
}

// Rows and columns are fixed by the area, but a run starts at a random cell. The test therefore
// takes its branch from the placer's own runCounter and checks what must hold for either outcome.
TEST_F(NoteSpriteManagerTest, LocationPlacerGridAndRuns) {
    NoteSpriteLocationMan* placer = manager->getLocationMan();
    // Area 480 x 560 centred at (240, 560): rows from 280 every 140, columns every 80 from 40.
    EXPECT_EQ(std::vector<int>(placer->rows, placer->rows + 4), (std::vector<int>{280, 420, 560, 700}));
    EXPECT_EQ(std::vector<int>(placer->columns, placer->columns + 6),
              (std::vector<int>{40, 120, 200, 280, 360, 440}));
    placer->addNote(0, 0,
                    500);  // a run starts at a random cell and goes on 500 x 480 / 2500 = 96 points right
    stage::Vec2 first = placer->getCurrentNotePosition();
    // The run is open when the next step still fits: from 360 the next place is 456, from 440 it
    // would be 536, beyond the width of 480.
    if (placer->runCounter == 1) {
        EXPECT_EQ(placer->getCurrentNotePositionEx(), stage::Vec2(first.x + 96, first.y));
        placer->addNote(0, 0, 500);
        EXPECT_EQ(placer->getCurrentNotePosition(), stage::Vec2(first.x + 96, first.y));
    } else {
        EXPECT_EQ(placer->getCurrentNotePositionEx(), first) << "past the right edge the run restarts";
    }
    // The step would be 100000 x 480 / 2500 = 19200 points, so no start cell can leave the run
    // open, and the next position stays equal to the present one.
    placer->addNote(0, 0, 100000);  // far past the right edge
    EXPECT_EQ(placer->runCounter, 0);
    EXPECT_EQ(placer->getCurrentNotePositionEx(), placer->getCurrentNotePosition());
}

TEST_F(NoteSpriteManagerTest, ClickLineBreathesAlongTheAreasBottom) {
    manager->addClickLine();
    stage::Sprite* line = manager->getClickLine();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getParent(), layer);
    // The line lies 5 points under the area's bottom edge at 280 and is stretched to the full
    // width of 480.
    EXPECT_EQ(line->getPosition(), stage::Vec2(240, 275));
    EXPECT_EQ(line->getColor(), (stage::Color3B{255, 255, 0}));
    EXPECT_NEAR(line->getContentSize().width * line->getScaleX(), 480, 0.5f);
    // The frames add up: opacity climbs from 35 to 70 in 2500 ms and falls back by 5000 ms.
    // Halfway is 52.5, and cutting the fraction gives 52 going up but 70 - 17 = 53 coming down.
    for (auto [ms, opacity] : {std::pair{1250, 52}, {2500, 70}, {3750, 53}, {5000, 35}}) {
        manager->updateSprites(1.25f);
        EXPECT_EQ(line->getOpacity(), opacity) << ms;
    }
}

// The rate goes to notes at the player's hold time. The note 500 ms later keeps the picture an
// unrated sprite carries, while 85 gives the other one good.
TEST_F(NoteSpriteManagerTest, RatesOnlyTheSpritesOfThePreparedChord) {
    player()->playMode = PlayModeFree;
    int hold = player()->getHoldTime();
    manager->addNote(makeNote(60, hold));
    manager->addNote(makeNote(62, hold + 500));
    manager->setMatchRate(85);
    // Free play makes stars, which are held-note sprites, so the cast to NoteSpriteHeld holds.
    auto* due = static_cast<NoteSpriteHeld*>(manager->getNoteSprites()[0]);
    auto* later = static_cast<NoteSpriteHeld*>(manager->getNoteSprites()[1]);
    EXPECT_EQ(due->getRatePicture()->getTexture(), stage::TextureCache::shared()->addImage("good128.png"));
    EXPECT_EQ(later->getRatePicture()->getTexture(), stage::TextureCache::shared()->addImage("great128.png"));
}

}  // namespace

TEST_F(NoteSpriteManagerTest, GlobeGlowBlinksAndComesBackOnceTheFlagClears) {
    // A second manager beside the fixture's own, in the same layer, made with the globe flag and
    // owned by the RefPtr.
    stage::RefPtr<NoteSpriteManager> globe(NoteSpriteManager::create(true));
    ASSERT_TRUE(globe);
    globe->setLayer(layer);
    globe->addSpinSprite(stage::Vec2(240, 560));
    stage::Sprite* glow = globe->getGlowSprite();
    EXPECT_EQ(glow->getOpacity(), 255);
    // With the flag set the glow swings between a low and a high opacity: 100 after 1.5 s and 250
    // after 3 s.
    globe->updateSprites(1.5f);
    EXPECT_EQ(glow->getOpacity(), 100);
    globe->updateSprites(1.5f);
    EXPECT_EQ(glow->getOpacity(), 250);
    // The globe scene hides the glow for a touch and clears the flag when the touch is over.
    globe->setGlobe(false);
    glow->setOpacity(0);
    globe->updateSprites(0.1f);
    EXPECT_EQ(glow->getOpacity(), 130);
}
