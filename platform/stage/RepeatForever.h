// An action that repeats another without end.
#pragma once

#include "Action.h"

namespace stage {

// Restarts its inner action each time it ends; time left over from one run goes into the next.
class RepeatForever : public Action {
public:
    // Null when inner is null.
    static RepeatForever* create(ActionInterval* inner);
    bool init(ActionInterval* inner);
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(float dt) override;

protected:
    RepeatForever() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);

private:
    RefPtr<ActionInterval> inner_;  // the repeated action
};

}  // namespace stage
