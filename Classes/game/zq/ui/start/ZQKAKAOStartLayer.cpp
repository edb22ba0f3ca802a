/*
 * Runs the sign-in as a chain of callbacks: LoginStart or a press picks a login type, and each
 * answer starts the next request until loginEnd hands over to the relation sync or the data load.
 * The Kakao path goes from kkologin through the profile and the two friend lists to
 * sendKakaoGameLogin; the guest path sends its login directly. m_iLoginType is shared by all steps
 * and is set before a request, because loginEnd reads it again to choose what follows. The user id
 * and token taken from the profile serve the later steps, so the profile has to be read first.
 */
#include "game/zq/ui/start/ZQKAKAOStartLayer.h"

#include <json/value.h>

#include <algorithm>
#include <optional>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/FileSystem.h"
#include "engine/Sprite.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "platform/CCKakao.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/UnitSprite.h"

using screenkit::gameData;


ZQKAKAOStartLayer* ZQKAKAOStartLayer::create() {
    return engine::makeNode<ZQKAKAOStartLayer>();
}

ZQKAKAOStartLayer::ZQKAKAOStartLayer()
    : m_pSync(FriendRelationSync::create(
          *this, {3, "res_snsfriend_relation_connect.png", "res_snsfriend_relation_disconnect.png", nullptr})),
      m_agreement(*this, {1, 3}, engine::MenuCallback(this, &ZQKAKAOStartLayer::menuAgreementCallback),
                  httpreply_selector(ZQKAKAOStartLayer::res_setAgreementInfo)) {}

// --- Building and the sign-in choice -------------------------------------------------------------

void ZQKAKAOStartLayer::CreateUI() {
    m_iGroup = kGroup;
    // Read here because LoginStart branches on it, so CreateUI has to run first.
    m_iLoginType = storedLoginType();
    auto* group = screenkit::child<engine::Node>(m_pDialog, kGroup);
    if (group) {
        // The locale fills the %s, so "en" would give "ZQ/en/Image/ZQ_GameGrade.png". The picture
        // is looked up under the writable root only, and the screen is built without it when the
        // file is absent.
        const std::string grade = SafeFormat::format(kGameGradeImage, screenkit::text("Locale"));
        engine::FileSystem& files = engine::FileSystem::instance();
        if (files.exists(files.writableRoot() + grade)) {
            if (engine::Sprite* sprite = engine::Sprite::create(files.writableRoot() + grade)) {
                const engine::Size win = engine::Director::instance().winSize();
                sprite->setAnchorPoint(engine::Vec2(1, 1));
                // With the anchor at the top right corner, the picture ends 10 units inside the
                // window: a 960 by 640 window puts that corner at (950, 630). The point is in
                // window coordinates, so it is converted into the group's space before the picture
                // becomes its child.
                sprite->setPosition(group->convertToNodeSpace(engine::Vec2(win.width - 10, win.height - 10)));
                group->addChild(sprite);
            }
        }
    }
    createBaseUI(group ? group : m_pDialog);
}

void ZQKAKAOStartLayer::LoginStart() {
    if (m_pGroup) m_pGroup->setVisible(true);
    // The buttons stay hidden until InitLoginUI shows them, so nothing can be pressed while an
    // automatic sign-in runs.
    showSignInButtons(false);
    if (m_iLoginType != -1) {
        req_Login();
        return;
    }
    if (CCKakao::sharedKKO()->authenticated()) {
        // Set for this layer only, nothing is stored yet. If Kakao refuses, res_kakaoLogin reads
        // the stored type again, finds -1 and shows the buttons instead of retrying.
        m_iLoginType = 3;
        startKakaoSignIn();
        return;
    }
    ZQUserGameData* game = gameData();
    if (!game || game->getIntValue("showAgreement") != 1) {
        showAgreementPopup();
    } else {
        InitLoginUI();
    }
}

void ZQKAKAOStartLayer::InitLoginUI() {
    showSignInButtons(true);
}

void ZQKAKAOStartLayer::req_Login() {
    if (m_iLoginType == 3) {
        startKakaoSignIn();
    } else if (m_iLoginType == 0) {
        sendGuestLogin();
    }
}

void ZQKAKAOStartLayer::startKakaoSignIn() {
    setStage(Stage::SigningIn);
    showLoadingPicture("res_kakaoLogintry.png");
    CCKakao::sharedKKO()->kkologin(this, kakaologin_selector(ZQKAKAOStartLayer::res_kakaoLogin));
}

