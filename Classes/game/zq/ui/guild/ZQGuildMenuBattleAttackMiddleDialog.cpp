/*
 * Runs the guild war screen, from the live fight over the castle's gates to the final result. Each
 * reply to requestInfo rebuilds the gates, points and dates, and schedule_CoolTimeTimer counts
 * down from these and asks again when the refresh count runs out. When a countdown reaches zero,
 * warOver leads through a popup to the end call, then to the war log, and readFinalState fills the
 * same members from that log. The chosen gate and the flags for a trip to a fight or the team
 * editor live in the shared guild data, because they must outlast this dialog.
 */
#include "game/zq/ui/guild/ZQGuildMenuBattleAttackMiddleDialog.h"

#include <algorithm>
#include <utility>

#include "engine/LabelTTF.h"
#include "engine/NotificationCenter.h"
#include "engine/Trace.h"
#include "game/zq/data/GuildWarRules.h"
#include "game/zq/data/MainMenuEnv.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/chat/SimpleChatCell.h"
#include "game/zq/ui/chat/ZqChat.h"
#include "game/zq/ui/guild/GuildScreen.h"
#include "game/zq/ui/kit/MainMenuFrame.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "manager/SoundManager.h"
#include "network/CCAsyncHttp.h"
#include "platform/JsonRead.h"
#include "platform/Timer.h"
#include "uicontrol/ZQTableView.h"

using screenkit::text;

namespace {

constexpr const char* kBattleMusic = "ZQ/Sound/ZQ_BGM_GUILDBATTLE.mp3";
// A bound on the gate occupants a reply may list (a castle has a handful of gates).
constexpr Json::ArrayIndex kMostOccupants = 64;

}  // namespace

ZQGuildMenuBattleAttackMiddleDialog::ZQGuildMenuBattleAttackMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)),
      m_moveRandom(static_cast<long>(Timer::getCurTime())) {
    // The rules of the war are copied once for the life of the screen. Without guild data these
    // members are not set here.
    if (ZQGuildData* guild = guildscreen::guildData()) {
        m_nWinPoints = guild->getGuildBattlePVPWinBattlePoint();
        m_nLosePoints = guild->getGuildBattlePVPLoseBattlePoint();
        m_nBonusStepMinutes = guild->getAttackGuildWinGoodsBonusDecreasePercentMinutes();
        m_nBonusStepPercent = guild->getAttackGuildWinGoodsBonusDecreasePercent();
        m_vecOccupyPoints = guild->getGuildOccupyPointInfo();
        // menuCallback sets this flag when the player leaves for the team editor; a new war screen
        // means that trip is over.
        guild->setBattleGuildGotoTeamChange(false);
    }
    // Each observer added here has its removal in the destructor; a new one needs both.
    engine::NotificationCenter& notices = engine::NotificationCenter::instance();
    notices.addObserver(this, &ZQGuildMenuBattleAttackMiddleDialog::callback_TV_ClickCell, SimpleChatCell::kClickNotice);
    notices.addObserver(this, &ZQGuildMenuBattleAttackMiddleDialog::callback_TV_EndofTouch, ZQTableView::kEndOfTouch);
    SoundManager::getSoundManager()->playBGM(kBattleMusic, 0.5f, true);
}

ZQGuildMenuBattleAttackMiddleDialog::~ZQGuildMenuBattleAttackMiddleDialog() {
    // The notification center outlives this dialog, so a registration left behind would call into
    // a destroyed object.
    engine::NotificationCenter& notices = engine::NotificationCenter::instance();
    notices.removeObserver(this, SimpleChatCell::kClickNotice);
    notices.removeObserver(this, ZQTableView::kEndOfTouch);
    guildwarscreen::WarChatPanel::removeSpacers();
}

DefaultDialog* ZQGuildMenuBattleAttackMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQGuildMenuBattleAttackMiddleDialog(std::move(args)));
}

