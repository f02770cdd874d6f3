// Hold paths of long lane notes: way-points, self-playing and followed segments, arcs and lines.
#include <cmath>

#include "LaneTestSupport.h"
#include "MySpriteEx.h"
#include "notes/DragAnimatedLine.h"
#include "notes/NoteDragSpriteBlock2.h"
#include "notes/NoteSpriteBlock2.h"
#include "notes/ScoreEventCode.h"

using lanetest::LaneTest;

namespace {

// Checks the paths that long notes are held along, first through whole notes and then on single
// segments. A note is added for an instrument, the clock runs to its time, a tap hits its block,
// and the path then either plays by itself (piano) or follows the finger (flute, guitar). Progress
// shows up as score codes in the log, so tests clear the log after the hit to count only what
// follows. Single segments are shaped directly and moved by position or by percent, without a note
// or a finger.
constexpr int kPiano = 0, kGuitar = 24, kFlute = 131;

// The cast is unchecked, so the block must really be a NoteSpriteBlock2.
NoteDragSpriteBlock2* pathOf(NoteSprite2* block) {
    return static_cast<NoteSpriteBlock2*>(block)->getDragPath();
}

// A segment kept alive by the test.
stage::RefPtr<DragAnimatedLine> segment() {
    return stage::RefPtr<DragAnimatedLine>(DragAnimatedLine::create());
}

}  // namespace

class HoldPathTest : public LaneTest {
protected:
    // Adds a long note at 1000 ms, brings the clock there and taps its block; answers the block.
    NoteSprite2* hitLongNote(int instrument, int duration) {
        // The instrument must be set before the note is added, because the path's way-points are
        // already there right after the add.
        context->setInstrument(instrument);
        add(1000, 60, duration);
        runUntil(1000);
        // The last block is taken as the note just added, so this must run before another note
        // comes in.
        NoteSprite2* b = block(manager->getBlocks().count() - 1);
        tap(b->getPosition2().x, b->getPosition2().y);
        return b;
    }
    // Moves one finger in `steps` steps from a to b.
    void drag(stage::Vec2 a, stage::Vec2 b, int steps = 20) {
        // Starts at 1, so the starting point itself is not sent and the last step lands exactly on
        // b. With 20 steps the path gets 20 moves.
        for (int i = 1; i <= steps; ++i) {
            stage::Touch* finger = touchAt(a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps);
            manager->touchesMoved({finger});
        }
    }
};

TEST_F(HoldPathTest, AShortFlutePathTurnsTowardsTheMiddle) {
    context->setInstrument(kFlute);
    bool seen[2] = {false, false};
    // Eight notes, 10 s apart, because the test only passes once both lanes have come up.
    for (int i = 0; i < 8; ++i) {
        add(10000 * (i + 1), 60, 1500);
        NoteSprite2* b = block(size_t(i));
        ASSERT_TRUE(b->lane == 1 || b->lane == 4);
        const auto& points = pathOf(b)->getWayPoints();
        ASSERT_EQ(points.size(), 1u);
        // Lane 4 turns left and lane 1 turns right, each by 240.
        EXPECT_EQ(points[0].offset, stage::Vec2(b->lane == 4 ? -240 : 240, 0)) << "lane " << b->lane;
        seen[b->lane == 4] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1]);
}

TEST_F(HoldPathTest, ALongPianoPathPlaysItsSevenSegmentsItself) {
    NoteSprite2* b = hitLongNote(kPiano, 2500);
    NoteDragSpriteBlock2* path = pathOf(b);
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(path->getWayPoints().size(), 7u);
    for (size_t i = 0; i < 7; ++i) {
        // The points lie on a circle of radius 270 in steps of 30 degrees: the first at (270, 0),
        // the fourth at (0, 270), the last at (-270, 0).
        const float a = float(i) * 0.5235988f;
        EXPECT_NEAR(path->getWayPoints()[i].offset.x, 270 * std::cos(a), 1e-3);
        EXPECT_NEAR(path->getWayPoints()[i].offset.y, 270 * std::sin(a), 1e-3);
    }
    const int hitAt = player->playTime;
    std::vector<int> finishedAt;
    // Times are kept relative to the hit, so they can be compared with the schedule below.
    log.onCode = [&](int code) {
        if (code == ScoreEventCode::kSegmentDone) finishedAt.push_back(player->playTime - hitAt);
    };
    runUntil(hitAt + 2500);
    // Segment k starts at 0, 370, 620 ... ms and plays 120 ms (the first) or 250 ms.
    ASSERT_EQ(finishedAt.size(), 7u);
    for (int k = 0; k < 7; ++k) {
        // Segment 1 is due at 120 + 250 + 250 = 620 ms, and segment 6, the last, at 1870 ms, well
        // within the 2500 ms run.
        const int due = k == 0 ? 120 : 120 + 250 * k + 250;
        EXPECT_GE(finishedAt[size_t(k)], due) << "segment " << k;
        // The clock moves in frames, so a segment may be noticed a little late but never early.
        EXPECT_LE(finishedAt[size_t(k)], due + 48) << "segment " << k;
    }
    EXPECT_TRUE(path->isMoveFinish());
    EXPECT_EQ(sounds.count({36, 360, 9}), 7) << "a bass drum for every finished segment";
}

