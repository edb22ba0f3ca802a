/*
 * Steps running actions once per frame, grouped by the node they act on. entries_ owns one entry
 * per target in stepping order, while byTarget_ points into the same entries for look-up, so the
 * two must change together. While update() runs, removals only mark slots and additions are only
 * appended, which keeps the indexes of the loops valid; compact() then drops what was marked.
 * Outside an update, removals take effect at once.
 */
#include "engine/ActionManager.h"

#include <algorithm>

#include "engine/Action.h"
#include "engine/Node.h"

namespace engine {

struct ActionManager::Slot {
    RefPtr<Action> action;
    bool removed = false;
    bool fresh = false;  // added during the current update: first stepped on the next frame
};

// The strong reference in hold keeps the node alive as long as it has an entry, so the raw pointer
// used as map key stays valid.
struct ActionManager::Entry {
    Node* target = nullptr;
    RefPtr<Node> hold;
    bool paused = false;
    std::size_t index = 0;  // its place in entries_
    std::vector<Slot> actions;

    // True also when slots remain but all are marked removed, as happens during an update.
    bool empty() const {
        return std::all_of(actions.begin(), actions.end(), [](const Slot& s) { return s.removed; });
    }
};

namespace {
// Hands a reference to the autorelease pool: a target or action may be the object whose code is
// on the stack when the manager lets go of it.
template <class T>
void releaseLater(RefPtr<T>& ref) {
    if (T* object = ref.get()) {
        // The extra retain comes before the reset so that the count cannot reach zero here;
        // autorelease() later gives it back.
        object->retain();
        ref.reset();
        object->autorelease();
    }
}
}  // namespace

ActionManager* ActionManager::create() {
    return makeAutoreleased<ActionManager>();
}

// Defined here because destroying the owned entries needs the complete Entry type.
ActionManager::ActionManager() = default;
ActionManager::~ActionManager() = default;

ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

// Returns false for a null argument or an action already live on this target. A slot marked
// removed doesn't count, so an action can be added again in the same update. The paused argument
// matters only for a new entry; an existing one keeps its state.
bool ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return false;
    // One look-up finds the target's entry or makes its place.
    auto [found, added] = byTarget_.try_emplace(target, nullptr);
    Entry* entry = found->second;
    if (!added) {
        for (const Slot& slot : entry->actions) {
            if (!slot.removed && slot.action.get() == action) return false;
        }
    } else {
        auto created = std::make_unique<Entry>();
        created->target = target;
        created->hold = RefPtr<Node>(target);
        created->paused = paused;
        // Taken before the push_back, so it equals the position the entry is about to get.
        created->index = entries_.size();
        entry = created.get();
        entries_.push_back(std::move(created));
        found->second = entry;
    }
    Slot slot;
    slot.action = RefPtr<Action>(action);
    slot.fresh = updating_;
    entry->actions.push_back(std::move(slot));
    action->startWithTarget(target);
    return true;
}

void ActionManager::removeSlot(Entry& entry, std::size_t index) {
    Slot& slot = entry.actions[index];
    if (slot.removed) return;
    slot.removed = true;
    // Erasing now would shift the slots update() is walking through, so the mark is left for
    // compact().
    if (updating_) {
        dirty_ = true;
        return;
    }
    releaseLater(slot.action);
    entry.actions.erase(entry.actions.begin() + static_cast<std::ptrdiff_t>(index));
    removeEntryIfEmpty(&entry);
}

// The emptied entry leaves a hole at its index, so that the others keep their order (the order in
// which targets are stepped); holes are closed once they are half of the list, which keeps a
// removal constant in time on average.
void ActionManager::removeEntryIfEmpty(Entry* entry) {
    if (!entry->empty() || updating_) return;
    // Checks that the entry still sits at its recorded index before anything is released.
    if (entry->index >= entries_.size() || entries_[entry->index].get() != entry) return;
    byTarget_.erase(entry->target);
    for (Slot& slot : entry->actions) releaseLater(slot.action);
    releaseLater(entry->hold);
    entries_[entry->index].reset();
    // With 4 entries, the first two removals leave holes (2 and 4 are not above 4); the third
    // gives 6 > 4 and closes them.
    if (++holes_ * 2 > entries_.size()) closeHoles();
}

