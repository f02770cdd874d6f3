// The flute-hole keyboard: its holes and labels, both layouts and their fade-in, song presses with
// owners and hold times, fingers sliding over the holes, and the flute ripple.
#include <gtest/gtest.h>

#include "KeyboardTestSupport.h"
#include "MySpriteEx.h"
#include "notes/FluteKey.h"
#include "notes/FluteKeyboard.h"
#include "notes/FluteSprite.h"
#include "notes/HitSpriteBase.h"
#include "stage/LabelTTF.h"

using Calls = std::vector<std::string>;

namespace {

// Checks the flute keyboard from its geometry up to its touch handling, and the flute ripple by
// itself. Most tests start with makeFlute, which runs the scene, builds sixteen holes in two rows,
// connects the recording delegate and settles the first layout. Presses then come in as song notes
// with an owner and a hold time, as direct calls, or as fingers at window points. The log gathers
// what the delegate hears, and each take is compared with the calls made since the one before. The
// ripple needs no keyboard and is stepped by hand, in seconds.
constexpr float kLayerY = 240;  // the flute layer's place in the window

class FluteKeyboardTest : public KeyboardTest {
protected:
    // Null until makeFlute has run, so a test that builds its own keyboard can't use key() or
    // window().
    FluteKeyboard* flute = nullptr;  // on the running scene

    // A landscape window with a flute of rows at y +-80 in the layer; the second layout mirrors about 100.
    void makeFlute(bool layOut = true) {
        runScene(800, 480);
        flute = FluteKeyboard::create();
        ASSERT_NE(flute, nullptr);
        flute->setPosition(0, kLayerY);
        scene->addChild(flute);
        // The rows hold 8 holes each, 80 apart from x = 160 to 720. The body is 60 high, which
        // also sets the width of a hole.
        flute->setKeyboardRectEx(stage::Rect(400, 80, 800, 60), stage::Vec2(0, 100), 8, 84);
        flute->setDelegate(&log);
        // Tests of the fade-in and fly-in stop here, so that they can start the animation
        // themselves and look at it half way.
        if (!layOut) return;
        // The first switch after building gives the first layout, the next one the second, and so
        // on in turn.
        flute->switchLayoutEx(stage::Vec2(400, 0));
        settle();
    }

