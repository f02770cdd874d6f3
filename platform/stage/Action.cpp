// Base classes of actions.
#include "Action.h"

#include <algorithm>

namespace stage {

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

bool ActionInterval::init(float duration) {
    duration_ = duration > 0 ? duration : 0;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt > 0 ? dt : 0;
    // A zero duration counts as done on its first step, even with dt 0.
    if (duration_ <= 0) elapsed_ = duration_;
    update(duration_ > 0 ? std::min(1.0f, elapsed_ / duration_) : 1);
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float dt) {
    (void)dt;
    done_ = true;
    update(1);
}

}  // namespace stage
