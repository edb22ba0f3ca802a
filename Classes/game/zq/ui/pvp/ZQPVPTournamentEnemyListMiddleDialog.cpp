/*
 * Lists the holders of one material and starts a tournament fight for it. The material's id comes
 * in with the parameter, all holders are requested at once, and pages of fifty are cut from the
 * stored list. An accepted entry ends in one of two ways: a normal fight is stored and replayed,
 * while a shielded one plays a trap effect over the main menu and then opens the result screen. In
 * both cases the show-result flag is set first, so the result screen can book the rewards. The
 * trap hides the main menu's three areas, and callfunc_EffectEnd has to bring them back.
 */
#include "game/zq/ui/pvp/ZQPVPTournamentEnemyListMiddleDialog.h"

#include <charconv>
#include <utility>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Trace.h"
#include "game/zq/data/PvpEnterReply.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/campaign/ZQBattleDailyMissionReward.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/ActionManager.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "manager/StringManager.h"
#include "network/CCHttpData.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"

namespace {

constexpr const char* kPopupLayout = "ZQDefualtPopup.xml";
constexpr const char* kEffectPopup = "ZQDummyPopup.xml";
constexpr int kGuide = 10010;
constexpr int kTopBar = 51000;
constexpr int kMiddleArea = 52000;
constexpr int kBottomBar = 53000;
constexpr int kEnergyButton = 107;
constexpr int kEnergyLocked = 202;
// The same number as kEnergyLocked, but looked up in the effect popup and not in the top bar.
constexpr int kEffectHolder = 202;
// The holders of a material come whole: one page of the server's list is this many.
constexpr int kAskedHolders = 100;

// Null when there is no root dialog or it has no such child, so callers must expect a missing
// node.
engine::Node* rootChild(int tag) {
    DefaultDialog* root = LayoutManager::getLayoutManager()->getRootDialog();
    return root ? root->childByTag(tag) : nullptr;
}

// Item index of a ':'-separated parameter; empty when it has none.
std::string itemOf(const std::string& parameter, int index) {
    std::string item;
    if (!StringManager::getStringManager()->getStringByIndex(parameter, item, index)) return std::string();
    return item;
}

// A card id as the parameter gives it: a decimal number, 0 when it is none or out of range.
int cardIdOf(const std::string& text) {
    // Reading stops at the first character that is no digit: "12abc" gives 12. Empty text, a
    // leading space or a number too large for an int gives 0, and "-5" gives -5; sendEntry turns
    // away everything below 1.
    int value = 0;
    const std::from_chars_result read = std::from_chars(text.data(), text.data() + text.size(), value);
    return read.ec == std::errc() ? value : 0;
}

}  // namespace

DefaultDialog* ZQPVPTournamentEnemyListMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQPVPTournamentEnemyListMiddleDialog(std::move(args)));
}

ZQPVPTournamentEnemyListMiddleDialog::ZQPVPTournamentEnemyListMiddleDialog(MiddleDialogArgs&& args)
    // The whole list is asked for on every page: start 0, 100 holders, fifty shown a page.
    : PvpEnemyListScreen(std::move(args), screenkit::ListPaging(50, kAskedHolders, [](int, int) { return 0LL; })) {}

void ZQPVPTournamentEnemyListMiddleDialog::updateData(const std::string& parameter) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiTournament", false);
    updateRemoteDlg();
    // Without a parameter there is no material to ask about, so no request is sent.
    if (parameter.empty()) return;
    // Set before the two ways part, since the list request and the entry of a rematch both send
    // it.
    m_nMaterial = cardIdOf(itemOf(parameter, 0));
    // "1234" asks for the holders of material 1234; "1234:1" has a second item and shows the last
    // opponent instead. Only the presence of that item counts, not its text.
    if (!itemOf(parameter, 1).empty()) {
        // A rematch: the opponent of the last fight alone.
        showLastEnemy();
        return;
    }
    updateEnemyList();
}

void ZQPVPTournamentEnemyListMiddleDialog::updateEnemyList() {
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_pvp_tournamentenemylist(
        this, httpreply_selector(ZQPVPTournamentEnemyListMiddleDialog::res_pvp_tournamentenemylist),
        game().getZQUserCommonData()->GetPlayerUniqueNumber(), m_nMaterial, static_cast<int>(m_paging.start()),
        m_paging.askCount());
}

