// The keyboard layer: the plain piano, touches through the dispatcher, song-driven presses, the
// octave shift and the geometry queries.
#include <gtest/gtest.h>

#include "KeyboardTestSupport.h"
#include "MyButton.h"
#include "MySpriteEx.h"
#include "stage/LabelTTF.h"
#include "stage/TextureCache.h"

using Calls = std::vector<std::string>;

// The four numbers of a case must agree: lowest to highest holds white plus black keys. For 22
// white keys that is 47..83, 37 notes, 22 white and 15 black; for 14 it is 48..71, 24 notes, 14
// and 10.
struct PlainPianoCase {
    int whiteKeys, centre;  // arguments
    int lowest, highest;    // expected range
    int black;              // expected black keys
};

TEST_F(KeyboardTest, PlainPianoSpansWhiteKeysAroundTheCentreWithCLabels) {
    makePortrait();
    for (const PlainPianoCase& c : {PlainPianoCase{22, 66, 47, 83, 15}, PlainPianoCase{14, 60, 48, 71, 10}}) {
        SCOPED_TRACE(c.centre);
        keyboard->setKeyboardRectEx(stage::Rect(240, 120, 480, 240), c.whiteKeys, c.centre);
        // The size is asserted because front() and back() below need a filled list, and it also
        // shows the range has no gaps.
        ASSERT_EQ(keyboard->getKeys()->count(), size_t(c.highest - c.lowest + 1));
        EXPECT_EQ(keys().front()->getNote(), c.lowest);
        EXPECT_EQ(keys().back()->getNote(), c.highest);
        EXPECT_EQ(keyboard->getWhiteKeyCount(), c.whiteKeys);
        EXPECT_EQ(keyboard->getBlackKeyCount(), c.black);
        EXPECT_EQ(keyboard->getMinNote(), c.lowest);
        EXPECT_EQ(keyboard->getMaxNote(), c.highest);
        // Labels are children tagged with their note number. The cast gives null both for a
        // missing child and for one that is no label, so every note but a C must come out null: in
        // 47..83 only 48, 60 and 72 have one.
        for (int note = c.lowest; note <= c.highest; ++note) {
            auto* label = dynamic_cast<stage::LabelTTF*>(keyboard->getChildByTag(note));
            EXPECT_EQ(label != nullptr, note % 12 == 0) << note;
            if (label) {
                EXPECT_EQ(label->getString(), "C");
            }
        }
    }
    // The keyboard still holds the last case here, 48..71 in rising pitch, so index 0 is the white
    // key 48 and index 1 the black key 49.
    EXPECT_TRUE(keys()[1]->isBlackKey());  // 49
    EXPECT_EQ(keys()[1]->getZOrder(), 10);
    EXPECT_EQ(keys()[0]->getZOrder(), 9);
}

// The one-octave game keys: white 68.6 wide over y 0..240, black keys over y 108..240 on the boundaries.
class PlayKeysTest : public KeyboardTest {
protected:
    // The one-octave layout reuses the rectangle the portrait keyboard already has, so
    // makePortrait() comes first. Seven white keys share its 480 points, and the octave starts at
    // note 72.
    void SetUp() override {
        KeyboardTest::SetUp();
        makePortrait();
        keyboard->setPianoPlayLayout(keyboard->getKeyboardRect(), stage::Vec2(), false);
        settle();
    }
};

// The point (60, 200) lies on two keys: white 72 covers x 0..68.6, and black 73 straddles that
// boundary above y 108. The first finger takes the black key; the second finds it held and falls
// through to the white one.
TEST_F(PlayKeysTest, SecondFingerOnAHeldBlackKeyReachesTheWhiteKeyBeneath) {
    fingers()->touchesBegan(1, 60, 200);
    fingers()->touchesBegan(2, 60, 200);
    EXPECT_EQ(log.take(), (Calls{"down 73", "down 72"}));
    // Finger 2 pressed 72 but lifts first, and the log still shows 73 going up first: releases
    // here follow the order of the presses, not the fingers.
    fingers()->touchesEnded(2, 60, 200);
    fingers()->touchesEnded(1, 60, 200);
    EXPECT_EQ(log.take(), (Calls{"up 73", "up 72"}));
}

