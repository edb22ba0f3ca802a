/*
 * Lists the guild's missions, with one extra row at the end for resetting them, and carries a
 * mission from registration through its map to its reward. The guild data gives the missions and
 * the list reply adds their progress; both meet in m_mapMissions, while m_vecOrder says which
 * mission a row shows. A press stores the mission in m_nSelected, which later popups and replies
 * use to find it again, and m_nJumpMap keeps the map for the jump. Popup answers come together in
 * menuPopupCallback, which continues the chosen path or asks for the list again.
 */
#include "game/zq/ui/guild/ZQGuildMenuMissionMiddleDialog.h"

#include <utility>

#include "engine/Log.h"
#include "engine/Trace.h"
#include "game/zq/data/MainMenuEnv.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQMapInfoData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/guild/GuildResetFlow.h"
#include "game/zq/ui/guild/GuildScreen.h"
#include "game/zq/ui/guild/GuildSetScreen.h"
#include "game/zq/ui/kit/MainMenuFrame.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "network/CCHttpData.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/UnitTTF.h"
#include "uicontrol/cclistview/CCListView.h"
#include "uicontrol/cclistview/CCListViewCell.h"

namespace {

using screenkit::child;
using screenkit::gameData;
using screenkit::text;

// Tag of the button inside a mission's cell. It is also among the tags hidden at the start of a
// redraw, so updateCellData has to show it again afterwards.
constexpr int kMissionButton = 105;
// The mission type that has a map to go to; checkMoveDungeonPopup does nothing for other types.
constexpr int kMapMission = 1;
// The paid action whose soul-star price repeats a met mission.
constexpr int kRepeatPriceId = 28;

// One set of text keys for both ends of the reset: pressResetRow uses it when the row is pressed,
// applyReset when the reply is in.
const guildreset::Texts kResetTexts = {"strGuildInitMissionPositionError", "strGuildInitMissionMaxCountError",
                                       "strGuildInitMissionAsk",           "strGuildInitMissionAsk_noRollback",
                                       "strGuildInitMissionSuccess1",      "strGuildInitMissionSuccess2"};
// The shared reset code opens its popups with this screen's handler, so it must be told which of
// this screen's actions stand for confirming, the two shops and the reload. menuPopupCallback
// needs a case for each of the four.
const guildreset::Ids kResetIds = {ZQGuildMenuMissionMiddleDialog::kConfirmReset,
                                   ZQGuildMenuMissionMiddleDialog::kPremiumShop,
                                   ZQGuildMenuMissionMiddleDialog::kGameMoneyShop,
                                   ZQGuildMenuMissionMiddleDialog::kReloadAfterReset};

}  // namespace

DefaultDialog* ZQGuildMenuMissionMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQGuildMenuMissionMiddleDialog(std::move(args)));
}

ZQGuildMenuMissionMiddleDialog::ZQGuildMenuMissionMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    // The list starts with zero rows; res_guild_mission_list sets the real number.
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(0);
}

engine::MenuCallback ZQGuildMenuMissionMiddleDialog::popups() {
    return engine::MenuCallback(this, &ZQGuildMenuMissionMiddleDialog::menuPopupCallback);
}

void ZQGuildMenuMissionMiddleDialog::updateData(const std::string&) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiGuild_Mission", false);
    // The goods come from data already at hand, so they are shown before the request and need not
    // wait for the list.
    updateRemoteDlg();
    askList();
}

// The one way to load or refresh the list: on opening, after the reload actions, and after an
// acknowledged reset. Without game data it sends nothing and opens no waiting popup.
void ZQGuildMenuMissionMiddleDialog::askList() {
    ZQUserGameData* game = gameData();
    if (!game) return;
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_guild_mission_list(
        this, httpreply_selector(ZQGuildMenuMissionMiddleDialog::res_guild_mission_list),
        game->getZQGuildData()->getGuildUniqueNumber(), game->getZQUserCommonData()->GetPlayerUniqueNumber());
}

void ZQGuildMenuMissionMiddleDialog::updateRemoteDlg() { guildset::showPlayerGoods(); }

