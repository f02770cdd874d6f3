// The receiver of a catalogue model and the one event waiting to reach it a little later.
#include "DeferredSongEvent.h"

#include "OnlineSongDelegate.h"
#include "stage/Director.h"
#include "stage/Ref.h"
#include "stage/Scheduler.h"

DeferredSongEvent::DeferredSongEvent(stage::Ref* owner, float delay, BeforeDelivery before)
    : owner(owner), delay(delay), before(std::move(before)) {}

DeferredSongEvent::~DeferredSongEvent() {
    stage::Director::shared()->getScheduler()->unscheduleUpdateFunction(this);
}

void DeferredSongEvent::clearReceiver(OnlineSongDelegate* target) {
    if (receiver == target) receiver = nullptr;
}

void DeferredSongEvent::post(int event, int value) {
    if (!pending) waited = 0;
    pending = true;
    pendingEvent = event;
    pendingValue = value;
    // Scheduling again is harmless and re-arms the wait after the director was reset.
    stage::Director::shared()->getScheduler()->scheduleUpdateFunction(
        this, [this](float dt) { tick(dt); }, 0);
}

void DeferredSongEvent::tick(float dt) {
    waited += dt;
    if (waited < delay) return;
    stage::Director::shared()->getScheduler()->unscheduleUpdateFunction(this);
    pending = false;
    // The receiver may drop the last reference to the model it hears from.
    stage::RefPtr<stage::Ref> keep(owner);
    int event = pendingEvent;
    int value = pendingValue;
    if (before) before(event);
    if (receiver) receiver->songEventNotify(event, value);
}
