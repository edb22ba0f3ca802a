/*
 * Fetches and draws the single-combat opponents on top of PvpEnemyListScreen, then starts the
 * chosen fight. On a normal opening the list reply fills the rows and then asks for the one-on-one
 * quest's status, which arrives as a notification and draws the second list. Opened with a
 * parameter, the screen skips the list request and goes straight to the last opponent and the
 * quest status. A fight runs from sendEntry through its reply to applyFight, which puts the
 * outcome into the shared game data before the replay starts.
 */
#include "game/zq/ui/pvp/ZQPVPSingleCombatEnemyListMiddleDialog.h"

#include <tinyxml.h>

#include <utility>

#include "engine/MenuItem.h"
#include "engine/NotificationCenter.h"
#include "engine/Trace.h"
#include "game/zq/data/PvpEnterReply.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/DailyMissionState.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "manager/globalPacketReceiver.h"
#include "network/CCHttpData.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/UnitBMFont.h"

namespace {

using screenkit::child;

constexpr const char* kQuestNotification = "nc_res_quest_status_get_1on1";
constexpr const char* kQuestScreen = "ZQBattle_DailyMission1On1MiddleDialog.xml";
constexpr const char* kQuestCellName = "dailyMission";
constexpr const char* kLastPlayKey = "dtLastPlayPVP";
constexpr const char* kPopupLayout = "ZQDefualtPopup.xml";
constexpr int kOneOnOneQuest = 4;
constexpr int kGuide = 10013;
constexpr int kQuestButton = 105;
// The sender tag menuCallback takes for the quest; the button itself is looked up in its cell
// under 105.
constexpr int kQuestItem = 45105;
constexpr int kQuestDone = 203;

}  // namespace

DefaultDialog* ZQPVPSingleCombatEnemyListMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQPVPSingleCombatEnemyListMiddleDialog(std::move(args)));
}

// m_paging counts pages from 0, so the first page asks with start 1 and page 2 asks with start 3.
ZQPVPSingleCombatEnemyListMiddleDialog::ZQPVPSingleCombatEnemyListMiddleDialog(MiddleDialogArgs&& args)
    // The list's start field is the 1-based page.
    : PvpEnemyListScreen(std::move(args), screenkit::ListPaging::ofFifty([](int page, int) { return page + 1LL; })) {
    // The quest's cell shows once its status came.
    LayoutManager::getLayoutManager()->setListItemRowNumofListview2(0);
}

// The notification centre was given this screen as its target, so the registration has to end with
// the screen; otherwise a late quest status would call into a destroyed object.
ZQPVPSingleCombatEnemyListMiddleDialog::~ZQPVPSingleCombatEnemyListMiddleDialog() {
    engine::NotificationCenter::instance().removeObserver(this, kQuestNotification);
}

void ZQPVPSingleCombatEnemyListMiddleDialog::updateData(const std::string& parameter) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiSingleCombat", false);
    updateRemoteDlg();
    if (parameter.empty()) {
        updateEnemyList();
        return;
    }
    // A rematch: the opponent of the last fight alone (the parameter's text is not needed).
    showLastEnemy();
    // No list reply comes on this path to ask for the quest status, so it is asked for here.
    askQuestStatus();
}

// Asks for the page m_paging stands on. The reply handler calls it again after stepping back from
// an empty page, so it must not change the page itself.
void ZQPVPSingleCombatEnemyListMiddleDialog::updateEnemyList() {
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_pvp_singlecombatenemylist(
        this, httpreply_selector(ZQPVPSingleCombatEnemyListMiddleDialog::res_pvp_singlecombatenemylist),
        game().getZQUserCommonData()->GetPlayerUniqueNumber(), static_cast<int>(m_paging.start()),
        m_paging.askCount());
}