// Starts again from the guild data, so progress that earlier replies wrote into the rows is
// replaced. m_vecOrder follows the map's iteration order and must be rebuilt together with it,
// because a row number is turned into a mission through m_vecOrder and then looked up in
// m_mapMissions.
void ZQGuildMenuMissionMiddleDialog::setCurGuildMissionList() {
    m_mapMissions.clear();
    m_vecOrder.clear();
    ZQGuildData* guild = guildscreen::guildData();
    if (!guild) return;
    m_mapMissions = guild->getGuildMissions();
    for (const auto& [id, mission] : m_mapMissions) m_vecOrder.push_back(id);
}

void ZQGuildMenuMissionMiddleDialog::res_guild_mission_list(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("guild_mission_list")
            .withHandler(popups())
            .onJudged([this](const screenkit::ReplyResult& judged) {
                // Runs inside the ladder, so the missions are fresh before the entries below are
                // merged into them. A reply that is not an object leaves the present rows as they
                // are.
                if (judged.value.isObject()) setCurGuildMissionList();
            })
            .run(this, reply);
    if (!result.ok()) return;
    for (const Json::Value& entry : JsonRead::array(result.value, "list")) {
        if (!entry.isObject()) continue;
        // Entries are matched by mission id. An id the guild data does not have is skipped, so the
        // reply can update missions but not add any.
        const auto found = m_mapMissions.find(JsonRead::integer(entry, "slMissionID"));
        if (found == m_mapMissions.end()) continue;
        _ST_GUILDMISSIONS& mission = found->second;
        // An absent field keeps the value from the guild data instead of becoming 0.
        if (JsonRead::has(entry, "ucCheckReward")) mission.flags[kRewardTaken] = JsonRead::integer(entry, "ucCheckReward") > 0;
        if (JsonRead::has(entry, "ucConditionCheck")) mission.countReached = JsonRead::uint8(entry, "ucConditionCheck");
        // Worked out from the counts after they are updated, not read from the reply: 3 needed and
        // 3 reached is met, 3 needed and 2 reached is not. A mission that needs 0 is met at once.
        mission.flags[kConditionMet] = mission.conditionCount <= mission.countReached;
        // Being in the reply is what marks a mission as registered; there is no field for it. A
        // mission the reply leaves out keeps its flag from the guild data.
        mission.flags[kRegistered] = 1;
    }
    // An unreadable reset offer is logged and no more, so the missions are still shown.
    if (!guildaffairs::readResetOffer(JsonRead::member(result.value, "missioninitializeinfo"), true, m_offer))
        engine::Log::print(engine::LogLevel::Warn, "ZQGuildMenuMissionMiddleDialog", "%s function:%s line:%d",
                           __FILE__, __func__, __LINE__);
    engine::trace::emit("guild_mission_list", {{"missions", static_cast<int>(m_vecOrder.size())},
                                               {"rows", static_cast<int>(m_vecOrder.size()) + 1},
                                               {"resets_left", guildaffairs::resetsLeft(m_offer)},
                                               {"none_left", m_offer.noneLeft}});
    // Without missions the reset row is left out too: the message's button leads to the guild home
    // and no rows are shown.
    if (m_vecOrder.empty()) {
        guildscreen::showMessage(this, text("strNothing"), popups(), kGuildHome);
        return;
    }
    // One row more than there are missions: with 4 missions, rows 0 to 3 are missions and row 4 is
    // the reset row. updateCellData and menuCallback both rely on this.
    guildset::showRows(static_cast<int>(m_vecOrder.size()) + 1);
    // Asked after the rows are up, so the question stands over a filled list. Its yes comes back
    // as kAcknowledge, which sends the acknowledgement to the server.
    guildset::askAcknowledgement(this, popups(), result.value, "ucMissionInitializeNeed", "strGuildMissionInitAllow1",
                                 "strGuildMissionInitAllow2", kAcknowledge);
}

bool ZQGuildMenuMissionMiddleDialog::levelsAllow(const _ST_GUILDMISSIONS& mission) const {
    ZQGuildData* guild = guildscreen::guildData();
    return guild && guild->getGuildLevel() >= mission.guildLevelCondition &&
           guild->getGuildUpgradeLevel(kGuildUpgradeMission) >= mission.id;
}

void ZQGuildMenuMissionMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    updateCellData(cell, row);
}

