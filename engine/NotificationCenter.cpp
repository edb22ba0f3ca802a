#include "engine/NotificationCenter.h"

#include <algorithm>

#include "engine/Trace.h"

namespace engine {

struct NotificationCenter::Observer {
    // Identity only: never dereferenced, because the target may be gone.
    const Ref* target = nullptr;
    WeakRef<Ref> alive;
    std::string name;
    Callback callback;
    bool removed = false;
};

NotificationCenter& NotificationCenter::instance() {
    static NotificationCenter centre;
    return centre;
}

NotificationCenter::NotificationCenter() = default;
NotificationCenter::~NotificationCenter() = default;

void NotificationCenter::dropDeadObservers() {
    // A destroyed target's address may be reused by a new object; its stale entries must not
    // stand in the way of (or be mistaken for) the new object's observers.
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                    [](const std::shared_ptr<Observer>& o) {
                                        if (o->alive) return false;
                                        o->removed = true;
                                        return true;
                                    }),
                     observers_.end());
}

bool NotificationCenter::addObserver(Ref* target, Callback callback, const std::string& name) {
    if (!target || !callback) return false;
    dropDeadObservers();
    if (isObserving(target, name)) return false;
    auto observer = std::make_shared<Observer>();
    observer->target = target;
    observer->alive.reset(target);
    observer->name = name;
    observer->callback = std::move(callback);
    observers_.push_back(std::move(observer));
    return true;
}

bool NotificationCenter::removeObserver(Ref* target, const std::string& name) {
    dropDeadObservers();
    for (auto it = observers_.begin(); it != observers_.end(); ++it) {
        if ((*it)->target == target && (*it)->name == name) {
            (*it)->removed = true;
            observers_.erase(it);
            return true;
        }
    }
    return false;
}

std::size_t NotificationCenter::removeAllObservers(Ref* target) {
    dropDeadObservers();
    std::size_t before = observers_.size();
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                    [target](const std::shared_ptr<Observer>& o) {
                                        if (o->target != target) return false;
                                        o->removed = true;
                                        return true;
                                    }),
                     observers_.end());
    return before - observers_.size();
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    // The snapshot keeps each entry (and its callback) alive even when the entry is removed
    // while it runs; the removed flag keeps later entries from being called after removal.
    std::vector<std::shared_ptr<Observer>> snapshot;
    for (const auto& o : observers_)
        if (o->name == name && o->alive) snapshot.push_back(o);
    trace::emit("notification", {{"name", name}, {"observers", snapshot.size()}});

    RefPtr<Ref> keep(object);
    bool sawDead = false;
    for (const auto& o : snapshot) {
        if (o->removed) continue;
        if (!o->alive) {
            sawDead = true;
            continue;
        }
        o->callback(object);
    }
    if (sawDead) dropDeadObservers();
}

bool NotificationCenter::isObserving(Ref* target, const std::string& name) {
    for (const auto& o : observers_)
        if (o->target == target && o->name == name && o->alive) return true;
    return false;
}

std::size_t NotificationCenter::observerCount() {
    dropDeadObservers();
    return observers_.size();
}

}  // namespace engine
