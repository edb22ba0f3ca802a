/*
 * Joins the game and the app's Java part in both directions. An outgoing call passes the channel
 * test, a lookup of the Java method and one static call that returns nothing, so answers from Java
 * come in later as events of their own. Those are routed by type to the purchase, push, Kakao,
 * video or application object, with a missing text turned into the form that the branch passes on
 * for it. Unknown numbers are dropped, silently on the way out and with a trace event on the way
 * in.
 */
#include "platform/JavaEvents.h"

#include <string>

#include "engine/Director.h"
#include "engine/JavaBridge.h"
#include "engine/Trace.h"
#include "platform/BuildSettings.h"
#include "platform/CCInAppPurchase.h"
#include "platform/CCKakao.h"
#include "platform/CCPNS.h"
#include "platform/GameApplication.h"
#include "platform/NativeEntries.h"
#include "platform/VideoPlayer.h"

namespace {

// Channels that reach Java; any other number is ignored (nothing sent, answer 0).
bool isForwardedChannel(int channel) {
    using namespace JavaChannel;
    // A new channel in JavaChannel stays silent until it is listed here as well.
    switch (channel) {
        case kBuyProduct:
        case kCheckUnfinishedPurchase:
        case kFinishPurchase:
        case kStorePage:
        case kWebPage:
        case kSupportPage:
        case kClipboard:
        case kPushRegister:
        case kPushSetSwitches:
        case kPushReadSwitches:
        case kLocalNotificationAdd:
        case kLocalNotificationRemove:
        case kKakaoLogin:
        case kKakaoLogout:
        case kKakaoDropout:
        case kKakaoAppFriends:
        case kKakaoOtherFriends:
        case kKakaoReserved:
        case kKakaoInvite:
        case kKakaoLinkMessage:
        case kKakaoMessage:
        case kKakaoClipboard:
        case kPlayVideo:
        case kWebViewShow:
        case kWebViewLoad:
        case kWebViewClose:
        case kFinishApp:
        case kShowPushMessage:
        case kPlayAd:
        case kAnalyticsEvent:
        case kAnalyticsRevenue:
            return true;
        default:
            return false;
    }
}

// The purchase channels carry the store's public key as their second text, so the Java part can
// verify what the store answers.
bool carriesStoreKey(int channel) {
    return channel == JavaChannel::kBuyProduct || channel == JavaChannel::kCheckUnfinishedPurchase ||
           channel == JavaChannel::kFinishPurchase;
}

void ignored(int type, const char* reason) {
    engine::trace::emit("native_event_ignored", {{"type", type}, {"reason", reason}});
}

}  // namespace

int sendJavaEvent(int channel, const char* text, int a, int b, const char* text2) {
    // Answered without asking Java: the store in use and the reserved channel 9.
    if (channel == JavaChannel::kStorePlatform) return 2;
    if (channel == JavaChannel::kReservedNine) return 1;
    // The two channels answered above are not in the forwarded list, so making this test first
    // would turn their answers into 0.
    if (!isForwardedChannel(channel)) return 0;
    engine::JavaBridge& bridge = engine::JavaBridge::instance();
    auto method = bridge.findStaticMethod(kJavaEventClass, kJavaEventMethod,
                                          engine::JavaBridge::kStringStringIntIntIntVoid);
    // A missing method answers 0, the same as a call that went through, so the result does not
    // tell whether Java was reached.
    if (!method) return 0;
    // A std::string must not be built from a null pointer, so absent texts become empty ones.
    const std::string first = text ? text : "";
    // On a purchase channel the caller's text2 is ignored in favour of the store key.
    const std::string second = carriesStoreKey(channel) ? BuildSettings::instance().storePublicKey()
                                                        : std::string(text2 ? text2 : "");
    bridge.callStaticVoid(*method, first, second, channel, a, b);
    return 0;
}

