/*
 * Runs the account page: it shows the version and login state, signs the player out, withdraws the
 * account and opens information popups and web pages. Button presses enter through menuCallback
 * and popup presses through menuPopupCallback, while platform and server answers come back in the
 * res_ methods. The stored login type decides which path sign-out and withdrawal take, and both
 * end in leaveAccount, which resets the stored identity and starts the init scene. A waiting popup
 * is opened before a request and closed by its answer, so the two must stay paired.
 */
#include "game/zq/ui/settings/ZQETCMembercenterMiddleDialog.h"

#include <cstring>
#include <utility>

#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/settings/SettingsKit.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "platform/CCFaceBook.h"
#include "platform/CCKakao.h"
#include "platform/JsonRead.h"
#include "platform/PlatformLinks.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseTextScrollSprite.h"
#include "uicontrol/PopupDialog.h"

using screenkit::gameData;

namespace {

constexpr const char* kPlainPopup = "ZQDefualtPopup.xml";
constexpr const char* kQuestionPopup = "ZQDefualtPopup2.xml";
constexpr const char* kAccountIdPopup = "ZQ/en/xml/ZQJHVIDCodeInfomationPopup.xml";
constexpr const char* kPointPopup = "ZQ/en/xml/ZQJHVCheckMyItemPopup.xml";
// Compared letter for letter with the platform's message, so its spelling must stay as it is.
constexpr const char* kNetworkErrorMessage = "The network error occured.";

// Values of the stored "LoginType". Any other value, such as the -1 of a cleared account, matches
// no case, and sign-out and withdrawal then do nothing.
constexpr int kGuest = 0;
constexpr int kFacebook = 1;
constexpr int kKakao = 3;

// Buttons.
constexpr int kWithdraw = 110;
constexpr int kMemberPage = 111;
constexpr int kMemberPage2 = 112;
constexpr int kPointDetail = 118;
constexpr int kSupportPage = 119;
constexpr int kAccountId = 120;
// Popup presses.
// The question's yes carries an id of its own: the 106 of any other popup (the error popups have
// one) must never withdraw the account.
constexpr int kPopupConfirmWithdrawal = 131;
// The same number as kMemberPage2, without a clash: this one is tested only in menuPopupCallback,
// the other only in menuCallback.
constexpr int kPopupCopyId = 112;

// Web pages without the loading animation, by button.
struct PageLink {
    int button;
    int link;
};
// Button 115, for example, opens link 106. Another plain page needs just a pair here, as
// menuCallback searches this table for ids that have no case of their own.
constexpr PageLink kPlainPages[] = {{114, 102}, {115, 106}, {116, 107}, {117, 108}};
// An index into the community URL data, whose address goes to redirectToHalvo; kSupportPageLink
// goes through the web popup instead.
constexpr int kSupportLink = 6;
constexpr int kSupportPageLink = 109;

int publisher() {
    // A missing context counts as publisher 0, so a caller that must tell the two apart tests the
    // context itself, as updateData does.
    const GameContext* context = GameContext::getCtx();
    return context ? context->getPublisher() : 0;
}

std::string storedPlayerId() {
    ZQUserGameData* game = gameData();
    const char* id = game ? game->getCharValue("PlayerID") : nullptr;
    // A std::string must not be built from a null pointer, so a missing id becomes an empty one.
    return id ? id : "";
}

}  // namespace

ZQETCMembercenterMiddleDialog::ZQETCMembercenterMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {}

DefaultDialog* ZQETCMembercenterMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQETCMembercenterMiddleDialog(std::move(args)));
}

int ZQETCMembercenterMiddleDialog::loginType() const {
    ZQUserGameData* game = gameData();
    // -1 stands for missing game data and is also the type leaveAccount stores, so both cases look
    // the same to the callers.
    return game ? game->getIntValue("LoginType") : -1;
}