    // Null for a note that has no hole, so callers that use the result directly must pass one of
    // the sixteen naturals.
    FluteKey* key(int note) const { return flute->getKeyByNote(note); }
    // A hole's place in the window, where a finger finds it.
    stage::Vec2 window(int note) const { return flute->convertToWorldSpace(key(note)->getPosition()); }
};

TEST_F(FluteKeyboardTest, SixteenNaturalHolesWithOctaveLabels) {
    makeFlute();
    const auto& keys = flute->getKeys();
    ASSERT_EQ(keys.count(), 16u);
    EXPECT_EQ(flute->getWhiteCount(), 16);
    EXPECT_EQ(flute->getBlackCount(), 0);
    EXPECT_EQ(flute->getCentreNote(), 84);
    // The first eight, 72 to 84, form the upper row and the rest the lower one; the centre note 84
    // is the last of the upper row.
    const int naturals[] = {72, 74, 76, 77, 79, 81, 83, 84, 86, 88, 89, 91, 93, 95, 96, 98};
    for (size_t i = 0; i < 16; ++i) EXPECT_EQ(keys[i]->getNote(), naturals[i]);
    const std::pair<int, const char*> labels[] = {{72, "C4"}, {84, "C5"}, {96, "C6"}};
    for (auto [note, text] : labels) {
        // Each label is a child of the keyboard, not of its hole, and is found by the note number
        // as its tag.
        auto* label = dynamic_cast<stage::LabelTTF*>(flute->getChildByTag(note));
        ASSERT_NE(label, nullptr) << text;
        EXPECT_EQ(label->getString(), text);
    }
    // The hole is as wide as the body is high (the body picture is 128 high).
    EXPECT_EQ(key(72)->getActualWidth(), 60);
    // The content size ignores the scale, so the two are multiplied to get the width on screen.
    EXPECT_NEAR(key(72)->getHole()->getContentSize().width * key(72)->getHole()->getScaleX(), 60, 0.01);
}

TEST_F(FluteKeyboardTest, BothLayoutsPlaceTheRowsTheBodyAndTheLabels) {
    makeFlute();
    struct Place {
        int note;
        stage::Vec2 first, second;  // in the first and the second layout
    };
    // Hole i of a row sits at x = 160 + 80 * i, so 83, the seventh, is at 640. The upper row stays
    // at y = 80 in both layouts; only the lower one moves.
    const Place table[] = {
        {72, {160, 80}, {160, 80}},   {83, {640, 80}, {640, 80}},   {84, {720, 80}, {720, 80}},
        {86, {160, -80}, {160, 120}}, {96, {640, -80}, {640, 120}}, {98, {720, -80}, {720, 120}},
    };
    for (bool second : {false, true}) {
        SCOPED_TRACE(second);
        for (const Place& p : table)
            EXPECT_EQ(key(p.note)->getPosition(), second ? p.second : p.first) << p.note;
        // The lower row is the upper one mirrored: about y = 0 it falls at -80, about y = 100 at 2
        // * 100 - 80 = 120.
        const float lower = second ? 120 : -80;
        EXPECT_EQ(flute->getBackground()->getPosition(), stage::Vec2(400, lower));
        EXPECT_EQ(flute->getStrip()->getPosition(), stage::Vec2(80, lower));
        const stage::Vec2 at = key(96)->getPosition();
        EXPECT_EQ(flute->getChildByTag(96)->getPosition(), stage::Vec2(at.x, at.y - 15));
        // Switching at the end of each pass prepares the next one; after the second pass it brings
        // the third layout, checked below the loop.
        flute->switchLayoutEx(stage::Vec2(400, 0));
        settle();
    }
    // The switch alternates: the third is the first layout again.
    EXPECT_EQ(key(86)->getPosition(), stage::Vec2(160, -80));
}

TEST_F(FluteKeyboardTest, HolesFadeInThroughTheirPictures) {
    makeFlute(false);
    flute->doAnimationLayoutEx1(stage::Vec2(400, 0), true);
    MySpriteEx* hole = key(72)->getHole();
    EXPECT_EQ(hole->getOpacity(), 0);
    // 9 frames of 1/60 s are 150 ms. The bounds are wide because only a value well between 0 and
    // 255 matters here.
    frames(9, 1 / 60.0f);  // half of the fade
    EXPECT_GT(hole->getOpacity(), 60);
    EXPECT_LT(hole->getOpacity(), 200);
    settle();
    EXPECT_EQ(hole->getOpacity(), 255);
}

TEST_F(FluteKeyboardTest, RebuildMidFlyInStopsTheDroppedHoles) {
    makeFlute(false);
    flute->doAnimationLayoutEx2(stage::Vec2(400, 0), true);
    // Without this reference the rebuild could free the hole, and the checks after it would read a
    // dead object.
    stage::RefPtr<FluteKey> dropped(key(98));
    ASSERT_GT(dropped->getNumberOfRunningActions(), 0u);
    // The same arguments as before still build new holes, so a pointer to a key must not be kept
    // across this call.
    flute->setKeyboardRectEx(stage::Rect(400, 80, 800, 60), stage::Vec2(0, 100), 8, 84);
    EXPECT_EQ(dropped->getParent(), nullptr);
    EXPECT_EQ(dropped->getNumberOfRunningActions(), 0u);
    EXPECT_NE(key(98), dropped.get());
}

TEST_F(FluteKeyboardTest, LayoutBeforeTheHolesAreBuiltDoesNothing) {
    runScene(800, 480);
    FluteKeyboard* empty = FluteKeyboard::create();
    scene->addChild(empty);
    empty->switchLayoutEx(stage::Vec2(0, 0));
    empty->doAnimationLayoutEx2(stage::Vec2(0, 0), false);
    EXPECT_TRUE(empty->getKeys().empty());
    EXPECT_EQ(empty->getKeyByNote(72), nullptr);
    EXPECT_EQ(empty->getKeyCenterPosByNote(72), stage::Vec2());
}

TEST_F(FluteKeyboardTest, SongPressesKeepOwnersAndHoldTimes) {
    makeFlute();
    // A hold time of 0 means the key stays down until its owner lets go.
    flute->pressKeyByNote(74, 5, 0);
    ASSERT_TRUE(key(74)->isPressed());
    flute->pressKeyByNote(74, 7, 0);  // already down: only the owner changes
    EXPECT_EQ(key(74)->getOwner(), 7);
    flute->releaseKeyByNote(74, 5);
    EXPECT_TRUE(key(74)->isPressed()) << "another owner's release leaves it down";
    flute->releaseKeyByNote(74, 7);
    EXPECT_FALSE(key(74)->isPressed());

    flute->pressKeyByNote(76, 1, 300);
    // 290 ms leaves the key down; two more frames make 310 ms and pass the 300 ms hold.
    frames(29, 0.01f);
    EXPECT_TRUE(key(76)->isPressed());
    frames(2, 0.01f);
    EXPECT_FALSE(key(76)->isPressed()) << "held more than 300 ms";
    EXPECT_EQ(log.take(), Calls{}) << "song presses never tell the delegate";

    // Unlike a song press, this one tells the delegate, and so does the release of all keys.
    flute->pressKeyDown(79);
    EXPECT_EQ(log.take(), Calls{"down 79"});
    flute->releaseAllKeys();
    EXPECT_EQ(log.take(), Calls{"up 79"});
}

TEST_F(FluteKeyboardTest, FingersPressAndSlideBetweenHoles) {
    makeFlute();
    const stage::Vec2 first = window(72);
    const stage::Vec2 next = window(74);
    // With no points to move to, the drag is a plain tap.
    drag(first, {});
    EXPECT_EQ(log.take(), (Calls{"down 72", "up 72"}));
    EXPECT_TRUE(key(72)->getStar()->getOpacity() > 0) << "lit while it fades";

    fingers()->touchesBegan(1, first.x, first.y);
    fingers()->touchesMoved(1, first.x + 5, first.y + 5);  // within the hole
    EXPECT_EQ(log.take(), Calls{"down 72"});
    // The old hole is let go before the new one goes down, and the delegate hears them in that
    // order.
    fingers()->touchesMoved(1, next.x, next.y);
    EXPECT_EQ(log.take(), (Calls{"up 72", "down 74"}));
    fingers()->touchesMoved(1, next.x, next.y + 200);  // off every hole
    EXPECT_EQ(log.take(), Calls{"up 74"});
    // The finger has already let go of its hole, so lifting it must not send a second "up".
    fingers()->touchesEnded(1, next.x, next.y + 200);
    EXPECT_EQ(log.take(), Calls{});
}

TEST_F(FluteKeyboardTest, CentrePointsAndHighlight) {
    makeFlute();
    const stage::Vec2 at = key(72)->getPosition();
    // 15 below the middle of the hole: down by half its 60, then up by 15.
    EXPECT_EQ(flute->getKeyCenterPosByNote(72), stage::Vec2(at.x, at.y - 30 + 15));
    // 73 is a black key, while 71 and 99 lie just outside the range 72 to 98; all of them answer
    // the zero point.
    for (int note : {73, 71, 99}) EXPECT_EQ(flute->getKeyCenterPosByNote(note), stage::Vec2()) << note;
    EXPECT_TRUE(FluteKey::isBlackKeyByNote(73));
    EXPECT_FALSE(FluteKey::isBlackKeyByNote(72));

    flute->pressKeyDown(72);
    EXPECT_EQ(key(72)->getGlow()->getOpacity(), 200);
    frames(10, 0.1f);  // a quarter turn a second
    EXPECT_NEAR(key(72)->getGlow()->getRotation(), 90, 1);
    flute->releaseAllKeys();
    // 250 ms after the release the glow has gone from 200 to 100; 26 more frames make 510 ms, and
    // it is out.
    frames(25, 0.01f);
    EXPECT_NEAR(key(72)->getGlow()->getOpacity(), 100, 2);
    frames(26, 0.01f);
    EXPECT_EQ(key(72)->getGlow()->getOpacity(), 0);
}

TEST_F(FluteKeyboardTest, RippleShrinksAndLeavesSixHundredMsAfterItsEnd) {
    runScene(800, 480);
    // The base class picks the sprite by kind; the cast below checks that kind 1 gives the flute's
    // ripple.
    stage::RefPtr<HitSpriteBase> made(HitSpriteBase::createHitSprite(1));
    auto* ripple = dynamic_cast<FluteSprite*>(made.get());
    ASSERT_NE(ripple, nullptr);
    scene->addChild(ripple);
    ripple->resetSprite();
    const float base = AppContext::sharedContext()->sharedAppUIDef()->noteBlockScale;
    EXPECT_FLOAT_EQ(ripple->getCircle()->getScaleX(), base);
    EXPECT_EQ(ripple->getCircle()->getOpacity(), 100);
    ripple->updateDeltaTime(1);
    EXPECT_EQ(ripple->getSpinLight()->getRotation(), 0) << "nothing moves before the touch";
    ripple->hitSprite();
    ripple->updateDeltaTime(1);
    EXPECT_NEAR(ripple->getSpinLight()->getRotation(), 90, 0.01);
    ripple->hitSpriteEnd();
    EXPECT_TRUE(ripple->isHitEnd());
    EXPECT_EQ(ripple->getSpinLight()->getOpacity(), 0);
    // Half of the opacity and a quarter of the scale are gone 150 ms after the end.
    ripple->updateDeltaTime(0.15);
    EXPECT_NEAR(ripple->getCircle()->getScaleX(), base * 0.75f, 1e-4);
    EXPECT_EQ(ripple->getCircle()->getOpacity(), 50);
    // 0.15 + 0.449 = 0.599 s keeps the ripple on the scene; 0.002 s more passes 600 ms and removes
    // it.
    ripple->updateDeltaTime(0.449);
    EXPECT_EQ(ripple->getParent(), scene);
    ripple->updateDeltaTime(0.002);
    EXPECT_EQ(ripple->getParent(), nullptr);
}

}  // namespace
