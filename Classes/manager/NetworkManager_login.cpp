// Builders of the login script, the patch list, the event and bug-report scripts and the commands
// posted to the base URL itself.

#include "engine/Log.h"
#include "manager/NetworkManager.h"
#include "manager/RequestBody.h"
#include "manager/RequestDataSource.h"

namespace {

// Scripts are named here once, and each builder hands one of these names to post() together with a
// body, a target and a selector. The setters keep the width that the field prefix shows: sl takes
// an int, ss a short and uc an unsigned char.
constexpr const char* kLogin = "qap_login.php";
constexpr const char* kEvent = "zq_event.php";
constexpr const char* kBugReport = "zq_bugreport.php";
constexpr const char* kBase = "";
// First argument of each Log::assertion call below. The function name and number beside it are
// literals too, so they do not follow edits to the code around them and have to be kept by hand.
constexpr const char* kAssertFile = "jni/../../Classes/manager/NetworkManager";
// Every request says it comes from the Android client.
constexpr unsigned char kPlatformAndroid = 2;

}  // namespace

// Needs neither a player number nor a key, so it can be sent while the client knows nothing but
// its own version.
void NetworkManager::req_get_version_updateinfo(engine::Ref* target, SEL_HttpReply selector, int slVersion) {
    post(kLogin, RequestBody("get_version_updateinfo").sl("slVersion", slVersion), target, selector);
}

// Target and selector are null because no caller waits for this report. A failure is therefore not
// visible to the code that asked for it, so nothing should depend on it having arrived.
void NetworkManager::req_log_player_connect_info(int slPlayerUniqueNumber, short ssSecurityKey) {
    post(kLogin,
         RequestBody("log_player_connect_info")
             .sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
             .ss("ssSecurityKey", ssSecurityKey)
             .uc("ucPlatform", kPlatformAndroid),
         nullptr, nullptr);
}

// The command name is the whole body; there are no fields to fill.
void NetworkManager::req_get_maintainence(engine::Ref* target, SEL_HttpReply selector) {
    post(kLogin, RequestBody("get_maintainence"), target, selector);
}

// Identifies the player by number alone. Unlike req_withdrawal it takes no security key.
void NetworkManager::req_get_raziderade_needs(engine::Ref* target, SEL_HttpReply selector,
                                              int slPlayerUniqueNumber) {
    post(kLogin, RequestBody("get_raziderade_needs").sl("slPlayerUniqueNumber", slPlayerUniqueNumber), target,
         selector);
}

void NetworkManager::req_get_noticelist(engine::Ref* target, SEL_HttpReply selector, int slIndex) {
    post(kLogin, RequestBody("get_noticelist").sl("slIndex", slIndex), target, selector);
}

// The platform is the caller's choice here, whereas req_log_player_connect_info and req_login fill
// in kPlatformAndroid themselves.
void NetworkManager::req_get_connectserverinfo(engine::Ref* target, SEL_HttpReply selector, int slVersion,
                                               unsigned char ucPlatform) {
    post(kLogin, RequestBody("get_connectserverinfo").sl("slVersion", slVersion).uc("ucPlatform", ucPlatform),
         target, selector);
}

// Goes through postSecret instead of post because the body holds a password. A new builder that
// carries a password or token should follow the same path.
void NetworkManager::req_check_transfer(engine::Ref* target, SEL_HttpReply selector,
                                        const std::string& wstrHJID, const std::string& wstrHJPWD) {
    postSecret(kLogin, RequestBody("check_transfer").text("wstrHJID", wstrHJID).text("wstrHJPWD", wstrHJPWD),
               target, selector);
}

void NetworkManager::req_setAgreementInfo(engine::Ref* target, SEL_HttpReply selector,
                                          const std::string& strUUID) {
    post(kLogin, RequestBody("setAgreementInfo").text("strUUID", strUUID), target, selector);
}

// Sends the player number together with the key, and asks for no confirmation of its own; any
// question to the player has to come before this call.
void NetworkManager::req_withdrawal(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                    short ssSecurityKey) {
    post(kLogin,
         RequestBody("withdrawal")
             .sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
             .ss("ssSecurityKey", ssSecurityKey),
         target, selector);
}