void ZQGuildMenuMissionMiddleDialog::updateCellData(DefaultDialog* cell, int row) {
    const int missions = static_cast<int>(m_vecOrder.size());
    // A row equal to the number of missions is valid here, as it is the reset row; it must be
    // handled before m_vecOrder is indexed, which has no entry for it.
    if (!cell || row < 0 || row > missions) return;
    if (row == missions) {
        guildset::drawResetRow(cell, row, 207);
        return;
    }
    const auto found = m_mapMissions.find(m_vecOrder[static_cast<std::size_t>(row)]);
    ZQGuildData* guild = guildscreen::guildData();
    if (found == m_mapMissions.end() || !guild) return;
    const _ST_GUILDMISSIONS mission = found->second;
    screenkit::setChildText(cell, 300, mission.title);
    screenkit::setChildText(cell, 301, mission.text);
    screenkit::setChildText(cell, 302,
                            guildset::rewardsText(mission.rewardPlayer, mission.contributions, mission.rewardGuild));
    // The condition text is formatted first and then placed in front of the progress, so a mission
    // with 2 of 5 done ends in "(2/5)".
    screenkit::setChildText(cell, 303,
                            SafeFormat::format("%s (%d/%d)",
                                               SafeFormat::format(text("strMissionConditionText"), mission.conditionCount),
                                               mission.countReached, mission.conditionCount));
    // The two shortfalls are kept apart so that each condition label can show its own state; the
    // button further down needs both to be false.
    const bool guildShort = guild->getGuildLevel() < mission.guildLevelCondition;
    // The mission's id is also the mission upgrade level it needs: mission 4 needs level 4, and at
    // level 3 it is short.
    const bool missionShort = guild->getGuildUpgradeLevel(kGuildUpgradeMission) < mission.id;
    guildset::showCondition(cell, 304, SafeFormat::format(text("strGuildExHouseNeedLevel"), mission.guildLevelCondition), guildShort);
    guildset::showCondition(cell, 305, SafeFormat::format(text("strGuildNeedMissionLevel"), mission.id), missionShort);
    // A cell can be drawn again with another state, for example after a registration, so the
    // earlier marks are hidden first. Without this 200 and 201 would both stay visible.
    for (int tag : {200, 201, 202, 105, 106, 107}) screenkit::showChild(cell, tag, false);
    screenkit::showChild(cell, kMissionButton, true);
    screenkit::enableButton(cell, kMissionButton, true);
    // Gives the button the row as its tag, so that menuCallback can tell which mission was
    // pressed.
    if (auto* button = child<BaseButton>(cell, kMissionButton)) button->setTagCCMenuItem(row);
    const bool met = mission.flags[kConditionMet] != 0;
    bool enabled = false;
    if (met) {
        screenkit::showChild(cell, 202, true);
    } else {
        // An unmet mission shows 201 once it is registered and 200 before. Its button is on only
        // while neither the guild level nor the mission level is short.
        screenkit::showChild(cell, mission.flags[kRegistered] ? 201 : 200, true);
        enabled = !guildShort && !missionShort;
    }
    screenkit::enableButton(cell, kMissionButton, enabled);
    engine::trace::emit("guild_mission_row", {{"row", row},
                                              {"mission", mission.id},
                                              {"count", mission.countReached},
                                              {"needed", mission.conditionCount},
                                              {"registered", mission.flags[kRegistered] != 0},
                                              {"met", met},
                                              {"enabled", enabled}});
}

void ZQGuildMenuMissionMiddleDialog::menuCallback(engine::Ref* sender) {
    const int id = guildset::rowOf(sender);
    const int missions = static_cast<int>(m_vecOrder.size());
    // The upper bound includes the number of missions, since that id means the reset row. It is
    // dealt with first, so pressMission gets real mission rows alone.
    if (id < 0 || id > missions) return;
    if (id == missions) {
        // Clears a popup this dialog may still have, because the reset flow opens its own for the
        // same dialog.
        LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
        ZQGuildData* guild = guildscreen::guildData();
        // Without guild data the position is passed as 0.
        guildreset::pressResetRow(this, popups(), guild ? guild->getPosition() : 0, m_offer, kResetTexts, kResetIds);
        return;
    }
    pressMission(id);
}

