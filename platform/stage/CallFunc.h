// An action that calls a function.
#pragma once

#include <functional>

#include "Action.h"

namespace stage {

// Calls its function once when it runs. The function may stop or remove its own target.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    bool init(std::function<void()> function);
    void update(float t) override;

protected:
    CallFunc() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);

private:
    std::function<void()> function_;  // called on update
};

}  // namespace stage