void ZQETCMembercenterMiddleDialog::updateData(const std::string&) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiMembercenter", false);
    engine::Node* panel = childByTag(kPanel);
    GameContext* context = GameContext::getCtx();
    if (context) screenkit::setChildText(panel, 301, context->getDisplayVersion());
    // Publishers above 1 get the version and nothing else; the login buttons and the account id
    // below are not touched for them.
    if (publisher() > 1 || !context) return;
    const int type = loginType();
    if (type == kKakao) {
        screenkit::showChild(panel, 202, false);
        screenkit::showChild(this, 201, false);
        screenkit::showChild(this, kKakaoLogout, true);
        screenkit::showChild(this, kOtherLogout, false);
    } else if (type == kFacebook) {
        screenkit::showChild(panel, 200, false);
        screenkit::showChild(this, 200, false);
        screenkit::showChild(this, kFacebookLogout, true);
        screenkit::showChild(this, kOtherLogout, false);
    } else {
        // Guests and unknown types both come here. The panel hides child 200 for publisher 0 and
        // child 202 for publisher 1.
        screenkit::showChild(panel, publisher() == 0 ? 200 : 202, false);
        screenkit::showChild(this, 200, false);
        screenkit::showChild(this, kOtherLogout, true);
    }
    screenkit::setChildText(panel, 300, context->getSNSId());
    // Tested apart from the chain above because a guest shares the last branch with type -1, for
    // which this button is left as it is.
    if (type == kGuest) screenkit::showChild(this, kSupport, false);
}

// ---- Sign-out and withdrawal ------------------------------------------------------------------

void ZQETCMembercenterMiddleDialog::leaveAccount(bool clearSocial, const char* how) {
    ZQUserGameData* game = gameData();
    GameContext* context = GameContext::getCtx();
    // Read before the save below, which sets the stored type to -1; read later, the trace would
    // lose the type that was signed out.
    const int type = loginType();
    // The social id and token are overwritten with a single space each, not with an empty string.
    if (clearSocial && context) context->setSNSUserData(" ", " ");
    bool saved = false;
    if (game) {
        // The id and the type go together, and nothing else of the store changes.
        SignInIdentity none;
        none.playerId.clear();
        none.loginType = -1;
        saved = game->saveSignInIdentity(none);
    }
    engine::trace::emit("member_signed_out", {{"login_type", type}, {"how", how}, {"saved", saved}});
    if (!context) return;
    // The scene change comes after the save, so the init scene starts from the store as the
    // sign-out left it.
    context->CreateScene(kSceneInit);
    context->RunScene();
}

void ZQETCMembercenterMiddleDialog::showPlatformFailure(const char* message) {
    // A null message counts as a refused request; the test must come first because strcmp does not
    // accept null.
    const bool network = message && std::strcmp(message, kNetworkErrorMessage) == 0;
    screenkit::openPopup(settings::popupParent(this),
                         screenkit::PopupDescription(kPlainPopup)
                             .withText(screenkit::text(network ? "NetworkDisconnect" : "SNSRequestFail"))
                             .withHandler(engine::MenuCallback(this, &ZQETCMembercenterMiddleDialog::menuPopupCallback)));
}

void ZQETCMembercenterMiddleDialog::gameLogout() {
    // A guest has no platform session, so the account is left at once. The other two types only
    // start a platform call here; leaveAccount runs later, from res_SNSLogout, and only when that
    // call succeeded.
    switch (loginType()) {
        case kGuest:
            leaveAccount(false, "logout");
            return;
        case kFacebook:
            screenkit::ReplyLadder::openWaitingPopup(settings::popupParent(this));
            CCFaceBook::sharedFB()->fblogout(
                this, static_cast<CCFaceBook::SEL_FBResult>(&ZQETCMembercenterMiddleDialog::res_SNSLogout));
            return;
        case kKakao:
            screenkit::ReplyLadder::openWaitingPopup(settings::popupParent(this));
            CCKakao::sharedKKO()->kkologout(this, kakaoresult_selector(ZQETCMembercenterMiddleDialog::res_SNSLogout));
            return;
        default:
            return;
    }
}

void ZQETCMembercenterMiddleDialog::res_SNSLogout(bool ok, int, const char* message) {
    // The waiting popup goes first on both paths, before a failure popup is opened under the same
    // parent.
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(settings::popupParent(this));
    if (!ok) {
        showPlatformFailure(message);
        return;
    }
    leaveAccount(true, "logout");
}

