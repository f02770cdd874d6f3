// The six-lane manager: grading, chords and lanes, geometry, touch and key judging, scrolling.
#include <algorithm>
#include <cmath>

#include "LaneTestSupport.h"
#include "MySpriteEx.h"
#include "notes/NoteSpriteBlock2.h"
#include "notes/NoteSpriteLine2.h"
#include "notes/PianoKey.h"
#include "notes/PianoKeyboard.h"
#include "notes/ScoreEventCode.h"
#include "notes/SimpleSpriteBase.h"
#include "notes/SpinSpriteEx.h"

using lanetest::LaneTest;

namespace {

// Stand for the three ways of treating notes: lanes by note, free random lanes, and two random
// lanes with chords joined.
constexpr int kPiano = 0, kDrums = 128, kFlute = 131;

// Where a block of this manager sits when due: half a block above the hit line.
constexpr float kDueY = 205;

}  // namespace

// The pairs 99/100, 299/300 and 499/500 sit on either side of a limit. The thousands of the code
// change with the band, 3, then 0, then 1, while the last two digits fall from 20 to 5 and stay at
// 5 however far off the hit is.
TEST_F(LaneTest, HitsAreGradedByTheirDistanceEarlyOrLate) {
    const struct {
        int off, code;
    } cases[] = {{0, 3020},   {99, 3016},  {100, 15},   {299, 11},
                 {300, 1010}, {499, 1006}, {500, 1005}, {2000, 1005}};
    int time = 10000;
    for (auto c : cases) {
        for (int sign : {-1, 1}) {
            // Each note comes 10 s after the last, so it gets a block of its own and not a place
            // in a chord.
            time += 10000;
            add(time, 60, 200);
            // Hits the newest block directly, past the manager's touch zone, so that even 2000 ms
            // off is graded.
            manager->getBlocks().at(manager->getBlocks().count() - 1)->hitSprite(time + sign * c.off, true);
            // Must stop the test here, because back() on an empty vector is undefined.
            ASSERT_FALSE(log.codes.empty());
            EXPECT_EQ(log.codes.back(), c.code) << c.off << " ms off, sign " << sign;
        }
    }
}

TEST_F(LaneTest, ChordNotesJoinByInstrument) {
    const struct {
        int instrument, notes;
        std::vector<int> eventsPerBlock;
    } cases[] = {
        {kPiano, 3, {1, 2}},     // the second gets its own block, the third joins it
        {kFlute, 3, {3}},        // flute-style notes all join the first
        {kDrums, 4, {1, 1, 2}},  // the fourth drum joins the third
        {130, 3, {1, 1, 1}},     // 130 never joins
    };
    for (const auto& c : cases) {
        manager->removeAllNote();
        context->setInstrument(c.instrument);
        // Notes 5 ms apart count as one chord; even four of them span just 15 ms. The vector below
        // lists the notes held by each block, so {1, 1, 2} means three blocks for four drums.
        for (int i = 0; i < c.notes; ++i) add(1000 + 5 * i, 60 + i, 200);
        std::vector<int> counts;
        for (NoteSprite2* b : manager->getBlocks().items()) counts.push_back(b->getTotalNotesCount());
        EXPECT_EQ(counts, c.eventsPerBlock) << "instrument " << c.instrument;
    }
}

