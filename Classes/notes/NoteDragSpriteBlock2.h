// A hold path of way-points around a block, joined by dotted segments once the block is hit.
#pragma once

#include <vector>

#include "NoteDragSprite2.h"
#include "stage/RefArray.h"

class DragAnimatedLine;
class MySpriteEx;

class NoteDragSpriteBlock2 : public NoteDragSprite2 {
public:
    static constexpr int kGuitar = 24;  // the guitar's path is a straight row followed by the finger

    // Shape of the segment that ends at a way-point.
    enum Shape : int { Line = 0, Arc = 1 };

    // A way-point's place relative to the path and the shape of its segment.
    struct WayPoint {
        stage::Vec2 offset;  // from the path's position
        int shape = Line;    // Line or Arc
    };

    // An empty path, autoreleased.
    static NoteDragSpriteBlock2* create();

    void startDrag(const stage::Vec2& point) override;
    stage::Vec2 moveDrag(const stage::Vec2& point) override;
    void endDrag(const stage::Vec2& point) override;
    void resetSprite() override;
    void setBlockSize(const stage::Size& size, long durationMs) override;
    void setPosition2(const stage::Vec2& point) override;
    void startHitEffect() override;
    stage::Vec2 moveDragStep(long ms) override;
    bool isMoveFinish() const override;

    // The way-points' places, in path order.
    const std::vector<WayPoint>& getWayPoints() const { return wayPoints; }
    // The segments drawn since the hit.
    const stage::RefArray<DragAnimatedLine>& getSegments() const { return segments; }
    // HOLDING... steps since the hit.
    int getFollowCount() const { return followCount; }

private:
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);
    NoteDragSpriteBlock2() = default;

    // Adds a way-point of side `side` at offset, invisible, at z 10.
    void addWayPoint(stage::Vec2 offset, int shape, int side, const char* picture);
    // Plays the next segment of a melodic path.
    void autoDragAnimateLine();
    // Counts one follow step and reports it.
    void countFollowStep();
    // The first segment not yet finished, with its index; null when all are.
    DragAnimatedLine* firstUnfinished(size_t& index) const;
    // Unschedules the melodic segments' self-play and removes the segments.
    void dropSegments();
    // Removes the way-points.
    void dropWayPoints();

    std::vector<WayPoint> wayPoints;              // places and shapes, in path order
    stage::RefArray<MySpriteEx> wayPointSprites;  // their pictures, same order
    stage::RefArray<DragAnimatedLine> segments;   // one per way-point, made by startDrag
    int nextAutoSegment = 0;                      // the next segment that plays itself
    float wayPointScale = 1.0f;                   // side factor of a single way-point
    int followCount = 0;                          // HOLDING... steps since the hit
    int autoCallbacks = 0;                        // self-play callbacks scheduled by the last start
};
