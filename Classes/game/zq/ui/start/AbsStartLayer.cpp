#include "game/zq/ui/start/AbsStartLayer.h"

#include <json/value.h>
#include <tinyxml.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/LabelTTF.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/kit/StoragePopup.h"
#include "game/zq/ui/shop/PremiumPurchase.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "manager/SoundManager.h"
#include "network/CCAsyncHttp.h"
#include "network/CCHttpData.h"
#include "platform/BuildSettings.h"
#include "platform/CCInAppPurchase.h"
#include "platform/CCPNS.h"
#include "platform/JsonRead.h"
#include "platform/PlatformLinks.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/UnitSprite.h"

using screenkit::gameData;

namespace {

// The push registration's device type: an Android device.
constexpr short kPushDeviceType = 2;
// The server's answer for a request without a valid session: it says nothing about the purchase.
constexpr int kSessionLost = 11013;
constexpr float kTitleSoundDelay = 0.5f;
constexpr float kLoadingFadeSeconds = 0.3f;
constexpr float kBlinkSeconds = 15;
constexpr unsigned kBlinks = 10;
constexpr float kLeaveDelay = 0.4f;

}  // namespace

// One step of the data-load chain: its command, its builder, its reply method, its loader and
// the id of the button that sends it again.
struct AbsStartLayer::ChainStep {
    const char* cmd;
    void (NetworkManager::*send)(engine::Ref*, SEL_HttpReply, int);
    SEL_HttpReply reply;
    void (*load)(ZQUserGameData&, const Json::Value&);
    int retryId;
};

// A failure of the last step is retried from the card list (step 3): the history library is
// read against the cards loaded with it.
const AbsStartLayer::ChainStep AbsStartLayer::kChainSteps[8] = {
    {"loadplayerinfo", &NetworkManager::req_loadplayerinfo, httpreply_selector(AbsStartLayer::res_loadplayerinfo),
     [](ZQUserGameData& game, const Json::Value& reply) { game.setLoadplayerinfo(reply); }, 106},
    {"loadcollectioninfo", &NetworkManager::req_loadcollectioninfo,
     httpreply_selector(AbsStartLayer::res_loadcollectioninfo),
     [](ZQUserGameData& game, const Json::Value& reply) { game.setLoadcollectioninfo(reply); }, 107},
    {"loadavatarinfo", &NetworkManager::req_loadavatarinfo, httpreply_selector(AbsStartLayer::res_loadavatarinfo),
     [](ZQUserGameData& game, const Json::Value& reply) { game.setLoadavatarinfo(reply); }, 108},
    {"loadachievementinfo", &NetworkManager::req_loadachievementinfo,
     httpreply_selector(AbsStartLayer::res_loadachievementinfo),
     [](ZQUserGameData& game, const Json::Value& reply) { game.setLoadachievementinfo(reply); }, 109},
    {"loadmapclear", &NetworkManager::req_loadmapclear, httpreply_selector(AbsStartLayer::res_loadmapclear),
     [](ZQUserGameData& game, const Json::Value& reply) { game.setLoadmapclear(reply); }, 110},
    {"loadmapinfo", &NetworkManager::req_loadmapinfo, httpreply_selector(AbsStartLayer::res_loadmapinfo),
     [](ZQUserGameData& game, const Json::Value& reply) { game.setLoadmapinfo(reply); }, 111},
    {"get_raziderade_needs", &NetworkManager::req_get_raziderade_needs,
     httpreply_selector(AbsStartLayer::res_get_raziderade_needs),
     [](ZQUserGameData& game, const Json::Value& reply) {
         game.getZQSoulStarPriceTableData()->setLoadRazideRadeNeedsinfo(reply);
     },
     113},
    {"loadhistorylibraryinfo", &NetworkManager::req_loadhistorylibraryinfo,
     httpreply_selector(AbsStartLayer::res_loadhistorylibraryinfo),
     [](ZQUserGameData& game, const Json::Value& reply) { game.setLoadHistoryLibraryInfo(reply); }, 108},
};

AbsStartLayer::AbsStartLayer() = default;

