// What a press lights: the key effect by instrument, held or timed, always let go when it goes,
// and the hit flash of strings, pads and holes.
#include <gtest/gtest.h>

#include "KeyboardTestSupport.h"
#include "notes/KeyEffect.h"
#include "notes/NoteAnimatedClock.h"
#include "notes/NoteBeatHitSprite.h"
#include "stage/Sprite.h"

namespace {

// The key effects on the keyboard.
std::vector<KeyEffect*> effectsOn(stage::Node* keyboard) {
    std::vector<KeyEffect*> found;
    for (stage::Node* child : keyboard->getChildren())
        if (auto* effect = dynamic_cast<KeyEffect*>(child)) found.push_back(effect);
    return found;
}

// The flashes on a key.
size_t flashesOn(stage::Node* key) {
    size_t count = 0;
    for (stage::Node* child : key->getChildren()) count += dynamic_cast<NoteBeatHitSprite*>(child) != nullptr;
    return count;
}

}  // namespace

class PressEffectTest : public KeyboardTest {
protected:
    // Shows the instrument's default layout in a 480 x 480 square of the portrait window.
    void showSquare(int instrument) {
        makeKeyboard(480, 800, instrument, stage::Rect(240, 400, 480, 480));
        keyboard->showKeyboardDefault(stage::Vec2(240, 400), stage::Vec2(), false);
        settle();
    }
};

struct EffectCase {
    int instrument;  // shown
    int note;        // key touched
    int kind;        // effect lit; 0 none
    bool held;       // kept until the release
    float dy;        // finger above (below) the key's middle
};

TEST_F(PressEffectTest, EachInstrumentLightsItsEffect) {
    const EffectCase cases[] = {
        {131, 72, KeyEffect::kBeam, true, 5},
        {135, 74, KeyEffect::kClock, true, 5},
        {46, 64, 2, false, 50},
        {140, 72, KeyEffect::kBeam, true, -200},
        {128, 38, 0, false, 5},
    };
    for (const EffectCase& c : cases) {
        SCOPED_TRACE(c.instrument);
        showSquare(c.instrument);
        PianoKey* key = keyboard->getKeyByNote(c.note);
        const stage::Vec2 finger = at(key) + stage::Vec2(0, c.dy);
        fingers()->touchesBegan(1, finger.x, finger.y);
        const std::vector<KeyEffect*> lit = effectsOn(keyboard);
        ASSERT_EQ(lit.size(), c.kind ? 1u : 0u);
        if (c.kind) {
            EXPECT_EQ(lit[0]->getKind(), c.kind);
            EXPECT_EQ(lit[0]->getDurationMs(), c.held ? 0 : 200);
            EXPECT_EQ(keyboard->getKeyEffect(), c.held ? lit[0] : nullptr);
            if (c.kind == 2) {
                EXPECT_EQ(lit[0]->getPositioin(), stage::Vec2(at(key).x, finger.y));  // along the string
            }
        }
        fingers()->touchesEnded(1, finger.x, finger.y);
        EXPECT_EQ(keyboard->getKeyEffect(), nullptr);
        frames(30, 1 / 30.0f);  // the fade is over and the effect has gone
        EXPECT_TRUE(effectsOn(keyboard).empty());
        scene->removeAllChildren();
        keyboard = nullptr;
    }
}

TEST_F(PressEffectTest, TheAccordionsBeamIsAsWideAsTheKeyAndStandsOnIt) {
    showSquare(140);
    PianoKey* key = keyboard->getKeyByNote(72);
    keyboard->pressKeyByPoint(at(key) - stage::Vec2(0, 200), 0);  // below the black keys
    ASSERT_EQ(effectsOn(keyboard).size(), 1u);
    KeyEffect* beam = effectsOn(keyboard)[0];
    EXPECT_EQ(beam->getPositioin(), at(key) + stage::Vec2(0, key->getActualHeightF() / 2));
    EXPECT_NEAR(beam->getBeamSprite()->getContentSize().width * beam->getBeamSprite()->getScaleX(),
                int(key->getActualWidth() / 2) * 2, 1);
}

