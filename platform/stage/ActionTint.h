// An action that changes a node's colour.
#pragma once

#include <cstdint>

#include "Action.h"
#include "Geometry.h"

namespace stage {

// Tints the target to a colour, each channel linearly.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b);
    bool init(float duration, const Color3B& color);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    TintTo() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);

private:
    Color3B start_;  // colour at the start
    Color3B end_;    // colour at the end
};

}  // namespace stage
