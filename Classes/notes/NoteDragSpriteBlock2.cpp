// A hold path of way-points around a block, joined by dotted segments once the block is hit.
#include "NoteDragSpriteBlock2.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "AppContext.h"
#include "AppContextDelegate.h"
#include "AppUIDefinition.h"
#include "DragAnimatedLine.h"
#include "MySpriteEx.h"
#include "ScoreEventCode.h"
#include "stage/Actions.h"

namespace {

constexpr float kArcDegrees = 135;  // a curved segment bulges by this angle
constexpr int kRevealMs = 150;      // segments are drawn this fast after the hit
constexpr int kFirstPlayMs = 120;   // the first melodic segment plays this long
constexpr int kPlayMs = 250;        // and every later one this long

// Key of the self-play callback of segment k.
std::string autoKey(int k) {
    return "autoSegment" + std::to_string(k);
}

}  // namespace

// An empty path, autoreleased.
NoteDragSpriteBlock2* NoteDragSpriteBlock2::create() {
    return stage::createAutoreleased<NoteDragSpriteBlock2>();
}

// Adds a way-point of side `side` at offset, invisible, at z 10.
void NoteDragSpriteBlock2::addWayPoint(stage::Vec2 offset, int shape, int side, const char* picture) {
    MySpriteEx* sprite = MySpriteEx::create(picture);
    if (!sprite) return;
    sprite->setSize(side, side);
    sprite->setOpacity(0);
    sprite->setPosition(position2 + offset);
    addChild(sprite, 10);
    wayPoints.push_back({offset, shape});
    wayPointSprites.add(sprite);
}

// Way-points by instrument and duration, turned towards the middle lanes.
void NoteDragSpriteBlock2::setBlockSize(const stage::Size& size, long durationMs) {
    dropWayPoints();
    blockSize = size;
    baseDuration = int(durationMs);
    const float w = size.width, h = size.height;
    const float d = lane >= laneCount / 2 ? -1 : 1;
    const float X = 3 * d * w, Y = 3 * h;
    const char* picture = instrument >= 130 ? "flute_circle_hightlight_64.png" : "star_glow_red_128.png";
    if (instrument == kGuitar) {
        addWayPoint({1.5f * d * w, 0}, Line, int(h), picture);
        addWayPoint({X, 0}, Line, int(h), picture);
        return;
    }
    if (durationMs <= 1999) {
        const int shape = lrand48() % 2 ? Arc : Line;
        addWayPoint({X, 0}, shape, int(h * wayPointScale), picture);
        return;
    }
    const long polygon = lrand48() % 6;
    if (melodic) {
        for (int i = 0; i <= 6; ++i) {
            const float a = i * 0.5235988f;
            addWayPoint({3 * h * std::cos(a), 3 * h * std::sin(a)}, Line, int(h), picture);
        }
        return;
    }
    const std::vector<stage::Vec2> polygons[6] = {
        {{X, 0}, {X, Y}, {0, Y}, {0, 0}}, {{X, 0}, {X, Y}, {0, 0}}, {{X, 0}, {X / 2, 2.5f * h}, {0, 0}},
        {{0, Y}, {X, Y}, {X, 0}, {0, 0}}, {{X, Y}, {X, 0}, {0, 0}}, {{X, 0}, {X, Y}, {0, 0}},
    };
    for (const stage::Vec2& corner : polygons[polygon]) addWayPoint(corner, Line, int(h), picture);
}

// Moves the path and every way-point with it.
void NoteDragSpriteBlock2::setPosition2(const stage::Vec2& point) {
    position2 = point;
    for (size_t i = 0; i < wayPoints.size(); ++i)
        wayPointSprites.at(i)->setPosition(point + wayPoints[i].offset);
}

