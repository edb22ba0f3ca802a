/*
 * Routes the keyboard between the registered delegates and the platform. A delegate is registered
 * from construction to destruction; at most one is held in attached_ and gets the keys, while
 * keyboard notices go to the whole list. Callbacks may re-enter and change the list or attached_,
 * so state is updated before calling out and checked again afterwards.
 */
#include "engine/IME.h"

#include <algorithm>

#include "engine/Trace.h"

namespace engine {

IMEDelegate::IMEDelegate() {
    // Using instance() here also completes the dispatcher's construction before that of a delegate
    // with static lifetime, so the dispatcher is destroyed later and still exists for the
    // destructor below.
    IMEDispatcher::instance().addDelegate(this);
}

IMEDelegate::~IMEDelegate() {
    IMEDispatcher::instance().removeDelegate(this);
}

bool IMEDelegate::attachWithIME() {
    return IMEDispatcher::instance().attachDelegateWithIME(this);
}

bool IMEDelegate::detachWithIME() {
    return IMEDispatcher::instance().detachDelegateWithIME(this);
}

bool IMEDelegate::isAttachedWithIME() const {
    return IMEDispatcher::instance().attachedDelegate() == this;
}

IMEDispatcher& IMEDispatcher::instance() {
    static IMEDispatcher dispatcher;
    return dispatcher;
}

bool IMEDispatcher::isRegistered(const IMEDelegate* delegate) const {
    // Compares addresses without dereferencing, so it may be asked about a delegate that has
    // already been destroyed.
    return std::find(delegates_.begin(), delegates_.end(), delegate) != delegates_.end();
}

void IMEDispatcher::addDelegate(IMEDelegate* delegate) {
    if (delegate && !isRegistered(delegate)) delegates_.push_back(delegate);
}

void IMEDispatcher::removeDelegate(IMEDelegate* delegate) {
    delegates_.erase(std::remove(delegates_.begin(), delegates_.end(), delegate), delegates_.end());
    if (attached_ == delegate) {
        // The delegate is going away (possibly mid-destruction): no callbacks, just close.
        attached_ = nullptr;
        trace::emit("keyboard_closed");
        if (platform_) platform_->closeKeyboard();
    }
}

bool IMEDispatcher::attachDelegateWithIME(IMEDelegate* delegate) {
    if (!delegate || !isRegistered(delegate)) return false;
    if (attached_ == delegate) return true;
    if (attached_) {
        IMEDelegate* previous = attached_;
        // Both sides are asked before anything changes, so a refusal by either leaves the previous
        // delegate attached.
        if (!previous->canDetachWithIME()) return false;
        if (!delegate->canAttachWithIME()) return false;
        attached_ = nullptr;
        previous->didDetachWithIME();
    } else if (!delegate->canAttachWithIME()) {
        return false;
    }
    // didDetachWithIME of the previous delegate may have removed this one.
    if (!isRegistered(delegate)) return false;
    // Set before the callback, so isAttachedWithIME() is already true inside didAttachWithIME().
    attached_ = delegate;
    delegate->didAttachWithIME();
    // On a switch the keyboard stays up; the platform is told again (the new field may differ
    // in whether it is secure).
    if (attached_ == delegate) {
        const bool secure = delegate->isSecureTextEntry();
        trace::emit("keyboard_opened", {{"secure", secure}});
        if (platform_) platform_->openKeyboard(secure);
    }
    // Read afresh, because the callback may have detached this delegate or attached another.
    return attached_ == delegate;
}

bool IMEDispatcher::detachDelegateWithIME(IMEDelegate* delegate) {
    if (!delegate || attached_ != delegate) return false;
    if (!delegate->canDetachWithIME()) return false;
    attached_ = nullptr;
    delegate->didDetachWithIME();
    trace::emit("keyboard_closed");
    if (platform_) platform_->closeKeyboard();
    return true;
}

void IMEDispatcher::dispatchInsertText(const std::string& text) {
    if (attached_ && !text.empty()) attached_->insertText(text);
}

void IMEDispatcher::dispatchDeleteBackward() {
    if (attached_) attached_->deleteBackward();
}

std::string IMEDispatcher::contentText() const {
    return attached_ ? attached_->contentText() : std::string();
}

template <class F>
void IMEDispatcher::notifyAll(F&& notify) {
    // A copy, so that delegates may come and go while they are told; one that went is skipped.
    const std::vector<IMEDelegate*> delegates = delegates_;
    for (IMEDelegate* d : delegates) {
        if (isRegistered(d)) notify(d);
    }
}

void IMEDispatcher::dispatchKeyboardWillShow(KeyboardNotificationInfo& info) {
    // Stored before the delegates are told, so one that reads keyboardRect() during the notice
    // sees the new rectangle.
    keyboardRect_ = info.end;
    notifyAll([&](IMEDelegate* d) { d->keyboardWillShow(info); });
}

void IMEDispatcher::dispatchKeyboardDidShow(KeyboardNotificationInfo& info) {
    keyboardRect_ = info.end;
    notifyAll([&](IMEDelegate* d) { d->keyboardDidShow(info); });
}

void IMEDispatcher::dispatchKeyboardWillHide(KeyboardNotificationInfo& info) {
    // The rectangle is kept while the keyboard is leaving; dispatchKeyboardDidHide() empties it.
    notifyAll([&](IMEDelegate* d) { d->keyboardWillHide(info); });
}

void IMEDispatcher::dispatchKeyboardDidHide(KeyboardNotificationInfo& info) {
    keyboardRect_ = Rect();
    notifyAll([&](IMEDelegate* d) { d->keyboardDidHide(info); });
}

}  // namespace engine
