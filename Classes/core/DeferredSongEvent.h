// The receiver of a catalogue model and the one event waiting to reach it a little later.
#pragma once

#include <functional>

namespace stage {
class Ref;
}

class OnlineSongDelegate;

// A newer event replaces one that is still waiting; the wait goes on from the first. The event is
// delivered through the scheduler's per-frame functions, so it waits while the animation is stopped.
class DeferredSongEvent {
public:
    // Runs at delivery, before the receiver hears of the event.
    using BeforeDelivery = std::function<void(int event)>;

    // `owner` is kept alive during a delivery (not otherwise retained); `delay` in seconds.
    DeferredSongEvent(stage::Ref* owner, float delay, BeforeDelivery before = nullptr);
    ~DeferredSongEvent();
    DeferredSongEvent(const DeferredSongEvent&) = delete;
    DeferredSongEvent& operator=(const DeferredSongEvent&) = delete;

    // The one receiver; not owned.
    void setReceiver(OnlineSongDelegate* target) { receiver = target; }
    // Forgets the receiver if it is still `target`, so a receiver going away is never called.
    void clearReceiver(OnlineSongDelegate* target);
    OnlineSongDelegate* getReceiver() const { return receiver; }
    // Stores the event and, unless one waits already, starts the wait.
    void post(int event, int value);
    // True while an event waits for delivery.
    bool isPending() const { return pending; }

private:
    // Adds the frame time; delivers once the delay has passed.
    void tick(float dt);

    stage::Ref* owner;                       // the model that posts; not retained
    float delay;                             // seconds between the first post and the delivery
    BeforeDelivery before;                   // the model's own step at delivery, or empty
    OnlineSongDelegate* receiver = nullptr;  // who hears of the events; not owned
    float waited = 0;                        // seconds waited so far
    bool pending = false;                    // an event waits
    int pendingEvent = 0;                    // the waiting event
    int pendingValue = 0;                    // its value
};
