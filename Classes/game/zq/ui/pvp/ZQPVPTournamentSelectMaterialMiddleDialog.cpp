/*
 * Shows the treasure cards of the tournament and lets the player start or collect a making, buy or
 * place shields, and pick a material to fight for. State comes from sync answers: they are stored
 * in the player's profile and in two lists indexed by the same row, the cards and their open
 * states, and the description bar, material panel, buttons and rows are then redrawn from these. A
 * press either moves the selection, opens a popup whose button sends a request, or changes to
 * another layout. A refusal that can be repaired leads to a new sync that keeps the selected
 * treasure. Between syncs a one-second timer runs the countdowns, taking from the marks visible in
 * a row what that row is waiting for.
 */
#include "game/zq/ui/pvp/ZQPVPTournamentSelectMaterialMiddleDialog.h"

#include <functional>
#include <string>
#include <utility>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Trace.h"
#include "game/zq/data/ZQGuideData.h"
#include "game/zq/data/ZQMapInfoData.h"
#include "game/zq/data/ZQTheOtherCardData.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/CardPicker.h"
#include "game/zq/ui/kit/MainMenuFrame.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "network/CCHttpData.h"
#include "platform/CCAdjust.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "platform/Timer.h"
#include "uicontrol/BakeCardRecords.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/BaseSprite.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/TargetingSprite.h"
#include "uicontrol/UnitSprite.h"

using screenkit::child;
using screenkit::gameData;

namespace {

constexpr int kDescriptionBar = 1000;
constexpr int kMaterialPanel = 2000;
constexpr int kShieldPanel = 3000;
// The two bars are children of the root dialog, not of this screen; they are hidden when the
// result layout opens after collecting.
constexpr int kTopBar = 51000;
constexpr int kBottomBar = 53000;
// Row children.
constexpr int kShieldMark = 200;
// The action picture doubles as state: a second press on the selected row opens the make or
// collect popup only while this child is visible, and the timer reads it as well.
constexpr int kPicture = 201;
constexpr int kLock = 202;
constexpr int kAction = 203;
constexpr int kMissingMark = 204;
constexpr int kMakingMark = 205;
constexpr int kWaitMark = 206;
constexpr int kClosedMark = 207;
constexpr int kShortMark = 208;
constexpr int kChosen = 294;
constexpr int kShieldCount = 300;
constexpr int kLockText = 301;
constexpr int kCountdown = 302;
constexpr int kWaitCountdown = 303;
// Sync failures that offer a re-sync, and the ones only a fresh sync (after a making) shows.
constexpr int kSyncCodes[] = {15015, 15016};
constexpr int kWaitTreasure = 15020;
constexpr int kCloseTreasure = 15021;
constexpr int kLevelTreasure = 15023;
constexpr float kAlarmStep = 1.0f;
// Shield refusals: too few soul stars (or shields), a count the screen showed wrongly, a card that
// takes no shields now.
constexpr int kShieldsUnpaid = 20019;
constexpr int kShieldsMiscounted = 20007;
constexpr int kShieldsRefused = 20018;

// Laid over a material the player does not own. Owned ones are set back to white, because the same
// five slots are reused for whichever treasure is selected.
const engine::Color3B kMissingTint{120, 120, 120};

std::string actionPicture(const char* name) {
    return SafeFormat::format("ZQ/%s/Image/%s", screenkit::text("Locale"), name);
}

// Opacity 200 of 255 lets the row shine through the mark. A null parent or a child that the layout
// does not have is ignored.
void showDim(const engine::Node* parent, int tag) {
    engine::Node* node = parent ? parent->childByTag(tag) : nullptr;
    if (!node) return;
    node->setVisible(true);
    node->setOpacity(200);
}

// A missing parent or child counts as not visible, so the result of rowCell can be passed in
// directly even when it is null.
bool visible(const engine::Node* parent, int tag) {
    const engine::Node* node = parent ? parent->childByTag(tag) : nullptr;
    return node && node->isVisible();
}

}  // namespace

DefaultDialog* ZQPVPTournamentSelectMaterialMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQPVPTournamentSelectMaterialMiddleDialog(std::move(args)));
}

ZQPVPTournamentSelectMaterialMiddleDialog::ZQPVPTournamentSelectMaterialMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    // No rows until the first sync answer has filled m_vecTreasure; reloadRows then sets the real
    // number.
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(0);
    // The timer starts before there is any data. Until a sync arrives m_vecTreasure is empty and a
    // tick does nothing.
    schedule(&ZQPVPTournamentSelectMaterialMiddleDialog::schedule_CoolTimeTimer, 1.0f);
    // The making alarm is on until the player turns it off.
    if (ZQUserGameData* game = gameData(); game && !game->hasValue(kAlarmKey)) game->setIntValue(kAlarmKey, 1);
}

ZQPVPTournamentSelectMaterialMiddleDialog::~ZQPVPTournamentSelectMaterialMiddleDialog() {
    unschedule(&ZQPVPTournamentSelectMaterialMiddleDialog::schedule_CoolTimeTimer);
}

// The parameter is not read: the screen starts from a sync whatever it is fed, and the answer
// selects the first row.
void ZQPVPTournamentSelectMaterialMiddleDialog::updateData(const std::string&) {
    screenkit::showNotice(screenkit::text("strNotiTournament"));
    screenkit::showChild(childByTag(kShieldPanel), 107, false);
    sendSync(false);
}

// Both kinds send the same request and differ in who takes the answer. res_syncdata (fresh false)
// selects the first row, while res_syncdata_new (fresh true) looks up the treasure selected before
// and keeps it.
void ZQPVPTournamentSelectMaterialMiddleDialog::sendSync(bool fresh) {
    ZQUserGameData* game = gameData();
    if (!game) return;
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_syncdata(
        this,
        fresh ? httpreply_selector(ZQPVPTournamentSelectMaterialMiddleDialog::res_syncdata_new)
              : httpreply_selector(ZQPVPTournamentSelectMaterialMiddleDialog::res_syncdata),
        game->getZQUserCommonData()->GetPlayerUniqueNumber());
}

// ---- Sync answers ------------------------------------------------------------------------------

namespace {

// The sync answers' ladder: a transport failure and other refusals lead back, the codes that
// offer a re-sync sync again (those of a making only after one).
screenkit::ReplyLadder syncLadder(bool fresh, engine::MenuCallback handler, const std::function<void()>& resync) {
    screenkit::ReplyLadder ladder("syncdata");
    // The resync passed in by both callers is sendSync(true), so a repeated sync is answered by
    // res_syncdata_new and keeps the selection, even when the first sync of the screen was the one
    // refused.
    for (int code : kSyncCodes) ladder.withCodeText({code, "strSyncData", nullptr, resync});
    if (fresh) {
        ladder.withCodeText({kWaitTreasure, "strWaitTreasure", nullptr, resync})
            .withCodeText({kCloseTreasure, "strCloseTreasure", nullptr, resync})
            .withCodeText({kLevelTreasure, "strNotAllowLvTreasure", nullptr, resync});
    }
    // The popup buttons get the id kBack, which menuPopupCallback answers by changing to the
    // layout's "backtarget".
    ladder.withRetag(ZQPVPTournamentSelectMaterialMiddleDialog::kBack).withHandler(std::move(handler));
    return ladder;
}

}  // namespace

