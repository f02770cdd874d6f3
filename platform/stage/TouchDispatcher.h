// Routes the host's touches to targeted handlers, then to standard ones.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "Ref.h"
#include "Touch.h"

namespace stage {

class TouchDelegate;

// Targeted handlers run before standard ones; within each kind the lower priority value goes
// first and, at equal priority, the most recently registered. A targeted handler claims a touch by
// answering true on began and then gets its moved/ended/cancelled; when it swallows, the claimed
// touch reaches no later handler. A delegate that is a Ref is retained while it is registered.
// Handlers may be added or removed from inside a callback: a removed one gets nothing more, an
// added one starts with the next touch.
class TouchDispatcher {
public:
    TouchDispatcher();
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    // Registers a one-touch handler; a delegate already registered is left as it is.
    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    // Registers a multi-touch handler; a delegate already registered is left as it is.
    void addStandardDelegate(TouchDelegate* delegate, int priority);
    // Unregisters delegate; its claims are forgotten.
    void removeDelegate(TouchDelegate* delegate);
    // Unregisters every delegate.
    void removeAllDelegates();
    // While false, touches are ignored (transitions turn it off).
    void setDispatchEvents(bool dispatch) { dispatchEvents_ = dispatch; }
    bool isDispatchEvents() const { return dispatchEvents_; }

    // The host's entry points: one touch per call, GL points with origin bottom-left, stable ids.
    void touchesBegan(int id, float x, float y);
    void touchesMoved(int id, float x, float y);
    void touchesEnded(int id, float x, float y);
    void touchesCancelled(int id, float x, float y);

private:
    enum class Phase { Began, Moved, Ended, Cancelled };
    struct Handler;
    using HandlerList = std::vector<std::shared_ptr<Handler>>;

    void addHandler(HandlerList& list, TouchDelegate* delegate, int priority, bool swallows);
    bool isRegistered(TouchDelegate* delegate) const;
    void dispatch(Phase phase, Touch* touch);
    bool dispatchTargeted(Phase phase, Touch* touch);
    void dispatchStandard(Phase phase, Touch* touch);
    void finishTouch(Phase phase, int id, float x, float y);
    // The callback of phase (moved, ended, cancelled; began is asked for its claim separately).
    static void deliverTargeted(TouchDelegate* delegate, Phase phase, Touch* touch);
    static void deliverStandard(TouchDelegate* delegate, Phase phase, const std::vector<Touch*>& touches);

    HandlerList targeted_;                            // sorted: priority, then newest first
    HandlerList standard_;                            // sorted the same way
    std::unordered_map<int, RefPtr<Touch>> touches_;  // touches between began and ended, by id
    bool dispatchEvents_ = true;                      // false: touches are ignored
};

}  // namespace stage