engine::MenuCallback ZQGuildMenuBattleAttackMiddleDialog::popups() {
    return engine::MenuCallback(this, &ZQGuildMenuBattleAttackMiddleDialog::menuPopupCallback);
}

void ZQGuildMenuBattleAttackMiddleDialog::updateData(const std::string&) {
    // The flag is used up here: m_bReturning remembers it for the next battle info, and clearing
    // it keeps a later visit to the screen from counting as a return from a fight.
    if (ZQGuildData* guild = guildscreen::guildData(); guild && guild->getBattleGuildPVP()) {
        m_bReturning = true;
        guild->setBattleGuildPVP(false);
    }
    screenkit::showBars(false);
    // The whole screen: the field from the window's bottom edge, the information above it.
    if (engine::Node* parent = this->parent()) {
        // The window's corner is turned into the parent's coordinates, then moved by the anchor's
        // share of the scaled size, because a node's position is that of its anchor. With anchor x
        // 0.5, width 640 and scale 1, the position lies 320 right of the corner, so the left edge
        // meets it.
        const engine::Vec2 bottomLeft = parent->convertToNodeSpace(engine::Vec2(0, 0));
        const engine::Size size = contentSize();
        setPosition(engine::Vec2(bottomLeft.x + anchorPoint().x * size.width * scaleX(),
                                 bottomLeft.y + anchorPoint().y * size.height * scaleY()));
    }
    // With the anchor at the bottom centre, the background grows upwards and to both sides from
    // its position.
    if (engine::Node* background = childByTag(200)) background->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    startFieldAnimations();
    engine::Node* field = childByTag(kFieldGroup);
    // The input is the edit box and its send button; the field's picture 200 is its flag, which
    // stays up while the input is open.
    m_chat.start(field ? field->childByTag(kChatHolder) : nullptr, field, {47900, kChatSend});
    // Reconnects only if a chat exists and has lost its connection; a live one is left as it is.
    if (ZqChat* chat = ZqChat::current(); chat && !chat->isConnected())
        MainMenuEnv::current().connectToChatSrv(true, 0, nullptr);
    schedule(&ZQGuildMenuBattleAttackMiddleDialog::schedule_StartMoveAnimation, 5.0f);
    // The gates, points and dates come with this reply, so until then the screen has no war data
    // of its own to draw.
    requestInfo();
}

void ZQGuildMenuBattleAttackMiddleDialog::requestInfo() {
    // Shared by the first load, the refresh button, the refresh popup and the timer, so they all
    // end in the same reply handler.
    guildwarscreen::requestBattleInfo(this, this,
                                      httpreply_selector(ZQGuildMenuBattleAttackMiddleDialog::res_guild_battle_info));
}

int ZQGuildMenuBattleAttackMiddleDialog::attackGuild() const {
    ZQGuildData* guild = guildscreen::guildData();
    if (!guild) return 0;
    // The side comes from the player's own status, and every status other than kAttacking is taken
    // as defending. With own guild 12 and enemy 30, attacking gives 12 here and 30 from
    // defenseGuild(); defending swaps the two. The enemy's number is filled by reading the war
    // info, so it has to be read first.
    return guild->getBattleStatus() == guildwar::kAttacking ? guild->getGuildUniqueNumber() : m_stInfo.enemyGuildUnique;
}

int ZQGuildMenuBattleAttackMiddleDialog::defenseGuild() const {
    ZQGuildData* guild = guildscreen::guildData();
    if (!guild) return 0;
    return guild->getBattleStatus() == guildwar::kAttacking ? m_stInfo.enemyGuildUnique : guild->getGuildUniqueNumber();
}

bool ZQGuildMenuBattleAttackMiddleDialog::heldByAttacker(const _ST_GUILDALLIANCE& occupant) const {
    return occupant.guildUnique == attackGuild();
}

