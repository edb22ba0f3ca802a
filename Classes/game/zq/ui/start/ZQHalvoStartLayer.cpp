/*
 * Signs the player in with an id and password pair, and lets them view that pair or switch to
 * another account. LoginStart leads to req_Login, directly or by way of the agreement; once the
 * login is answered, loginEnd saves the identity and loads the game data. The information popups
 * share one handler, menuInfomationCallback, where the pressed id selects the next popup or
 * action. A transfer reads the typed pair, checks it with the server, replaces the local account
 * and logs in with the new pair. The two awaited flags make sure that a request's answer is
 * handled once.
 */
#include "game/zq/ui/start/ZQHalvoStartLayer.h"

#include <json/value.h>

#include <optional>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/LabelTTF.h"
#include "engine/TextRasterizer.h"
#include "engine/Trace.h"
#include "engine/UserDefault.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/start/AgreementTexts.h"
#include "game/zq/ui/start/TwoBoxAgreement.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "network/CCHttpData.h"
#include "platform/CCPNS.h"
#include "platform/JsonRead.h"
#include "platform/PlatformLinks.h"
#include "platform/RBWebView.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/BaseEditBox.h"
#include "uicontrol/BaseTextScrollSprite.h"
#include "uicontrol/PopupDialog.h"
#include "uicontrol/UnitSprite.h"

using screenkit::gameData;

namespace {

// One pulse of the information button takes half a second: 0.4 s up to full scale, then 0.1 s down
// to 0.8.
constexpr float kPulseUp = 0.4f;
constexpr float kPulseDown = 0.1f;
// Ten blinks spread over 15 seconds give one blink every 1.5 seconds.
constexpr float kBlinkSeconds = 15;
constexpr unsigned kBlinks = 10;
constexpr int kLoginTypeIdPassword = 2;

// A text shown by a scrolling text or a plain label of the layouts.
void showText(engine::Node* node, const std::string& text) {
    // dynamic_cast of a null node gives null, so a row missing from the layout is skipped without
    // a check at the call.
    if (auto* scroll = dynamic_cast<BaseTextScrollSprite*>(node)) {
        scroll->initWithTextureByString(text);
    } else if (auto* label = dynamic_cast<engine::LabelTTF*>(node)) {
        label->setString(text);
    }
}

engine::Node* inGroup(engine::Node* popup, int group, int tag) {
    // The row is searched inside its group only, so the same tag may be used again in another
    // group of the popup.
    return screenkit::child<engine::Node>(screenkit::child<engine::Node>(popup, group), tag);
}

// The edit box of one row of the input popup ("" when it is missing).
std::string typedText(PopupDialog* popup, int row) {
    auto* box = screenkit::child<BaseEditBox>(inGroup(popup, ZQHalvoStartLayer::kTextGroup, row),
                                              ZQHalvoStartLayer::kRowEditBox);
    return box ? box->getEditBoxText() : std::string();
}

PopupDialog* topPopup() {
    // Looked up at each use instead of being kept, since popups are removed and replaced between
    // presses and a kept pointer could outlive its popup.
    return LayoutManager::getLayoutManager()->getPriorityPopupDialog(PRIORITY_1STFLOOR);
}

void runInitScene() {
    // Callers set Stage::Leaving before they come here, because the running scene is about to be
    // replaced.
    GameContext::getCtx()->CreateScene(kSceneInit);
    GameContext::getCtx()->RunScene();
}

}  // namespace

ZQHalvoStartLayer* ZQHalvoStartLayer::create() {
    return engine::makeNode<ZQHalvoStartLayer>();
}

// --- Building --------------------------------------------------------------------------------------

