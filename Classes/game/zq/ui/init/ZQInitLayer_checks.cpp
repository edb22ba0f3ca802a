// The init layer's server checks (connect address, maintenance, version), the patch-list request
// that ends them, the layer's popups and their buttons, and the debug report.

#include <json/value.h>

#include <cstdlib>
#include <string>

#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQCommunityURLData.h"
#include "game/zq/data/ZQItemData.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/init/ZQInitLayer.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/kit/StoragePopup.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "manager/ReplyCheck.h"
#include "network/CCHttpData.h"
#include "platform/CCWriteableFileSystem.h"
#include "platform/JsonRead.h"
#include "platform/PlatformLinks.h"
#include "platform/RBWebView.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/PopupDialog.h"

using screenkit::gameData;
using screenkit::setButtonId;
using screenkit::text;

namespace {

// Popup layouts are loaded by these paths. The error layout serves both showErrorPopup and the
// debug-report question, each with its own callback and button ids.
constexpr const char* kErrorPopup = "ZQDefualtPopup.xml";
constexpr const char* kMaintenancePopup = "ZQ/en/xml/ZQMaintainencePopup.xml";
constexpr int kFloor = PRIORITY_1STFLOOR;
// These are widget tags inside a popup layout, not answer ids, although the numbers overlap with
// PopupId. Tag 105 is a place in the layout, while id 105 means kRetryPatchList; withButton(tag,
// id) and setButtonId tie the two together.
constexpr int kRetryButtonTag = 105;
constexpr int kSecondButtonTag = 106;
constexpr int kWebViewCloseButtonTag = 108;

}  // namespace

void ZQInitLayer::schedule_ViewLoading(float) {
    // Unscheduling first makes this a one-shot even when it was scheduled as a repeating timer.
    // Otherwise the connect request would go out again on a later tick, while the first reply is
    // still awaited.
    unschedule(&ZQInitLayer::schedule_ViewLoading);
    requestConnectInfo();
}

void ZQInitLayer::requestConnectInfo() {
    ZQUserGameData* game = gameData();
    // Without game data the platform falls back to 2, so the check can still be sent when a failed
    // install left no game data.
    const int platform = game ? game->getZQItemData()->getPlatformEnum() : 2;
    NetworkManager::getNetworkManager()->req_get_connectserverinfo(
        this, httpreply_selector(ZQInitLayer::res_get_connectserverinfo), MARKETVERSION,
        static_cast<unsigned char>(platform));
}

void ZQInitLayer::requestMaintenance() {
    NetworkManager::getNetworkManager()->req_get_maintainence(this,
                                                              httpreply_selector(ZQInitLayer::res_get_maintainence));
}

void ZQInitLayer::requestVersion(int version) {
    NetworkManager::getNetworkManager()->req_get_version_updateinfo(
        this, httpreply_selector(ZQInitLayer::res_get_version_updateinfo), version);
}

void ZQInitLayer::requestPatchList(int version) {
    // The flag is raised before the request and is not lowered here, so patchListRequested() stays
    // true through a failed reply and its retries.
    m_bPatchListRequested = true;
    engine::trace::emit("init_patch_list_requested", {{"version", version}, {"target", m_strTargetVersion}});
    NetworkManager::getNetworkManager()->req_patchlist(this, httpreply_selector(ZQInitLayer::res_patchlist),
                                                       version);
}

// Common gate of the reply handlers in this file. On false the failure has already been answered
// with a popup and value is untouched, so the caller must return at once; retry is the PopupId
// which that popup will offer. The callbacks keep step as a bare pointer, so pass a string
// literal.
bool ZQInitLayer::sortReply(const char* step, CCHttpData* reply, int retry, Json::Value& value) {
    // The maintenance flag is this scene's own business: such an answer is read like any other.
    // A refusal ("success" not true, with or without a code) is a failed step like a lost one:
    // its popup asks the same step again.
    screenkit::ReplyResult result =
        screenkit::ReplyLadder(step)
            .keepingWaitingPopup()
            .withoutServerVersion()
            .withPopupForCodeZero()
            .withoutMaintenanceTest()
            .showingErrorsWith([this, step, retry](const screenkit::ReplyResult& failed, const std::string& message) {
                engine::trace::emit("init_check", {{"step", step}, {"outcome", replycheck::name(failed.outcome)}});
                showErrorPopup(message, retry);
            })
            .onUnreadable([this, step, retry] {
                engine::trace::emit("init_check", {{"step", step}, {"outcome", "unreadable"}});
                // An unreadable body takes a detour: the report question comes first, and retry is
                // kept until leaveDebugReport opens the ordinary error popup with it.
                sendDebugData(retry);
            })
            .run(m_pFrame, reply);
    if (!result.ok()) return false;
    engine::trace::emit("init_check", {{"step", step}, {"outcome", replycheck::name(result.outcome)}});
    value = std::move(result.value);
    return true;
}