void ZQGuildMenuBattleAttackMiddleDialog::res_guild_battle_info(CCHttpData* reply) {
    // The ladder's own result check is off because slResult has meanings of its own here: no war,
    // war found, or an error whose text is looked up by its code.
    const screenkit::ReplyResult result = screenkit::ReplyLadder("guild_battle_info")
                                              .withoutResultCheck()
                                              .withRetag(kToWarInfo)
                                              .withHandler(popups())
                                              .run(this, reply);
    ZQGuildData* guild = guildscreen::guildData();
    if (!result.ok() || !guild) return;
    // Reset only by a good reply; after a failed one the count stays where it was and the timer
    // may ask again.
    m_nRefreshCount = kRefreshTicks;
    // Cleared before the list is read, so a gate that is no longer held does not keep its old
    // occupant.
    m_mapGates.clear();
    m_nChosenGate = guild->getSelectedGateNumber();
    const std::int64_t code = JsonRead::int64(result.value, "slResult");
    // No war means two things. A player back from a fight has missed the end, so the popup leads
    // on to the war log; anyone else is sent to the war info screen.
    if (code == guildwarscreen::kNoWar) {
        guild->setBattleStatus(guildwar::kNoWar);
        guildscreen::showMessage(this, text(m_bReturning ? "strGetGuildBattleResult" : "NoGuildBattleNow"), popups(),
                                 m_bReturning ? kFetchWarLog : kToWarInfo);
        return;
    }
    if (code != guildwarscreen::kWarFound) {
        guildscreen::showMessage(this, screenkit::codeTextOf("ErrorCode", {code}), popups(), kToWarInfo);
        return;
    }
    const Json::Value& info = JsonRead::object(JsonRead::member(result.value, "info"));
    const std::int64_t now = guildwarscreen::now();
    // A war that is found but has a start date in the future is treated like no war, and none of
    // the points or gates below are read.
    if (JsonRead::has(info, "dtBattleStartDate") && guildwar::dateOf(info, "dtBattleStartDate") > now) {
        guildscreen::showMessage(this, text("NoGuildBattleNow"), popups(), kToWarInfo);
        return;
    }
    // Worked out afresh by the loop below, which sets it again if the player is among the
    // occupants.
    m_bHoldsGate = false;
    // These are starting values: the loop below adds what each present occupant has earned for the
    // time at the gate. Fields missing from the reply leave the old value.
    if (JsonRead::has(info, "slAttackGuildOccupyPoint")) m_nAttackPoints = JsonRead::integer(info, "slAttackGuildOccupyPoint");
    if (JsonRead::has(info, "slDefenseGuildOccupyPoint")) m_nDefensePoints = JsonRead::integer(info, "slDefenseGuildOccupyPoint");
    if (JsonRead::has(info, "slBattlePoint")) m_nMyBattlePoints = JsonRead::integer(info, "slBattlePoint");
    const int myGuild = guild->getGuildUniqueNumber();
    const int side = guildwar::readWarInfo(info, myGuild, m_stInfo);
    // The stored status is left alone when the side cannot be told from the info.
    if (side != guildwar::kNoWar) guild->setBattleStatus(static_cast<std::uint8_t>(side));
    const int attacker = JsonRead::integer(info, "slAttackGuildUniqueNumber");
    const int me = guildwarscreen::myPlayer();
    const Json::Value& tactics = JsonRead::array(JsonRead::member(result.value, "tactics"));
    for (Json::ArrayIndex i = 0; i < tactics.size() && i < kMostOccupants; ++i) {
        if (!tactics[i].isObject()) continue;
        _ST_GUILDALLIANCE occupant = guildwar::readOccupant(tactics[i]);
        // Points are counted from the time the gate was taken, with the war's start and end passed
        // in as well, so readWarInfo must have filled those dates before this loop.
        const guildwar::Accrual accrual = guildwar::accrue(
            m_vecOccupyPoints, guildwar::occupationSeconds(now, occupant.occupyDate, m_stInfo.startDate, m_stInfo.endDate));
        // A reference to one of the two totals: an occupant from the attacking guild adds to the
        // attack points, everyone else to the defence points.
        std::int32_t& sideTotal = occupant.guildUnique == attacker ? m_nAttackPoints : m_nDefensePoints;
        sideTotal = guildwar::addPoints(sideTotal, accrual.points);
        // The record for a gate is created on first use and, unlike m_mapGates, is not cleared
        // with each reply, so it can carry the gate's step from one refresh to the next.
        occupant.reachedStep = guildwar::reachStep(m_mapGateRecords[occupant.gateNumber], occupant.occupyDate, accrual.ticks,
                                                   m_vecOccupyPoints.size());
        if (occupant.playerUnique == me) {
            m_bHoldsGate = true;
            m_nMyBattlePoints = guildwar::addPoints(m_nMyBattlePoints, accrual.points);
        }
        // Tells how the fight over the chosen gate turned out by who holds it now: 2 for the
        // player, 1 for a guild mate, 3 for anyone else. Clearing m_bReturning makes this happen
        // once, not at each refresh.
        if (m_bReturning && occupant.gateNumber == m_nChosenGate) {
            m_bReturning = false;
            m_nPendingOccupy = occupant.playerUnique == me ? 2 : occupant.guildUnique == myGuild ? 1 : 3;
        }
        m_mapGates[occupant.gateNumber] = occupant;
    }
    if (JsonRead::has(info, "ssPVPStaminaNeed")) m_nStaminaNeed = JsonRead::integer(info, "ssPVPStaminaNeed");
    if (JsonRead::has(info, "sl64GuildBattleLogUniqueNumber"))
        guild->setGuildBattleLogUniqueNumber(JsonRead::text(info, "sl64GuildBattleLogUniqueNumber"));
    if (JsonRead::has(info, "ucDefenseGuildCastleLevel"))
        m_stInfo.gateCount = guild->getCastleGateCount(JsonRead::integer(info, "ucDefenseGuildCastleLevel"));
    // A missing date becomes 0, which the timer reads as no full occupation. The flag is raised
    // only when the date differs from the last one, so refreshes that repeat the same date do not
    // raise it again.
    const std::int64_t full = JsonRead::has(info, "dtCompletelyOccupationDate") ? guildwar::dateOf(info, "dtCompletelyOccupationDate") : 0;
    if (JsonRead::has(info, "dtCompletelyOccupationDate") && full != m_tFullOccupation) m_bFullOccupationSeen = true;
    m_tFullOccupation = full;
    if (JsonRead::has(info, "ucPosition")) guild->setPosition(JsonRead::uint8(info, "ucPosition"));
    updateBattleUI();
}