TEST_F(LaneTest, LanesFollowInstrumentDurationAndNote) {
    // 61 % 6 would be lane 1, so lane 3 can't have come from the note.
    add(1000, 61, 2500);
    EXPECT_EQ(block(0)->lane, 3) << "a long melodic note goes to the middle";

    for (int instrument : {kFlute, kDrums}) {
        manager->removeAllNote();
        context->setInstrument(instrument);
        // Looks ahead at the number the manager will draw: reset, draw, then reset again so that
        // add() gets the same one. Any further draw between the second reset and add() would break
        // the expectation.
        stage::Random::reset();
        const long drawn = lrand48();
        stage::Random::reset();
        add(1000, 61, 2500);
        // Drums use the draw over all six lanes; the flute uses its lowest bit to choose between
        // lanes 1 and 4.
        const int expected = instrument == kDrums ? int(drawn % 6) : drawn % 2 ? 4 : 1;
        EXPECT_EQ(block(0)->lane, expected) << "instrument " << instrument;
    }

    manager->removeAllNote();
    context->setInstrument(kPiano);
    // Neighbouring notes are at least 100 ms apart, so no chord rule applies. 65 and 71 both give
    // lane 5 and may share it.
    for (int note : {60, 61, 65, 71}) add(1000 + 100 * note, note, 400);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(block(i)->lane, block(i)->note % 6);

    // A chord note that would share the last block's lane moves two lanes on.
    manager->removeAllNote();
    add(5000, 60, 200);
    add(5005, 66, 200);
    // 60 and 66 both give 0 when divided by six. The second moves to 4, which is two lanes back
    // from 0 going round the six: 0 - 2 + 6.
    EXPECT_EQ(block(0)->lane, 0);
    EXPECT_EQ(block(1)->lane, 4);
}

TEST_F(LaneTest, GeometryOfThePortraitArea) {
    EXPECT_EQ(manager->getHitLineY(), 160);
    EXPECT_EQ(manager->getBlockHeight(), 90);
    EXPECT_EQ(manager->getHitZoneHeight(), 140);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(manager->laneCentre(i), 40 + 80 * i);
    manager->showVerticalLine(true);
    // Six lanes need seven lines, so the index runs to 6 inclusive, with the outer ones at the
    // edges 0 and 480.
    for (int i = 0; i <= 6; ++i) {
        ASSERT_NE(manager->getLaneLine(i), nullptr);
        EXPECT_EQ(manager->getLaneLine(i)->getPosition(), stage::Vec2(80.0f * i, 400));
    }
    manager->showVerticalLine(false);
    EXPECT_EQ(manager->getLaneLine(0), nullptr);

    player->playTime = 1000;
    add(1000, 60, 200);
    // A frame of zero length places the block without moving the clock, so a note due now must
    // stand exactly at its due place.
    frame(0);
    EXPECT_EQ(block(0)->getPosition2(), stage::Vec2(40, kDueY));

    // The zone ends at 140 / 2 + 160 + 90 = 320: a touch there is judged, one above is too early.
    tap(200, 320);
    // x 200 is far from the block at 40, so the touch meets no block and the code tells just
    // whether its height was judged.
    EXPECT_EQ(log.codes, std::vector<int>{6008});
    log.codes.clear();
    tap(200, 321);
    EXPECT_EQ(log.codes, std::vector<int>{2008});
}

// The numbers follow from the area. The hit line is a sixth of the height above the bottom: 40 +
// 720 / 6 = 160, and 240 + 560 / 6 = 333 in whole points. A block is an eighth of the height, 90
// or 70. Lanes are a sixth of the width, so the landscape area, starting at x 280, has its first
// centre at 280 + 60 = 340.
TEST_F(LaneTest, GeometryOfLandscapeAndKeyboardAreas) {
    const struct {
        stage::Rect area;
        int hitLine, blockHeight, firstLane, laneWidth;
    } cases[] = {
        {stage::Rect(640, 400, 720, 720), 160, 90, 340, 120},  // landscape: a square area in the middle
        {stage::Rect(240, 520, 480, 560), 333, 70, 40, 80},    // above a 240-point keyboard
    };
    for (const auto& c : cases) {
        manager->setDisplayRect(c.area);
        EXPECT_EQ(manager->getHitLineY(), c.hitLine);
        EXPECT_EQ(manager->getBlockHeight(), c.blockHeight);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(manager->laneCentre(i), c.firstLane + c.laneWidth * i);
    }
}