// Builds the body in three steps: the two type fields, the account fields that ssLoginType
// selects, then the guest's own id and password. An unsupported combination returns before the
// post, so the selector gets no reply and the caller must not wait for one.
void NetworkManager::req_migration(engine::Ref* target, SEL_HttpReply selector, short ssLoginType,
                                   short ssPublisher, const std::string& accountId, const std::string& secret,
                                   const std::string& wstrGuestPlayerID,
                                   const std::string& wstrGuestPlayerPW) {
    RequestBody body("migration");
    body.ss("ssLoginType", ssLoginType).ss("ssPublisher", ssPublisher);
    // Type 1 sends the account as slFaceBookUID with an access token, whatever ssPublisher is.
    // Type 2 sends the same two arguments as wstrPlayerID and wstrPlayerPW. The meaning of
    // accountId and secret thus depends on ssLoginType.
    if (ssLoginType == 1) {
        body.text("slFaceBookUID", accountId).text("wstrAccessToken", secret);
    } else if (ssLoginType == 2) {
        // Publisher 0 is logged but carries on to the fields below, publisher 1 passes silently,
        // and others are logged and dropped. For example type 2 with publisher 0 is posted, while
        // type 2 with publisher 5 leaves at the return.
        if (ssPublisher == 0) {
            // The maker's own edition has no migration; it is sent all the same.
            engine::Log::assertion(kAssertFile, "req_migration", 207);
        } else if (ssPublisher != 1) {
            engine::Log::assertion(kAssertFile, "req_migration", 219);
            return;
        }
        body.text("wstrPlayerID", accountId).text("wstrPlayerPW", secret);
    } else {
        // Other types, the guest type 0 and Kakao's 3 among them, have no migration form.
        engine::Log::assertion(kAssertFile, "req_migration", 228);
        return;
    }
    // Common to both accepted types, and added last so that the refused cases have already
    // returned.
    body.text("wstrGuestPlayerID", wstrGuestPlayerID).text("wstrGuestPlayerPW", wstrGuestPlayerPW);
    postSecret(kLogin, body, target, selector);
}

// The login type picks the form and, for type 2, the publisher picks a variant of it. Both are
// written to the body before they are checked, which does no harm because a refused combination
// returns without posting the local body. In that case the selector gets no reply.
void NetworkManager::req_login(engine::Ref* target, SEL_HttpReply selector, short ssLoginType,
                               short ssPublisher, const std::string& accountId, const std::string& secret,
                               unsigned char ucPublisherInfoOpen, const std::string& wstrPublisherUserName,
                               const std::string& wstrPublisherUserData, const std::string& /*unused*/) {
    // Narrowed to the 8 bits that ucMarket holds. It is read for every login, though type 2 with
    // publisher 1 does not send it.
    const auto market = static_cast<unsigned char>(dataSource().getPlatformEnum());
    RequestBody body("login");
    body.ss("ssLoginType", ssLoginType).ss("ssPublisher", ssPublisher);
    // The social sign-ins (1 Facebook, 3 Kakao) share one form but for the account id's name.
    auto social = [&](const char* idField) {
        // The lambda captures by reference and writes straight into the body above, so it must run
        // at most once per login or the fields would be repeated.
        body.text(idField, accountId)
            .text("wstrAccessToken", secret)
            .uc("ucPlatform", kPlatformAndroid)
            .uc("ucPublisherInfoOpen", ucPublisherInfoOpen)
            .text("wstrPublisherUserName", wstrPublisherUserName)
            .text("wstrPublisherUserData", wstrPublisherUserData)
            .uc("ucMarket", market);
    };
    // Shared by the guest and the type 2 sign-ins. withMarket is the one difference between their
    // forms.
    auto idAndPassword = [&](bool withMarket) {
        body.text("wstrPlayerID", accountId).text("wstrPlayerPW", secret).uc("ucPlatform", kPlatformAndroid);
        if (withMarket) body.uc("ucMarket", market);
    };
    // Type 0 sends id, password and market; 1 and 3 send the social form; 2 sends id and password,
    // with the market only for publisher 0. A new type needs a case here and a decision on post or
    // postSecret below.
    switch (ssLoginType) {
        case 0:
            idAndPassword(true);
            break;
        case 1:
            social("slFaceBookUID");
            break;
        case 2:
            // Publisher 1 gets the form without ucMarket, publisher 0 the same form as the guest.
            // Unlike in req_migration, publisher 0 is an ordinary case here and is not logged.
            if (ssPublisher == 1) {
                idAndPassword(false);
            } else if (ssPublisher == 0) {
                idAndPassword(true);
            } else {
                engine::Log::assertion(kAssertFile, "req_login", 181);
                return;
            }
            break;
        case 3:
            social("slKAKAOTALKUID");
            break;
        default:
            engine::Log::assertion(kAssertFile, "req_login", 193);
            return;
    }
    // The guest's password is the shared public default; every other sign-in carries the
    // account's password or an access token.
    if (ssLoginType == 0) {
        post(kLogin, body, target, selector);
    } else {
        // Types 1, 2 and 3 arrive here; the refused ones have already returned from the switch.
        postSecret(kLogin, body, target, selector);
    }
}

