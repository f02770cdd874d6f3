// Actions that change a node's opacity.
#pragma once

#include <cstdint>

#include "Action.h"

namespace stage {

// Fades the target to an opacity.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);

private:
    float start_ = 0;  // opacity at the start
    float end_ = 0;    // opacity at the end
};

// Fades the target to fully opaque.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);

protected:
    FadeIn() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
};

// Fades the target to fully transparent.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);

protected:
    FadeOut() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
};

}  // namespace stage