void ZQKAKAOStartLayer::menuCallback(engine::Ref* sender) {
    // While an update is required, every press ends here and no sign-in can start.
    if (showUpdateIfRequired()) return;
    const int tag = screenkit::tagOf(sender);
    if (tag == kGroup + kKakaoButton) {
        screenkit::sound(screenkit::kButtonSound);
        if (auto* button = screenkit::child<BaseButton>(m_pGroup, kKakaoButton)) {
            if (BaseButtonMenu* menu = button->getMenu()) menu->ccTouchEnded(nullptr);
        }
        m_iLoginType = 3;
        // A press by the player starts with the full number of retries, whatever earlier refusals
        // used up.
        m_iKakaoAttempts = 0;
        startKakaoSignIn();
    } else if (tag == kGroup + kGuestButton) {
        screenkit::sound(screenkit::kButtonSound);
        engine::trace::emit("start_guest_question", {});
        // Nothing is sent yet: the guest login starts in menuNetworkPopupCallback, when the popup
        // answers with kGuestStart.
        screenkit::openPopup(this, screenkit::PopupDescription(kGuestPopup)
                                       .withText(screenkit::text("strGuestStartDes"))
                                       .withHandler(engine::MenuCallback(this, &ZQKAKAOStartLayer::menuNetworkPopupCallback))
                                       .withButton(105, kGuestBack)
                                       .withButton(106, kGuestStart));
    } else if (tag == kGroup + kStartButton) {
        pressStart();
    }
}

void ZQKAKAOStartLayer::menuNetworkPopupCallback(engine::Ref* sender) {
    const int id = handleOwnPopupPress(sender);
    if (id == kGuestStart) {
        showSignInButtons(false);
        m_iLoginType = 0;
        sendGuestLogin(storedText("ThisDeviceGuestID"));
    } else if (m_pSync->send(id)) {
        // A step of the relation sync again.
    } else if (id == kLoginRefused) {
        showLoadingPicture("UI_StartScene_Loading.png");
        // The sign-out answers later through res_kakaoLogout, which passes the result on to
        // signedOut.
        CCKakao::sharedKKO()->kkologout(this, kakaoresult_selector(ZQKAKAOStartLayer::res_kakaoLogout));
    }
    // 114 (back from the guest question) and every other id only close the popup.
}

// --- Kakao ---------------------------------------------------------------------------------------

void ZQKAKAOStartLayer::res_kakaoLogin(bool ok, const char* token, const char* profile) {
    const bool hasProfile = profile && profile[0] != '\0';
    engine::trace::emit("kakao_signin", {{"ok", ok}, {"profile", hasProfile}});
    ZQUserGameData* game = gameData();
    if (!game) return;
    if (!ok || !hasProfile) {
        // Going back to the stored type drops a 3 that was set only for this attempt. A stored 3
        // is asked again, while a player with no stored sign-in gets the buttons.
        m_iLoginType = storedLoginType();
        if (m_iLoginType == 3) {
            retryKakaoSignIn();
        } else if (m_iLoginType == -1) {
            InitLoginUI();
        }
        return;
    }
    m_iKakaoAttempts = 0;
    showSignInButtons(false);
    const std::optional<Json::Value> parsed = JsonRead::parseObject(profile);
    if (!parsed) {
        sendDebugData();
        return;
    }
    const Json::Value& value = *parsed;
    ZQUserCommonData& common = *game->getZQUserCommonData();
    // An absent or null name or picture leaves the stored one.
    if (value.isMember("nickname") && !value["nickname"].isNull()) common.SetSNSName(JsonRead::text(value, "nickname"));
    if (value.isMember("profile_image_url") && !value["profile_image_url"].isNull()) {
        common.SetSNSURL(JsonRead::text(value, "profile_image_url"));
    }
    // Unlike the name and the picture, this flag is written for every profile that parses.
    common.SetSNSMessageBlocked(JsonRead::boolean(value, "message_blocked"));
    m_strSNSUserID = JsonRead::text(value, "user_id");
    // The token may be null, and a std::string must not be assigned a null pointer.
    m_strSNSAccessToken = token ? token : "";
    GameContext::getCtx()->setSNSUserData(m_strSNSUserID, m_strSNSAccessToken);
    showLoadingPicture("res_kakaoLogin.png");
    // Set before the request, so that an answer arriving during the call itself still passes the
    // check in res_kkoappfriends.
    m_bFriendsAwaited = true;
    CCKakao::sharedKKO()->kkoappfriends(this, kakaofriends_selector(ZQKAKAOStartLayer::res_kkoappfriends),
                                        m_strSNSUserID.c_str());
}

// With kKakaoRetries at 3, the first three refusals in a row each schedule another try and raise
// the counter to 1, 2 and 3; the fourth resets it and shows the buttons.
void ZQKAKAOStartLayer::retryKakaoSignIn() {
    // A stored Kakao sign-in keeps trying, but not for ever and not in a tight loop: after a few
    // refusals the player chooses again.
    if (m_iKakaoAttempts >= kKakaoRetries) {
        m_iKakaoAttempts = 0;
        m_iLoginType = -1;
        if (m_pLoadingImage) m_pLoadingImage->setVisible(false);
        InitLoginUI();
        return;
    }
    ++m_iKakaoAttempts;
    engine::trace::emit("kakao_signin_retry", {{"attempt", m_iKakaoAttempts}});
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kKakaoRetryDelay),
         engine::CallFunc::create(this, &ZQKAKAOStartLayer::startKakaoSignIn)}));
}

