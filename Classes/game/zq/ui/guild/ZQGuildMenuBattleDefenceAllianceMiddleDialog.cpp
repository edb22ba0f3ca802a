/*
 * Lets one guild member be picked as keeper of the gate that the guild data holds as selected. Two
 * requests run in a fixed order: the tactics reply fills the map from player number to gate, and
 * the member list reply then joins that map to the members before the rows are drawn. A row press
 * goes to the base class, and the detail's keeper button sends the setting request for the
 * selected member. A good answer leads back to the defence map, while a failed one leaves this
 * screen up.
 */
#include "game/zq/ui/guild/ZQGuildMenuBattleDefenceAllianceMiddleDialog.h"

#include <tinyxml.h>

#include <utility>

#include "engine/Trace.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/guild/GuildManageRules.h"
#include "game/zq/ui/guild/GuildMemberPieces.h"
#include "game/zq/ui/guild/GuildScreen.h"
#include "game/zq/ui/guild/ZQGuildMenuBattleDefenceMiddleDialog.h"
#include "game/zq/ui/kit/MainMenuFrame.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "network/CCHttpData.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "uicontrol/PopupDialog.h"

using screenkit::text;

DefaultDialog* ZQGuildMenuBattleDefenceAllianceMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQGuildMenuBattleDefenceAllianceMiddleDialog(std::move(args)));
}

ZQGuildMenuBattleDefenceAllianceMiddleDialog::ZQGuildMenuBattleDefenceAllianceMiddleDialog(MiddleDialogArgs&& args)
    : GuildMemberListScreen(std::move(args)) {
    // The title is built once, from the gate selected at this moment, so the gate must be stored
    // in the guild data before this screen is created. With gate 2 the picture is
    // "ZQ/en/Image/ZQ_Text_Title_Gate2.png".
    ZQGuildData* guild = guildscreen::guildData();
    if (guild && getElement())
        getElement()->SetAttribute(
            "titlename",
            SafeFormat::format("ZQ/en/Image/ZQ_Text_Title_Gate%d.png", static_cast<int>(guild->getSelectedGateNumber())).c_str());
}

void ZQGuildMenuBattleDefenceAllianceMiddleDialog::updateData(const std::string&) {
    screenkit::showBars(true);
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiGuild_WarDefense", false);
    // Shows the member counts already held, so the header has numbers before the replies come;
    // res_guild_member_list refreshes it with the real count.
    updateRemoteDlg();
    ZQGuildData* guild = guildscreen::guildData();
    if (!guild) return;
    // Everyone but the master, the sub-master included, gets the guild home as back target; for
    // the master the element keeps the value it already has.
    if (guild->getPosition() != kGuildPositionMaster && getElement())
        getElement()->SetAttribute("backtarget", guildscreen::kGuildHome);
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_guild_info_tactics(
        this, httpreply_selector(ZQGuildMenuBattleDefenceAllianceMiddleDialog::res_guild_info_tactics),
        guild->getGuildUniqueNumber());
}

void ZQGuildMenuBattleDefenceAllianceMiddleDialog::updateRemoteDlg() {
    if (ZQGuildData* guild = guildscreen::guildData())
        guildmembers::showMemberHeader(guild->getGuildMemberNow(), guild->getGuildMemberMax());
}

void ZQGuildMenuBattleDefenceAllianceMiddleDialog::res_guild_info_tactics(CCHttpData* reply) {
    // A reply that is not ok ends the chain here: the member list is not asked for and
    // m_mapKeptGates keeps its earlier content.
    const screenkit::ReplyResult result = screenkit::ReplyLadder("guild_info_tactics")
                                              .withoutMaintenanceTest()
                                              .withResultKey("ucResult", "1")
                                              .withPopupForCodeZero()
                                              .withHandler(popups())
                                              .run(this, reply);
    ZQUserGameData* game = screenkit::gameData();
    if (!result.ok() || !game) return;
    // The whole map is replaced, so a gate given up since the last reply does not linger. The key
    // is the player number and the value the gate number. It has to be in place before the member
    // list is asked for, because that reply looks its members up in it.
    m_mapKeptGates = guildmanage::readKeptGates(result.value);
    // The waiting popup stays up until the members come.
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_guild_member_list(
        this, httpreply_selector(ZQGuildMenuBattleDefenceAllianceMiddleDialog::res_guild_member_list),
        game->getZQGuildData()->getGuildUniqueNumber(), game->getZQUserCommonData()->GetPlayerUniqueNumber());
}

