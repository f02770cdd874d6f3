// One segment of a hold path: dots revealed, played or consumed by a finger.
#include "DragAnimatedLine.h"

#include <algorithm>
#include <cmath>

#include "AppContext.h"
#include "AppContextDelegate.h"
#include "AppUIDefinition.h"
#include "MySpriteEx.h"
#include "PianoPlayer.h"
#include "ScoreEventCode.h"
#include "stage/Actions.h"
#include "stage/SpriteBatchNode.h"

namespace {

const char* const kDotPicture = "eq_block128_v.png";
constexpr float kPi = 3.1415925f;
constexpr float kDegrees = 180 / kPi;
constexpr uint8_t kShownOpacity = 190;  // a revealed dot

// Angle in degrees from a to b, counter-clockwise positive.
float signedAngle(stage::Vec2 a, stage::Vec2 b) {
    return std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y) * kDegrees;
}

// Angle in degrees (0 to 180) between (100, 0) and v.
float unsignedAngle(stage::Vec2 v) {
    const float length = v.length();
    return length > 0 ? std::acos(std::clamp(v.x / length, -1.0f, 1.0f)) * kDegrees : 0;
}

// The shared screen metrics (the UI scale of star bursts and the follow threshold).
AppUIDefinition* uiDef() {
    return AppContext::sharedContext()->sharedAppUIDef();
}

}  // namespace

// An empty segment, autoreleased.
DragAnimatedLine* DragAnimatedLine::create() {
    return stage::createAutoreleased<DragAnimatedLine>();
}

// The layer, an empty dot batch and the per-frame update.
bool DragAnimatedLine::init() {
    if (!stage::Layer::init()) return false;
    clearDots(Line, 0);
    scheduleUpdate();
    return true;
}

// Removes the dots and starts a fresh batch of the given shape.
void DragAnimatedLine::clearDots(int newShape, float newThickness) {
    removeAllChildrenWithCleanup(true);
    dots.clear();
    batch = stage::SpriteBatchNode::create(kDotPicture, 29);
    if (batch) addChild(batch.get());
    shape = newShape;
    thickness = newThickness;
    reachedDots = 0;
    nextDot = -1;
    rewarded = 0;
}

// Adds a dot at the fraction's point turned by degrees.
void DragAnimatedLine::addDot(float fraction, float degrees) {
    MySpriteEx* dot = MySpriteEx::create(kDotPicture);
    if (!dot) return;
    dot->setSize(int(dotLength), int(thickness));
    dot->setOpacity(100);
    dot->setColor(stage::Color3B{255, 255, 255});
    dot->setRotation(degrees);
    dot->setPosition(getPositionBySegment(fraction));
    if (batch)
        batch->addChild(dot);
    else
        addChild(dot);
    dots.add(dot);
}

// A straight dotted segment, one dot every two dot lengths.
void DragAnimatedLine::setShapeLine(const stage::Vec2& from, const stage::Vec2& to, float width) {
    clearDots(Line, width);
    start = from;
    end = to;
    const int n = int(from.distance(to) / (2 * dotLength));
    // Nodes turn clockwise: the dots then cross the line at any slope, as they cross an arc.
    const float turn = 180 - signedAngle(stage::Vec2(-100, 0), to - from);
    for (int i = 0; i < n; ++i) addDot(float(i) / float(n), turn);
}

// The circle through both ends on which the chord subtends `degrees`, bulging to the chord's left.
void DragAnimatedLine::setShapeArc2(const stage::Vec2& from, const stage::Vec2& to, float degrees,
                                    float width) {
    const float chord = from.distance(to);
    if (chord < 2) return;
    const float half = degrees / 2 / kDegrees;
    const float r = chord / (2 * std::sin(half));
    const stage::Vec2 along = (to - from) * (1 / chord);
    const float side = from.x > to.x ? -1 : 1;
    const stage::Vec2 across = stage::Vec2(along.y, -along.x) * side;
    const stage::Vec2 middle = (from + to) * 0.5f;
    const stage::Vec2 c = middle + across * (r * std::cos(half));
    const float first = unsignedAngle(from - c);
    start = from;
    end = to;
    setShapeArc(c, r, first, unsignedAngle(to - c) - first, width);
}