// Draws a segment to each way-point in turn; a melodic path then plays them itself at 0, 370, 620 ... ms.
void NoteDragSpriteBlock2::startDrag(const stage::Vec2& point) {
    (void)point;
    dropSegments();
    followCount = 0;
    nextAutoSegment = 0;
    if (instrument == kGuitar) melodic = 0;
    const float thickness = blockSize.height / 2;
    stage::Vec2 start = position2;
    for (size_t i = 0; i < wayPoints.size(); ++i) {
        MySpriteEx* sprite = wayPointSprites.at(i);
        const stage::Vec2 end = sprite->getPosition();
        DragAnimatedLine* segment = DragAnimatedLine::create();
        if (wayPoints[i].shape == Arc)
            segment->setShapeArc2(start, end, kArcDegrees, thickness);
        else
            segment->setShapeLine(start, end, thickness);
        segments.add(segment);
        addChild(segment);
        segment->showWithAnimation(true, kRevealMs, false, 0);
        sprite->stopAllActions();
        sprite->runAction(
            stage::Sequence::create({stage::DelayTime::create(0.05f), stage::FadeIn::create(0.05f)}));
        start = end;
    }
    if (!melodic) return;
    autoCallbacks = int(segments.count());
    for (int k = 0; k < autoCallbacks; ++k) {
        const int delayMs = k == 0 ? 0 : kFirstPlayMs + kPlayMs * k;
        scheduleOnce([this](float) { autoDragAnimateLine(); }, delayMs / 1000.0f, autoKey(k));
    }
}

// Plays the next segment of a melodic path; nothing once the segments are gone.
void NoteDragSpriteBlock2::autoDragAnimateLine() {
    DragAnimatedLine* segment = segments.at(size_t(nextAutoSegment));
    if (!segment) return;
    segment->showWithAnimation(false, nextAutoSegment == 0 ? kFirstPlayMs : kPlayMs, true, 0);
    ++nextAutoSegment;
}

// Counts one follow step and reports it as HOLDING... to the current command target.
void NoteDragSpriteBlock2::countFollowStep() {
    ++followCount;
    if (AppContextDelegate* target = AppContext::sharedContext()->commandTarget)
        target->playCommand(ScoreEventCode::kCommand, ScoreEventCode::holding(followCount));
}

// The first segment not yet finished, with its index; null when all are.
DragAnimatedLine* NoteDragSpriteBlock2::firstUnfinished(size_t& index) const {
    for (index = 0; index < segments.count(); ++index)
        if (!segments.at(index)->isDragingFinish()) return segments.at(index);
    return nullptr;
}

// Follows a finger along the first unfinished segment.
stage::Vec2 NoteDragSpriteBlock2::moveDrag(const stage::Vec2& point) {
    countFollowStep();
    size_t index = 0;
    DragAnimatedLine* segment = firstUnfinished(index);
    return segment ? segment->movingPosition(point) : stage::Vec2();
}

// An auto step ms after the hit: each segment takes an equal share of the duration.
stage::Vec2 NoteDragSpriteBlock2::moveDragStep(long ms) {
    if (!melodic) countFollowStep();
    const long share = segments.empty() ? duration : duration / long(segments.count());
    size_t index = 0;
    DragAnimatedLine* segment = firstUnfinished(index);
    if (!segment || share <= 0) return stage::Vec2();
    const long into = ms - share * long(index);
    return segment->movingPositionByPercent(float(into > 0 ? into : 0) / float(share));
}

// True when every segment has reached all its dots.
bool NoteDragSpriteBlock2::isMoveFinish() const {
    size_t index = 0;
    return firstUnfinished(index) == nullptr;
}

// Every way-point fades, doubles and sinks by half a block over 0.5 s.
void NoteDragSpriteBlock2::startHitEffect() {
    for (MySpriteEx* sprite : wayPointSprites.items()) {
        sprite->stopAllActions();
        sprite->runAction(stage::Spawn::create(
            {stage::FadeOut::create(0.5f),
             stage::ScaleTo::create(0.5f, sprite->getScaleX() * 2, sprite->getScaleY() * 2),
             stage::MoveBy::create(0.5f, stage::Vec2(0, -blockSize.height / 2))}));
    }
}

// The segments go, so unfinished ones give no further reward.
void NoteDragSpriteBlock2::endDrag(const stage::Vec2& point) {
    (void)point;
    dropSegments();
}

// Clears the flags, the segments and the way-points.
void NoteDragSpriteBlock2::resetSprite() {
    NoteDragSprite2::resetSprite();
    dropSegments();
    dropWayPoints();
    followCount = 0;
}

// Unschedules the melodic self-play and removes the segments with cleanup.
void NoteDragSpriteBlock2::dropSegments() {
    for (int k = 0; k < autoCallbacks; ++k) unschedule(autoKey(k));
    autoCallbacks = 0;
    for (DragAnimatedLine* segment : segments.items()) segment->removeFromParentAndCleanup(true);
    segments.clear();
}

// Removes the way-points.
void NoteDragSpriteBlock2::dropWayPoints() {
    for (MySpriteEx* sprite : wayPointSprites.items()) sprite->removeFromParentAndCleanup(true);
    wayPointSprites.clear();
    wayPoints.clear();
}