void ZQPVPTournamentEnemyListMiddleDialog::res_pvp_tournamentenemylist(CCHttpData* reply) {
    // A refused list is read as one without holders: its code only chooses the text.
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("pvp_tournamentenemylist")
            .withoutResultCheck()
            .withRetag(kBack)
            .withHandler(engine::MenuCallback(this, &ZQPVPTournamentEnemyListMiddleDialog::menuPopupCallback))
            .run(this, reply);
    if (!result.ok()) return;
    const Json::Value& v = result.value;
    readStaminaCost(v);
    const Json::Value& list = JsonRead::member(v, "enemylist");
    const std::size_t count = list.isArray() ? list.size() : 0;
    // Each empty reply steps back one page and asks again. An empty list seen from page 2 is
    // therefore asked for again at pages 1 and 0, where this test fails and the popup below ends
    // the chain.
    if (list.isArray() && count == 0 && m_paging.page() > 0) {
        m_paging.previousPage();
        updateEnemyList();
        return;
    }
    if (count == 0) {
        const bool noSuchMaterial = JsonRead::integer(v, "errcode") == kNoSuchMaterial;
        showPopup(kPopupLayout, screenkit::text(noSuchMaterial ? "strTreasureErr2" : "TreasureNotHave"), 105, kBack,
                  false);
        return;
    }
    readEnemyList(v, PvpEnemyList::Tournament);
    // The page shows its fifty of the whole list; a page the list no longer reaches steps back.
    const auto firstOf = [this] { return static_cast<std::size_t>(m_paging.page()) * m_paging.pageSize(); };
    while (m_paging.page() > 0 && firstOf() >= m_vecEnemy.size()) m_paging.previousPage();
    // After the loop firstOf() is either 0 or below the list's size, so the unsigned subtraction
    // cannot wrap. With 73 holders, page 2 would start at 100 and steps back to page 1, where 23
    // holders are left and the rows start at index 50.
    showRows(m_paging.rowsFor(m_vecEnemy.size() - firstOf()), firstOf());
    showEnergyButton();
    ZQGuideData* guides = game().getZQGuideData();
    if (guides->enableTreasureGuide())
        guides->showGuidePopup(this, engine::MenuCallback(this, &ZQPVPTournamentEnemyListMiddleDialog::menuCallback),
                               this, kGuide, 0);
}

// Exactly one of the two is meant to be visible: the button once PVP play is enabled, its locked
// form until then.
void ZQPVPTournamentEnemyListMiddleDialog::showEnergyButton() {
    const bool open = game().getZQGuideData()->enablePVPPlay();
    engine::Node* bar = rootChild(kTopBar);
    screenkit::showChild(bar, kEnergyButton, open);
    screenkit::showChild(bar, kEnergyLocked, !open);
}

void ZQPVPTournamentEnemyListMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    if (cell) drawEnemyRow(cell, row);
}

// The cost is the only figure of a row here, and it goes into 306, where single combat puts the
// opponent's money; the opponent's record is not needed.
void ZQPVPTournamentEnemyListMiddleDialog::showRowFigures(engine::Node* panel, const _ST_PVP_ENEMY&) {
    screenkit::setChildText(panel, 306, SafeFormat::format("x%d", m_nStaminaCost));
}

bool ZQPVPTournamentEnemyListMiddleDialog::sendEntry() {
    // Tested before the waiting popup opens, so a refused attempt leaves no popup behind; false
    // tells the caller that nothing was sent.
    if (m_nMaterial < 1) return false;
    ZQUserCommonData* common = game().getZQUserCommonData();
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_pvp_entertournament(
        this, httpreply_selector(ZQPVPTournamentEnemyListMiddleDialog::res_pvp_entertournament),
        common->GetPlayerUniqueNumber(), m_nSelectedEnemy, m_nMaterial, m_sShownDeck, common->GetSecurityKey());
    return true;
}

bool ZQPVPTournamentEnemyListMiddleDialog::refusalLeaves(std::int64_t code) const {
    return code == kLeavingRefusal;
}

void ZQPVPTournamentEnemyListMiddleDialog::res_pvp_entertournament(CCHttpData* reply) {
    const screenkit::ReplyResult result = judgeEntry("pvp_entertournament", reply);
    if (!result.ok()) return;
    applyFight(result.value);
}