// Needs a row from 0 up to, but not including, the number of missions, as m_vecOrder is indexed
// without a check; menuCallback makes sure of it.
void ZQGuildMenuMissionMiddleDialog::pressMission(int row) {
    const auto found = m_mapMissions.find(m_vecOrder[static_cast<std::size_t>(row)]);
    ZQUserGameData* game = gameData();
    if (found == m_mapMissions.end() || !game) return;
    const _ST_GUILDMISSIONS& mission = found->second;
    // Set before the branches: the map question, the registration and the completion all continue
    // later from a popup or a reply and know the mission by this id alone.
    m_nSelected = mission.id;
    if (!mission.flags[kConditionMet]) {
        checkMoveDungeonPopup();
        return;
    }
    const ZQUserCommonData& profile = *game->getZQUserCommonData();
    if (mission.flags[kRewardTaken]) {
        // The repeat offer of a met mission; its yes reloads the list.
        const int price = game->getZQSoulStarPriceTableData()->getSoulStarPricebyID(kRepeatPriceId);
        screenkit::openPopup(this, screenkit::PopupDescription(guildscreen::kQuestionPopup)
                                       .withText(SafeFormat::format("%s\n%s",
                                                                    SafeFormat::format(text("strGuildMissionResetDes1"), price),
                                                                    text("strGuildMissionResetDes2")))
                                       .withButton(106, kReload)
                                       .withHandler(popups()));
        return;
    }
    // Reached with the condition met and the reward not yet taken. res_guild_mission_complete sets
    // the reward flag, so a later press goes to the repeat offer instead of sending this again.
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_guild_mission_complete(
        this, httpreply_selector(ZQGuildMenuMissionMiddleDialog::res_guild_mission_complete),
        game->getZQGuildData()->getGuildUniqueNumber(), profile.GetPlayerUniqueNumber(), m_nSelected,
        profile.GetSecurityKey());
}

// Ends without a message when the mission is gone or is not of the map type, so a press on another
// kind of unmet mission has no visible effect.
void ZQGuildMenuMissionMiddleDialog::checkMoveDungeonPopup() {
    ZQUserGameData* game = gameData();
    const auto found = m_mapMissions.find(m_nSelected);
    if (!game || found == m_mapMissions.end() || found->second.type != kMapMission) return;
    const _ST_GUILDMISSIONS& mission = found->second;
    std::string message;
    if (mission.countReached < mission.conditionCount) {
        const _ST_BATTLEMAP_INFO& map = game->getZQMapInfoData()->getBattleMapInfobyKey(mission.conditionMap);
        message = SafeFormat::format(text("strGuildMissionMove"), map.name);
        // Remembered for jumpToMap and openMapInfo, which run after the yes and have no other way
        // to learn the map.
        m_nJumpMap = mission.conditionMap;
    }
    screenkit::openPopup(this, screenkit::PopupDescription(guildscreen::kQuestionPopup)
                                   .withText(message)
                                   .withButton(106, kGoToMap)
                                   .withHandler(popups()));
}

// Checks in the order map, stamina, registration, so a mission is not registered for a map the
// player cannot enter now.
void ZQGuildMenuMissionMiddleDialog::jumpToMap() {
    ZQUserGameData* game = gameData();
    if (!game) return;
    const _ST_BATTLEMAP_INFO& map = game->getZQMapInfoData()->getBattleMapInfobyKey(m_nJumpMap);
    engine::trace::emit("guild_mission_jump", {{"mission", m_nSelected}, {"map", map.mapId}});
    // A mission whose map the table does not hold goes nowhere.
    if (map.mapId == 0) return;
    ZQUserCommonData& profile = *game->getZQUserCommonData();
    // Exactly enough stamina passes: with an entry cost of 5, having 5 goes on and having 4 offers
    // the refill. Nothing is deducted here.
    if (profile.GetPVEStaminaNow() < map.enterEnergy) {
        screenkit::openPopup(this, screenkit::PopupDescription(guildscreen::kQuestionPopup)
                                       .withText(text("NoPveEnergyGotoShop"))
                                       .withButton(106, kStaminaRefill)
                                       .withHandler(popups())
                                       .withErrorSound());
        return;
    }
    const auto found = m_mapMissions.find(m_nSelected);
    // A registered mission goes straight to its map. Any other is registered first, and
    // res_guild_mission_regist then opens the map, so the registration is not sent again on a
    // later visit.
    if (found != m_mapMissions.end() && found->second.flags[kRegistered]) {
        openMapInfo();
        return;
    }
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_guild_mission_regist(
        this, httpreply_selector(ZQGuildMenuMissionMiddleDialog::res_guild_mission_regist),
        game->getZQGuildData()->getGuildUniqueNumber(), profile.GetPlayerUniqueNumber(), m_nSelected,
        profile.GetSecurityKey());
}

