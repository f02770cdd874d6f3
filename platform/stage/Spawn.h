// An action that runs actions side by side.
#pragma once

#include <initializer_list>
#include <vector>

#include "Action.h"
#include "RefArray.h"

namespace stage {

// Starts its actions together; its duration is the longest one's. Each ends at its own time.
class Spawn : public ActionInterval {
public:
    // Null when the list holds a null action.
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    bool init(std::initializer_list<FiniteTimeAction*> actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Spawn() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);

private:
    RefArray<FiniteTimeAction> actions_;  // run together
    std::vector<bool> finished_;          // per action: has reached its end
};

}  // namespace stage
