// Per-frame updates and interval timers, ticked once a frame by the director.
#pragma once

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Node.h"

namespace stage {

// Runs per-frame updates (by priority, lower first, ties in insertion order), then interval
// timers (in insertion order). Anything may be added or removed while it ticks: removed entries
// don't run again in that tick, added ones start with the next tick.
class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Calls target->update(dt) every frame; a second call for the same target changes nothing.
    void scheduleUpdate(Node* target, int priority, bool paused);
    // Stops target's per-frame update.
    void unscheduleUpdate(Node* target);
    // Per-frame function of an object that is not a node (the action manager, the HTTP client).
    void scheduleUpdateFunction(void* owner, std::function<void(float)> fn, int priority);
    // Stops owner's per-frame function.
    void unscheduleUpdateFunction(void* owner);

    // Interval timer of target under key (interval 0: every frame). Its first tick only arms it;
    // later it fires at most once a frame with the time accumulated since its last run. The first
    // run waits for delay instead of the interval; repeat is the runs after the first (UINT_MAX
    // forever). Scheduling a key that is already scheduled only changes its interval.
    void schedule(TimerCallback callback, Node* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    // Stops the timer of target under key, if there is one.
    void unschedule(const std::string& key, Node* target);
    // Removes the target's update and all its timers.
    void unscheduleAllForTarget(Node* target);
    // Removes every update, function and timer.
    void unscheduleAll();
    // True while target has a timer under key.
    bool isScheduled(const std::string& key, Node* target) const;

    // A paused target keeps its update and timers, but they don't tick (nor accumulate time).
    void pauseTarget(Node* target);
    // Lets a paused target tick again.
    void resumeTarget(Node* target);

    // One tick: updates, then timers.
    void update(float dt);

private:
    struct UpdateEntry;
    struct TimerEntry;

    void addPendingEntries();
    void runUpdates(float dt);
    void runTimers(float dt);
    void fireTimer(TimerEntry& timer, float dt);
    void removeUpdate(const void* owner);
    void removeTimer(TimerEntry* timer);
    void removeDeadEntries();
    TimerEntry* findTimer(const std::string& key, Node* target) const;
    void setTargetPaused(Node* target, bool paused);

    std::vector<std::unique_ptr<UpdateEntry>> updates_;                   // sorted by (priority, order)
    std::vector<std::unique_ptr<UpdateEntry>> pendingUpdates_;            // added since the last tick began
    std::vector<std::unique_ptr<TimerEntry>> timers_;                     // in insertion order
    std::vector<std::unique_ptr<TimerEntry>> pendingTimers_;              // added since the last tick began
    std::unordered_map<const void*, UpdateEntry*> updateByOwner_;         // live update of a node or owner
    std::unordered_map<Node*, std::vector<TimerEntry*>> timersByTarget_;  // live timers of a node
    unsigned long long nextOrder_ = 0;  // insertion stamp that breaks priority ties
    bool hasDead_ = false;              // some entry waits to be freed
    bool ticking_ = false;              // inside update: entries are only marked dead
};

}  // namespace stage
