#pragma once
// The host's stand-in for the app's Java part: it receives the library's Java calls through the
// engine's in-process handler table, records each one, and answers the channels a device answers
// with native events, after a short delay of virtual time. How it answers follows scripted
// outcomes (host/DeviceOutcome.h) that start as a cooperative device and that a script step or
// option changes; callers may also replace the answer of any channel.
//
//   0 buy, 3 finish        purchase success: event 0 with the purchase JSON and its signature
//                          (finishing also consumes the left-over item; the signature's
//                          Base64 holds a '+'); failure: event 0
//                          without texts
//   1 check unfinished     event 1 with the left-over product id, or without a text for none
//   18 push registration   event 18 with a test token and a test device id
//   20 set push switches   event 20 with a and b, which are remembered (no event once the push
//                          outcome is silent)
//   21 read push switches  event 21 with the remembered values (1 and 1 at first; none when silent)
//   25 Kakao sign-in       success: event 25 with a test access token and the test account's
//                          profile JSON; failure: event 25 without texts
//   26, 27 sign-out, leave event of the same number with a = 0 (-1 after a Kakao failure outcome)
//   28, 29 friend lists    event of the same number with the friends who play / the other
//                          friends, a JSON array from the friend-list file
//   31, 32, 33 messages    event of the same number with a = 0 and an empty text
//   35 start-up video      event 35 after the video's own delay
//   43 rewarded ad         event 43 with a = 1 watched, 0 skipped, or -1 and the error text
// Every other channel (links, clipboard, local notifications, web view, analytics, closing the
// app) is only recorded.
//
// Every call is traced as "java_channel" (channel, texts, a, b, answered); secret texts are
// "***": the store key on 0, 1 and 3, and the clipboard text of 7 (it may hold the player's ID
// and password). Changing an outcome is traced as "java_outcome" (outcome).
//
// Thread: the GL thread (Java calls come from game code in the frame loop).

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/DeviceOutcome.h"
#include "host/NativeEvents.h"
#include "platform/JavaChannels.h"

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
    // The test device and account the answers carry.
    static constexpr const char* kPackageName = "com.halvo.zq";
    static constexpr const char* kPushToken = "host-push-token-0001";
    static constexpr const char* kDeviceId = "host-device-0001";
    static constexpr const char* kKakaoAccessToken = "host-kakao-access-token-0001";
    static constexpr const char* kKakaoUserId = "88000001";
    static constexpr const char* kKakaoNickname = "Host Player";

    // Seconds between a request and its answer (the video has its own delay).
    static constexpr double kDefaultAnswerSeconds = 0.25;

    using Answer = std::function<std::vector<ScheduledAnswer>(const JavaCall&)>;

    // Answers go to events, which must outlive this object. Starts with the default table and
    // outcomes, and empty friend lists until loadFriendLists.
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
    // Delay of every other answer (default kDefaultAnswerSeconds); negative counts as 0.
    void setAnswerDelay(double seconds);
    double answerDelay() const { return answerDelay_; }

    // Marks which texts of a channel are secret; they are traced as "***".
    void markSecret(int channel, bool text1, bool text2);

    // Changes how the device answers from now on; traced as "java_outcome".
    void apply(const DeviceOutcome& outcome);
    bool purchaseSucceeds() const { return purchaseSucceeds_; }
    const std::optional<std::string>& unfinishedProduct() const { return unfinishedProduct_; }
    DeviceOutcome::AdResult adResult() const { return adResult_; }
    bool kakaoSignInSucceeds() const { return kakaoSucceeds_; }
    // The push switches as last set through channel 20.
    std::pair<int, int> pushSwitches() const { return {pushFirst_, pushSecond_}; }

    // Reads the friend lists from a JSON file: an object whose "app_friends" (friends who play)
    // and "other_friends" are arrays of friend objects ("user_id", "nickname",
    // "profile_image_url", "supported_device", "message_blocked"). A missing array is an empty
    // list. False with a reason when the file cannot be read or is not such an object; the lists
    // then stay as they were.
    bool loadFriendLists(const std::string& path, std::string& error);
    // The JSON texts channels 28 and 29 answer with ("[]" until loaded).
    const std::string& appFriendsJson() const { return appFriends_; }
    const std::string& otherFriendsJson() const { return otherFriends_; }
    bool friendListsLoaded() const { return friendListsLoaded_; }
    // The friend-list file that comes with the host.
    static std::string defaultFriendListsFile();

    // The profile JSON of the test account that a successful sign-in hands over with its token.
    static std::string kakaoProfileJson();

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
    // One event of the given type, answered after the answer delay.
    std::vector<ScheduledAnswer> answerWith(NativeEvent event) const;
    // The purchase answer of channels 0 and 3 for the product.
    std::vector<ScheduledAnswer> purchaseAnswer(const std::string& productId);

    NativeEvents& events_;
    bool installed_ = false;
    double videoDelay_ = 0.5;
    double answerDelay_ = kDefaultAnswerSeconds;
    std::map<int, Answer> answers_;
    std::map<int, Secret> secrets_;
    std::vector<JavaCall> calls_;

    bool purchaseSucceeds_ = true;
    std::optional<std::string> unfinishedProduct_;
    DeviceOutcome::AdResult adResult_ = DeviceOutcome::AdResult::Watched;
    std::string adError_ = kDefaultAdError;
    bool kakaoSucceeds_ = true;
    bool pushAnswers_ = true;
    int pushFirst_ = 1;
    int pushSecond_ = 1;
    int purchases_ = 0;  // numbers the test orders
    std::string appFriends_ = "[]";
    std::string otherFriends_ = "[]";
    bool friendListsLoaded_ = false;
};

}  // namespace host