// Looks the map up again instead of taking it as an argument, because it is reached both directly
// from jumpToMap and later from the registration reply.
void ZQGuildMenuMissionMiddleDialog::openMapInfo() {
    ZQUserGameData* game = gameData();
    if (!game) return;
    ZQMapInfoData& maps = *game->getZQMapInfoData();
    const _ST_BATTLEMAP_INFO& map = maps.getBattleMapInfobyKey(m_nJumpMap);
    if (map.mapId == 0) return;
    // Map and zone have to be set before the layout changes: the call below passes no map number,
    // so the choice travels through the map data.
    maps.setCurMapID(map.mapId);
    maps.setCurBattleZoneNum(map.zoneNumber);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->changeMainMenuMiddleLayout(getMainMenuDialog(), layouts->getMainMiddleXmlDocWithFile(kMapInfo), kLayout);
}

void ZQGuildMenuMissionMiddleDialog::res_guild_mission_regist(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("guild_mission_regist").withRetag(kReload).withHandler(popups()).run(this, reply);
    if (!result.ok()) return;
    const auto found = m_mapMissions.find(m_nSelected);
    if (found == m_mapMissions.end()) return;
    // Set before the cell is redrawn, so that updateCellData already shows 201 in place of 200.
    found->second.flags[kRegistered] = 1;
    engine::trace::emit("guild_mission_registered", {{"mission", m_nSelected}});
    for (std::size_t row = 0; row < m_vecOrder.size(); ++row) {
        if (m_vecOrder[row] != m_nSelected) continue;
        DefaultDialog* cell = guildset::rowCell(static_cast<int>(row));
        if (!cell) return;
        updateCellData(cell, static_cast<int>(row));
        openMapInfo();
        return;
    }
}

// Marks the reward as taken, brings the guild's figures up to date, and then redraws the row and
// the goods before the message opens. The order matters, as both redraws read the values just
// written.
void ZQGuildMenuMissionMiddleDialog::res_guild_mission_complete(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("guild_mission_complete")
            .withoutMaintenanceTest()
            .withCodeText({kLevelTooLow, "strGuildErrorByLevel", screenkit::noTextArguments, nullptr})
            .withRetag(kReload)
            .withHandler(popups())
            .run(this, reply);
    ZQUserGameData* game = gameData();
    const auto found = m_mapMissions.find(m_nSelected);
    if (!result.ok() || !game || found == m_mapMissions.end()) return;
    _ST_GUILDMISSIONS& mission = found->second;
    mission.flags[kRewardTaken] = 1;
    ZQGuildData& guild = *game->getZQGuildData();
    const Json::Value& answer = JsonRead::member(result.value, "mission");
    // The values in the reply are new totals and replace the old ones: 500 sets the goods to 500
    // and does not add 500. A field the reply lacks leaves its figure alone.
    if (JsonRead::has(answer, "slGuildGoodsNow")) guild.setGuildGoodsNow(JsonRead::integer(answer, "slGuildGoodsNow"));
    if (JsonRead::has(answer, "slPlayerGoodsNow")) guild.setPlayerGoodsNow(JsonRead::integer(answer, "slPlayerGoodsNow"));
    if (JsonRead::has(answer, "slContributions")) guild.setPlayerContribution(JsonRead::integer(answer, "slContributions"));
    if (JsonRead::has(answer, "slGuildRenown")) guild.setGuildRenown(JsonRead::integer(answer, "slGuildRenown"));
    for (std::size_t row = 0; row < m_vecOrder.size(); ++row)
        if (m_vecOrder[row] == m_nSelected)
            if (DefaultDialog* cell = guildset::rowCell(static_cast<int>(row))) updateCellData(cell, static_cast<int>(row));
    updateRemoteDlg();
    // Joins a label and a number, so a reward of 50 reads as the label followed by ":50". The
    // amounts come from the mission itself, not from the reply.
    const auto line = [](const char* key, int value) { return SafeFormat::format("%s:%d", text(key), value); };
    guildscreen::showMessage(this,
                             SafeFormat::format("%s\n%s, %s\n%s", text("strClearMission"),
                                                line("strNormalRewardText", mission.rewardPlayer),
                                                line("strGuildRewardText", mission.rewardGuild),
                                                line("strContributionText", mission.contributions)),
                             popups());
}

