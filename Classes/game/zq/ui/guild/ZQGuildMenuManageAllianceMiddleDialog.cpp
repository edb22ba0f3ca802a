/*
 * Lets a player manage the guild's members: it loads the list, draws a row per member and walks a
 * chosen row through an action popup and a confirmation to a server request. The chosen row lives
 * in m_nSelectedRow, set by menuCallback and read back through selectedMember() at each later
 * step, so a press on a row has to come first. Action popups answer to menuPopupCallback and
 * confirmations to menuDeportPopupCallback, whose ids overlap. The player's cached guild position
 * decides which rows and actions are offered, and a hand-over of the master role can change it.
 */
#include "game/zq/ui/guild/ZQGuildMenuManageAllianceMiddleDialog.h"

#include <tinyxml.h>

#include <utility>

#include "engine/Trace.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/guild/GuildManageRules.h"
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

namespace {

// Battle statuses 1 and 2 both block member management, other values do not. The guild is taken by
// reference, so callers test the pointer first, as menuCallback does.
bool atWar(ZQGuildData& guild) {
    return guild.getBattleStatus() == 1 || guild.getBattleStatus() == 2;
}

// Falls back to 0 without game data, in which case no member with a non-zero number is taken for
// the player.
int ownNumber() {
    ZQUserGameData* game = screenkit::gameData();
    return game ? game->getZQUserCommonData()->GetPlayerUniqueNumber() : 0;
}

}  // namespace

DefaultDialog* ZQGuildMenuManageAllianceMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQGuildMenuManageAllianceMiddleDialog(std::move(args)));
}

ZQGuildMenuManageAllianceMiddleDialog::ZQGuildMenuManageAllianceMiddleDialog(MiddleDialogArgs&& args)
    : GuildMemberListScreen(std::move(args)) {}

void ZQGuildMenuManageAllianceMiddleDialog::updateData(const std::string&) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiGuild_ManageAlliance", false);
    updateRemoteDlg();
    ZQGuildData* guild = guildscreen::guildData();
    if (!guild) return;
    // The layout element's back target is overridden for anyone but the master, so going back
    // leads to the guild home. The master keeps the target written in the layout.
    if (guild->getPosition() != kGuildPositionMaster && getElement())
        getElement()->SetAttribute("backtarget", guildscreen::kGuildHome);
    askMemberList();
}

void ZQGuildMenuManageAllianceMiddleDialog::askMemberList() {
    ZQUserGameData* game = screenkit::gameData();
    if (!game) return;
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_guild_member_list(
        this, httpreply_selector(ZQGuildMenuManageAllianceMiddleDialog::res_guild_member_list),
        game->getZQGuildData()->getGuildUniqueNumber(), game->getZQUserCommonData()->GetPlayerUniqueNumber());
}

void ZQGuildMenuManageAllianceMiddleDialog::updateRemoteDlg() {
    if (ZQGuildData* guild = guildscreen::guildData())
        guildmembers::showMemberHeader(guild->getGuildMemberNow(), guild->getGuildMemberMax());
}