// Takes the first answer of the screen. Selection comes after readSync, because the rows to select
// from are rebuilt there, and before the update methods, which work on the selected row.
void ZQPVPTournamentSelectMaterialMiddleDialog::res_syncdata(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        syncLadder(false, engine::MenuCallback(this, &ZQPVPTournamentSelectMaterialMiddleDialog::menuPopupCallback),
                   [this] { sendSync(true); })
            .run(this, reply);
    if (!result.ok()) return;
    readSync(result.value);
    // With no treasure there is nothing to select: the list is emptied and the panels are left as
    // they are.
    if (m_vecTreasure.empty()) {
        reloadRows();
        return;
    }
    m_nSelectedRow = 0;
    m_nSelectedTreasure = m_vecTreasure[0].id;
    // initTreasureList knows only level locked or open. The first card's real window state is
    // worked out here so that it is right before its row is drawn. A level lock is kept, since
    // checkTreasureCardOpen does not look at the level and would overwrite it.
    if (m_vecOpenState[0] != treasuremaking::kLevelLocked) m_vecOpenState[0] = checkTreasureCardOpen(m_nSelectedTreasure);
    updateMiddleDesBar();
    updateBottomMaterialList();
    updateBottomButton();
    reloadRows();
    ShowGuidePopup();
}

// Answers a repeated sync and also the request that starts a making, whose answer is read the same
// way.
void ZQPVPTournamentSelectMaterialMiddleDialog::res_syncdata_new(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        syncLadder(true, engine::MenuCallback(this, &ZQPVPTournamentSelectMaterialMiddleDialog::menuPopupCallback),
                   [this] { sendSync(true); })
            .run(this, reply);
    // A refused making must not leave the flag set, or the next good sync would schedule alarms
    // for a making that did not begin. On success it stays set until setTreasureList has used it.
    m_bMakingStarted = m_bMakingStarted && result.ok();
    if (!result.ok()) return;
    readSync(result.value);
    bool found = false;
    // The new list may hold the same treasure in another row, so the row is looked up again by
    // card id. Should an id occur twice, the last one wins.
    for (std::size_t i = 0; i < m_vecTreasure.size(); ++i) {
        if (m_vecTreasure[i].id != m_nSelectedTreasure) continue;
        m_nSelectedRow = static_cast<int>(i);
        found = true;
    }
    // The treasure is no longer listed, so the first one takes its place. If the list is empty the
    // old row number stays, and selectedInfo answers null for it because it is out of range.
    if (!found && !m_vecTreasure.empty()) {
        m_nSelectedRow = 0;
        m_nSelectedTreasure = m_vecTreasure[0].id;
    }
    updateMiddleDesBar();
    updateBottomMaterialList();
    updateBottomButton();
    reloadRows();
    ShowGuidePopup();
}

// Stores one sync answer. Shields, materials and treasure states are replaced only when the answer
// holds their key, so a shorter answer leaves the stored values alone.
void ZQPVPTournamentSelectMaterialMiddleDialog::readSync(const Json::Value& reply) {
    ZQUserGameData* game = gameData();
    if (!game) return;
    ZQUserCommonData* profile = game->getZQUserCommonData();
    if (JsonRead::has(reply, "ssShieldItem")) profile->SetShieldItem(JsonRead::integer(reply, "ssShieldItem"));
    // Runs for answers without a treasure table too: it then falls back to the table already held,
    // so the rows are rebuilt either way.
    initTreasureList(reply);
    if (JsonRead::has(reply, "materialcard")) game->setTreasureMaterialCards(JsonRead::member(reply, "materialcard"));
    if (JsonRead::has(reply, "treasurecard")) setTreasureList(reply);
    // The callers correct the selection after this method returns, so the values here belong to
    // the treasure that was selected before the answer came.
    engine::trace::emit("treasure_sync", {{"treasures", static_cast<int>(m_vecTreasure.size())},
                                          {"materials", static_cast<int>(profile->GetListTreasureMaterialCard().size())},
                                          {"making", profile->getZQTreasureCardOnEnchantbyID(m_nSelectedTreasure) > 0},
                                          {"seconds", profile->getZQTreasureCardCoolTimebyID(m_nSelectedTreasure)},
                                          {"shields", profile->GetShieldItem()},
                                          {"placed", profile->getZQUsingShieldItemCountbyID(m_nSelectedTreasure)},
                                          {"wait", selectedWait()}});
}

// Rebuilds m_vecTreasure and m_vecOpenState together. Each card pushed to one needs its state
// pushed to the other, since the rest of the screen uses one row number for both.
void ZQPVPTournamentSelectMaterialMiddleDialog::initTreasureList(const Json::Value& reply) {
    ZQUserGameData* game = gameData();
    ZQTheOtherCardData* tables = game->getZQTheOtherCardData();
    // The level compared with the cards' limit is the battle level worked out from the PVP
    // experience.
    const int level =
        game->getZQPlayerData()->getPlayerBttleLevelInfobyEXP(game->getZQUserCommonData()->GetPVPExp()).level;
    m_bEvent = treasuremaking::eventOn(reply);
    m_nEventTreasure = JsonRead::integer(reply, "aTreasureEventID");
    m_vecTreasure = treasuremaking::readTreasureInfos(reply);
    m_vecOpenState.clear();
    const bool fromServer = !m_vecTreasure.empty();
    if (fromServer) {
        // The map keeps the first card of an id and drops later ones, while m_vecTreasure keeps
        // the answer's full list in its order.
        std::map<int, _ST_TREASURECARD_INFO> fresh;
        for (const _ST_TREASURECARD_INFO& card : m_vecTreasure) fresh.emplace(card.id, card);
        tables->replaceTreasureCardTable(std::move(fresh));
        // A limit of 0 means no limit. With allowPvpLevel 10 a player of level 9 gets kLevelLocked
        // and one of level 10 gets kOpen. The open state is provisional: checkTreasureCardOpen
        // replaces it when the row is drawn.
        for (const _ST_TREASURECARD_INFO& card : m_vecTreasure)
            m_vecOpenState.push_back(card.allowPvpLevel > 0 && level < card.allowPvpLevel ? treasuremaking::kLevelLocked
                                                                                          : treasuremaking::kOpen);
    } else {
        // No table in the answer: the stored one is used, without entries whose id is 0 or less.
        // These cards all start as open, with no level check at this point.
        for (const auto& [id, card] : tables->treasureCardTable()) {
            if (id <= 0) continue;
            m_vecTreasure.push_back(card);
            m_vecOpenState.push_back(treasuremaking::kOpen);
        }
    }
    // The open windows of an earlier answer stay in force when this one has none, whereas the last
    // completions below are read anew from each answer.
    if (JsonRead::has(reply, "aTreasureOpenInfo")) m_vecOpenWindows = treasuremaking::readOpenWindows(reply);
    m_lastCompletions = treasuremaking::readLastCompletions(reply);
    engine::trace::emit("treasure_table_loaded",
                        {{"cards", static_cast<std::int64_t>(m_vecTreasure.size())}, {"from_server", fromServer}});
}