void ZQHalvoStartLayer::CreateUI() {
    m_iGroup = kRootGroup;
    if (ZQUserGameData* game = gameData()) {
        // Traced there; a password that cannot move stays where it was and is tried again.
        static_cast<void>(game->moveClearPasswordToSecretStore());
        // Comes before the login type is read and before any login, so req_Login already finds the
        // recovered id.
        recoverPlayerId();
    }
    m_iLoginType = storedLoginType();
    // Hidden until the loading has ended; showLoadingEndUI brings it back through showInfoButton.
    if (engine::Node* info = m_pDialog ? m_pDialog->childByTag(kInfoButton) : nullptr) info->setVisible(false);
    createBaseUI(m_pDialog);
}

void ZQHalvoStartLayer::recoverPlayerId() {
    // Two copies of the id are compared: the one in the game data and the one in the user
    // settings, which a transfer also writes.
    const std::string local = storedText("PlayerID");
    const std::string stored = engine::UserDefault::instance().getString("PlayerID");
    // The settings copy is used only when the game data has no id of full length and the settings
    // have one. With an empty local id and a full-length stored one the stored id is taken; a
    // full-length local id stays even if the two differ.
    if (local.size() == kPlayerIdLength || stored.size() != kPlayerIdLength) return;
    // gameData() is used unchecked here, so callers must have made sure that it exists, as
    // CreateUI does.
    gameData()->setCharValue("PlayerID", stored);
    engine::trace::emit("start_player_id_recovered", {{"length", static_cast<int>(stored.size())}});
}

void ZQHalvoStartLayer::LoginStart() {
    ZQUserGameData* game = gameData();
    // A device that has agreed but has no stored sign-in also gets type 2 here. The stored type is
    // still different, which is how req_Login recognises a first sign-in.
    if (m_iLoginType == kLoginTypeIdPassword || (game && game->getIntValue("showAgreement") == 1)) {
        m_iLoginType = kLoginTypeIdPassword;
        req_Login();
    } else {
        showAgreementPopup();
    }
}

// Empty because this layer has no sign-in buttons to offer; the agreement leads directly to
// req_Login.
void ZQHalvoStartLayer::InitLoginUI() {}

void ZQHalvoStartLayer::req_Login() {
    if (m_iLoginType != kLoginTypeIdPassword) return;
    ZQUserGameData* game = gameData();
    if (!game) return;
    // Without a stored sign-in of this kind it is the first one: the empty pair, for which the
    // server issues a new account.
    if (storedLoginType() != kLoginTypeIdPassword) {
        // The stored type is tested rather than m_iLoginType, which is already 2 at this point for
        // first and returning players alike.
        sendLogin(kLoginTypeIdPassword, "", "", 0, "", "");
        return;
    }
    const std::optional<std::string> password = game->getAccountPassword();
    // When the secret store returns no password, the login still goes out with the stored id and
    // an empty password, and the server decides.
    sendLogin(kLoginTypeIdPassword, storedText("PlayerID"), password ? *password : std::string(), 0, "", "");
}

void ZQHalvoStartLayer::loginEnd(const Json::Value& reply) {
    ZQUserGameData* game = gameData();
    if (!game) return;
    // The identity was saved with the reply (ZQUserGameData::setLogin); an account sign-in also
    // keeps its id as this device's, in the same one write.
    SignInIdentity identity = ZQUserGameData::signInIdentityOf(reply);
    if (identity.loginType == kLoginTypeIdPassword) {
        identity.guestId = identity.playerId;
        // If the identity cannot be written the chain stops before the data load, so the game does
        // not go on with an account the device has failed to keep.
        if (!game->saveSignInIdentity(identity)) {
            showIdentityNotSaved(reply);
            return;
        }
    }
    req_loadData(nullptr);
}

void ZQHalvoStartLayer::showLoadingEndUI() {
    showLoadingEndBase();
    showInfoButton();
}