void ZQETCMembercenterMiddleDialog::gameDropout() {
    const int type = loginType();
    // Checked before the waiting popup opens, since for an unknown type no request follows whose
    // answer would close it.
    if (type != kGuest && type != kFacebook && type != kKakao) return;
    screenkit::ReplyLadder::openWaitingPopup(settings::popupParent(this));
    // Kakao takes two steps: the platform call here, then the server request from res_SNSDropout.
    // Guest and Facebook accounts go straight to the server request.
    if (type == kKakao) {
        CCKakao::sharedKKO()->kkodropout(this, kakaoresult_selector(ZQETCMembercenterMiddleDialog::res_SNSDropout));
        return;
    }
    // The waiting popup stays up for the answer, which closes it.
    sendWithdrawal();
}

void ZQETCMembercenterMiddleDialog::res_SNSDropout(bool ok, int, const char* message) {
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(settings::popupParent(this));
    if (!ok) {
        showPlatformFailure(message);
        return;
    }
    // The popup removed above belonged to the platform call; the server request that follows needs
    // one of its own.
    screenkit::ReplyLadder::openWaitingPopup(settings::popupParent(this));
    sendWithdrawal();
}

void ZQETCMembercenterMiddleDialog::sendWithdrawal() {
    ZQUserGameData* game = gameData();
    if (!game) return;
    const ZQUserCommonData* profile = game->getZQUserCommonData();
    NetworkManager::getNetworkManager()->req_withdrawal(this, httpreply_selector(ZQETCMembercenterMiddleDialog::res_withdrawal),
                                                        profile->GetPlayerUniqueNumber(), profile->GetSecurityKey());
}

void ZQETCMembercenterMiddleDialog::res_withdrawal(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("withdrawal")
            .withoutMaintenanceTest()
            .withHandler(engine::MenuCallback(this, &ZQETCMembercenterMiddleDialog::menuPopupCallback))
            .run(settings::popupParent(this), reply);
    // Stopping here on a failed reply leaves the stored account untouched, so the player stays
    // signed in and can ask again.
    if (!result.ok()) return;
    // A guest's withdrawal resets the social data too, unlike a guest's sign-out, which passes
    // false.
    leaveAccount(true, "withdrawal");
}

// ---- Premium currency, account id, pages ------------------------------------------------------

void ZQETCMembercenterMiddleDialog::res_get_user_point_detail_info(CCHttpData* reply) {
    if (LayoutManager::getLayoutManager()->getCurrentMiddleDialogNode() != this) return;
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("get_user_point_detail_info")
            .withoutMaintenanceTest()
            .withErrorKey("errCode")
            .withHandler(engine::MenuCallback(this, &ZQETCMembercenterMiddleDialog::menuPopupCallback))
            .run(settings::popupParent(this), reply);
    if (!result.ok()) return;
    PopupDialog* popup = screenkit::openPopup(
        settings::popupParent(this),
        screenkit::PopupDescription(kPointPopup)
            .withHandler(engine::MenuCallback(this, &ZQETCMembercenterMiddleDialog::menuPopupCallback)));
    engine::Node* panel = popup ? popup->childByTag(kPanel) : nullptr;
    const std::string& unit = screenkit::text("strCountText");
    const std::pair<int, const char*> amounts[] = {{300, "slRazideRadePay"}, {301, "slRazideRadeFree"}};
    // A key absent from the reply leaves its label as the layout has it. An amount of 120 shows as
    // "120", a space and the unit text.
    for (const auto& [label, key] : amounts)
        if (JsonRead::has(result.value, key))
            screenkit::setChildText(panel, label,
                                    SafeFormat::format("%d %s", JsonRead::integer(result.value, key), unit));
    screenkit::setChildText(panel, 302, screenkit::text("strCheckMyItemNotiText"));
    engine::trace::emit("member_point_detail", {{"paid", JsonRead::integer(result.value, "slRazideRadePay")},
                                                {"free", JsonRead::integer(result.value, "slRazideRadeFree")}});
}

