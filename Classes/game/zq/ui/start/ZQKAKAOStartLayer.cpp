#include "game/zq/ui/start/ZQKAKAOStartLayer.h"

#include <json/value.h>
#include <tinyxml.h>

#include <algorithm>
#include <optional>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/FileSystem.h"
#include "engine/LabelTTF.h"
#include "engine/MessageBox.h"
#include "engine/Sprite.h"
#include "engine/Trace.h"
#include "engine/XmlLoad.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "manager/ReplyCheck.h"
#include "network/CCHttpData.h"
#include "platform/CCKakao.h"
#include "platform/CCPNS.h"
#include "platform/JsonRead.h"
#include "platform/RBWebView.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/PopupDialog.h"
#include "uicontrol/UnitSprite.h"

using screenkit::gameData;

namespace {

constexpr engine::Color3B kEnabledTint{255, 255, 255};
constexpr engine::Color3B kDisabledTint{100, 100, 100};

std::string storedText(ZQUserGameData* game, const char* key) {
    const char* value = game ? game->getCharValue(key) : nullptr;
    return value ? value : "";
}

// The stored sign-in: -1 when none was ever stored.
int storedLoginType(ZQUserGameData* game) {
    if (!game || storedText(game, "LoginType").empty()) return -1;
    return game->getIntValue("LoginType");
}

}  // namespace

ZQKAKAOStartLayer* ZQKAKAOStartLayer::create() {
    return engine::makeNode<ZQKAKAOStartLayer>();
}

// --- Building and the sign-in choice -------------------------------------------------------------

void ZQKAKAOStartLayer::CreateUI() {
    m_iGroup = kGroup;
    m_iLoginType = storedLoginType(gameData());
    auto* group = screenkit::child<engine::Node>(m_pDialog, kGroup);
    if (group) {
        const std::string grade = SafeFormat::format(kGameGradeImage, screenkit::text("Locale"));
        engine::FileSystem& files = engine::FileSystem::instance();
        if (files.exists(files.writableRoot() + grade)) {
            if (engine::Sprite* sprite = engine::Sprite::create(files.writableRoot() + grade)) {
                const engine::Size win = engine::Director::instance().winSize();
                sprite->setAnchorPoint(engine::Vec2(1, 1));
                sprite->setPosition(group->convertToNodeSpace(engine::Vec2(win.width - 10, win.height - 10)));
                group->addChild(sprite);
            }
        }
    }
    createBaseUI(group ? group : m_pDialog);
}

