// The keyboard's drum step sequencer, chord buttons, scrolling keyboard and two-pad layout.
#include <gtest/gtest.h>

#include <functional>

#include "KeyboardTestSupport.h"
#include "MyButton.h"
#include "notes/NoteBeatSprite.h"
#include "stage/Sprite.h"
#include "stage/TextureCache.h"

using Calls = std::vector<std::string>;

namespace {

// Touching a grid cell sets a drum step, and the keyboard's frame updates then walk through 24
// columns, playing the set steps of each one and moving the play head. The keyboard must be built
// before it is touched, and the sequencer runs only while the drum kit is the current instrument.
// Key presses are collected in a shared log, which the tests empty with take() to see what a
// stretch of frames played. Other tests put the same keyboard into chord, scrolling and two-pad
// layouts.
constexpr int kDrumKit = 128;
constexpr float kFrame = 1 / 60.0f;               // counts 16 whole milliseconds
const stage::Rect kDrumRect(240, 400, 480, 480);  // free play's drum area at 480x800

class StepSequencerTest : public KeyboardTest {
protected:
    // The sequencer on free play's drum area of a portrait window, with the drum kit current.
    void makeSequencer() {
        makeKeyboard(480, 800, kDrumKit, kDrumRect);
        keyboard->setDrumAutoBeatLayout(kDrumRect, {}, false);
        // Calls logged while the keyboard was being built are thrown away, so that later checks
        // see just the test's own notes.
        log.take();
    }

    // The centre of a cell.
    stage::Vec2 cell(int row, int column) const {
        // The point comes from the keyboard's own measures and is in its coordinates: row 2,
        // column 3 gives (61 + 48, 131 + 88) = (109, 219).
        return stage::Vec2(keyboard->getStepFirstColumnX() + column * keyboard->getStepColumnWidth(),
                           keyboard->getStepFirstRowY() + row * keyboard->getStepRowSpacing());
    }
    void touchCell(int row, int column) {
        const stage::Vec2 at = cell(row, column);
        // This goes straight to the sequencer and skips the touch handling, so the point needs no
        // conversion to world space.
        keyboard->addDrumByPosition(at.x, at.y, 0);
    }