TEST_F(LaneTest, ATouchSetOnNothingCountsOnce) {
    add(3000, 60, 200);
    frame(0);
    // Both touches lie below the zone's end at 320 and away from the block. They arrive as one
    // set, and the set is reported once, not per touch.
    tap({touchAt(200, 250, 1), touchAt(300, 250, 2)});
    EXPECT_EQ(log.codes, std::vector<int>{6008});
}

TEST_F(LaneTest, HittingALaterBlockMarksOneEarlierBlockWrong) {
    add(1000, 60, 200);  // lane 0
    add(1100, 61, 200);  // lane 1
    add(1300, 62, 200);  // lane 2
    runUntil(1300);
    tap(float(manager->laneCentre(2)), block(2)->getPosition2().y);
    // The hit's own grade comes first and the mark for the earlier block second, so the order of
    // reports matters here.
    ASSERT_EQ(log.codes.size(), 2u);
    EXPECT_EQ(log.codes[1], 8050);
    EXPECT_TRUE(block(0)->missedFlag);
    EXPECT_FALSE(block(1)->missedFlag) << "one earlier block per hit";
    runUntil(6000);
    // Once the rest has run out, block 1 is the one reported as missed: block 2 was hit and block
    // 0 already has its 8050.
    EXPECT_EQ(log.count(7100), 1) << "the block marked wrong is never missed again";
    EXPECT_EQ(log.count(8050), 1);
}

TEST_F(LaneTest, OneTouchSetHitsOnlyBlocksWithinTenMsOfItsFirst) {
    // One gap on each side of the 10 ms limit. The start times are multiplied by the gap, so the
    // second round lies well after the first.
    for (int gap : {8, 15}) {
        manager->removeAllNote();
        log.codes.clear();
        add(100000 * gap, 60, 200);        // lane 0
        add(100000 * gap + gap, 63, 200);  // lane 3, its own block (no chord: 3 notes needed to join)
        player->playTime = 100000 * gap;
        frame(0);
        // Each touch aims at the spot where its block stands at that moment: the later block is
        // still gap * speed points higher than the due place.
        tap({touchAt(40, kDueY, 1), touchAt(280, kDueY + gap * manager->getScrollSpeed(), 2)});
        EXPECT_TRUE(block(0)->isAllHit());
        EXPECT_EQ(block(1)->isAllHit(), gap <= 10) << gap << " ms apart";
        // No 6008 may appear for the second touch, even at 15 ms where its block isn't hit.
        EXPECT_EQ(log.count(6008), 0) << "a skipped block still counts as touched";
    }
}

TEST_F(LaneTest, AHitMovesTheClockToTheNoteExceptForDrums) {
    for (int instrument : {kPiano, kDrums}) {
        manager->removeAllNote();
        context->setInstrument(instrument);
        add(2000, 60, 200);
        player->playTime = 1950;
        frame(0);
        tap(float(block(0)->getPosition2().x), block(0)->getPosition2().y);
        // For the piano the clock jumps from 1950 to 2001, one past the note's time. For drums it
        // stays where it was, so an early beat doesn't pull the music along.
        EXPECT_EQ(player->playTime, instrument == kDrums ? 1950 : 2001) << "instrument " << instrument;
    }
}

TEST_F(LaneTest, AnUntouchedBlockIsMissedOnceWhereItLeavesTheLanes) {
    add(1000, 60, 200);
    int missedAt = -1;
    log.onCode = [&](int code) {
        // The place has to be read inside the callback, as the block goes on moving afterwards.
        // The test on missedAt keeps a later report from overwriting a place on the screen.
        if (code == 7100 && missedAt < 0) missedAt = int(block(0)->getPosition2().y);
    };
    runUntil(5000);
    EXPECT_EQ(log.codes, std::vector<int>{7100});
    EXPECT_LT(missedAt, 0);
    // In steps of 16 ms a block moves about 4 points, so the report may come a few frames after
    // crossing 0 but no later.
    EXPECT_GT(missedAt, -20) << "reported as it leaves the bottom of the screen";
}