void ZQPVPSingleCombatEnemyListMiddleDialog::res_pvp_singlecombatenemylist(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("pvp_singlecombatenemylist")
            .withRetag(kBack)
            .withHandler(engine::MenuCallback(this, &ZQPVPSingleCombatEnemyListMiddleDialog::menuPopupCallback))
            .run(this, reply);
    if (!result.ok()) return;
    const Json::Value& v = result.value;
    // Needed before any row is drawn, because showRowFigures prints m_nStaminaCost.
    readStaminaCost(v);
    const Json::Value& list = JsonRead::member(v, "enemylist");
    const std::size_t count = list.isArray() ? list.size() : 0;
    // Only a real, empty array on a later page steps back. A reply without an "enemylist" array
    // also counts as 0, but it falls through to the not-found popup whatever the page is.
    if (list.isArray() && count == 0 && m_paging.page() > 0) {
        // Back to the last page that had opponents.
        if (m_paging.stepBackWhenEmpty(count)) updateEnemyList();
        return;
    }
    if (count == 0) {
        showPopup(kPopupLayout, screenkit::text("SingleCombatNotFoundPlayer"), 105, kBack, false);
        return;
    }
    // The rows are counted from m_vecEnemy, so the list has to be read first. The server sends one
    // page at a time, hence the first row is index 0 on every page.
    readEnemyList(v, PvpEnemyList::SingleCombat);
    showRows(m_paging.rowsFor(m_vecEnemy.size()), 0);
    askQuestStatus();
}

void ZQPVPSingleCombatEnemyListMiddleDialog::askQuestStatus() {
    // Each page that arrives asks for the status again; the flag keeps a single registration, so
    // one status is not handled several times. Registering before the request goes out means the
    // answer cannot be missed.
    if (!m_bObserving) {
        engine::NotificationCenter::instance().addObserver(
            this, &ZQPVPSingleCombatEnemyListMiddleDialog::questStatusNotified, kQuestNotification);
        m_bObserving = true;
    }
    // Kept as a weak reference so that questStatusNotified can tell this popup from another one
    // that took its place.
    m_questWaiting.reset(LayoutManager::getLayoutManager()->displayNetworkLoadingPopup(this, this));
    CGlobalPacketReceiver::sharedReceiver()->setErrorHandler(
        this, engine::MenuCallback(this, &ZQPVPSingleCombatEnemyListMiddleDialog::menuPopupCallback), this);
    // The reply goes to the shared receiver, not to this screen; the screen hears of it only
    // through kQuestNotification.
    NetworkManager::getNetworkManager()->req_QuestStatusGet(
        CGlobalPacketReceiver::sharedReceiver(), httpreply_selector(CGlobalPacketReceiver::res_QuestStatusGet_1ON1),
        game().getZQUserCommonData()->GetPlayerUniqueNumber(), kOneOnOneQuest);
}

void ZQPVPSingleCombatEnemyListMiddleDialog::questStatusNotified(engine::Ref*) {
    // A failed status whose error popup replaced the waiting popup leaves that popup up.
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    PopupDialog* waiting = m_questWaiting.get();
    if (waiting && layouts->getCurrentPopupDialog() == waiting) layouts->removePriorityPopupDialog(this);
    m_questWaiting.reset();
    // The constructor left list view 2 with 0 rows; this gives it the single row that
    // drawQuestCell fills.
    rebuildList(2, 1);
    game().getZQGuideData()->showGuidePopup(
        this, engine::MenuCallback(this, &ZQPVPSingleCombatEnemyListMiddleDialog::menuCallback), this, kGuide, 0);
}

// Both lists draw through this callback and both have a row 0, so the row number cannot tell them
// apart; the name in the cell's layout does.
void ZQPVPSingleCombatEnemyListMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    if (!cell) return;
    const TiXmlElement* element = cell->getElement();
    if (element && layout::text(element, "name") == kQuestCellName) {
        drawQuestCell(cell);
        return;
    }
    drawEnemyRow(cell, row);
}

// Three states: an unfinished quest shows a grey, disabled button; a finished one with its reward
// still open shows an active button; a rewarded one hides the button and shows the done mark
// instead. A count of 3 with a maximum of 5 reads "3/5".
void ZQPVPSingleCombatEnemyListMiddleDialog::drawQuestCell(DefaultDialog* cell) {
    const DailyMissionState::OneOnOne& quest = DailyMissionState::oneOnOne();
    if (auto* progress = child<UnitBMFont>(cell, 330))
        progress->setString(SafeFormat::format("%d/%d", quest.mission.count, quest.mission.maximum));
    auto* button = child<BaseButton>(cell, kQuestButton);
    engine::MenuItem* item = button ? button->getMenuItem() : nullptr;
    // Both branches set the button's visibility, its enabled state, its colour and the done mark,
    // so a cell redrawn after a change of state keeps nothing from the previous one.
    if (!quest.mission.complete()) {
        if (button) button->setVisible(true);
        if (item) {
            item->setEnabled(false);
            item->setColor({100, 100, 100});
        }
        screenkit::showChild(cell, kQuestDone, false);
        return;
    }
    const bool rewarded = quest.rewarded != 0;
    screenkit::showChild(cell, kQuestDone, rewarded);
    if (button) button->setVisible(!rewarded);
    if (item) {
        item->setEnabled(true);
        item->setColor({255, 255, 255});
    }
}