TEST_F(HoldPathTest, AFlutePathIsDraggedSegmentBySegment) {
    NoteSprite2* b = hitLongNote(kFlute, 2500);
    NoteDragSpriteBlock2* path = pathOf(b);
    ASSERT_NE(path, nullptr);
    ASSERT_FALSE(path->isMelodic());
    const size_t segments = path->getSegments().count();
    ASSERT_GE(segments, 3u);
    // Drops the codes of the hit, so that the counts below come from dragging alone.
    log.codes.clear();
    stage::Vec2 from = b->getPosition2();
    for (const auto& point : path->getWayPoints()) {
        // Offsets are measured from the path's own position, not from the point before.
        const stage::Vec2 to = path->getPosition2() + point.offset;
        drag(from, to);
        from = to;
    }
    const std::vector<int> holding = log.ofKind(ScoreEventCode::Holding);
    // Every move gives one holding code, numbered on across segments: three segments would give 60
    // codes, 9001 to 9060.
    ASSERT_EQ(holding.size(), 20 * segments);
    for (size_t i = 0; i < holding.size(); ++i) EXPECT_EQ(holding[i], 9001 + int(i));
    EXPECT_EQ(log.count(ScoreEventCode::kSegmentDone), int(segments));
    EXPECT_TRUE(path->isMoveFinish());
    EXPECT_EQ(b->getPosition2(), from) << "the block follows the finger to the path's end";

    // Where the finger lifts does not matter here: the segments go and the block counts as
    // released.
    manager->touchEnd({touchAt(0, 0)});
    EXPECT_TRUE(path->getSegments().empty());
    EXPECT_TRUE(b->isHitRelease());
}

TEST_F(HoldPathTest, TheGuitarPathIsARowFollowedByTheFinger) {
    NoteSprite2* b = hitLongNote(kGuitar, 1500);
    NoteDragSpriteBlock2* path = pathOf(b);
    ASSERT_NE(path, nullptr);
    // Blocks in lanes 3 and up run left, the others right; the way-points are then 120 and 240
    // away.
    const float d = b->lane >= 3 ? -1 : 1;
    ASSERT_EQ(path->getWayPoints().size(), 2u);
    EXPECT_EQ(path->getWayPoints()[0].offset, stage::Vec2(1.5f * d * 80, 0));
    EXPECT_EQ(path->getWayPoints()[1].offset, stage::Vec2(3 * d * 80, 0));
    EXPECT_FALSE(path->isMelodic());
    const stage::Vec2 start = b->getPosition2();
    // The finger also climbs 30, but the block keeps to its row and moves only by the 60 along it.
    drag(start, start + stage::Vec2(d * 60, 30), 6);
    EXPECT_EQ(b->getPosition2(), start + stage::Vec2(d * 60, 0)) << "projected onto the row";
    // The sixth move gives 9000 + 6.
    EXPECT_EQ(log.count(9006), 1);
}

TEST_F(HoldPathTest, ArcsTurnEitherWayAndAFingerAlongThemPassesEveryDot) {
    for (float direction : {1.0f, -1.0f}) {
        log.codes.clear();
        auto arc = segment();
        // The ends are 240 apart, to the right in the first pass and to the left in the second.
        const stage::Vec2 start(240, 300), end(240 + direction * 240, 300);
        arc->setShapeArc2(start, end, 135, 45);
        ASSERT_EQ(arc->getShape(), DragAnimatedLine::Arc);
        const auto& dots = arc->getDots();
        ASSERT_GT(dots.count(), 10u);
        EXPECT_LT(dots.at(0)->getPosition().distance(start), 0.5f);
        // The dots need not reach the end exactly; the last one may stop short of it by less than
        // 11.
        EXPECT_LT(dots.at(dots.count() - 1)->getPosition().distance(end), 11.0f);
        EXPECT_GT(dots.at(dots.count() / 2)->getPosition().y, 300) << "the arc bulges upwards";
        // Feeds the arc its own points in 1% steps, so that no dot is skipped, as a finger
        // following it closely would.
        for (int i = 0; i <= 100; ++i) arc->movingPosition(arc->getPositionBySegment(i / 100.0f));
        EXPECT_TRUE(arc->isDragingFinish()) << "direction " << direction;
        EXPECT_EQ(log.codes, std::vector<int>{4005});
        // The zero point is the answer for a finger that is not on the arc; this one is 600 above
        // the start.
        EXPECT_EQ(arc->movingPosition(stage::Vec2(240, 900)), stage::Vec2()) << "off the ring";
    }
}

