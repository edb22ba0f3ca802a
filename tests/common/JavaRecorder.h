#pragma once
// Stands in for the app's Java part: registers the game's Java event method with the engine's
// Java bridge and records every call, in order. A null text reads as nullopt. Registering again
// (a new recorder) replaces the previous handler; the recorder must outlive the calls it records
// (keep it in the fixture and reset the process before it goes). GL thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/JavaBridge.h"
#include "engine/JavaHandlerTable.h"
#include "platform/JavaEvents.h"

namespace testing_support {

// One call of the Java event method, as the app's Java part receives it.
struct JavaCall {
    int channel = 0;
    std::optional<std::string> first;
    std::optional<std::string> second;
    int a = 0;
    int b = 0;
};

class JavaRecorder {
 public:
    JavaRecorder() = default;
    JavaRecorder(const JavaRecorder&) = delete;
    JavaRecorder& operator=(const JavaRecorder&) = delete;

    // Registers the handler (again after a process reset dropped it).
    void install() {
        engine::JavaBridge::instance().handlerTable()->registerStaticMethod(
            kJavaEventClass, kJavaEventMethod, engine::JavaBridge::kStringStringIntIntIntVoid,
            [this](const engine::JavaString& first, const engine::JavaString& second, std::int32_t channel,
                   std::int32_t a, std::int32_t b) {
                calls_.push_back({channel, first, second, a, b});
            });
    }

    const std::vector<JavaCall>& calls() const { return calls_; }
    // The calls so far, forgotten.
    std::vector<JavaCall> take() { return std::exchange(calls_, {}); }
    // The calls so far on one channel, forgotten with the others.
    std::vector<JavaCall> take(int channel) {
        std::vector<JavaCall> found;
        for (JavaCall& call : calls_) {
            if (call.channel == channel) found.push_back(std::move(call));
        }
        calls_.clear();
        return found;
    }
    void clear() { calls_.clear(); }

 private:
    std::vector<JavaCall> calls_;
};

}  // namespace testing_support
