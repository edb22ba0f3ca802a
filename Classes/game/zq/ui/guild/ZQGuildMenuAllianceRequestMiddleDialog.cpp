/*
 * Lists the players who asked to join the guild and lets one be accepted or refused. The server's
 * list is the source: askList requests it, res_guild_join_request_list stores it in m_vecMembers,
 * and the rows, the detail popup and the answers all work on that vector. Popup buttons arrive in
 * menuPopupCallback, which sends the answer for the selected applicant. A successful answer goes
 * through answered(), which asks for the list again instead of editing it locally.
 */
#include "game/zq/ui/guild/ZQGuildMenuAllianceRequestMiddleDialog.h"

#include <utility>

#include "engine/Trace.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/guild/GuildMemberPieces.h"
#include "game/zq/ui/guild/GuildScreen.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "network/CCHttpData.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/PopupDialog.h"

using screenkit::text;

DefaultDialog* ZQGuildMenuAllianceRequestMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQGuildMenuAllianceRequestMiddleDialog(std::move(args)));
}

ZQGuildMenuAllianceRequestMiddleDialog::ZQGuildMenuAllianceRequestMiddleDialog(MiddleDialogArgs&& args)
    : GuildMemberListScreen(std::move(args)) {}

// The member header is drawn at once from the guild data already held, while the rows have to wait
// for the reply to askList.
void ZQGuildMenuAllianceRequestMiddleDialog::updateData(const std::string&) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiGuild_AllianceJoinList", false);
    updateRemoteDlg();
    askList();
}

void ZQGuildMenuAllianceRequestMiddleDialog::askList() {
    ZQGuildData* guild = guildscreen::guildData();
    // Tested before the waiting popup opens, so a missing guild cannot leave that popup up with no
    // reply to end it.
    if (!guild) return;
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_guild_join_request_list(
        this, httpreply_selector(ZQGuildMenuAllianceRequestMiddleDialog::res_guild_join_request_list),
        guild->getGuildUniqueNumber());
}

void ZQGuildMenuAllianceRequestMiddleDialog::updateRemoteDlg() {
    // Reads the local guild data, not a reply, which is why res_guild_join_accept raises the
    // stored count before calling this.
    if (ZQGuildData* guild = guildscreen::guildData())
        guildmembers::showMemberHeader(guild->getGuildMemberNow(), guild->getGuildMemberMax());
}

void ZQGuildMenuAllianceRequestMiddleDialog::res_guild_join_request_list(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("guild_join_request_list").withHandler(popups()).run(this, reply);
    ZQGuildData* guild = guildscreen::guildData();
    if (!result.ok() || !guild) return;
    // The whole vector is replaced by each list, so an index or a selection taken from the
    // previous list does not carry over to the new one.
    m_vecMembers = guildmembers::readMembers(JsonRead::member(result.value, "list"),
                                             guildmembers::MemberKeys::Applicant, guildmembers::serverNow());
    // Keeps the stored request count equal to the list just read: 3 applicants store 3, and an
    // empty list stores 0, for which the members menu shows no badge.
    guild->setCountJoinRequest(static_cast<std::int32_t>(m_vecMembers.size()));
    engine::trace::emit("guild_join_requests", {{"applicants", static_cast<int>(m_vecMembers.size())}});
    // An empty list returns without redrawing the rows; answered() therefore hides the last row
    // beforehand. The popup's button 105 carries kMembersMenu rather than a plain close.
    if (m_vecMembers.empty()) {
        screenkit::openPopup(this, screenkit::PopupDescription(guildscreen::kMessagePopup)
                                       .withText(text("strNothing"))
                                       .withButton(105, kMembersMenu)
                                       .withHandler(popups()));
        return;
    }
    redrawList(static_cast<int>(m_vecMembers.size()));
}

void ZQGuildMenuAllianceRequestMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    // A cell may be drawn for a row the vector does not have; the range test must come before the
    // index below.
    if (!cell || row < 0 || row >= static_cast<int>(m_vecMembers.size())) return;
    const _ST_GUILDALLIANCE& applicant = m_vecMembers[static_cast<std::size_t>(row)];
    screenkit::setChildText(cell, 300, applicant.nickName);
    screenkit::setChildText(cell, 302, applicant.lastLogin);
    // Battle grade and level are not stored with the applicant but looked up from the pvp and pve
    // experience, which needs the player data tables.
    if (ZQUserGameData* game = screenkit::gameData()) {
        screenkit::setChildText(cell, 301, game->getZQPlayerData()->getPlayerBttleLevelInfobyEXP(applicant.pvpExp).name);
        screenkit::setChildText(cell, 303, SafeFormat::format("%d", game->getZQPlayerData()->getPlayerLevelbyEXP(applicant.pveExp)));
    }
    drawLeaderFace(cell, row, applicant);
    // The button gets the row's own tag, so the press that reaches menuCallback tells pressRow
    // which applicant was meant.
    if (auto* button = screenkit::child<BaseButton>(cell, 105)) button->setTagCCMenuItem(rowTag(row));
}

