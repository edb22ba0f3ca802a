/*
 * Holds events in one queue under a mutex and hands the due ones to the handler. post stamps each
 * event with its due time and a running number; deliverDue takes the due entries out under the
 * lock, sorts them, then traces and delivers them with the lock released. The handler and the
 * secrecy table are copied in the same locked section, so a change made during a delivery counts
 * from the next call.
 */
#include "host/NativeEvents.h"

#include <algorithm>

#include "engine/Trace.h"
#include "host/SecretField.h"
#include "platform/JavaChannels.h"

namespace host {

NativeEvents::NativeEvents() {
    secrets_[NativeEventType::kPurchaseResult] = Secret{true, true};
    secrets_[NativeEventType::kKakaoLogin] = Secret{true, true};
    // The push token is a secret like the access tokens; the device id beside it is not.
    secrets_[NativeEventType::kPushRegistered] = Secret{true, false};
}

void NativeEvents::markSecret(int type, bool text1, bool text2) {
    std::lock_guard<std::mutex> lock(mutex_);
    secrets_[type] = Secret{text1, text2};
}

void NativeEvents::setHandler(Handler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    handler_ = std::move(handler);
}

bool NativeEvents::hasHandler() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<bool>(handler_);
}

void NativeEvents::post(NativeEvent event, double nowSeconds, double delaySeconds) {
    double due = nowSeconds + (delaySeconds > 0 ? delaySeconds : 0);
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back({due, nextOrder_++, std::move(event)});
}

std::size_t NativeEvents::deliverDue(double nowSeconds) {
    std::vector<Entry> due;
    Handler handler;
    std::map<int, Secret> secrets;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A small tolerance so that an event due "now" in frame arithmetic (0.5 s after 30
        // frames of 1/60 s) is not held back by rounding.
        auto isDue = [&](const Entry& e) { return e.due <= nowSeconds + 1e-9; };
        // Waiting events move to the front in their old order and due ones to the back, so the
        // tail can be moved out and cut off in one piece.
        auto split =
            std::stable_partition(queue_.begin(), queue_.end(), [&](const Entry& e) { return !isDue(e); });
        due.assign(std::make_move_iterator(split), std::make_move_iterator(queue_.end()));
        queue_.erase(split, queue_.end());
        handler = handler_;
        if (!due.empty()) secrets = secrets_;
    }
    // Posting order breaks ties: entries due at 2.0, 1.0 and 1.0, numbered 0, 1 and 2, are
    // delivered as 1, 2, 0.
    std::stable_sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (const Entry& entry : due) {
        const NativeEvent& e = entry.event;
        Secret secret;
        if (auto it = secrets.find(e.type); it != secrets.end()) secret = it->second;
        std::vector<engine::TraceField> fields{{"type", e.type}};
        if (e.text1) fields.emplace_back("text1", secret.text1 ? std::string(kMaskedValue) : *e.text1);
        if (e.text2) fields.emplace_back("text2", secret.text2 ? std::string(kMaskedValue) : *e.text2);
        fields.emplace_back("int1", e.int1);
        fields.emplace_back("int2", e.int2);
        fields.emplace_back("handled", static_cast<bool>(handler));
        engine::trace::emit("native_event_delivered", std::move(fields));
        // The mutex is not held here, so the handler may post, clear or set another handler
        // without a deadlock.
        if (handler) handler(e);
    }
    return due.size();
}

std::size_t NativeEvents::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}

void NativeEvents::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.clear();
}

}  // namespace host