TEST_F(PlayKeysTest, SlidingPlaysEachKeyEnteredReleasingFirst) {
    // Moves to x 25 and to (70, 190) stay on the key already held and add nothing to the log. At x
    // 68 the finger enters 73, and at (90, 60), below the black keys, it enters 74. Each old key
    // goes up before the new one goes down, and the end of the drag releases 74.
    drag({20, 200}, {{25, 200}, {68, 200}, {70, 190}, {90, 60}});
    EXPECT_EQ(log.take(), (Calls{"down 72", "up 72", "down 73", "up 73", "down 74", "up 74"}));
}

TEST_F(PlayKeysTest, TouchEndingOffTheKeysReleasesWhereItLastWas) {
    fingers()->touchesBegan(1, 20, 50);
    fingers()->touchesMoved(1, 25, 50);
    // The end point is above the keys, whose top is y 240, so no key is found there. Key 72 is
    // released through the last point on the keys, (25, 50); otherwise it would stay down.
    fingers()->touchesEnded(1, 25, 400);
    EXPECT_EQ(log.take(), (Calls{"down 72", "up 72"}));
    EXPECT_FALSE(keys()[0]->isPressed());
    fingers()->touchesBegan(1, 20, 50);
    // A cancelled touch must release its key just as an ended one does.
    fingers()->touchesCancelled(1, 20, 50);
    EXPECT_EQ(log.take(), (Calls{"down 72", "up 72"}));
}

TEST_F(PlayKeysTest, SongPressesAreSilentTaggedAndHeldForTheirTime) {
    PianoKey* d = keyboard->getKeyByNote(74);
    keyboard->pressKeyByNote(74, 1, 100);
    frames(3, 0.03f);
    keyboard->pressKeyByNote(74, 2, 500);  // again, before the first hold ends: a new hold time
    // This is 200 ms after the second press. The first hold of 100 ms had 10 ms left when that
    // press came, so the key is down only because the new 500 ms replaced it.
    frames(4, 0.05f);
    EXPECT_TRUE(d->isPressed());
    keyboard->releaseKeyByNote(74, 1);  // a tag other than the press's
    EXPECT_TRUE(d->isPressed());
    keyboard->releaseKeyByNote(74, 2);
    EXPECT_FALSE(d->isPressed());

    keyboard->pressKeyByNote(76, 3, 100);
    // The foreign tag neither releases the key nor disturbs its hold: it is still down after 90 ms
    // and comes up by itself at 120 ms.
    keyboard->releaseKeyByNote(76, 9);
    frames(3, 0.03f);
    EXPECT_TRUE(keyboard->getKeyByNote(76)->isPressed());
    frames(1, 0.03f);
    EXPECT_FALSE(keyboard->getKeyByNote(76)->isPressed());

    keyboard->pressKeyByNote(40, 4, 100);  // no key has it
    // The empty log covers the whole test: neither the song's presses, nor its releases, nor a
    // hold running out reach the delegate.
    EXPECT_TRUE(log.calls.empty());
}