void ZQGuildMenuAllianceRequestMiddleDialog::menuCallback(engine::Ref* sender) {
    pressRow(screenkit::tagOf(sender));
}

void ZQGuildMenuAllianceRequestMiddleDialog::decorateDetail(PopupDialog* popup, const _ST_GUILDALLIANCE&) {
    // The detail popup is shared with the other member lists; here it shows 108 and 109, the ids
    // of accept and refuse, and hides 201.
    screenkit::showChild(popup, 108, true);
    screenkit::showChild(popup, 109, true);
    screenkit::showChild(popup, 201, false);
}

void ZQGuildMenuAllianceRequestMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    // Holds a reference to this dialog until the handler returns, since removing popups or opening
    // another screen may release it while the code below still uses its members.
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    const int id = screenkit::actionOf(sender);
    // Done for every id, so kClose needs no case of its own: it falls out at the test below.
    layouts->removePriorityPopupDialog(this);
    ZQUserGameData* game = screenkit::gameData();
    const _ST_GUILDALLIANCE* applicant = selectedMember();
    // Comes before the test for an applicant, because the empty list that offers this button has
    // nobody to select.
    if (id == kMembersMenu) {
        guildscreen::open(getMainMenuDialog(), kMembersMenuLayout);
        return;
    }
    if ((id != kAccept && id != kRefuse) || !game || !applicant) return;
    const ZQUserCommonData& profile = *game->getZQUserCommonData();
    const int guild = game->getZQGuildData()->getGuildUniqueNumber();
    screenkit::ReplyLadder::openWaitingPopup(this);
    if (id == kAccept) {
        NetworkManager::getNetworkManager()->req_guild_join_accept(
            this, httpreply_selector(ZQGuildMenuAllianceRequestMiddleDialog::res_guild_join_accept), guild,
            profile.GetPlayerUniqueNumber(), applicant->playerUnique, profile.GetSecurityKey());
    } else {
        NetworkManager::getNetworkManager()->req_guild_join_refuse(
            this, httpreply_selector(ZQGuildMenuAllianceRequestMiddleDialog::res_guild_join_refuse), guild,
            profile.GetPlayerUniqueNumber(), applicant->playerUnique);
    }
}

void ZQGuildMenuAllianceRequestMiddleDialog::res_guild_join_accept(CCHttpData* reply) {
    // After code 10004 the popup's button sends kRefuse to menuPopupCallback, which acts on
    // selectedMember(), so the selection must still be the applicant just tried.
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("guild_join_accept")
            .withCodeText({10004, "strGuildMemberJoinErrorAlreayJoined", screenkit::noTextArguments, nullptr})
            // Closing a refusal refuses the same applicant.
            .withRetag(kRefuse)
            .withHandler(popups())
            .run(this, reply);
    ZQGuildData* guild = guildscreen::guildData();
    if (!result.ok() || !guild) return;
    // The new count is worked out locally, for example 24 becomes 25, so the header is right
    // before any other reply brings the guild's numbers. The sum is an int and is cast back to the
    // 16-bit field.
    guild->setGuildMemberNow(static_cast<std::int16_t>(guild->getGuildMemberNow() + 1));
    updateRemoteDlg();
    answered();
}

void ZQGuildMenuAllianceRequestMiddleDialog::res_guild_join_refuse(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("guild_join_refuse").withRetag(kRefuse).withHandler(popups()).run(this, reply);
    // A refusal leaves the member count alone, so unlike an accept there is no header to redraw.
    if (!result.ok()) return;
    answered();
}

void ZQGuildMenuAllianceRequestMiddleDialog::answered() {
    // The vector still holds the list from before the answer. With size 1 the next list is
    // expected to be empty and would not redraw, so the row is hidden now; with size 3 the rows
    // stay until the new list replaces them.
    if (m_vecMembers.size() == 1) hideFirstRow();
    askList();
}