// A dotted arc around c from `first` over `turn` degrees, one dot every two dot lengths.
void DragAnimatedLine::setShapeArc(const stage::Vec2& c, float r, float first, float turn, float width) {
    clearDots(Arc, width);
    centre = c;
    radius = r;
    startAngle = first;
    sweep = turn;
    const int n = int((r * 2 * kPi * std::fabs(turn) / 360) / (2 * dotLength));
    for (int i = 0; i < n; ++i) addDot(float(i) / float(n), -(first + i * turn / n + 90));
}

// The point at a fraction of the segment.
stage::Vec2 DragAnimatedLine::getPositionBySegment(float fraction) const {
    if (shape == Line) return start + (end - start) * fraction;
    const float b = (startAngle + fraction * sweep) * kPi / 180;
    return centre + stage::Vec2(std::cos(b), std::sin(b)) * radius;
}

// Unreached dots go transparent (reveal) or shown (play); the update then walks them over duration.
void DragAnimatedLine::showWithAnimation(bool revealing, long duration, bool rewarding, long delayMs) {
    for (size_t i = size_t(reachedDots); i < dots.count(); ++i)
        dots.at(i)->setOpacity(revealing ? 0 : kShownOpacity);
    playDuration = int(duration);
    elapsed = 0;
    nextDot = 0;
    reward = rewarding;
    reveal = revealing;
    delay = int(delayMs);
}

// Shows or plays the dots due by now; the last one ends the animation and may finish the segment.
void DragAnimatedLine::update(float dt) {
    if (!getParent()) return;
    const int ms = int(dt * 1000);
    delay -= ms;
    if (delay < 1 && nextDot >= 0) {
        const unsigned count = unsigned(dots.count());
        unsigned target = playDuration == 0 ? count : unsigned(elapsed) * count / unsigned(playDuration);
        target = std::min(target, count);
        for (unsigned i = unsigned(nextDot); i < target; ++i) {
            if (int(i) < reachedDots) continue;
            MySpriteEx* dot = dots.at(i);
            if (reveal) {
                dot->setOpacity(kShownOpacity);
            } else {
                dot->setOpacity(0);
                fireStarInPoint(int(i), dot->getPosition());
            }
        }
        nextDot = int(target);
        if (target == count) {
            nextDot = -1;
            if (reward) {
                reachedDots = int(count);
                moveLineFinish(true);
            }
        }
    }
    elapsed += ms;
}

// Consumes the dots a finger at point has passed.
stage::Vec2 DragAnimatedLine::movingPosition(const stage::Vec2& point) {
    return shape == Arc ? movingPositionForArc(point) : movingPositionForLine(point);
}

// Past 1 the segment is finished without reward and the block goes to its end.
stage::Vec2 DragAnimatedLine::movingPositionByPercent(float fraction) {
    if (fraction > 1) {
        reachedDots = int(dots.count());
        fraction = 1;
    }
    return movingPosition(getPositionBySegment(fraction));
}

// The finger projected onto the segment; dots before it, along the axes the segment runs, are passed.
stage::Vec2 DragAnimatedLine::movingPositionForLine(const stage::Vec2& point) {
    const stage::Vec2 p = checkBoundOfLine(calcProjectPoint(point));
    const float minimum = 5 * uiDef()->uiScale;
    const float sx = end.x < start.x ? -1 : 1, sy = end.y < start.y ? -1 : 1;
    const bool alongX = std::fabs(end.x - start.x) > minimum, alongY = std::fabs(end.y - start.y) > minimum;
    if (!alongX && !alongY) return p;
    while (reachedDots < int(dots.count())) {
        const stage::Vec2 dot = dots.at(size_t(reachedDots))->getPosition();
        const bool passedX = !alongX || sx * dot.x < sx * p.x;
        const bool passedY = !alongY || sy * dot.y < sy * p.y;
        if (!passedX || !passedY) break;
        passDot(reachedDots);
    }
    return p;
}