AbsStartLayer::~AbsStartLayer() = default;

const char* AbsStartLayer::stageName(Stage stage) {
    switch (stage) {
        case Stage::Building:
            return "building";
        case Stage::SigningIn:
            return "signing_in";
        case Stage::Loading:
            return "loading";
        case Stage::ConfirmingPurchase:
            return "confirming_purchase";
        case Stage::RegisteringPush:
            return "registering_push";
        case Stage::Ready:
            return "ready";
        case Stage::Leaving:
            return "leaving";
        case Stage::Halted:
            return "halted";
    }
    return "?";
}

void AbsStartLayer::setStage(Stage stage) {
    if (stage == m_eStage) return;
    m_eStage = stage;
    engine::trace::emit("start_stage", {{"stage", stageName(stage)}});
}

// --- Building -------------------------------------------------------------------------------------

bool AbsStartLayer::initView() {
    if (!engine::Layer::init()) return false;
    CCPNS::sharedPNS()->registerGCMToken();

    LayoutManager* layout = LayoutManager::getLayoutManager();
    m_pLayoutDoc = layout->getXmlDocWithFile(kStartLayout);
    m_pDialog = layout->createDefaultDialog(this, engine::MenuCallback(this, &AbsStartLayer::menuCallback), {},
                                            m_pLayoutDoc.get());
    const TiXmlElement* root = m_pLayoutDoc->FirstChildElement("ROOT");
    const TiXmlElement* dialog = root ? root->FirstChildElement("DefaultDialog") : nullptr;
    int testMode = 0;
    if (dialog) dialog->QueryIntAttribute("TestMode", &testMode);
    layout->setIsTestMode(testMode > 0);

    CreateUI();
    return true;
}

void AbsStartLayer::createBaseUI(engine::Node* group) {
    if (!group) group = m_pDialog;
    m_pLoadingImage = screenkit::child<UnitSprite>(group, kLoadingImage);
    m_pTouchToStart = screenkit::child<UnitSprite>(group, kTouchToStartImage);
    m_pStartButton = screenkit::child<BaseButton>(group, kStartButton);

    if (auto* version = screenkit::child<engine::LabelTTF>(group, kVersionLabel)) {
        version->setString(GameContext::getCtx()->getDisplayVersion());
    }
    engine::Node* title = group ? group->childByTag(kTitleImage) : nullptr;
    if (title) title->setVisible(true);
    // Without a title image the title sound still plays on time.
    (title ? title : static_cast<engine::Node*>(this))
        ->runAction(engine::Sequence::create({engine::DelayTime::create(kTitleSoundDelay),
                                              engine::CallFunc::create(this, &AbsStartLayer::callfunc_StartSound)}));
    if (m_pLoadingImage) {
        m_pLoadingImage->setOpacity(0);
        m_pLoadingImage->setVisible(false);
        m_pLoadingImage->runAction(engine::Sequence::create(
            {engine::Show::create(), engine::FadeTo::create(kLoadingFadeSeconds, 255)}));
    }
    if (m_pTouchToStart) m_pTouchToStart->setVisible(false);
    if (m_pStartButton) m_pStartButton->setVisible(false);
    m_pGroup = group;
    LoginStart();
}

void AbsStartLayer::callfunc_StartSound() {
    screenkit::sound(kTitleSound);
}

// --- Sign-in --------------------------------------------------------------------------------------

void AbsStartLayer::sendGuestLogin() {
    ZQUserGameData* game = gameData();
    const char* stored = game ? game->getCharValue("PlayerID") : nullptr;
    sendGuestLogin(stored ? stored : "");
}

void AbsStartLayer::sendGuestLogin(const std::string& playerId) {
    sendLogin(static_cast<short>(m_iLoginType), playerId, BuildSettings::instance().guestPassword(), 0, "", "");
}

