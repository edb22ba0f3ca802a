#include "host/JavaPart.h"

#include "engine/Clock.h"
#include "engine/JavaBridge.h"
#include "engine/JavaHandlerTable.h"
#include "engine/Trace.h"
#include "host/SecretField.h"

namespace host {

JavaPart::JavaPart(NativeEvents& events) : events_(events) {
    installDefaults();
}

JavaPart::~JavaPart() {
    uninstall();
}

void JavaPart::installDefaults() {
    // The video "plays" for a moment and then reports its end, so the logo sequence goes on.
    answers_[kStartupVideoChannel] = [this](const JavaCall&) {
        NativeEvent ended;
        ended.type = kVideoEndedEvent;
        return std::vector<ScheduledAnswer>{{ended, videoDelay_}};
    };
    for (int channel : kStoreKeyChannels) secrets_[channel].text2 = true;
}

bool JavaPart::install() {
    engine::JavaHandlerTable* table = engine::JavaBridge::instance().handlerTable();
    if (!table) return false;
    table->registerStaticMethod(
        kClassName, kMethodName, kSignature,
        [this](const engine::JavaString& first, const engine::JavaString& second, std::int32_t channel,
               std::int32_t a, std::int32_t b) { receive(first, second, channel, a, b); });
    installed_ = true;
    return true;
}

void JavaPart::uninstall() {
    if (!installed_) return;
    installed_ = false;
    if (engine::JavaHandlerTable* table = engine::JavaBridge::instance().handlerTable())
        table->unregisterStaticMethod(kClassName, kMethodName, kSignature);
}

void JavaPart::setAnswer(int channel, Answer answer) {
    if (answer)
        answers_[channel] = std::move(answer);
    else
        answers_.erase(channel);
}

void JavaPart::setVideoDelay(double seconds) {
    videoDelay_ = seconds > 0 ? seconds : 0;
}

void JavaPart::markSecret(int channel, bool text1, bool text2) {
    secrets_[channel] = Secret{text1, text2};
}

void JavaPart::receive(const std::optional<std::string>& text1, const std::optional<std::string>& text2,
                       int channel, int a, int b) {
    double now = engine::Clock::instance().monotonicSeconds();
    JavaCall call{channel, text1, text2, a, b, now};
    calls_.push_back(call);

    Secret secret;
    if (auto it = secrets_.find(channel); it != secrets_.end()) secret = it->second;
    std::vector<engine::TraceField> fields{{"channel", channel}};
    if (text1) fields.emplace_back("text1", secret.text1 ? std::string(kMaskedValue) : *text1);
    if (text2) fields.emplace_back("text2", secret.text2 ? std::string(kMaskedValue) : *text2);
    fields.emplace_back("a", a);
    fields.emplace_back("b", b);
    auto answer = answers_.find(channel);
    fields.emplace_back("answered", answer != answers_.end());
    engine::trace::emit("java_channel", std::move(fields));

    if (answer == answers_.end()) return;
    // Copy: the answer may replace itself in the table while it runs.
    Answer respond = answer->second;
    for (ScheduledAnswer& reply : respond(call)) events_.post(std::move(reply.event), now, reply.delay);
}

std::vector<JavaCall> JavaPart::callsOn(int channel) const {
    std::vector<JavaCall> out;
    for (const JavaCall& c : calls_)
        if (c.channel == channel) out.push_back(c);
    return out;
}

}  // namespace host
