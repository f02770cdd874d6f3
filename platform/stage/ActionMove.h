// Actions that move a node's position in a straight line.
#pragma once

#include "Action.h"
#include "Geometry.h"

namespace stage {

// Moves the target to a position.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveTo() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);

    Vec2 start_;  // position at the start
    Vec2 end_;    // position at the end
};

// Moves the target by an offset from where it is when it starts.
class MoveBy : public MoveTo {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;

protected:
    MoveBy() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);

private:
    Vec2 delta_;  // offset over the whole action
};

}  // namespace stage
