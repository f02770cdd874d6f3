// Rotate actions.
#include "ActionRotate.h"

#include <cmath>

#include "Node.h"

namespace stage {

// Turns a node: init stores the angle, startWithTarget reads the node's rotation and works out
// turn_, and the update shared by both classes sets start_ plus a share of turn_.
RotateTo* RotateTo::create(float duration, float degrees) {
    return createAutoreleased<RotateTo>(duration, degrees);
}

bool RotateTo::init(float duration, float degrees) {
    end_ = degrees;
    return ActionInterval::init(duration);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    // From 350 to 10 the difference of -340 becomes 20.
    turn_ = std::remainder(end_ - start_, 360.0f);  // -180..180: the shorter way
}

void RotateTo::update(float t) {
    // Setting end_ itself leaves 10 at the end, where 350 + 20 would leave 370.
    target_->setRotation(t >= 1 ? end_ : start_ + turn_ * t);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return createAutoreleased<RotateBy>(duration, degrees);
}

bool RotateBy::init(float duration, float degrees) {
    by_ = degrees;
    return ActionInterval::init(duration);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    // Not reduced as in RotateTo, so a by_ of 720 makes two full turns.
    turn_ = by_;
    end_ = start_ + by_;
}

}  // namespace stage
