/*
 * Drives the start screen's sign-in as a chain of callbacks. LoginStart logs in at once when a
 * login type is stored; otherwise the player goes through the agreement to the two sign-in
 * buttons. On the Facebook path the sign-in answer stores the profile, the friends query follows,
 * and its answer sends the game login. After the login, loginEnd either starts the relation sync
 * or goes straight to the data load. m_iLoginType carries the chosen way through these steps, so a
 * press must set it before it starts a login.
 */
#include "game/zq/ui/start/ZQFBStartLayer.h"

#include <json/value.h>

#include <optional>

#include "engine/MessageBox.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "platform/CCFaceBook.h"
#include "platform/CCWriteableFileSystem.h"
#include "platform/JsonRead.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/UnitSprite.h"

using screenkit::gameData;

namespace {

// These values are compared with the stored login type, so renumbering them would misread sign-ins
// that are already saved. -1 stands for no stored sign-in.
constexpr int kLoginTypeGuest = 0;
constexpr int kLoginTypeFacebook = 1;

// "picture"/"data"/"url" of a profile or a friend; empty when absent.
std::string pictureOf(const Json::Value& value) {
    return JsonRead::text(JsonRead::object(JsonRead::object(value, "picture"), "data"), "url");
}

// A missing key and an explicit null both count as absent, so "name": null leaves the saved name
// as it was. The value must be a JSON object, which parseObject has ensured for the caller.
bool present(const Json::Value& value, const char* key) {
    return value.isMember(key) && !value[key].isNull();
}

// Used for an unreadable profile and an unreadable friends answer. The message is fixed, so
// nothing of the answer itself is shown, and neither caller stops the sign-in because of it.
void showGraphError() {
    engine::MessageBox::show(ZQFBStartLayer::kGraphErrorTitle, "the answer is not a JSON object");
}

}  // namespace

ZQFBStartLayer* ZQFBStartLayer::create() {
    return engine::makeNode<ZQFBStartLayer>();
}

// m_agreement keeps a reference to this layer along with its two callbacks. Its popup presses and
// its server answer therefore arrive here first and are handed on to it by menuAgreementCallback
// and res_setAgreementInfo.
ZQFBStartLayer::ZQFBStartLayer()
    : m_pSync(FriendRelationSync::create(*this, {kLoginTypeFacebook, "res_fbfriend_relation_connect.png",
                                                 "res_fbfriend_relation_disconnect.png", kChainImage})),
      m_agreement(*this, {0, 2}, engine::MenuCallback(this, &ZQFBStartLayer::menuAgreementCallback),
                  httpreply_selector(ZQFBStartLayer::res_setAgreementInfo)) {}

// --- Building and the sign-in choice -------------------------------------------------------------

void ZQFBStartLayer::CreateUI() {
    m_iGroup = kGroup;
    m_iLoginType = storedLoginType();
    auto* group = screenkit::child<engine::Node>(m_pDialog, kGroup);
    if (group) {
        // Both buttons start hidden because a stored sign-in logs in without them; InitLoginUI
        // shows them when the player has to choose.
        for (int tag : {kSignInButton, kGuestSignInButton}) {
            if (engine::Node* button = group->childByTag(tag)) button->setVisible(false);
        }
    }
    createBaseUI(group ? group : m_pDialog);
}

void ZQFBStartLayer::LoginStart() {
    if (m_pGroup) m_pGroup->setVisible(true);
    // With a stored type the agreement is skipped. req_Login acts on types 0 and 1 only; another
    // value starts no login.
    if (m_iLoginType != -1) {
        req_Login();
        return;
    }
    ZQUserGameData* game = gameData();
    // Missing game data counts as not yet agreed, so the agreement is shown rather than skipped.
    if (!game || game->getIntValue("showAgreement") != 1) {
        showAgreementPopup();
    } else {
        InitLoginUI();
    }
}

void ZQFBStartLayer::InitLoginUI() {
    // The common way back to the choice: without a stored sign-in, after the agreement's answer
    // and after a failed Facebook sign-in.
    showSignInButtons(true);
}

void ZQFBStartLayer::req_Login() {
    if (m_iLoginType == kLoginTypeFacebook) {
        startFacebookSignIn();
    } else if (m_iLoginType == kLoginTypeGuest) {
        sendGuestLogin();
    }
}

void ZQFBStartLayer::startFacebookSignIn() {
    setStage(Stage::SigningIn);
    showLoadingPicture("res_fbLogintry.png");
    CCFaceBook::sharedFB()->fblogin(this, fblogin_selector(ZQFBStartLayer::res_facebookLogin));
}