void ActionManager::closeHoles() {
    entries_.erase(std::remove(entries_.begin(), entries_.end(), nullptr), entries_.end());
    // Entries move down but keep their addresses, so byTarget_ stays valid and only the stored
    // indexes need renewing.
    for (std::size_t i = 0; i < entries_.size(); ++i) entries_[i]->index = i;
    holes_ = 0;
}

void ActionManager::removeAllActions() {
    // Targets are copied first because a removal can close holes and shift entries_ under a
    // running loop.
    std::vector<Node*> targets;
    for (const auto& entry : entries_) {
        if (entry) targets.push_back(entry->target);
    }
    for (Node* target : targets) removeAllActionsFromTarget(target);
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    for (Slot& slot : entry->actions) slot.removed = true;
    if (updating_) {
        dirty_ = true;
        return;
    }
    removeEntryIfEmpty(entry);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Entry* entry = find(action->originalTarget());
    if (!entry) return;
    for (std::size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i].action.get() == action && !entry->actions[i].removed) {
            removeSlot(*entry, i);
            return;
        }
    }
}

// Removes only the first live match in the order of adding; others with the same tag stay.
void ActionManager::removeActionByTag(int tag, const Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    for (std::size_t i = 0; i < entry->actions.size(); ++i) {
        const Slot& slot = entry->actions[i];
        if (!slot.removed && slot.action->tag() == tag) {
            removeSlot(*entry, i);
            return;
        }
    }
}

Action* ActionManager::actionByTag(int tag, const Node* target) const {
    Entry* entry = find(target);
    if (!entry) return nullptr;
    for (const Slot& slot : entry->actions) {
        if (!slot.removed && slot.action->tag() == tag) return slot.action.get();
    }
    return nullptr;
}

std::size_t ActionManager::runningActionCount(const Node* target) const {
    Entry* entry = find(target);
    if (!entry) return 0;
    return static_cast<std::size_t>(std::count_if(entry->actions.begin(), entry->actions.end(),
                                                  [](const Slot& s) { return !s.removed; }));
}

// Skips holes as well as entries whose actions are all marked but not yet compacted.
std::size_t ActionManager::targetCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return e && !e->empty(); }));
}

// Has no effect on a target without an entry, and the request isn't remembered for later.
void ActionManager::pauseTarget(const Node* target) {
    if (Entry* entry = find(target)) entry->paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
    if (Entry* entry = find(target)) entry->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Entry* entry = find(target);
    return entry && entry->paused;
}

void ActionManager::update(float dt) {
    // A nested call from within a step returns at once.
    if (updating_) return;
    updating_ = true;
    // Entries appended during the loop lie beyond this count and wait for the next frame.
    std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry* entry = entries_[i].get();
        if (!entry) continue;
        std::size_t actions = entry->actions.size();
        // Pausing is checked before each action, so a step that pauses its own target also holds
        // back the target's remaining actions.
        for (std::size_t j = 0; j < actions && !entry->paused; ++j) {
            if (entry->actions[j].removed || entry->actions[j].fresh) continue;
            // The slot keeps the action alive across the step without a retain of its own: during
            // the update a stopped or removed action is only marked, and let go in compact().
            Action* action = entry->actions[j].action.get();
            action->step(dt);
            // The slot is indexed afresh because the step may have added an action and reallocated
            // the vector. If the step removed this action, stop() isn't called here.
            if (!entry->actions[j].removed && action->isDone()) {
                action->stop();
                entry->actions[j].removed = true;
                dirty_ = true;
            }
        }
    }
    updating_ = false;
    compact();
}

void ActionManager::compact() {
    // Runs even when nothing was removed, or actions added during the update would never be
    // stepped.
    for (auto& entry : entries_) {
        if (!entry) continue;
        for (Slot& slot : entry->actions) slot.fresh = false;
    }
    if (!dirty_) return;
    dirty_ = false;
    for (auto& entry : entries_) {
        if (!entry) continue;
        auto& actions = entry->actions;
        for (Slot& slot : actions) {
            if (slot.removed) releaseLater(slot.action);
        }
        actions.erase(std::remove_if(actions.begin(), actions.end(), [](const Slot& s) { return s.removed; }),
                      actions.end());
        if (actions.empty()) {
            byTarget_.erase(entry->target);
            releaseLater(entry->hold);
            entry.reset();
        }
    }
    // Also resets holes_, which doesn't count the entries just emptied above.
    closeHoles();
}

}  // namespace engine