// The states are read against Timer::getCurTime(), the same clock that schedule_CoolTimeTimer
// subtracts from each end time, so both have to change together.
void ZQPVPTournamentSelectMaterialMiddleDialog::setTreasureList(const Json::Value& reply) {
    ZQUserGameData* game = gameData();
    game->getZQUserCommonData()->SetMapTreasureCard(treasuremaking::readTreasureStates(reply, Timer::getCurTime()));
    // Alarms are set only by the answer to a making just started, not by later syncs that report
    // the same making. m_nSelectedTreasure is still the treasure it was started for, as the
    // selection is corrected only after this.
    if (m_bMakingStarted && game->getIntValue(kAlarmKey) > 0) {
        for (const settings::TreasureAlarmCard& card : settings::treasureAlarmCards(reply))
            if (card.id == m_nSelectedTreasure) scheduleAlarms(card);
    }
    // Cleared even when the alarm is turned off, so turning it on later does not schedule anything
    // for this making.
    m_bMakingStarted = false;
}

void ZQPVPTournamentSelectMaterialMiddleDialog::scheduleAlarms(const settings::TreasureAlarmCard& card) {
    ZQUserGameData* game = gameData();
    settings::alarmMade(*game->getZQPushNotificationData(), true, card);
    // The five-minutes-left reminder a second later, with the alarm as it is then; a making of
    // 301 s or less gets none.
    if (card.seconds <= settings::kTreasureSoonLead + 1) return;
    // The card is captured by value because the reference passed in may be gone when the step runs
    // a second later. The game data are fetched again for the same reason, and the alarm setting
    // is read at that moment.
    runAction(engine::Sequence::create({engine::DelayTime::create(kAlarmStep), engine::CallFunc::create([card] {
                                            ZQUserGameData* data = gameData();
                                            if (!data) return;
                                            settings::alarmSoon(*data->getZQPushNotificationData(),
                                                                data->getIntValue(kAlarmKey) > 0, card);
                                        })}));
}

// ---- State of a card ---------------------------------------------------------------------------

int ZQPVPTournamentSelectMaterialMiddleDialog::checkTreasureCardOpen(int id) const {
    // Looks at the open windows, the card's making time and the server's time, but not at the
    // player's level or map. kLevelLocked therefore has to come from initTreasureList, and the map
    // is tested separately with openByMap.
    ZQUserGameData* game = gameData();
    const _ST_TREASURECARD_INFO& info = game->getZQTheOtherCardData()->getZQTreasureCardInfobyID(id);
    return treasuremaking::openState(m_vecOpenWindows, id, info.coolTime,
                                     game->getZQUserCommonData()->GetCurrentDeviceTimeToServerTime());
}

// Searches by card id and not by m_nSelectedRow, because readSync calls it while the row number
// may still belong to the previous list. The answer is 0 when the treasure is not listed.
std::int64_t ZQPVPTournamentSelectMaterialMiddleDialog::selectedWait() const {
    for (const _ST_TREASURECARD_INFO& card : m_vecTreasure)
        if (card.id == m_nSelectedTreasure)
            return treasuremaking::remakeWaitLeft(card, m_lastCompletions,
                                                  gameData()->getZQUserCommonData()->GetCurrentDeviceTimeToServerTime());
    return 0;
}

// The pointer leads into m_vecTreasure, so it holds only until the next sync rebuilds that list;
// don't keep it across a request. Null means that no valid row is selected, which callers have to
// test.
const _ST_TREASURECARD_INFO* ZQPVPTournamentSelectMaterialMiddleDialog::selectedInfo() const {
    if (m_nSelectedRow < 0 || static_cast<std::size_t>(m_nSelectedRow) >= m_vecTreasure.size()) return nullptr;
    return &m_vecTreasure[static_cast<std::size_t>(m_nSelectedRow)];
}

// A card with openMap 5 is closed while the player's newest map is 4 and open from 5 on. A newest
// map of 0 counts as open for all cards.
bool ZQPVPTournamentSelectMaterialMiddleDialog::openByMap(const _ST_TREASURECARD_INFO& card) const {
    const int newest = gameData()->getZQMapInfoData()->getNewMapID();
    return newest == 0 || newest >= card.openMap;
}

// Slots with an id of 0 or less are empty and are skipped, so a card without any materials counts
// as complete.
bool ZQPVPTournamentSelectMaterialMiddleDialog::allMaterialsOwned(const _ST_TREASURECARD_INFO& card) const {
    const ZQUserCommonData* profile = gameData()->getZQUserCommonData();
    for (int material : card.materials)
        if (material > 0 && !profile->getIsHaveMaterialbyID(material)) return false;
    return true;
}

// ---- Rows --------------------------------------------------------------------------------------

void ZQPVPTournamentSelectMaterialMiddleDialog::reloadRows() {
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    // The row count is stored before the list is rebuilt, and also when there is no list view to
    // rebuild.
    layouts->setListItemRowNumofListview1(static_cast<int>(m_vecTreasure.size()));
    BaseListView* list = layouts->getListView1();
    if (!list) return;
    list->resetBaseListView();
    list->dovisit(list->tag(), 0);
}

// Gives the dialog inside the list cell of a row, or null when the list has no cell for it, as for
// a row scrolled out of view. Such a row needs no update here: it gets its marks from
// drawListItemCallback when it is drawn.
DefaultDialog* ZQPVPTournamentSelectMaterialMiddleDialog::rowCell(int row) const {
    BaseListView* list = LayoutManager::getLayoutManager()->getListView1();
    CCListView* view = list ? list->getListView() : nullptr;
    if (!view || row < 0) return nullptr;
    CCListViewCell* cell = view->cellAtRow(static_cast<unsigned>(row));
    return cell ? child<DefaultDialog>(cell, LISTITEMDLG) : nullptr;
}

