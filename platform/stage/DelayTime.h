// An action that only waits.
#pragma once

#include "Action.h"

namespace stage {

// Does nothing for a while: a pause inside a sequence.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);

protected:
    DelayTime() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
};

}  // namespace stage