void ZQGuildMenuBattleDefenceAllianceMiddleDialog::res_guild_member_list(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("guild_member_list").withoutResultCheck().withHandler(popups()).run(this, reply);
    ZQGuildData* guild = guildscreen::guildData();
    if (!result.ok() || !guild) return;
    // The vector is rebuilt from the reply rather than appended to, so a repeated reply does not
    // double the rows.
    m_vecMembers = guildmembers::readMembers(JsonRead::member(result.value, "member"), guildmembers::MemberKeys::Member,
                                             guildmembers::serverNow());
    // Sorting comes before redrawList because the cells read m_vecMembers by row number; a later
    // reorder would leave drawn rows out of step with the vector.
    guildmembers::sortMembers(m_vecMembers);
    // Joins the two replies by player number. If the map holds 501 with gate 2, member 501 gets
    // gateNumber 2 and a member not in the map gets 0, which drawListItemCallback takes as keeping
    // no gate. The loop goes by reference so that the numbers land in the vector itself.
    for (_ST_GUILDALLIANCE& member : m_vecMembers) {
        const auto kept = m_mapKeptGates.find(member.playerUnique);
        member.gateNumber = kept == m_mapKeptGates.end() ? 0 : kept->second;
    }
    // The length of the list replaces the count held in the guild data, and must be stored before
    // updateRemoteDlg, which reads it back from there.
    guild->setGuildMemberNow(static_cast<std::int16_t>(m_vecMembers.size()));
    updateRemoteDlg();
    engine::trace::emit("guild_defence_members", {{"members", static_cast<int>(m_vecMembers.size())},
                                                  {"gate", static_cast<int>(guild->getSelectedGateNumber())}});
    redrawList(static_cast<int>(m_vecMembers.size()));
}

void ZQGuildMenuBattleDefenceAllianceMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    drawMemberCell(cell, row);
    // The row indexes the vector below, so a missing cell or a row outside 0 to size - 1 stops
    // here.
    if (!cell || row < 0 || row >= static_cast<int>(m_vecMembers.size())) return;
    // A keeper shows the gate it keeps instead of its level.
    const int gate = m_vecMembers[static_cast<std::size_t>(row)].gateNumber;
    // Runs after drawMemberCell so that it overwrites the text the cell already has in child 304.
    // Gate 3 looks up the key "strCastleGate3"; gate 0 leaves the text alone.
    if (gate > 0) screenkit::setChildText(cell, 304, text("strCastleGate" + std::to_string(gate)));
}

void ZQGuildMenuBattleDefenceAllianceMiddleDialog::menuCallback(engine::Ref* sender) {
    pressRow(screenkit::tagOf(sender));
}

// The button is shown without looking at the member, so somebody who already keeps a gate can be
// picked too.
void ZQGuildMenuBattleDefenceAllianceMiddleDialog::decorateDetail(PopupDialog* popup, const _ST_GUILDALLIANCE&) {
    screenkit::showChild(popup, kMakeKeeper, true);
}

void ZQGuildMenuBattleDefenceAllianceMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    // Holds a reference to this dialog until the method returns, so it stays alive even if
    // removing a popup or opening a screen drops another reference to it.
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    switch (screenkit::actionOf(sender)) {
        case kClose:
            layouts->removePriorityPopupDialog(this);
            return;
        case kMakeKeeper: {
            // The detail is removed before the waiting popup opens, so that the removal is not
            // aimed at the waiting popup as well.
            layouts->removePriorityPopupDialog(this);
            ZQUserGameData* game = screenkit::gameData();
            const _ST_GUILDALLIANCE* member = selectedMember();
            // Without game data or a selected member nothing is sent; the detail is already closed
            // by then.
            if (!game || !member) return;
            ZQGuildData* guild = game->getZQGuildData();
            screenkit::ReplyLadder::openWaitingPopup(this);
            // Sends the picked member's number together with the selected gate. The defence map
            // uses the same request with 0 in the member's place to clear a gate.
            NetworkManager::getNetworkManager()->req_guild_manage_tactics_setting(
                this, httpreply_selector(ZQGuildMenuBattleDefenceAllianceMiddleDialog::res_guild_manage_tactics_setting),
                guild->getGuildUniqueNumber(), game->getZQUserCommonData()->GetPlayerUniqueNumber(), member->playerUnique,
                guild->getSelectedGateNumber(), game->getZQUserCommonData()->GetSecurityKey());
            return;
        }
        default:
            return;
    }
}

void ZQGuildMenuBattleDefenceAllianceMiddleDialog::res_guild_manage_tactics_setting(CCHttpData* reply) {
    const screenkit::ReplyResult result = screenkit::ReplyLadder("guild_manage_tactics_setting")
                                              .withoutMaintenanceTest()
                                              .withResultKey("slResult", "1")
                                              .withPopupForCodeZero()
                                              .withHandler(popups())
                                              .run(this, reply);
    if (!result.ok()) return;
    // The new keeper is not written into any local map: the defence map asks for the tactics again
    // in its updateData and draws what the server then holds.
    guildscreen::open(getMainMenuDialog(), ZQGuildMenuBattleDefenceMiddleDialog::kLayout);
}