// Draws a row by asking in order what blocks it: map, level, closed window, too little time, wait
// before a remake. The first that applies draws its marks and returns, so the order decides what
// the player sees. A making that is under way passes the last three, because its countdown or
// reward must still show. The timer also calls this to redraw a row whose wait is over.
void ZQPVPTournamentSelectMaterialMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    ZQUserGameData* game = gameData();
    if (!cell || !game || row < 0 || static_cast<std::size_t>(row) >= m_vecTreasure.size()) return;
    const _ST_TREASURECARD_INFO& card = m_vecTreasure[static_cast<std::size_t>(row)];
    if (card.id == 0) return;
    ZQUserCommonData* profile = game->getZQUserCommonData();
    // Both countdowns start hidden: the timer counts only the ones a row shows.
    for (int tag : {kShieldMark, kLock, kAction, kMissingMark, kMakingMark, kWaitMark, kClosedMark, kShortMark, kChosen,
                    kCountdown, kWaitCountdown})
        screenkit::showChild(cell, tag, false);
    screenkit::setChildText(cell, kLockText, "");
    screenkit::setChildText(cell, kCountdown, "");
    screenkit::setChildText(cell, kWaitCountdown, "");
    // A card beyond the player's map shows just the lock and the name of the area that opens it.
    // The return comes before the picture, shield count and choice mark are set.
    if (!openByMap(card)) {
        showDim(cell, kLock);
        screenkit::setChildText(cell, kLockText, card.openArea);
        return;
    }
    if (auto* picture = child<BaseSprite>(cell, kPicture)) {
        _ST_BAKE_ITEMCARD bake;
        bake.cardId = card.id;
        bake.kind = _ST_BAKE_ITEMCARD::kTreasure;
        bake.scale = 0.33f;
        picture->initWithDownloadedBakeItemCardFileOrURL(bake);
    }
    const int shields = profile->getZQUsingShieldItemCountbyID(card.id);
    screenkit::setChildText(cell, kShieldCount, shields > 0 ? SafeFormat::format("%d", shields) : "");
    screenkit::showChild(cell, kShieldMark, shields > 0);
    screenkit::showChild(cell, kChosen, card.id == m_nSelectedTreasure);
    // A reference, so that the assignment further down updates m_vecOpenState itself.
    int& state = m_vecOpenState[static_cast<std::size_t>(row)];
    // The level lock was decided at the last sync and stays until the next one; returning here
    // keeps it from being overwritten below.
    if (card.allowPvpLevel > 0 && state == treasuremaking::kLevelLocked) {
        showDim(cell, kClosedMark);
        showDim(cell, kLock);
        screenkit::setChildText(cell, kLockText, screenkit::codeTextOf("LevelString", {std::int64_t{card.allowPvpLevel}}));
        return;
    }
    // Worked out anew at each drawing because windows open and close with time. The stored result
    // is what targerSpriteCallback and ShowGuidePopup read later.
    state = checkTreasureCardOpen(card.id);
    const bool making = profile->getZQTreasureCardOnEnchantbyID(card.id) > 0;
    const std::int32_t left = profile->getZQTreasureCardCoolTimebyID(card.id);
    // A closed window stops new makings only. If one is under way the closed mark is shown and
    // drawing goes on, so that its countdown or reward appears too.
    if (state == treasuremaking::kClosed) {
        showDim(cell, kClosedMark);
        if (!making) {
            showDim(cell, kLock);
            screenkit::setChildText(cell, kLockText, "CLOSE");
            return;
        }
    }
    // Too little time is left for a new making, so the short mark takes the place of the request
    // picture.
    if (!making && state == treasuremaking::kTooLittleTime) {
        screenkit::showChild(cell, kShortMark, true);
        return;
    }
    if (!making && showRemakeWait(cell, card)) return;
    const bool owned = allMaterialsOwned(card);
    auto* action = child<UnitSprite>(cell, kAction);
    // The making time is over. The reward picture needs all materials still in hand: with 0
    // seconds left and one of them lost, no action shows and the row cannot be collected.
    if (making && left < 1) {
        if (action && owned) {
            action->initWithFile(actionPicture("ZQ_TreasureCard_Reward.png"));
            action->setVisible(true);
        }
    } else if (making) {
        if (action) {
            action->initWithFile(actionPicture("ZQ_TreasureCard_Making.png"));
            action->setVisible(true);
        }
        // Action picture and countdown must both be visible here, since schedule_CoolTimeTimer
        // recognises a running making by that pair.
        screenkit::showChild(cell, kMakingMark, true);
        screenkit::setChildText(cell, kCountdown, treasuremaking::countdownText(left));
        screenkit::showChild(cell, kCountdown, true);
        // A material was lost while the making runs. Besides warning the player, this mark tells
        // the timer, when the time is up, that there is nothing to collect.
        if (!owned)
            if (engine::Node* mark = cell->childByTag(kMissingMark)) {
                mark->setVisible(true);
                mark->setScale(0.7f);
            }
    } else if (owned && action) {
        // No making, no wait and all materials in hand: the card can be made. A press on the row
        // while it is selected opens the question whether to start.
        action->initWithFile(actionPicture("ZQ_TreasureCard_Request.png"));
        action->setVisible(true);
    }
    // Reached for a closed card whose making has ended without all materials in hand. No action
    // was shown for it, so it gets the same lock as a closed card with no making.
    if (!visible(cell, kAction) && state == treasuremaking::kClosed) {
        showDim(cell, kLock);
        screenkit::setChildText(cell, kLockText, "CLOSE");
    }
}

// Each tick goes through the rows that have a cell and reads their visible marks as state: action
// with countdown is a running making, wait mark with wait countdown is a remake wait, and other
// rows are skipped. Changing which marks drawListItemCallback shows therefore changes what is
// counted here.
void ZQPVPTournamentSelectMaterialMiddleDialog::schedule_CoolTimeTimer(float) {
    ZQUserGameData* game = gameData();
    if (!game) return;
    ZQUserCommonData* profile = game->getZQUserCommonData();
    for (std::size_t row = 0; row < m_vecTreasure.size(); ++row) {
        DefaultDialog* cell = rowCell(static_cast<int>(row));
        if (!cell) continue;
        if (!visible(cell, kAction) || !visible(cell, kCountdown)) {
            if (!visible(cell, kWaitMark) || !visible(cell, kWaitCountdown)) continue;
            const std::int64_t wait = treasuremaking::remakeWaitLeft(m_vecTreasure[row], m_lastCompletions,
                                                                     profile->GetCurrentDeviceTimeToServerTime());
            if (wait > 0) {
                screenkit::setChildText(cell, kWaitCountdown, treasuremaking::countdownText(wait));
            } else {
                // When the wait is over the whole row is redrawn, because its window may have
                // closed meanwhile or its materials may be incomplete; simply hiding the countdown
                // would miss that.
                drawListItemCallback(cell, static_cast<int>(row), 0);
                engine::trace::emit("treasure_wait_over", {{"treasure", m_vecTreasure[row].id}});
            }
            continue;
        }
        const int id = m_vecTreasure[row].id;
        // The rest is taken from the end time at each tick, not counted down, so a late tick
        // causes no drift. With an end time of 1000, the time 940 gives 60, and 1005 gives -5,
        // which is stored as 0.
        const std::int64_t remaining = profile->getZQTreasureCardEndTimebyID(id) - Timer::getCurTime();
        profile->setZQTreasureCardCoolTimebyID(id, static_cast<std::int32_t>(remaining > 0 ? remaining : 0));
        if (remaining > 0) {
            screenkit::setChildText(cell, kCountdown, treasuremaking::countdownText(remaining));
            continue;
        }
        // Hiding the countdown also takes the row out of the timer's work: without it the next
        // tick no longer sees a running making, so the steps below happen once.
        screenkit::showChild(cell, kCountdown, false);
        screenkit::showChild(cell, kMakingMark, false);
        if (visible(cell, kMissingMark)) {
            // The materials are no longer all owned: nothing to collect.
            screenkit::showChild(cell, kAction, false);
            screenkit::showChild(cell, kMissingMark, false);
            // Clears the making in the profile as well, so that the guide and the popups stop
            // treating the treasure as ready.
            profile->setZQTreasureCardOnEnchantbyID(id, 0);
        } else if (auto* action = child<UnitSprite>(cell, kAction)) {
            action->initWithFile(actionPicture("ZQ_TreasureCard_Reward.png"));
        }
        engine::trace::emit("treasure_made", {{"treasure", id}, {"collect", visible(cell, kAction)}});
    }
}