    // Frames until the sequencer steps, at most `limit`; the count, with the calls it made.
    int framesToStep(Calls& calls, int limit = 30) {
        // A step is noticed by the column changing, so the column is remembered before any frame
        // runs.
        const int column = keyboard->getStepColumn();
        for (int n = 1; n <= limit; ++n) {
            frames(1, kFrame);
            if (keyboard->getStepColumn() != column) {
                calls = log.take();
                return n;
            }
        }
        // No step came within the limit. The caller's list is left as it was, and the log isn't
        // emptied.
        return -1;
    }
};

TEST_F(StepSequencerTest, GeometryAtTheDrumArea) {
    makeSequencer();
    EXPECT_EQ(keyboard->getLayoutIndex(), 1);
    EXPECT_EQ(keyboard->getStepPadSize(), 45);
    EXPECT_EQ(keyboard->getStepColumnWidth(), 16);
    EXPECT_EQ(keyboard->getStepRowSpacing(), 44);
    EXPECT_EQ(keyboard->getStepFirstColumnX(), 61);
    EXPECT_EQ(keyboard->getStepFirstRowY(), 131);
    EXPECT_EQ(keyboard->getStepRowY(0), 131);
    // The top pad is at 437, while seven cell spacings of 44 would give 131 + 308 = 439. Pads and
    // cells therefore don't share quite the same height.
    EXPECT_EQ(keyboard->getStepRowY(7), 131 + 349 - 43);
    ASSERT_NE(keyboard->getPlayHead(), nullptr);
    EXPECT_EQ(keyboard->getPlayHead()->getPosition(), stage::Vec2(61, 444));
    EXPECT_EQ(keyboard->getPlayHead()->getOpacity(), 80);
    // One note per row from the bottom up. The later tests rely on this order: row 0 plays 46, row
    // 2 plays 38, row 4 plays 35 and row 5 plays 43.
    const int notes[] = {46, 42, 38, 40, 35, 43, 47, 50};
    const auto pads = keys();
    ASSERT_EQ(pads.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(pads[i]->getNote(), notes[i]);
        EXPECT_EQ(pads[i]->getKeyPosition(), stage::Vec2(45, keyboard->getStepRowY(i)));
        EXPECT_EQ(pads[i]->getKeySprite()->getTexture(),
                  stage::TextureCache::shared()->addImage(NoteBeatSprite::pictureForNote(notes[i])));
    }
    EXPECT_EQ(keyboard->getWhiteKeyCount(), 8);
}

TEST_F(StepSequencerTest, LastColumnWrapsToTheFirst) {
    makeSequencer();
    touchCell(5, 0);
    EXPECT_TRUE(keyboard->isStepSet(5, 0));
    Calls calls;
    EXPECT_EQ(framesToStep(calls), 1) << "a new step plays on the next frame";
    EXPECT_EQ(calls, Calls{"down 43"});
    touchCell(2, 23);
    EXPECT_EQ(framesToStep(calls), 1);
    EXPECT_EQ(calls, Calls{"down 38"});
    // The current column is the one to play next, so after column 23 has sounded it is already 0.
    EXPECT_EQ(keyboard->getStepColumn(), 0);
    // 116 ms stay from the touch's frame: the next step comes 14 frames later.
    EXPECT_EQ(framesToStep(calls), 14);
    EXPECT_EQ(calls, Calls{"down 43"}) << "column 0 follows column 23";
}

TEST_F(StepSequencerTest, TouchingASetCellOnlyMovesThePlayPosition) {
    makeSequencer();
    touchCell(0, 3);
    Calls calls;
    framesToStep(calls);
    EXPECT_EQ(calls, Calls{"down 46"});
    // The value is read after the step has played, when the current column has moved on to 4.
    const int elapsed = keyboard->getStepElapsedMs();
    touchCell(0, 3);
    EXPECT_TRUE(keyboard->isStepSet(0, 3));
    // The touch brings the column back from 4 to 3.
    EXPECT_EQ(keyboard->getStepColumn(), 3);
    // The elapsed time is kept, so unlike a newly set step this one isn't due on the next frame.
    EXPECT_EQ(keyboard->getStepElapsedMs(), elapsed);
    // A set cell has one sprite, and touching it again must not add a second.
    EXPECT_EQ(keyboard->getCellSprites().count(), 1u);
    // Between rows and columns nothing matches.
    const stage::Vec2 between = cell(0, 5) + stage::Vec2(8, 22);
    // The point is half a column (8 of 16) and half a row (22 of 44) from the cell's centre, so it
    // sets no step and leaves the play position alone.
    keyboard->addDrumByPosition(between.x, between.y, 0);
    EXPECT_EQ(keyboard->getStepColumn(), 3);
    EXPECT_EQ(keyboard->getCellSprites().count(), 1u);
}

TEST_F(StepSequencerTest, StepsEveryTwentyOrTwentyOneFramesAndTheHeadFollows) {
    makeSequencer();
    // Both cells are set before any frame runs, so the second touch decides where playing starts.
    touchCell(0, 0);
    touchCell(4, 2);
    Calls calls;
    ASSERT_EQ(framesToStep(calls), 1);
    EXPECT_EQ(calls, Calls{"down 35"}) << "the last touch chose column 2";
    std::vector<int> gaps;
    std::vector<std::string> played;
    // The head stands on the column that has just sounded, not on the next one.
    EXPECT_EQ(keyboard->getPlayHead()->getPosition().x, 61 + 2 * 16);
    // Twenty-four steps are one full round, so each set cell should play once. Step 0 plays column
    // 3.
    for (int step = 0; step < 24; ++step) {
        gaps.push_back(framesToStep(calls));
        // The column just played is one behind the current one. Adding 23 instead of subtracting 1
        // keeps the value positive when the current column is 0.
        const int playedColumn = (keyboard->getStepColumn() + 23) % 24;
        EXPECT_EQ(keyboard->getPlayHead()->getPosition().x, 61 + 16 * playedColumn);
        for (const std::string& call : calls) played.push_back(std::to_string(step) + " " + call);
    }
    // Thirteen frames of 16 ms would bring the remaining 116 ms to 324, which isn't yet enough;
    // the fourteenth brings it to 340.
    EXPECT_EQ(gaps[0], 14) << "the touch's step left 116 ms";
    // A step isn't a whole number of 16 ms frames. What is left over carries into the next step,
    // so the gaps vary between 20 and 21.
    for (size_t i = 1; i < gaps.size(); ++i) EXPECT_TRUE(gaps[i] == 20 || gaps[i] == 21) << gaps[i];
    // Columns 3..23, 0, 1, 2: row 0 at step 21, row 4 two steps later.
    EXPECT_EQ(played, (Calls{"21 down 46", "23 down 35"}));
}

TEST_F(StepSequencerTest, CellsFlashAgainWhenTheirStepPlays) {
    makeSequencer();
    touchCell(1, 0);
    ASSERT_EQ(keyboard->getCellSprites().count(), 1u);
    auto* sprite = static_cast<NoteBeatSprite*>(keyboard->getCellSprites().at(0));
    EXPECT_EQ(sprite->getParent(), keyboard);
    EXPECT_EQ(sprite->getPosition(), cell(1, 0));
    // In 70 frames the steps fall at about frames 1, 15, 36 and 57, playing columns 0 to 3.
    frames(70, kFrame);  // its first flash has ended
    EXPECT_FALSE(sprite->getBubbleSprite()->isVisible());
    keyboard->autoHitDrumByBeatIndex();  // the column is 4 by now: nothing set there
    EXPECT_FALSE(sprite->getBubbleSprite()->isVisible());
    // The cell is already set, so this touch moves the column without playing anything itself.
    touchCell(1, 0);  // back to column 0
    keyboard->autoHitDrumByBeatIndex();
    EXPECT_TRUE(sprite->getBubbleSprite()->isVisible());
    // One press comes from the frames after the first touch and one from the last direct call. The
    // direct call at column 4 added none.
    EXPECT_EQ(log.take(), (Calls{"down 42", "down 42"}));
}

TEST_F(StepSequencerTest, RebuildingClearsStepsAndCells) {
    makeSequencer();
    touchCell(0, 0);
    touchCell(3, 7);
    // The reference keeps the sprite alive through the rebuild, so its parent can still be read
    // afterwards.
    stage::RefPtr<stage::Node> old(keyboard->getCellSprites().at(0));
    keyboard->setDrumAutoBeatLayout(kDrumRect, {}, false);
    EXPECT_TRUE(keyboard->getCellSprites().empty());
    EXPECT_FALSE(keyboard->isStepSet(0, 0));
    EXPECT_FALSE(keyboard->isStepSet(3, 7));
    EXPECT_EQ(old->getParent(), nullptr);
    touchCell(0, 0);
    // A cell that was set before the rebuild has to get a new sprite; a leftover set flag would
    // make this touch count as a repeat.
    ASSERT_EQ(keyboard->getCellSprites().count(), 1u);
    EXPECT_EQ(keyboard->getCellSprites().at(0)->getParent(), keyboard);
}

TEST_F(StepSequencerTest, OtherLayoutsAfterTheSequencerDropThePlayHead) {
    const std::function<void(PianoKeyboard*)> layouts[] = {
        [](PianoKeyboard* k) { k->setAccordionLayout(kDrumRect, {}, false); },
        [](PianoKeyboard* k) { k->setGuitartLayout(kDrumRect, {}, false); },
        [](PianoKeyboard* k) { k->setDrumLayout(kDrumRect, {}, false); },
        [](PianoKeyboard* k) { k->setDrumSimpleLayout(kDrumRect, {}, false); },
    };
    for (const auto& layout : layouts) {
        // Each layout starts from a new sequencer with a set step and a live play head, so there
        // is something for it to clear.
        makeSequencer();
        touchCell(0, 0);
        layout(keyboard);
        EXPECT_EQ(keyboard->getPlayHead(), nullptr);
        EXPECT_TRUE(keyboard->getCellSprites().empty());
        // The drum kit stays current; the update must not touch the freed head.
        frames(60, kFrame);
        // The position is worked out from the keyboard's grid measures under the new layout. The
        // touch and the two frames have no check of their own and just have to run through.
        const stage::Vec2 at = cell(1, 1);
        keyboard->addDrumByPosition(at.x, at.y, 0);
        frames(2, kFrame);
    }
}

TEST_F(StepSequencerTest, TouchesSetStepsOnlyForTheDrumKit) {
    makeSequencer();
    // drag() goes through the real touch handling, so the cell's centre is converted to world
    // coordinates first. The empty path makes it a touch that doesn't move.
    const stage::Vec2 at = keyboard->convertToWorldSpace(cell(6, 10));
    drag(at, {});
    EXPECT_TRUE(keyboard->isStepSet(6, 10));
    // Only the instrument changes here; the sequencer layout stays as it was.
    AppContext::sharedContext()->setInstrument(0);
    const stage::Vec2 other = keyboard->convertToWorldSpace(cell(6, 12));
    drag(other, {});
    EXPECT_FALSE(keyboard->isStepSet(6, 12));
    // Forty frames are 640 ms, longer than a step, and the cell set above was already due, so a
    // step that still played would show in the log.
    frames(40, kFrame);
    EXPECT_EQ(log.take(), Calls{}) << "another instrument: no steps play";
}

TEST_F(StepSequencerTest, ChordsRetuneTheStrings) {
    makeKeyboard(800, 480, 24, stage::Rect(400, 120, 800, 240));
    keyboard->setGuitartLayout(stage::Rect(400, 120, 800, 240), {}, false);
    // Each row is one chord index, listed from the highest string to the lowest, with one note per
    // string.
    const int chords[8][6] = {
        {64, 60, 55, 52, 48, 40}, {65, 62, 57, 50, 45, 40}, {64, 59, 55, 52, 47, 40},
        {65, 60, 57, 53, 48, 41}, {67, 59, 55, 50, 47, 43}, {64, 60, 57, 52, 45, 40},
        {65, 59, 55, 50, 47, 43}, {64, 60, 58, 52, 48, 40},
    };
    for (int k = 0; k < 8; ++k) {
        keyboard->playCommand(101, k);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(keys()[i]->getNote(), chords[k][i]) << k << " string " << i;
    }
    // An index outside 0 to 7 changes nothing, so the first string keeps the 64 of the last chord,
    // index 7.
    for (int bad : {-1, 8, 101}) {
        keyboard->playCommand(101, bad);
        EXPECT_EQ(keys()[0]->getNote(), 64) << bad;
    }
    keyboard->setViolinLayout(stage::Rect(400, 120, 800, 240), {}, false);
    ASSERT_EQ(keys().size(), 4u);
    // With four strings the chord's first four notes are used and the last two are dropped.
    keyboard->playCommand(101, 3);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(keys()[i]->getNote(), chords[3][i]);
}

TEST_F(StepSequencerTest, ChordButtonsSendTheirIndex) {
    makeKeyboard(800, 480, 24, stage::Rect(400, 120, 800, 240));
    keyboard->setGuitartLayout(stage::Rect(400, 120, 800, 240), {}, false);
    keyboard->buildGuitarChordButton();
    std::vector<MyButton*> buttons;
    // The keyboard has other children too, so the chord buttons are picked out by type and
    // command. They are expected in the order of their index.
    for (stage::Node* child : keyboard->getChildren())
        if (auto* button = dynamic_cast<MyButton*>(child); button && button->command == 101)
            buttons.push_back(button);
    ASSERT_EQ(buttons.size(), 8u);
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(buttons[k]->param, k);
        // The buttons stand in two columns of four, 48 apart and centred on y = 120. Button 5 is
        // at x = 40 + 48 = 88 and y = 120 - 24 = 96.
        EXPECT_EQ(buttons[k]->getPosition(),
                  stage::Vec2(40 + 48.0f * (k / 4), 120 + 48.0f * ((k % 4) - 1.5f)));
    }
    settle();
    // Button 3 must give the same strings as chord 3, so the tap has to arrive as the command with
    // that index.
    tap(keyboard->convertToWorldSpace(buttons[3]->getPosition()));  // "F"
    frames(2);
    const int f[] = {65, 60, 57, 53, 48, 41};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(keys()[i]->getNote(), f[i]);
}

