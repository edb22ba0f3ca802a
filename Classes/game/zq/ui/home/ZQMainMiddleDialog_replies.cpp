// The home screen's requests of the entry chain and of the banners: the PVP opponent history
// with its detail popup, and the event entry of a banner (the notices are the frame's).

#include <algorithm>
#include <string>

#include "engine/MenuItem.h"
#include "engine/Trace.h"
#include "game/zq/data/MainMenuEnv.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/home/ZQMainMiddleDialog.h"
#include "game/zq/ui/home/PvpHistoryView.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "platform/Timer.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseSprite.h"
#include "uicontrol/PopupDialog.h"
#include "uicontrol/UnitTTF.h"

using screenkit::child;

namespace {

constexpr const char* kHistoryPopup = "ZQPVPHistoryPopup.xml";
constexpr const char* kDetailPopup = "ZQPVPRecordDetailInfoPopup.xml";
constexpr const char* kPlainPopup = "ZQDefualtPopup.xml";


// Put on the buttons of the history's error popup, so that closing it goes on with the entry
// chain.
constexpr int kNextOfChain = 105;
// Lies above 999 on purpose: menuHistoryPopupCallback takes every tag below 1000 for a row.
constexpr int kCloseDetail = 1106;

LayoutManager& layouts() {
    return *LayoutManager::getLayoutManager();
}

// "rows"[0] of an answer, or null.
const Json::Value& firstRow(const Json::Value& body) {
    // Static, so the reference returned for an answer without rows stays valid after the call.
    static const Json::Value kNull;
    const Json::Value& rows = JsonRead::array(body, "rows");
    return rows.empty() ? kNull : rows[0u];
}

}  // namespace

// ---- PVP opponent history ----------------------------------------------------------------------

void ZQMainMiddleDialog::res_pvp_getenemyhistory(CCHttpData* reply) {
    if (!isCurrentScreen()) return;
    // The checks left out here are not made by the ladder. What it rejects ends at the test below,
    // and the chain goes on from the error popup or from onUnreadable.
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("pvp_getenemyhistory")
            .withoutMaintenanceTest()
            .withoutResultCheck()
            .withRetag(kNextOfChain)
            .onUnreadable([this] {
                // The history is only shown, never needed: after the report the chain goes on.
                engine::WeakRef<ZQMainMiddleDialog> screen(this);
                // The report ends later, when the screen may be destroyed or replaced. The weak
                // reference covers the first case, isCurrentScreen the second.
                MainMenuEnv::current().sendDebugDataThen([screen] {
                    if (ZQMainMiddleDialog* live = screen.get())
                        if (live->isCurrentScreen()) live->ShowNotiPopup();
                });
            })
            .withHandler(engine::MenuCallback(this, &ZQMainMiddleDialog::menuPopupCallback))
            .run(layouts().getRootDialog(), reply);
    if (!result.ok()) return;
    ZQUserGameData* game = screenkit::gameData();
    if (!game) return;
    ZQUserCommonData& profile = *game->getZQUserCommonData();
    // Must be read before the next line clears it: it decides how many rows the popup shows.
    const int fresh = profile.GetPVPHistoryCount();
    profile.SetPVPHistoryCount(0);
    // An answer without the field leaves the stored value as it is.
    if (JsonRead::has(result.value, "OldEnemyNow"))
        profile.SetOldEnemyNow(JsonRead::integer(result.value, "OldEnemyNow"));

    // Row buttons carry indexes into this list, so it is refilled before the popup opens and must
    // not change while its rows can be pressed.
    m_vecHistory.clear();
    for (const Json::Value& element : JsonRead::array(result.value, "EnemyHistory")) {
        if (element.isNull()) continue;
        m_vecHistory.push_back(_ST_PVP_HISTORY::read(element, pvphistoryview::knownFriend));
    }
    // Shows no more rows than there are new entries or entries at all. With 5 entries, a count of
    // 2 gives 2 rows, a count of 9 gives 5 and a negative count gives 0.
    const int rows = std::min(static_cast<int>(m_vecHistory.size()), std::max(fresh, 0));
    engine::trace::emit("pvp_history_read", {{"entries", static_cast<int>(m_vecHistory.size())}, {"rows", rows}});
    // Nothing to show means no popup whose closing could go on with the chain, so it goes on from
    // here.
    if (m_vecHistory.empty()) {
        ShowNotiPopup();
        return;
    }
    PopupDialog* popup =
        screenkit::openPopup(layouts().getRootDialog(),
                             screenkit::PopupDescription(kHistoryPopup)
                                 .withHandler(engine::MenuCallback(this, &ZQMainMiddleDialog::menuHistoryPopupCallback)));
    if (!popup) return;
    // The popup's rows: row dialog (row + 1) * 1000, drawn like a list cell.
    for (int row = 0; row < rows; ++row)
        if (auto* cell = child<DefaultDialog>(popup, (row + 1) * 1000)) {
            // Row 0 is dialog 1000 and row 2 is dialog 3000; a row the layout does not have is
            // skipped.
            cell->setVisible(true);
            drawListItemCallback(cell, row, 0);
        }
}

