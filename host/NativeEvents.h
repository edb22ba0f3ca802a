#pragma once
// The queue of native events, the answers the Java part gives the game (a purchase result, the
// end of the start-up video, a sign-in, ...). Events are posted from anywhere with an optional
// delay of virtual time and delivered on the GL thread at the start of a frame through the one
// handler the game registers (its native event entry).

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace host {

struct NativeEvent {
    int type = 0;
    std::optional<std::string> text1;  // absent is not the same as empty for some types
    std::optional<std::string> text2;
    int int1 = 0;
    int int2 = 0;
};

class NativeEvents {
 public:
    using Handler = std::function<void(const NativeEvent&)>;

    NativeEvents();

    // Sets the receiver of delivered events (empty: none). GL thread.
    void setHandler(Handler handler);
    bool hasHandler() const;

    // Queues an event for the first frame that starts at or after now + delay seconds of virtual
    // time (negative delays count as 0). Safe from any thread.
    void post(NativeEvent event, double nowSeconds, double delaySeconds = 0);

    // Marks which texts of an event type are secret: they are traced as "***" (whether a text is
    // there stays visible). Both texts of purchase results (0: the purchase proofs) and of Kakao
    // sign-ins (25: the access token and the account) are secret from the start. Any thread.
    void markSecret(int type, bool text1, bool text2);

    // Delivers, in due order (ties in posting order), every event due at nowSeconds. Each one is
    // traced as "native_event_delivered" with "handled" false when no handler is set; such an
    // event is dropped, as the device drops events the library is not ready for. Events posted
    // by the handler wait for a later call. GL thread. Returns how many were delivered.
    std::size_t deliverDue(double nowSeconds);

    std::size_t pending() const;
    // Drops everything queued (end of a run).
    void clear();

 private:
    struct Entry {
        double due;
        std::uint64_t order;
        NativeEvent event;
    };
    mutable std::mutex mutex_;
    std::vector<Entry> queue_;
    struct Secret {
        bool text1 = false;
        bool text2 = false;
    };
    std::uint64_t nextOrder_ = 0;
    Handler handler_;
    std::map<int, Secret> secrets_;
};

}  // namespace host
