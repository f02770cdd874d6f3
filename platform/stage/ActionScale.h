// Actions that change a node's scale.
#pragma once

#include "Action.h"

namespace stage {

// Scales the target to given factors.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);

    float startX_ = 1, startY_ = 1;  // scale at the start
    float endX_ = 1, endY_ = 1;      // scale at the end
};

// Multiplies the target's scale at the start by given factors.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;

protected:
    ScaleBy() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);

private:
    float byX_ = 1, byY_ = 1;  // factors over the whole action
};

}  // namespace stage