TEST_F(StepSequencerTest, ScrollingKeyboardPlacesAndScrollsByWhiteKeys) {
    makeKeyboard(800, 480, 0, stage::Rect(400, 60, 800, 120));
    keyboard->setSmartPianoKey(stage::Rect(400, 60, 800, 120), 48, 84);
    EXPECT_TRUE(keyboard->isSmartLayout());
    EXPECT_EQ(keys().size(), 37u);
    // Eight white keys share 800 points, so each is 100 wide. The centre moves up from 61 to 62,
    // which takes the fourth place, at 350.
    keyboard->setSmartKeyLayout(8, 61, {}, false);  // a black centre means the note above
    auto x = [&](int note) { return keyboard->getKeyByNote(note)->getKeyPosition().x; };
    EXPECT_EQ(x(62), 350);
    EXPECT_EQ(x(64), 450);
    EXPECT_EQ(x(63), 400);
    // A black key is 0.55 of the height and hangs from the top edge: 120 - 33 = 87.
    EXPECT_EQ(keyboard->getKeyByNote(63)->getKeyPosition().y, 60 + 60 - 0.55f * 120 / 2);
    EXPECT_EQ(keyboard->getKeyByNote(62)->getActualWidth(), 100);
    keyboard->setSmartKeyLayout(8, 60, {}, false);
    EXPECT_EQ(x(60), 350);
    // Note 72 is seven white keys above 60, and 350 + 700 = 1050. Keys outside the window keep
    // their true places instead of being hidden at the edge.
    EXPECT_EQ(x(72), 1050);
    EXPECT_EQ(x(48), -350);
    keyboard->moveSmartKeyLayout(-2, false);
    EXPECT_EQ(x(60), 150);
    // Without animation the node itself has moved at once, not just the stored key position.
    EXPECT_EQ(keyboard->getChildByTag(72)->getPosition().x, 850);
    keyboard->moveSmartKeyLayout(2, true);
    frames(90, 1 / 30.0f);  // the longest scroll takes 2.5 s
    EXPECT_EQ(x(60), 350);
    // 73 stands 3.5 keys past the right edge's half key: rounded, four keys left.
    keyboard->makeSmartKeyVisible(73, false);
    frames(90, 1 / 30.0f);  // the longest scroll takes 2.5 s
    // Note 73 stood at 1100, 350 past the last half key at 750. Four keys to the left bring it to
    // 700.
    EXPECT_EQ(x(73), 700);
    // 48 stands 7.5 keys left of the first half key: eight keys right.
    keyboard->makeSmartKeyVisible(48, false);
    frames(90, 1 / 30.0f);  // the longest scroll takes 2.5 s
    // The previous scroll left 48 at -750, and eight keys of 100 bring it to 50, the centre of the
    // first place.
    EXPECT_EQ(x(48), 50);
    keyboard->makeSmartKeyVisible(52, false);  // in view: nothing moves
    frames(90, 1 / 30.0f);                     // the longest scroll takes 2.5 s
    EXPECT_EQ(x(48), 50);
}

