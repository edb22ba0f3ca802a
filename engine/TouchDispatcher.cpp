/*
 * Turns platform touch reports into Touch objects and walks them through two priority-sorted
 * handler lists. platformEvent converts the positions, keeps active_ in step with the fingers that
 * are down and hands the set to dispatch, which asks targeted handlers first and gives standard
 * ones what is left. Callbacks may edit the registrations: while dispatching_ is above zero an
 * edit only sets removed flags and queues entries in pending_, and the outermost dispatch calls
 * applyPending as it finishes. Outside a dispatch pending_ is empty and edits take effect at once.
 */
#include "engine/TouchDispatcher.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/GLView.h"

namespace engine {

bool TouchDelegate::ccTouchBegan(Touch*) {
    return false;
}
void TouchDelegate::ccTouchMoved(Touch*) {}
void TouchDelegate::ccTouchEnded(Touch*) {}
void TouchDelegate::ccTouchCancelled(Touch*) {}
void TouchDelegate::ccTouchesBegan(const TouchSet&) {}
void TouchDelegate::ccTouchesMoved(const TouchSet&) {}
void TouchDelegate::ccTouchesEnded(const TouchSet&) {}
void TouchDelegate::ccTouchesCancelled(const TouchSet&) {}

// One registration. It is shared so that a dispatch's snapshot, the lists and pending_ see the
// same removed flag and claims. hold is set just for delegates that are also Ref objects; another
// delegate is borrowed through the raw pointer and has to stay alive until it is removed.
struct TouchDispatcher::Handler {
    TouchDelegate* delegate = nullptr;
    RefPtr<Ref> hold;
    int priority = 0;
    bool targeted = true;
    bool swallows = false;
    bool removed = false;
    // Retained, so that a claim can never match a new touch allocated where an old one was.
    std::vector<RefPtr<Touch>> claimed;