// The ladder's result check is switched off for this reply, so the presence of "member" decides
// whether there is a list to show. Without it the old rows stay and the error text appears with
// code 0.
void ZQGuildMenuManageAllianceMiddleDialog::res_guild_member_list(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("guild_member_list").withoutResultCheck().withHandler(popups()).run(this, reply);
    ZQGuildData* guild = guildscreen::guildData();
    if (!result.ok() || !guild) return;
    if (!JsonRead::has(result.value, "member")) {
        guildscreen::showMessage(this, SafeFormat::format(text("ErrorCode"), 0), popups());
        return;
    }
    m_vecMembers = guildmembers::readMembers(JsonRead::member(result.value, "member"), guildmembers::MemberKeys::Member,
                                             guildmembers::serverNow());
    // Clears both attack values that readMembers may have filled, so the entries this screen keeps
    // carry none. It runs before the sort and the redraw, which therefore work on the cleared
    // entries.
    for (_ST_GUILDALLIANCE& member : m_vecMembers) member.minAttack = member.maxAttack = 0;
    guildmembers::sortMembers(m_vecMembers);
    // The length of the list replaces the cached member count. The header is refreshed right after
    // because updateRemoteDlg reads the count back from the guild data, not from m_vecMembers.
    guild->setGuildMemberNow(static_cast<std::int16_t>(m_vecMembers.size()));
    updateRemoteDlg();
    // Collects the numbers of the members the player may act on, for the trace alone. It applies
    // the same ranksAbove test as the row button in drawListItemCallback, so the two should agree.
    // Members 12 and 15 give "12,15", and nobody gives an empty string.
    std::string managed;
    for (const _ST_GUILDALLIANCE& member : m_vecMembers)
        if (guildmanage::ranksAbove(guild->getPosition(), member.position))
            managed += (managed.empty() ? "" : ",") + std::to_string(member.playerUnique);
    engine::trace::emit("guild_manage_members", {{"members", static_cast<int>(m_vecMembers.size())}, {"managed", managed}});
    redrawList(static_cast<int>(m_vecMembers.size()));
}

void ZQGuildMenuManageAllianceMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    // A cell can be asked for with a row outside the current list, so the range is tested before
    // m_vecMembers is indexed.
    if (!cell || row < 0 || row >= static_cast<int>(m_vecMembers.size())) return;
    const _ST_GUILDALLIANCE& member = m_vecMembers[static_cast<std::size_t>(row)];
    ZQUserGameData* game = screenkit::gameData();
    screenkit::setChildText(cell, 300, guildmembers::titleOf(member));
    screenkit::setChildText(cell, 301, SafeFormat::format("%d", member.contributions));
    screenkit::setChildText(cell, 303, member.lastLogin);
    // Battle level and player level are worked out from experience points through the player data
    // tables. Without game data these two labels keep their present text.
    if (game) {
        screenkit::setChildText(cell, 305, game->getZQPlayerData()->getPlayerBttleLevelInfobyEXP(member.pvpExp).name);
        screenkit::setChildText(cell, 304, SafeFormat::format("%d", game->getZQPlayerData()->getPlayerLevelbyEXP(member.pveExp)));
    }
    drawLeaderFace(cell, row, member);
    // Whatever the leader card, only a player ranked above the member may act on the row.
    const int own = game ? game->getZQGuildData()->getPosition() : 0;
    screenkit::showChild(cell, 105, guildmanage::ranksAbove(own, member.position));
    // The button carries its row in its tag, encoded by rowTag, and menuCallback decodes it with
    // rowOfTag. Both sides must use this pair, or a press would select the wrong member.
    if (auto* button = screenkit::child<BaseButton>(cell, 105)) button->setTagCCMenuItem(rowTag(row));
}

// Turns the pressed button's tag back into a row and remembers it before anything opens, since the
// later callbacks know the member only through m_nSelectedRow. A tag that decodes to a row outside
// the list is ignored and keeps the former selection.
void ZQGuildMenuManageAllianceMiddleDialog::menuCallback(engine::Ref* sender) {
    const int row = rowOfTag(screenkit::tagOf(sender));
    ZQGuildData* guild = guildscreen::guildData();
    if (!guild || row < 0 || row >= static_cast<int>(m_vecMembers.size())) return;
    m_nSelectedRow = row;
    if (atWar(*guild)) {
        screenkit::openPopup(this, screenkit::PopupDescription(guildscreen::kMessagePopup)
                                       .withText(text("strGuildInBattleError_Management"))
                                       .withHandler(popups()));
        return;
    }
    showGuildAlliancePopup();
}