void AbsStartLayer::sendLogin(short type, const std::string& accountId, const std::string& secret,
                              unsigned char infoOpen, const std::string& userName, const std::string& userData) {
    m_bLoginAwaited = true;
    setStage(Stage::SigningIn);
    NetworkManager::getNetworkManager()->req_login(this, httpreply_selector(AbsStartLayer::res_login), type,
                                                   static_cast<short>(GameContext::getCtx()->getPublisher()),
                                                   accountId, secret, infoOpen, userName, userData);
}

void AbsStartLayer::res_login(CCHttpData* reply) {
    if (!m_bLoginAwaited) return;
    m_bLoginAwaited = false;
    Json::Value value;
    // On maintenance nothing of this reply is kept: the init scene starts over.
    if (!acceptReply("login", reply, 0, MaintenanceAnswer::Leave, value)) return;
    ZQUserGameData* game = gameData();
    if (!game) return;
    game->getZQUserCommonData()->SetServerVersion(value);
    if (JsonRead::text(value, "success") != "true") {
        showLoginRefused(JsonRead::integer(value, "errcode"));
        return;
    }
    // A sign-in without a player number (missing, not a number, out of range, 0 or below) is no
    // sign-in: nothing is kept and the chain is never sent for player 0; the popup signs in again.
    if (JsonRead::integer(value, "slPlayerUniqueNumber") <= 0) {
        engine::trace::emit("start_login_refused",
                            {{"errcode", JsonRead::integer(value, "errcode")}, {"text", "LoginFail3"},
                             {"reason", "no player number"}});
        showRetryPopup(screenkit::text("LoginFail3"), kRetryLogin);
        return;
    }
    if (!game->setLogin(value)) {
        showIdentityNotSaved(value);
        return;
    }
    loginEnd(value);
}

void AbsStartLayer::showIdentityNotSaved(const Json::Value& reply) {
    // The sign-in does not go on as if saved: a kill now would start a new guest next time.
    setStage(Stage::Halted);
    screenkit::openStoragePopup(this, PRIORITY_1STFLOOR, "sign_in_identity", [this, reply]() {
        ZQUserGameData* game = gameData();
        if (!game) return;
        if (!game->saveSignInIdentity(ZQUserGameData::signInIdentityOf(reply))) {
            showIdentityNotSaved(reply);
            return;
        }
        setStage(Stage::SigningIn);
        loginEnd(reply);
    });
}

void AbsStartLayer::showLoginRefused(int errcode) {
    const char* key = errcode == 2 ? "strDropOutUserLoginFail" : errcode == 3 ? "strBlockUserLoginFail" : "LoginFail3";
    const std::string& text = screenkit::text(key);
    engine::trace::emit("start_login_refused", {{"errcode", errcode}, {"text", key}});
    setStage(Stage::Halted);
    // Both answers mean the one the layer gives a refused login (the second would otherwise
    // only close the popup and leave the sign-in halted).
    openPopup(engine::MenuCallback(this, &AbsStartLayer::menuNetworkPopupCallback), text, kLoginRefused, false, true);
}

// --- The data-load chain --------------------------------------------------------------------------

void AbsStartLayer::req_loadData(const char* image) {
    const std::string picture = SafeFormat::format(image ? image : kDefaultLoadingImage, screenkit::text("Locale"));
    if (m_pLoadingImage) m_pLoadingImage->initWithFile(picture);
    setStage(Stage::Loading);
    sendChainStep(0);
}

void AbsStartLayer::sendChainStep(int index) {
    if (index < 0 || index >= 8) return;
    ZQUserGameData* game = gameData();
    const int player = game ? game->getZQUserCommonData()->GetPlayerUniqueNumber() : 0;
    m_iChainStep = index;
    setStage(Stage::Loading);
    const ChainStep& step = kChainSteps[index];
    (NetworkManager::getNetworkManager()->*step.send)(this, step.reply, player);
}

