// The delay action.
#include "DelayTime.h"

namespace stage {

DelayTime* DelayTime::create(float duration) {
    return createAutoreleased<DelayTime>(duration);
}

}  // namespace stage