// Opens the action popup for the selected member and fits its buttons to the player's position. It
// also serves as the way back from a confirmation, so it reads the selection and the position
// afresh each time.
void ZQGuildMenuManageAllianceMiddleDialog::showGuildAlliancePopup() {
    ZQGuildData* guild = guildscreen::guildData();
    const _ST_GUILDALLIANCE* selected = selectedMember();
    if (!guild || !selected) return;
    // A copy, so the checks below do not depend on the entry in m_vecMembers staying in place
    // while the popup opens.
    const _ST_GUILDALLIANCE member = *selected;
    PopupDialog* popup = screenkit::openPopup(
        this, screenkit::PopupDescription(kActionPopup).withText(text("strSettingGuildAlliance")).withHandler(popups()));
    if (!popup) return;
    const int position = guild->getPosition();
    const bool self = member.playerUnique == ownNumber();
    // Handing over and leaving exclude each other: the master sees the first, and others see the
    // second on their own entry only. A master therefore has no leave button here.
    screenkit::showChild(popup, kDelegate, position == kGuildPositionMaster);
    screenkit::showChild(popup, kLeave, position != kGuildPositionMaster && self);
    // Master and sub-master keep position and deport as the layout has them, except that nobody
    // can expel themselves. On the master's own entry the visible delegate button is disabled too.
    // Every other position loses both position and deport, so an ordinary member selecting their
    // own entry is left with leaving.
    if (position == kGuildPositionMaster || position == kGuildPositionSubMaster) {
        if (self) {
            screenkit::enableButton(popup, kDeport, false);
            if (position == kGuildPositionMaster) screenkit::enableButton(popup, kDelegate, false);
        }
    } else {
        screenkit::enableButton(popup, kPosition, false);
        screenkit::enableButton(popup, kDeport, false);
    }
    engine::trace::emit("guild_manage_actions", {{"player", member.playerUnique}, {"self", self}, {"position", position}});
}

// Asks a yes or no question whose button 106 is given confirmId, so the id alone tells
// menuDeportPopupCallback which request to send. The handler must not be swapped for
// menuPopupCallback: 107 means kSendDelegation in one and kDeport in the other.
void ZQGuildMenuManageAllianceMiddleDialog::confirm(const std::string& question, int confirmId) {
    screenkit::openPopup(this, screenkit::PopupDescription(guildscreen::kQuestionPopup)
                                   .withText(question)
                                   .withButton(106, confirmId)
                                   .withHandler(engine::MenuCallback(
                                       this, &ZQGuildMenuManageAllianceMiddleDialog::menuDeportPopupCallback)));
}

void ZQGuildMenuManageAllianceMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    // Holds a reference until the function returns, because opening another screen below may drop
    // the last one held elsewhere.
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    const int id = screenkit::actionOf(sender);
    const _ST_GUILDALLIANCE* member = selectedMember();
    switch (id) {
        case kClose:
            layouts->removePriorityPopupDialog(this);
            return;
        case kPosition:
            layouts->removePriorityPopupDialog(this);
            // The position screen gets its member through the guild data, so the change target has
            // to be stored before that screen opens.
            if (ZQGuildData* guild = guildscreen::guildData(); guild && member) guild->setChangeTargetAlliance(*member);
            guildscreen::open(getMainMenuDialog(), kPositionScreen);
            return;
        case kDeport:
            layouts->removePriorityPopupDialog(this);
            if (member) confirm(SafeFormat::format(text("strManageAllianceReallyDeport"), member->nickName), kSendDeport);
            return;
        case kDelegate:
            layouts->removePriorityPopupDialog(this);
            // The question names no member, so none is needed yet. menuDeportPopupCallback looks
            // for the selection before it sends the request.
            confirm(text("strDelegationMaster1") + "\n" + text("strDelegationMaster2"), kSendDelegation);
            return;
        case kLeave:
            layouts->removePriorityPopupDialog(this);
            confirm(text("strGuildExitCheck1") + "\n" + text("strGuildExitCheck2"), kSendLeave);
            return;
        // This id and kHomeScreen are not offered by showGuildAlliancePopup. They are put on the
        // success messages of the hand-over and of leaving, so closing such a message also changes
        // the screen.
        case kGuildHome:
            layouts->removePriorityPopupDialog(this);
            guildscreen::open(getMainMenuDialog(), guildscreen::kGuildHome);
            return;
        case kHomeScreen:
            layouts->removePriorityPopupDialog(this);
            guildscreen::open(getMainMenuDialog(), guildscreen::kHomeScreen);
            return;
        default:
            return;
    }
}