// Serves the history list and the detail popup over it. The order of the tests matters: row tags
// first, then the detail's close, and last the list's own 105, which closes the list and goes on
// with the chain.
void ZQMainMiddleDialog::menuHistoryPopupCallback(engine::Ref* sender) {
    callBackPlaySound(screenkit::kButtonSound);
    const int tag = screenkit::tagOf(sender);
    if (tag < 1000) {
        if (tag >= 0 && tag < static_cast<int>(m_vecHistory.size())) {
            // A copy, so the detail does not depend on the list staying as it is.
            m_stSelectedHistory = m_vecHistory[static_cast<std::size_t>(tag)];
            m_bHistorySelected = true;
            showHistoryDetailInfoPopup();
        }
        return;
    }
    if (tag == kCloseDetail) {
        // Removes the upper floor only: the history list below stays open and the chain waits for
        // its close.
        layouts().removePriorityPopupDialog(layouts().getRootDialog(), PRIORITY_2NDFLOOR);
        m_stSelectedHistory = _ST_PVP_HISTORY();
        m_bHistorySelected = false;
        return;
    }
    if (screenkit::actionOf(sender) == 105) {
        layouts().removePriorityPopupDialog(layouts().getRootDialog(), PRIORITY_1STFLOOR);
        ShowNotiPopup();
    }
}

// Needs m_stSelectedHistory filled by menuHistoryPopupCallback. The popup's 105 is given
// kCloseDetail, because the two popups share a handler and a plain 105 would close the list and
// move the chain on.
void ZQMainMiddleDialog::showHistoryDetailInfoPopup() {
    const _ST_PVP_HISTORY& entry = m_stSelectedHistory;
    PopupDialog* popup = screenkit::openPopup(
        layouts().getRootDialog(),
        screenkit::PopupDescription(kDetailPopup)
            .onFloor(PRIORITY_2NDFLOOR)
            .withButton(105, kCloseDetail)
            .withHandler(engine::MenuCallback(this, &ZQMainMiddleDialog::menuHistoryPopupCallback)));
    if (!popup) return;
    pvphistoryview::showDetail(popup, entry);
}

// ---- Banner event entry ---------------------------------------------------------------------------

void ZQMainMiddleDialog::res_event_bannerparticipate(CCHttpData* reply) {
    if (!isCurrentScreen()) return;
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("event_bannerparticipate")
            .withoutResultCheck()
            .withRetag(107)
            .withHandler(engine::MenuCallback(this, &ZQMainMiddleDialog::menuPopupCallback))
            .run(layouts().getRootDialog(), reply);
    if (!result.ok()) return;
    const Json::Value& row = firstRow(result.value);
    const int answer = JsonRead::integer(row, "ucResult");
    engine::trace::emit("banner_event_answer", {{"result", answer}});
    // 101 and 102 end in a message and no page opens; every other answer falls through to the
    // page. Both buttons get 109, so either one leads to the same action.
    if (answer == 101 || answer == 102) {
        screenkit::openPopup(layouts().getRootDialog(),
                             screenkit::PopupDescription(kPlainPopup)
                                 .withText(screenkit::text(answer == 101 ? "strAlreadyParticipate" : "strNotExistEvent"))
                                 .withButton(105, 109)
                                 .withButton(106, 109)
                                 .withHandler(engine::MenuCallback(this, &ZQMainMiddleDialog::menuPopupCallback))
                                 .withErrorSound());
        return;
    }
    // The address is read from m_stBanner only now, so this relies on it still being the banner
    // that was tapped.
    layouts().createWebviewPopupDialog(layouts().getRootDialog(),
                                       engine::MenuCallback(this, &ZQMainMiddleDialog::menuPopupCallback),
                                       m_stBanner.openURL, true, PRIORITY_1STFLOOR);
}