TEST_F(PressEffectTest, GameKeysLightNothingOnceEffectsAreOff) {
    makePortrait(131);
    keyboard->setPianoPlayLayout(keyboard->getKeyboardRect(), stage::Vec2(), false);
    keyboard->setKeyEffectsEnabled(false);
    keyboard->pressKeyByNote(74, 1, 300);
    EXPECT_TRUE(effectsOn(keyboard).empty());
}

TEST_F(PressEffectTest, SongPressOfAFluteLastsItsHoldThenGoes) {
    showSquare(131);
    keyboard->pressKeyByNote(76, 1, 300);
    ASSERT_EQ(effectsOn(keyboard).size(), 1u);
    EXPECT_EQ(effectsOn(keyboard)[0]->getDurationMs(), 300);
    EXPECT_EQ(keyboard->getKeyEffect(), nullptr);  // it removes itself: nothing to hold on to
    keyboard->pressKeyByNote(77, 2, 300);          // a second press makes a second one
    EXPECT_EQ(effectsOn(keyboard).size(), 2u);
    frames(40, 1 / 30.0f);
    EXPECT_TRUE(effectsOn(keyboard).empty());
}

TEST_F(PressEffectTest, AClockHeldPastItsLifeIsSafeToRelease) {
    showSquare(135);
    PianoKey* key = keyboard->getKeyByNote(72);
    fingers()->touchesBegan(1, at(key).x, at(key).y);
    KeyEffect* held = keyboard->getKeyEffect();
    ASSERT_NE(held, nullptr);
    frames(17 * 10, 0.1f);  // 17 s: the clock has faded and removed itself
    EXPECT_EQ(held->getClock(), nullptr);
    fingers()->touchesMoved(1, at(key).x + 1, at(key).y);
    fingers()->touchesEnded(1, at(key).x + 1, at(key).y);
    EXPECT_EQ(keyboard->getKeyEffect(), nullptr);
    frames(30, 1 / 30.0f);
    EXPECT_TRUE(effectsOn(keyboard).empty());
}

TEST_F(PressEffectTest, ANewLayoutForgetsTheHeldEffect) {
    showSquare(131);
    keyboard->pressKeyByPoint(at(keyboard->getKeyByNote(72)), 0);
    ASSERT_NE(keyboard->getKeyEffect(), nullptr);
    keyboard->setFluteLayout(keyboard->getKeyboardRect(), stage::Vec2(), false);
    EXPECT_EQ(keyboard->getKeyEffect(), nullptr);
    keyboard->pressKeyByPoint(at(keyboard->getKeyByNote(74)), 0);
    EXPECT_EQ(effectsOn(keyboard).size(), 1u);
    keyboard->releaseKeyByPoint(at(keyboard->getKeyByNote(74)));
    frames(30, 1 / 30.0f);
    EXPECT_TRUE(effectsOn(keyboard).empty());
}

TEST_F(PressEffectTest, StringsPadsAndHolesFlashWhenTouchedPianoKeysDoNot) {
    showSquare(46);
    PianoKey* string = keyboard->getKeyByNote(60);
    keyboard->pressKeyByPoint(at(string), 0);
    ASSERT_EQ(flashesOn(string), 1u);
    keyboard->pressKeyByPoint(at(string), 0);  // already down: no second flash
    EXPECT_EQ(flashesOn(string), 1u);
    frames(20, 1 / 30.0f);
    EXPECT_EQ(flashesOn(string), 0u);  // gone after 500 ms

    makePortrait(0);
    keyboard->setPianoPlayLayout(keyboard->getKeyboardRect(), stage::Vec2(), false);
    PianoKey* key = keyboard->getKeyByNote(72);
    keyboard->pressKeyByPoint(at(key), 0);
    EXPECT_EQ(flashesOn(key), 0u);
}