TEST_F(PlayKeysTest, TheGamesIndicatorButtonsFollowTheSongsOctave) {
    // Returns the indices of the green buttons as digits, or an empty string when there are none.
    // Textures are compared by pointer, which works because the cache hands out the same object
    // the buttons use.
    auto green = [&]() {
        stage::Texture2D* picture = stage::TextureCache::shared()->addImage("ball_green128.png");
        std::string marked;
        for (int i = 0; i < PianoKeyboard::kNoteBaseButtons; ++i)
            if (keyboard->getNoteBaseButton(i)->getBackground()->getTexture() == picture)
                marked += char('0' + i);
        return marked;
    };
    ASSERT_TRUE(keyboard->areNoteBaseButtonsShown());
    EXPECT_TRUE(keyboard->isNoteBaseIndicateOnly());
    EXPECT_EQ(green(), "2");  // "C4"
    struct Step {
        int note;            // asked for
        int base;            // octave after it
        const char* marked;  // green buttons after it
    };
    // The base moves by whole octaves until the keys hold the note: 90 is 18 above 72, giving base
    // 1 and keys 84..95; 50 gives base -2 and keys 48..59. A note already on the keys changes
    // nothing, and 5 and 30 leave the base as it was. The green button's index is base + 2.
    for (const Step& step : {Step{90, 1, "3"}, Step{90, 1, "3"}, Step{5, 1, "3"}, Step{65, -1, "1"},
                             Step{50, -2, "0"}, Step{30, -2, "0"}}) {
        SCOPED_TRACE(step.note);
        keyboard->adjustNoteBaseByNote(step.note);
        EXPECT_EQ(keyboard->getNoteBase(), step.base);
        EXPECT_EQ(keys().front()->getNote(), 72 + 12 * step.base);
        EXPECT_EQ(green(), step.marked);
    }
    keyboard->setNoteBase(2);  // keys 96..107
    keyboard->showNoteBaseButton();
    keyboard->adjustNoteBaseByNote(110);
    EXPECT_EQ(keyboard->getNoteBase(), 3);
    EXPECT_EQ(keyboard->getMinNote(), 108);
    // Base 3 would be index 5, past the last of the five buttons, so none is green.
    EXPECT_EQ(green(), "");
    // The octave with 125 would be 120..131, beyond the top MIDI note 127; the base stays at 3.
    keyboard->adjustNoteBaseByNote(125);
    EXPECT_EQ(keyboard->getNoteBase(), 3);

    // Indicators ignore their taps.
    keyboard->playCommand(102, -1);
    EXPECT_EQ(keyboard->getNoteBase(), 3);
}

TEST_F(KeyboardTest, OctaveShiftLeavesKeySetsWithoutAnOctaveSpanAlone) {
    makePortrait();
    keyboard->adjustNoteBaseByNote(90);  // buttons not shown
    EXPECT_EQ(keyboard->getNoteBase(), 0);
    keyboard->setKeyboardRectEx(keyboard->getKeyboardRect(), 0, 60);  // one key
    ASSERT_EQ(keyboard->getKeys()->count(), 1u);
    keyboard->showNoteBaseButton();
    // One note above the single key and one below it, so a shift in either direction would show.
    keyboard->adjustNoteBaseByNote(90);
    keyboard->adjustNoteBaseByNote(30);
    EXPECT_EQ(keyboard->getNoteBase(), 0);

    AppContext::sharedContext()->setInstrument(133);
    keyboard->setViolinLayout(keyboard->getKeyboardRect(), stage::Vec2(), false);  // 60..81: no whole octave
    keyboard->showNoteBaseButton();
    keyboard->adjustNoteBaseByNote(100);
    keyboard->adjustNoteBaseByNote(20);
    EXPECT_EQ(keyboard->getNoteBase(), 0);
}

TEST_F(KeyboardTest, NoteBaseButtonsCommandTheKeyboard) {
    makeKeyboard(480, 800, 140, stage::Rect(240, 144, 480, 288));
    CommandLog sceneLog;
    // The context keeps a pointer to this local log, so it must be cleared before the test ends.
    AppContext::sharedContext()->commandTarget = &sceneLog;
    keyboard->setAccordionLayout(keyboard->getKeyboardRect(), stage::Vec2(), false);
    settle();
    MyButton* c3 = keyboard->getNoteBaseButton(1);
    ASSERT_NE(c3, nullptr);
    tap(c3->getPosition());
    EXPECT_EQ(keyboard->getNoteBase(), -1);
    // The first key sounds 70 at base 0, and one octave down makes it 58.
    EXPECT_EQ(keyboard->getKeys()->at(0)->getNote(), 58);
    // The keyboard handles the button's command itself and does not pass it on to the scene.
    EXPECT_TRUE(sceneLog.calls.empty());
    EXPECT_TRUE(log.calls.empty());  // the button's touch is not a key's
    AppContext::sharedContext()->commandTarget = nullptr;
}

