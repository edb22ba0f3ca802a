#pragma once
// Runs actions on their nodes. The director's scheduler calls update once per frame, before any
// other update or timer, so an action run from a timer, a touch or another action is first
// stepped on the next frame, with that frame's whole dt.
//
// Targets and actions are retained while actions run. An action removed during a frame (its node
// was cleaned up, or a call-func stopped it) is never stepped again and is released after the
// frame's update; a target whose last action ends is released at the end of the frame.
//
// GL thread only.

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Ref.h"

namespace engine {

class Action;
class Node;

class ActionManager : public Ref {
 public:
    static ActionManager* create();
    ActionManager();

    // Starts action on target (capturing its start values now). paused applies when target has
    // no running actions yet. An action already running is not added again.
    bool addAction(Action* action, Node* target, bool paused);

    void removeAllActions();
    void removeAllActionsFromTarget(const Node* target);
    void removeAction(Action* action);
    // The first running action of target with the tag.
    void removeActionByTag(int tag, const Node* target);
    Action* actionByTag(int tag, const Node* target) const;
    std::size_t runningActionCount(const Node* target) const;
    std::size_t targetCount() const;

    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

 protected:
    ~ActionManager() override;

 private:
    struct Slot;
    struct Entry;

    Entry* find(const Node* target) const;
    void removeSlot(Entry& entry, std::size_t index);
    void removeEntryIfEmpty(Entry* entry);
    void compact();
    void closeHoles();

    std::vector<std::unique_ptr<Entry>> entries_;  // in order of first action; null for a removed one
    std::size_t holes_ = 0;                         // null entries in entries_
    std::unordered_map<const Node*, Entry*> byTarget_;
    bool updating_ = false;
    bool dirty_ = false;
};

}  // namespace engine
