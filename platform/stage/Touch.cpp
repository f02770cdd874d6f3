// A tracked touch.
#include "Touch.h"

namespace stage {

void Touch::setTouchInfo(int id, float x, float y) {
    id_ = id;
    // Saved before location_ is overwritten; on the first call getDelta() thus gives zero.
    previous_ = started_ ? location_ : Vec2(x, y);
    location_ = Vec2(x, y);
    if (!started_) start_ = location_;
    started_ = true;
}

}  // namespace stage
