// An action that runs actions one after another.
#pragma once

#include <initializer_list>

#include "Action.h"
#include "RefArray.h"

namespace stage {

// Runs its actions in order; its duration is their sum. Instant ones happen when reached.
class Sequence : public ActionInterval {
public:
    // Null when the list holds a null action.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    bool init(std::initializer_list<FiniteTimeAction*> actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Sequence() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);

private:
    RefArray<FiniteTimeAction> actions_;  // in order
    size_t current_ = 0;                  // first action not yet finished
    float currentStart_ = 0;              // time at which actions_[current_] begins
    bool currentStarted_ = false;         // actions_[current_] has been started
};

}  // namespace stage
