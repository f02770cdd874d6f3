// The single-note sprites (bubble, circle, guitar star, fly): columns and keyboard aims, the approach
// and its speed caps, the beam, the hit radius, the hit and the look of a recycled sprite.
#include <gtest/gtest.h>

#include "MySpriteEx.h"
#include "NoteSpriteTestSupport.h"
#include "notes/KeyEffect.h"
#include "notes/NoteSpriteBubble.h"
#include "notes/NoteSpriteCircle.h"
#include "notes/NoteSpriteFly.h"
#include "notes/NoteSpriteGuitarStar.h"
#include "notes/PianoKeyboard.h"
#include "notes/SpinSpriteEx.h"
#include "stage/LabelTTF.h"
#include "stage/TextureCache.h"

using notetest::makeNote;

namespace {

// Places sprites by type number, without the manager and its choice of kind, so a variant can be
// tested under an instrument that would not normally produce it.
class NoteSpriteSingleTest : public notetest::NoteSpriteTest {
protected:
    // The keyboard of the instrument in the free-play keyboard strip, laid out by `layout`.
    PianoKeyboard* keyboardOf(int instrument,
                              void (PianoKeyboard::*layout)(const stage::Rect&, const stage::Vec2&, bool)) {
        // The instrument is set before the keyboard is made and stays in the context, so sprites
        // placed later see the same one.
        context()->setInstrument(instrument);
        PianoKeyboard* keyboard = PianoKeyboard::create();
        stage::Rect strip(240, 120, 480, 240);
        keyboard->setKeyboardRectEx(strip, 22, 66);
        (keyboard->*layout)(strip, stage::Vec2(), false);
        layer->addChild(keyboard);
        return keyboard;
    }
    static stage::Texture2D* texture(const char* file) {
        return stage::TextureCache::shared()->addImage(file);
    }
};

// The columns differ slightly by type: note 60 lands at 184, 196, 200 or 205. Notes too low or too
// high for a type's range go to the edges at 0 and 480. A note 3000 ms ahead starts at the top,
// 280 + 560 = 840.
TEST_F(NoteSpriteSingleTest, ColumnsSpreadTheNotesOverTheArea) {
    struct Case {
        int type, note, x;
    };
    const Case cases[] = {
        {0, 60, 205}, {3, 60, 196}, {5, 60, 196},  {7, 60, 196}, {10, 60, 200}, {4, 60, 200},
        {6, 60, 200}, {1, 60, 184}, {0, 30, 0},    {0, 20, 0},   {0, 100, 480}, {0, 120, 480},
        {3, 35, 0},   {3, 96, 480}, {5, 110, 480}, {10, 35, 0},  {10, 95, 480}, {1, 100, 480},
    };
    for (const Case& c : cases) {
        NoteSprite* sprite = place(c.type, makeNote(c.note, 3000), 0);
        EXPECT_EQ(sprite->getPosision(), stage::Vec2(c.x, 840)) << "type " << c.type << " note " << c.note;
        sprite->removeFromParent();
    }
}

// A note exactly on time is still accepted, and one that is 1 ms late is refused. With 1500 ms
// left, half of the 560 points remain: 280 + 280 = 560.
TEST_F(NoteSpriteSingleTest, NoteAtItsTimeStandsOnItsEndAndAPastOneIsDetached) {
    auto* due = place<NoteSpriteBubble>(0, makeNote(60, 3000), 3000);
    EXPECT_EQ(due->getPosision(), stage::Vec2(205, 280));
    EXPECT_EQ(due->getParent(), layer);
    auto* halfway = place<NoteSpriteBubble>(0, makeNote(60, 3000), 1500);
    EXPECT_EQ(halfway->getPosision(), stage::Vec2(205, 560));
    // Built by hand in the order event, layer, reset, init, because the answer of initSprite is
    // itself checked. The sprite needs a parent beforehand, or the detaching could not be seen.
    NoteSprite* past = NoteSprite::createNoteSprite(0);
    makeNote(60, 3000)->cloneToEvent(past->event);
    layer->addChild(past, 15);
    past->resetSprite();
    EXPECT_FALSE(past->initSprite(3001, freePlayArea(), nullptr, stage::Vec2()));
    EXPECT_EQ(past->getParent(), nullptr);
}

// With piano keys the bubble falls in the column of its key, while the circle stands on the key
// with start and end equal. On the guitar the stars move sideways along a string, so their y stays
// the same and the stop line gives the end's x.
TEST_F(NoteSpriteSingleTest, KeyboardAimsByVariant) {
    PianoKeyboard* keyboard = keyboardOf(0, &PianoKeyboard::setPianoPlayLayout);
    stage::Vec2 key = keyboard->getNormalizeKeyCenterPosition(60, false);
    // A zero position would mean that the keyboard has no such key, and the comparisons below
    // would then prove nothing.
    ASSERT_NE(key, stage::Vec2());
    auto* bubble = place<NoteSpriteBubble>(0, makeNote(60, 3000), 0, keyboard);
    EXPECT_EQ(bubble->getTrack().start, stage::Vec2(key.x, 840));
    EXPECT_EQ(bubble->getTrack().end, stage::Vec2(key.x, 280));
    auto* circle = place<NoteSpriteCircle>(3, makeNote(60, 3000), 0, keyboard);
    EXPECT_EQ(circle->getTrack().start, key);
    EXPECT_EQ(circle->getTrack().end, key);
    // A note on no string slides along the string of note 62 to the stop line.
    keyboard = keyboardOf(24, &PianoKeyboard::setGuitartLayout);
    // Read from the keyboard and not written as a number, so the check follows the layout.
    stage::Vec2 fallback = keyboard->getNotePosition(62);
    ASSERT_EQ(keyboard->getNotePosition(20), stage::Vec2());
    for (int type : {5, 7}) {
        auto* star = place<NoteSpriteSingle>(type, makeNote(20, 3000), 0, keyboard);
        EXPECT_EQ(star->getTrack().start, stage::Vec2(0, fallback.y)) << "type " << type;
        EXPECT_EQ(star->getTrack().end, stage::Vec2(keyboard->getKeyBoardStopLine().x, fallback.y))
            << "type " << type;
    }
    auto* onString = place<NoteSpriteGuitarStar>(5, makeNote(67, 3000), 0, keyboard);
    EXPECT_EQ(onString->getTrack().end.y, keyboard->getNotePosition(67).y);
    // The string position of note 67 must differ from the fallback, otherwise the check above
    // would pass for a star on the wrong string.
    EXPECT_NE(keyboard->getNotePosition(67), fallback);
}

TEST_F(NoteSpriteSingleTest, ApproachIsCappedPerVariant) {
    // Placed 600 ms ahead (y 392), then the clock jumps to 200 ms ahead: the distance left asks for
    // more than the caps allow, except for the fly, which stands exactly on its path.
    struct Case {
        int type;
        float y;
    };
    // The normal speed in points per millisecond, about 0.187. After the jump 112 points are left
    // for 200 ms, which asks for 0.56, three times as much.
    const float nominal = 560.0f / 3000;
    // In a frame of 100 ms a cap of 1.3 allows 24.3 points, down to 367.7, and 1.15 allows 21.5,
    // down to 370.5. The fly has no cap and jumps to 317.3.
    const Case cases[] = {{0, 392 - 1.3f * nominal * 100},
                          {3, 392 - 1.3f * nominal * 100},
                          {5, 392 - 1.15f * nominal * 100},
                          {7, 280 + 200 * nominal}};
    for (const Case& c : cases) {
        NoteSprite* sprite = place(c.type, makeNote(60, 3000), 2400);
        ASSERT_EQ(sprite->getPosision().y, 392) << "type " << c.type;
        sprite->updateSprite(0.1f, 2800);
        EXPECT_NEAR(sprite->getPosision().y, c.y, 0.01) << "type " << c.type;
    }
}

TEST_F(NoteSpriteSingleTest, LastMillisecondsCorrectThenFallToTheEnd) {
    auto* bubble = place<NoteSpriteBubble>(0, makeNote(60, 3000), 2980);
    // 20 ms before its time the note is 3.73 points above its end, and the starting position is
    // cut to whole points.
    ASSERT_EQ(bubble->getPosision(), stage::Vec2(205, 283));
    bubble->updateSprite(0.004f, 2989);  // remain 11: aims at the end, capped
    float corrected = bubble->getPosision().y;
    // At most 1.3 x 0.187 x 4 = 0.97 points in a frame of 4 ms, so the sprite is now near 282.03.
    EXPECT_NEAR(corrected, 283 - 1.3f * 560 / 3000 * 4, 0.01);
    bubble->updateSprite(0.004f, 2995);  // remain 5: falls at the capped nominal speed
    EXPECT_NEAR(bubble->getPosision().y, corrected - 1.3f * 560 / 3000 * 4, 0.01);
    // Each of these frames could move the sprite almost 5 points, more than the 1.06 that are
    // left. It has to stop at 280 although the clock says the note is not yet due.
    for (int frame = 0; frame < 5; ++frame) bubble->updateSprite(0.02f, 2996);  // the clock held
    EXPECT_EQ(bubble->getPosision(), stage::Vec2(205, 280)) << "never below the end";
}

TEST_F(NoteSpriteSingleTest, BeamComesAtItsTimeAndNotAfterAnEarlyHit) {
    struct Case {
        int type;
        bool demo;
        int beamTime;
    };
    // The beam comes 600 ms ahead, or 150 ms ahead in the demo look, where it is also a little
    // stronger.
    for (const Case& c :
         {Case{0, false, 600}, Case{3, false, 600}, Case{5, false, 600}, Case{0, true, 150}}) {
        auto* sprite = place<NoteSpriteSingle>(c.type, makeNote(60, 3000), 0, nullptr, c.demo);
        sprite->updateSprite(0.01f, 3000 - c.beamTime - 1);
        EXPECT_FALSE(sprite->beamShown) << "type " << c.type;
        sprite->updateSprite(0.01f, 3000 - c.beamTime + 1);
        EXPECT_TRUE(sprite->beamShown) << "type " << c.type;
        EXPECT_EQ(sprite->getBeam().sprite->getParent(), sprite) << "type " << c.type;
        EXPECT_EQ(sprite->getBeam().sprite->getOpacity(), c.demo ? 70 : 50) << "type " << c.type;
        sprite->hitSprite();
        EXPECT_EQ(sprite->getBeam().sprite->getParent(), nullptr) << "the hit takes the beam away";
    }
    // Hit 200 ms ahead, before the demo beam is due at 2850. The 30 frames then run to 3100,
    // through that time, while the hit sprite is still fading, and the beam must stay away.
    auto* early = place<NoteSpriteSingle>(0, makeNote(60, 3000), 0, nullptr, true);
    early->updateSprite(0.01f, 2800);
    early->hitSprite();
    float tick = 2800;
    advance(early, tick, 30, 0.01f);
    EXPECT_FALSE(early->beamShown);
    EXPECT_EQ(early->getBeam().sprite->getParent(), nullptr);
}

TEST_F(NoteSpriteSingleTest, BeamPointsFromTheSpinPointAtTheNote) {
    auto* bubble = place<NoteSpriteBubble>(0, makeNote(60, 3000), 2450);
    // Moved right above the note's column at 205, so the expected angle needs no trigonometry.
    bubble->beamOrigin = stage::Vec2(205, 560);
    bubble->updateSprite(0.01f, 2500);
    bubble->updateSprite(0.01f, 2510);
    const NoteBeam& beam = bubble->getBeam();
    EXPECT_EQ(beam.sprite->getPosition(), stage::Vec2(205, 560));
    // Straight below the origin: the beam hangs down (360 degrees).
    EXPECT_NEAR(beam.sprite->getRotation(), 360, 0.01);
    float distance = 560 - bubble->getPosision().y;
    // The beam is stretched to 1.1 times the distance plus a tenth of its own height, so it
    // reaches beyond the note. The distance is taken after the last update, since the beam follows
    // the moving note.
    EXPECT_NEAR(beam.sprite->getScaleY(), 1.1f * distance / beam.size.height + 0.1f, 0.01);
}

TEST_F(NoteSpriteSingleTest, HitRadiusIsOneAndAHalfSpinSizes) {
    auto* bubble = place<NoteSpriteBubble>(0, makeNote(60, 3000), 3000);
    // The limits below rest on this size: 1.5 x 40 = 60 for the bubble and 2 x 40 = 80 for the
    // fly. A distance equal to the limit is already a miss.
    ASSERT_EQ(ui()->spinSize, 40);
    EXPECT_TRUE(bubble->isHitInSrite(205 + 59, 280));
    EXPECT_FALSE(bubble->isHitInSrite(205 + 60, 280));
    EXPECT_FALSE(bubble->isHitInSrite(205, 280 - 60));
    auto* fly = place<NoteSpriteFly>(7, makeNote(60, 3000), 3000);
    EXPECT_TRUE(fly->isHitInSrite(196 + 79, 280));
    EXPECT_FALSE(fly->isHitInSrite(196 + 80, 280));
}

// The hit starts a fade of 600 ms, after which the sprite removes itself from the layer. Held
// notes differ here, as they stay after their fade.
TEST_F(NoteSpriteSingleTest, HitFliesOnFadingAndASecondHitChangesNothing) {
    auto* bubble = place<NoteSpriteBubble>(0, makeNote(60, 3000), 0);
    bubble->updateSprite(0.016f, 2000);
    bubble->hitSprite();
    EXPECT_TRUE(bubble->isHit());
    EXPECT_EQ(bubble->getBall()->getColor(), (stage::Color3B{188, 188, 188}));
    EXPECT_EQ(bubble->getBall()->getTexture(), texture("blur_sun.png"));
    stage::Vec2 hitAt = bubble->getPosision();
    float tick = 2000;
    advance(bubble, tick, 30, 0.01f);
    EXPECT_EQ(bubble->getBall()->getOpacity(), 0) << "the ball is gone after 200 ms";
    // In whole numbers this is 82, halfway down from 165.
    EXPECT_EQ(bubble->getBubble()->getOpacity(), (600 - 300) * 165 / 600);
    // A twelfth of the path per 600 ms: 300 ms drift 560 / 12 / 2 down.
    EXPECT_EQ(bubble->getPosision(), stage::Vec2(hitAt.x, hitAt.y - 23));
    bubble->hitSprite();
    advance(bubble, tick, 1, 0.01f);
    // After 310 ms the opacity is 79. A fade restarted by the second hit would be back near 165.
    EXPECT_EQ(bubble->getBubble()->getOpacity(), static_cast<int>((600 - 310) * 165.0f / 600));
    advance(bubble, tick, 29, 0.01f);
    EXPECT_EQ(bubble->getParent(), nullptr) << "gone 600 ms after the hit";
}

// The reset alone, without initSprite, must undo the grey colour and the blurred picture of the
// hit. The bubble goes back to its own ball and the other types to the ring.
TEST_F(NoteSpriteSingleTest, RecycledSpriteLooksNew) {
    struct Case {
        int type;
        const char* ball;
    };
    for (const Case& c : {Case{0, "ball_yellow.png"}, Case{3, "ring_128.png"}, Case{5, "ring_128.png"},
                          Case{7, "ring_128.png"}}) {
        auto* sprite = place<NoteSpriteSingle>(c.type, makeNote(60, 3000), 2900);
        sprite->hitSprite();
        ASSERT_EQ(sprite->getBall()->getTexture(), texture("blur_sun.png"));
        makeNote(64, 6000)->cloneToEvent(sprite->event);
        sprite->resetSprite();
        EXPECT_EQ(sprite->getBall()->getTexture(), texture(c.ball)) << "type " << c.type;
        EXPECT_EQ(sprite->getBall()->getColor(), (stage::Color3B{255, 255, 255})) << "type " << c.type;
        EXPECT_FALSE(sprite->isHit());
    }
}

TEST_F(NoteSpriteSingleTest, AccompanimentLooksGreen) {
    // The look depends on the event's role, so the role is part of the note before the sprite is
    // placed.
    auto* bubble = place<NoteSpriteBubble>(0, makeNote(60, 3000, 300, NoteRoleAccompaniment), 0);
    EXPECT_EQ(bubble->getBall()->getTexture(), texture("ball_green.png"));
    EXPECT_EQ(bubble->getBubble()->getColor(), (stage::Color3B{200, 200, 200}));
    EXPECT_EQ(bubble->getBeam().sprite->getColor(), (stage::Color3B{50, 250, 20}));
}

// The circle is used for all instruments, so just the instrument can change the effect.
// Instruments 0 and 128 get none.
TEST_F(NoteSpriteSingleTest, KeyEffectKindFollowsTheInstrument) {
    struct Case {
        int instrument, kind;  // kind 0: none
    };
    for (const Case& c : {Case{0, 0}, Case{128, 0}, Case{46, 2}, Case{24, 2}, Case{133, 2}, Case{132, 4},
                          Case{139, 4}, Case{131, 1}, Case{140, 1}}) {
        context()->setInstrument(c.instrument);
        auto* circle = place<NoteSpriteCircle>(3, makeNote(60, 3000), 3000);
        circle->hitSprite();
        KeyEffect* effect = nullptr;
        // Searched among the children because the sprite does not keep a pointer to an effect that
        // removes itself.
        for (stage::Node* child : circle->getChildren())
            if (auto* found = dynamic_cast<KeyEffect*>(child)) effect = found;
        if (c.kind == 0) {
            EXPECT_EQ(effect, nullptr) << "instrument " << c.instrument;
            continue;
        }
        ASSERT_NE(effect, nullptr) << "instrument " << c.instrument;
        EXPECT_EQ(effect->getKind(), c.kind) << "instrument " << c.instrument;
        EXPECT_EQ(effect->getZOrder(), 12);
        EXPECT_EQ(effect->getDurationMs(), AppContext::isFluteStyle(c.instrument) ? 300 : 200);
        EXPECT_EQ(circle->getKeyEffect(), nullptr) << "an auto-removing effect is let go";
    }
}

TEST_F(NoteSpriteSingleTest, SpinSpriteSitsInTheNotesParentAndFliesOnTheHit) {
    auto* bubble = place<NoteSpriteBubble>(0, makeNote(60, 3000), 0);
    // The note needs its parent before this call, as the spin sprite is put beside it in the
    // layer. It can then fly on by itself after the note has gone.
    bubble->addDrumEffect(3);
    SpinSpriteEx* spin = bubble->getSpinSprite();
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->getParent(), layer);
    EXPECT_EQ(spin->getZOrder(), 3);
    EXPECT_EQ(spin->getType(), 7);
    // Set before the hit, because the hit passes it on to the spin sprite as extra power and then
    // lets that sprite go.
    bubble->setHitByUser(true);
    bubble->hitSprite();
    EXPECT_EQ(bubble->getSpinSprite(), nullptr);
    EXPECT_TRUE(spin->isFlying());
    EXPECT_TRUE(spin->isMorePower());
}

TEST_F(NoteSpriteSingleTest, LyricWordShowsWithTheBeamButNotInTheDemoLook) {
    static const char word[] = "la";
    for (bool demo : {false, true}) {
        MidiEvent* event = makeNote(60, 3000);
        event->lyricWord = word;
        auto* bubble = place<NoteSpriteBubble>(0, event, 0, nullptr, demo);
        EXPECT_EQ(bubble->getLyricLabel()->getString(), "la");
        EXPECT_EQ(bubble->getLyricLabel()->getOpacity(), 0);
        // 500 ms ahead is inside the normal beam time of 600 ms, so the word appears together with
        // the beam.
        bubble->updateSprite(0.01f, 2500);
        EXPECT_EQ(bubble->getLyricLabel()->getOpacity(), demo ? 0 : 150) << "demo " << demo;
        // A null word clears the label to an empty string, so a recycled sprite can drop its old
        // word this way.
        bubble->setLyricsWord(nullptr);
        EXPECT_EQ(bubble->getLyricLabel()->getString(), "");
    }
}

}  // namespace