void ZQKAKAOStartLayer::LoginStart() {
    if (m_pGroup) m_pGroup->setVisible(true);
    showSignInButtons(false);
    if (m_iLoginType != -1) {
        req_Login();
        return;
    }
    if (CCKakao::sharedKKO()->authenticated()) {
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

void ZQKAKAOStartLayer::showSignInButtons(bool shown) {
    if (!m_pGroup) return;
    for (int tag : {kKakaoButton, kGuestButton}) {
        if (engine::Node* button = m_pGroup->childByTag(tag)) button->setVisible(shown);
    }
    if (shown) {
        setStage(Stage::Building);
        engine::trace::emit("start_signin_choice", {{"shown", true}});
    }
}

void ZQKAKAOStartLayer::setLoadingPicture(const char* name) {
    if (!m_pLoadingImage) return;
    m_pLoadingImage->initWithFile(SafeFormat::format("ZQ/%s/Image/%s", screenkit::text("Locale"), name));
    m_pLoadingImage->setVisible(true);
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
    setLoadingPicture("res_kakaoLogintry.png");
    CCKakao::sharedKKO()->kkologin(this, kakaologin_selector(ZQKAKAOStartLayer::res_kakaoLogin));
}

void ZQKAKAOStartLayer::menuCallback(engine::Ref* sender) {
    if (showUpdateIfRequired()) return;
    const int tag = screenkit::tagOf(sender);
    if (tag == kGroup + kKakaoButton) {
        screenkit::sound(screenkit::kButtonSound);
        if (auto* button = screenkit::child<BaseButton>(m_pGroup, kKakaoButton)) {
            if (BaseButtonMenu* menu = button->getMenu()) menu->ccTouchEnded(nullptr);
        }
        m_iLoginType = 3;
        m_iKakaoAttempts = 0;
        startKakaoSignIn();
    } else if (tag == kGroup + kGuestButton) {
        screenkit::sound(screenkit::kButtonSound);
        engine::trace::emit("start_guest_question", {});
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
        ZQUserGameData* game = gameData();
        sendGuestLogin(storedText(game, "ThisDeviceGuestID"));
    } else if (id >= kRetryLoginList && id <= kRetryLastList) {
        sendSyncStep(static_cast<SyncStep>(id));
    } else if (id == kLoginRefused) {
        setLoadingPicture("UI_StartScene_Loading.png");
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
        m_iLoginType = storedLoginType(game);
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
    common.SetSNSMessageBlocked(JsonRead::boolean(value, "message_blocked"));
    m_strSNSUserID = JsonRead::text(value, "user_id");
    m_strSNSAccessToken = token ? token : "";
    GameContext::getCtx()->setSNSUserData(m_strSNSUserID, m_strSNSAccessToken);
    setLoadingPicture("res_kakaoLogin.png");
    m_bFriendsAwaited = true;
    CCKakao::sharedKKO()->kkoappfriends(this, kakaofriends_selector(ZQKAKAOStartLayer::res_kkoappfriends),
                                        m_strSNSUserID.c_str());
}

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
        return true;
    }
    const std::optional<Json::Value> parsed = JsonRead::parseArray(text);
    if (!parsed) {
        sendDebugData();
        return false;
    }
    ZQUserCommonData& common = *game->getZQUserCommonData();
    std::vector<_ST_SNSFRIENDONGAME> friends;
    if (!replace) friends = common.GetListSNSFriendOnGame();
    int count = 0;
    for (const Json::Value& element : *parsed) {
        // Null elements (and anything else that is no friend record) name nobody.
        if (!element.isObject()) continue;
        _ST_SNSFRIENDONGAME record;
        record.read(element);
        record.inGameState = state;
        common.SetMapSNSFriendOnGame(record.userId, state);
        friends.push_back(std::move(record));
        ++count;
    }
    common.SetListSNSFriendOnGame(friends);
    engine::trace::emit("kakao_friends", {{"list", list}, {"ok", true}, {"friends", count}});
    return true;
}

void ZQKAKAOStartLayer::res_kkoappfriends(bool ok, const char* text) {
    if (!m_bFriendsAwaited) return;
    if (!readKakaoFriends("app", ok, text, true, 1)) {
        m_bFriendsAwaited = false;
        return;
    }
    setLoadingPicture("res_kkoappfriends.png");
    CCKakao::sharedKKO()->kkonormalfriends(this, kakaofriends_selector(ZQKAKAOStartLayer::res_kkonormalfriends),
                                           m_strSNSUserID.c_str());
}

void ZQKAKAOStartLayer::res_kkonormalfriends(bool ok, const char* text) {
    if (!m_bFriendsAwaited) return;
    m_bFriendsAwaited = false;
    if (!readKakaoFriends("other", ok, text, false, 0)) return;
    sendKakaoGameLogin();
}

void ZQKAKAOStartLayer::sendKakaoGameLogin() {
    ZQUserGameData* game = gameData();
    if (!game) return;
    const ZQUserCommonData& common = *game->getZQUserCommonData();
    setLoadingPicture("res_kkonormalfriends.png");
    sendLogin(3, m_strSNSUserID, m_strSNSAccessToken, common.GetSNSMessageBlocked() ? 0 : 1, common.GetSNSName(),
              common.GetSNSURL());
}

void ZQKAKAOStartLayer::res_kakaoLogout(bool ok, int /*code*/, const char* /*text*/) {
    engine::trace::emit("kakao_signout", {{"ok", ok}});
    if (m_pLoadingImage) m_pLoadingImage->setVisible(false);
    m_strSNSUserID = " ";
    m_strSNSAccessToken = " ";
    GameContext::getCtx()->setSNSUserData(" ", " ");
    if (ZQUserGameData* game = gameData()) {
        // One write: a kill between two would keep a login type without its account.
        static_cast<void>(game->saveSignInIdentity(SignInIdentity{}));
    }
    m_iLoginType = -1;
    if (ok) {
        InitLoginUI();
    } else {
        setStage(Stage::Leaving);
        GameContext::getCtx()->CreateScene(2);
        GameContext::getCtx()->RunScene();
    }
}

// --- After the login -----------------------------------------------------------------------------

void ZQKAKAOStartLayer::loginEnd(const Json::Value& /*reply*/) {
    // The sign-in identity was saved with the reply, in one write (ZQUserGameData::setLogin).
    if (m_iLoginType == 3) {
        sendSyncStep(SyncStep::LoginList);
    } else {
        req_loadData(nullptr);
    }
}

// --- The relation sync ---------------------------------------------------------------------------

const char* ZQKAKAOStartLayer::syncStepName(SyncStep step) {
    switch (step) {
        case SyncStep::LoginList:
            return "login_list";
        case SyncStep::Connect:
            return "connect";
        case SyncStep::ConnectList:
            return "connect_list";
        case SyncStep::Disconnect:
            return "disconnect";
        case SyncStep::LastList:
            return "last_list";
        case SyncStep::None:
            break;
    }
    return "none";
}

void ZQKAKAOStartLayer::addToBatches(std::vector<std::string>& batches, const std::string& entry) {
    if (entry.empty() || entry.find(':') != std::string::npos) return;
    if (batches.empty() || batches.back().size() > kBatchLength) {
        batches.push_back(entry);
    } else {
        std::string& batch = batches.back();
        if (!batch.empty()) batch += ':';
        batch += entry;
    }
}

void ZQKAKAOStartLayer::sendSyncStep(SyncStep step) {
    ZQUserGameData* game = gameData();
    if (!game) return;
    const ZQUserCommonData& common = *game->getZQUserCommonData();
    const int player = common.GetPlayerUniqueNumber();
    const short key = common.GetSecurityKey();
    NetworkManager* network = NetworkManager::getNetworkManager();
    m_eSyncAwaited = step;
    setStage(Stage::SigningIn);
    const std::vector<std::string>* batches = step == SyncStep::Connect      ? &m_strConnectBatch
                                              : step == SyncStep::Disconnect ? &m_strDisconnectBatch
                                                                             : nullptr;
    const std::size_t index = static_cast<std::size_t>(m_iBatchIndex);
    const std::string batch = batches && index < batches->size() ? (*batches)[index] : std::string();
    engine::trace::emit("friend_sync_send",
                        {{"step", syncStepName(step)},
                         {"batch", batches ? m_iBatchIndex : -1},
                         {"entries", batch.empty() ? 0 : static_cast<int>(std::count(batch.begin(), batch.end(), ':')) + 1}});
    switch (step) {
        case SyncStep::LoginList:
            network->req_snsfriend_list_get(this, httpreply_selector(ZQKAKAOStartLayer::res_login_snsfriend_list_get),
                                            player, 3);
            return;
        case SyncStep::Connect:
            network->req_snsfriend_relation_connect(
                this, httpreply_selector(ZQKAKAOStartLayer::res_snsfriend_relation_connect), player, batch, 3, key);
            return;
        case SyncStep::ConnectList:
            network->req_snsfriend_list_get(
                this, httpreply_selector(ZQKAKAOStartLayer::res_connect_snsfriend_list_get), player, 3);
            return;
        case SyncStep::Disconnect:
            network->req_snsfriend_relation_disconnect(
                this, httpreply_selector(ZQKAKAOStartLayer::res_snsfriend_relation_disconnect), player, batch, 3, key);
            return;
        case SyncStep::LastList:
            network->req_snsfriend_list_get(
                this, httpreply_selector(ZQKAKAOStartLayer::res_disconnect_snsfriend_list_get), player, 3);
            return;
        case SyncStep::None:
            m_eSyncAwaited = SyncStep::None;
            return;
    }
}

bool ZQKAKAOStartLayer::acceptSyncReply(SyncStep step, CCHttpData* reply, Json::Value& value) {
    if (m_eSyncAwaited != step) return false;
    m_eSyncAwaited = SyncStep::None;
    // The friend lists are read whatever they say of maintenance or success.
    screenkit::ReplyResult result =
        screenkit::ReplyLadder(syncStepName(step))
            .keepingWaitingPopup()
            .withoutServerVersion()
            .withoutResultCheck()
            .withoutMaintenanceTest()
            .showingErrorsWith([this, step](const screenkit::ReplyResult& failed, const std::string& text) {
                engine::trace::emit("friend_sync_failed",
                                    {{"step", syncStepName(step)}, {"outcome", replycheck::name(failed.outcome)}});
                if (m_pLoadingImage) m_pLoadingImage->setVisible(false);
                setStage(Stage::Halted);
                openPopup(engine::MenuCallback(this, &ZQKAKAOStartLayer::menuNetworkPopupCallback), text,
                          static_cast<int>(step), true, true);
            })
            .onUnreadable([this] { sendDebugData(); })
            .run(this, reply);
    if (!result.ok()) return false;
    value = std::move(result.value);
    return true;
}

int ZQKAKAOStartLayer::markListedFriends(SyncStep step, const Json::Value& reply,
                                         std::vector<std::string>* disconnect) {
    ZQUserGameData* game = gameData();
    if (!game) return 0;
    ZQUserCommonData& common = *game->getZQUserCommonData();
    const bool success = JsonRead::boolean(reply, "success");
    int listed = 0;
    int marked = 0;
    if (success) {
        for (const Json::Value& element : JsonRead::array(reply, "aSNSFriendList")) {
            if (!element.isObject()) continue;
            ++listed;
            const std::string id = JsonRead::text(element, "sl64UID");
            if (common.GetMapSNSFriendOnGame(id) != 0) {
                common.SetMapSNSFriendOnGame(id, 2);
                ++marked;
            } else if (disconnect) {
                const std::int32_t number = JsonRead::integer(element, "slPlayerUniqueNumber");
                // A friend without a player number cannot be disconnected by one.
                if (number > 0) addToBatches(*disconnect, std::to_string(number));
            }
        }
    }
    engine::trace::emit("friend_sync_list",
                        {{"step", syncStepName(step)}, {"success", success}, {"listed", listed}, {"marked", marked}});
    return marked;
}

void ZQKAKAOStartLayer::res_login_snsfriend_list_get(CCHttpData* reply) {
    Json::Value value;
    if (!acceptSyncReply(SyncStep::LoginList, reply, value)) return;
    markListedFriends(SyncStep::LoginList, value, nullptr);
    // Whatever the list said: the friends who play and are no game friends yet are connected.
    m_iBatchIndex = 0;
    m_strConnectBatch.clear();
    if (ZQUserGameData* game = gameData()) {
        const ZQUserCommonData& common = *game->getZQUserCommonData();
        for (const _ST_SNSFRIENDONGAME& record : common.GetListSNSFriendOnGame()) {
            if (common.GetMapSNSFriendOnGame(record.userId) == 1) addToBatches(m_strConnectBatch, record.userId);
        }
    }
    setLoadingPicture("res_snsfriend_relation_connect.png");
    sendSyncStep(m_strConnectBatch.empty() ? SyncStep::ConnectList : SyncStep::Connect);
}

void ZQKAKAOStartLayer::res_snsfriend_relation_connect(CCHttpData* reply) {
    Json::Value value;
    // What the server says of one batch does not change the next.
    if (!acceptSyncReply(SyncStep::Connect, reply, value)) return;
    ++m_iBatchIndex;
    const bool more = static_cast<std::size_t>(m_iBatchIndex) < m_strConnectBatch.size();
    sendSyncStep(more ? SyncStep::Connect : SyncStep::ConnectList);
}

void ZQKAKAOStartLayer::res_connect_snsfriend_list_get(CCHttpData* reply) {
    Json::Value value;
    if (!acceptSyncReply(SyncStep::ConnectList, reply, value)) return;
    if (!JsonRead::boolean(value, "success")) {
        markListedFriends(SyncStep::ConnectList, value, nullptr);
        req_loadData(nullptr);
        return;
    }
    m_iBatchIndex = 0;
    m_strDisconnectBatch.clear();
    markListedFriends(SyncStep::ConnectList, value, &m_strDisconnectBatch);
    if (m_strDisconnectBatch.empty()) {
        req_loadData(nullptr);
        return;
    }
    setLoadingPicture("res_snsfriend_relation_disconnect.png");
    sendSyncStep(SyncStep::Disconnect);
}

void ZQKAKAOStartLayer::res_snsfriend_relation_disconnect(CCHttpData* reply) {
    Json::Value value;
    if (!acceptSyncReply(SyncStep::Disconnect, reply, value)) return;
    ++m_iBatchIndex;
    const bool more = static_cast<std::size_t>(m_iBatchIndex) < m_strDisconnectBatch.size();
    sendSyncStep(more ? SyncStep::Disconnect : SyncStep::LastList);
}

void ZQKAKAOStartLayer::res_disconnect_snsfriend_list_get(CCHttpData* reply) {
    Json::Value value;
    if (!acceptSyncReply(SyncStep::LastList, reply, value)) return;
    markListedFriends(SyncStep::LastList, value, nullptr);
    req_loadData(nullptr);
}

void ZQKAKAOStartLayer::showLoadingEndUI() {
    showLoadingEndBase();
}

// --- The agreement -------------------------------------------------------------------------------

bool ZQKAKAOStartLayer::LoadAgreementXml() {
    m_vecAgreementText.clear();
    const std::string name = SafeFormat::format(kAgreementFile, screenkit::text("Locale"));
    engine::FileSystem& files = engine::FileSystem::instance();
    const std::string path = files.writableRoot() + name;
    const std::optional<std::string> data = files.read(path);
    if (!data) {
        engine::MessageBox::show(path, "can not get file data");
        return false;
    }
    TiXmlDocument document;
    if (engine::XmlLoad::tiny(document, *data) != engine::XmlLoad::Outcome::Loaded) return false;
    const TiXmlElement* root = document.FirstChildElement("Agreement");
    const TiXmlElement* text = root ? root->FirstChildElement("text") : nullptr;
    for (; text; text = text->NextSiblingElement()) {
        const char* value = text->Attribute("value");
        m_vecAgreementText.push_back(value ? value : "");
    }
    return true;
}

void ZQKAKAOStartLayer::showAgreementPopup() {
    if (m_vecAgreementText.empty()) LoadAgreementXml();
    PopupDialog* popup = screenkit::openPopup(
        this, screenkit::PopupDescription(kAgreementPopup)
                  .withHandler(engine::MenuCallback(this, &ZQKAKAOStartLayer::menuAgreementCallback)));
    engine::trace::emit("start_agreement", {{"texts", static_cast<int>(m_vecAgreementText.size())}});
    if (!popup) return;
    const int groups[] = {kFirstTextGroup, kSecondTextGroup};
    for (std::size_t i = 0; i < 2 && i < m_vecAgreementText.size(); ++i) {
        engine::Node* group = popup->childByTag(groups[i]);
        if (auto* label = screenkit::child<engine::LabelTTF>(group, kAgreementText)) {
            label->setString(m_vecAgreementText[i]);
        }
    }
    updateConfirmButton();
}

bool ZQKAKAOStartLayer::agreementChecked(int group) const {
    PopupDialog* popup = LayoutManager::getLayoutManager()->getPriorityPopupDialog(PRIORITY_1STFLOOR);
    auto* check = screenkit::child<engine::Node>(screenkit::child<engine::Node>(popup, group), kCheckImage);
    return check && check->isVisible();
}

void ZQKAKAOStartLayer::updateConfirmButton() {
    PopupDialog* popup = LayoutManager::getLayoutManager()->getPriorityPopupDialog(PRIORITY_1STFLOOR);
    auto* button = screenkit::child<BaseButton>(popup, kConfirmButton);
    engine::MenuItem* item = button ? button->getMenuItem() : nullptr;
    const bool first = agreementChecked(kFirstTextGroup);
    const bool second = agreementChecked(kSecondTextGroup);
    const bool both = first && second;
    if (item) {
        item->setEnabled(both);
        item->setColor(both ? kEnabledTint : kDisabledTint);
    }
    engine::trace::emit("start_agreement_checks", {{"first", first}, {"second", second}, {"confirm", both}});
}

void ZQKAKAOStartLayer::menuAgreementCallback(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    const int tag = screenkit::tagOf(sender);
    const int id = screenkit::actionOf(sender);
    const int group = tag - id;
    LayoutManager* layout = LayoutManager::getLayoutManager();
    switch (id) {
        case kCheckButton: {
            if (group != kFirstTextGroup && group != kSecondTextGroup) return;
            PopupDialog* popup = layout->getPriorityPopupDialog(PRIORITY_1STFLOOR);
            if (auto* check =
                    screenkit::child<engine::Node>(screenkit::child<engine::Node>(popup, group), kCheckImage)) {
                check->setVisible(!check->isVisible());
            }
            updateConfirmButton();
            return;
        }
        case kFullTextButton: {
            if (group != kFirstTextGroup && group != kSecondTextGroup) return;
            ZQUserGameData* game = gameData();
            const std::string url =
                game ? game->getZQCommunityURLData()->getURLbyKey(group == kFirstTextGroup ? 1 : 3) : std::string();
            layout->removePriorityPopupDialog(this);
            PopupDialog* web = layout->createWebviewPopupDialog(
                this, engine::MenuCallback(this, &ZQKAKAOStartLayer::menuAgreementCallback), url, false,
                PRIORITY_1STFLOOR);
            if (web) {
                if (engine::Node* image = web->childByTag(200)) image->setVisible(true);
                screenkit::setButtonId(web, 105, kWebClose);
            }
            return;
        }
        case kConfirmButton: {
            layout->removePriorityPopupDialog(this);
            m_bAgreementAwaited = true;
            engine::trace::emit("start_agreement_sent", {});
            NetworkManager::getNetworkManager()->req_setAgreementInfo(
                this, httpreply_selector(ZQKAKAOStartLayer::res_setAgreementInfo), CCPNS::sharedPNS()->getUuid());
            return;
        }
        case kWebClose:
            RBWebView::sharedWebView()->removeWebView();
            layout->removePriorityPopupDialog(this);
            showAgreementPopup();
            return;
        case kAgreementAgain:
            layout->removePriorityPopupDialog(this);
            showAgreementPopup();
            return;
        default:
            return;
    }
}

void ZQKAKAOStartLayer::res_setAgreementInfo(CCHttpData* reply) {
    if (!m_bAgreementAwaited) return;
    m_bAgreementAwaited = false;
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    // The sign-in follows only an agreement the server recorded: a lost, refused or unreadable
    // answer offers the agreement again.
    const engine::MenuCallback again(this, &ZQKAKAOStartLayer::menuAgreementCallback);
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("setAgreementInfo")
        .keepingWaitingPopup()
        .withoutServerVersion()
        .withPopupForCodeZero()
        .withoutMaintenanceTest()
        .showingErrorsWith([this, again](const screenkit::ReplyResult&, const std::string& text) {
            openPopup(again, text, kAgreementAgain, true, true);
        })
        .onUnreadable([this, again] { openPopup(again, screenkit::text("WebError"), kAgreementAgain, true, true); })
        .run(this, reply);
    if (!result.ok()) return;
    // The answer says nothing else the sign-in needs.
    InitLoginUI();
}