// --- Kakao friends ---------------------------------------------------------------------------------

bool ZQKAKAOStartLayer::readKakaoFriends(const char* list, bool ok, const char* text, bool replace, int state) {
    const bool hasText = ok && text && text[0] != '\0';
    ZQUserGameData* game = gameData();
    if (!hasText || !game) {
        // Kakao could not give the list: the friends stay as they are.
        engine::trace::emit("kakao_friends", {{"list", list}, {"ok", false}, {"friends", 0}});
        // True lets the caller carry on, so a list Kakao could not give does not hold up the game
        // login. Only text that fails to parse stops the chain.
        return true;
    }
    const std::optional<Json::Value> parsed = JsonRead::parseArray(text);
    if (!parsed) {
        sendDebugData();
        return false;
    }
    ZQUserCommonData& common = *game->getZQUserCommonData();
    std::vector<_ST_SNSFRIENDONGAME> friends;
    // Appending starts from the list already held: two friends from the first call and three from
    // the second leave five. An empty array with replace set clears the list.
    if (!replace) friends = common.GetListSNSFriendOnGame();
    int count = 0;
    for (const Json::Value& element : *parsed) {
        // Null elements (and anything else that is no friend record) name nobody.
        if (!element.isObject()) continue;
        _ST_SNSFRIENDONGAME record;
        record.read(element);
        // The state comes from which list is being read, not from the element, so it is set after
        // read() and has the last word.
        record.inGameState = state;
        // Has to come before the push_back, which moves the record and its userId away.
        common.SetMapSNSFriendOnGame(record.userId, state);
        friends.push_back(std::move(record));
        ++count;
    }
    common.SetListSNSFriendOnGame(friends);
    engine::trace::emit("kakao_friends", {{"list", list}, {"ok", true}, {"friends", count}});
    return true;
}

void ZQKAKAOStartLayer::res_kkoappfriends(bool ok, const char* text) {
    // An answer that comes when none is awaited is dropped. The flag stays set after a good first
    // list, because the second answer is checked against it too.
    if (!m_bFriendsAwaited) return;
    if (!readKakaoFriends("app", ok, text, true, 1)) {
        m_bFriendsAwaited = false;
        return;
    }
    showLoadingPicture("res_kkoappfriends.png");
    CCKakao::sharedKKO()->kkonormalfriends(this, kakaofriends_selector(ZQKAKAOStartLayer::res_kkonormalfriends),
                                           m_strSNSUserID.c_str());
}

void ZQKAKAOStartLayer::res_kkonormalfriends(bool ok, const char* text) {
    if (!m_bFriendsAwaited) return;
    // Cleared before the list is read, so a repeated answer cannot send a second game login.
    m_bFriendsAwaited = false;
    if (!readKakaoFriends("other", ok, text, false, 0)) return;
    sendKakaoGameLogin();
}

void ZQKAKAOStartLayer::sendKakaoGameLogin() {
    ZQUserGameData* game = gameData();
    if (!game) return;
    const ZQUserCommonData& common = *game->getZQUserCommonData();
    showLoadingPicture("res_kkonormalfriends.png");
    // The flag is turned round for the server: blocked sends 0, not blocked sends 1.
    sendLogin(3, m_strSNSUserID, m_strSNSAccessToken, common.GetSNSMessageBlocked() ? 0 : 1, common.GetSNSName(),
              common.GetSNSURL());
}

void ZQKAKAOStartLayer::res_kakaoLogout(bool ok, int /*code*/, const char* /*text*/) {
    engine::trace::emit("kakao_signout", {{"ok", ok}});
    signedOut(ok);
}

// --- After the login -----------------------------------------------------------------------------

void ZQKAKAOStartLayer::loginEnd(const Json::Value& /*reply*/) {
    // The sign-in identity was saved with the reply, in one write (ZQUserGameData::setLogin).
    if (m_iLoginType == 3) {
        m_pSync->start();
    } else {
        // A guest login brings no Kakao friends to compare, so it goes straight to the data load.
        req_loadData(nullptr);
    }
}

void ZQKAKAOStartLayer::showLoadingEndUI() {
    showLoadingEndBase();
}

// --- The agreement -------------------------------------------------------------------------------

bool ZQKAKAOStartLayer::LoadAgreementXml() {
    return m_agreement.load();
}

void ZQKAKAOStartLayer::showAgreementPopup() {
    m_agreement.show();
}

void ZQKAKAOStartLayer::menuAgreementCallback(engine::Ref* sender) {
    m_agreement.press(sender);
}

void ZQKAKAOStartLayer::res_setAgreementInfo(CCHttpData* reply) {
    // Joins the path LoginStart takes when "showAgreement" is already 1. The buttons appear only
    // if answer() returns true.
    if (m_agreement.answer(reply)) InitLoginUI();
}