void AbsStartLayer::res_loadplayerinfo(CCHttpData* reply) {
    onChainReply(0, reply);
}
void AbsStartLayer::res_loadcollectioninfo(CCHttpData* reply) {
    onChainReply(1, reply);
}
void AbsStartLayer::res_loadavatarinfo(CCHttpData* reply) {
    onChainReply(2, reply);
}
void AbsStartLayer::res_loadachievementinfo(CCHttpData* reply) {
    onChainReply(3, reply);
}
void AbsStartLayer::res_loadmapclear(CCHttpData* reply) {
    onChainReply(4, reply);
}
void AbsStartLayer::res_loadmapinfo(CCHttpData* reply) {
    onChainReply(5, reply);
}
void AbsStartLayer::res_get_raziderade_needs(CCHttpData* reply) {
    onChainReply(6, reply);
}
void AbsStartLayer::res_loadhistorylibraryinfo(CCHttpData* reply) {
    onChainReply(7, reply);
}

bool AbsStartLayer::acceptReply(const char* command, CCHttpData* reply, int retryId, MaintenanceAnswer maintenance,
                                Json::Value& value, ResultAnswer resultAnswer) {
    // The start road has no main menu: its failures are answered by this layer's own retry and
    // debug-report popups.
    screenkit::ReplyLadder ladder(command);
    ladder.keepingWaitingPopup()
        .withoutServerVersion()
        .showingErrorsWith([this, command, retryId](const screenkit::ReplyResult& result, const std::string& text) {
            if (result.outcome == replycheck::Outcome::Usable)
                engine::trace::emit("start_step_refused", {{"cmd", command}, {"errcode", result.code}});
            showRetryPopup(text, retryId);
        })
        .onUnreadable([this, retryId] {
            sendDebugData([this, retryId] { showRetryPopup(screenkit::text("WebError"), retryId); });
        });
    if (resultAnswer == ResultAnswer::Own) {
        ladder.withoutResultCheck();
    } else {
        ladder.withPopupForCodeZero();
    }
    if (maintenance == MaintenanceAnswer::Load) {
        ladder.withoutMaintenanceTest();
    } else {
        ladder.onMaintenance([this] {
            setStage(Stage::Leaving);
            GameContext::getCtx()->CreateScene(kSceneInit);
            GameContext::getCtx()->RunScene();
        });
    }
    screenkit::ReplyResult result = ladder.run(this, reply);
    if (!result.ok()) return false;
    value = std::move(result.value);
    return true;
}

void AbsStartLayer::onChainReply(int index, CCHttpData* reply) {
    if (m_iChainStep != index) return;
    m_iChainStep = -1;
    const ChainStep& step = kChainSteps[index];
    Json::Value value;
    // The chain's answers are loaded whatever they say of maintenance (the loaders keep their
    // defaults for what a reply lacks), but a refusal is no answer to load: its popup asks the
    // step again. So is a player record the server says it does not have.
    if (!acceptReply(step.cmd, reply, step.retryId, MaintenanceAnswer::Load, value, ResultAnswer::Refuse)) return;
    if (index == 0 && JsonRead::has(value, "userinfo") && !JsonRead::member(value, "userinfo").isObject()) {
        engine::trace::emit("start_step_refused", {{"cmd", step.cmd}, {"errcode", JsonRead::integer(value, "errcode")}});
        showRetryPopup(screenkit::codeTextOf("ErrorCode", {std::int64_t{JsonRead::integer(value, "errcode")}}),
                       step.retryId);
        return;
    }
    ZQUserGameData* game = gameData();
    if (!game) return;
    game->getZQUserCommonData()->SetServerVersion(value);
    step.load(*game, value);
    if (index == 0) m_strDeviceToken = JsonRead::text(value, "strDeviceToken");
    engine::trace::emit("start_chain_step", {{"step", index + 1}, {"cmd", step.cmd}});
    if (index + 1 < 8) {
        sendChainStep(index + 1);
    } else {
        loadEnd();
    }
}

void AbsStartLayer::loadEnd() {
    ZQUserGameData* game = gameData();
    if (!game) return;
    // The guides' completion is stored per player: they load once the player is known.
    game->getZQGuideData()->initXmlData();
    int field = game->getIntValue("LastPlayBattleFieldNum");
    if (field <= 0) {
        field = 1;
        game->setIntValue("LastPlayBattleFieldNum", field);
    }
    game->getZQMapInfoData()->setCurBattleFieldNum(field);
    if (!game->loadPendingPurchase().pending()) {
        callfunc_LoadingEnd();
    } else {
        resendPurchase();
    }
}