// ---- Presses -----------------------------------------------------------------------------------

void ZQPVPTournamentSelectMaterialMiddleDialog::menuCallback(engine::Ref* sender) {
    const int tag = screenkit::tagOf(sender);
    // Rounding down to the thousand recognises list rows: LISTITEMDLG + 3 is row 3. This relies on
    // LISTITEMDLG being a multiple of 1000 and on fewer than 1000 rows.
    if (tag / 1000 * 1000 == LISTITEMDLG) {
        const int row = tag - LISTITEMDLG;
        if (row < 0 || static_cast<std::size_t>(row) >= m_vecTreasure.size()) return;
        // A card still closed by the map does not react at all: it can be neither selected nor
        // opened for details.
        if (!openByMap(m_vecTreasure[static_cast<std::size_t>(row)])) return;
        // A long touch shows the card's details and leaves the selection as it is.
        if (screenkit::CardPicker::pressOf(sender).touch == screenkit::CardPicker::Touch::LongTouch) {
            ShowTreasureCardInfo(row);
            return;
        }
        // The first press selects a row; a further press on the same row opens the make or collect
        // question, provided an action picture is showing. Otherwise the press just selects the
        // row again.
        if (row == m_nSelectedRow && visible(rowCell(row), kAction)) {
            ShowTreasureCompletePopup();
            return;
        }
        updateSelectSprite(row);
        updateMiddleDesBar();
        updateBottomMaterialList();
        updateBottomButton();
        return;
    }
    switch (screenkit::actionOf(sender)) {
        case 105: ShowShieldItemPopup(treasuremaking::ShieldCount::kBuy); return;
        // The button's state may be out of date because the window can close after it was drawn,
        // so the condition is tested again at the press.
        case 106:
            if (shieldsPlaceable()) ShowShieldItemPopup(treasuremaking::ShieldCount::kPlace);
            return;
        case 107:
        case 108: sendSync(true); return;
        default: return;
    }
}

// Answers true when the card must still wait before it can be made again, and the caller then
// stops drawing. Mark and countdown are shown together because the timer looks for both.
bool ZQPVPTournamentSelectMaterialMiddleDialog::showRemakeWait(DefaultDialog* cell, const _ST_TREASURECARD_INFO& card) const {
    const std::int64_t wait = treasuremaking::remakeWaitLeft(
        card, m_lastCompletions, gameData()->getZQUserCommonData()->GetCurrentDeviceTimeToServerTime());
    if (wait <= 0) return false;
    screenkit::showChild(cell, kWaitMark, true);
    screenkit::setChildText(cell, kWaitCountdown, treasuremaking::countdownText(wait));
    screenkit::showChild(cell, kWaitCountdown, true);
    return true;
}

void ZQPVPTournamentSelectMaterialMiddleDialog::ShowTreasureCardInfo(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= m_vecTreasure.size()) return;
    DefaultDialog* cell = rowCell(row);
    screenkit::CardPicker::showItemCardInfo(this, m_vecTreasure[static_cast<std::size_t>(row)].id,
                                            _ST_BAKE_ITEMCARD::kTreasure, cell ? cell->childByTag(kPicture) : nullptr,
                                            true);
}

void ZQPVPTournamentSelectMaterialMiddleDialog::ShowMaterialCardInfo(int slot) {
    const _ST_TREASURECARD_INFO* card = selectedInfo();
    // Slots run from 0 to 4, and a material id below 1 marks an empty slot, which has no details
    // to show.
    if (!card || slot < 0 || slot > 4 || card->materials[slot] < 1) return;
    engine::Node* panel = childByTag(kMaterialPanel);
    // The picture of slot n is child 200 + n of the material panel, so slot 3 is child 203.
    screenkit::CardPicker::showItemCardInfo(this, card->materials[slot], _ST_BAKE_ITEMCARD::kMaterial,
                                            panel ? panel->childByTag(200 + slot) : nullptr, false);
}

// Runs after a good sync and shows at most one guide. A PVP guide already under way goes first,
// then the one that follows a started making, then the make or collect guide for a suitable row.
void ZQPVPTournamentSelectMaterialMiddleDialog::ShowGuidePopup() {
    ZQUserGameData* game = gameData();
    DefaultDialog* root = LayoutManager::getLayoutManager()->getRootDialog();
    if (!game || !root) return;
    ZQGuideData* guides = game->getZQGuideData();
    const engine::MenuCallback menu(this, &ZQPVPTournamentSelectMaterialMiddleDialog::menuCallback);
    if (guides->getCurGuideInfo().id == kPvpGuide && !guides->isComplete(kPvpGuide)) {
        guides->showGuidePopupNext(root, menu, this, kPvpGuide);
        return;
    }
    // The flag was set when the making was started and is cleared before showing, so the guide
    // appears once for it.
    if (m_bGuide) {
        m_bGuide = false;
        guides->showGuidePopup(root, menu, this, kAfterMakingGuide, 0);
        return;
    }
    if (!guides->enableTreasureGuide() || (guides->isComplete(kMakeGuide) && guides->isComplete(kCollectGuide))) return;
    const ZQUserCommonData* profile = game->getZQUserCommonData();
    std::vector<treasuremaking::GuideRow> rows;
    // Only the first kGuideRows rows are offered to the guide. The position in this vector equals
    // the row number, which pick.row relies on, so no row may be left out here.
    for (std::size_t row = 0; row < m_vecTreasure.size() && row < treasuremaking::kGuideRows; ++row) {
        const _ST_TREASURECARD_INFO& card = m_vecTreasure[row];
        treasuremaking::GuideRow guideRow;
        guideRow.openByMap = openByMap(card);
        guideRow.openState = m_vecOpenState[row];
        guideRow.allMaterialsOwned = allMaterialsOwned(card);
        guideRow.making = profile->getZQTreasureCardOnEnchantbyID(card.id) > 0;
        guideRow.ready = guideRow.making && profile->getZQTreasureCardCoolTimebyID(card.id) < 1;
        rows.push_back(guideRow);
    }
    const treasuremaking::GuidePick pick =
        treasuremaking::pickGuide(rows, guides->isComplete(kMakeGuide), guides->isComplete(kCollectGuide));
    // A negative row means that no card suits a guide. A valid row with guide 0 opens nothing and
    // is only traced.
    if (pick.row < 0) return;
    if (pick.guide != 0) {
        guides->showGuidePopup(root, menu, this, pick.guide, 0);
        // The guide's second step points at this card's row.
        _ST_GUIDEINFO guide = guides->getCurGuideInfo();
        // showGuidePopup may not have made the wanted guide the current one, and it may have fewer
        // than two steps, so both are checked. The info is a copy and has to be set back. Tags
        // count from 1: row 2 gives tag 3.
        if (guide.id == pick.guide && guide.steps.size() > 1) {
            guide.steps[1].tag = pick.row + 1;
            guides->setCurGuideInfo(guide);
        }
    }
    engine::trace::emit("treasure_guide", {{"row", pick.row}, {"guide", pick.guide}});
}