void ZQPVPTournamentEnemyListMiddleDialog::applyFight(const Json::Value& reply) {
    ZQUserGameData& data = game();
    ZQUserPVPData* pvp = data.getZQUserPVPData();
    // The result screen books the rewards whether the shield caught the player or a fight follows.
    pvp->SetShowResult(true);
    // Stored before the shield is looked at, because the result screen needs the opponent and the
    // rewards even when no fight follows.
    storeFightStart(reply, E_PVP_BATTLE_TYPE_TOURNAMENT);
    data.getZQPVPResultData()->SetTargetMaterialCardID(m_nMaterial);
    // A shielded entry has nothing to replay, so the teams and the outcome are not read from the
    // reply and the trap takes the replay's place.
    if (JsonRead::integer(reply, "shielditem") >= 1) {
        showTreasureTrapEffect();
        return;
    }
    readFightTeams(reply);
    const bool won = PvpEnterReply::won(reply);
    pvp->SetPVPResult(won);
    engine::trace::emit("pvp_entered", {{"enemy", m_nSelectedEnemy},
                                        {"deck", int(m_sShownDeck)},
                                        {"material", m_nMaterial},
                                        {"rounds", static_cast<int>(pvp->GetPVPBattleHistories().size())},
                                        {"won", won},
                                        {"pictures", static_cast<int>(m_vecDownload.size())},
                                        {"lastPlayStored", false}});
    downloadAndReplay();
}

void ZQPVPTournamentEnemyListMiddleDialog::showTreasureTrapEffect() {
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    // Filled in by startEffectStop and used below as the delay before the result screen opens.
    float length = 0;
    engine::Node* effect =
        ZQ::ActionManager::getActionManager()->startEffectStop(kMotionFile, kTrapEffect, &length, false, false, 0, 1.0f);
    // The popup stands on the main menu itself: the middle area holding this screen is hidden
    // while the trap plays.
    DefaultDialog* root = layouts->getRootDialog();
    // Created only when there is both an effect to put in it and a root dialog to carry it; in the
    // other cases popup stays null and the fallback below takes over.
    PopupDialog* popup =
        effect && root ? layouts->createPriorityPopupDialog(
                             root, engine::MenuCallback(this, &ZQPVPTournamentEnemyListMiddleDialog::menuEffPopupCallback),
                             kEffectPopup, PRIORITY_1STFLOOR)
                       : nullptr;
    // What the result screen will show: the stored opponent, material and rewards.
    ZQUserGameData& data = game();
    const ZQPVPResultData& result = *data.getZQPVPResultData();
    engine::trace::emit("pvp_shield_trap",
                        {{"enemy", m_nSelectedEnemy},
                         {"opponent", result.GetEnemy().playerUniqueNumber},
                         {"material", result.GetTargetMaterialCardID()},
                         {"rewardCard", result.GetRewardCard().cardId},
                         {"pvpExp", result.GetPVPExp(true)},
                         {"rounds", static_cast<int>(data.getZQUserPVPData()->GetPVPBattleHistories().size())},
                         {"effect", effect != nullptr && popup != nullptr},
                         {"seconds", length}});
    if (!effect || !popup) {
        // Without the effect the result is shown at once: the player is never left on the list
        // with the result pending.
        callfunc_EffectEnd();
        return;
    }
    // Hidden only now that effect and popup both exist. From here the sole way on is the delayed
    // callfunc_EffectEnd, which shows the areas again.
    showFrame(false);
    // The popup's button covers the window and swallows every touch while the trap plays.
    ZQBattleDailyMissionReward::coverWindow(popup);
    // A popup layout without the holder still plays the trap: the effect is then added to the
    // popup itself.
    engine::Node* holder = popup->childByTag(kEffectHolder);
    (holder ? holder : popup)->addChild(effect, 100, 1);
    // The wait lasts as long as the effect: a trap of 2.5 seconds opens the result screen after
    // 2.5 seconds.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(length),
         engine::CallFunc::create(this, &ZQPVPTournamentEnemyListMiddleDialog::callfunc_EffectEnd)}));
}

void ZQPVPTournamentEnemyListMiddleDialog::callfunc_EffectEnd() {
    // changeMiddle replaces this screen and may drop the last reference to it while this method is
    // still running; the extra reference keeps the object alive until the return.
    engine::RefPtr<engine::Ref> keep(this);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    // Has to name the same owner and priority the popup was created with. The path without an
    // effect comes through here too, with no trap popup standing.
    if (DefaultDialog* root = layouts->getRootDialog()) layouts->removePriorityPopupDialog(root, PRIORITY_1STFLOOR);
    // Must come before or with the change of screen: the result screen stands in the middle area
    // and would stay invisible if that were still hidden.
    showFrame(true);
    changeMiddle(kResultLayout);
}

// Does nothing, so a touch on the covering button cannot cut the trap short; the delay alone ends
// it.
void ZQPVPTournamentEnemyListMiddleDialog::menuEffPopupCallback(engine::Ref*) {}

// Switches the three areas together and skips one that is missing. Each call with false needs a
// later call with true, or the main menu stays hidden.
void ZQPVPTournamentEnemyListMiddleDialog::showFrame(bool shown) {
    for (int tag : {kBottomBar, kTopBar, kMiddleArea})
        if (engine::Node* node = rootChild(tag)) node->setVisible(shown);
}