void ZQHalvoStartLayer::showInfoButton() {
    engine::Node* info = m_pDialog ? m_pDialog->childByTag(kInfoButton) : nullptr;
    if (!info) return;
    // This runs after loading and again after a transfer that did not go through; without stopping
    // the old action, two endless pulses would work on the same node.
    info->stopAllActions();
    info->setVisible(true);
    info->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::ScaleTo::create(kPulseUp, 1.0f), engine::ScaleTo::create(kPulseDown, 0.8f)})));
}

// --- Presses -----------------------------------------------------------------------------------------

void ZQHalvoStartLayer::menuCallback(engine::Ref* sender) {
    if (showUpdateIfRequired()) return;
    const int tag = screenkit::tagOf(sender);
    if (tag == m_iGroup + kStartButton) {
        pressStart();
    } else if (tag == m_iGroup + kInfoButton) {
        screenkit::sound(screenkit::kButtonSound);
        screenkit::openPopup(this, screenkit::PopupDescription(kInfoPopup)
                                       .withHandler(engine::MenuCallback(this, &ZQHalvoStartLayer::menuInfomationCallback)));
    }
}

void ZQHalvoStartLayer::menuNetworkPopupCallback(engine::Ref* sender) {
    // 105 opens the store page.
    if (handleOwnPopupPress(sender) == kLoginRefused) {
        // A refused login is not retried on this screen: the layer is marked as leaving and the
        // game starts over from the init scene.
        setStage(Stage::Leaving);
        runInitScene();
    }
}

// --- The information popup and its pages ------------------------------------------------------

void ZQHalvoStartLayer::menuInfomationCallback(engine::Ref* sender) {
    const int id = screenkit::actionOf(sender);
    LayoutManager* layout = LayoutManager::getLayoutManager();
    // The same handler goes to the popups opened from here, so their presses come back to this
    // switch.
    const engine::MenuCallback handler(this, &ZQHalvoStartLayer::menuInfomationCallback);
    engine::trace::emit("start_info", {{"id", id}});
    switch (id) {
        case kInfoClose:
            layout->removePriorityPopupDialog(this);
            return;
        case kInfoPage:
            layout->removePriorityPopupDialog(this);
            openInfoPage(kInfoLink);
            return;
        case kInfoSupport:
            // The support page gets no account data in its address.
            layout->removePriorityPopupDialog(this);
            openInfoPage(kSupportLink);
            return;
        case kInfoIdCode:
            layout->removePriorityPopupDialog(this);
            screenkit::sound(screenkit::kButtonSound);
            showIdCode();
            return;
        case kInfoChange:
            layout->removePriorityPopupDialog(this);
            screenkit::sound(screenkit::kButtonSound);
            screenkit::openPopup(this, screenkit::PopupDescription(kChangePopup).withHandler(handler));
            return;
        case kInfoInput: {
            layout->removePriorityPopupDialog(this);
            screenkit::sound(screenkit::kButtonSound);
            // This case is also the retry id of a failed transfer's popup, so the player returns
            // to a fresh input form with the prompt set again.
            PopupDialog* popup =
                screenkit::openPopup(this, screenkit::PopupDescription(kInputPopup).withHandler(handler));
            showText(inGroup(popup, kTextGroup, kInfoText), screenkit::text("strInputIDPW"));
            return;
        }
        case kInfoTransfer:
            // The input popup is not removed here, because startTransfer must read its edit boxes
            // first and removes it afterwards.
            startTransfer();
            return;
        case kInfoCopyId:
            // The id only: the password never goes to the clipboard.
            redirectIDPWToClipBoard(storedText("PlayerID").c_str());
            layout->removePriorityPopupDialog(this);
            return;
        case kInfoWebClose:
            // The web view is taken down separately from the popup that frames it, so both calls
            // are needed.
            RBWebView::sharedWebView()->removeWebView();
            layout->removePriorityPopupDialog(this);
            return;
        case kInfoReveal:
            // The popup stays open, since showPassword rewrites the label inside it.
            showPassword(!m_bPasswordShown);
            return;
        default:
            return;
    }
}