void ZQGuildMenuBattleAttackMiddleDialog::schedule_CoolTimeTimer(float) {
    ZQGuildData* guild = guildscreen::guildData();
    const std::int64_t now = guildwarscreen::now();
    // An end date of 0 means no war data yet, and then the refresh count does not run either.
    if (m_stInfo.endDate > 0) {
        const std::int64_t left = std::max<std::int64_t>(0, m_stInfo.endDate - now);
        drawCountdown(303, left, 60);
        refreshCurBonusMaterial();
        // Returning here keeps the second countdown from calling warOver again in the same run,
        // and keeps a refresh from being requested for a finished war.
        if (left == 0) {
            warOver();
            return;
        }
        --m_nRefreshCount;
    }
    engine::Node* info = childByTag(kInfoGroup);
    if (m_tFullOccupation <= 0) {
        screenkit::setChildText(info, 304, "");
        screenkit::showChild(info, 211, false);
    } else {
        screenkit::showChild(info, 211, true);
        const std::int64_t seconds = guild ? guild->getGuildCompletelyOccupationSeconds() : 0;
        // The date marks the start of the full occupation, and the war ends once it has lasted the
        // set seconds. With date 1000 and 300 seconds, 50 are left at 1250, and at 1400 the
        // negative result is held at 0, which ends the war.
        const std::int64_t left = std::max<std::int64_t>(0, m_tFullOccupation + seconds - now);
        drawCountdown(304, left, 10);
        if (left == 0) {
            warOver();
            return;
        }
    }
    // A popup only delays the refresh: the count goes on falling below zero, and the first run
    // without a popup sends the request.
    if (m_nRefreshCount <= 0 && !priorityPopupOpen()) requestInfo();
}