    bool claims(const Touch* touch) const {
        return std::any_of(claimed.begin(), claimed.end(),
                           [&](const RefPtr<Touch>& t) { return t.get() == touch; });
    }
    void unclaim(const Touch* touch) {
        claimed.erase(std::remove_if(claimed.begin(), claimed.end(),
                                     [&](const RefPtr<Touch>& t) { return t.get() == touch; }),
                      claimed.end());
    }
    // A new touch with an id means the old touch with that id is gone, even if its end was lost.
    void forgetId(int id) {
        claimed.erase(std::remove_if(claimed.begin(), claimed.end(),
                                     [&](const RefPtr<Touch>& t) { return t->id() == id; }),
                      claimed.end());
    }
};

namespace {
// Lets go of a delegate at the end of the frame: it may be the object whose code removed it.
void releaseLater(RefPtr<Ref>& hold) {
    if (Ref* object = hold.get()) {
        // The extra retain comes first because hold.reset() may give up the last other reference;
        // autorelease then gives the extra one back later.
        object->retain();
        hold.reset();
        object->autorelease();
    }
}
}  // namespace

TouchDispatcher::~TouchDispatcher() = default;

// Looks in both lists and then in the queued additions, skipping entries marked removed. A
// delegate removed during a dispatch therefore counts as unregistered at once and can be added
// again before its old entry is erased.
std::shared_ptr<TouchDispatcher::Handler> TouchDispatcher::findLive(const TouchDelegate* delegate) const {
    for (const auto* list : {&targeted_, &standard_}) {
        for (const auto& h : *list) {
            if (h->delegate == delegate && !h->removed) return h;
        }
    }
    // A handler added during this dispatch counts as registered.
    for (const Pending& p : pending_) {
        if (p.add && p.handler->delegate == delegate && !p.handler->removed) return p.handler;
    }
    return nullptr;
}

bool TouchDispatcher::isRegistered(const TouchDelegate* delegate) const {
    return findLive(delegate) != nullptr;
}

// Counts as if the queued edits were already applied: with three listed handlers, one of them
// marked removed, and one queued addition, the result is 3.
std::size_t TouchDispatcher::handlerCount() const {
    std::size_t n = 0;
    for (const auto* list : {&targeted_, &standard_}) {
        for (const auto& h : *list) n += h->removed ? 0 : 1;
    }
    for (const Pending& p : pending_) n += (p.add && !p.handler->removed) ? 1 : 0;
    return n;
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches) {
    if (!delegate || isRegistered(delegate)) return;
    auto handler = std::make_shared<Handler>();
    handler->delegate = delegate;
    handler->priority = priority;
    handler->targeted = true;
    handler->swallows = swallowsTouches;
    add(std::move(handler));
}

void TouchDispatcher::addStandardDelegate(TouchDelegate* delegate, int priority) {
    if (!delegate || isRegistered(delegate)) return;
    auto handler = std::make_shared<Handler>();
    handler->delegate = delegate;
    handler->priority = priority;
    handler->targeted = false;
    add(std::move(handler));
}

void TouchDispatcher::add(std::shared_ptr<Handler> handler) {
    if (Ref* object = dynamic_cast<Ref*>(handler->delegate)) handler->hold = RefPtr<Ref>(object);
    if (dispatching_ > 0) {
        pending_.push_back({true, std::move(handler), nullptr});
        return;
    }
    auto& list = handler->targeted ? targeted_ : standard_;
    insertSorted(list, std::move(handler));
}

void TouchDispatcher::insertSorted(std::vector<std::shared_ptr<Handler>>& list,
                                   std::shared_ptr<Handler> handler) {
    // upper_bound finds the first larger priority, so equal ones keep their order: adding 0 to -1,
    // 0, 0, 5 inserts just before the 5. The list has to be sorted already.
    auto at = std::upper_bound(list.begin(), list.end(), handler->priority,
                               [](int p, const std::shared_ptr<Handler>& h) { return p < h->priority; });
    list.insert(at, std::move(handler));
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    if (!delegate) return;
    std::shared_ptr<Handler> handler = findLive(delegate);
    if (!handler) return;
    // Marked at once, so that the rest of a dispatch in progress skips it.
    handler->removed = true;
    if (dispatching_ > 0) {
        pending_.push_back({false, nullptr, delegate});
        return;
    }
    eraseNow(delegate);
}

void TouchDispatcher::eraseNow(TouchDelegate* delegate) {
    for (auto* list : {&targeted_, &standard_}) {
        for (auto it = list->begin(); it != list->end();) {
            if ((*it)->delegate == delegate && (*it)->removed) {
                releaseLater((*it)->hold);
                it = list->erase(it);
            } else {
                ++it;
            }
        }
    }
}

// Marks before it drops anything, so handlers still in a running dispatch's snapshot are skipped
// from this moment. Queued additions are marked too, or applyPending would insert them afterwards.
void TouchDispatcher::removeAllDelegates() {
    for (auto* list : {&targeted_, &standard_}) {
        for (auto& h : *list) h->removed = true;
    }
    for (Pending& p : pending_) {
        if (p.add) p.handler->removed = true;
    }
    if (dispatching_ > 0) return;  // applyPending drops them
    for (auto* list : {&targeted_, &standard_}) {
        for (auto& h : *list) releaseLater(h->hold);
        list->clear();
    }
    for (Pending& p : pending_) {
        if (p.add) releaseLater(p.handler->hold);
    }
    pending_.clear();
}

void TouchDispatcher::setPriority(TouchDelegate* delegate, int priority) {
    std::shared_ptr<Handler> handler = findLive(delegate);
    if (!handler || handler->priority == priority) return;
    if (dispatching_ > 0) {
        // Re-registered behind the others of its new priority once the dispatch is over.
        auto moved = std::make_shared<Handler>(*handler);
        // The copy carries the recorded claims and the hold, so touches already claimed still
        // reach the delegate. The old entry is marked removed, which makes the running dispatch
        // skip it.
        moved->priority = priority;
        handler->removed = true;
        pending_.push_back({false, nullptr, delegate});
        pending_.push_back({true, std::move(moved), nullptr});
        return;
    }
    auto& list = handler->targeted ? targeted_ : standard_;
    // With no dispatch running pending_ is empty, so the handler is in this list and find cannot
    // return end(). The local pointer keeps it alive between erase and insert.
    list.erase(std::find(list.begin(), list.end(), handler));
    handler->priority = priority;
    insertSorted(list, handler);
}

void TouchDispatcher::applyPending() {
    std::vector<Pending> pending;
    // The queue moves to a local first, so pending_ is empty again while the entries are replayed
    // in call order.
    pending.swap(pending_);
    for (Pending& p : pending) {
        if (p.add) {
            if (p.handler->removed) {
                releaseLater(p.handler->hold);
                continue;
            }
            auto& list = p.handler->targeted ? targeted_ : standard_;
            insertSorted(list, std::move(p.handler));
        } else {
            eraseNow(p.delegate);
        }
    }
    // removeAllDelegates during a dispatch marked everything.
    for (auto* list : {&targeted_, &standard_}) {
        for (auto it = list->begin(); it != list->end();) {
            if ((*it)->removed) {
                releaseLater((*it)->hold);
                it = list->erase(it);
            } else {
                ++it;
            }
        }
    }
}

// Offers each touch to the targeted handlers in priority order, then gives the standard handlers
// one set of what was not swallowed. With touches 1 and 2 and a swallowing handler that claims
// just 1, the targeted handlers after it are asked about 2 only, and standard handlers receive a
// set holding just 2. A call made from inside a callback nests and leaves the queued edits to the
// outer call.
void TouchDispatcher::dispatch(TouchPhase phase, const TouchSet& touches) {
    if (!dispatchEvents_ || touches.empty()) return;
    ++dispatching_;
    TouchSet remaining = touches;

    std::vector<std::shared_ptr<Handler>> targeted = targeted_;
    if (!targeted.empty()) {
        for (Touch* touch : touches) {
            RefPtr<Touch> keep(touch);
            for (const auto& handler : targeted) {
                if (handler->removed) continue;
                bool claimed = false;
                if (phase == TouchPhase::Began) {
                    handler->forgetId(touch->id());
                    claimed = handler->delegate->ccTouchBegan(touch);
                    // A handler removed inside its own ccTouchBegan leaves no claim behind, though
                    // a swallowing one that answered true still hides the touch for this event.
                    if (claimed && !handler->removed) handler->claimed.push_back(RefPtr<Touch>(touch));
                } else if (handler->claims(touch)) {
                    claimed = true;
                    // Dropped before the callback, so the claim is already gone if the delegate
                    // starts another dispatch from there.
                    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) handler->unclaim(touch);
                    switch (phase) {
                        case TouchPhase::Moved:
                            handler->delegate->ccTouchMoved(touch);
                            break;
                        case TouchPhase::Ended:
                            handler->delegate->ccTouchEnded(touch);
                            break;
                        case TouchPhase::Cancelled:
                            handler->delegate->ccTouchCancelled(touch);
                            break;
                        case TouchPhase::Began:
                            break;
                    }
                }
                if (claimed && handler->swallows) {
                    // Claimers ahead of this one have had their call; the break keeps the touch
                    // from those behind, and erasing it keeps it from the standard handlers.
                    remaining.erase(std::remove(remaining.begin(), remaining.end(), touch), remaining.end());
                    break;
                }
            }
        }
    }