// --- The purchase awaiting confirmation ---------------------------------------------------------

void AbsStartLayer::resendPurchase() {
    ZQUserGameData* game = gameData();
    if (!game) return;
    const PendingPurchaseRecord purchase = game->loadPendingPurchase();
    if (!purchase.pending()) {
        callfunc_LoadingEnd();
        return;
    }
    m_bPurchaseAwaited = true;
    setStage(Stage::ConfirmingPurchase);
    const bool sent = PremiumPurchase::send(this, httpreply_selector(AbsStartLayer::res_buy_soulstar), purchase);
    engine::trace::emit("start_purchase_resent", {{"platform", purchase.platform}, {"sent", sent}});
    if (!sent) {
        // A proof without the texts its form needs cannot be confirmed now; it stays stored and
        // the start goes on.
        m_bPurchaseAwaited = false;
        callfunc_LoadingEnd();
    }
}

void AbsStartLayer::res_buy_soulstar(CCHttpData* reply) {
    if (!m_bPurchaseAwaited) return;
    m_bPurchaseAwaited = false;
    Json::Value value;
    // On maintenance the stored purchase stays for the next sign-in.
    if (!acceptReply("buy_soulstar", reply, kRetryPurchase, MaintenanceAnswer::Leave, value)) return;
    ZQUserGameData* game = gameData();
    if (!game) return;
    ZQUserCommonData& profile = *game->getZQUserCommonData();
    profile.SetServerVersion(value);

    const bool success = JsonRead::text(value, "success") == "true";
    const int errcode = JsonRead::integer(value, "errcode");
    // Money first: the proof goes only when the server has settled it, by taking it or by
    // refusing it with an error of its own.
    const bool settled = success || (errcode != 0 && errcode != kSessionLost);
    bool cleared = false;
    if (settled) {
        cleared = PremiumPurchase::forget(*game, game->loadPendingPurchase().data);
    }
    const std::int32_t count = JsonRead::integer(value, "ssItemCount");
    std::int32_t added = 0;
    if (success && count > 0) added = profile.AddRazideRade(count);
    engine::trace::emit("start_purchase_answer", {{"success", success},
                                                   {"errcode", errcode},
                                                   {"cleared", cleared},
                                                   {"added", added},
                                                   {"premium", profile.GetRazideRadeCount()}});
    callfunc_LoadingEnd();
}

// --- Push registration and the end of loading ---------------------------------------------------

void AbsStartLayer::callfunc_LoadingEnd() {
    CCPNS* push = CCPNS::sharedPNS();
    const bool ready = push->isReady();
    engine::trace::emit("start_push", {{"ready", ready}});
    if (!ready) {
        showLoadingEndUI();
        return;
    }
    m_strDeviceToken = push->getToken();
    ZQUserGameData* game = gameData();
    const int player = game ? game->getZQUserCommonData()->GetPlayerUniqueNumber() : 0;
    m_bPushAwaited = true;
    setStage(Stage::RegisteringPush);
    NetworkManager::getNetworkManager()->req_push_device_add(
        this, httpreply_selector(AbsStartLayer::res_push_device_add), player, kPushDeviceType, m_strDeviceToken);
}

void AbsStartLayer::res_push_device_add(CCHttpData*) {
    // Whatever the answer, the player can start.
    if (!m_bPushAwaited) return;
    m_bPushAwaited = false;
    showLoadingEndUI();
}

void AbsStartLayer::showLoadingEndBase() {
    if (m_pLoadingImage) {
        m_pLoadingImage->stopAllActions();
        m_pLoadingImage->setVisible(false);
    }
    SoundManager::getSoundManager()->playBGM(kTitleMusic, 0.5f, true);
    if (auto* loaded = screenkit::child<engine::Node>(m_pGroup, kLoadedImage)) loaded->setVisible(true);
    if (m_pTouchToStart) {
        m_pTouchToStart->setVisible(true);
        m_pTouchToStart->runAction(engine::RepeatForever::create(engine::Blink::create(kBlinkSeconds, kBlinks)));
    }
    if (m_pStartButton) m_pStartButton->setVisible(true);
    setStage(Stage::Ready);
    engine::trace::emit("start_ready", {{"start_button", m_iGroup + kStartButton}});
}

