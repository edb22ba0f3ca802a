/*
 * Delivers the back key to a list of delegates that may change during delivery. Removal marks an
 * entry and gives up its hold at once, but while a key is being delivered the entry stays in the
 * list until the outermost delivery ends and sweeps it out.
 */
#include "engine/KeypadDispatcher.h"

#include <algorithm>

#include "engine/Director.h"

namespace engine {

void KeypadDelegate::keyBackClicked() {}

KeypadDispatcher::~KeypadDispatcher() = default;

void KeypadDispatcher::release(Entry& entry) {
    // The delegate may be the object whose code removed it.
    if (Ref* object = entry.hold.get()) {
        // Retaining first and autoreleasing last moves the entry's reference to the autorelease
        // pool; the reset alone could destroy the object.
        object->retain();
        entry.hold.reset();
        object->autorelease();
    }
}

bool KeypadDispatcher::isRegistered(const KeypadDelegate* delegate) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const auto& e) { return e->delegate == delegate && !e->removed; });
}

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
    if (!delegate || isRegistered(delegate)) return;
    auto entry = std::make_shared<Entry>();
    entry->delegate = delegate;
    // A delegate that is not a Ref gets no hold, so its owner must remove it before destroying it.
    if (Ref* object = dynamic_cast<Ref*>(delegate)) entry->hold = RefPtr<Ref>(object);
    entries_.push_back(std::move(entry));
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if ((*it)->delegate != delegate || (*it)->removed) continue;
        (*it)->removed = true;
        release(**it);
        if (dispatching_ == 0) entries_.erase(it);
        return;
    }
}

void KeypadDispatcher::removeAllDelegates() {
    for (auto& entry : entries_) {
        entry->removed = true;
        release(*entry);
    }
    if (dispatching_ == 0) entries_.clear();
}

void KeypadDispatcher::backKeyPressed() {
    if (!Director::instance().isAnimating()) return;
    ++dispatching_;
    std::vector<std::shared_ptr<Entry>> entries = entries_;
    for (const auto& entry : entries) {
        if (!entry->removed) entry->delegate->keyBackClicked();
    }
    // A press raised from inside keyBackClicked takes the count to 2 and its end back to 1, so
    // only the outer press sweeps.
    if (--dispatching_ == 0) {
        entries_.erase(
            std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->removed; }),
            entries_.end());
    }
}

}  // namespace engine
