// The action manager: runs every node's actions once a frame.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace stage {

class Action;
class Node;

// Steps actions per target in the order targets got their first action, and each target's actions
// in the order they were added. A target with actions is retained, so an action may remove or
// release its own target. Anything may be added or removed while it steps: removed actions don't
// step again, added ones start with the next update.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts action on target; paused applies when the target has no actions yet (off stage).
    void addAction(Action* action, Node* target, bool paused);
    // Stops and removes every action of every target.
    void removeAllActions();
    // Stops and removes every action of target.
    void removeAllActionsFromTarget(Node* target);
    // Stops and removes one action (found through its target).
    void removeAction(Action* action);
    // Stops and removes the first action of target with tag.
    void removeActionByTag(int tag, Node* target);
    // The first running action of target with tag, or null.
    Action* getActionByTag(int tag, Node* target) const;
    size_t numberOfRunningActionsInTarget(Node* target) const;
    // A paused target keeps its actions but they don't step.
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    // Steps every action of every unpaused target by dt seconds; finished actions are removed.
    void update(float dt);

private:
    struct Entry;
    struct Busy;

    Entry* find(Node* target) const;
    void stepEntry(Entry& entry, float dt);
    void removeSlot(Entry& entry, size_t index);
    void dropEntryIfEmpty(Entry& entry);
    void compact();

    std::vector<std::unique_ptr<Entry>> entries_;      // in order of each target's first action
    std::unordered_map<Node*, Entry*> entryByTarget_;  // live entry of a target
    int busy_ = 0;                                     // calls under way: slots are only nulled
    bool updating_ = false;                            // inside update
};

}  // namespace stage
