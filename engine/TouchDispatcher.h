#pragma once
// Delivers touches to handlers.
//
// Targeted handlers take touches one by one, in ascending priority (lower numbers are asked
// first; equal priorities keep their registration order). A handler claims a touch by answering
// true to ccTouchBegan; the touch's moves, end or cancellation then go to its claimers only. A
// swallowing handler that claims a touch (or receives a claimed touch's later events) hides it
// from every handler after it, standard ones included.
//
// Standard handlers receive, per event, the set of touches no targeted handler swallowed.
//
// Handlers may be added or removed while a touch is being dispatched: a removed handler is not
// called again, even for the rest of that event; an added one takes part from the next event.
// Registered delegates that are engine objects are retained until removed, and released at the
// end of the frame.
//
// The platform's entry points take view pixels (y down), converted through the director's GL view
// into design units. GL thread only.

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Ref.h"
#include "engine/Touch.h"

namespace engine {

// Implemented by whatever takes touches (layers, menus, widgets). Targeted handlers use the
// single-touch calls, standard handlers the set calls.
class TouchDelegate {
 public:
    virtual ~TouchDelegate() = default;

    // True claims the touch.
    virtual bool ccTouchBegan(Touch* touch);
    virtual void ccTouchMoved(Touch* touch);
    virtual void ccTouchEnded(Touch* touch);
    virtual void ccTouchCancelled(Touch* touch);

    virtual void ccTouchesBegan(const TouchSet& touches);
    virtual void ccTouchesMoved(const TouchSet& touches);
    virtual void ccTouchesEnded(const TouchSet& touches);
    virtual void ccTouchesCancelled(const TouchSet& touches);
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class TouchDispatcher {
 public:
    TouchDispatcher() = default;
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    // A delegate is registered at most once (as targeted or standard); adding it again while it
    // is registered does nothing.
    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    void addStandardDelegate(TouchDelegate* delegate, int priority);
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    // Moves a registered delegate to a new priority (behind the others of that priority).
    void setPriority(TouchDelegate* delegate, int priority);
    bool isRegistered(const TouchDelegate* delegate) const;
    // Registered, not removed (diagnostics).
    std::size_t handlerCount() const;

    // Off: every event is dropped (a scene in transition, tests).
    void setDispatchEvents(bool on) { dispatchEvents_ = on; }
    bool isDispatchEvents() const { return dispatchEvents_; }

    // The platform's entry points: touch ids and positions in view pixels. The lists are read up
    // to the shortest one. A began for an id already down, and later events for an id that is not
    // down, are ignored.
    void touchesBegan(const std::vector<int>& ids, const std::vector<float>& xs,
                      const std::vector<float>& ys);
    void touchesMoved(const std::vector<int>& ids, const std::vector<float>& xs,
                      const std::vector<float>& ys);
    void touchesEnded(const std::vector<int>& ids, const std::vector<float>& xs,
                      const std::vector<float>& ys);
    void touchesCancelled(const std::vector<int>& ids, const std::vector<float>& xs,
                          const std::vector<float>& ys);

    // Dispatches prepared touches (the game feeding its own handlers, tests).
    void dispatch(TouchPhase phase, const TouchSet& touches);

    // The touch with the id while it is down, or null.
    Touch* activeTouch(int id) const;
    // Cancels every touch that is down (in id order), as the platform does when the app loses
    // the screen; their claimers receive ccTouchCancelled.
    void cancelAllTouches();

 private:
    struct Handler;
    struct Pending {
        bool add;
        std::shared_ptr<Handler> handler;  // add: the new handler
        TouchDelegate* delegate;           // remove: the delegate
    };

    void add(std::shared_ptr<Handler> handler);
    void insertSorted(std::vector<std::shared_ptr<Handler>>& list, std::shared_ptr<Handler> handler);
    void eraseNow(TouchDelegate* delegate);
    void applyPending();
    std::shared_ptr<Handler> findLive(const TouchDelegate* delegate) const;
    void platformEvent(TouchPhase phase, const std::vector<int>& ids, const std::vector<float>& xs,
                       const std::vector<float>& ys);

    std::vector<std::shared_ptr<Handler>> targeted_;
    std::vector<std::shared_ptr<Handler>> standard_;
    std::vector<Pending> pending_;
    int dispatching_ = 0;
    bool dispatchEvents_ = true;
    std::unordered_map<int, RefPtr<Touch>> active_;
};

}  // namespace engine
