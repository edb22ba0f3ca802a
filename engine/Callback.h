#pragma once
// Callbacks to engine objects: a target plus one of its member functions, or a plain function.
//
// A callback names its target weakly: once the target is destroyed, calling it does nothing
// (and returns a value-initialised result), so a menu item or an observer can never reach a freed
// object. A pending callback (a timer, a call-func action, a queued reply) owns its target
// instead: `retaining()` gives a copy that keeps the target alive until the copy goes away.
//
// Each callback has an identity (target and key) so that it can be found again, for example to
// unschedule one timer of a target. A member callback's key is its member function; a plain
// function gets a name of the caller's choosing.
//
// GL thread only (weak references are not thread-safe).

#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/Ref.h"

namespace engine {

class Node;

namespace detail {
// The member function's bytes, so that two callbacks naming the same method compare equal.
template <class M>
std::string methodKey(M method) {
    std::string key(sizeof(M) + 2, '\0');
    key[0] = 'm';
    key[1] = ':';
    std::memcpy(&key[2], &method, sizeof(M));
    return key;
}
inline std::string nameKey(const std::string& name) {
    return "n:" + name;
}
}  // namespace detail

template <class Signature>
class Callback;

template <class R, class... Args>
class Callback<R(Args...)> {
 public:
    Callback() = default;

    // A plain function with no target and no key (lambdas convert implicitly).
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Callback> &&
                                                std::is_invocable_r_v<R, F&, Args...>>>
    Callback(F function) : function_(std::move(function)) {}  // NOLINT: implicit by design.

    // target->method(args...). C is the class declaring the method, T the target's class.
    template <class T, class C>
    Callback(T* target, R (C::*method)(Args...)) {
        static_assert(std::is_base_of_v<C, T>, "the method must belong to the target's class");
        static_assert(std::is_base_of_v<Ref, T>, "targets are engine objects");
        if (!target || !method) return;
        bind(target, detail::methodKey(method),
             [target, method](Args... args) -> R { return (static_cast<C*>(target)->*method)(args...); });
    }

    // A plain function identified by (target, name). The function runs only while the target
    // lives; a null target makes it global.
    static Callback named(const std::string& name, std::function<R(Args...)> function,
                          Ref* target = nullptr) {
        Callback callback;
        if (target) {
            callback.bind(target, detail::nameKey(name), std::move(function));
        } else {
            callback.key_ = detail::nameKey(name);
            callback.function_ = std::move(function);
        }
        return callback;
    }

    // A copy that owns its target (a no-op for callbacks without a target).
    Callback retaining() const {
        Callback copy = *this;
        if (Ref* target = weak_.get()) copy.strong_ = RefPtr<Ref>(target);
        return copy;
    }

    R operator()(Args... args) const {
        if (hasTarget_ && !weak_.get()) return R();
        if (!function_) return R();
        return function_(std::forward<Args>(args)...);
    }

    explicit operator bool() const { return static_cast<bool>(function_) && (!hasTarget_ || weak_.get()); }

    // The live target, or null (no target, or the target is gone).
    Ref* target() const { return weak_.get(); }
    // The target this callback was made for, even after it is gone; only for comparisons.
    const Ref* identity() const { return identity_; }
    const std::string& key() const { return key_; }
    bool owning() const { return static_cast<bool>(strong_); }

    bool sameAs(const Callback& other) const { return identity_ == other.identity_ && key_ == other.key_; }

 private:
    void bind(Ref* target, std::string key, std::function<R(Args...)> function) {
        weak_.reset(target);
        identity_ = target;
        hasTarget_ = true;
        key_ = std::move(key);
        function_ = std::move(function);
    }

    std::function<R(Args...)> function_;
    WeakRef<Ref> weak_;
    RefPtr<Ref> strong_;
    const Ref* identity_ = nullptr;
    bool hasTarget_ = false;
    std::string key_;
};

// The signatures the engine calls.
using ScheduleCallback = Callback<void(float)>;           // a timer: seconds since its last call
using MenuCallback = Callback<void(Ref*)>;                // a menu item: the item pressed
using CallFuncCallback = Callback<void()>;                // an action's plain call
using CallFuncNCallback = Callback<void(Node*)>;          // an action's call with its node
using CallFuncNDCallback = Callback<void(Node*, void*)>;  // with its node and the caller's data
using NotificationCallback = Callback<void(Ref*)>;        // a notification: its object or null

}  // namespace engine