void ZQInitLayer::res_get_connectserverinfo(CCHttpData* reply) {
    Json::Value answer;
    if (!sortReply("connectserverinfo", reply, kRetryConnect, answer)) return;
    GameContext* context = GameContext::getCtx();
    // The redirect is reset to the original address before the answer is read, so a redirect taken
    // by an earlier pass does not linger in the context when this answer names none or a refused
    // one.
    context->setReDirectGameServerURL(context->getOriginalGameServerURL());
    NetworkManager* network = NetworkManager::getNetworkManager();
    const Json::Value& rows = JsonRead::array(answer, "rows");
    // An empty row list yields the shared JSON null, which fails the isString test below just as a
    // missing or non-text address does. The reference points into answer or to that static null,
    // so it stays valid to the end of the handler.
    const Json::Value& address =
        rows.empty() ? Json::Value::nullSingleton() : JsonRead::member(rows[Json::ArrayIndex{0}], "strConnectURL");
    bool redirected = false;
    if (address.isString()) {
        const std::string url = address.asString();
        // The network manager refuses an address the game may not use (not https, and not
        // loopback http in development); the redirect then does not happen at all.
        network->setGameURL(url);
        // Acceptance is detected by reading the base URL back. It must equal the requested text
        // exactly, or the context keeps the original address and the trace reports redirected as
        // false.
        if (network->getBaseURL() == url) {
            context->setReDirectGameServerURL(url);
            redirected = true;
        }
    }
    engine::trace::emit("init_game_server", {{"url", network->getBaseURL()}, {"redirected", redirected}});
    requestMaintenance();
}

void ZQInitLayer::res_get_maintainence(CCHttpData* reply) {
    Json::Value answer;
    if (!sortReply("maintainence", reply, kRetryMaintenance, answer)) return;
    // Maintenance is tested before the version, so a closed server stops the road here. It resumes
    // only through a popup button, which leads back to this same check.
    if (JsonRead::boolean(JsonRead::member(answer, "ucMaintainenceMode"))) {
        showMaintenancePopup(answer);
        return;
    }
    ZQUserGameData* game = gameData();
    // Only a strictly newer server version leads to the version question. With MARKETVERSION
    // 18010820, an slVersion of 18010821 asks it, while 18010820 or an answer without the field
    // goes straight to the patch list.
    if (JsonRead::has(answer, "slVersion") && MARKETVERSION < JsonRead::integer(JsonRead::member(answer, "slVersion"))) {
        if (game) game->getZQUserCommonData()->SetServerVersion(answer);
        requestVersion(MARKETVERSION);
        return;
    }
    continueToPatchList();
}

void ZQInitLayer::res_get_version_updateinfo(CCHttpData* reply) {
    // The open popup is removed before the reply is sorted. In the reverse order this call would
    // take down the error popup that sortReply may just have opened.
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(m_pFrame);
    Json::Value answer;
    if (!sortReply("version_updateinfo", reply, kRetryVersion, answer)) return;
    const int result = static_cast<int>(JsonRead::integer(JsonRead::member(answer, "ucResult")));
    // A non-zero result stops the road: title and text are joined with a blank line between them,
    // and kOpenStore goes in as the retry id, so both buttons of the popup lead to the store page
    // instead of repeating the request.
    if (result != 0) {
        const std::string message = JsonRead::text(JsonRead::member(answer, "strTitle")) + "\n\n" +
                                    JsonRead::text(JsonRead::member(answer, "strText"));
        showErrorPopup(message, kOpenStore);
        return;
    }
    if (ZQUserGameData* game = gameData()) game->getZQUserCommonData()->SetServerVersion(answer);
    // The server lets this version play: the road goes on to the patch list as it does without
    // a version check.
    continueToPatchList();
}

// The target version is the larger of the packaged data version and the local one; the patch
// list is asked for the local one.
void ZQInitLayer::continueToPatchList() {
    ZQUserGameData* game = gameData();
    m_strTargetVersion = CCWriteableFileSystem::strVersion();
    const int local = game ? game->getIntValue("DataVersion") : 0;
    // The versions are compared as numbers, and text that does not start with a number counts as
    // 0. With a packaged "120" and a local 135 the target becomes "135"; with a packaged "150" it
    // stays "150". The list is asked for 135 in both cases.
    if (std::atoi(m_strTargetVersion.c_str()) < local) m_strTargetVersion = std::to_string(local);
    requestPatchList(local);
}

