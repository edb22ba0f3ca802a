#pragma once
// Every number the library and the app's Java part exchange, named once: the channels of
// sendJavaEvent (native to Java) and the types of nativeSendEvent (Java to native). The event
// tables (JavaEvents.cpp), the platform bridges and the desktop host's stand-in for the Java part
// all name them from here; a number written out anywhere else is a second copy that can drift.

// The Java method every channel calls: static void sendJavaEvent(String, String, int channel,
// int a, int b) of the app's event class (signature engine::JavaBridge::kStringStringIntIntIntVoid).
inline constexpr const char* kJavaEventClass = "com/halvo/zq/ZQ";
inline constexpr const char* kJavaEventMethod = "sendJavaEvent";

// Native to Java. Channels missing here (2, 13 to 17, 19, 22, 39, 40) and every number below 0
// or above 45 are ignored by the sender; so are the Facebook channels 10 to 12, which the Java
// part never answers.
namespace JavaChannel {
enum : int {
    kBuyProduct = 0,                // product id, store key
    kCheckUnfinishedPurchase = 1,   // product id, store key
    kFinishPurchase = 3,            // product id, store key
    kStorePage = 4,                 // store page reference; a = 1 when the flag is false
    kWebPage = 5,                   // URL
    kSupportPage = 6,               // URL with the account and version parameters
    kClipboard = 7,                 // text (may hold the player's ID and password)
    kStorePlatform = 8,             // answered by the sender itself: 2
    kReservedNine = 9,              // no caller; answered by the sender itself: 1
    kFacebookLogin = 10,            // not forwarded
    kFacebookLogout = 11,           // not forwarded
    kFacebookGraph = 12,            // not forwarded
    kPushRegister = 18,
    kPushSetSwitches = 20,          // a, b: the two switches
    kPushReadSwitches = 21,
    kLocalNotificationAdd = 23,     // JSON array; a: id, b: delay in seconds
    kLocalNotificationRemove = 24,  // a: id
    kKakaoLogin = 25,
    kKakaoLogout = 26,
    kKakaoDropout = 27,
    kKakaoAppFriends = 28,
    kKakaoOtherFriends = 29,
    kKakaoReserved = 30,            // no caller; forwarded as given
    kKakaoInvite = 31,              // invitation text
    kKakaoLinkMessage = 32,         // JSON object
    kKakaoMessage = 33,             // JSON object
    kKakaoClipboard = 34,           // text
    kPlayVideo = 35,
    kWebViewShow = 36,              // JSON object
    kWebViewLoad = 37,              // URL
    kWebViewClose = 38,
    kFinishApp = 41,
    kShowPushMessage = 42,          // message
    kPlayAd = 43,                   // the player's unique number in decimal
    kAnalyticsEvent = 44,           // event token
    kAnalyticsRevenue = 45,         // event token; a: price, integer part
};
}  // namespace JavaChannel

// Java to native. Every other type is ignored.
namespace NativeEventType {
enum : int {
    kPurchaseResult = 0,      // proof texts on success, none on failure
    kUnfinishedPurchase = 1,  // the left-over product id, or none
    kLeftOverItem = 2,        // a left-over product id
    kPushRegistered = 18,     // token, device id
    kPushMessage = 19,        // message, owner; a: state
    kPushSwitchesSet = 20,    // a, b
    kPushSwitchesRead = 21,   // a, b
    kShowPushPopup = 22,
    kKakaoLogin = 25,         // access token, profile JSON; none on failure
    kKakaoLogout = 26,        // a: result code
    kKakaoDropout = 27,       // a: result code
    kKakaoAppFriends = 28,    // JSON array
    kKakaoOtherFriends = 29,  // JSON array
    kKakaoReserved = 30,      // JSON
    kKakaoInvite = 31,        // a: result code, text
    kKakaoLinkMessage = 32,   // a: result code, text
    kKakaoMessage = 33,       // a: result code, text
    kVideoEnded = 35,
    kPauseSound = 39,
    kResumeSound = 40,
    kAdEnded = 43,            // a: 1 watched, 0 skipped, -1 error with its text
};
}  // namespace NativeEventType
