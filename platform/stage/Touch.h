// One finger (or the mouse) on the screen, tracked from began to ended.
#pragma once

#include "Geometry.h"
#include "Ref.h"

namespace stage {

// Locations are in GL points, origin bottom-left.
class Touch : public Ref {
public:
    Touch() = default;

    // Moves the touch to (x, y); the first call also sets the start location.
    void setTouchInfo(int id, float x, float y);
    // The host's stable id of the finger.
    int getID() const { return id_; }
    Vec2 getLocation() const { return location_; }
    // Location before the last move (the location itself before any move).
    Vec2 getPreviousLocation() const { return previous_; }
    // Location at began.
    Vec2 getStartLocation() const { return start_; }
    // Location minus previous location.
    Vec2 getDelta() const { return location_ - previous_; }

private:
    int id_ = 0;            // finger id
    Vec2 location_;         // now
    Vec2 previous_;         // before the last move
    Vec2 start_;            // at began
    bool started_ = false;  // start_ has been set
};

}  // namespace stage