    std::vector<std::shared_ptr<Handler>> standard = standard_;
    if (!remaining.empty()) {
        for (const auto& handler : standard) {
            if (handler->removed) continue;
            switch (phase) {
                case TouchPhase::Began:
                    handler->delegate->ccTouchesBegan(remaining);
                    break;
                case TouchPhase::Moved:
                    handler->delegate->ccTouchesMoved(remaining);
                    break;
                case TouchPhase::Ended:
                    handler->delegate->ccTouchesEnded(remaining);
                    break;
                case TouchPhase::Cancelled:
                    handler->delegate->ccTouchesCancelled(remaining);
                    break;
            }
        }
    }

    // A nested dispatch only lowers the count, say from 2 to 1; the lists change when the
    // outermost one brings it to 0.
    if (--dispatching_ == 0) applyPending();
}

Touch* TouchDispatcher::activeTouch(int id) const {
    auto it = active_.find(id);
    return it == active_.end() ? nullptr : it->second.get();
}

void TouchDispatcher::cancelAllTouches() {
    if (active_.empty()) return;
    std::vector<RefPtr<Touch>> down;
    for (const auto& entry : active_) down.push_back(entry.second);
    // Emptied before the callbacks run, so a new began with the same id starts a fresh touch even
    // from inside one. down keeps the old touches alive meanwhile, as the set below holds plain
    // pointers.
    active_.clear();
    // An unordered_map has no defined order, so sorting by id makes the order of cancellations
    // repeatable.
    std::sort(down.begin(), down.end(),
              [](const RefPtr<Touch>& a, const RefPtr<Touch>& b) { return a->id() < b->id(); });
    TouchSet touches;
    for (const auto& t : down) touches.push_back(t.get());
    dispatch(TouchPhase::Cancelled, touches);
}

