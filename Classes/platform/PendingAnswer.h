#pragma once
// One waiting request of a platform bridge: the screen that asked (retained while it waits) and
// the member function that receives the answer. Setting a new one releases the screen that was
// waiting before, unanswered. take() hands the request over and leaves the slot empty, so the
// answer method may ask again while it runs; the caller's copy keeps the screen alive until the
// answer method has returned.
//
// Selector is a pointer to a member function of engine::Ref (a screen's method cast to it, as the
// HTTP transport's reply methods are). GL thread only.

#include <utility>

#include "engine/Ref.h"

template <class Selector>
class PendingAnswer {
 public:
    struct Request {
        engine::RefPtr<engine::Ref> target;
        Selector selector = nullptr;

        explicit operator bool() const { return target && selector; }
    };

    // A null target or selector leaves nothing waiting (and still releases the earlier one).
    void set(engine::Ref* target, Selector selector) {
        Request replaced = std::exchange(request_, Request{});
        if (target && selector) request_ = Request{engine::RefPtr<engine::Ref>(target), selector};
        // replaced goes out of scope here: the earlier screen is released after the new one is kept,
        // so a screen asking again for itself is never freed in between.
    }

    bool waiting() const { return static_cast<bool>(request_); }
    engine::Ref* target() const { return request_.target.get(); }

    // The waiting request, now no longer waiting; an empty one when nothing waits.
    Request take() { return std::exchange(request_, Request{}); }
    // Forgets and releases the waiting request without answering it.
    void clear() { take(); }

    // Answers the waiting request once: forgets it, calls its method with args, then releases its
    // screen. False (nothing called) when nothing waits.
    template <class... Args>
    bool answer(Args&&... args) {
        Request request = take();
        if (!request) return false;
        (request.target.get()->*request.selector)(std::forward<Args>(args)...);
        return true;
    }

 private:
    Request request_;
};