void ZQInitLayer::showErrorPopup(const std::string& message, int retry) {
    screenkit::PopupDescription popup(kErrorPopup);
    popup.onFloor(kFloor)
        .withText(message)
        .withHandler(engine::MenuCallback(this, &ZQInitLayer::menuNetworkPopupCallback))
        .withErrorSound();
    // The sample layout offers two answers; both resume the road at the same step, so that no
    // button of an error popup starts a step the popup is not about.
    engine::trace::emit("init_popup", {{"kind", "error"}, {"text", message}, {"retry", retry}});
    // Zero or less means there is no step to resume, so no answer ids are assigned and the
    // plain-box fallback is not used.
    if (retry <= 0) {
        screenkit::openPopup(m_pFrame, popup);
        return;
    }
    // Both buttons carry the same id. For a lost connect reply, retry is 113, so either button
    // sends 113 to menuNetworkPopupCallback and the connect request goes out again.
    popup.withButton(kRetryButtonTag, retry).withButton(kSecondButtonTag, retry);
    // A popup whose layout could not be read (an install that failed to unpack it) would stand
    // without buttons: the plain message box with a retry stands in.
    screenkit::openPopupOrPlainBox(m_pFrame, popup, kRetryButtonTag, [this, retry]() { runPopupAnswer(retry); });
}

void ZQInitLayer::showStoragePopup(const std::string& what, int retry) {
    // The retry calls runPopupAnswer directly instead of passing through menuNetworkPopupCallback,
    // so that callback's button sound and "init_popup_button" trace do not occur on this path.
    screenkit::openStoragePopup(m_pFrame, kFloor, what, [this, retry]() { runPopupAnswer(retry); });
}

void ZQInitLayer::showMaintenancePopup(const Json::Value& reply) {
    const std::string title = JsonRead::text(JsonRead::member(reply, "strTitle"));
    // The popup has to be open before the labels below are filled, because the
    // setUnitTTFinPriorityPopupDialog calls address the priority popup by label tag and are given
    // no popup of their own.
    screenkit::openPopup(m_pFrame, screenkit::PopupDescription(kMaintenancePopup)
                                       .onFloor(kFloor)
                                       .withText(title)
                                       .withHandler(engine::MenuCallback(this, &ZQInitLayer::menuNetworkPopupCallback))
                                       .withErrorSound());
    const std::string time = text("MaintainenceTime") + " " + JsonRead::text(JsonRead::member(reply, "strStartTime")) +
                             " ~ " + JsonRead::text(JsonRead::member(reply, "strEndTime"));
    const std::string body = text("MaintainenceText") + " " + JsonRead::text(JsonRead::member(reply, "strText"));
    ZQUserGameData* game = gameData();
    // The player id may be null, either without game data or from the lookup itself. The label
    // call further down turns null into an empty text.
    const char* player = game ? game->getCharValue("PlayerID") : nullptr;
    LayoutManager* layout = LayoutManager::getLayoutManager();
    layout->setUnitTTFinPriorityPopupDialog(301, text("MaintainenceMode"));
    layout->setUnitTTFinPriorityPopupDialog(302, time);
    layout->setUnitTTFinPriorityPopupDialog(303, body);
    layout->setUnitTTFinPriorityPopupDialog(304, player ? player : "");
    engine::trace::emit("init_popup", {{"kind", "maintenance"}, {"text", title}, {"retry", 106}});
}

void ZQInitLayer::openWebPage(int linkKey) {
    ZQUserGameData* game = gameData();
    const std::string url = game ? game->getZQCommunityURLData()->getURLbyKey(linkKey) : std::string();
    PopupDialog* popup = LayoutManager::getLayoutManager()->createWebviewPopupDialog(
        m_pFrame, engine::MenuCallback(this, &ZQInitLayer::menuNetworkPopupCallback), url, true, kFloor);
    // The close button answers 112 (kWebViewClosed). runPopupAnswer then removes the web view and
    // asks for the maintenance state again, so a player returning from the page sees the
    // maintenance popup only if the server is still closed.
    setButtonId(popup, kWebViewCloseButtonTag, kWebViewClosed);
}

void ZQInitLayer::menuNetworkPopupCallback(engine::Ref* sender) {
    // The id is read from the sender first, because runPopupAnswer removes the popup that the
    // pressed button belongs to.
    const int id = screenkit::actionOf(sender);
    screenkit::sound(screenkit::kButtonSound);
    engine::trace::emit("init_popup_button", {{"id", id}});
    runPopupAnswer(id);
}

