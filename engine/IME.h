#pragma once
// Text input from the platform's keyboard. Text fields are IME delegates: they register with
// the dispatcher when made, and one of them at a time is attached (has the keyboard). The
// platform (on Linux the host, playing the soft keyboard) is told through KeyboardPlatform when
// the keyboard should open or close, and feeds what the user does back through the dispatcher:
// typed text, delete-backward, the return key (a line feed typed on its own), and the
// keyboard's rectangle as it shows and hides.
//
// Notices of the keyboard showing or hiding go to every registered delegate, so a layer can
// move its field above the keyboard. Delegates may attach, detach, register or unregister
// while a notice or a key is being delivered. Each open and close of the keyboard is traced as
// "keyboard_opened" (secure: whether it is a password field) and "keyboard_closed".
//
// GL thread.

#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace engine {

struct KeyboardNotificationInfo {
    Rect begin;  // where the keyboard was (world points)
    Rect end;    // where it will be
    float duration = 0;
};

class IMEDispatcher;

class IMEDelegate {
 public:
    virtual ~IMEDelegate();
    IMEDelegate(const IMEDelegate&) = delete;
    IMEDelegate& operator=(const IMEDelegate&) = delete;

    // Asks for the keyboard; true when this delegate is attached afterwards.
    virtual bool attachWithIME();
    // Gives the keyboard back; true when this delegate is no longer attached.
    virtual bool detachWithIME();
    bool isAttachedWithIME() const;

 protected:
    // Registers with the dispatcher.
    IMEDelegate();

    friend class IMEDispatcher;
    // Whether the delegate agrees to attach / detach now.
    virtual bool canAttachWithIME() { return false; }
    virtual void didAttachWithIME() {}
    virtual bool canDetachWithIME() { return false; }
    virtual void didDetachWithIME() {}
    // Keys, while attached.
    virtual void insertText(const std::string& text) { (void)text; }
    virtual void deleteBackward() {}
    virtual std::string contentText() const { return std::string(); }
    // A password field: the platform masks what it shows of the typing.
    virtual bool isSecureTextEntry() const { return false; }
    // Keyboard notices, to every delegate.
    virtual void keyboardWillShow(KeyboardNotificationInfo& info) { (void)info; }
    virtual void keyboardDidShow(KeyboardNotificationInfo& info) { (void)info; }
    virtual void keyboardWillHide(KeyboardNotificationInfo& info) { (void)info; }
    virtual void keyboardDidHide(KeyboardNotificationInfo& info) { (void)info; }
};

// The platform's side of the keyboard (the host). Not owned by the dispatcher; it must be
// removed (setPlatform(nullptr)) before it is destroyed. Calls come on the GL thread.
class KeyboardPlatform {
 public:
    virtual ~KeyboardPlatform() = default;
    // A delegate was attached: show the keyboard; secure for a password field. The platform
    // then reports the keyboard's rectangle with dispatchKeyboardWillShow / DidShow.
    virtual void openKeyboard(bool secure) = 0;
    // The attached delegate detached: hide the keyboard (and report WillHide / DidHide).
    virtual void closeKeyboard() = 0;
};

class IMEDispatcher {
 public:
    static IMEDispatcher& instance();
    IMEDispatcher(const IMEDispatcher&) = delete;
    IMEDispatcher& operator=(const IMEDispatcher&) = delete;

    void setPlatform(KeyboardPlatform* platform) { platform_ = platform; }
    KeyboardPlatform* platform() const { return platform_; }

    // --- From the platform -----------------------------------------------------------------
    // Text typed as one piece (UTF-8); the return key is "\n". Ignored with nothing attached.
    void dispatchInsertText(const std::string& text);
    void dispatchDeleteBackward();
    void dispatchKeyboardWillShow(KeyboardNotificationInfo& info);
    void dispatchKeyboardDidShow(KeyboardNotificationInfo& info);
    void dispatchKeyboardWillHide(KeyboardNotificationInfo& info);
    void dispatchKeyboardDidHide(KeyboardNotificationInfo& info);
    // The attached delegate's text ("" with none).
    std::string contentText() const;
    bool hasAttachedDelegate() const { return attached_ != nullptr; }
    bool isAttachedSecure() const { return attached_ && attached_->isSecureTextEntry(); }
    IMEDelegate* attachedDelegate() const { return attached_; }
    // The rectangle of the keyboard while it is shown (as last reported), else empty.
    const Rect& keyboardRect() const { return keyboardRect_; }

    // --- From delegates --------------------------------------------------------------------
    void addDelegate(IMEDelegate* delegate);
    void removeDelegate(IMEDelegate* delegate);
    bool attachDelegateWithIME(IMEDelegate* delegate);
    bool detachDelegateWithIME(IMEDelegate* delegate);
    std::size_t delegateCount() const { return delegates_.size(); }

 private:
    IMEDispatcher() = default;
    bool isRegistered(const IMEDelegate* delegate) const;
    template <class F>
    void notifyAll(F&& notify);

    std::vector<IMEDelegate*> delegates_;
    IMEDelegate* attached_ = nullptr;
    KeyboardPlatform* platform_ = nullptr;
    Rect keyboardRect_;
};

}  // namespace engine
