#pragma once
// Actions that happen at once: show, hide, remove the node, call a function. An instant action
// acts on its first step and is then done; inside a sequence it acts exactly when the actions
// before it have elapsed, and only once.
//
// Call-func actions own their callback's target until the action goes away, so the target is
// still there when the call comes. Every create() returns an autoreleased action.

#include "engine/Action.h"
#include "engine/Callback.h"

namespace engine {

class ActionInstant : public FiniteTimeAction {
 public:
    bool isDone() const override { return true; }
    // Acts through update(1).
    void step(float dt) override;

 protected:
    ActionInstant() = default;
};

class Show : public ActionInstant {
 public:
    static Show* create();
    Action* clone() const override;
    void update(float t) override;
};

class Hide : public ActionInstant {
 public:
    static Hide* create();
    Action* clone() const override;
    void update(float t) override;
};

// Removes the node from its parent (with or without clean-up).
class RemoveSelf : public ActionInstant {
 public:
    static RemoveSelf* create(bool cleanup = true);
    explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}
    Action* clone() const override;
    void update(float t) override;

 private:
    bool cleanup_;
};

// Calls a function with no arguments.
class CallFunc : public ActionInstant {
 public:
    static CallFunc* create(const CallFuncCallback& callback);
    template <class T, class C>
    static CallFunc* create(T* target, void (C::*method)()) {
        return create(CallFuncCallback(target, method));
    }
    explicit CallFunc(const CallFuncCallback& callback) : callback_(callback.retaining()) {}
    Action* clone() const override;
    void update(float t) override;

 protected:
    CallFuncCallback callback_;
};

// Calls a function with the node the action runs on.
class CallFuncN : public ActionInstant {
 public:
    static CallFuncN* create(const CallFuncNCallback& callback);
    template <class T, class C>
    static CallFuncN* create(T* target, void (C::*method)(Node*)) {
        return create(CallFuncNCallback(target, method));
    }
    explicit CallFuncN(const CallFuncNCallback& callback) : callback_(callback.retaining()) {}
    Action* clone() const override;
    void update(float t) override;

 private:
    CallFuncNCallback callback_;
};

// Calls a function with the node the action runs on and the caller's data (not owned).
class CallFuncND : public ActionInstant {
 public:
    static CallFuncND* create(const CallFuncNDCallback& callback, void* data);
    template <class T, class C>
    static CallFuncND* create(T* target, void (C::*method)(Node*, void*), void* data) {
        return create(CallFuncNDCallback(target, method), data);
    }
    CallFuncND(const CallFuncNDCallback& callback, void* data)
        : callback_(callback.retaining()), data_(data) {}
    Action* clone() const override;
    void update(float t) override;

 private:
    CallFuncNDCallback callback_;
    void* data_;
};

}  // namespace engine
