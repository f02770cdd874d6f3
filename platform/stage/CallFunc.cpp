// The function-call action.
#include "CallFunc.h"

namespace stage {

CallFunc* CallFunc::create(std::function<void()> function) {
    return createAutoreleased<CallFunc>(std::move(function));
}

bool CallFunc::init(std::function<void()> function) {
    function_ = std::move(function);
    return true;
}

void CallFunc::update(float t) {
    (void)t;
    // Kept alive through the call: the function may stop or release whatever holds this action.
    RefPtr<CallFunc> keep(this);
    if (function_) function_();
}

}  // namespace stage
