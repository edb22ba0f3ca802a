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
    switch (channel) {
        case 0:   // buy a product
        case 1:   // check for an unfinished purchase
        case 3:   // finish an interrupted purchase
        case 4:   // the app's store page
        case 5:   // a web page
        case 6:   // the publisher's support page
        case 7:   // clipboard
        case 18:  // register for push messages
        case 20:  // set the push switches
        case 21:  // read the push switches
        case 23:  // schedule a local notification
        case 24:  // cancel a local notification
        case 25:  // Kakao: sign in
        case 26:  // sign out
        case 27:  // leave the app link
        case 28:  // friends who use the game
        case 29:  // other friends
        case 30:  // (no caller)
        case 31:  // invitation message
        case 32:  // gift link message
        case 33:  // plain message
        case 34:  // clipboard through Kakao
        case 35:  // the start-up video
        case 36:  // open the web view
        case 37:  // load another page
        case 38:  // close the web view
        case 41:  // close the app
        case 42:  // show a received push message
        case 43:  // rewarded video ad
        case 44:  // analytics event
        case 45:  // analytics revenue event
            return true;
        default:
            return false;
    }
}

// The purchase channels carry the store's public key as their second text, so the Java part can
// verify what the store answers.
bool carriesStoreKey(int channel) {
    return channel == 0 || channel == 1 || channel == 3;
}

void ignored(int type, const char* reason) {
    engine::trace::emit("native_event_ignored", {{"type", type}, {"reason", reason}});
}

}  // namespace

int sendJavaEvent(int channel, const char* text, int a, int b, const char* text2) {
    if (channel == 8) return 2;
    if (channel == 9) return 1;
    if (!isForwardedChannel(channel)) return 0;
    engine::JavaBridge& bridge = engine::JavaBridge::instance();
    auto method = bridge.findStaticMethod(kJavaEventClass, kJavaEventMethod,
                                          engine::JavaBridge::kStringStringIntIntIntVoid);
    if (!method) return 0;
    const std::string first = text ? text : "";
    const std::string second = carriesStoreKey(channel) ? BuildSettings::instance().storePublicKey()
                                                        : std::string(text2 ? text2 : "");
    bridge.callStaticVoid(*method, first, second, channel, a, b);
    return 0;
}

void nativeSendEvent(int type, const char* text, const char* text2, int /*ignored*/, int a, int b) {
    // Before start-up there is nothing to hand an answer to.
    if (!engine::Director::instance().hasGLView()) {
        ignored(type, "before start-up");
        return;
    }
    const char* none = nullptr;
    switch (type) {
        case 0:
            // The purchase result: proof texts on success, none on failure.
            if (text2) {
                CCInAppPurchase::sharedIAP()->completeBuySoulStar(text, text2);
            } else if (text) {
                CCInAppPurchase::sharedIAP()->completeBuySoulStar(text, none);
            } else {
                CCInAppPurchase::sharedIAP()->failBuySoulStar();
            }
            break;
        case 1:
            CCInAppPurchase::sharedIAP()->notiWeHaveItem(text);
            break;
        case 2:
            if (text) CCInAppPurchase::sharedIAP()->notiWeHaveItem(text);
            break;
        case 18:
            if (text) {
                CCPNS::sharedPNS()->setToken(text);
                CCPNS::sharedPNS()->setUuid(text2 ? text2 : "");
            }
            break;
        case 19:
            if (text) {
                CCPNS::sharedPNS()->setPushMessage(text, text2, a);
            } else {
                CCPNS::sharedPNS()->setPushMessage(none, none, 0);
            }
            break;
        case 20:
        case 21:
            CCPNS::sharedPNS()->resultPushValue(a, b);
            break;
        case 22:
            CCPNS::sharedPNS()->showPushPopup();
            break;
        case 25:
            if (text && text2) {
                CCKakao::sharedKKO()->setupAccessToken(text, text2);
            } else {
                CCKakao::sharedKKO()->setupAccessToken(none, none);
            }
            break;
        case 26:
        case 27:
            CCKakao::sharedKKO()->returnResultCode(a, " ");
            break;
        case 28:
        case 29:
        case 30:
            CCKakao::sharedKKO()->returnJSON(text ? text : "");
            break;
        case 31:
        case 32:
        case 33:
            CCKakao::sharedKKO()->returnResultCode(a, text ? text : "");
            break;
        case 35:
            VideoPlayer::SharedPlayer()->returnEndVideo();
            break;
        case 39:
            if (GameApplication* application = gameApplication()) application->pauseSound();
            break;
        case 40:
            if (GameApplication* application = gameApplication()) application->resumeSound();
            break;
        case 43:
            // Only an error (-1) comes with a text worth passing: its description.
            CCInAppPurchase::sharedIAP()->onAdEnd(a, a == -1 ? text : none);
            break;
        default:
            ignored(type, "unknown type");
            break;
    }
}
