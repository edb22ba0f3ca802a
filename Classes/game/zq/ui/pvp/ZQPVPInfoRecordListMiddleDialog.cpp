/*
 * Fetches the player's PVP history from the server and shows it as a list, with a detail popup for
 * a chosen record. updateData sends the request, and res_pvp_getenemyhistory fills m_vecHistory
 * and redraws the list, whose cells come back through drawListItemCallback. A press in the list
 * goes to menuCallback, which copies the record into m_stSelected and opens the popup; popup
 * buttons go to menuPopupCallback, which either closes the popup or leaves for the hub screen.
 */
#include "game/zq/ui/pvp/ZQPVPInfoRecordListMiddleDialog.h"

#include <utility>

#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/home/PvpHistoryView.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "network/CCHttpData.h"
#include "platform/JsonRead.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/PopupDialog.h"

namespace {

constexpr int kClose = 105;
constexpr int kToHub = 106;
constexpr const char* kPopupLayout = "ZQDefualtPopup.xml";
constexpr const char* kDetailPopup = "ZQPVPRecordDetailInfoPopup.xml";
constexpr const char* kHub = "ZQPVPMainMiddleDialog.xml";

ZQUserGameData& game() {
    return *GameContext::getCtx()->getZQUserGameData();
}

}  // namespace

DefaultDialog* ZQPVPInfoRecordListMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQPVPInfoRecordListMiddleDialog(std::move(args)));
}

ZQPVPInfoRecordListMiddleDialog::ZQPVPInfoRecordListMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    // Starts with no rows, since the records arrive only with the reply.
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(0);
}

void ZQPVPInfoRecordListMiddleDialog::updateData(const std::string&) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiPVPInfo", false);
    // The waiting popup opens before the request goes out, so it is already up when the reply is
    // handled.
    screenkit::ReplyLadder::openWaitingPopup(this);
    ZQUserCommonData& common = *game().getZQUserCommonData();
    NetworkManager::getNetworkManager()->req_pvp_getenemyhistory(
        this, httpreply_selector(ZQPVPInfoRecordListMiddleDialog::res_pvp_getenemyhistory),
        common.GetPlayerUniqueNumber(), common.GetSecurityKey());
}

// A failed reply ends the method before anything is stored, leaving the history count and the list
// as they were. The ladder gets id 106 and menuPopupCallback, the pair that leads to the hub.
void ZQPVPInfoRecordListMiddleDialog::res_pvp_getenemyhistory(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("pvp_getenemyhistory")
            .withoutResultCheck()
            .withRetag(kToHub)
            .withHandler(engine::MenuCallback(this, &ZQPVPInfoRecordListMiddleDialog::menuPopupCallback))
            .run(this, reply);
    if (!result.ok()) return;
    ZQUserCommonData& common = *game().getZQUserCommonData();
    common.SetPVPHistoryCount(0);
    // The stored value is overwritten only when the reply carries the field; a missing one does
    // not reset it.
    if (JsonRead::has(result.value, "OldEnemyNow")) common.SetOldEnemyNow(JsonRead::integer(result.value, "OldEnemyNow"));
    m_vecHistory.clear();
    for (const Json::Value& element : JsonRead::array(result.value, "EnemyHistory")) {
        // Null elements are dropped, so rows stay dense: a reply of record, null, record gives two
        // rows, and row 1 is the third element.
        if (element.isNull()) continue;
        m_vecHistory.push_back(_ST_PVP_HISTORY::read(element, pvphistoryview::knownFriend));
    }
    engine::trace::emit("pvp_record_list", {{"records", static_cast<int>(m_vecHistory.size())}});
    if (m_vecHistory.empty()) {
        // The popup's button 105 is given the action 106, so dismissing it leads to the hub
        // instead of leaving an empty list on screen.
        screenkit::openPopup(this, screenkit::PopupDescription(kPopupLayout)
                                       .withText(screenkit::text("strNothing"))
                                       .withButton(105, kToHub)
                                       .withHandler(engine::MenuCallback(
                                           this, &ZQPVPInfoRecordListMiddleDialog::menuPopupCallback)));
        return;
    }
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    // The count must be set before the list is reset and drawn, or it would still be the
    // constructor's 0.
    layouts->setListItemRowNumofListview1(static_cast<int>(m_vecHistory.size()));
    if (BaseListView* view = layouts->getListView1()) {
        view->resetBaseListView();
        view->dovisit(view->tag(), 0);
        view->setClickEnable(false);
    }
}

void ZQPVPInfoRecordListMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    // Guards the index into m_vecHistory; a row outside it leaves the cell untouched.
    if (row < 0 || row >= static_cast<int>(m_vecHistory.size())) return;
    updateCellData(cell, m_vecHistory[static_cast<std::size_t>(row)], row);
}

void ZQPVPInfoRecordListMiddleDialog::updateCellData(DefaultDialog* cell, const _ST_PVP_HISTORY& record, int row) {
    screenkit::showChild(cell, 200, false);
    screenkit::showChild(cell, 201, false);
    pvphistoryview::showRow(cell, record, row, TargetingCallback(this, &ZQPVPInfoRecordListMiddleDialog::targerSpriteCallback));
}

// Only answers true for events 1, 2 and 4 and changes nothing; event 3 and others get false.
bool ZQPVPInfoRecordListMiddleDialog::targerSpriteCallback(int event, int, float, float) {
    return event == 1 || event == 2 || event == 4;
}

// Here the action id is a row index, whereas in menuPopupCallback 105 and 106 are commands. The
// two handlers must stay apart: with more than 105 records, row 105 is a valid choice.
void ZQPVPInfoRecordListMiddleDialog::menuCallback(engine::Ref* sender) {
    const int id = screenkit::actionOf(sender);
    if (id < 0 || id >= static_cast<int>(m_vecHistory.size())) return;
    // A copy, so the selection does not depend on m_vecHistory, which a new reply clears and
    // refills.
    m_stSelected = m_vecHistory[static_cast<std::size_t>(id)];
    showHistoryDetailInfoPopup();
}

void ZQPVPInfoRecordListMiddleDialog::showHistoryDetailInfoPopup() {
    PopupDialog* popup = screenkit::openPopup(
        this, screenkit::PopupDescription(kDetailPopup)
                  .withHandler(engine::MenuCallback(this, &ZQPVPInfoRecordListMiddleDialog::menuPopupCallback)));
    pvphistoryview::showDetail(popup, m_stSelected);
    engine::trace::emit("pvp_record_detail",
                        {{"type", m_stSelected.pvpType}, {"action", m_stSelected.actionType}, {"opened", popup != nullptr}});
}

void ZQPVPInfoRecordListMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    // Holds a reference to this dialog until the method returns, because removing the popup or
    // changing the middle layout may drop the last other one.
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    const int id = screenkit::actionOf(sender);
    // Other ids have played the sound but leave the popup open.
    if (id != kClose && id != kToHub) return;
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->removePriorityPopupDialog(this);
    if (id == kClose) {
        // Closing forgets the chosen record and stays on the list; only 106 goes on to the hub.
        m_stSelected = _ST_PVP_HISTORY();
        return;
    }
    layouts->changeMainMenuMiddleLayout(getMainMenuDialog(), layouts->getMainMiddleXmlDocWithFile(kHub), nullptr);
}
