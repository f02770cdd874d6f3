// The action manager.
#include "ActionManager.h"

#include <algorithm>

#include "Action.h"
#include "Node.h"

namespace stage {

// The actions of one target. Slots of removed actions are nulled while the manager steps and
// compacted afterwards, so indices stay valid during a step.
struct ActionManager::Entry {
    RefPtr<Node> target;                  // kept alive while it has actions
    std::vector<RefPtr<Action>> actions;  // in order of addition; null: removed
    size_t live = 0;                      // non-null slots
    bool paused = false;                  // actions don't step
};

// Held by every call that may release actions or targets: their destructors may call back into
// the manager, so entries are only freed when the outermost call returns.
struct ActionManager::Busy {
    ActionManager& manager;  // the manager being changed
    explicit Busy(ActionManager& m) : manager(m) { ++manager.busy_; }
    ~Busy() {
        if (--manager.busy_ == 0) manager.compact();
    }
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    ++busy_;  // never compacts: the entries go with the manager
    removeAllActions();
}

ActionManager::Entry* ActionManager::find(Node* target) const {
    auto it = entryByTarget_.find(target);
    return it == entryByTarget_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Entry* entry = find(target);
    if (!entry) {
        entries_.push_back(std::make_unique<Entry>());
        entry = entries_.back().get();
        entry->target = target;
        entry->paused = paused;
        entryByTarget_[target] = entry;
    }
    entry->actions.emplace_back(action);
    ++entry->live;
    action->startWithTarget(target);
}

// Stops a running action, empties its slot and, when it was the last, forgets the target.
void ActionManager::removeSlot(Entry& entry, size_t index) {
    RefPtr<Action> action = std::move(entry.actions[index]);
    entry.actions[index] = nullptr;
    --entry.live;
    if (action->getTarget()) action->stop();
    dropEntryIfEmpty(entry);
}

void ActionManager::dropEntryIfEmpty(Entry& entry) {
    if (entry.live > 0 || !entry.target) return;
    entryByTarget_.erase(entry.target.get());
    // Moved out first: the node's destructor may call back into the manager.
    RefPtr<Node> target = std::move(entry.target);
}

void ActionManager::compact() {
    for (auto& entry : entries_) {
        std::erase_if(entry->actions, [](const RefPtr<Action>& action) { return !action; });
    }
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& entry) { return !entry->target; });
}

void ActionManager::removeAllActions() {
    Busy busy(*this);
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i]->target) removeAllActionsFromTarget(entries_[i]->target.get());
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    Busy busy(*this);
    for (size_t i = 0; i < entry->actions.size() && entry->target; ++i) {
        if (entry->actions[i]) removeSlot(*entry, i);
    }
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Entry* entry = find(action->getOriginalTarget());
    if (!entry) return;
    Busy busy(*this);
    for (size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i] == action) return removeSlot(*entry, i);
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    Busy busy(*this);
    for (size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i] && entry->actions[i]->getTag() == tag) return removeSlot(*entry, i);
    }
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
    Entry* entry = find(target);
    if (!entry) return nullptr;
    for (const RefPtr<Action>& action : entry->actions) {
        if (action && action->getTag() == tag) return action.get();
    }
    return nullptr;
}

size_t ActionManager::numberOfRunningActionsInTarget(Node* target) const {
    Entry* entry = find(target);
    return entry ? entry->live : 0;
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* entry = find(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* entry = find(target)) entry->paused = false;
}

// Steps the actions the target had when its turn came; each is held while it steps, so it may
// remove itself, its target or anything else.
void ActionManager::stepEntry(Entry& entry, float dt) {
    RefPtr<Node> keep = entry.target;
    size_t count = entry.actions.size();
    for (size_t i = 0; i < count && entry.target && !entry.paused; ++i) {
        RefPtr<Action> action = entry.actions[i];
        if (!action) continue;
        action->step(dt);
        if (entry.actions[i] == action.get() && action->isDone()) removeSlot(entry, i);
    }
}

void ActionManager::update(float dt) {
    // A nested update (from inside an action) would see half-stepped state: ignore it.
    if (updating_) return;
    Busy busy(*this);
    updating_ = true;
    size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& entry = *entries_[i];
        if (entry.target && !entry.paused) stepEntry(entry, dt);
    }
    updating_ = false;
}

}  // namespace stage
