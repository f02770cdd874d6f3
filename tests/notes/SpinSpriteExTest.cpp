// The spin sprite: pieces by type, the draws from the shared random sequence, the swell, the flight
// and its end.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "EffectTestFixture.h"
#include "notes/SpinSpriteEx.h"
#include "stage/Random.h"

namespace {

class SpinSpriteExTest : public EffectTest {
protected:
    // A sprite of radius 40 around (240, 400) on the scene, retained by the test.
    stage::RefPtr<SpinSpriteEx> addSpin(int type) {
        stage::RefPtr<SpinSpriteEx> spin(SpinSpriteEx::create({240, 400}, 40, type));
        scene->addChild(spin.get());
        return spin;
    }
};

TEST_F(SpinSpriteExTest, EachTypeHasItsPiecesAndOpacity) {
    runScene();
    struct Case {
        int type;             // asked for
        const char* picture;  // of the pieces
        int count;            // pieces
        int opacity;          // of each piece at rest
    };
    const Case cases[] = {
        {1, "arrow_128.png", 2, 128},        {3, "arrow_4_128.png", 2, 128},
        {6, "flower_1_128.png", 10, 80},     {7, "arrow_128.png", 2, 0},
        {0, "butterfly_1_128.png", 10, 170}, {8, "butterfly_1_128.png", 10, 170},
        {15, "arrow_128.png", 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        stage::RefPtr<SpinSpriteEx> spin = addSpin(c.type);
        EXPECT_EQ(spin->getType(), c.type % 8);
        EXPECT_FALSE(spin->isGlobe());
        ASSERT_EQ(spin->getPieceCount(), c.count);
        ASSERT_EQ(static_cast<int>(spin->getPieces().size()), c.count);
        EXPECT_TRUE(shows(spin->getPieces()[0], c.picture));
        EXPECT_EQ(spin->getPieces()[0]->getOpacity(), c.opacity);
    }
    AppContext::sharedContext()->setInstrument(131);
    stage::RefPtr<SpinSpriteEx> flute = addSpin(0);
    EXPECT_TRUE(shows(flute->getPieces()[0], "red_star32.png"));
    EXPECT_EQ(flute->getPieces()[0]->getOpacity(), 80);
    EXPECT_LT(flute->getVariant(), 4);
}

// The draws of a fresh process: variant 851401618, then 1804928587 (% 8 = 3) for the type, 758783491
// (% 15 = 1), 959030623 (% 360 = 343) for the start angle.
TEST_F(SpinSpriteExTest, GlobeTypeIsDrawnFromTheSharedSequence) {
    runScene();
    stage::Random::reset();
    stage::RefPtr<SpinSpriteEx> spin = addSpin(SpinSpriteEx::kGlobeType);
    EXPECT_TRUE(spin->isGlobe());
    EXPECT_EQ(spin->getType(), 3);
    EXPECT_EQ(spin->getVariant(), 851401618);
    EXPECT_EQ(spin->getSecondRandom(), 1);
    EXPECT_NEAR(spin->getStartAngle(), 343 * std::numbers::pi / 180, 1e-5);
    EXPECT_TRUE(shows(spin->getPieces()[0], "arrow_4_128.png"));
    for (stage::Sprite* piece : spin->getPieces()) EXPECT_EQ(piece->getOpacity(), 0);
    // The next sprite goes on with the sequence.
    EXPECT_EQ(::lrand48(), 684387517);
}

TEST_F(SpinSpriteExTest, StarTypesDrawTheirVariantAndPicture) {
    runScene();
    // After reset: variant 851401618, second 1804928587 % 15 = 7, variant again 758783491 % 8 = 3,
    // picture by 959030623 (odd).
    stage::Random::reset();
    stage::RefPtr<SpinSpriteEx> stars = addSpin(2);
    EXPECT_EQ(stars->getSecondRandom(), 7);
    EXPECT_EQ(stars->getVariant(), 3);
    EXPECT_TRUE(shows(stars->getPieces()[0], "star4_128.png"));
    stage::Random::reset();
    stage::RefPtr<SpinSpriteEx> small = addSpin(4);
    EXPECT_TRUE(shows(small->getPieces()[0], "star64.png"));
    EXPECT_EQ(small->getPieceCount(), 10);
    EXPECT_EQ(small->getPieces()[0]->getOpacity(), 90);
}

// A note swells a resting ring to 1.15 r at once; the swell decays within 0.3 s.
TEST_F(SpinSpriteExTest, NoteSwellsTheRingAndDecays) {
    runScene();
    for (int type : {0, 2, 4, 6}) {
        SCOPED_TRACE(type);
        stage::RefPtr<SpinSpriteEx> spin = addSpin(type);
        stage::Sprite* piece = spin->getPieces()[3];
        EXPECT_NEAR(distance(piece->getPosition(), {240, 400}), 40, 1e-3);
        spin->fireNote(60, 0, 100, true);
        spin->makeLayout();
        EXPECT_NEAR(distance(piece->getPosition(), {240, 400}), 46, 1e-3);
        float width = piece->getContentSize().width * piece->getScale();
        EXPECT_NEAR(width, 0.8 * 2 * std::numbers::pi * 46 / 10, 1e-3);
        frames(1, 0.1f);
        EXPECT_NEAR(distance(piece->getPosition(), {240, 400}), 40 + 0.2 * 20, 1e-3);
        frames(2, 0.1f);
        EXPECT_NEAR(distance(piece->getPosition(), {240, 400}), 40, 1e-3);
        EXPECT_EQ(spin->getPump(), 0);
    }
}

TEST_F(SpinSpriteExTest, FlightEndsAfterItsTime) {
    runScene();
    for (int type : {1, 2, 5, 6}) {
        SCOPED_TRACE(type);
        stage::RefPtr<SpinSpriteEx> spin = addSpin(type);
        spin->fireNoteToEnd();
        frames(146, kFrame);  // 1.46 s
        EXPECT_EQ(spin->getParent(), scene);
        EXPECT_TRUE(spin->isFlying());
        frames(2, kFrame);
        EXPECT_EQ(spin->getParent(), nullptr);
    }
}

// Arrows fly out 10 r a second of pump (doubled with more power), fading over 1.5 s.
TEST_F(SpinSpriteExTest, ArrowsFlyApartAndFade) {
    runScene();
    struct Case {
        int type;        // 1 or 3 (half as far again)
        bool morePower;  // doubled reach and size
        double reach;    // 0.5 s into the flight, in radii from the centre
        double width;    // of each piece, in radii
    };
    const double quarter = 0.8 * 2 * std::numbers::pi / 4;
    const Case cases[] = {{1, false, 6, quarter}, {1, true, 11, 2 * quarter}, {3, false, 8.5, quarter}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        stage::RefPtr<SpinSpriteEx> spin = addSpin(c.type);
        EXPECT_NEAR(spin->getPieces()[0]->getPosition().x, 240 + 40 + 20 * 0, 1e-3);  // at rest: r
        if (c.morePower)
            spin->fireNoteToEndMorePower();
        else
            spin->fireNoteToEnd();
        frames(5, 0.1f);
        stage::Sprite* right = spin->getPieces()[0];
        stage::Sprite* left = spin->getPieces()[1];
        EXPECT_NEAR(right->getPosition().x, 240 + c.reach * 40, 1e-2);
        EXPECT_NEAR(left->getPosition().x, 240 - c.reach * 40, 1e-2);
        EXPECT_EQ(left->getRotation(), 180);
        EXPECT_NEAR(right->getContentSize().width * right->getScale(), c.width * 40, 1e-3);
        EXPECT_EQ(right->getOpacity(), static_cast<int>(128 * (1 - 0.5 / 1.5)));
    }
}

// A plain ring whose second draw is above 3 flies as a falling row, its middle pieces furthest.
TEST_F(SpinSpriteExTest, SomeRingsFlyAsAFallingRow) {
    runScene();
    stage::Random::reset();  // second draw 1804928587 % 15 = 7
    stage::RefPtr<SpinSpriteEx> spin = addSpin(6);
    spin->fireNoteToEnd();
    frames(5, 0.1f);
    struct Case {
        int piece;      // k
        double reach;   // R_k in radii: 1 + 0.5 x (5 - |k - 5| + 0.5) x 1.2
        double column;  // k - 5 + 0.5
    };
    const Case cases[] = {{5, 4.3, 0.5}, {0, 1.3, -4.5}, {9, 1 + 0.5 * 1.5 * 1.2, 4.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.piece);
        stage::Sprite* piece = spin->getPieces()[c.piece];
        EXPECT_NEAR(piece->getPosition().x, 240 + 0.3 * c.reach * 40 * c.column, 1e-2);
        EXPECT_NEAR(piece->getPosition().y, 400 - 0.3 * c.reach * 40, 1e-2);
        EXPECT_NEAR(piece->getContentSize().width * piece->getScale(), std::numbers::pi * c.reach * 40 / 10,
                    1e-2);
    }
}

TEST_F(SpinSpriteExTest, HitInsideTheRadius) {
    runScene();
    stage::RefPtr<SpinSpriteEx> spin = addSpin(1);
    EXPECT_TRUE(spin->isHitInside({240, 400}));
    EXPECT_TRUE(spin->isHitInside({240 + 40.9f, 400}));
    EXPECT_FALSE(spin->isHitInside({240 + 41, 400}));
    spin->setPosition({100, 100});
    EXPECT_EQ(spin->getPosition(), (stage::Vec2{100, 100}));
    EXPECT_TRUE(spin->isHitInside({100, 130}));
    EXPECT_NEAR(spin->getPieces()[0]->getPosition().x, 140, 1e-3);
}

}  // namespace
