// The main menu's notice popup: the server's notices fetched one at a time by index (0 the
// newest), paged with 106 and 107. The home screen's entry chain asks for it (its chain goes on
// when the popup closes, or when the walk finds nothing) and the ETC menu asks for it on request
// (nothing at all is then shown as "strNothingNotice"). Viewing the newest notice stores its date,
// which is how the home screen knows it was seen.

#include <string>

#include "engine/MenuItem.h"
#include "engine/Trace.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/home/PvpHistoryEntry.h"
#include "game/zq/ui/home/ZQMainMiddleDialog.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/mainmenu/ZQMainMenuLayer.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "platform/JsonRead.h"
#include "platform/Timer.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseTableView.h"
#include "uicontrol/PopupDialog.h"

using screenkit::child;

namespace {

constexpr const char* kNoticePopup = "ZQNoticePopupDialog.xml";
constexpr const char* kPlainPopup = "ZQDefualtPopup.xml";
// Empty notice rows one walk skips at most, whatever the server's list says.
constexpr int kMaxEmptyNotices = 20;
// The id an error or "nothing" popup's buttons carry: close it (and go on with the chain).
constexpr int kCloseNotice = 105;

LayoutManager& layouts() {
    return *LayoutManager::getLayoutManager();
}

void enableButton(engine::Node* popup, int tag, bool enabled) {
    auto* button = child<BaseButton>(popup, tag);
    if (engine::MenuItem* item = button ? button->getMenuItem() : nullptr) item->setEnabled(enabled);
}

// "rows"[0] of an answer, or null.
const Json::Value& firstRow(const Json::Value& body) {
    static const Json::Value kNull;
    const Json::Value& rows = JsonRead::array(body, "rows");
    return rows.empty() ? kNull : rows[0u];
}

// The home screen when it is the screen in the frame, else null.
ZQMainMiddleDialog* homeScreen() {
    return dynamic_cast<ZQMainMiddleDialog*>(layouts().getCurrentMiddleDialogNode());
}

}  // namespace

void ZQMainMenuLayer::createNoticeData(bool asked) {
    m_bNoticeAsked = asked;
    m_nNoticeIndex = 0;
    m_nNoticeCount = 0;
    m_nNoticeSkipped = 0;
    req_get_notice();
}

void ZQMainMenuLayer::req_get_notice() {
    screenkit::ReplyLadder::openWaitingPopup(rootDialog());
    NetworkManager::getNetworkManager()->req_get_noticelist(
        this, httpreply_selector(ZQMainMenuLayer::res_get_noticelist), m_nNoticeIndex);
}

void ZQMainMenuLayer::goOnWithHomeChain() {
    if (m_bNoticeAsked) return;
    if (ZQMainMiddleDialog* home = homeScreen()) home->ShowNotiPopup();
}

void ZQMainMenuLayer::res_get_noticelist(CCHttpData* reply) {
    // The chain's walk is the home screen's: once it has gone, a late answer opens nothing.
    if (!m_bNoticeAsked && !homeScreen()) return;
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("get_noticelist")
            .withoutMaintenanceTest()
            .withoutResultCheck()
            .withoutServerVersion()
            .withRetag(kCloseNotice)
            .withHandler(engine::MenuCallback(this, &ZQMainMenuLayer::menuNoticeMessageCallback))
            .run(rootDialog(), reply);
    if (!result.ok()) return;
    const Json::Value& row = firstRow(result.value);
    const bool empty = !row.isObject() || JsonRead::member(row, "slUniqueNumber").isNull();
    if (!empty) {
        showNoticePopup(result.value);
        return;
    }
    const bool pastKnownEnd = m_nNoticeCount > 0 && m_nNoticeIndex + 1 >= m_nNoticeCount;
    if (m_nNoticeIndex > 0 && !pastKnownEnd && m_nNoticeSkipped < kMaxEmptyNotices) {
        ++m_nNoticeSkipped;
        ++m_nNoticeIndex;
        req_get_notice();
        return;
    }
    engine::trace::emit("notice_walk_ended", {{"index", m_nNoticeIndex}, {"skipped", m_nNoticeSkipped}});
    if (m_nNoticeIndex == 0 && m_bNoticeAsked) {
        screenkit::openPopup(rootDialog(),
                             screenkit::PopupDescription(kPlainPopup)
                                 .withText(screenkit::text("strNothingNotice"))
                                 .withButton(106, kCloseNotice)
                                 .withButton(105, kCloseNotice)
                                 .withHandler(engine::MenuCallback(this, &ZQMainMenuLayer::menuNoticeMessageCallback)));
    } else {
        // The chain goes on past a walk that found nothing (more) to show.
        goOnWithHomeChain();
    }
}

void ZQMainMenuLayer::showNoticePopup(const Json::Value& body) {
    PopupDialog* popup =
        screenkit::openPopup(rootDialog(),
                             screenkit::PopupDescription(kNoticePopup)
                                 .withHandler(engine::MenuCallback(this, &ZQMainMenuLayer::menuNoticePopupCallback)));
    const Json::Value& row = firstRow(body);
    if (JsonRead::has(row, "slCounter")) m_nNoticeCount = JsonRead::integer(row, "slCounter");
    if (JsonRead::has(body, "slCounter")) m_nNoticeCount = JsonRead::integer(body, "slCounter");
    const std::string date = JsonRead::text(row, "dtDate");
    if (popup) {
        if (JsonRead::has(row, "strTitle")) screenkit::setChildText(popup, 300, JsonRead::text(row, "strTitle"));
        if (JsonRead::has(row, "strContent")) {
            // The text goes into the multi-line text table (a plain label in a layout without one).
            const std::string content = homerules::repairNoticeLines(JsonRead::text(row, "strContent"));
            if (auto* table = child<BaseTextTableView>(popup, 200)) {
                table->dovisit(200, content);
            } else {
                screenkit::setChildText(popup, 200, content);
            }
        }
        if (!date.empty())
            screenkit::setChildText(popup, 302, Timer::converttime_t2String_M(Timer::convertString2time_t(date)));
        enableButton(popup, 106, m_nNoticeCount != m_nNoticeIndex + 1);
        enableButton(popup, 107, m_nNoticeIndex != 0);
    }
    if (m_nNoticeIndex == 0) {
        if (ZQUserGameData* game = screenkit::gameData()) game->setCharValue("dtNoticeLastViewDate", date);
    }
    engine::trace::emit("notice_shown", {{"index", m_nNoticeIndex},
                                         {"count", m_nNoticeCount},
                                         {"next", m_nNoticeCount != m_nNoticeIndex + 1},
                                         {"previous", m_nNoticeIndex != 0}});
}

void ZQMainMenuLayer::menuNoticePopupCallback(engine::Ref* sender) {
    switch (screenkit::actionOf(sender)) {
        case 105:
            layouts().removePriorityPopupDialog(rootDialog());
            goOnWithHomeChain();
            return;
        case 106:
            layouts().removePriorityPopupDialog(rootDialog());
            ++m_nNoticeIndex;
            req_get_notice();
            return;
        case 107:
            if (m_nNoticeIndex <= 0) return;
            --m_nNoticeIndex;
            layouts().removePriorityPopupDialog(rootDialog());
            req_get_notice();
            return;
        default:
            return;
    }
}

void ZQMainMenuLayer::menuNoticeMessageCallback(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    if (screenkit::actionOf(sender) != kCloseNotice) return;
    layouts().removePriorityPopupDialog(rootDialog());
    goOnWithHomeChain();
}