void ZQGuildMenuBattleAttackMiddleDialog::drawCountdown(int tag, std::int64_t left, std::int64_t redAt) {
    auto* label = screenkit::child<engine::LabelTTF>(childByTag(kInfoGroup), tag);
    if (!label) return;
    label->setString(guildwar::countdownText(left));
    const engine::Color3B red(255, 0, 0);
    const bool turnsRed = left <= redAt;
    // The label's present colour serves as the memory of the last state, so the trace is written
    // once at the change. With redAt 60, 61 is white, 60 turns red and is traced, and 59 stays red
    // without a trace.
    const bool wasRed = label->color().r == red.r && label->color().g == red.g && label->color().b == red.b;
    label->setColor(turnsRed ? red : engine::Color3B(255, 255, 255));
    if (turnsRed && !wasRed) engine::trace::emit("guild_war_countdown_red", {{"label", tag}, {"left", left}});
}

void ZQGuildMenuBattleAttackMiddleDialog::warOver() {
    // Stopped first, otherwise the next run would find zero seconds left and open the message
    // again.
    unschedule(&ZQGuildMenuBattleAttackMiddleDialog::schedule_CoolTimeTimer);
    stopAllActions();
    engine::trace::emit("guild_war_over", {});
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    // The countdown is only the client's view. The button sends the end call, and the server's
    // answer decides whether the war is really over.
    guildscreen::showMessage(this, text("strGetGuildBattleResult"), popups(), kEndCall);
}

bool ZQGuildMenuBattleAttackMiddleDialog::priorityPopupOpen() const {
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    // Each floor is asked separately, so a popup on any one of them is enough to hold back the
    // refresh.
    for (int floor : {PRIORITY_1STFLOOR, PRIORITY_2NDFLOOR, PRIORITY_3RDFLOOR, PRIORITY_4THFLOOR, PRIORITY_5THFLOOR})
        if (layouts->getPriorityPopupDialog(floor)) return true;
    return false;
}

void ZQGuildMenuBattleAttackMiddleDialog::refreshCurBonusMaterial() {
    ZQGuildData* guild = guildscreen::guildData();
    // The shrinking bonus is shown for the attacking side; for a defender the label is left alone.
    if (!guild || guild->getBattleStatus() != guildwar::kAttacking) return;
    // Computed from the start date each time rather than lowered step by step, so a missed timer
    // run or a late entry to the screen cannot make it drift.
    const int percent =
        guildwar::bonusPercent(guildwarscreen::now(), m_stInfo.startDate, m_nBonusStepMinutes, m_nBonusStepPercent);
    screenkit::setChildText(childByTag(kInfoGroup), 302,
                            std::to_string(guildwar::bonusGoods(percent, m_stInfo.bonusGoods)));
}

ZQGuildMenuBattleAttackMiddleDialog::GateTouch ZQGuildMenuBattleAttackMiddleDialog::gateTouchOf(
    const _ST_GUILDALLIANCE* occupant, int myPlayer, int myGuild, bool holdsGate) {
    // The order matters: the player's own gate also belongs to the player's guild, so it must be
    // tested before GuildMate. A null occupant is a free gate. With player 7 of guild 12, a gate
    // held by player 9 of guild 12 gives GuildMate; one held by guild 30 gives Attack, or
    // HoldingAnother if the player already holds a gate.
    if (occupant && occupant->playerUnique == myPlayer) return GateTouch::AlreadyMine;
    if (occupant && occupant->guildUnique == myGuild) return GateTouch::GuildMate;
    return holdsGate ? GateTouch::HoldingAnother : GateTouch::Attack;
}

