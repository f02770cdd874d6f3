// Move actions.
#include "ActionMove.h"

#include "Node.h"

namespace stage {

// Moves a node in a straight line from its position at the start to an end point, which the
// relative variant works out anew at each start.
MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return createAutoreleased<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position) {
    end_ = position;
    return ActionInterval::init(duration);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveTo::update(float t) {
    target_->setPosition(lerp(start_.x, end_.x, t), lerp(start_.y, end_.y, t));
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return createAutoreleased<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, const Vec2& delta) {
    delta_ = delta;
    return ActionInterval::init(duration);
}

void MoveBy::startWithTarget(Node* target) {
    MoveTo::startWithTarget(target);
    // Needs the start_ just read: from (10, 5), a delta of (3, 0) ends at (13, 5).
    end_ = start_ + delta_;
}

}  // namespace stage