void ZQHalvoStartLayer::openInfoPage(int link) {
    ZQUserGameData* game = gameData();
    const std::string url = game ? game->getZQCommunityURLData()->getURLbyKey(link) : std::string();
    PopupDialog* web = LayoutManager::getLayoutManager()->createWebviewPopupDialog(
        this, engine::MenuCallback(this, &ZQHalvoStartLayer::menuInfomationCallback), url, true, PRIORITY_1STFLOOR);
    // The popup's close button 108 is given the id kInfoWebClose, so its press reaches the case
    // that takes the web view down.
    screenkit::setButtonId(web, 108, kInfoWebClose);
}

void ZQHalvoStartLayer::showIdCode() {
    PopupDialog* popup = screenkit::openPopup(
        this, screenkit::PopupDescription(kIdCodePopup)
                  .withHandler(engine::MenuCallback(this, &ZQHalvoStartLayer::menuInfomationCallback)));
    if (!popup) return;
    showText(inGroup(popup, kTextGroup, kInfoText), screenkit::text("strInfoSaveIDPW"));
    if (auto* id = screenkit::child<engine::Node>(inGroup(popup, kTextGroup, kIdRow), kRowLabel)) {
        showText(id, storedText("PlayerID"));
    }
    // Opens masked and resets the flag left from an earlier visit, so the first press of the
    // reveal button shows the password.
    showPassword(false);
}

void ZQHalvoStartLayer::showPassword(bool clear) {
    PopupDialog* popup = topPopup();
    auto* label = screenkit::child<engine::Node>(inGroup(popup, kTextGroup, kPasswordRow), kRowLabel);
    // True only when there is a label to show the password in, so the next toggle starts from what
    // is really on screen.
    m_bPasswordShown = clear && label;
    ZQUserGameData* game = gameData();
    if (label && game) {
        const std::optional<std::string> password = game->getAccountPassword();
        // The mask counts characters rather than bytes: "ab12" gives four stars, and an accented
        // letter of two bytes gives one. Without a stored password the label is empty.
        const std::string text = password ? *password : std::string();
        // One '*' a character until the player asks to see it.
        showText(label, clear ? text : std::string(engine::utf8Length(text), '*'));
    }
    engine::trace::emit("start_password_shown", {{"shown", m_bPasswordShown}});
}

// --- The transfer ------------------------------------------------------------------------------------

void ZQHalvoStartLayer::hideStartScreen() {
    // The cast gives both list elements the same type, which the braced list of the loop needs.
    for (engine::Node* node : {static_cast<engine::Node*>(m_pTouchToStart), m_pDialog ? m_pDialog->childByTag(kInfoButton) : nullptr}) {
        if (!node) continue;
        // Stopping the actions comes with the hiding, because a running blink switches visibility
        // itself and would bring the text back.
        node->stopAllActions();
        node->setVisible(false);
    }
    if (m_pStartButton) m_pStartButton->setVisible(false);
    if (auto* loaded = screenkit::child<engine::Node>(m_pDialog, kLoadedImage)) loaded->setVisible(false);
    if (m_pLoadingImage) m_pLoadingImage->setVisible(true);
}

void ZQHalvoStartLayer::restoreStartScreen() {
    // The counterpart of hideStartScreen for the same five nodes; a node added to one must be
    // added to the other. The blink and the pulse are started anew because hiding stopped them.
    if (m_pTouchToStart) {
        m_pTouchToStart->stopAllActions();
        m_pTouchToStart->setVisible(true);
        m_pTouchToStart->runAction(engine::RepeatForever::create(engine::Blink::create(kBlinkSeconds, kBlinks)));
    }
    showInfoButton();
    if (auto* loaded = screenkit::child<engine::Node>(m_pDialog, kLoadedImage)) loaded->setVisible(true);
    if (m_pStartButton) m_pStartButton->setVisible(true);
    if (m_pLoadingImage) m_pLoadingImage->setVisible(false);
}

