#pragma once
// The host's stand-in for the app's Java part: it receives the library's Java calls through the
// engine's in-process handler table, records each one, and answers the channels it knows with
// native events, as a device would. The answers are a table of scripted defaults that callers
// can replace per channel; channels without an answer are only recorded.
//
// Thread: the GL thread (Java calls come from game code in the frame loop).

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/NativeEvents.h"

namespace host {

// One call of the Java part's sendJavaEvent: (first string, second string, channel, a, b).
struct JavaCall {
    int channel = 0;
    std::optional<std::string> text1;
    std::optional<std::string> text2;
    int a = 0;
    int b = 0;
    double time = 0;  // virtual seconds when it was received
};

// A native event an answer schedules, delay seconds of virtual time after the call.
struct ScheduledAnswer {
    NativeEvent event;
    double delay = 0;
};

class JavaPart {
 public:
    static constexpr const char* kClassName = "com/halvo/zq/ZQ";
    static constexpr const char* kMethodName = "sendJavaEvent";
    static constexpr const char* kSignature = "(Ljava/lang/String;Ljava/lang/String;III)V";
    // Channel of the start-up video and the native event that reports its end.
    static constexpr int kStartupVideoChannel = 35;
    static constexpr int kVideoEndedEvent = 35;
    // Channels whose second text is the store's public key, never shown.
    static constexpr int kStoreKeyChannels[] = {0, 1, 3};

    using Answer = std::function<std::vector<ScheduledAnswer>(const JavaCall&)>;

    // Answers go to events, which must outlive this object. Starts with the default table.
    explicit JavaPart(NativeEvents& events);
    // Unregisters the handler if it is still installed.
    ~JavaPart();
    JavaPart(const JavaPart&) = delete;
    JavaPart& operator=(const JavaPart&) = delete;

    // Registers the handler in the engine's Java bridge. False when the bridge's backend is not
    // the in-process handler table (a real Java VM answers instead).
    bool install();
    void uninstall();

    // Replaces the answer of a channel; an empty function makes the channel record-only.
    void setAnswer(int channel, Answer answer);
    // Delay between a request to play the start-up video and its end event (default 0.5 s).
    void setVideoDelay(double seconds);
    double videoDelay() const { return videoDelay_; }

    // Marks which texts of a channel are secret; they are traced as "***".
    void markSecret(int channel, bool text1, bool text2);

    // Handles one call as the handler does: records, traces "java_channel", answers. Public so
    // that a JNI-free caller (tests, another bridge) can feed calls directly.
    void receive(const std::optional<std::string>& text1, const std::optional<std::string>& text2,
                 int channel, int a, int b);

    const std::vector<JavaCall>& calls() const { return calls_; }
    // Calls on one channel, in order.
    std::vector<JavaCall> callsOn(int channel) const;

 private:
    struct Secret {
        bool text1 = false;
        bool text2 = false;
    };
    void installDefaults();

    NativeEvents& events_;
    bool installed_ = false;
    double videoDelay_ = 0.5;
    std::map<int, Answer> answers_;
    std::map<int, Secret> secrets_;
    std::vector<JavaCall> calls_;
};

}  // namespace host
