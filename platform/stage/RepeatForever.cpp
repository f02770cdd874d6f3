// The repeat-forever action.
#include "RepeatForever.h"

namespace stage {

RepeatForever* RepeatForever::create(ActionInterval* inner) {
    return createAutoreleased<RepeatForever>(inner);
}

bool RepeatForever::init(ActionInterval* inner) {
    inner_ = inner;
    return inner != nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

// Each finished run restarts at once with the time it overshot, so the period stays exact.
void RepeatForever::step(float dt) {
    inner_->step(dt);
    while (target_ && inner_->isDone()) {
        float overshoot = inner_->getElapsed() - inner_->getDuration();
        inner_->startWithTarget(target_);
        if (inner_->getDuration() <= 0) return;  // a zero-length run repeats once a step
        inner_->step(overshoot);
    }
}

}  // namespace stage
