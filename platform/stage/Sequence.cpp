// The sequence action.
#include "Sequence.h"

namespace stage {

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return createAutoreleased<Sequence>(actions);
}

bool Sequence::init(std::initializer_list<FiniteTimeAction*> actions) {
    float total = 0;
    for (FiniteTimeAction* action : actions) {
        if (!action) return false;
        actions_.add(action);
        total += action->getDuration();
    }
    return ActionInterval::init(total);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStart_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    if (currentStarted_) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

// Finishes every action whose end time has passed (each gets update(1) once), then moves the
// current one to its share of the time.
void Sequence::update(float t) {
    float now = t * duration_;
    while (current_ < actions_.count()) {
        FiniteTimeAction* action = actions_[current_];
        float duration = action->getDuration();
        if (!currentStarted_) {
            action->startWithTarget(target_);
            currentStarted_ = true;
        }
        if (t < 1 && now < currentStart_ + duration) {
            float local = (now - currentStart_) / duration;
            action->update(local > 0 ? local : 0);
            return;
        }
        action->update(1);
        if (!target_) return;  // the action stopped this sequence
        action->stop();
        currentStarted_ = false;
        currentStart_ += duration;
        ++current_;
    }
}

}  // namespace stage