bool ZQGuildMenuBattleAttackMiddleDialog::targerSpriteCallback(int event, int id, float, float) {
    // Event 1 is answered with true but changes nothing; the gate is chosen at event 2, and other
    // events are declined.
    if (event == 1) return true;
    if (event != 2) return false;
    m_nChosenGate = id;
    // The choice is also stored in the guild data, because each battle info reply reads
    // m_nChosenGate back from there. It is stored as 8 bits, so gate ids must stay within 0 to
    // 255.
    if (ZQGuildData* guild = guildscreen::guildData()) guild->setSelectedGateNumber(static_cast<std::uint8_t>(id));
    checkDefenceTower();
    return true;
}

void ZQGuildMenuBattleAttackMiddleDialog::checkDefenceTower() {
    // Uses find rather than the index operator, which would add an empty occupant for a free gate
    // to the map.
    auto it = m_mapGates.find(m_nChosenGate);
    const GateTouch touch = gateTouchOf(it == m_mapGates.end() ? nullptr : &it->second, guildwarscreen::myPlayer(),
                                        guildwarscreen::myGuild(), m_bHoldsGate);
    // Indexed by the value of GateTouch, so the order of the names must match the enum's.
    static const char* const kNames[] = {"already_mine", "guild_mate", "attack", "holding_another"};
    engine::trace::emit("guild_war_gate_touch", {{"gate", m_nChosenGate}, {"outcome", kNames[static_cast<int>(touch)]}});
    switch (touch) {
        case GateTouch::AlreadyMine:
        // A player can hold one gate at a time, so touching the own gate and touching another
        // while holding one get the same answer.
        case GateTouch::HoldingAnother:
            screenkit::sound(screenkit::kErrorSound);
            playOccupyEffect("GuildBattleAlreadyMyOccupy", true, 1, 0.5f, 0.5f);
            return;
        case GateTouch::GuildMate:
            screenkit::sound(screenkit::kErrorSound);
            playOccupyEffect("GuildBattleMyGuildAllianceOccupy", true, 1, 0.5f, 0.5f);
            return;
        case GateTouch::Attack:
            showBattleTeamConfirm();
            return;
    }
}

void ZQGuildMenuBattleAttackMiddleDialog::showBattleTeamConfirm() {
    engine::trace::emit("guild_war_team_confirm", {{"gate", m_nChosenGate}, {"stamina", m_nStaminaNeed}, {"win_points", m_nWinPoints}, {"lose_points", m_nLosePoints}});
}

void ZQGuildMenuBattleAttackMiddleDialog::menuCallback(engine::Ref* sender) {
    const int id = screenkit::actionOf(sender);
    switch (id) {
        case kToWarMenu:
            // Both ways out of the screen call restoreMenu before changing the dialog, as
            // updateData has hidden the bars.
            guildwarscreen::restoreMenu();
            changeMiddle(guildwarscreen::kWarMenu);
            return;
        case kToPartyEditor: {
            guildwarscreen::restoreMenu();
            ZQUserGameData* game = screenkit::gameData();
            if (!game) return;
            game->InitChangeTeamData();
            game->getZQUserCommonData()->isPVP(1);
            // Marks the trip to the team editor in the shared guild data, since this dialog is
            // replaced; the constructor clears it on the next visit.
            game->getZQGuildData()->setBattleGuildGotoTeamChange(true);
            changeMiddle(guildwarscreen::kTeamEditor);
            return;
        }
        case kRefresh:
            requestInfo();
            return;
        case kRecoverStamina:
            MainMenuEnv::current().showRecoverPVPEnergyPopup();
            return;
        case kChatSend: {
            engine::Node* field = childByTag(kFieldGroup);
            m_chat.send(field ? field->childByTag(47900) : nullptr);
            return;
        }
        default:
            return;
    }
}

void ZQGuildMenuBattleAttackMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    callBackPlaySound(screenkit::kButtonSound);
    const int id = screenkit::actionOf(sender);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    switch (id) {
        case kClose:
            // Every known id takes its popup down before going on. One left open would make
            // priorityPopupOpen() hold back the timer's refresh.
            layouts->removePriorityPopupDialog(this);
            return;
        case kToWarInfo:
            layouts->removePriorityPopupDialog(this);
            guildwarscreen::restoreMenu();
            changeMiddle(guildwarscreen::kWarInfo);
            return;
        case kRefreshPopup:
            layouts->removePriorityPopupDialog(this);
            requestInfo();
            return;
        case kFetchWarLog:
            layouts->removePriorityPopupDialog(this);
            requestWarLog();
            return;
        case kEndCall: {
            layouts->removePriorityPopupDialog(this);
            screenkit::ReplyLadder::openWaitingPopup(this);
            // The attacker goes first and the defender second, whichever side the player is on.
            NetworkManager::getNetworkManager()->req_guild_battle_end_call(
                this, httpreply_selector(ZQGuildMenuBattleAttackMiddleDialog::res_guild_battle_end_call), attackGuild(),
                defenseGuild());
            return;
        }
        default:
            return;
    }
}

void ZQGuildMenuBattleAttackMiddleDialog::requestWarLog() {
    ZQGuildData* guild = guildscreen::guildData();
    if (!guild) return;
    screenkit::ReplyLadder::openWaitingPopup(this);
    // The log's number was stored by the last battle info that carried one, so the log can still
    // be asked for when the server no longer reports a war.
    NetworkManager::getNetworkManager()->req_guild_battle_log(
        this, httpreply_selector(ZQGuildMenuBattleAttackMiddleDialog::res_guild_battle_result_newest),
        guild->getGuildUniqueNumber(), guild->getGuildBattleLogUniqueNumber());
}

void ZQGuildMenuBattleAttackMiddleDialog::res_guild_battle_end_call(CCHttpData* reply) {
    const screenkit::ReplyResult result = screenkit::ReplyLadder("guild_battle_end_call")
                                              .withoutResultCheck()
                                              .withRetag(kToWarInfo)
                                              .withHandler(popups())
                                              .run(this, reply);
    if (!result.ok()) return;
    const std::int64_t code = JsonRead::int64(result.value, "slResult");
    engine::trace::emit("guild_war_end_call", {{"result", code}});
    // Many members may see the countdown end at once. Whoever comes second gets kAlreadyEnded,
    // which is as good as kEnded: the result can be fetched.
    if (code == kEnded || code == kAlreadyEnded) {
        requestWarLog();
        return;
    }
    // The client's clock ran ahead of the server's decision, so the popup's button asks for the
    // battle info again instead of the log.
    if (code == kNotOver) {
        screenkit::openPopup(this, screenkit::PopupDescription(guildscreen::kMessagePopup)
                                       .withText(text("strGetGuildBattleNotEnd"))
                                       .withButton(105, kRefreshPopup)
                                       .withHandler(popups()));
        return;
    }
    guildscreen::showMessage(this, screenkit::codeTextOf("ErrorCode", {code}), popups(), kToWarInfo);
}

void ZQGuildMenuBattleAttackMiddleDialog::res_guild_battle_result_newest(CCHttpData* reply) {
    const screenkit::ReplyResult result = screenkit::ReplyLadder("guild_battle_log")
                                              .withoutResultCheck()
                                              .withRetag(kToWarInfo)
                                              .withHandler(popups())
                                              .run(this, reply);
    if (!result.ok()) return;
    // Set before readFinalState, which ends in updateBattleUI, so the redraw already runs in
    // result mode. The timer is stopped as well, as the log's past end date would lead straight
    // back to warOver.
    m_bResultMode = true;
    unschedule(&ZQGuildMenuBattleAttackMiddleDialog::schedule_CoolTimeTimer);
    readFinalState(result.value);
}