// The old mark is removed before m_nSelectedRow changes, because that number is the only way to
// find it. The row must lie within m_vecTreasure; menuCallback checks this before calling.
void ZQPVPTournamentSelectMaterialMiddleDialog::updateSelectSprite(int row) {
    screenkit::showChild(rowCell(m_nSelectedRow), kChosen, false);
    m_nSelectedRow = row;
    m_nSelectedTreasure = m_vecTreasure[static_cast<std::size_t>(row)].id;
    screenkit::showChild(rowCell(row), kChosen, true);
    engine::trace::emit("treasure_selected", {{"row", row}, {"treasure", m_nSelectedTreasure}});
}

void ZQPVPTournamentSelectMaterialMiddleDialog::updateMiddleDesBar() {
    const _ST_TREASURECARD_INFO* card = selectedInfo();
    if (!card) return;
    const _ST_AVATAR_SCRIPT& script = gameData()->getZQTheOtherCardData()->getZQCardScriptbyID(card->scriptId);
    // An id of 0 means there is no script for the card, and the bar keeps its former text.
    if (script.id == 0) return;
    engine::Node* bar = childByTag(kDescriptionBar);
    screenkit::setChildText(bar, 300, script.displayName);
    // The event's version of the text appears only when an event is on and the selected treasure
    // is the one it is for.
    const bool doubled = m_bEvent && m_nEventTreasure == m_nSelectedTreasure;
    screenkit::setChildText(bar, 301, doubled ? treasuremaking::eventHistory(script.history) : script.history);
}

// Fills the five slots for the selected treasure. Slot i uses three children of the panel: 200 + i
// for the picture, 210 + i shown along with it, and 330 + i for the owned count, so slot 2 has
// 202, 212 and 332.
void ZQPVPTournamentSelectMaterialMiddleDialog::updateBottomMaterialList() {
    const _ST_TREASURECARD_INFO* card = selectedInfo();
    engine::Node* panel = childByTag(kMaterialPanel);
    if (!card || !panel) return;
    ZQUserGameData* game = gameData();
    const ZQUserCommonData* profile = game->getZQUserCommonData();
    m_nFirstMaterial = card->materials[0];
    for (int i = 0; i < 5; ++i) {
        const int material = card->materials[i];
        const bool present = material > 0;
        screenkit::showChild(panel, 210 + i, present);
        screenkit::showChild(panel, 200 + i, present);
        if (!present) continue;
        const _ST_MATERIALCARD_INFO& info = game->getZQTheOtherCardData()->getZQMaterialCardInfobyID(material);
        if (auto* slot = child<TargetingSprite>(panel, 200 + i)) {
            // A material picture not fetched yet leaves the slot's own picture (full size) in its place.
            std::string picture = SafeFormat::format("ZQ/Image/%s", info.image);
            const bool shown = !info.image.empty() && slot->initWithFile(picture);
            if (!shown) {
                picture = layout::text(slot->getElement(), "src");
                slot->initWithFile(picture);
            } else {
                // These scales fit a fetched material picture into the slot; the slot's own
                // picture is used without them.
                slot->setScaleX(0.4f);
                slot->setScaleY(0.39f);
            }
            slot->setColor(profile->getIsHaveMaterialbyID(material) ? engine::Color3B{255, 255, 255} : kMissingTint);
            slot->SetTouchDuration(0.4f);
            // The slot index goes along so that targerSpriteCallback can find the material in the
            // selected card. It passes an index and not the material id, so the callback depends
            // on the selection at the time of the touch.
            slot->setData(i, picture, this, &ZQPVPTournamentSelectMaterialMiddleDialog::targerSpriteCallback);
        }
        screenkit::setChildText(panel, 330 + i,
                                profile->getIsHaveMaterialbyID(material)
                                    ? SafeFormat::format("%d", profile->getHaveMaterialCountbyID(material))
                                    : std::string());
    }
}

// Depends on the shields owned and on the selected treasure, so it runs after a sync, a change of
// selection and a purchase of shields.
void ZQPVPTournamentSelectMaterialMiddleDialog::updateBottomButton() {
    engine::Node* panel = childByTag(kShieldPanel);
    const std::int32_t shields = gameData()->getZQUserCommonData()->GetShieldItem();
    screenkit::setChildText(panel, 300, SafeFormat::format("%d", shields));
    screenkit::setChildText(panel, 301, screenkit::text("strShieldItemDes"));
    screenkit::enableButton(panel, 106, shieldsPlaceable());
    const _ST_TREASURECARD_INFO* card = selectedInfo();
    screenkit::enableButton(panel, 107,
                            card && gameData()->getZQUserCommonData()->getZQUsingShieldItemCountbyID(card->id) > 0);
}

// Shields need at least one in stock, a card open by map and a window that is open now. Too little
// time for a new making is no obstacle. The state is worked out afresh and not taken from
// m_vecOpenState, which may date from the last drawing of the row.
bool ZQPVPTournamentSelectMaterialMiddleDialog::shieldsPlaceable() const {
    const _ST_TREASURECARD_INFO* card = selectedInfo();
    if (!card || gameData()->getZQUserCommonData()->GetShieldItem() <= 0 || !openByMap(*card)) return false;
    const int state = checkTreasureCardOpen(card->id);
    return state == treasuremaking::kOpen || state == treasuremaking::kTooLittleTime;
}

// ---- Shields -----------------------------------------------------------------------------------

void ZQPVPTournamentSelectMaterialMiddleDialog::ShowShieldItemPopup(int mode) {
    // Starts a new count for buying or placing, with the shields in stock as input. m_shields
    // outlives the popup: the request and the handling of its answer read the count from it.
    m_shields = treasuremaking::ShieldCount::forMode(mode, gameData()->getZQUserCommonData()->GetShieldItem());
    const bool buying = m_shields.mode == treasuremaking::ShieldCount::kBuy;
    screenkit::openPopup(this, screenkit::PopupDescription("ZQPVPBuyShieldItemPopup.xml")
                                   .withText(screenkit::text(buying ? "strShieldItemBuyDes" : "strShieldItemUseDes"))
                                   .withHandler(engine::MenuCallback(
                                       this, &ZQPVPTournamentSelectMaterialMiddleDialog::menuBuyAndUsePopupCallback)));
    // The popup has to be open first, as updateShieldPopup looks it up on the first floor and does
    // nothing when it finds none.
    updateShieldPopup();
}