TEST_F(LaneTest, APausedPlayerFreezesTheLanes) {
    add(3000, 60, 200);
    runUntil(1000);
    const stage::Vec2 before = block(0)->getPosition2();
    const float offset = manager->getScrollOffset();
    player->pausePlay();
    // Frames go on while the player is paused; both the blocks and the offset behind them must
    // ignore them.
    for (int i = 0; i < 50; ++i) frame();
    EXPECT_EQ(block(0)->getPosition2(), before);
    EXPECT_EQ(manager->getScrollOffset(), offset);
}

TEST_F(LaneTest, TheScrollChasesAJumpingClockAtMostHalfFasterOrSlower) {
    const struct {
        // A clock that jumps ahead makes the lanes run at 1.5 times the normal speed, one that
        // jumps back slows them to 0.6. The lanes never stop or run backwards to catch up.
        int jump;      // ms the clock jumps
        float factor;  // of the normal speed while the offset catches up
    } cases[] = {{1000, 1.5f}, {-1000, 0.6f}};
    for (auto c : cases) {
        manager->removeAllNote();
        player->playTime = 5000;
        // Half a second of ordinary running lets the offset settle, so that the jump below is the
        // sole difference to make up.
        runUntil(5500);
        const float speed = manager->getScrollSpeed();
        player->playTime += c.jump;
        for (int i = 0; i < 10; ++i) {
            const float before = manager->getScrollOffset();
            frame();
            player->playTime += 16;
            // The offset falls as time goes on, which is why the new value is subtracted from the
            // old one.
            EXPECT_NEAR(before - manager->getScrollOffset(), c.factor * speed * 16, 1e-3) << c.jump;
        }
        // Long enough for both cases: ahead, each 16 ms frame gains 8 ms, so 1000 ms take 125
        // frames; behind, it gains 6.4 ms and takes about 157.
        for (int i = 0; i < 400; ++i) {
            frame();
            player->playTime += 16;
        }
        const float ideal = -(float(player->playTime) - manager->getScrollOrigin()) * speed;
        // The tolerance is the distance scrolled in 50 ms; the chase doesn't have to end exactly
        // on the ideal offset.
        EXPECT_LT(std::fabs(manager->getScrollOffset() - ideal), 0.05f * 1000 * speed)
            << "caught up " << c.jump;
    }
}

TEST_F(LaneTest, RemovingAllNotesRestartsTheScrollWithoutAJump) {
    runUntil(4000);
    manager->removeAllNote();
    EXPECT_EQ(manager->getScrollOffset(), 0);
    add(4000, 60, 200);
    frame(0);
    // The origin moves to the current clock, so the offset is -(4000 - 4000) * speed = 0. With the
    // old origin the new block would be placed from 4 s of scrolling that no longer exists.
    EXPECT_EQ(manager->getScrollOrigin(), 4000);
    EXPECT_EQ(block(0)->getPosition2().y, kDueY);
}

TEST_F(LaneTest, RemovingAllNotesForgetsTheLastBlock) {
    add(1000, 60, 200);
    add(1003, 61, 200);
    // The four notes lie within 8 ms. If the manager still knew the second block, the note at 1005
    // would count as the third of that chord and join a block that has been cleared.
    manager->removeAllNote();
    add(1005, 62, 200);
    add(1008, 63, 200);
    ASSERT_EQ(manager->getBlocks().count(), 2u) << "a fresh chord: the second note gets its own block";
    EXPECT_EQ(block(0)->getTotalNotesCount(), 1);
    EXPECT_EQ(block(1)->getTotalNotesCount(), 1);
}