TEST_F(KeyboardTest, DrumNotesFoldOntoThePadsOnlyForTheKit) {
    makePortrait(128);
    const std::pair<int, int> kit[] = {{40, 38}, {36, 36}, {57, 49}, {52, 49},
                                       {41, 43}, {45, 47}, {48, 50}, {60, 60}};
    for (auto [note, pad] : kit) EXPECT_EQ(keyboard->convertToPlaybaleNote(note), pad) << note;
    keyboard->setDrumLayout(keyboard->getKeyboardRect(), stage::Vec2(), false);
    // A note without a key gives a zero point, so the next check alone could pass with both sides
    // zero.
    EXPECT_NE(keyboard->getNormalizeKeyCenterPosition(57, false), stage::Vec2());  // aims at the crash pad
    EXPECT_EQ(keyboard->getNormalizeKeyCenterPosition(57, false), keyboard->getNotePosition(49));
    // The drum layout is still in place: folding depends on the context's current instrument, not
    // on the keys shown.
    AppContext::sharedContext()->setInstrument(0);
    EXPECT_EQ(keyboard->convertToPlaybaleNote(40), 40);
    EXPECT_EQ(keyboard->convertToPlaybaleNote(57), 57);
}

TEST_F(PlayKeysTest, QueriesFindKeysByNote) {
    const float w = 480 / 7.0f;
    PianoKey* c = keyboard->getKeyByNote(72);
    PianoKey* cSharp = keyboard->getKeyByNote(73);
    // Only the size matters in this rectangle: its origin is zero and its sides are cut to whole
    // numbers, 68 x 240 for a white key and 68 x 132 for a black one. The place comes from
    // getKeyPositionByNote, where the width is not cut.
    EXPECT_EQ(keyboard->getKeyRectByNote(72), stage::Rect(0, 0, int(w), 240));
    EXPECT_EQ(keyboard->getKeyRectByNote(73), stage::Rect(0, 0, int(w), int(0.55f * 240)));
    EXPECT_EQ(keyboard->getKeyRectByNote(40), stage::Rect());
    EXPECT_EQ(keyboard->getKeyPositionByNote(72), stage::Vec2(w / 2, 120));
    EXPECT_EQ(keyboard->getKeyPositionByNote(73), stage::Vec2(w, 120 + 120 - 0.55f * 240 / 2));
    // A falling note aims a quarter up a white key and at the middle of a black one.
    const stage::Rect white = c->getRect(), black = cSharp->getRect();
    EXPECT_EQ(keyboard->getKeyCenterPosByNote(72),
              stage::Vec2(white.midX(), white.minY() + white.size.height / 4));
    EXPECT_EQ(keyboard->getKeyCenterPosByNote(73), stage::Vec2(black.midX(), black.midY()));
    EXPECT_EQ(keyboard->getKeyCenterPosByNote(40), stage::Vec2());
    // Any octave of the song aims at the same pitch class on the keys from 72.
    EXPECT_EQ(keyboard->getNormalizeKeyCenterPosition(50, true), at(keyboard->getKeyByNote(74)));
    // 50 and 98 are both two semitones above a C, like 74, so they aim at the same key from two
    // octaves below and above.
    EXPECT_EQ(keyboard->getNormalizeKeyCenterPosition(98, false), at(keyboard->getKeyByNote(74)));
    EXPECT_EQ(keyboard->getKeyLocatonByNote(75), at(keyboard->getKeyByNote(75)));
    EXPECT_EQ(keyboard->getKeyBoardStopLine(), stage::Vec2(240, 240 + 20));
}