TEST_F(StepSequencerTest, ScrollingWithoutKeyWidthDoesNothing) {
    makeKeyboard(800, 480, 0, stage::Rect(400, 60, 800, 120));
    keyboard->setSmartPianoKey(stage::Rect(400, 60, 800, 120), 60, 72);
    // With no visible white keys there is no key width to count with, so the two scroll calls
    // after it must return without dividing by it.
    keyboard->setSmartKeyLayout(0, 60, {}, false);
    keyboard->moveSmartKeyLayout(3, false);
    keyboard->makeSmartKeyVisible(72, false);
    keyboard->setSmartPianoKey(stage::Rect(400, 60, 4, 120), 60, 72);
    keyboard->setSmartKeyLayout(8, 60, {}, false);  // a white key 0 wide
    keyboard->moveSmartKeyLayout(3, true);
    keyboard->makeSmartKeyVisible(72, false);
    // With a width of 0 the key stays at the centre of the area, and neither scroll call moves it.
    EXPECT_EQ(keyboard->getKeyByNote(60)->getKeyPosition().x, 400);
}

TEST_F(StepSequencerTest, TwoPadLayout) {
    makeKeyboard(480, 800, kDrumKit, kDrumRect);
    keyboard->setDrumSimpleLayout(stage::Rect(240, 100, 480, 200), {}, false);
    ASSERT_EQ(keys().size(), 2u);
    EXPECT_EQ(keys()[0]->getNote(), 36);
    // The pads stand 40 to either side of the centre at 240, the first on the right. Each reaches
    // across the other, since the second is 200 wide and they are just 80 apart.
    EXPECT_EQ(keys()[0]->getKeyPosition(), stage::Vec2(280, 100));
    EXPECT_EQ(keys()[1]->getNote(), 49);
    EXPECT_EQ(keys()[1]->getKeyPosition(), stage::Vec2(200, 100));
    EXPECT_EQ(keys()[1]->getActualWidth(), 200);
    EXPECT_TRUE(keys()[1]->getShowHitEffect());
    // The two-pad layout reports index 0, where the sequencer reports 1.
    EXPECT_EQ(keyboard->getLayoutIndex(), 0);
}

}  // namespace
