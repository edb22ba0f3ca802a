/*
 * Answers the game's calls to Java in place of a device. An engine call on the registered static
 * method lands in receive(), which records and traces it, looks up the channel's handler and posts
 * the replies to the NativeEvents queue with a delay. The handlers read the outcome fields when
 * they run, so apply(), the delay setters and loadFriendLists() shape later calls without
 * installing anything again. Nothing arrives until install() has succeeded, and the registration
 * holds a pointer to this object until uninstall().
 */
#include "host/JavaPart.h"

#include <json/value.h>

#include "engine/AtomicFile.h"
#include "engine/Clock.h"
#include "engine/JavaBridge.h"
#include "engine/JavaHandlerTable.h"
#include "engine/Trace.h"
#include "host/JsonText.h"
#include "host/SecretField.h"
#include "platform/Base64.h"
#include "platform/JsonRead.h"

#ifndef ZQ_HOST_DATA_DIR
// Used when the build defines no data folder; being relative, it resolves against the working
// directory.
#define ZQ_HOST_DATA_DIR "host/data"
#endif

namespace host {

namespace {

// An omitted text stays null, which is distinct from an empty string: several answers below signal
// failure by the missing text alone.
NativeEvent event(int type, std::optional<std::string> text1 = std::nullopt,
                  std::optional<std::string> text2 = std::nullopt, int a = 0, int b = 0) {
    NativeEvent e;
    e.type = type;
    e.text1 = std::move(text1);
    e.text2 = std::move(text2);
    e.int1 = a;
    e.int2 = b;
    return e;
}

// The friends of one list as a JSON array text; objects only, so a stray value in the file
// cannot reach the game as a friend.
std::string friendArray(const Json::Value& document, const char* key) {
    // Typed as an array from the start, so a list without friends is written as [] and not as
    // null.
    Json::Value out(Json::arrayValue);
    for (const Json::Value& item : JsonRead::array(document, key))
        if (item.isObject()) out.append(item);
    return compactJson(out);
}

}  // namespace

// Keeps a reference, so the queue must outlive this object; Host declares its events before its
// Java part for that. The default answers go in here, so a later setAnswer() replaces them.
JavaPart::JavaPart(NativeEvents& events) : events_(events) {
    installDefaults();
}

// The registered callback captures this object and must not stay in the table after it.
JavaPart::~JavaPart() {
    uninstall();
}

std::string JavaPart::defaultFriendListsFile() {
    return std::string(ZQ_HOST_DATA_DIR) + "/kakao_friends.json";
}

std::string JavaPart::kakaoProfileJson() {
    Json::Value profile(Json::objectValue);
    profile["user_id"] = kKakaoUserId;
    profile["nickname"] = kKakaoNickname;
    profile["profile_image_url"] = "";
    profile["message_blocked"] = false;
    return compactJson(profile);
}

// The delay is read when the call is answered, so changing it leaves replies already posted as
// they were.
std::vector<ScheduledAnswer> JavaPart::answerWith(NativeEvent e) const {
    return {{std::move(e), answerDelay_}};
}

std::vector<ScheduledAnswer> JavaPart::purchaseAnswer(const std::string& productId) {
    // A refused or cancelled purchase comes back without any text.
    if (!purchaseSucceeds_) return answerWith(event(NativeEventType::kPurchaseResult));
    // Only successful purchases take a number, so order ids and tokens stay distinct and gapless:
    // after one success and one refusal, the next success is HOST.TEST-2.
    ++purchases_;
    const std::string number = std::to_string(purchases_);
    Json::Value purchase(Json::objectValue);
    purchase["orderId"] = "HOST.TEST-" + number;
    purchase["packageName"] = kPackageName;
    purchase["productId"] = productId;
    // Milliseconds: a wall time of 1767225600 s becomes 1767225600000, too large for 32 bits,
    // hence the 64-bit cast.
    purchase["purchaseTime"] = static_cast<Json::Int64>(engine::Clock::instance().wallSeconds() * 1000);
    purchase["purchaseState"] = 0;
    // The top six bits of 0xFB are 111110, that is 62, which Base64 writes as '+'.
    purchase["purchaseToken"] = "host-purchase-token-" + number;
    // The signature's first byte makes its Base64 start with '+', as store signatures often hold
    // one: the proof must reach the game server with it intact.
    return answerWith(event(NativeEventType::kPurchaseResult, compactJson(purchase),
                            __base64_encode("\xfb" "host-test-signature-" + number)));
}

// The handlers capture this object, not copies of its fields, so it must stay at the same address
// while they are in the table.
void JavaPart::installDefaults() {
    using namespace JavaChannel;
    // The video "plays" for a moment and then reports its end, so the logo sequence goes on.
    answers_[kPlayVideo] = [this](const JavaCall&) {
        return std::vector<ScheduledAnswer>{{event(NativeEventType::kVideoEnded), videoDelay_}};
    };

    answers_[kBuyProduct] = [this](const JavaCall& call) { return purchaseAnswer(call.text1.value_or("")); };
    answers_[kFinishPurchase] = [this](const JavaCall& call) {
        // The answer is built first, from the product the game names. After a refusal the held
        // product stays, so the next check reports it again.
        std::vector<ScheduledAnswer> answer = purchaseAnswer(call.text1.value_or(""));
        // Finishing the interrupted purchase consumes the item the store was holding.
        if (purchaseSucceeds_) unfinishedProduct_.reset();
        return answer;
    };
    answers_[kCheckUnfinishedPurchase] = [this](const JavaCall&) {
        // With no product held the event still goes out, with a null text.
        return answerWith(event(NativeEventType::kUnfinishedPurchase, unfinishedProduct_));
    };
    answers_[kPlayAd] = [this](const JavaCall&) {
        const bool error = adResult_ == DeviceOutcome::AdResult::Error;
        // The outcome travels as the first number in each case; the text is present only for an
        // error.
        return answerWith(event(NativeEventType::kAdEnded,
                                error ? std::optional<std::string>(adError_) : std::nullopt, std::nullopt,
                                static_cast<int>(adResult_)));
    };

    // The device holds its push token from an earlier start: it answers at once, before the
    // sign-in that registers it with the game server has ended.
    answers_[kPushRegister] = [](const JavaCall&) {
        return std::vector<ScheduledAnswer>{{event(NativeEventType::kPushRegistered, kPushToken, kDeviceId), 0}};
    };
    // A silent device keeps the switches it is sent but never answers.
    answers_[kPushSetSwitches] = [this](const JavaCall& call) {
        // Stored before the silence check: switches 1 and 0 sent to a silent device are what a
        // read returns once it answers again.
        pushFirst_ = call.a;
        pushSecond_ = call.b;
        if (!pushAnswers_) return std::vector<ScheduledAnswer>{};
        return answerWith(event(NativeEventType::kPushSwitchesSet, std::nullopt, std::nullopt, call.a, call.b));
    };
    answers_[kPushReadSwitches] = [this](const JavaCall&) {
        if (!pushAnswers_) return std::vector<ScheduledAnswer>{};
        return answerWith(
            event(NativeEventType::kPushSwitchesRead, std::nullopt, std::nullopt, pushFirst_, pushSecond_));
    };

    answers_[kKakaoLogin] = [this](const JavaCall&) {
        // A failed login is an event with neither token nor profile.
        if (!kakaoSucceeds_) return answerWith(event(NativeEventType::kKakaoLogin));
        return answerWith(event(NativeEventType::kKakaoLogin, kKakaoAccessToken, kakaoProfileJson()));
    };
    // Sign-out and leaving answer with result code 0 (-1 while the Kakao outcome is a failure);
    // the messages with code 0 and an empty text.
    const std::pair<int, int> plainResults[] = {{kKakaoLogout, NativeEventType::kKakaoLogout},
                                                {kKakaoDropout, NativeEventType::kKakaoDropout}};
    // The capture "type = type" copies the value, since C++17 does not let a lambda capture a
    // structured binding by its name.
    for (auto [channel, type] : plainResults)
        answers_[channel] = [this, type = type](const JavaCall&) {
            return answerWith(event(type, std::nullopt, std::nullopt, kakaoSucceeds_ ? 0 : -1));
        };
    const std::pair<int, int> messageResults[] = {{kKakaoInvite, NativeEventType::kKakaoInvite},
                                                  {kKakaoLinkMessage, NativeEventType::kKakaoLinkMessage},
                                                  {kKakaoMessage, NativeEventType::kKakaoMessage}};
    for (auto [channel, type] : messageResults)
        answers_[channel] = [this, type = type](const JavaCall&) {
            // The text is present but empty, not null, and the Kakao outcome is not consulted
            // here.
            return answerWith(event(type, std::string(), std::nullopt, 0));
        };
    answers_[kKakaoAppFriends] = [this](const JavaCall&) {
        return answerWith(event(NativeEventType::kKakaoAppFriends, appFriends_));
    };
    answers_[kKakaoOtherFriends] = [this](const JavaCall&) {
        return answerWith(event(NativeEventType::kKakaoOtherFriends, otherFriends_));
    };

    // The store key on the purchase channels, and the clipboard text (it may hold the player's
    // ID and password), are never shown.
    for (int channel : {kBuyProduct, kCheckUnfinishedPurchase, kFinishPurchase}) secrets_[channel].text2 = true;
    secrets_[kClipboard].text1 = true;
}

// Returns false when the bridge has no handler table; nothing is registered then, and uninstall()
// stays a no-op.
bool JavaPart::install() {
    engine::JavaHandlerTable* table = engine::JavaBridge::instance().handlerTable();
    if (!table) return false;
    table->registerStaticMethod(
        kJavaEventClass, kJavaEventMethod, engine::JavaBridge::kStringStringIntIntIntVoid,
        [this](const engine::JavaString& first, const engine::JavaString& second, std::int32_t channel,
               std::int32_t a, std::int32_t b) { receive(first, second, channel, a, b); });
    installed_ = true;
    return true;
}

// Can be called repeatedly, and copes with a handler table that is already gone. Class, method and
// signature must match those given in install().
void JavaPart::uninstall() {
    if (!installed_) return;
    installed_ = false;
    if (engine::JavaHandlerTable* table = engine::JavaBridge::instance().handlerTable())
        table->unregisterStaticMethod(kJavaEventClass, kJavaEventMethod, engine::JavaBridge::kStringStringIntIntIntVoid);
}

// An empty function removes the entry, because calling an empty std::function would throw. Calls
// on that channel are then still recorded and traced, with "answered" false.
void JavaPart::setAnswer(int channel, Answer answer) {
    if (answer)
        answers_[channel] = std::move(answer);
    else
        answers_.erase(channel);
}

// Written as "> 0" so that a NaN becomes 0 as well as a negative delay.
void JavaPart::setVideoDelay(double seconds) {
    videoDelay_ = seconds > 0 ? seconds : 0;
}

// Applies to replies made through answerWith(); the video's end and the push registration set
// their own delays.
void JavaPart::setAnswerDelay(double seconds) {
    answerDelay_ = seconds > 0 ? seconds : 0;
}

// Replaces both flags of the channel, so a text that is already masked must be passed as true
// again to stay masked.
void JavaPart::markSecret(int channel, bool text1, bool text2) {
    secrets_[channel] = Secret{text1, text2};
}

void JavaPart::apply(const DeviceOutcome& outcome) {
    switch (outcome.subject) {
        case DeviceOutcome::Subject::Purchase:
            purchaseSucceeds_ = outcome.succeeds;
            break;
        case DeviceOutcome::Subject::Unfinished:
            // An outcome without text clears the held product.
            unfinishedProduct_ = outcome.text;
            break;
        case DeviceOutcome::Subject::Ad:
            adResult_ = outcome.ad;
            // Set for each ad outcome, so an error text from an earlier one does not linger.
            adError_ = outcome.text.value_or(kDefaultAdError);
            break;
        case DeviceOutcome::Subject::Kakao:
            kakaoSucceeds_ = outcome.succeeds;
            break;
        case DeviceOutcome::Subject::Push:
            pushAnswers_ = outcome.succeeds;
            break;
    }
    engine::trace::emit("java_outcome", {{"outcome", describeOutcome(outcome)}});
}

// Both lists change only after the file has been read and parsed; on failure the earlier lists
// stay and error says why.
bool JavaPart::loadFriendLists(const std::string& path, std::string& error) {
    std::optional<std::string> text = engine::readWholeFile(path);
    if (!text) {
        error = "cannot read the friend lists " + path;
        return false;
    }
    std::optional<Json::Value> document = JsonRead::parseObject(*text);
    if (!document) {
        error = "the friend lists " + path + " are not a JSON object";
        return false;
    }
    appFriends_ = friendArray(*document, "app_friends");
    otherFriends_ = friendArray(*document, "other_friends");
    friendListsLoaded_ = true;
    return true;
}

void JavaPart::receive(const std::optional<std::string>& text1, const std::optional<std::string>& text2,
                       int channel, int a, int b) {
    // Read once, so the recorded call and the delays of its replies count from the same moment.
    double now = engine::Clock::instance().monotonicSeconds();
    JavaCall call{channel, text1, text2, a, b, now};
    // Recorded before the handler runs, so callsOn() already includes the current call. The record
    // keeps the real texts; masking affects only the trace.
    calls_.push_back(call);

    Secret secret;
    if (auto it = secrets_.find(channel); it != secrets_.end()) secret = it->second;
    std::vector<engine::TraceField> fields{{"channel", channel}};
    // A null text leaves its field out of the trace, while an empty one is traced.
    if (text1) fields.emplace_back("text1", secret.text1 ? std::string(kMaskedValue) : *text1);
    if (text2) fields.emplace_back("text2", secret.text2 ? std::string(kMaskedValue) : *text2);
    fields.emplace_back("a", a);
    fields.emplace_back("b", b);
    auto answer = answers_.find(channel);
    // Tells whether the channel has a handler, not whether a reply follows: a silent push device
    // is traced as answered.
    fields.emplace_back("answered", answer != answers_.end());
    engine::trace::emit("java_channel", std::move(fields));

    if (answer == answers_.end()) return;
    // Copy: the answer may replace itself in the table while it runs.
    Answer respond = answer->second;
    // Replies are queued, not delivered from inside the game's own call; a handler returning an
    // empty list posts nothing.
    for (ScheduledAnswer& reply : respond(call)) events_.post(std::move(reply.event), now, reply.delay);
}

// Returns copies in the order the calls came, so the result stays valid when further calls arrive.
std::vector<JavaCall> JavaPart::callsOn(int channel) const {
    std::vector<JavaCall> out;
    for (const JavaCall& c : calls_)
        if (c.channel == channel) out.push_back(c);
    return out;
}

}  // namespace host
