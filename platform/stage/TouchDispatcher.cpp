// The touch dispatcher.
#include "TouchDispatcher.h"

#include <algorithm>

#include "TouchDelegate.h"

namespace stage {

// One registered delegate. Shared with the dispatch in progress, which holds the handlers it
// walks, so a handler removed meanwhile (and its Ref) lives until that dispatch returns.
struct TouchDispatcher::Handler {
    TouchDelegate* delegate = nullptr;  // receiver of the callbacks
    RefPtr<Ref> ref;                    // the delegate as a Ref, retained while registered
    int priority = 0;                   // lower goes first
    bool swallows = false;              // targeted: claimed touches reach no later handler
    bool removed = false;               // unregistered: gets nothing more
    std::vector<Touch*> claimed;        // targeted: touches it answered true for on began
};

namespace {

bool claims(const std::vector<Touch*>& claimed, Touch* touch) {
    return std::find(claimed.begin(), claimed.end(), touch) != claimed.end();
}

}  // namespace

TouchDispatcher::TouchDispatcher() = default;

TouchDispatcher::~TouchDispatcher() {
    removeAllDelegates();
}

bool TouchDispatcher::isRegistered(TouchDelegate* delegate) const {
    auto same = [delegate](const std::shared_ptr<Handler>& h) { return h->delegate == delegate; };
    return std::any_of(targeted_.begin(), targeted_.end(), same) ||
           std::any_of(standard_.begin(), standard_.end(), same);
}

void TouchDispatcher::addHandler(HandlerList& list, TouchDelegate* delegate, int priority, bool swallows) {
    if (!delegate || isRegistered(delegate)) return;
    auto handler = std::make_shared<Handler>();
    handler->delegate = delegate;
    handler->ref = dynamic_cast<Ref*>(delegate);
    handler->priority = priority;
    handler->swallows = swallows;
    // Before the first handler of a higher value, so it leads the handlers of its own priority.
    auto at = std::find_if(list.begin(), list.end(),
                           [priority](const std::shared_ptr<Handler>& h) { return h->priority >= priority; });
    list.insert(at, std::move(handler));
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches) {
    addHandler(targeted_, delegate, priority, swallowsTouches);
}

void TouchDispatcher::addStandardDelegate(TouchDelegate* delegate, int priority) {
    addHandler(standard_, delegate, priority, false);
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    for (HandlerList* list : {&targeted_, &standard_}) {
        auto it = std::find_if(list->begin(), list->end(), [delegate](const std::shared_ptr<Handler>& h) {
            return h->delegate == delegate;
        });
        if (it == list->end()) continue;
        // Out of the list before the last reference can go: a destructor may call back in.
        std::shared_ptr<Handler> handler = *it;
        list->erase(it);
        handler->removed = true;
        return;
    }
}

void TouchDispatcher::removeAllDelegates() {
    HandlerList old;
    old.swap(targeted_);
    old.insert(old.end(), standard_.begin(), standard_.end());
    standard_.clear();
    for (auto& handler : old) handler->removed = true;
}

void TouchDispatcher::touchesBegan(int id, float x, float y) {
    if (!dispatchEvents_) return;
    // A began for an id still down means its end got lost: cancel the stale touch first.
    if (touches_.count(id)) touchesCancelled(id, x, y);
    RefPtr<Touch> touch(new Touch());
    touch->release();  // the RefPtr holds the only reference
    touch->setTouchInfo(id, x, y);
    touches_[id] = touch;
    dispatch(Phase::Began, touch.get());
}

void TouchDispatcher::touchesMoved(int id, float x, float y) {
    if (!dispatchEvents_) return;
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    RefPtr<Touch> touch = it->second;
    touch->setTouchInfo(id, x, y);
    dispatch(Phase::Moved, touch.get());
}

void TouchDispatcher::touchesEnded(int id, float x, float y) {
    finishTouch(Phase::Ended, id, x, y);
}

void TouchDispatcher::touchesCancelled(int id, float x, float y) {
    finishTouch(Phase::Cancelled, id, x, y);
}

// Ends a touch: it leaves the table first, so a began from inside a callback starts afresh.
// While dispatch is off the touch is only forgotten. Claims go with it either way.
void TouchDispatcher::finishTouch(Phase phase, int id, float x, float y) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    RefPtr<Touch> touch = it->second;
    touches_.erase(it);
    if (dispatchEvents_) {
        touch->setTouchInfo(id, x, y);
        dispatch(phase, touch.get());
    }
    for (auto& handler : targeted_) std::erase(handler->claimed, touch.get());
}

void TouchDispatcher::dispatch(Phase phase, Touch* touch) {
    if (dispatchTargeted(phase, touch)) return;
    dispatchStandard(phase, touch);
}

// Returns true when a handler swallowed the touch.
bool TouchDispatcher::dispatchTargeted(Phase phase, Touch* touch) {
    HandlerList handlers = targeted_;  // the list may change from inside a callback
    for (const std::shared_ptr<Handler>& handler : handlers) {
        if (handler->removed) continue;
        if (phase == Phase::Began) {
            if (!handler->delegate->onTouchBegan(touch)) continue;
            handler->claimed.push_back(touch);
        } else {
            if (!claims(handler->claimed, touch)) continue;
            deliverTargeted(handler->delegate, phase, touch);
        }
        if (handler->swallows) return true;
    }
    return false;
}

void TouchDispatcher::dispatchStandard(Phase phase, Touch* touch) {
    HandlerList handlers = standard_;  // the list may change from inside a callback
    const std::vector<Touch*> touches{touch};
    for (const std::shared_ptr<Handler>& handler : handlers) {
        if (handler->removed) continue;
        deliverStandard(handler->delegate, phase, touches);
    }
}

void TouchDispatcher::deliverTargeted(TouchDelegate* delegate, Phase phase, Touch* touch) {
    switch (phase) {
        case Phase::Began:
            delegate->onTouchBegan(touch);
            break;
        case Phase::Moved:
            delegate->onTouchMoved(touch);
            break;
        case Phase::Ended:
            delegate->onTouchEnded(touch);
            break;
        case Phase::Cancelled:
            delegate->onTouchCancelled(touch);
            break;
    }
}

void TouchDispatcher::deliverStandard(TouchDelegate* delegate, Phase phase,
                                      const std::vector<Touch*>& touches) {
    switch (phase) {
        case Phase::Began:
            delegate->onTouchesBegan(touches);
            break;
        case Phase::Moved:
            delegate->onTouchesMoved(touches);
            break;
        case Phase::Ended:
            delegate->onTouchesEnded(touches);
            break;
        case Phase::Cancelled:
            delegate->onTouchesCancelled(touches);
            break;
    }
}

}  // namespace stage