// --- Presses ---------------------------------------------------------------------------------------

void ZQFBStartLayer::menuCallback(engine::Ref* sender) {
    if (showUpdateIfRequired()) return;
    const int tag = screenkit::tagOf(sender);
    if (tag == kGroup + kSignInButton) {
        screenkit::sound(screenkit::kButtonSound);
        if (auto* button = screenkit::child<BaseButton>(m_pGroup, kSignInButton)) {
            if (BaseButtonMenu* menu = button->getMenu()) menu->ccTouchEnded(nullptr);
        }
        // Set before the sign-in starts, because sendFacebookGameLogin sends this value and
        // loginEnd branches on it much later.
        m_iLoginType = kLoginTypeFacebook;
        startFacebookSignIn();
    } else if (tag == kGroup + kGuestSignInButton) {
        screenkit::sound(screenkit::kButtonSound);
        engine::trace::emit("start_guest_question", {});
        // Nothing is chosen yet: m_iLoginType changes only when button 106 answers with
        // kGuestStart. Button 105 answers with kGuestBack, which leaves the sign-in buttons as
        // they are.
        screenkit::openPopup(this, screenkit::PopupDescription(kGuestPopup)
                                       .withText(screenkit::text("strGuestStartDesFacebook"))
                                       .withHandler(engine::MenuCallback(this, &ZQFBStartLayer::menuNetworkPopupCallback))
                                       .withButton(105, kGuestBack)
                                       .withButton(106, kGuestStart));
    } else if (tag == kGroup + kStartButton) {
        pressStart();
    }
}

void ZQFBStartLayer::menuNetworkPopupCallback(engine::Ref* sender) {
    const int id = handleOwnPopupPress(sender);
    // The sync gets the id first and returns true when it was one of its own retries; the cases
    // below see only what it did not take.
    if (m_pSync->send(id)) return;  // a step of the relation sync again
    switch (id) {
        case kSignOut:
            // The sign-in is forgotten before the new scene is built, so that the next start layer
            // reads login type -1 and offers the choice again.
            forgetSignIn();
            setStage(Stage::Leaving);
            GameContext::getCtx()->CreateScene(kSceneStart);
            GameContext::getCtx()->RunScene();
            return;
        case kGuestStart:
            // The buttons are hidden first so that a second press cannot start another login while
            // this one is running.
            showSignInButtons(false);
            m_iLoginType = kLoginTypeGuest;
            sendGuestLogin(storedText("ThisDeviceGuestID"));
            return;
        case kLoginRefused:
            showLoadingPicture("UI_StartScene_Loading_MORVANE.png");
            CCFaceBook::sharedFB()->fblogout(this, fbresult_selector(ZQFBStartLayer::res_fbLogout));
            return;
        default:
            // 114 (back from the guest question) and every other id only close the popup.
            return;
    }
}

// --- Facebook --------------------------------------------------------------------------------------

void ZQFBStartLayer::res_facebookLogin(bool ok, const char* token, int /*expiry*/, const char* profile) {
    const bool hasProfile = profile && profile[0] != '\0';
    engine::trace::emit("facebook_signin", {{"ok", ok}, {"profile", hasProfile}});
    if (!ok) {
        // A failed or cancelled sign-in sends no login; the player is back at the buttons and can
        // pick either way.
        InitLoginUI();
        return;
    }
    showSignInButtons(false);
    ZQUserGameData* game = gameData();
    if (!game) return;
    // The bridge may pass a null token, and building a std::string from null is undefined, so it
    // becomes an empty one.
    const std::string accessToken = token ? token : "";
    if (hasProfile) {
        const std::optional<Json::Value> parsed = JsonRead::parseObject(profile);
        if (!parsed) {
            showGraphError();
        } else {
            const Json::Value& value = *parsed;
            ZQUserCommonData& common = *game->getZQUserCommonData();
            if (present(value, "id")) {
                // The id goes to three places: this layer for the game login, the context together
                // with the token, and the Facebook bridge.
                m_strSNSUserID = JsonRead::text(value, "id");
                GameContext::getCtx()->setSNSUserData(m_strSNSUserID, accessToken);
                CCFaceBook::sharedFB()->setUserID(m_strSNSUserID.c_str());
            }
            if (present(value, "name")) {
                const std::string name = JsonRead::text(value, "name");
                common.SetSNSName(name);
                CCFaceBook::sharedFB()->setUserName(name.c_str());
            }
            const std::string picture = pictureOf(value);
            if (!picture.empty()) common.SetSNSURL(picture);
        }
    }
    // Kept outside the profile branch, so the game login carries the token even when no profile
    // came or it could not be read.
    m_strSNSAccessToken = accessToken;
    showLoadingPicture("res_fbLogin.png");
    // Set before the query, so that an answer arriving within the call itself is still accepted.
    m_bGraphAwaited = true;
    CCFaceBook::sharedFB()->fbGraphGet(this, fbgraph_selector(ZQFBStartLayer::facebook_gamefriends), kFriendsPath,
                                       kFriendsFields);
}

