/*
 * Carries out changes that take no time. A step calls update(1), and the update methods ignore the
 * progress value, so each call acts in full; acting only once is up to whoever drives the action,
 * which sees isDone() true from the start. Clones carry the same parameters and tag.
 */
#include "engine/ActionInstant.h"

#include "engine/Node.h"

namespace engine {

void ActionInstant::step(float) {
    update(1);
}

Show* Show::create() {
    return makeAutoreleased<Show>();
}

Action* Show::clone() const {
    Show* copy = create();
    copy->setTag(tag_);
    return copy;
}

void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() {
    return makeAutoreleased<Hide>();
}

Action* Hide::clone() const {
    Hide* copy = create();
    copy->setTag(tag_);
    return copy;
}

void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    // cleanup is only stored here and reaches removeFromParent when the action acts.
    return makeAutoreleased<RemoveSelf>(cleanup);
}

Action* RemoveSelf::clone() const {
    RemoveSelf* copy = create(cleanup_);
    copy->setTag(tag_);
    return copy;
}

void RemoveSelf::update(float) {
    // The node stays alive until the end of the frame (removal autoreleases it).
    if (target_) target_->removeFromParent(cleanup_);
}

CallFunc* CallFunc::create(const CallFuncCallback& callback) {
    // The constructor keeps a retaining copy of the callback, which holds its target for the
    // action's lifetime.
    return makeAutoreleased<CallFunc>(callback);
}

Action* CallFunc::clone() const {
    CallFunc* copy = create(callback_);
    copy->setTag(tag_);
    return copy;
}

void CallFunc::update(float) {
    // A copy: the call may destroy this action (its node stops all actions, a clone replaces it).
    CallFuncCallback callback = callback_;
    callback();
}

CallFuncN* CallFuncN::create(const CallFuncNCallback& callback) {
    return makeAutoreleased<CallFuncN>(callback);
}

Action* CallFuncN::clone() const {
    CallFuncN* copy = create(callback_);
    copy->setTag(tag_);
    return copy;
}

void CallFuncN::update(float) {
    // Copied for the same reason as in CallFunc::update.
    CallFuncNCallback callback = callback_;
    callback(target_);
}

CallFuncND* CallFuncND::create(const CallFuncNDCallback& callback, void* data) {
    return makeAutoreleased<CallFuncND>(callback, data);
}

Action* CallFuncND::clone() const {
    // The pointer is copied, not what it points to: all clones share the caller's data, which must
    // outlive the last call.
    CallFuncND* copy = create(callback_, data_);
    copy->setTag(tag_);
    return copy;
}

void CallFuncND::update(float) {
    CallFuncNDCallback callback = callback_;
    callback(target_, data_);
}

}  // namespace engine
