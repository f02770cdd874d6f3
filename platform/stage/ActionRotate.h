// Actions that turn a node (degrees, clockwise).
#pragma once

#include "Action.h"

namespace stage {

// Turns the target to an angle the shorter way round, ending exactly at that angle.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateTo() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);

    float start_ = 0;  // rotation at the start
    float turn_ = 0;   // degrees to turn over the whole action
    float end_ = 0;    // rotation set at the end
};

// Turns the target by an angle from where it is when it starts.
class RotateBy : public RotateTo {
public:
    static RotateBy* create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;

protected:
    RotateBy() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);

private:
    float by_ = 0;  // degrees over the whole action
};

}  // namespace stage