TEST_F(LaneTest, ChordBlocksHitTogetherAreNotWrong) {
    add(1000, 60, 200);
    add(1005, 62, 200);
    runUntil(1000);
    // Hits the later of the two first, the order that marks an earlier block wrong when the notes
    // aren't a chord. Being 5 ms apart must prevent that here.
    tap(float(block(1)->getPosition2().x), block(1)->getPosition2().y);
    tap(float(block(0)->getPosition2().x), block(0)->getPosition2().y);
    EXPECT_EQ(log.count(8050), 0);
    EXPECT_EQ(log.ofKind(ScoreEventCode::Perfect).size(), 2u);
}

TEST_F(LaneTest, AReceiverThatClearsThePoolStopsThePass) {
    add(1000, 60, 200);
    add(1001, 62, 200);
    log.onCode = [&](int code) {
        // Empties the list while the manager is still going through it. The second block, due 1 ms
        // later, would leave the lanes at about the same moment, so going on after the callback
        // would show as a second 7100 or touch a removed block.
        if (code == 7100) manager->removeAllNote();
    };
    runUntil(5000);
    EXPECT_EQ(log.codes, std::vector<int>{7100});
}

TEST_F(LaneTest, DemonstrationHitsEveryBlockAsItComesDue) {
    player->playMode = PlayModeDemo;
    add(1000, 60, 200);
    runUntil(970);
    EXPECT_TRUE(log.codes.empty());
    // Aims at the due place, where a touch in a normal game could hit the block.
    tap(40, kDueY);
    EXPECT_TRUE(log.codes.empty()) << "touches do nothing";
    runUntil(1000);
    // Frames come every 16 ms, so the clock reads 960 and then 976. The hit falls on 976, 24 ms
    // before the note, and is graded as such.
    EXPECT_EQ(log.codes, std::vector<int>{ScoreEventCode::forHit(1000 - 976)});
    auto* hit = static_cast<NoteSpriteBlock2*>(block(0));
    ASSERT_NE(hit->getFinger(), nullptr);
    EXPECT_EQ(hit->getFinger()->getOpacity(), 200);
}

TEST_F(LaneTest, BeatLinesFadeBelowTheHitLineThenGo) {
    add(1000, 1, 0, MidiEvent::Beat);
    NoteSpriteLine2* line = manager->getLines().at(0);
    ASSERT_NE(line, nullptr);
    bool faded = false;
    // The limit of 3000 ends the loop if the line is never taken away; the check on its parent
    // then fails.
    while (line->getParent() && player->playTime < 3000) {
        runUntil(player->playTime + 16);
        const float below = 160 - line->getPosition2().y;
        if (below > 0 && below < 100) faded = true;
    }
    EXPECT_TRUE(faded);
    EXPECT_EQ(line->getParent(), nullptr);
    // Allows the time to scroll 100 points plus 100 ms of slack for frame steps.
    EXPECT_LT(player->playTime, 1000 + 100 / manager->getScrollSpeed() + 100);
}

// --- keyboard style --------------------------------------------------------------------

class LaneKeyboardTest : public LaneTest {
protected:
    // Belongs to the scene after SetUp(); each test gets a new one.
    PianoKeyboard* keyboard = nullptr;

    void SetUp() override {
        LaneTest::SetUp();
        keyboard = PianoKeyboard::create();
        keyboard->setKeyboardRectEx(stage::Rect(240, 120, 480, 240), 22, 66);
        // One key of 20 points per note, so every note has a place of its own.
        for (PianoKey* key : keyboard->getKeys()->items())
            key->setKeyRect(stage::Rect(float((key->getNote() - 60) * 20), 0, 20, 240));
        // The keyboard fills the lower 240 points of the window and the lanes the 560 above it,
        // from 240 to 800, so the two don't overlap.
        scene->addChild(keyboard);
        manager->setDisplayRect(stage::Rect(240, 520, 480, 560));
        // Turns on the keyboard style: from here blocks take their place from the keys instead of
        // from the lanes.
        manager->keyboard = keyboard;
    }
    // Brings the clock to ms with the lanes following.
    void at(int ms) { runUntil(ms); }
};

