// One segment of a hold path: a dotted line or arc that is revealed, played or consumed by a finger.
#pragma once

#include <cstdint>

#include "stage/Layer.h"
#include "stage/Ref.h"
#include "stage/RefArray.h"

class MySpriteEx;
namespace stage {
class SpriteBatchNode;
}

class DragAnimatedLine : public stage::Layer {
public:
    // Shape of the segment.
    enum Shape : int { Line = 0, Arc = 1 };

    // An empty segment, autoreleased; its per-frame update runs from here on.
    static DragAnimatedLine* create();

    bool init() override;
    // A straight dotted segment.
    void setShapeLine(const stage::Vec2& start, const stage::Vec2& end, float thickness);
    // The arc from start to end on which the chord subtends `degrees`; nothing when the ends are under 2
    // apart.
    void setShapeArc2(const stage::Vec2& start, const stage::Vec2& end, float degrees, float thickness);
    // A dotted arc around centre from startAngle over sweep (degrees).
    void setShapeArc(const stage::Vec2& centre, float radius, float startAngle, float sweep, float thickness);
    // Reveals (or plays) the unreached dots over duration ms after delay ms; a played segment may reward.
    void showWithAnimation(bool reveal, long duration, bool reward, long delay);
    // Consumes the dots a finger at point has passed; answers where the block goes, (0, 0) off an arc.
    stage::Vec2 movingPosition(const stage::Vec2& point);
    // The auto step at a fraction of the segment; past 1 the segment is marked finished at its end.
    stage::Vec2 movingPositionByPercent(float fraction);
    // The point at a fraction of the segment.
    stage::Vec2 getPositionBySegment(float fraction) const;
    // True when every dot is reached (at once for a segment without dots).
    bool isDragingFinish() const { return reachedDots >= int(dots.count()); }
    // Does nothing.
    void setAutoPlayDuration(bool, long) {}
    void update(float dt) override;

    // The dots, in path order.
    const stage::RefArray<MySpriteEx>& getDots() const { return dots; }
    // Dots passed so far.
    int getReachedDots() const { return reachedDots; }
    // Line or Arc.
    int getShape() const { return shape; }

private:
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);
    DragAnimatedLine() = default;

    // Removes the dots and starts a fresh batch of the given shape.
    void clearDots(int newShape, float newThickness);
    // Adds a dot at the fraction's point turned by degrees.
    void addDot(float fraction, float degrees);
    // A finger on a line: projected and clamped; the dots before it are passed.
    stage::Vec2 movingPositionForLine(const stage::Vec2& point);
    // A finger on an arc's ring: the dots up to its angle are passed; off the ring (0, 0).
    stage::Vec2 movingPositionForArc(const stage::Vec2& point);
    // The finger projected onto the line (the end itself within 4 points of it).
    stage::Vec2 calcProjectPoint(const stage::Vec2& point) const;
    // Clamps a point of the line to the segment along its longer axis.
    stage::Vec2 checkBoundOfLine(const stage::Vec2& point) const;
    // Consumes dot i: hidden, a star burst on every fourth, finished after the last.
    void passDot(int i);
    // A star burst at dot indexes divisible by 4.
    void fireStarInPoint(int i, const stage::Vec2& point);
    // Bass drum and SUPER!! for a rewarded finish, once.
    void moveLineFinish(bool reward);

    stage::RefArray<MySpriteEx> dots;             // in path order, inside the batch
    stage::RefPtr<stage::SpriteBatchNode> batch;  // the dots' batch node
    float dotLength = 5;                          // dot length (and half the spacing), points
    int playDuration = 0;                         // ms over which the dots are shown or played
    int elapsed = 0;                              // ms since showWithAnimation
    int nextDot = -1;                             // next dot to animate; -1 when idle
    int delay = 0;                                // ms left before the animation starts
    stage::Vec2 start, end;                       // the segment's ends
    stage::Vec2 centre;                           // arc centre
    float radius = 0;                             // arc radius
    float startAngle = 0;                         // arc start, degrees
    float sweep = 0;                              // arc sweep, degrees
    float thickness = 0;                          // dot thickness
    int shape = Line;                             // Line or Arc
    int reachedDots = 0;                          // dots passed by the finger or the auto play
    uint8_t reward = 0;                           // finishing the play rewards it
    uint8_t reveal = 0;                           // dots are being revealed rather than consumed
    uint8_t rewarded = 0;                         // the finish reward was given
};