void ZQGuildMenuBattleAttackMiddleDialog::readFinalState(const Json::Value& reply) {
    ZQGuildData* guild = guildscreen::guildData();
    if (!guild) return;
    const int myGuild = guild->getGuildUniqueNumber();
    const int me = guildwarscreen::myPlayer();
    const Json::Value& tactics = JsonRead::array(JsonRead::member(reply, "BattleTacticsLog"));
    for (Json::ArrayIndex i = 0; i < tactics.size() && i < kMostOccupants; ++i) {
        if (!tactics[i].isObject()) continue;
        _ST_GUILDALLIANCE occupant = guildwar::readOccupant(tactics[i]);
        if (occupant.playerUnique == me) m_bHoldsGate = true;
        // Here the log's occupants are laid over the gates already known, without a clear. No
        // points are accrued either: the totals below are taken from the log as they stand.
        m_mapGates[occupant.gateNumber] = occupant;
    }
    const Json::Value& log = JsonRead::object(JsonRead::member(reply, "BattleLog"));
    if (JsonRead::has(log, "slAttackGuildOccupyPoint")) m_nAttackPoints = JsonRead::integer(log, "slAttackGuildOccupyPoint");
    if (JsonRead::has(log, "slDefenseGuildOccupyPoint")) m_nDefensePoints = JsonRead::integer(log, "slDefenseGuildOccupyPoint");
    const int side = guildwar::readWarInfo(log, myGuild, m_stInfo);
    if (side != guildwar::kNoWar) guild->setBattleStatus(static_cast<std::uint8_t>(side));
    if (JsonRead::has(log, "ucTotalGateNum")) m_stInfo.gateCount = JsonRead::integer(log, "ucTotalGateNum");
    if (JsonRead::has(log, "slAttackGuildBonusGoods")) m_stInfo.bonusGoods = JsonRead::integer(log, "slAttackGuildBonusGoods");
    // Follows the same rule as the live info: a changed date raises the flag, and a missing one
    // resets the date to 0.
    if (JsonRead::has(log, "dtCompletelyOccupationDate")) {
        const std::int64_t full = guildwar::dateOf(log, "dtCompletelyOccupationDate");
        if (full != m_tFullOccupation) m_bFullOccupationSeen = true;
        m_tFullOccupation = full;
    } else {
        m_tFullOccupation = 0;
    }
    const Json::Value& players = JsonRead::array(JsonRead::member(reply, "BattlePlayersLog"));
    // Looks for the player's own line and stops at the first match; a player who is not in the log
    // keeps the points last known.
    for (const Json::Value& line : players) {
        if (JsonRead::integer(line, "slPlayerUniqueNumber") != me) continue;
        m_nMyBattlePoints = JsonRead::integer(line, "slBattlePoint");
        break;
    }
    updateBattleUI();
    // Without a winner in the log, the final state is drawn but no result is announced.
    if (!JsonRead::has(log, "ucIsAttackGuildWin")) return;
    const int attacker = JsonRead::integer(log, "slAttackGuildUniqueNumber");
    // A log without the attacker's number is read as if the player's guild attacked.
    const bool mineAttacks = !JsonRead::has(log, "slAttackGuildUniqueNumber") || attacker == myGuild;
    const bool attackWon = JsonRead::integer(log, "ucIsAttackGuildWin") == 1;
    // The player wins when both answers agree. An attacker whose side won gives true == true; a
    // defender against a failed attack gives false == false, also a win; a defender who lost the
    // castle gives true == false.
    const bool won = attackWon == mineAttacks;
    screenkit::openPopup(this, screenkit::PopupDescription(guildscreen::kMessagePopup).withText("").withHandler(popups()));
    showGuildBattleResultEffect(won);
}

void ZQGuildMenuBattleAttackMiddleDialog::callback_TV_ClickCell(engine::Ref*) {
    // Reached through the notice registered in the constructor, not by a direct call; the sender
    // is not needed because the screen has a single chat panel.
    m_chat.touch();
}

// The table view's end-of-touch notice is passed on in the same way, so the panel learns of both
// the touch and its end.
void ZQGuildMenuBattleAttackMiddleDialog::callback_TV_EndofTouch(engine::Ref*) {
    m_chat.endOfTouch();
}