void ZQInitLayer::runPopupAnswer(int id) {
    // Ids outside 105 to 116 are ignored and leave the popup standing. The switch has a case for
    // each id in this range, so a new id past kRetryInstall needs both a wider bound here and a
    // case of its own.
    if (id < kRetryPatchList || id > kRetryInstall) return;
    LayoutManager* layout = LayoutManager::getLayoutManager();
    if (id == kWebViewClosed) RBWebView::sharedWebView()->removeWebView();
    // The old popup goes before the chosen step starts. Some cases open a popup at once, such as
    // openWebPage, and removing afterwards could take down the new one.
    layout->removePriorityPopupDialog(m_pFrame);
    switch (id) {
        case kRetryPatchList:
            // This repeats only the request: continueToPatchList is not run again, so
            // m_strTargetVersion keeps the value it settled.
            requestPatchList(0);
            break;
        case kRetryMaintenance:
        case kWebViewClosed:
            requestMaintenance();
            break;
        case kRetryVersion:
            // The same question again, about this app's version: the server's own version would
            // ask whether the server's version needs an update.
            requestVersion(MARKETVERSION);
            break;
        case kOpenStore:
            redirectToAppStoreOrMarket(NetworkManager::getNetworkManager()->getUpdateUrl().c_str(), true);
            break;
        case kRetryPatchFileOld:
        case kRetryPatchFile:
            downloadPatchFileURL();
            break;
        case kNoticePage:
            openWebPage(kNoticeLinkKey);
            break;
        case kSupportPage:
            openWebPage(kSupportLinkKey);
            break;
        case kRetryConnect:
            requestConnectInfo();
            break;
        case kRetryCardArchive:
            scheduleOnce(&ZQInitLayer::schedule_CardZipDownload, 0);
            break;
        case kRetryInstall:
            // Runs the whole install step again, with its paths, frame poll and thread, not just
            // the unpacking that failed.
            setAction();
            break;
        default:
            break;
    }
}

void ZQInitLayer::sendDebugData(int retry) {
    // Remembers the step across the question and the report's round trip; leaveDebugReport uses it
    // up.
    m_iRetryAfterReport = retry;
    const std::string message = SafeFormat::format("%s", text("ServerResponseDataError"));
    // This popup answers to sendDebugDatauPopupCallback, where the ids have another meaning: 106
    // sends the report and does not ask for maintenance. The button with tag 105 is given that id,
    // so it is the "yes" button.
    screenkit::openPopup(m_pFrame, screenkit::PopupDescription(kErrorPopup)
                                       .onFloor(kFloor)
                                       .withText(message)
                                       .withHandler(engine::MenuCallback(this, &ZQInitLayer::sendDebugDatauPopupCallback))
                                       .withButton(kRetryButtonTag, kRetryMaintenance)
                                       .withErrorSound());
    engine::trace::emit("init_popup", {{"kind", "debug_report"}, {"text", message}, {"retry", 106}});
}

void ZQInitLayer::sendDebugDatauPopupCallback(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    const int id = screenkit::actionOf(sender);
    engine::trace::emit("init_popup_button", {{"id", id}, {"popup", "debug_report"}});
    LayoutManager* layout = LayoutManager::getLayoutManager();
    // 105 declines the report and goes straight to the error popup for the stored step. Any id
    // other than 105 and 106 leaves the question open.
    if (id == 105) {
        layout->removePriorityPopupDialog(m_pFrame);
        leaveDebugReport();
    } else if (id == 106) {
        layout->removePriorityPopupDialog(m_pFrame);
        layout->displayNetworkLoadingPopup(m_pFrame, this);
        layout->setUnitTTFinPriorityPopupDialog(300, text("NetworkWait"));
        // Set before the request is handed over, so that even a reply delivered during the call
        // would be accepted by res_senddebugdata.
        m_bDebugReportAwaited = true;
        ZQUserGameData* game = gameData();
        const int player = game ? game->getZQUserCommonData()->GetPlayerUniqueNumber() : 0;
        NetworkManager::getNetworkManager()->req_senddebugdata(
            this, httpreply_selector(ZQInitLayer::res_senddebugdata), player);
    }
}

void ZQInitLayer::res_senddebugdata(CCHttpData* reply) {
    // Only the first reply to a sent report counts. A stray or second one would find the stored
    // retry already cleared to 0 and open an error popup with no step to resume.
    if (!m_bDebugReportAwaited) return;
    m_bDebugReportAwaited = false;
    // Completed is false for a null reply or a non-zero transfer result. This affects the trace
    // alone: the road goes on the same way, since a lost report must not hold up the player.
    engine::trace::emit("init_debug_report_sent", {{"completed", reply && reply->getResult() == 0}});
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(m_pFrame);
    leaveDebugReport();
}

// The road goes on from the step whose answer could not be read: its error popup asks it again.
void ZQInitLayer::leaveDebugReport() {
    // The id is copied and cleared before the popup opens, so each unreadable reply gives one
    // retry offer. An unreadable connect reply stored 113, for example, and the popup then offers
    // the connect step again.
    const int retry = m_iRetryAfterReport;
    m_iRetryAfterReport = 0;
    showErrorPopup(text("WebError"), retry);
}