// Carries out a confirmed action or returns to the action popup. Expelling and handing over need
// the selected member's number and do nothing without a selection, whereas leaving sends just the
// player's own number and so skips that test.
void ZQGuildMenuManageAllianceMiddleDialog::menuDeportPopupCallback(engine::Ref* sender) {
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    ZQUserGameData* game = screenkit::gameData();
    const _ST_GUILDALLIANCE* member = selectedMember();
    if (!game) return;
    const int guild = game->getZQGuildData()->getGuildUniqueNumber();
    const int player = game->getZQUserCommonData()->GetPlayerUniqueNumber();
    const short key = game->getZQUserCommonData()->GetSecurityKey();
    NetworkManager* network = NetworkManager::getNetworkManager();
    switch (screenkit::actionOf(sender)) {
        // Button 105 of the question keeps its layout id, which equals kBackToActions. Declining
        // thus brings back the action popup for the same row.
        case kBackToActions:
            showGuildAlliancePopup();
            return;
        case kSendDeport:
            if (member)
                network->req_guild_manage_member_deport(
                    this, httpreply_selector(ZQGuildMenuManageAllianceMiddleDialog::res_guild_manage_member_deport), guild,
                    player, member->playerUnique, key);
            return;
        case kSendDelegation:
            if (member)
                network->req_guild_manage_delegation_master(
                    this, httpreply_selector(ZQGuildMenuManageAllianceMiddleDialog::res_guild_manage_delegation_master),
                    guild, player, member->playerUnique, key);
            return;
        case kSendLeave:
            network->req_guild_leave(this, httpreply_selector(ZQGuildMenuManageAllianceMiddleDialog::res_guild_leave),
                                     guild, player, key);
            return;
        default:
            return;
    }
}

// Codes 10403 and 10001 get their own texts, the second being the refusal during a battle, which
// the server can still give after the local atWar test has passed. On success the list is asked
// for again instead of dropping one row, so that row tags, sort order and member count are rebuilt
// together.
void ZQGuildMenuManageAllianceMiddleDialog::res_guild_manage_member_deport(CCHttpData* reply) {
    const screenkit::ReplyResult result = screenkit::ReplyLadder("guild_manage_member_deport")
                                              .withResultKey("slResult", "1")
                                              .withPopupForCodeZero()
                                              .withCodeText({10403, "strDeportError1", screenkit::noTextArguments, nullptr})
                                              .withCodeText({10001, "strGuildInBattleError_Deport", screenkit::noTextArguments, nullptr})
                                              .withHandler(popups())
                                              .run(this, reply);
    if (!result.ok()) return;
    askMemberList();
}

void ZQGuildMenuManageAllianceMiddleDialog::res_guild_manage_delegation_master(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("guild_manage_delegation_master")
            .withoutMaintenanceTest()
            .withPopupForCodeZero()
            .withCodeText({10001, "strGuildInBattleError_Deligation", screenkit::noTextArguments, nullptr})
            .withHandler(popups())
            .run(this, reply);
    ZQGuildData* guild = guildscreen::guildData();
    if (!result.ok() || !guild) return;
    // The player's own position changes with the hand-over, and ranksAbove and the action popup
    // depend on the cached value. If the reply names no position, the cached one stays.
    if (JsonRead::has(result.value, "ucPosition")) guild->setPosition(JsonRead::uint8(result.value, "ucPosition"));
    guildscreen::showMessage(this, text("strDelegationSuccess"), popups(), kGuildHome);
}

void ZQGuildMenuManageAllianceMiddleDialog::res_guild_leave(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("guild_leave").withoutMaintenanceTest().withHandler(popups()).run(this, reply);
    if (!result.ok() || !screenkit::gameData()) return;
    // The guild is forgotten before the message is shown, and the message's button leads to the
    // home screen because the guild home no longer applies to this player.
    guildscreen::forgetGuild();
    guildscreen::showMessage(this, text("strGuildExitSuccess"), popups(), kHomeScreen);
}
