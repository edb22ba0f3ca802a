/*
 * Shows the guild's members and lets the player befriend or unfriend them from a detail popup. The
 * list drawing, row presses and selection come from GuildMemberListScreen; this class supplies the
 * request, the friendship buttons and the popup actions. updateData asks for the members, and the
 * reply fills and sorts m_vecMembers before the redraw. After that each friendship request works
 * on the selected member, and its success handler changes friendShip locally instead of loading
 * the list again.
 */
#include "game/zq/ui/guild/ZQGuildMenuAllianceListMiddleDialog.h"

#include <tinyxml.h>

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

DefaultDialog* ZQGuildMenuAllianceListMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQGuildMenuAllianceListMiddleDialog(std::move(args)));
}

ZQGuildMenuAllianceListMiddleDialog::ZQGuildMenuAllianceListMiddleDialog(MiddleDialogArgs&& args)
    : GuildMemberListScreen(std::move(args)) {}

void ZQGuildMenuAllianceListMiddleDialog::updateData(const std::string&) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiGuild_AllianceMember", false);
    // Shows the counts already stored, so the header is filled while the request runs; the reply
    // corrects them.
    updateRemoteDlg();
    ZQUserGameData* game = screenkit::gameData();
    if (!game) return;
    ZQGuildData* guild = game->getZQGuildData();
    // Members other than the master go back to the guild home, while the master keeps the layout's
    // own back target.
    if (guild->getPosition() != kGuildPositionMaster && getElement())
        getElement()->SetAttribute("backtarget", guildscreen::kGuildHome);
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_guild_member_list(
        this, httpreply_selector(ZQGuildMenuAllianceListMiddleDialog::res_guild_member_list),
        guild->getGuildUniqueNumber(), game->getZQUserCommonData()->GetPlayerUniqueNumber());
}

void ZQGuildMenuAllianceListMiddleDialog::updateRemoteDlg() {
    if (ZQGuildData* guild = guildscreen::guildData())
        guildmembers::showMemberHeader(guild->getGuildMemberNow(), guild->getGuildMemberMax());
}

void ZQGuildMenuAllianceListMiddleDialog::res_guild_member_list(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("guild_member_list").withoutResultCheck().withHandler(popups()).run(this, reply);
    // Tested only after the ladder has run, so a failed reply is still handled there even when the
    // guild data is gone.
    ZQGuildData* guild = guildscreen::guildData();
    if (!result.ok() || !guild) return;
    m_vecMembers = guildmembers::readMembers(JsonRead::member(result.value, "member"), guildmembers::MemberKeys::Member,
                                             guildmembers::serverNow());
    // Sorted before the trace and the redraw, so both work from the final order.
    guildmembers::sortMembers(m_vecMembers);
    // The received list decides the member count, which replaces the stored one before the header
    // is drawn again.
    guild->setGuildMemberNow(static_cast<std::int16_t>(m_vecMembers.size()));
    updateRemoteDlg();
    std::string order;
    // A comma goes before each number but the first, so members 7, 12 and 3 give "7,12,3".
    for (const _ST_GUILDALLIANCE& member : m_vecMembers)
        order += (order.empty() ? "" : ",") + std::to_string(member.playerUnique);
    engine::trace::emit("guild_alliance_list", {{"members", static_cast<int>(m_vecMembers.size())},
                                                {"limit", guild->getGuildMemberMax()},
                                                {"order", order}});
    redrawList(static_cast<int>(m_vecMembers.size()));
}

void ZQGuildMenuAllianceListMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    drawMemberCell(cell, row);
}

void ZQGuildMenuAllianceListMiddleDialog::menuCallback(engine::Ref* sender) {
    pressRow(screenkit::tagOf(sender));
}

// Exactly one of the three children is shown for another player: 106 for state 2, 107 for state 1,
// and 205 for any other value. The reply handlers below set 2 after a removal and 0 after a sent
// request. For the player's own entry all three are left as they are.
void ZQGuildMenuAllianceListMiddleDialog::decorateDetail(PopupDialog* popup, const _ST_GUILDALLIANCE& member) {
    ZQUserGameData* game = screenkit::gameData();
    const bool self = game && game->getZQUserCommonData()->GetPlayerUniqueNumber() == member.playerUnique;
    if (self) return;
    // Friends may end the friendship; others see the request button, or the mark of one sent.
    screenkit::showChild(popup, 106, member.friendShip == 2);
    screenkit::showChild(popup, 205, member.friendShip != 1 && member.friendShip != 2);
    screenkit::showChild(popup, 107, member.friendShip == 1);
}

void ZQGuildMenuAllianceListMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    // Holds the screen until the method returns, whatever closing or opening popups releases.
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    ZQUserGameData* game = screenkit::gameData();
    const _ST_GUILDALLIANCE* member = selectedMember();
    const int id = screenkit::actionOf(sender);
    // Without game data or a selected member, any button just closes the popup; the cases below
    // can therefore use both pointers unchecked.
    if (id == kClose || !game || !member) {
        layouts->removePriorityPopupDialog(this);
        return;
    }
    const ZQUserCommonData& profile = *game->getZQUserCommonData();
    switch (id) {
        case kBefriend:
            layouts->removePriorityPopupDialog(this);
            screenkit::ReplyLadder::openWaitingPopup(this);
            // The request carries a ready-made text with the player's own nickname filled in, so
            // the message names who is asking.
            NetworkManager::getNetworkManager()->req_set_friend_invite(
                this, httpreply_selector(ZQGuildMenuAllianceListMiddleDialog::res_set_friend_invite),
                profile.GetPlayerUniqueNumber(), member->playerUnique, "friend invite",
                SafeFormat::format(text("strPushInviteFriend"), profile.GetNickName()), profile.GetSecurityKey());
            return;
        case kAskUnfriend:
            layouts->removePriorityPopupDialog(this);
            // Both buttons get new actions: 106 becomes kUnfriend, and 105 becomes kDetailAgain,
            // so declining returns to the member's detail instead of just closing.
            screenkit::openPopup(this, screenkit::PopupDescription(guildscreen::kQuestionPopup)
                                           .withText(text("SocialFriendListDelete"))
                                           .withButton(106, kUnfriend)
                                           .withButton(105, kDetailAgain)
                                           .withHandler(popups()));
            return;
        case kUnfriend:
            layouts->removePriorityPopupDialog(this);
            screenkit::ReplyLadder::openWaitingPopup(this);
            NetworkManager::getNetworkManager()->req_set_friend_remove(
                this, httpreply_selector(ZQGuildMenuAllianceListMiddleDialog::res_set_friend_remove),
                profile.GetPlayerUniqueNumber(), member->playerUnique, profile.GetSecurityKey());
            return;
        case kDetailAgain:
            layouts->removePriorityPopupDialog(this);
            showMemberDetail();
            return;
        default:
            layouts->removePriorityPopupDialog(this);
            return;
    }
}

void ZQGuildMenuAllianceListMiddleDialog::res_set_friend_invite(CCHttpData* reply) {
    // Read before the ladder runs and copied into the lambda below; it is 0 without game data.
    const int friendMax = screenkit::gameData() ? screenkit::gameData()->getZQUserCommonData()->GetFriendMax() : 0;
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("set_friend_invite")
            .withCodeText({14006, "AddFriendError1",
                           [friendMax](const Json::Value&) {
                               // The text takes the limit twice, so a limit of 50 gives the
                               // arguments 50 and 50.
                               return std::vector<screenkit::TextArgument>{std::int64_t{friendMax}, std::int64_t{friendMax}};
                           },
                           nullptr})
            .withCodeText({14007, "AddFriendError3", screenkit::noTextArguments, nullptr})
            // The friend limit's text goes on with its second line.
            .showingErrorsWith([this](const screenkit::ReplyResult& judged, const std::string& shown) {
                // Only code 14006 gets the second line; other errors are shown unchanged. In both
                // cases the message's button leads back to the detail.
                guildscreen::showMessage(this, judged.code == 14006 ? shown + "\n" + text("AddFriendError2") : shown,
                                         popups(), kDetailAgain);
            })
            .withRetag(kDetailAgain)
            .withHandler(popups())
            .run(this, reply);
    // The selection is looked up again when the reply arrives instead of keeping a pointer across
    // the request; if there is none, nothing is updated.
    _ST_GUILDALLIANCE* member = selectedMember();
    if (!result.ok() || !member) return;
    // State 0 makes decorateDetail show 205 in place of the request button when the message leads
    // back to the detail.
    member->friendShip = 0;
    guildscreen::showMessage(this, text("SocialInviteMessageSend"), popups(), kDetailAgain);
}

void ZQGuildMenuAllianceListMiddleDialog::res_set_friend_remove(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("set_friend_remove").withRetag(kDetailAgain).withHandler(popups()).run(this, reply);
    _ST_GUILDALLIANCE* member = selectedMember();
    if (!result.ok() || !member) return;
    // Stored before the detail opens again, so that it can offer 106, the button for state 2, in
    // place of 107.
    member->friendShip = 2;
    showMemberDetail();
}
