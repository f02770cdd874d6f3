// The spawn action.
#include "Spawn.h"

#include <algorithm>

namespace stage {

// Runs several actions side by side on one clock. The longest duration becomes the spawn's own,
// and update turns the shared progress into each action's own. startWithTarget must come first
// because it sizes finished_, which records the ended actions so that neither update nor stop ends
// one twice.
Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return createAutoreleased<Spawn>(actions);
}

bool Spawn::init(std::initializer_list<FiniteTimeAction*> actions) {
    float longest = 0;
    for (FiniteTimeAction* action : actions) {
        if (!action) return false;
        actions_.add(action);
        longest = std::max(longest, action->getDuration());
    }
    return ActionInterval::init(longest);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(actions_.count(), false);
    for (FiniteTimeAction* action : actions_.items()) action->startWithTarget(target);
}

void Spawn::stop() {
    for (size_t i = 0; i < finished_.size(); ++i) {
        if (!finished_[i]) actions_[i]->stop();
    }
    finished_.assign(finished_.size(), true);
    ActionInterval::stop();
}

// Each action runs on its own clock and is finished (update(1), stop) once its time is up.
void Spawn::update(float t) {
    float now = t * duration_;
    for (size_t i = 0; i < actions_.count(); ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* action = actions_[i];
        float duration = action->getDuration();
        // With actions of 1 and 4 seconds, t = 0.5 gives now = 2: the first gets 1 and ends, the
        // second gets 0.5. A zero duration takes the first branch, so it is never divided by.
        float local = (t >= 1 || now >= duration) ? 1 : now / duration;
        action->update(local);
        if (!target_) return;  // the action stopped this spawn
        if (local < 1) continue;
        finished_[i] = true;
        action->stop();
    }
}

}  // namespace stage