void TouchDispatcher::platformEvent(TouchPhase phase, const std::vector<int>& ids,
                                    const std::vector<float>& xs, const std::vector<float>& ys) {
    Director& director = Director::instance();
    if (!director.isAnimating() || !dispatchEvents_) return;
    const GLView& view = director.glView();
    std::size_t n = std::min({ids.size(), xs.size(), ys.size()});

    std::vector<RefPtr<Touch>> event;
    for (std::size_t i = 0; i < n; ++i) {
        Vec2 viewPoint = view.pixelsToDesignView(Vec2(xs[i], ys[i]));
        Vec2 glPoint = director.convertToGL(viewPoint);
        auto it = active_.find(ids[i]);
        if (phase == TouchPhase::Began) {
            // Also skips an id repeated within one began event, since its first occurrence is
            // already in active_.
            if (it != active_.end()) continue;
            RefPtr<Touch> touch = RefPtr<Touch>::adopt(new Touch(ids[i], viewPoint, glPoint));
            active_[ids[i]] = touch;
            event.push_back(touch);
        } else {
            if (it == active_.end()) continue;
            // A counted copy, needed because an end or cancellation erases the map's reference
            // before the handlers run.
            RefPtr<Touch> touch = it->second;
            touch->moveTo(viewPoint, glPoint);
            if (phase != TouchPhase::Moved) active_.erase(it);
            event.push_back(touch);
        }
    }
    TouchSet touches;
    for (const auto& t : event) touches.push_back(t.get());
    dispatch(phase, touches);
}

void TouchDispatcher::touchesBegan(const std::vector<int>& ids, const std::vector<float>& xs,
                                   const std::vector<float>& ys) {
    platformEvent(TouchPhase::Began, ids, xs, ys);
}

void TouchDispatcher::touchesMoved(const std::vector<int>& ids, const std::vector<float>& xs,
                                   const std::vector<float>& ys) {
    platformEvent(TouchPhase::Moved, ids, xs, ys);
}

void TouchDispatcher::touchesEnded(const std::vector<int>& ids, const std::vector<float>& xs,
                                   const std::vector<float>& ys) {
    platformEvent(TouchPhase::Ended, ids, xs, ys);
}

void TouchDispatcher::touchesCancelled(const std::vector<int>& ids, const std::vector<float>& xs,
                                       const std::vector<float>& ys) {
    platformEvent(TouchPhase::Cancelled, ids, xs, ys);
}

}  // namespace engine
