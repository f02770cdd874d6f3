// The tint action.
#include "ActionTint.h"

#include <cmath>

#include "Node.h"

namespace stage {

namespace {

// Blends a node's colour channel by channel, from the one read in startWithTarget to the one given
// to init.
uint8_t mix(uint8_t a, uint8_t b, float t) {
    // The difference is a signed int, so a channel can also fall: 200 to 100 at 0.25 gives 175.
    return static_cast<uint8_t>(std::lround(a + (b - a) * t));
}

}  // namespace

TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    return createAutoreleased<TintTo>(duration, Color3B{r, g, b});
}

bool TintTo::init(float duration, const Color3B& color) {
    end_ = color;
    return ActionInterval::init(duration);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(float t) {
    target_->setColor({mix(start_.r, end_.r, t), mix(start_.g, end_.g, t), mix(start_.b, end_.b, t)});
}

}  // namespace stage