void nativeSendEvent(int type, const char* text, const char* text2, int /*ignored*/, int a, int b) {
    // Before start-up there is nothing to hand an answer to.
    if (!engine::Director::instance().hasGLView()) {
        // The view is set early in applicationDidFinishLaunching; an event that comes sooner is
        // traced and dropped, not kept for later.
        ignored(type, "before start-up");
        return;
    }
    const char* none = nullptr;
    switch (type) {
        case NativeEventType::kPurchaseResult:
            // The purchase result: proof texts on success, none on failure.
            if (text2) {
                CCInAppPurchase::sharedIAP()->completeBuySoulStar(text, text2);
            } else if (text) {
                // One text alone still counts as a success; the second is passed on as null.
                CCInAppPurchase::sharedIAP()->completeBuySoulStar(text, none);
            } else {
                CCInAppPurchase::sharedIAP()->failBuySoulStar();
            }
            break;
        case NativeEventType::kUnfinishedPurchase:
            // Here a null text is passed on, since it reports that no purchase is left over;
            // kLeftOverItem ignores an event without a text.
            CCInAppPurchase::sharedIAP()->notiWeHaveItem(text);
            break;
        case NativeEventType::kLeftOverItem:
            if (text) CCInAppPurchase::sharedIAP()->notiWeHaveItem(text);
            break;
        case NativeEventType::kPushRegistered:
            // Without a token nothing changes, whereas a token without a device id sets an empty
            // id.
            if (text) {
                CCPNS::sharedPNS()->setToken(text);
                CCPNS::sharedPNS()->setUuid(text2 ? text2 : "");
            }
            break;
        case NativeEventType::kPushMessage:
            // Without a message the owner and state are discarded too, so the state becomes 0
            // whatever number arrived.
            if (text) {
                CCPNS::sharedPNS()->setPushMessage(text, text2, a);
            } else {
                CCPNS::sharedPNS()->setPushMessage(none, none, 0);
            }
            break;
        case NativeEventType::kPushSwitchesSet:
        case NativeEventType::kPushSwitchesRead:
            // Setting and reading both answer with the two switch values, so they share one path.
            CCPNS::sharedPNS()->resultPushValue(a, b);
            break;
        case NativeEventType::kShowPushPopup:
            CCPNS::sharedPNS()->showPushPopup();
            break;
        case NativeEventType::kKakaoLogin:
            // A login needs both texts; one alone is handled as a failure and both go on as null.
            if (text && text2) {
                CCKakao::sharedKKO()->setupAccessToken(text, text2);
            } else {
                CCKakao::sharedKKO()->setupAccessToken(none, none);
            }
            break;
        case NativeEventType::kKakaoLogout:
        case NativeEventType::kKakaoDropout:
            // Any text that came with these two events is ignored and a single blank is passed in
            // its place.
            CCKakao::sharedKKO()->returnResultCode(a, " ");
            break;
        case NativeEventType::kKakaoAppFriends:
        case NativeEventType::kKakaoOtherFriends:
        case NativeEventType::kKakaoReserved:
            CCKakao::sharedKKO()->returnJSON(text ? text : "");
            break;
        case NativeEventType::kKakaoInvite:
        case NativeEventType::kKakaoLinkMessage:
        case NativeEventType::kKakaoMessage:
            CCKakao::sharedKKO()->returnResultCode(a, text ? text : "");
            break;
        case NativeEventType::kVideoEnded:
            VideoPlayer::SharedPlayer()->returnEndVideo();
            break;
        case NativeEventType::kPauseSound:
            // When there is no application object the event is dropped without a trace event.
            if (GameApplication* application = gameApplication()) application->pauseSound();
            break;
        case NativeEventType::kResumeSound:
            if (GameApplication* application = gameApplication()) application->resumeSound();
            break;
        case NativeEventType::kAdEnded:
            // Only an error (-1) comes with a text worth passing: its description.
            CCInAppPurchase::sharedIAP()->onAdEnd(a, a == -1 ? text : none);
            break;
        default:
            ignored(type, "unknown type");
            break;
    }
}