void ZQGuildMenuMissionMiddleDialog::sendReset() {
    ZQUserGameData* game = gameData();
    // When confirmFunds says no, nothing is sent and the rows stay as they are. It is given the
    // popup handler and the shop actions, so what follows comes back through menuPopupCallback.
    if (!game || !guildreset::confirmFunds(this, popups(), m_offer, kResetIds)) return;
    // Drops the progress merged from the last list before the reset is sent. The cells are not
    // redrawn here; new progress arrives with the next list.
    setCurGuildMissionList();
    const ZQUserCommonData& profile = *game->getZQUserCommonData();
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_guild_mission_reset(
        this, httpreply_selector(ZQGuildMenuMissionMiddleDialog::res_guild_mission_reset),
        game->getZQGuildData()->getGuildUniqueNumber(), profile.GetPlayerUniqueNumber(), profile.GetSecurityKey());
}

// Passes the reply to the shared reset code together with m_offer and the same texts and actions
// as the press. Errors end in a reload of the list.
void ZQGuildMenuMissionMiddleDialog::res_guild_mission_reset(CCHttpData* reply) {
    const screenkit::ReplyResult result = screenkit::ReplyLadder("guild_mission_reset")
                                              .withoutMaintenanceTest()
                                              .withRetag(kReload)
                                              .withHandler(popups())
                                              .run(this, reply);
    if (!result.ok()) return;
    guildreset::applyReset(this, popups(), result.value, m_offer, kResetTexts, kResetIds);
}

// Shows no message of its own on success: it asks for the list again, so the rows show the state
// after the acknowledged reset.
void ZQGuildMenuMissionMiddleDialog::res_guild_mission_reset_allow(CCHttpData* reply) {
    const screenkit::ReplyResult result = screenkit::ReplyLadder("guild_mission_reset_allow")
                                              .withoutResultCheck()
                                              .withoutServerVersion()
                                              .withHandler(popups())
                                              .run(this, reply);
    if (!result.ok()) return;
    askList();
}

void ZQGuildMenuMissionMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    // Some actions replace this screen, for example the jump to a map or a shop, which may release
    // the dialog while this handler is still running.
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    const int id = screenkit::actionOf(sender);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    switch (id) {
        case kClose:
            layouts->removePriorityPopupDialog(this);
            return;
        case kGuildHome:
            layouts->removePriorityPopupDialog(this);
            guildscreen::open(getMainMenuDialog(), guildscreen::kGuildHome);
            return;
        case kGoToMap:
            layouts->removePriorityPopupDialog(this);
            // The question is already closed at this point, since jumpToMap may open the stamina
            // question or the waiting popup for the same dialog.
            jumpToMap();
            return;
        case kStaminaRefill:
            layouts->removePriorityPopupDialog(this);
            MainMenuEnv::current().showRecoverPVEEnergyPopup();
            return;
        // The plain reload and the one after a reset do the same here; they stay two actions
        // because the reset code is given its own through kResetIds.
        case kReload:
        case kReloadAfterReset:
            layouts->removePriorityPopupDialog(this);
            askList();
            return;
        case kConfirmReset:
            layouts->removePriorityPopupDialog(this);
            // sendReset checks the funds again at this moment, so the yes alone does not send the
            // request.
            sendReset();
            return;
        case kPremiumShop:
            layouts->removePriorityPopupDialog(this);
            guildscreen::open(getMainMenuDialog(), guildscreen::kPremiumShop);
            return;
        case kGameMoneyShop:
            layouts->removePriorityPopupDialog(this);
            guildscreen::open(getMainMenuDialog(), guildscreen::kGameMoneyShop);
            return;
        // Tells the server that the player has seen the reset notice. The list is not asked for
        // here but in res_guild_mission_reset_allow, once the answer is in.
        case kAcknowledge: {
            layouts->removePriorityPopupDialog(this);
            ZQUserGameData* game = gameData();
            if (!game) return;
            const ZQUserCommonData& profile = *game->getZQUserCommonData();
            screenkit::ReplyLadder::openWaitingPopup(this);
            NetworkManager::getNetworkManager()->req_guild_mission_reset_allow(
                this, httpreply_selector(ZQGuildMenuMissionMiddleDialog::res_guild_mission_reset_allow),
                game->getZQGuildData()->getGuildUniqueNumber(), profile.GetPlayerUniqueNumber(), profile.GetSecurityKey());
            return;
        }
        // An unknown action plays the button sound and leaves the popup open.
        default:
            return;
    }
}
