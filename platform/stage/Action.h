// Base classes of actions: timed changes of a node that the action manager steps once a frame.
#pragma once

#include "Ref.h"

namespace stage {

class Node;

// Something a node does over time. The action manager calls startWithTarget, then step(dt) every
// frame until isDone, then stop. An action runs on one target at a time.
class Action : public Ref {
public:
    // Binds the action to target and resets its progress.
    virtual void startWithTarget(Node* target);
    // Unbinds the action; a stopped action has no target.
    virtual void stop();
    // True once the action has reached its end.
    virtual bool isDone() const { return true; }
    // Advances by dt seconds.
    virtual void step(float /*dt*/) {}
    // Applies the state at progress t (0 start, 1 end).
    virtual void update(float /*t*/) {}

    // The node it runs on; null when stopped.
    Node* getTarget() const { return target_; }
    // The node it was started on last (kept after stop, so the manager can find it).
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;

    Node* target_ = nullptr;          // running target (not retained: the manager retains it)
    Node* originalTarget_ = nullptr;  // target of the last start
    int tag_ = -1;                    // user tag; -1 none
};

// An action with a known duration in seconds (0 for instant ones).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }

protected:
    FiniteTimeAction() = default;

    float duration_ = 0;  // seconds
};

// An action that spreads linearly over its duration: step accumulates time and calls
// update(elapsed / duration). It ends exactly at update(1); a zero duration ends on the first step.
class ActionInterval : public FiniteTimeAction {
public:
    bool init(float duration);
    void startWithTarget(Node* target) override;
    bool isDone() const override { return elapsed_ >= duration_; }
    void step(float dt) override;
    // Seconds run since the start.
    float getElapsed() const { return elapsed_; }

protected:
    ActionInterval() = default;
    // a..b at t, exactly b at t >= 1.
    static float lerp(float a, float b, float t) { return t >= 1 ? b : a + (b - a) * t; }

    float elapsed_ = 0;  // seconds since the start
};

// An action that happens at once: its first step applies update(1) and it is done.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return done_; }
    void step(float dt) override;

protected:
    ActionInstant() = default;

    bool done_ = false;  // the first step has run
};

}  // namespace stage
