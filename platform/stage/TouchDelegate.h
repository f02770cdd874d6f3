// The interface of touch handlers: targeted (one touch, claimed on began) and standard (sets).
#pragma once

#include <vector>

namespace stage {

class Touch;

// Override the targeted or the standard half, depending on how the handler registers.
class TouchDelegate {
public:
    virtual ~TouchDelegate() = default;

    // Targeted: answer true to claim the touch; only claimed touches reach the other three.
    virtual bool onTouchBegan(Touch* /*touch*/) { return false; }
    virtual void onTouchMoved(Touch* /*touch*/) {}
    virtual void onTouchEnded(Touch* /*touch*/) {}
    virtual void onTouchCancelled(Touch* /*touch*/) {}

    // Standard: every touch no targeted handler swallowed.
    virtual void onTouchesBegan(const std::vector<Touch*>& /*touches*/) {}
    virtual void onTouchesMoved(const std::vector<Touch*>& /*touches*/) {}
    virtual void onTouchesEnded(const std::vector<Touch*>& /*touches*/) {}
    virtual void onTouchesCancelled(const std::vector<Touch*>& /*touches*/) {}
};

}  // namespace stage
