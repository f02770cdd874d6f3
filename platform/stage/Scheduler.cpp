// Per-frame updates and interval timers.
#include "Scheduler.h"

#include <algorithm>

namespace stage {

// A per-frame update of a node (node set) or of another object (fn set).
struct Scheduler::UpdateEntry {
    const void* owner = nullptr;    // key in updateByOwner_
    Node* node = nullptr;           // node whose update() runs, or null
    std::function<void(float)> fn;  // function that runs when node is null
    int priority = 0;               // lower runs first
    unsigned long long order = 0;   // insertion stamp for ties
    bool paused = false;            // skipped while set
    bool dead = false;              // unscheduled; freed after the tick
};

// An interval timer or one-shot of a node.
struct Scheduler::TimerEntry {
    Node* target = nullptr;  // node the callback belongs to (not retained)
    std::string key;         // name within the target
    TimerCallback callback;  // what runs
    float interval = 0;      // seconds between runs (0: every frame)
    float delay = 0;         // seconds before the first run (0: the interval)
    unsigned repeat = 0;     // runs after the first (UINT_MAX forever)
    unsigned runs = 0;       // runs so far
    float elapsed = 0;       // seconds since arming or the last run
    bool armed = false;      // the first tick has passed
    bool paused = false;     // skipped while set (time doesn't accumulate)
    bool dead = false;       // unscheduled; freed after the tick
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::scheduleUpdate(Node* target, int priority, bool paused) {
    if (!target || updateByOwner_.count(target)) return;
    auto entry = std::make_unique<UpdateEntry>();
    entry->owner = target;
    entry->node = target;
    entry->priority = priority;
    entry->order = nextOrder_++;
    entry->paused = paused;
    updateByOwner_[target] = entry.get();
    pendingUpdates_.push_back(std::move(entry));
}

void Scheduler::unscheduleUpdate(Node* target) {
    removeUpdate(target);
}

void Scheduler::scheduleUpdateFunction(void* owner, std::function<void(float)> fn, int priority) {
    if (!owner || !fn || updateByOwner_.count(owner)) return;
    auto entry = std::make_unique<UpdateEntry>();
    entry->owner = owner;
    entry->fn = std::move(fn);
    entry->priority = priority;
    entry->order = nextOrder_++;
    updateByOwner_[owner] = entry.get();
    pendingUpdates_.push_back(std::move(entry));
}

void Scheduler::unscheduleUpdateFunction(void* owner) {
    removeUpdate(owner);
}

void Scheduler::schedule(TimerCallback callback, Node* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    if (!target || !callback) return;
    if (TimerEntry* existing = findTimer(key, target)) {
        existing->interval = std::max(0.0f, interval);
        return;
    }
    auto timer = std::make_unique<TimerEntry>();
    timer->target = target;
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    timer->repeat = repeat;
    timer->paused = paused;
    timersByTarget_[target].push_back(timer.get());
    pendingTimers_.push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, Node* target) {
    if (TimerEntry* timer = findTimer(key, target)) removeTimer(timer);
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    removeUpdate(target);
    auto it = timersByTarget_.find(target);
    if (it == timersByTarget_.end()) return;
    for (TimerEntry* timer : it->second) timer->dead = true;
    timersByTarget_.erase(it);
    hasDead_ = true;
}

void Scheduler::unscheduleAll() {
    for (auto* list : {&updates_, &pendingUpdates_})
        for (auto& entry : *list) entry->dead = true;
    for (auto* list : {&timers_, &pendingTimers_})
        for (auto& timer : *list) timer->dead = true;
    updateByOwner_.clear();
    timersByTarget_.clear();
    hasDead_ = true;
    if (!ticking_) removeDeadEntries();
}

bool Scheduler::isScheduled(const std::string& key, Node* target) const {
    return findTimer(key, target);
}

void Scheduler::pauseTarget(Node* target) {
    setTargetPaused(target, true);
}

void Scheduler::resumeTarget(Node* target) {
    setTargetPaused(target, false);
}

void Scheduler::update(float dt) {
    ticking_ = true;
    addPendingEntries();
    runUpdates(dt);
    runTimers(dt);
    ticking_ = false;
    removeDeadEntries();
}

void Scheduler::addPendingEntries() {
    if (!pendingUpdates_.empty()) {
        auto byPriority = [](const std::unique_ptr<UpdateEntry>& a, const std::unique_ptr<UpdateEntry>& b) {
            return a->priority != b->priority ? a->priority < b->priority : a->order < b->order;
        };
        size_t oldCount = updates_.size();
        for (auto& entry : pendingUpdates_) updates_.push_back(std::move(entry));
        pendingUpdates_.clear();
        std::sort(updates_.begin() + oldCount, updates_.end(), byPriority);
        std::inplace_merge(updates_.begin(), updates_.begin() + oldCount, updates_.end(), byPriority);
    }
    for (auto& timer : pendingTimers_) timers_.push_back(std::move(timer));
    pendingTimers_.clear();
}

void Scheduler::runUpdates(float dt) {
    // Entries added meanwhile wait in pendingUpdates_, so the vector doesn't move under us.
    for (size_t i = 0, n = updates_.size(); i < n; ++i) {
        UpdateEntry& entry = *updates_[i];
        if (entry.dead || entry.paused) continue;
        if (!entry.node) {
            entry.fn(dt);
            continue;
        }
        // Keeps the node alive if its update removes it from the scene.
        Node* node = entry.node;
        node->retain();
        node->update(dt);
        node->release();
    }
}

void Scheduler::runTimers(float dt) {
    for (size_t i = 0, n = timers_.size(); i < n; ++i) {
        TimerEntry& timer = *timers_[i];
        if (timer.dead || timer.paused) continue;
        if (!timer.armed) {
            timer.armed = true;
            continue;
        }
        timer.elapsed += dt;
        float due = (timer.runs == 0 && timer.delay > 0) ? timer.delay : timer.interval;
        if (timer.elapsed >= due) fireTimer(timer, timer.elapsed);
    }
}

void Scheduler::fireTimer(TimerEntry& timer, float elapsed) {
    timer.elapsed = 0;
    // The last run unschedules first, so its callback may schedule the same key anew.
    if (timer.repeat != UINT_MAX && timer.runs >= timer.repeat) removeTimer(&timer);
    ++timer.runs;
    Node* target = timer.target;
    target->retain();
    timer.callback(elapsed);  // the entry outlives this call even if it is unscheduled
    target->release();
}

void Scheduler::removeUpdate(const void* owner) {
    auto it = updateByOwner_.find(owner);
    if (it == updateByOwner_.end()) return;
    it->second->dead = true;
    updateByOwner_.erase(it);
    hasDead_ = true;
}

void Scheduler::removeTimer(TimerEntry* timer) {
    timer->dead = true;
    hasDead_ = true;
    auto it = timersByTarget_.find(timer->target);
    if (it == timersByTarget_.end()) return;
    std::erase(it->second, timer);
    if (it->second.empty()) timersByTarget_.erase(it);
}

void Scheduler::removeDeadEntries() {
    if (!hasDead_) return;
    auto isDead = [](const auto& entry) { return entry->dead; };
    std::erase_if(updates_, isDead);
    std::erase_if(pendingUpdates_, isDead);
    std::erase_if(timers_, isDead);
    std::erase_if(pendingTimers_, isDead);
    hasDead_ = false;
}

Scheduler::TimerEntry* Scheduler::findTimer(const std::string& key, Node* target) const {
    auto it = timersByTarget_.find(target);
    if (it == timersByTarget_.end()) return nullptr;
    for (TimerEntry* timer : it->second)
        if (timer->key == key) return timer;
    return nullptr;
}

void Scheduler::setTargetPaused(Node* target, bool paused) {
    if (auto it = updateByOwner_.find(target); it != updateByOwner_.end()) it->second->paused = paused;
    if (auto it = timersByTarget_.find(target); it != timersByTarget_.end())
        for (TimerEntry* timer : it->second) timer->paused = paused;
}

}  // namespace stage