TEST_F(LaneKeyboardTest, BlocksAimAtTheirKeys) {
    for (int note : {60, 64, 71}) add(1000 + 100 * note, note, 200);
    for (size_t i = 0; i < 3; ++i) {
        // Blocks stand at whole points, so the key's centre is cut to an int before comparing.
        const int x = int(keyboard->getNormalizeKeyCenterPosition(block(i)->note, true).x);
        EXPECT_EQ(block(i)->getPosition2().x, float(x));
        // The lane is worked back from x: lanes are 80 wide and 240 is the border before lane 3.
        // For x 100 this is -140 / 80 + 3 = 1.25, so lane 1. Keys beyond the edges are held to 0
        // and 6.
        EXPECT_EQ(block(i)->lane, std::clamp(int((x - 240.0f) / 80 + 3), 0, 6));
    }
}

TEST_F(LaneKeyboardTest, AKeyHitsSamePitchBlocksWithin25Ms) {
    for (int gap : {20, 30}) {
        manager->removeAllNote();
        log.codes.clear();
        const int t = 20000 * gap;
        add(t, 60, 200);
        add(t + gap, 72, 200);
        // Setting the clock 2 s back from the note gives the lanes time to scroll the blocks down
        // to their due place.
        player->playTime = t - 2000;
        at(t);
        // 48 is the same pitch as 60 and 72, one and two octaves lower, so the octave doesn't
        // count in matching. One key press may hit both blocks when they are close enough.
        manager->handlePianoKeyDown(48);
        EXPECT_TRUE(block(0)->isAllHit());
        EXPECT_EQ(block(1)->isAllHit(), gap < 25) << gap << " ms apart";
        EXPECT_EQ(log.count(8050), 0);
    }
}

TEST_F(LaneKeyboardTest, AnUnmatchedKeyIsHitNothing) {
    add(3000, 60, 200);
    at(2900);
    // A block is near its due time, but its pitch differs, so the key is judged as hitting nothing
    // and the block stays open for the right key.
    manager->handlePianoKeyDown(61);
    EXPECT_EQ(log.codes, std::vector<int>{6008});
    EXPECT_FALSE(block(0)->isAllHit());
    EXPECT_EQ(sounds.count({61, 480, 0}), 1) << "the key still sounds";
}

TEST_F(LaneKeyboardTest, BlocksAreMissedOneAndAHalfBlocksUnderTheHitLine) {
    add(1000, 60, 200);
    int missedAt = 0;
    log.onCode = [&](int) { missedAt = int(block(0)->getPosition2().y); };
    at(3000);
    EXPECT_EQ(log.codes, std::vector<int>{7100});
    // In this area the hit line is 333 and a block 70, which puts the floor at 333 - 105 = 228,
    // still above the keyboard's top edge at 240 less a few points.
    const int floor = manager->getHitLineY() - manager->getBlockHeight() * 3 / 2;
    EXPECT_LT(missedAt, floor);
    EXPECT_GT(missedAt, floor - 20);
}

TEST_F(LaneKeyboardTest, KeyUpReleasesAHeldBlock) {
    add(1000, 60, 1500);
    at(1000);
    manager->handlePianoKeyDown(60);
    ASSERT_TRUE(block(0)->isAllHit());
    // The long note stays held after the key goes down. A short one would be released by the hit
    // itself, and the key up below would show nothing.
    EXPECT_FALSE(block(0)->isHitRelease());
    manager->handlePianoKeyUp(60);
    EXPECT_TRUE(block(0)->isHitRelease());
}