void ZQPVPTournamentSelectMaterialMiddleDialog::updateShieldPopup() {
    PopupDialog* popup = LayoutManager::getLayoutManager()->getPriorityPopupDialog(PRIORITY_1STFLOOR);
    if (!popup) return;
    // Lowering and raising are offered only within the limits of the count, so the buttons have to
    // be refreshed after each step.
    screenkit::enableButton(popup, 107, m_shields.canLower());
    screenkit::enableButton(popup, 108, m_shields.canRaise());
    screenkit::setChildText(popup, 301, SafeFormat::format("%d", m_shields.count));
    // When buying, the price shown is the count itself: one for each shield, so 3 shields read as
    // 3. When placing, a warning stands there instead.
    screenkit::setChildText(popup, 302, m_shields.mode == treasuremaking::ShieldCount::kBuy
                                            ? SafeFormat::format("%s : %d", screenkit::text("strNeedDragoneBall"),
                                                                 m_shields.count)
                                            : screenkit::text("strShieldItemUseWarning"));
    engine::trace::emit("treasure_shield_count", {{"mode", m_shields.mode},
                                                  {"count", m_shields.count},
                                                  {"minimum", m_shields.minimum},
                                                  {"maximum", m_shields.maximum}});
}

void ZQPVPTournamentSelectMaterialMiddleDialog::menuBuyAndUsePopupCallback(engine::Ref* sender) {
    // Removing the popup may drop the last reference to this dialog, so it holds itself until the
    // method ends.
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    ZQUserCommonData* profile = gameData()->getZQUserCommonData();
    switch (screenkit::actionOf(sender)) {
        // Lower and raise leave the popup open and only redraw it; nothing is sent before button
        // 106 is pressed.
        case 107: m_shields.lower(); updateShieldPopup(); return;
        case 108: m_shields.raise(); updateShieldPopup(); return;
        case kClose: layouts->removePriorityPopupDialog(this); return;
        case 106: break;
        default: return;
    }
    layouts->removePriorityPopupDialog(this);
    const _ST_TREASURECARD_INFO* card = selectedInfo();
    if (!card) return;
    if (m_shields.mode == treasuremaking::ShieldCount::kBuy) {
        screenkit::ReplyLadder::openWaitingPopup(this);
        NetworkManager::getNetworkManager()->req_pvp_buy_shielditem_soulstar(
            this, httpreply_selector(ZQPVPTournamentSelectMaterialMiddleDialog::res_pvp_buy_shielditem_soulstar),
            profile->GetPlayerUniqueNumber(), m_shields.count, profile->GetSecurityKey());
        return;
    }
    // The window may have closed while the popup was open, so the condition is tested again before
    // sending. The popup shown instead offers a sync, which brings the screen up to date.
    if (!shieldsPlaceable()) {
        screenkit::openPopup(this, screenkit::PopupDescription("ZQDefualtPopup.xml")
                                       .withText(screenkit::text("strShieldItemAddErr"))
                                       .withButton(105, kResync)
                                       .withHandler(engine::MenuCallback(
                                           this, &ZQPVPTournamentSelectMaterialMiddleDialog::menuPopupCallback)));
        return;
    }
    screenkit::ReplyLadder::openWaitingPopup(this);
    // The request carries both the number already placed, as this screen knows it, and the number
    // to add. kShieldsMiscounted is the refusal for a number that was shown wrongly.
    NetworkManager::getNetworkManager()->req_pvp_addshielditem(
        this, httpreply_selector(ZQPVPTournamentSelectMaterialMiddleDialog::res_pvp_addshielditem),
        profile->GetPlayerUniqueNumber(), card->id, profile->getZQUsingShieldItemCountbyID(card->id), m_shields.count,
        profile->GetSecurityKey());
}

void ZQPVPTournamentSelectMaterialMiddleDialog::res_pvp_buy_shielditem_soulstar(CCHttpData* reply) {
    const screenkit::ReplyResult result = screenkit::ReplyLadder("pvp_buy_shielditem_soulstar")
                                              .withCodeText({kShieldsUnpaid, "strBuyShieldErr", nullptr, nullptr})
                                              .run(this, reply);
    if (!result.ok()) return;
    // The answer holds new totals and not differences, so they replace the stored values, and a
    // key that is absent leaves its value alone. Redrawing the shield panel is enough here; no
    // sync follows.
    ZQUserCommonData* profile = gameData()->getZQUserCommonData();
    if (JsonRead::has(result.value, "slSoulCount"))
        profile->SetRazideRadeCount(JsonRead::integer(result.value, "slSoulCount"));
    // The key is written with a small "i" here, unlike "ssShieldItem" in the sync answer; the two
    // are not interchangeable.
    if (JsonRead::has(result.value, "ssShielditem"))
        profile->SetShieldItem(JsonRead::integer(result.value, "ssShielditem"));
    updateBottomButton();
    engine::trace::emit("treasure_shields", {{"owned", profile->GetShieldItem()},
                                             {"premium", profile->GetRazideRadeCount()}});
}

void ZQPVPTournamentSelectMaterialMiddleDialog::res_pvp_addshielditem(CCHttpData* reply) {
    const std::function<void()> resync = [this] { sendSync(true); };
    // Copied so that the refusal text names the number that was asked for, next to the count the
    // server reports.
    const int asked = m_shields.count;
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("pvp_addshielditem_new")
            .withCodeText({kShieldsMiscounted, "strShieldItemAddResult",
                           [asked](const Json::Value& v) {
                               return std::vector<screenkit::TextArgument>{
                                   std::int64_t{asked}, std::int64_t{JsonRead::integer(v, "shielditemcount")}};
                           },
                           resync})
            .withCodeText({kShieldsRefused, "strShieldItemAddErr", nullptr, resync})
            .withCodeText({kShieldsUnpaid, "strShieldItemAddErr", nullptr, resync})
            .run(this, reply);
    // The number placed on the card is not taken from this answer. A fresh sync brings it,
    // together with the remaining stock, and keeps the treasure selected.
    if (result.ok()) sendSync(true);
}

// Events outside 1 to 4 are left to others by answering false. Event 3 shows the material's
// details, event 2 goes on to the fight for it, and 1 and 4 are taken without doing anything.
bool ZQPVPTournamentSelectMaterialMiddleDialog::targerSpriteCallback(int event, int slot, float, float) {
    if (event < 1 || event > 4) return false;
    if (event == 3) {
        ShowMaterialCardInfo(slot);
        return true;
    }
    const _ST_TREASURECARD_INFO* card = selectedInfo();
    if (event != 2 || !card || slot < 0 || slot > 4) return true;
    const int material = card->materials[slot];
    // m_nSelectedRow is a valid index here because selectedInfo has just answered with a card, and
    // both lists have the same length. A closed or level-locked treasure leads to no fight, while
    // one with too little time left still does.
    const int state = m_vecOpenState[static_cast<std::size_t>(m_nSelectedRow)];
    if (material < 1 || state == treasuremaking::kClosed || state == treasuremaking::kLevelLocked) return true;
    const ZQUserCommonData* profile = gameData()->getZQUserCommonData();
    const bool ready = profile->getZQTreasureCardOnEnchantbyID(card->id) > 0 &&
                       profile->getZQTreasureCardCoolTimebyID(card->id) < 1;
    // A treasure that is ready with all materials in hand should be collected first, so the press
    // brings a message and not the list of opponents.
    if (ready && allMaterialsOwned(*card)) {
        screenkit::openPopup(this, screenkit::PopupDescription("ZQDefualtPopup.xml")
                                       .withText(screenkit::text("strTreasureErr2"))
                                       .withButton(105, kClose)
                                       .withHandler(engine::MenuCallback(
                                           this, &ZQPVPTournamentSelectMaterialMiddleDialog::menuPopupCallback)));
        return true;
    }
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    // The parameter is the material id alone as decimal text, for example "12" for material 12.
    // Without ":OPPONENT" behind it the next screen asks the server for the players who hold the
    // material.
    layouts->changeMainMenuMiddleLayout(getMainMenuDialog(), layouts->getMainMiddleXmlDocWithFile(kEnemyListLayout),
                                        SafeFormat::format("%d", material).c_str());
    return true;
}