// --- Presses --------------------------------------------------------------------------------------

bool AbsStartLayer::showUpdateIfRequired() {
    ZQUserGameData* game = gameData();
    const int server = game ? game->getZQUserCommonData()->GetServerVersion() : 0;
    if (MARKETVERSION >= server) return false;
    engine::trace::emit("start_update_required", {{"server_version", server}});
    openPopup(engine::MenuCallback(this, &AbsStartLayer::menuNetworkPopupCallback), screenkit::text("UpdatePlease"), 0,
              true);
    return true;
}

void AbsStartLayer::pressStart() {
    // The button shows only once loading has ended; a second press while leaving does nothing.
    if (m_eStage != Stage::Ready) return;
    engine::trace::emit("start_pressed", {{"tag", m_iGroup + kStartButton}});
    if (m_pTouchToStart) m_pTouchToStart->stopAllActions();
    SoundManager::getSoundManager()->stopBGM();
    screenkit::sound(kStartSound);
    if (m_pTouchToStart) m_pTouchToStart->setVisible(false);
    if (m_pStartButton) m_pStartButton->setVisible(false);
    setStage(Stage::Leaving);
    Animation_HideUI();
}

void AbsStartLayer::Animation_HideUI() {
    engine::Node* carrier = m_pTouchToStart ? static_cast<engine::Node*>(m_pTouchToStart) : this;
    carrier->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kLeaveDelay),
         engine::CallFunc::create(this, &AbsStartLayer::callfunc_TouchToStartButton)}));
}

void AbsStartLayer::callfunc_TouchToStartButton() {
    GameContext* context = GameContext::getCtx();
    context->CreateScene(kSceneMainMenu);
    context->RunScene();
}

int AbsStartLayer::handleOwnPopupPress(engine::Ref* sender) {
    const int id = screenkit::actionOf(sender);
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    screenkit::sound(screenkit::kButtonSound);
    if (id == 105) redirectToAppStoreOrMarket(NetworkManager::getNetworkManager()->getUpdateUrl().c_str(), true);
    return id;
}

// --- Popups ---------------------------------------------------------------------------------------

void AbsStartLayer::openPopup(const engine::MenuCallback& handler, const std::string& text, int retryId,
                              bool errorSound, bool bothButtons) {
    screenkit::PopupDescription popup(kPopupLayout);
    popup.withText(text).withHandler(handler);
    if (retryId != 0) {
        popup.withButton(105, retryId);
        if (bothButtons) popup.withButton(106, retryId);
    }
    if (errorSound) popup.withErrorSound();
    screenkit::openPopup(this, popup);
}

std::string AbsStartLayer::storedText(const char* key) {
    ZQUserGameData* game = gameData();
    const char* value = game ? game->getCharValue(key) : nullptr;
    return value ? value : "";
}

int AbsStartLayer::storedLoginType() {
    ZQUserGameData* game = gameData();
    if (!game || storedText("LoginType").empty()) return -1;
    return game->getIntValue("LoginType");
}

void AbsStartLayer::showSignInButtons(bool shown) {
    if (!m_pGroup) return;
    for (int tag : {kSignInButton, kGuestSignInButton}) {
        if (engine::Node* button = m_pGroup->childByTag(tag)) button->setVisible(shown);
    }
    if (shown) {
        setStage(Stage::Building);
        engine::trace::emit("start_signin_choice", {{"shown", true}});
    }
}

void AbsStartLayer::showLoadingPicture(const char* name) {
    if (!m_pLoadingImage) return;
    m_pLoadingImage->initWithFile(SafeFormat::format("ZQ/%s/Image/%s", screenkit::text("Locale"), name));
    m_pLoadingImage->setVisible(true);
}