TEST_F(LaneTest, TheClosestNoteIsTheFirstDueAtOrAfterTheTime) {
    EXPECT_EQ(manager->getTheClosestNote(0), 0) << "no blocks";
    add(2000, 62, 200);
    // Added after the later note on purpose: the answer must go by time, not by the order of
    // adding. A note due exactly at the time asked for still counts, and 0 means that none is
    // left.
    add(1000, 60, 200);
    const struct {
        float time;
        int note;
    } cases[] = {{0, 60}, {1000, 60}, {1001, 62}, {2000, 62}, {2001, 0}};
    for (auto c : cases) EXPECT_EQ(manager->getTheClosestNote(c.time), c.note) << c.time;
}

TEST_F(LaneTest, StatusTextsComeFromThePoolAndAreReused) {
    manager->displayInfoSprite("Tap Outside", 100, 700, 300);
    ASSERT_EQ(manager->getEffects().count(), 1u);
    SimpleSpriteBase* text = manager->getEffects().at(0);
    EXPECT_EQ(text->getParent(), manager);
    // Runs past the 300 ms the text was given.
    runUntil(400);
    EXPECT_EQ(text->getParent(), nullptr) << "gone after its time";
    manager->displayInfoSprite("again", 100, 700, 300);
    // The finished text leaves the scene but stays in the pool. The second call puts the same
    // object back, so the count stays at one and the old pointer has a parent again.
    EXPECT_EQ(manager->getEffects().count(), 1u);
    EXPECT_EQ(text->getParent(), manager);
}

TEST_F(LaneTest, DrumNoteSpritesDrawOneRandomInEveryMode) {
    for (int mode : {PlayModeNonStop, PlayModePreview}) {
        stage::Random::reset();
        // Reads the coming numbers in the order they will be used, then resets, so the calls below
        // draw the same ones.
        const long first = lrand48();
        lrand48();  // the spin sprite's own variant
        const long third = lrand48();
        stage::Random::reset();
        player->playMode = mode;
        const size_t before = manager->getChildrenCount();
        manager->fireDrumNoteSprite(100, 700);
        ASSERT_EQ(manager->getChildrenCount(), before + 1);
        // The new sprite is the last child, which the count check above makes sure of.
        auto* spin = static_cast<SpinSpriteEx*>(manager->getChildren().back());
        EXPECT_TRUE(spin->isFlying());
        // Mode 6 asks for a globe sprite, whose own random type comes after the manager's draw.
        EXPECT_EQ(spin->getType(), mode == PlayModePreview ? int(third % 8) : int(first % 7))
            << "mode " << mode;
        EXPECT_EQ(spin->isGlobe(), mode == PlayModePreview);
    }
}

TEST_F(LaneTest, MissingPicturesLeaveTheLanesEmptyButWorking) {
    stage::FileUtils::shared()->setSearchPaths({dir});
    // Pictures loaded by earlier code would otherwise still come from the cache, and nothing would
    // be missing.
    stage::TextureCache::shared()->removeAllTextures();
    NoteSpriteManager2* bare = NoteSpriteManager2::create(false);
    ASSERT_NE(bare, nullptr);
    bare->scoreReceiver = &log;
    scene->addChild(bare);
    bare->setDisplayRect(stage::Rect(240, 400, 480, 720));
    bare->showVerticalLine(true);
    auto* event = new MidiEvent(MidiEvent::NoteOn);
    event->time = 1000, event->duration = 200, event->note = 60;
    bare->addNote(event);
    // Uses the same event a second time, now as a beat, to cover the lines as well as the blocks.
    event->type = MidiEvent::Beat;
    bare->addNote(event);
    event->release();
    // Without a picture nothing is put into the lists, so later passes have no half-built sprites
    // to deal with.
    EXPECT_TRUE(bare->getBlocks().empty());
    EXPECT_TRUE(bare->getLines().empty());
    bare->setPlayTickTime(1000);
    bare->updateSprites(0.016f);
    // Clock, update and touch must all work on empty lists; the touch is still judged and reported
    // as hitting nothing.
    bare->touchBegan({touchAt(40, 205)});
    EXPECT_EQ(log.codes, std::vector<int>{6008});
}