void ZQETCMembercenterMiddleDialog::showAccountId() {
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(settings::popupParent(this));
    screenkit::sound(screenkit::kButtonSound);
    PopupDialog* popup = screenkit::openPopup(
        settings::popupParent(this),
        screenkit::PopupDescription(kAccountIdPopup)
            .withHandler(engine::MenuCallback(this, &ZQETCMembercenterMiddleDialog::menuPopupCallback)));
    engine::Node* panel = popup ? popup->childByTag(kPanel) : nullptr;
    // Nothing below can be filled in without the panel, which is null when the popup did not open.
    if (!panel) return;
    if (auto* info = screenkit::child<BaseTextScrollSprite>(panel, 200))
        info->initWithTextureByString(screenkit::text("strInfoSaveIDPW"));
    // Both rows hold a label tagged 302, so the row, 3000 or 4000, has to be looked up first.
    screenkit::setChildText(panel->childByTag(3000), 302, storedPlayerId());
    // The password's row shows nothing: no secret is ever put on screen.
    screenkit::setChildText(panel->childByTag(4000), 302, "");
}

void ZQETCMembercenterMiddleDialog::openWebLink(int link, bool loading) {
    settings::openWebPopup(this, link, loading,
                           engine::MenuCallback(this, &ZQETCMembercenterMiddleDialog::menuPopupCallback));
}

void ZQETCMembercenterMiddleDialog::menuCallback(engine::Ref* sender) {
    const int id = screenkit::actionOf(sender);
    switch (id) {
        // The three buttons share one path, as gameLogout picks the platform from the login type
        // and not from the button pressed.
        case kFacebookLogout:
        case kKakaoLogout:
        case kOtherLogout:
            gameLogout();
            return;
        case kSupport: {
            ZQUserGameData* game = gameData();
            const std::string url = game ? game->getZQCommunityURLData()->getURLbyKey(kSupportLink) : std::string();
            // A missing store and a missing address both end up as an empty string here, and
            // nothing is opened.
            if (!url.empty()) redirectToHalvo(url.c_str());
            return;
        }
        case kWithdraw:
            // Nothing is withdrawn yet: the question's button 106 is given the id 131, and that id
            // alone starts gameDropout from menuPopupCallback.
            screenkit::openPopup(settings::popupParent(this),
                                 screenkit::PopupDescription(kQuestionPopup)
                                     .withText(screenkit::text("strDropOut"))
                                     .withButton(106, kPopupConfirmWithdrawal)
                                     .withHandler(engine::MenuCallback(this, &ZQETCMembercenterMiddleDialog::menuPopupCallback)));
            return;
        case kMemberPage:
        case kMemberPage2:
            // Publisher 0 opens link 0 or 4, publisher 1 opens link 1 or 5, and for others the
            // press does nothing.
            if (publisher() == 1) openWebLink(id == kMemberPage ? 1 : 5, false);
            if (publisher() == 0) openWebLink(id == kMemberPage ? 0 : 4, false);
            return;
        case kPointDetail: {
            ZQUserGameData* game = gameData();
            // This must come before the waiting popup: with no request sent, no answer would close
            // it.
            if (!game) return;
            screenkit::ReplyLadder::openWaitingPopup(settings::popupParent(this));
            NetworkManager::getNetworkManager()->req_get_user_point_detail_info(
                this, httpreply_selector(ZQETCMembercenterMiddleDialog::res_get_user_point_detail_info),
                game->getZQUserCommonData()->GetPlayerUniqueNumber());
            return;
        }
        case kSupportPage:
            openWebLink(kSupportPageLink, true);
            return;
        case kAccountId:
            showAccountId();
            return;
        default:
            for (const PageLink& page : kPlainPages)
                if (page.button == id) openWebLink(page.link, false);
            return;
    }
}

void ZQETCMembercenterMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    const int id = screenkit::actionOf(sender);
    // closePopup gets the first look at the id. Once it reports the press as handled, the removals
    // below must not run as well.
    if (settings::closePopup(this, id)) return;
    if (id == kPopupConfirmWithdrawal) {
        // The question has to go before gameDropout opens its waiting popup; in the other order
        // this call could take away the waiting popup instead.
        LayoutManager::getLayoutManager()->removePriorityPopupDialog(settings::popupParent(this));
        gameDropout();
        return;
    }
    if (id == kPopupCopyId) {
        // Copying goes on to the removal below, so the id popup closes with the same press.
        redirectToClipBoard(("ID:" + storedPlayerId()).c_str());
    }
    // Any other button (the error popups' 106) closes its popup.
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(settings::popupParent(this));
}