TEST_F(HoldPathTest, SegmentsWithoutDotsAreFinishedFromTheStart) {
    auto point = segment();
    // The ends are 1 apart here and 8 apart in the line below, too short for either to get a dot.
    point->setShapeArc2(stage::Vec2(10, 10), stage::Vec2(11, 10), 135, 45);
    auto shortLine = segment();
    shortLine->setShapeLine(stage::Vec2(10, 10), stage::Vec2(18, 10), 45);
    for (DragAnimatedLine* s : {point.get(), shortLine.get()}) {
        EXPECT_TRUE(s->getDots().empty());
        EXPECT_TRUE(s->isDragingFinish());
    }
    // Played as a melodic segment it still earns its reward, once.
    scene->addChild(point.get());
    // 30 frames of 16 ms make 480 ms, long past the 250 ms of play, so a second reward would show
    // up.
    point->showWithAnimation(false, 250, true, 0);
    for (int i = 0; i < 30; ++i) stage::Director::shared()->stepFrame(0.016f);
    EXPECT_EQ(log.codes, std::vector<int>{4005});
}

TEST_F(HoldPathTest, AnAutoStepPastASegmentPutsTheBlockAtItsEnd) {
    auto line = segment();
    line->setShapeLine(stage::Vec2(0, 100), stage::Vec2(200, 100), 45);
    // Half of the way from x = 0 to 200 is 100.
    EXPECT_EQ(line->movingPositionByPercent(0.5f), stage::Vec2(100, 100));
    EXPECT_FALSE(line->isDragingFinish());
    // 1.2 would lie at x = 240; the block stops at the end, 200, instead.
    EXPECT_EQ(line->movingPositionByPercent(1.2f), stage::Vec2(200, 100));
    EXPECT_TRUE(line->isDragingFinish());
    EXPECT_TRUE(log.codes.empty()) << "finished without the reward";
}

TEST_F(HoldPathTest, AQuickTapOnALongMelodicNoteStopsItsSegments) {
    NoteSprite2* b = hitLongNote(kPiano, 2500);
    manager->touchEnd({touchAt(0, 0)});
    EXPECT_TRUE(pathOf(b)->getSegments().empty());
    // Codes from the hit and the release are dropped, so only a segment that still plays could add
    // one.
    log.codes.clear();
    runUntil(player->playTime + 2500);
    EXPECT_EQ(log.count(4005), 0) << "ended segments give no further reward";
}

TEST_F(HoldPathTest, FollowCountsStayHoldingPastAThousandSteps) {
    NoteSprite2* b = hitLongNote(kFlute, 2500);
    log.codes.clear();
    // The block is moved to where it already is: a step counts even when the finger stands still.
    for (int i = 0; i < 1200; ++i) pathOf(b)->moveDrag(b->getPosition2());
    ASSERT_EQ(log.codes.size(), 1200u);
    EXPECT_EQ(log.ofKind(ScoreEventCode::Holding).size(), 1200u);
    // The 999th step reaches 9000 + 999, and later ones stay there, since 10000 would no longer be
    // in the 9000s.
    EXPECT_EQ(log.codes[998], 9999);
    EXPECT_EQ(log.codes.back(), 9999);
}

TEST_F(HoldPathTest, AReusedBlockDoesNotInheritTheAutoTap) {
    player->playMode = PlayModeDemo;
    context->setInstrument(kFlute);
    add(1000, 60, 300);
    runUntil(1000);  // hit by the demonstration: its finger lifts after 0.2 s
    NoteSprite2* first = block(0);
    ASSERT_TRUE(first->isAllHit());
    // Only the song clock jumps; no frame time passes, so the pending lift of the finger is still
    // waiting when the block expires.
    player->playTime += 7000;  // it expires before the finger lifts
    frame(0);
    ASSERT_EQ(first->getParent(), nullptr);
    // Leaves the demonstration, so that the new note is not hit by itself and any hit on it must
    // be left over from the old one.
    player->playMode = PlayModeNonStop;
    add(player->playTime + 2000, 62, 300);
    // The test means nothing unless the same block comes back, so it stops here otherwise.
    ASSERT_EQ(block(0), first) << "the pool reuses the expired block";
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(static_cast<NoteSpriteBlock2*>(first)->getMainSprite()->getNumberOfRunningActions(), 0u)
        << "no release effect on the new note";
    EXPECT_FALSE(first->isAllHit());
}