// A finger on the ring passes the dots whose angle it has reached in the sweep's direction.
stage::Vec2 DragAnimatedLine::movingPositionForArc(const stage::Vec2& point) {
    const stage::Vec2 fromCentre = point - centre;
    if (std::fabs(fromCentre.length() - radius) > 2.5f * thickness) return stage::Vec2();
    const float a = signedAngle(stage::Vec2(100, 0), fromCentre);
    const float dir = sweep < 0 ? -1 : 1;
    const int n = int(dots.count());
    while (reachedDots < n) {
        const float own = startAngle + reachedDots * sweep / n;
        if (dir * a < dir * own) break;
        passDot(reachedDots);
    }
    const float b = a / kDegrees;
    return centre + stage::Vec2(std::cos(b), std::sin(b)) * radius;
}

// The finger projected onto the line through the ends (the end itself within 4 points of it).
stage::Vec2 DragAnimatedLine::calcProjectPoint(const stage::Vec2& point) const {
    if (point.distance(end) < 4) return end;
    const stage::Vec2 axis = end - start;
    const float squared = axis.x * axis.x + axis.y * axis.y;
    if (squared <= 0) return start;
    const stage::Vec2 rel = point - start;
    return start + axis * ((rel.x * axis.x + rel.y * axis.y) / squared);
}

// Along the segment's longer axis, a point beyond the end becomes the end, one before the start the start.
stage::Vec2 DragAnimatedLine::checkBoundOfLine(const stage::Vec2& point) const {
    const bool byX = std::fabs(end.x - start.x) >= std::fabs(end.y - start.y);
    const float from = byX ? start.x : start.y, to = byX ? end.x : end.y, at = byX ? point.x : point.y;
    const float dir = to < from ? -1 : 1;
    if (dir * at > dir * to) return end;
    if (dir * at < dir * from) return start;
    return point;
}

// Consumes dot i: hidden, a star burst on every fourth, finished after the last.
void DragAnimatedLine::passDot(int i) {
    MySpriteEx* dot = dots.at(size_t(i));
    fireStarInPoint(i, dot->getPosition());
    dot->setOpacity(0);
    reachedDots = i + 1;
    if (reachedDots == int(dots.count())) moveLineFinish(true);
}

// A red star of int(24 s) that fades out and triples over 0.5 s, at dot indexes divisible by 4.
void DragAnimatedLine::fireStarInPoint(int i, const stage::Vec2& point) {
    if (i % 4 != 0) return;
    MySpriteEx* star = MySpriteEx::create("red_star32.png");
    if (!star) return;
    const int side = int(24 * uiDef()->uiScale);
    star->setSize(side, side);
    star->setPosition(point);
    addChild(star, 1);
    star->runAction(stage::Sequence::create(
        {stage::Spawn::create({stage::FadeOut::create(0.5f), stage::ScaleBy::create(0.5f, 3)}),
         stage::CallFunc::create([star] { star->removeFromParentAndCleanup(true); })}));
}

// Bass drum and SUPER!! to the current command target, once per segment.
void DragAnimatedLine::moveLineFinish(bool rewarding) {
    if (!rewarding || rewarded) return;
    rewarded = 1;
    AppContext* context = AppContext::sharedContext();
    context->sharePianoPlayer()->playDrumNote(36, 120, 360);
    if (AppContextDelegate* target = context->commandTarget)
        target->playCommand(ScoreEventCode::kCommand, ScoreEventCode::kSegmentDone);
}