void ZQPVPSingleCombatEnemyListMiddleDialog::showRowFigures(engine::Node* panel, const _ST_PVP_ENEMY& enemy) {
    screenkit::setChildText(panel, 306, SafeFormat::format("%d", enemy.gameMoney));
    screenkit::setChildText(panel, 307, SafeFormat::format("x%d", m_nStaminaCost));
}

// The quest's tag is taken out first; every other sender goes on to the shared list handling.
void ZQPVPSingleCombatEnemyListMiddleDialog::menuCallback(engine::Ref* sender) {
    if (screenkit::tagOf(sender) == kQuestItem) {
        changeMiddle(kQuestScreen);
        return;
    }
    PvpEnemyListScreen::menuCallback(sender);
}

// Both texts are used as format strings with one integer each, and the results are joined as two
// lines: the money for a win above the money for a loss.
void ZQPVPSingleCombatEnemyListMiddleDialog::showExpectedMoney(PopupDialog* popup, const _ST_PVP_ENEMY& enemy) {
    screenkit::setChildText(
        popup, 301,
        SafeFormat::format("%s\n%s", SafeFormat::format(screenkit::text("SinglecombatExpectWinMoney"), enemy.winGameMoney),
                           SafeFormat::format(screenkit::text("SinglecombatExpectLoseMoney"), enemy.loseGameMoney)));
}

// There is no condition to check here, so the answer is always true: the request went out.
bool ZQPVPSingleCombatEnemyListMiddleDialog::sendEntry() {
    ZQUserCommonData* common = game().getZQUserCommonData();
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_pvp_entersinglecombat(
        this, httpreply_selector(ZQPVPSingleCombatEnemyListMiddleDialog::res_pvp_entersinglecombat),
        common->GetPlayerUniqueNumber(), m_nSelectedEnemy, m_sShownDeck, common->GetSecurityKey());
    return true;
}

void ZQPVPSingleCombatEnemyListMiddleDialog::res_pvp_entersinglecombat(CCHttpData* reply) {
    const screenkit::ReplyResult result = judgeEntry("pvp_entersinglecombat", reply);
    if (!result.ok()) return;
    applyFight(result.value);
}

void ZQPVPSingleCombatEnemyListMiddleDialog::applyFight(const Json::Value& reply) {
    ZQUserGameData& data = game();
    ZQUserPVPData* pvp = data.getZQUserPVPData();
    // The device's time converted to server time, stored as a double. Only single combat keeps
    // this key; the tournament's fight leaves it alone.
    data.setDoubleValue(kLastPlayKey, static_cast<double>(data.getZQUserCommonData()->GetCurrentDeviceTimeToServerTime()));
    storeFightStart(reply, E_PVP_BATTLE_TYPE_SINGLECOMBAT);
    readFightTeams(reply);
    const bool won = PvpEnterReply::won(reply);
    pvp->SetClearPVPMoney(JsonRead::integer(reply, "RewardMoney"));
    data.getZQPVPResultData()->SetPVPExp(JsonRead::integer(reply, "RewardPVPExp"), true);
    pvp->SetPVPResult(won);
    // The result screen books the rewards only while this flag is set and clears it as it does so.
    // Setting it anew for each accepted fight is what lets that fight's rewards be booked once.
    pvp->SetShowResult(true);

    engine::trace::emit("pvp_entered", {{"enemy", m_nSelectedEnemy},
                                        {"deck", int(m_sShownDeck)},
                                        {"rounds", static_cast<int>(pvp->GetPVPBattleHistories().size())},
                                        {"won", won},
                                        {"pictures", static_cast<int>(m_vecDownload.size())},
                                        {"lastPlayStored", data.getDoubleValue(kLastPlayKey) > 0}});
    // Comes last, because the replay leads away from this screen and the result data has to be
    // complete by then.
    downloadAndReplay();
}
