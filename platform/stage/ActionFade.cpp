// Fade actions.
#include "ActionFade.h"

#include <cmath>

#include "Node.h"

namespace stage {

// Fades a node's opacity linearly from its value when the action starts to a fixed end, which is
// 255 for fading in and 0 for fading out.
FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return createAutoreleased<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, uint8_t opacity) {
    end_ = opacity;
    return ActionInterval::init(duration);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    // Rounded, as the cast alone would truncate: 0 to 255 at t 0.5 gives 127.5, so 128.
    target_->setOpacity(static_cast<uint8_t>(std::lround(lerp(start_, end_, t))));
}

FadeIn* FadeIn::create(float duration) {
    return createAutoreleased<FadeIn>(duration, uint8_t{255});
}

FadeOut* FadeOut::create(float duration) {
    return createAutoreleased<FadeOut>(duration, uint8_t{0});
}

}  // namespace stage
