#pragma once
// The platform's back key, delivered to every registered delegate in registration order. A
// delegate removed while the key is being delivered is not called; one added waits for the next
// press. Delegates that are engine objects are retained while registered. GL thread only.

#include <memory>
#include <vector>

#include "engine/Ref.h"

namespace engine {

class KeypadDelegate {
 public:
    virtual ~KeypadDelegate() = default;
    virtual void keyBackClicked();
};

class KeypadDispatcher {
 public:
    KeypadDispatcher() = default;
    ~KeypadDispatcher();
    KeypadDispatcher(const KeypadDispatcher&) = delete;
    KeypadDispatcher& operator=(const KeypadDispatcher&) = delete;

    void addDelegate(KeypadDelegate* delegate);
    void removeDelegate(KeypadDelegate* delegate);
    void removeAllDelegates();
    bool isRegistered(const KeypadDelegate* delegate) const;

    // The platform's entry point; ignored while the director is stopped.
    void backKeyPressed();

 private:
    struct Entry {
        KeypadDelegate* delegate;
        RefPtr<Ref> hold;
        bool removed = false;
    };
    void release(Entry& entry);

    std::vector<std::shared_ptr<Entry>> entries_;
    int dispatching_ = 0;
};

}  // namespace engine
