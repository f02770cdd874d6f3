// The pooled effect sprites: the factories, the touch ripple, the status text and the flying notes.
#include <gtest/gtest.h>

#include "AppUIDefinition.h"
#include "EffectTestFixture.h"
#include "MySpriteEx.h"
#include "notes/HitSprite.h"
#include "notes/InfoSprite.h"
#include "notes/NoteVisualSprite.h"
#include "notes/SimpleNoteSprite.h"
#include "notes/SimpleNoteSprite2.h"
#include "stage/LabelTTF.h"

namespace {

// The tests create pooled sprites, start them with their hit, display or fire call and step them
// by hand, then read back scale, opacity, position and parent. Sprites put on the scene take
// themselves off it when their time is up, and the RefPtr in the test keeps them readable
// afterwards. runScene() comes first in each test. Sizes and pictures are mostly taken from the
// shared AppUIDefinition through ui(), so the expected values follow its settings.
class PooledSpriteTest : public EffectTest {
protected:
    AppUIDefinition* ui() { return AppContext::sharedContext()->sharedAppUIDef(); }

    // Steps a pooled sprite by `ms` in frames of 5 ms, as its manager would.
    template <class T>
    static void advance(T* sprite, int ms) {
        // Time advances in whole 5 ms updates, so 250 gives 50 of them and a value between frames
        // rounds up: 12 gives 3. Zero or less gives none.
        for (int t = 0; t < ms; t += 5) sprite->updateDeltaTime(0.005);
    }
};

TEST_F(PooledSpriteTest, FactoriesMakeEachType) {
    runScene();
    stage::RefPtr<SimpleSpriteBase> info(SimpleSpriteBase::initSpriteWithType(1));
    stage::RefPtr<SimpleSpriteBase> note(SimpleSpriteBase::initSpriteWithType(2));
    stage::RefPtr<SimpleSpriteBase> burst(SimpleSpriteBase::initSpriteWithType(3));
    stage::RefPtr<SimpleSpriteBase> note2(SimpleSpriteBase::initSpriteWithType(4));
    EXPECT_NE(dynamic_cast<InfoSprite*>(info.get()), nullptr);
    EXPECT_NE(dynamic_cast<SimpleNoteSprite*>(note.get()), nullptr);
    EXPECT_NE(dynamic_cast<NoteVisualSprite*>(burst.get()), nullptr);
    EXPECT_NE(dynamic_cast<SimpleNoteSprite2*>(note2.get()), nullptr);
    // The list is in factory order, so the expected type counts from 1 to 4 alongside it.
    int type = 1;
    for (SimpleSpriteBase* sprite : {info.get(), note.get(), burst.get(), note2.get()}) {
        EXPECT_EQ(sprite->getType(), type++);
        EXPECT_FALSE(sprite->isInUse());
    }
    // Types just outside 1 to 4 give null, so a caller with a computed type has to check the
    // result.
    EXPECT_EQ(SimpleSpriteBase::initSpriteWithType(0), nullptr);
    EXPECT_EQ(SimpleSpriteBase::initSpriteWithType(5), nullptr);

    stage::RefPtr<HitSpriteBase> ripple(HitSpriteBase::createHitSprite(0));
    EXPECT_NE(dynamic_cast<HitSprite*>(ripple.get()), nullptr);
}

// A ripple whose touch ends after 600 ms has finished its ring, then shrinks its glow for 200 ms and leaves.
TEST_F(PooledSpriteTest, RippleRingGrowsAndFadesThenTheGlowShrinksAway) {
    runScene();
    stage::RefPtr<HitSprite> ripple(HitSprite::create());
    scene->addChild(ripple.get());
    ripple->resetSprite();
    double base = ui()->hitSpriteScale;
    MySpriteEx* ring = ripple->getRingSprite();
    MySpriteEx* glow = ripple->getGlowSprite();
    EXPECT_TRUE(shows(ring, ui()->notePictures[4]));
    EXPECT_EQ(ring->getColor(), (stage::Color3B{255, 148, 51}));
    EXPECT_EQ(glow->getColor(), (stage::Color3B{255, 200, 200}));
    EXPECT_EQ(ring->getOpacity(), 100);

    advance(ripple.get(), 100);  // nothing moves before the touch
    EXPECT_EQ(ripple->getElapsedMs(), 0);
    ripple->hitSprite();
    advance(ripple.get(), 250);
    EXPECT_NEAR(ring->getScale(), 2 * base, 1e-4);
    // At 250 ms the ring has twice the base scale and half of its starting opacity of 100.
    EXPECT_NEAR(ring->getOpacity(), 50, 1);
    advance(ripple.get(), 350);
    EXPECT_GT(ring->getScale(), 2.9 * base);
    EXPECT_EQ(ring->getOpacity(), 0);
    // The ring has run out by 600 ms, yet the ripple goes on until hitSpriteEnd() is called.
    EXPECT_FALSE(ripple->isHitEnd());

    ripple->hitSpriteEnd();
    EXPECT_TRUE(ripple->isHitEnd());
    EXPECT_TRUE(shows(glow, ui()->notePictures[3]));
    double large = ui()->noteSpriteScaleLarge;
    EXPECT_FLOAT_EQ(glow->getScale(), static_cast<float>(large));
    advance(ripple.get(), 100);
    // Halfway through the 200 ms the glow is midway between its large scale and 0.3; a large scale
    // of 1.3 would give 0.8 here.
    EXPECT_NEAR(glow->getScale(), large - (large - 0.3) / 2, 1e-4);
    advance(ripple.get(), 90);
    // The two checks stand 10 ms before and 10 ms after the 200 ms mark, at 190 and 210 ms, so
    // rounding in the summed 0.005 steps can't decide the result.
    EXPECT_EQ(ripple->getParent(), scene);
    advance(ripple.get(), 20);
    EXPECT_EQ(ripple->getParent(), nullptr);

    // Back in the pool it looks new again.
    ripple->resetSprite();
    // Ending the touch gave the glow picture 3. A reset has to restore picture 4 and clear both
    // flags, or the next touch would begin as one already ended.
    EXPECT_TRUE(shows(glow, ui()->notePictures[4]));
    EXPECT_FALSE(ripple->isHit());
    EXPECT_FALSE(ripple->isHitEnd());
}

TEST_F(PooledSpriteTest, StatusTextTimeIsClamped) {
    runScene();
    struct Case {
        long asked, lives;  // ms
    };
    // The life is held between 200 and 10000 ms. Both limits are tried as they are and from
    // outside, and a negative time takes the lower one.
    const Case cases[] = {{50, 200}, {200, 200}, {800, 800}, {10000, 10000}, {20000, 10000}, {-5, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        stage::RefPtr<InfoSprite> info(InfoSprite::create());
        scene->addChild(info.get());
        info->displayInfo("Great", 100, 300, c.asked);
        EXPECT_EQ(info->getDurationMs(), c.lives);
        // At exactly its full life the text is still in use; it goes in the updates just after.
        advance(info.get(), static_cast<int>(c.lives));
        EXPECT_TRUE(info->isInUse());
        advance(info.get(), 10);
        EXPECT_FALSE(info->isInUse());
        EXPECT_EQ(info->getParent(), nullptr);
    }
}

TEST_F(PooledSpriteTest, StatusTextDriftsDownGrowsAndFades) {
    runScene();
    stage::RefPtr<InfoSprite> info(InfoSprite::create());
    // This is the life before any text has been shown; displayInfo() below replaces it with 400.
    EXPECT_EQ(info->getDurationMs(), 800);
    scene->addChild(info.get());
    info->displayInfo("Perfect", 100, 300, 400);
    stage::LabelTTF* label = info->getLabel();
    EXPECT_EQ(label->getString(), "Perfect");
    EXPECT_EQ(label->getOpacity(), 128);
    EXPECT_EQ(label->getPosition(), (stage::Vec2{100, 300}));
    advance(info.get(), 200);
    // Half of the 400 ms has passed: opacity has halved from 128, and the label has sunk 10 points
    // from 300.
    EXPECT_EQ(label->getOpacity(), 64);
    EXPECT_FLOAT_EQ(label->getScale(), 1.5f);
    EXPECT_NEAR(label->getPosition().y, 290, 1e-3);
}

// Flights of w = 30 then h = 120 points at angle 0: quick over the first phase, slow over the rest.
TEST_F(PooledSpriteTest, FlyingNotesCoverTheirTwoDistances) {
    runScene();
    struct Case {
        int type;      // factory type
        int ms;        // since fired
        int distance;  // flown, points
    };
    // Types 2 and 4 take 250 ms for the first 30 points and 2750 ms for the other 120, so 1625 ms
    // is 250 plus half of 2750, giving 30 + 60 = 90. Type 3 takes 600 ms for its first 30, and 20
    // ms later it has covered two fifths of the 120: 30 + 48 = 78.
    const Case cases[] = {
        {2, 125, 15},   {2, 250, 30}, {2, 1625, 90}, {2, 3000, 150}, {4, 125, 15},
        {4, 3000, 150}, {3, 300, 15}, {3, 600, 30},  {3, 620, 78},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " at " << c.ms);
        // The cast is unchecked, so the table may hold only factory types whose sprite is a
        // FlyingNoteSprite.
        stage::RefPtr<FlyingNoteSprite> note(
            static_cast<FlyingNoteSprite*>(SimpleSpriteBase::initSpriteWithType(c.type)));
        scene->addChild(note.get());
        // The fire calls differ in name and arguments between the classes, so the real type picks
        // the one to use.
        if (auto* simple = dynamic_cast<SimpleNoteSprite*>(note.get()))
            simple->fireMusicNote({100, 200}, 30, 120, 0);
        if (auto* second = dynamic_cast<SimpleNoteSprite2*>(note.get()))
            second->fireMusicNote({100, 200}, 30, 120, 0);
        if (auto* burst = dynamic_cast<NoteVisualSprite*>(note.get()))
            burst->fireNote({100, 200}, 30, 120, 0, 7);
        EXPECT_TRUE(note->isInUse());
        advance(note.get(), c.ms);
        EXPECT_NEAR(note->getSprite()->getPosition().x, 100 + c.distance, 1e-3);
        EXPECT_NEAR(note->getSprite()->getPosition().y, 200, 1e-3);
    }
}

TEST_F(PooledSpriteTest, FlyingNoteFadesScalesAndVanishesAtItsEnd) {
    runScene();
    stage::RefPtr<SimpleNoteSprite> note(SimpleNoteSprite::create());
    scene->addChild(note.get());
    note->fireMusicNote({100, 200}, 30, 120, 90);
    stage::Sprite* sprite = note->getSprite();
    EXPECT_TRUE(shows(sprite, ui()->blurPictureB));
    EXPECT_EQ(sprite->getOpacity(), 100);
    EXPECT_FLOAT_EQ(sprite->getScale(), ui()->blurScaleB);
    advance(note.get(), 1500);
    // Halfway through the 3000 ms, opacity has dropped from 100 to 55 and the scale lies midway
    // between blurScaleB and blurSizeB.
    EXPECT_EQ(sprite->getOpacity(), 55);
    EXPECT_NEAR(sprite->getScale(), (ui()->blurScaleB + ui()->blurSizeB) / 2, 1e-4);
    EXPECT_NEAR(sprite->getPosition().x, 100, 0.01);  // straight up
    // The first 250 ms cover 30 points, and the remaining 1250 of 2750 ms cover about 54.5 of the
    // 120, so y is near 284.5.
    EXPECT_NEAR(sprite->getPosition().y, 200 + 30 + 1250.0 / 2750 * 120, 1.01);
    advance(note.get(), 1500);
    EXPECT_TRUE(note->isInUse());
    advance(note.get(), 10);
    EXPECT_FALSE(note->isInUse());
    EXPECT_EQ(note->getParent(), nullptr);

    stage::RefPtr<NoteVisualSprite> burst(NoteVisualSprite::create());
    // The look is set by fireNote() itself: this sprite is neither on the scene nor stepped before
    // it is read.
    burst->fireNote({0, 0}, 10, 10, 0, 0);
    EXPECT_TRUE(shows(burst->getSprite(), ui()->visualPicture));
    EXPECT_EQ(burst->getSprite()->getColor(), (stage::Color3B{0, 255, 255}));
    EXPECT_EQ(burst->getSprite()->getOpacity(), 65);
    EXPECT_FLOAT_EQ(burst->getSprite()->getScale(), ui()->lineWidthThin);
}

}  // namespace
