// The main menu's general popups and the debug report of an unreadable reply.

#include <json/value.h>

#include "engine/Trace.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/mainmenu/ZQMainMenuLayer.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "network/CCAsyncHttp.h"
#include "platform/JsonRead.h"
#include "platform/CCPNS.h"
#include "platform/PlatformLinks.h"
#include "platform/RBWebView.h"
#include "uicontrol/BaseDialog.h"

namespace {

// A press on the offer arrives as kReportSend, because sendDebugData gives button 105 that id in
// place of its own number. kReportCancel is the plain 105, so the two ids stay apart in the
// callback.
constexpr int kReportCancel = 105;
constexpr int kReportSend = 106;

}  // namespace

// Shared handler of the frame's plain popups: showFramePopup, the update popup, the exit question
// and the web view all send their presses here. The id read from the sender picks the case; an id
// without a case is traced and leaves the popup open.
void ZQMainMenuLayer::menuPopupCallback(engine::Ref* sender) {
    const int id = screenkit::actionOf(sender);
    screenkit::sound(screenkit::kButtonSound);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    engine::trace::emit("main_menu_popup_press", {{"id", id}});
    switch (id) {
        case kPopupClose:
            layouts->removePriorityPopupDialog(rootDialog());
            break;
        case kPopupExit:
            layouts->removePriorityPopupDialog(rootDialog());
            CCPNS::sharedPNS()->finishApp();
            break;
        case kPopupUpdate:
            layouts->removePriorityPopupDialog(rootDialog());
            redirectToAppStoreOrMarket(NetworkManager::getNetworkManager()->getUpdateUrl().c_str(), true);
            break;
        case kPopupCloseWebView:
            RBWebView::sharedWebView()->removeWebView();
            layouts->removePriorityPopupDialog(rootDialog());
            break;
        default:
            break;
    }
}

// The popup returns at once, so wayOn is kept in m_afterDebugReport until the player cancels or
// the report's answer arrives. A second offer made before that replaces the stored function, and
// the first one is then never run.
void ZQMainMenuLayer::sendDebugData(std::function<void()> wayOn) {
    engine::trace::emit("debug_report_offered");
    m_afterDebugReport = std::move(wayOn);
    screenkit::openPopup(rootDialog(),
                         screenkit::PopupDescription("ZQDefualtPopup.xml")
                             .withText(screenkit::text("ServerResponseDataError"))
                             .withButton(105, kReportSend)
                             .withHandler(engine::MenuCallback(this, &ZQMainMenuLayer::sendDebugDatauPopupCallback))
                             .withErrorSound());
}

void ZQMainMenuLayer::sendDebugDatauPopupCallback(engine::Ref* sender) {
    const int id = screenkit::actionOf(sender);
    screenkit::sound(screenkit::kButtonSound);
    // Any other id leaves the popup open and the stored function in place.
    if (id != kReportCancel && id != kReportSend) return;
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(rootDialog());
    if (id == kReportCancel) return leaveDebugReport();
    // The offer is removed first, then the waiting popup takes its place until res_senddebugdata
    // runs the ladder on the reply.
    screenkit::ReplyLadder::openWaitingPopup(rootDialog());
    ZQUserGameData* game = screenkit::gameData();
    NetworkManager::getNetworkManager()->req_senddebugdata(
        this, httpreply_selector(ZQMainMenuLayer::res_senddebugdata),
        game ? game->getZQUserCommonData()->GetPlayerUniqueNumber() : 0);
}

void ZQMainMenuLayer::res_senddebugdata(CCHttpData* reply) {
    // The report's answer only closes the waiting popup, whatever it says.
    screenkit::ReplyLadder("senddebugdata")
        .withoutMaintenanceTest()
        .withoutResultCheck()
        .withoutServerVersion()
        .showingErrorsWith([](const screenkit::ReplyResult&, const std::string&) {})
        .onUnreadable([] {})
        .run(rootDialog(), reply);
    // Runs on success and on failure alike, so sending the report leads to the same continuation
    // as cancelling it.
    leaveDebugReport();
}

void ZQMainMenuLayer::leaveDebugReport() {
    // The function is moved to a local and the member emptied before the call. wayOn may then
    // offer another report through sendDebugData without its new function being wiped afterwards.
    // The explicit nullptr is needed because a moved-from std::function has no guaranteed state.
    std::function<void()> wayOn = std::move(m_afterDebugReport);
    m_afterDebugReport = nullptr;
    if (wayOn) wayOn();
}

// Answer to the player info button of the top bar. The ladder reports a failed reply through
// menuPopupCallback; only a good one reaches the info popup with rank, wins and losses.
void ZQMainMenuLayer::res_get_ranks_pvpinfo(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("get_ranks_pvpinfo")
            .withHandler(engine::MenuCallback(this, &ZQMainMenuLayer::menuPopupCallback))
            .run(rootDialog(), reply);
    if (!result.ok()) return;
    const Json::Value& v = result.value;
    showMyInfoPopup(static_cast<int>(JsonRead::integer(v, "slRank")), static_cast<int>(JsonRead::integer(v, "slPlayerWin")),
                    static_cast<int>(JsonRead::integer(v, "slPlayerLose")));
}