// One popup serves both questions: with no making it asks to start one, with a finished making it
// asks to collect. While a making runs the press does nothing, although its action picture is
// visible.
void ZQPVPTournamentSelectMaterialMiddleDialog::ShowTreasureCompletePopup() {
    const _ST_TREASURECARD_INFO* card = selectedInfo();
    if (!card) return;
    const ZQUserCommonData* profile = gameData()->getZQUserCommonData();
    const bool making = profile->getZQTreasureCardOnEnchantbyID(card->id) > 0;
    const bool ready = making && profile->getZQTreasureCardCoolTimebyID(card->id) < 1;
    if (making && !ready) return;
    // The cards are chosen when the question opens and kept in m_victims. Starting and collecting
    // both send this list, and after collecting the same cards are removed from the profile.
    m_victims = treasuremaking::chooseMaterials(*card, profile->GetListTreasureMaterialCard());
    const _ST_AVATAR_SCRIPT& script = gameData()->getZQTheOtherCardData()->getZQCardScriptbyID(card->scriptId);
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    // The id put on button 106 decides what menuPopupCallback does: kCollect or kStartMaking.
    screenkit::openPopup(
        this, screenkit::PopupDescription("ZQDefualtPopup2.xml")
                  .withText(SafeFormat::format(screenkit::text(ready ? "TreasurePirzeClick" : "TreasureEnchantClick"),
                                               script.name))
                  .withButton(106, ready ? kCollect : kStartMaking)
                  .withHandler(engine::MenuCallback(this, &ZQPVPTournamentSelectMaterialMiddleDialog::menuPopupCallback)));
}

// Receives the buttons of the message popups, the make and collect question and the sync refusals;
// the shield count popup has its own handler. The button's id alone selects the action.
void ZQPVPTournamentSelectMaterialMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    // Several branches remove the popup or change the layout, which may release this dialog while
    // the method is still running.
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    const int id = screenkit::actionOf(sender);
    ZQUserGameData* game = gameData();
    if (!game) return;
    ZQUserCommonData* profile = game->getZQUserCommonData();
    switch (id) {
        case kClose: layouts->removePriorityPopupDialog(this); return;
        case kBack:
            layouts->removePriorityPopupDialog(this);
            layouts->changeMainMenuMiddleLayout(getMainMenuDialog(),
                                                layouts->getMainMiddleXmlDocWithFile(layout::text(getElement(), "backtarget")),
                                                nullptr);
            return;
        case kStartMaking:
            layouts->removePriorityPopupDialog(this);
            // The after-making guide is due when the make guide is done and this one is not. It is
            // only noted here, and ShowGuidePopup shows it once the server has confirmed the
            // making.
            if (game->getZQGuideData()->isComplete(kMakeGuide) && !game->getZQGuideData()->isComplete(kAfterMakingGuide))
                m_bGuide = true;
            screenkit::ReplyLadder::openWaitingPopup(this);
            // Set before sending, so that res_syncdata_new can tell the answer to a started making
            // from an ordinary sync and schedule the alarms.
            m_bMakingStarted = true;
            NetworkManager::getNetworkManager()->req_treasurecard_enchant_begin(
                this, httpreply_selector(ZQPVPTournamentSelectMaterialMiddleDialog::res_syncdata_new),
                profile->GetPlayerUniqueNumber(), m_victims, profile->GetSecurityKey());
            return;
        case kResync:
            layouts->removePriorityPopupDialog(this);
            sendSync(true);
            return;
        case kCollect:
            layouts->removePriorityPopupDialog(this);
            screenkit::ReplyLadder::openWaitingPopup(this);
            NetworkManager::getNetworkManager()->req_treasurecard_enchant(
                this, httpreply_selector(ZQPVPTournamentSelectMaterialMiddleDialog::res_treasurecard_enchant),
                profile->GetPlayerUniqueNumber(), m_victims, profile->GetSecurityKey());
            return;
        default: return;
    }
}

// Takes the answer to collecting. The profile is brought up to date first and the result layout
// opened last, since that leaves this screen.
void ZQPVPTournamentSelectMaterialMiddleDialog::res_treasurecard_enchant(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("treasurecard_enchant")
            .withCodeText({kSyncCodes[0], "strSyncData", nullptr, [this] { sendSync(true); }})
            .withCodeText({kSyncCodes[1], "strSyncData", nullptr, [this] { sendSync(true); }})
            .run(this, reply);
    if (!result.ok()) return;
    ZQUserGameData* game = gameData();
    if (!game) return;
    ZQUserCommonData* profile = game->getZQUserCommonData();
    game->setDoubleValue(kLastPlayKey, static_cast<double>(profile->GetCurrentDeviceTimeToServerTime()));
    // The five cards used are gone.
    std::vector<_ST_AVATAR> kept;
    for (const _ST_AVATAR& card : profile->GetListTreasureMaterialCard()) {
        bool used = false;
        // A victim of 0 stands for no card and is skipped; otherwise it would match a card whose
        // unique number is 0.
        for (long long victim : m_victims) used = used || (victim != 0 && victim == card.uniqueNumber);
        if (!used) kept.push_back(card);
    }
    profile->SetListTreasureMaterialCard(kept);
    if (const _ST_TREASURECARD_INFO* card = selectedInfo(); card && treasuremaking::sendsTreasureEvent(*card))
        CCAdjust::shareds_psharedAdjust()->send_ADJUST_TREASURE();
    game->getZQTheOtherCardData()->setBackIsETCTreasureList(false);
    engine::trace::emit("treasure_collected", {{"treasure", m_nSelectedTreasure}, {"materials", static_cast<int>(kept.size())}});
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    DefaultDialog* root = layouts->getRootDialog();
    // The body is copied by its size, because the bytes need not end in a null while the layout's
    // parameter has to. The result screen gets the server's whole answer and reads it for itself.
    const std::string body = reply ? std::string(reply->bytes(), static_cast<std::size_t>(reply->size())) : std::string();
    layouts->changeMainMenuMiddleLayout(getMainMenuDialog(), layouts->getMainMiddleXmlDocWithFile(kResultLayout),
                                        body.c_str());
    // The bars are hidden after the layout change, through the root dialog fetched before it, so
    // no member of this dialog is used once the screen has been replaced.
    for (int bar : {kBottomBar, kTopBar})
        if (engine::Node* node = root ? root->childByTag(bar) : nullptr) node->setVisible(false);
}