// The one request here that goes to an address of its own through postTo, with fields and no
// command name. m_strPatchListURL is read at the time of the call, so it must be set beforehand.
void NetworkManager::req_patchlist(engine::Ref* target, SEL_HttpReply selector, int slVersion) {
    postTo(m_strPatchListURL, RequestBody::fieldsOnly().sl("slVersion", slVersion), target, selector);
}

void NetworkManager::req_event_bannerparticipate(engine::Ref* target, SEL_HttpReply selector,
                                                 int slPlayerUniqueNumber, unsigned char ucBannerEventType,
                                                 short ssSecurityKey) {
    post(kEvent,
         RequestBody("event_bannerparticipate")
             .sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
             .uc("ucBannerEventType", ucBannerEventType)
             .ss("ssSecurityKey", ssSecurityKey),
         target, selector);
}

// Fetches the debug text itself instead of taking it from the caller. Call it before any other
// request is started, since each new one replaces the text that is worth reporting.
void NetworkManager::req_senddebugdata(engine::Ref* target, SEL_HttpReply selector,
                                       int slPlayerUniqueNumber) {
    // Taken before this request replaces the transport's last-request text.
    const std::string data = CCAsyncHttp::sharedAsyncHttp()->get_debugData();
    post(kBugReport,
         RequestBody("senddebugdata").sl("slPlayerUniqueNumber", slPlayerUniqueNumber).text("data", data),
         target, selector);
}

void NetworkManager::req_update_tutorial(engine::Ref* target, SEL_HttpReply selector,
                                         int slPlayerUniqueNumber, short ssSecurityKey,
                                         unsigned char ucTutorial) {
    post(kBase,
         RequestBody("update_tutorial")
             .sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
             .ss("ssSecurityKey", ssSecurityKey)
             .uc("ucTutorial", ucTutorial),
         target, selector);
}

// The friend ids travel as one ready-made string; the caller joins them, and ssLoginType tells
// which service they belong to.
void NetworkManager::req_loadsnsfriendlist(engine::Ref* target, SEL_HttpReply selector,
                                           const std::string& str64UIDList, short ssLoginType) {
    post(kBase,
         RequestBody("loadsnsfriendlist").text("str64UIDList", str64UIDList).ss("ssLoginType", ssLoginType),
         target, selector);
}

void NetworkManager::req_show_recipe(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                     int slAvatarXml, short ssSecurityKey) {
    post(kBase,
         RequestBody("show_recipe")
             .sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
             .sl("slAvatarXml", slAvatarXml)
             .ss("ssSecurityKey", ssSecurityKey),
         target, selector);
}

// slStartCount and slCount select the part of the list wanted. They are passed on unchecked, so
// the caller keeps them in range.
void NetworkManager::req_reward_get(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                    int slStartCount, int slCount) {
    post(kBase,
         RequestBody("reward_get")
             .sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
             .sl("slStartCount", slStartCount)
             .sl("slCount", slCount),
         target, selector);
}

// ucType is fixed at 0, so callers of this builder cannot ask for another type.
void NetworkManager::req_showoff_get_avatar_battleresult(engine::Ref* target, SEL_HttpReply selector,
                                                         int slPlayerUniqueNumber, short ssSecurityKey) {
    post(kBase,
         RequestBody("showoff_get_avatar_battleresult")
             .uc("ucType", 0)
             .sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
             .ss("ssSecurityKey", ssSecurityKey),
         target, selector);
}

// Takes the same ready-made id string as req_loadsnsfriendlist, but also names the inviting player
// and sends the key.
void NetworkManager::req_snsfriend_invite(engine::Ref* target, SEL_HttpReply selector,
                                          int slPlayerUniqueNumber, const std::string& str64UIDList,
                                          short ssLoginType, short ssSecurityKey) {
    post(kBase,
         RequestBody("snsfriend_invite")
             .sl("slPlayerUniqueNumber", slPlayerUniqueNumber)
             .text("str64UIDList", str64UIDList)
             .ss("ssLoginType", ssLoginType)
             .ss("ssSecurityKey", ssSecurityKey),
         target, selector);
}