TEST_F(KeyboardTest, EmptyKeyboardAnswersNothing) {
    runScene();
    PianoKeyboard* empty = PianoKeyboard::create();
    scene->addChild(empty);
    EXPECT_EQ(empty->getKeyByNote(60), nullptr);
    EXPECT_EQ(empty->getNotePosition(60), stage::Vec2());
    EXPECT_EQ(empty->getKeyRectByNote(60), stage::Rect());
    EXPECT_EQ(empty->getKeyBoardStopLine(), stage::Vec2());
    // With no keys the minimum lies above the maximum, so no note can fall within the range.
    EXPECT_EQ(empty->getMinNote(), 1000);
    EXPECT_EQ(empty->getMaxNote(), 0);
    // These calls have no result to compare; the test is that they and the tap get through without
    // a key.
    empty->pressKeyByNote(60, 1, 100);
    empty->releaseKeyByNote(60, 1);
    tap({100, 100});
}

// The distance is signed and counts white keys, not semitones: 64 to 65 is one semitone but a full
// width, while a black key stands half a width above its lower neighbour, so 66 is 3.5 from 60.
TEST_F(KeyboardTest, KeyDistanceCountsWhiteKeyWidths) {
    makePortrait();
    const std::tuple<int, int, float> cases[] = {{72, 60, 7},   {84, 60, 14},  {62, 60, 1},  {65, 64, 1},
                                                 {61, 60, 0.5}, {66, 60, 3.5}, {60, 72, -7}, {60, 60, 0}};
    for (auto [a, b, distance] : cases)
        EXPECT_FLOAT_EQ(keyboard->getKeyDistanceByNotes(a, b), distance) << a << " " << b;
}

struct ButtonPlaceCase {
    float width, height;          // window
    int instrument;               // current
    bool play;                    // the game's one-octave keys (indicating only)
    stage::Rect rect;             // keyboard area
    std::vector<stage::Vec2> at;  // the five buttons
};

TEST_F(KeyboardTest, NoteBaseButtonsStandByInstrumentOrientationAndMode) {
    // Instrument 131 gets a row in the portrait window and a column in the landscape one. The
    // game's keys have a column near the right edge in both, starting above the keys: first button
    // at y 268 over a top of 240.
    const ButtonPlaceCase cases[] = {
        {480,
         800,
         140,
         false,
         {240, 256, 480, 288},
         {{124, 504}, {187, 504}, {249, 504}, {312, 504}, {374, 504}}},
        {480,
         800,
         131,
         false,
         {240, 400, 480, 480},
         {{115, 175}, {177, 175}, {240, 175}, {302, 175}, {364, 175}}},
        {1280,
         800,
         131,
         false,
         {640, 400, 1280, 800},
         {{86, 159}, {86, 262}, {86, 365}, {86, 468}, {86, 572}}},
        {480,
         800,
         0,
         true,
         {240, 120, 480, 240},
         {{460, 268}, {460, 297}, {460, 326}, {460, 355}, {460, 384}}},
        {1280,
         800,
         0,
         true,
         {640, 160, 1280, 320},
         {{1211, 368}, {1211, 416}, {1211, 464}, {1211, 512}, {1211, 560}}},
    };
    for (const ButtonPlaceCase& c : cases) {
        // Instruments 131 and 0 appear twice, so the width is needed to tell which case failed.
        SCOPED_TRACE(std::to_string(c.instrument) + (c.play ? " play" : "") + " at " +
                     std::to_string(int(c.width)));
        makeKeyboard(c.width, c.height, c.instrument, c.rect);
        if (c.play)
            keyboard->setPianoPlayLayout(c.rect, stage::Vec2(), false);
        else
            keyboard->showKeyboardDefault(c.rect.origin, stage::Vec2(), false);
        for (int i = 0; i < PianoKeyboard::kNoteBaseButtons; ++i)
            EXPECT_EQ(keyboard->getNoteBaseButton(i)->getPosition(), c.at[i]) << i;
        AppContext::releaseSharedContext();  // the next window size makes new metrics
        // The director is shared between passes as well; after its reset it gets the fixture's
        // view back before the next keyboard is made.
        stage::Director::shared()->reset();
        stage::Director::shared()->setOpenGLView(&view);
    }
}