void ZQHalvoStartLayer::startTransfer() {
    hideStartScreen();
    // The typed pair must be read before the popup is removed, since the edit boxes go away with
    // it.
    PopupDialog* input = topPopup();
    const std::string id = typedText(input, kIdRow);
    // Read for the one request that carries it; it is not kept.
    const std::string password = typedText(input, kPasswordRow);
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    screenkit::ReplyLadder::openWaitingPopup(this);
    // Set before the request, so that res_check_transfer accepts its answer.
    m_bTransferAwaited = true;
    setStage(Stage::SigningIn);
    engine::trace::emit("start_transfer_sent", {});
    NetworkManager::getNetworkManager()->req_check_transfer(
        this, httpreply_selector(ZQHalvoStartLayer::res_check_transfer), id, password);
}

void ZQHalvoStartLayer::res_check_transfer(CCHttpData* reply) {
    // A second or unexpected answer ends here; otherwise it could replace the account and log in
    // again.
    if (!m_bTransferAwaited) return;
    m_bTransferAwaited = false;
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    const engine::MenuCallback handler(this, &ZQHalvoStartLayer::menuInfomationCallback);
    // The ladder leaves out what this method does itself: the waiting popup was removed above,
    // while the server version and the "success" field are handled below.
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("check_transfer")
            .keepingWaitingPopup()
            .withoutServerVersion()
            .withoutResultCheck()
            .showingErrorsWith([this, handler](const screenkit::ReplyResult&, const std::string& text) {
                // The screen is restored before the error popup opens, so that closing the popup
                // leaves a usable start screen. kInfoInput as the retry id leads back to the input
                // form.
                restoreStartScreen();
                setStage(Stage::Ready);
                openPopup(handler, text, kInfoInput, true, true);
            })
            .onUnreadable([this] { sendDebugData(); })
            .onMaintenance([this] {
                setStage(Stage::Leaving);
                runInitScene();
            })
            .run(this, reply);
    // The ladder's callbacks have already dealt with the failure, and the old account is
    // untouched.
    if (!result.ok()) return;
    ZQUserGameData* game = gameData();
    if (!game) return;
    const Json::Value& value = result.value;
    game->getZQUserCommonData()->SetServerVersion(value);
    const bool accepted = JsonRead::text(value, "success") == "true";
    const std::string id = JsonRead::text(value, "wstrHJID");
    const std::string password = JsonRead::text(value, "wstrHJPWD");
    // An accepted answer without a pair moves nothing.
    engine::trace::emit("start_transfer_answer", {{"accepted", accepted && !id.empty() && !password.empty()}});
    if (!accepted || id.empty() || password.empty()) {
        // Nothing has been stored yet, so a rejected pair leaves the old account in place and the
        // player may type again.
        restoreStartScreen();
        setStage(Stage::Ready);
        openPopup(handler, screenkit::text("strretryInputIDPW"), kInfoInput, false, true);
        return;
    }
    m_iLoginType = kLoginTypeIdPassword;
    engine::UserDefault& settings = engine::UserDefault::instance();
    // The settings copy is what recoverPlayerId falls back on when the game data holds no
    // full-length id at a later start.
    settings.setString("PlayerID", id);
    // A failed write shows as "file_not_written"; the setting stays in memory for the run.
    static_cast<void>(settings.flush());
    // Traced there when the secret store cannot keep it; the login below still carries it.
    static_cast<void>(game->setAccountPassword(password));
    // The new pair in one write (traced when it fails; the login's answer saves it again).
    static_cast<void>(game->saveSignInIdentity(SignInIdentity{id, kLoginTypeIdPassword, std::nullopt}));
    // Nothing of the old account may come back: not its battle, its profile or its teams.
    game->SaveZQIsPlaying(0);
    // Cleared only after the server has accepted the pair; doing it earlier would lose the old
    // account's data on a mistyped password.
    game->getZQUserCommonData()->Clear();
    game->getZQTeamData()->initTeamData();
    game->getZQPVPTeamData()->initTeamData();
    // The pair is passed directly instead of through req_Login, which reads the stored values, so
    // the login carries the new pair even if one of the writes above failed. loginEnd then follows
    // as after any other login.
    sendLogin(kLoginTypeIdPassword, id, password, 0, "", "");
}

