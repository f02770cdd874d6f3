// One key: zones and the note a point sounds, the hit test in a turned key's frame, the aim point,
// and pressing (silent zones, repeated presses, self-release, tint).
#include <gtest/gtest.h>

#include "KeyboardTestSupport.h"
#include "stage/Sprite.h"

using Calls = std::vector<std::string>;

class PianoKeyTest : public KeyboardTest {
protected:
    void SetUp() override {
        KeyboardTest::SetUp();
        runScene();
    }

    // A horizontal string of width x 32 (256 high when vertical) at (200, 100) with the zone notes, reporting
    // to the log.
    PianoKey* string(float width, const std::vector<int>& notes, int vertical = 0) {
        PianoKey* key =
            PianoKey::create(stage::Rect(0, 0, width, vertical ? 256 : 32), false, "string_256x32.png",
                             "string_256x32.png", nullptr, nullptr, false, 2);
        std::vector<float> widths(notes.size(), 1.0f / notes.size());
        key->setKeyDivideArray(widths.data(), notes.data(), int(notes.size()), vertical);
        key->setKeyPosition(stage::Vec2(200, 100));
        key->setDelegate(&log);
        scene->addChild(key);
        return key;
    }
};

TEST_F(PianoKeyTest, PointsSoundTheirZone) {
    PianoKey* key = string(240, {52, 53, 0});  // zones of 80 from x = 80
    struct Case {
        float x, y;  // touch
        int note;    // sounded
    };
    for (const Case& c : {Case{81, 100, 52}, Case{159, 100, 52}, Case{161, 100, 53}, Case{250, 100, -1},
                          Case{330, 100, -1}, Case{-10, 100, -1}}) {
        EXPECT_EQ(key->getNoteByPoint({c.x, c.y}), c.note) << c.x;
    }
    key->setNoteBase(1);
    EXPECT_EQ(key->getNoteByPoint({161, 100}), 65);
    EXPECT_TRUE(key->isIncludeNote(64));
    EXPECT_FALSE(key->isIncludeNote(52));
    EXPECT_FALSE(key->isIncludeNote(12));  // the silent zone at the octave's base
    EXPECT_EQ(key->getNote(), 12);         // own note 0 + one octave
}

TEST_F(PianoKeyTest, KeyNarrowerThanItsZonesSoundsNothing) {
    PianoKey* key = string(5, {60, 61, 62, 63, 64, 65, 66, 67});
    EXPECT_TRUE(key->isHitSpriteByRect({200, 100}));
    EXPECT_EQ(key->getNoteByPoint({200, 100}), -1);
}

TEST_F(PianoKeyTest, VerticalZonesRunUpward) {
    PianoKey* key = string(32, {60, 61}, 1);  // y from -28 to 228
    EXPECT_EQ(key->getNoteByPoint({200, 0}), 60);
    EXPECT_EQ(key->getNoteByPoint({200, 200}), 61);
    EXPECT_EQ(key->getNotePosition(61), stage::Vec2(200, -28 + 128 * 1.5f));
    EXPECT_EQ(key->getNotePosition(60), stage::Vec2(200, -28 + 64));
    EXPECT_EQ(key->getNotePosition(70), stage::Vec2());
}

TEST_F(PianoKeyTest, TurnedKeyIsHitInItsOwnFrame) {
    PianoKey* key =
        PianoKey::create(stage::Rect(0, 0, 40, 200), false, nullptr, nullptr, nullptr, nullptr, true, 0);
    scene->addChild(key);
    key->setKeyPosition({240, 400});
    key->setKeyAnchorPoint({0.5f, 2.0f});  // hangs 200..400 below its anchor: y 0..200
    EXPECT_TRUE(key->isHitSpriteByRect({240, 100}));
    key->setKeyRotation(90);  // clockwise: now it lies to the left of the anchor
    EXPECT_FALSE(key->isHitSpriteByRect({240, 100}));
    EXPECT_TRUE(key->isHitSpriteByRect({240 - 300, 400}));
    // The aim point turns with the key: a quarter up the white key, 350 down before the turn.
    const stage::Vec2 centre = key->getKeyCenterPoint();
    EXPECT_NEAR(centre.x, 240 - 350, 0.01);
    EXPECT_NEAR(centre.y, 400, 0.01);
}

TEST_F(PianoKeyTest, SilentZoneShowsPressedAndReportsNothing) {
    PianoKey* key = string(240, {52, 53, 0});
    key->displayKeyPress(true, true, 0, key->getNoteByPoint({300, 100}));
    EXPECT_TRUE(key->isPressed());
    EXPECT_TRUE(log.calls.empty());
    key->displayKeyPress(false, true, 0, 0);
    EXPECT_EQ(log.take(), (Calls{"up 0"}));
}

TEST_F(PianoKeyTest, PressReportsOnceAndHoldsForItsTime) {
    PianoKey* key =
        PianoKey::create(stage::Rect(0, 0, 40, 200), false, nullptr, nullptr, nullptr, nullptr, true, 0);
    key->setNote(60);
    key->setDelegate(&log);
    scene->addChild(key);
    key->displayKeyPress(true, true, 0, 0);
    key->displayKeyPress(true, true, 0, 0);
    EXPECT_EQ(log.take(), (Calls{"down 60"}));
    key->displayKeyPress(false, true, 0, 0);
    key->displayKeyPress(false, true, 0, 0);
    EXPECT_EQ(log.take(), (Calls{"up 60"}));

    key->displayKeyPress(true, false, 100, 0);
    frames(3, 0.05f);  // 150 ms
    EXPECT_FALSE(key->isPressed());
    EXPECT_TRUE(log.calls.empty());  // a self-release tells nobody
}

TEST_F(PianoKeyTest, OnePictureKeysShowThePressByTint) {
    PianoKey* key = string(240, {52, 53});
    EXPECT_TRUE(key->isTintOnPress());
    key->setTintColours(stage::Color3B{255, 255, 0}, stage::Color3B{255, 255, 255});
    EXPECT_EQ(key->getKeySprite()->getColor(), (stage::Color3B{255, 255, 0}));
    key->displayKeyPress(true, false, 0, 0);
    EXPECT_EQ(key->getKeySprite()->getColor(), (stage::Color3B{255, 255, 255}));
    key->displayKeyPress(false, false, 0, 0);
    EXPECT_EQ(key->getKeySprite()->getColor(), (stage::Color3B{255, 255, 0}));

    PianoKey* piano =
        PianoKey::create(stage::Rect(0, 0, 40, 200), true, nullptr, nullptr, nullptr, nullptr, true, 0);
    EXPECT_FALSE(piano->isTintOnPress());
    EXPECT_EQ(piano->getUpPicture(), "black_up.png");
    EXPECT_EQ(piano->getDownPicture(), "black_down.png");
}