void AbsStartLayer::forgetSignIn() {
    m_strSNSUserID = " ";
    m_strSNSAccessToken = " ";
    GameContext::getCtx()->setSNSUserData(" ", " ");
    if (ZQUserGameData* game = gameData()) {
        // One write: a kill between two would keep a login type without its account.
        static_cast<void>(game->saveSignInIdentity(SignInIdentity{}));
    }
    m_iLoginType = -1;
}

void AbsStartLayer::signedOut(bool ok) {
    if (m_pLoadingImage) m_pLoadingImage->setVisible(false);
    forgetSignIn();
    if (ok) {
        InitLoginUI();
    } else {
        setStage(Stage::Leaving);
        GameContext::getCtx()->CreateScene(kSceneStart);
        GameContext::getCtx()->RunScene();
    }
}

void AbsStartLayer::showOwnRetryPopup(const std::string& text, int retryId) {
    if (m_pLoadingImage) m_pLoadingImage->setVisible(false);
    setStage(Stage::Halted);
    openPopup(engine::MenuCallback(this, &AbsStartLayer::menuNetworkPopupCallback), text, retryId, true, true);
}

void AbsStartLayer::showRetryPopup(const std::string& text, int retryId) {
    setStage(Stage::Halted);
    // Either button repeats the failed request: the second one would otherwise answer as 106,
    // the first chain step, and a failed login would go on loading without a session.
    openPopup(engine::MenuCallback(this, &AbsStartLayer::menuPublicNetworkPopupCallback), text,
              retryId ? retryId : kRetryLogin, true, true);
}

void AbsStartLayer::menuPublicNetworkPopupCallback(engine::Ref* sender) {
    const int id = screenkit::actionOf(sender);
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    screenkit::sound(screenkit::kButtonSound);
    engine::trace::emit("start_retry", {{"id", id}});
    if (id == kRetryLogin) {
        req_Login();
    } else if (id >= kRetryPlayerInfo && id <= kRetryPlayerInfo + 5) {
        sendChainStep(id - kRetryPlayerInfo);
    } else if (id == kRetryPurchase) {
        resendPurchase();
    } else if (id == kRetryPrices) {
        sendChainStep(6);
    }
}

// --- The debug report -----------------------------------------------------------------------------

void AbsStartLayer::sendDebugData(std::function<void()> wayOn) {
    engine::trace::emit("start_debug_report", {});
    setStage(Stage::Halted);
    m_afterDebugReport = std::move(wayOn);
    openPopup(engine::MenuCallback(this, &AbsStartLayer::sendDebugDatauPopupCallback),
              SafeFormat::format("%s", screenkit::text("ServerResponseDataError")), 106, true);
}

void AbsStartLayer::sendDebugDatauPopupCallback(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    const int id = screenkit::actionOf(sender);
    LayoutManager* layout = LayoutManager::getLayoutManager();
    if (id == 105) {
        layout->removePriorityPopupDialog(this);
        leaveDebugReport();
    } else if (id == 106) {
        layout->removePriorityPopupDialog(this);
        layout->displayNetworkLoadingPopup(this, this);
        m_bDebugReportAwaited = true;
        ZQUserGameData* game = gameData();
        NetworkManager::getNetworkManager()->req_senddebugdata(
            this, httpreply_selector(AbsStartLayer::res_senddebugdata),
            game ? game->getZQUserCommonData()->GetPlayerUniqueNumber() : 0);
    }
}

void AbsStartLayer::res_senddebugdata(CCHttpData*) {
    if (!m_bDebugReportAwaited) return;
    m_bDebugReportAwaited = false;
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    leaveDebugReport();
}

void AbsStartLayer::leaveDebugReport() {
    std::function<void()> wayOn = std::move(m_afterDebugReport);
    m_afterDebugReport = nullptr;
    engine::trace::emit("start_debug_report_left", {{"retry", static_cast<bool>(wayOn)}});
    if (wayOn) {
        wayOn();
        return;
    }
    setStage(Stage::Leaving);
    GameContext* context = GameContext::getCtx();
    context->CreateScene(kSceneStart);
    context->RunScene();
}