// --- The agreement -------------------------------------------------------------------------------

bool ZQHalvoStartLayer::LoadAgreementXml() {
    return AgreementTexts::load(m_vecAgreementText);
}

void ZQHalvoStartLayer::showAgreementPopup() {
    // Loaded once and kept, so the agreement can return after the full text without reading it
    // again. If loading fails the popup still opens, only without its text.
    if (m_vecAgreementText.empty()) LoadAgreementXml();
    PopupDialog* popup = screenkit::openPopup(
        this, screenkit::PopupDescription(kAgreementPopup)
                  .withHandler(engine::MenuCallback(this, &ZQHalvoStartLayer::menuAgreementCallback)));
    engine::trace::emit("start_agreement", {{"texts", static_cast<int>(m_vecAgreementText.size())}});
    if (popup && !m_vecAgreementText.empty()) {
        showText(inGroup(popup, kTextGroup, kAgreementText), m_vecAgreementText[0]);
    }
}

void ZQHalvoStartLayer::menuAgreementCallback(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    const int id = screenkit::actionOf(sender);
    LayoutManager* layout = LayoutManager::getLayoutManager();
    switch (id) {
        case kAgreementFullText: {
            ZQUserGameData* game = gameData();
            const std::string url = game ? game->getZQCommunityURLData()->getURLbyKey(kAgreementLink) : std::string();
            layout->removePriorityPopupDialog(this);
            PopupDialog* web = layout->createWebviewPopupDialog(
                this, engine::MenuCallback(this, &ZQHalvoStartLayer::menuAgreementCallback), url, false,
                PRIORITY_1STFLOOR);
            // Here the web popup's close button is 105. Its new id, kAgreementWebClose, brings the
            // agreement back, so opening the full text does not count as agreeing.
            screenkit::setButtonId(web, 105, kAgreementWebClose);
            return;
        }
        case kAgree:
            layout->removePriorityPopupDialog(this);
            // Set before the request goes out, since res_setAgreementInfo drops an answer that
            // nobody awaits.
            m_bAgreementAwaited = true;
            engine::trace::emit("start_agreement_sent", {});
            NetworkManager::getNetworkManager()->req_setAgreementInfo(
                this, httpreply_selector(ZQHalvoStartLayer::res_setAgreementInfo), CCPNS::sharedPNS()->getUuid());
            return;
        case kDecline:
            layout->removePriorityPopupDialog(this);
            // Declining sends nothing and stores nothing; the game returns to the init scene.
            setStage(Stage::Leaving);
            runInitScene();
            return;
        case kAgreementWebClose:
            // The full text closes in two steps, web view and then popup, before the agreement is
            // opened anew.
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

void ZQHalvoStartLayer::res_setAgreementInfo(CCHttpData* reply) {
    // Without this check a repeated answer would start a second login, and a first login asks the
    // server for a new account.
    if (!m_bAgreementAwaited) return;
    m_bAgreementAwaited = false;
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    // Whatever the server answered, the first sign-in follows a delivered agreement.
    if (!TwoBoxAgreement::judgeAnswer(*this, reply, engine::MenuCallback(this, &ZQHalvoStartLayer::menuAgreementCallback),
                                      kAgreementWebClose))
        return;
    // The agreement is shown only without a stored type 2, so req_Login takes its first sign-in
    // branch and sends the empty pair.
    m_iLoginType = kLoginTypeIdPassword;
    req_Login();
}
