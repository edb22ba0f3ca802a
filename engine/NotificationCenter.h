#pragma once
// Named notifications: one part of the program posts a name (with an optional object) and every
// observer registered for that name is called. Observers are identified by their target and the
// name; a target observes a name at most once.
//
// Lifetime: targets are NOT retained. An observer must remove itself (removeObserver or
// removeAllObservers) before its target is destroyed. As a safety net, an observer whose target
// has already been destroyed is never called; its entry is dropped.
//
// Changes during a post are safe: an observer removed during a post (by itself or by another
// observer) is not called afterwards in that post and its target is not touched again; an
// observer added during a post is first called by the next post. Posting from inside an observer
// is allowed.
//
// Thread: the GL thread only.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"

namespace engine {

class NotificationCenter {
 public:
    // Receives the object given to postNotification (may be null).
    using Callback = std::function<void(Ref* object)>;

    // The process's notification centre.
    static NotificationCenter& instance();

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // Registers callback for name on behalf of target. Refused (false) for a null target, an
    // empty callback, or when target already observes name (the first registration stays).
    bool addObserver(Ref* target, Callback callback, const std::string& name);

    // The same with a member function of the target.
    template <class T>
    bool addObserver(T* target, void (T::*method)(Ref*), const std::string& name) {
        if (!target || !method) return false;
        return addObserver(
            target, [target, method](Ref* object) { (target->*method)(object); }, name);
    }

    // Removes target's observer of name; true when there was one.
    bool removeObserver(Ref* target, const std::string& name);
    // Removes every observer of target; returns how many were removed.
    std::size_t removeAllObservers(Ref* target);

    // Calls, in registration order, every observer of name registered before this call, with
    // object. The object is retained while the observers run. Emits a "notification" trace
    // event (name, the number of observers).
    void postNotification(const std::string& name, Ref* object = nullptr);

    bool isObserving(Ref* target, const std::string& name);
    // Observers whose targets are alive.
    std::size_t observerCount();

 private:
    struct Observer;
    void dropDeadObservers();

    std::vector<std::shared_ptr<Observer>> observers_;
};

}  // namespace engine