void ZQFBStartLayer::facebook_gamefriends(bool ok, const char* text) {
    // Lets one answer through for each query. A repeated callback would otherwise send a second
    // game login.
    if (!m_bGraphAwaited) return;
    m_bGraphAwaited = false;
    ZQUserGameData* game = gameData();
    if (!game) return;
    int count = 0;
    const bool hasText = ok && text && text[0] != '\0';
    if (hasText) {
        const std::optional<Json::Value> parsed = JsonRead::parseObject(text);
        if (!parsed) {
            showGraphError();
        } else {
            ZQUserCommonData& common = *game->getZQUserCommonData();
            std::vector<_ST_SNSFRIENDONGAME> friends;
            for (const Json::Value& element : JsonRead::array(*parsed, "data")) {
                // Null elements (and anything else that is no friend record) name nobody.
                if (!element.isObject()) continue;
                // For example, {"id": "7", "name": "Ann", "installed": true} becomes user 7 with
                // state 1; with "installed" false the state is 0.
                _ST_SNSFRIENDONGAME record;
                record.userId = JsonRead::text(element, "id");
                record.nickname = JsonRead::text(element, "name");
                record.profileImageUrl = pictureOf(element);
                record.inGameState = JsonRead::boolean(element, "installed") ? 1 : 0;
                // Must come before the push_back below, which moves the record and leaves its
                // strings unspecified.
                common.SetMapSNSFriendOnGame(record.userId, record.inGameState);
                friends.push_back(std::move(record));
            }
            count = static_cast<int>(friends.size());
            // Reached only after a readable answer, so a failed query leaves the earlier friend
            // list alone, while a readable empty one sets an empty list.
            common.SetListSNSFriendOnGame(friends);
        }
    }
    engine::trace::emit("facebook_friends", {{"ok", hasText}, {"friends", count}});
    // The login goes out whatever the graph said.
    sendFacebookGameLogin();
}

void ZQFBStartLayer::sendFacebookGameLogin() {
    ZQUserGameData* game = gameData();
    if (!game) return;
    const ZQUserCommonData& common = *game->getZQUserCommonData();
    showLoadingPicture("res_fbLogin.png");
    // The blocked flag is sent inverted: a player who blocks messages sends 0, any other sends 1.
    sendLogin(static_cast<short>(m_iLoginType), m_strSNSUserID, m_strSNSAccessToken,
              common.GetSNSMessageBlocked() ? 0 : 1, common.GetSNSName(),
              CCWriteableFileSystem::StringToBase64(common.GetSNSURL()));
}

void ZQFBStartLayer::res_fbLogout(bool ok, int /*code*/, const char* /*text*/) {
    engine::trace::emit("facebook_signout", {{"ok", ok}});
    signedOut(ok);
}

// --- After the login -----------------------------------------------------------------------------

void ZQFBStartLayer::loginEnd(const Json::Value& /*reply*/) {
    // The sign-in identity was saved with the reply, in one write (ZQUserGameData::setLogin).
    if (m_iLoginType == kLoginTypeFacebook) {
        // The sync was given kChainImage when it was built, the same picture the guest path passes
        // to req_loadData directly.
        m_pSync->start();
    } else {
        req_loadData(kChainImage);
    }
}

void ZQFBStartLayer::showLoadingEndUI() {
    showLoadingEndBase();
}

// --- The agreement -------------------------------------------------------------------------------

bool ZQFBStartLayer::LoadAgreementXml() {
    return m_agreement.load();
}

void ZQFBStartLayer::showAgreementPopup() {
    m_agreement.show();
}

void ZQFBStartLayer::menuAgreementCallback(engine::Ref* sender) {
    m_agreement.press(sender);
}

void ZQFBStartLayer::res_setAgreementInfo(CCHttpData* reply) {
    // On false the buttons stay hidden, so an unexpected answer cannot open the choice.
    if (m_agreement.answer(reply)) InitLoginUI();
}
