/*
 * Shows the player's guild invitations a page at a time and lets the player accept or delete one.
 * updateData starts at page 0 and askPage sends the request; the reply fills m_vecGuild,
 * m_mapMessageNumber and m_rows and then reloads the list, whose cells are drawn from those three.
 * A row press reaches menuCallback, which turns the page or records the chosen invitation and
 * opens its details; the buttons of that popup come back to menuPopupCallback. The chosen number
 * has to be set before a join or a delete, since both work from it.
 */
#include "game/zq/ui/social/ZQSocialInviteGuildMiddleDialog.h"

#include <utility>

#include "engine/MenuItem.h"
#include "engine/Trace.h"
#include "game/zq/data/GuildSummary.h"
#include "game/zq/data/MainMenuEnv.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/guild/GuildScreen.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ListRows.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "network/CCHttpData.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/PopupDialog.h"

using screenkit::text;

namespace {

// Child tags of the two boxes a list cell carries; a draw shows at most one of them.
constexpr int kInvitationBox = 1000;
constexpr int kPageBox = 2000;

}  // namespace

DefaultDialog* ZQSocialInviteGuildMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQSocialInviteGuildMiddleDialog(std::move(args)));
}

ZQSocialInviteGuildMiddleDialog::ZQSocialInviteGuildMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)),
      // The guild script takes the page itself as the start.
      m_paging(kPageSize, kAskCount, [](int page, int) { return static_cast<long long>(page); }) {
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(0);
}

engine::MenuCallback ZQSocialInviteGuildMiddleDialog::popups() {
    return engine::MenuCallback(this, &ZQSocialInviteGuildMiddleDialog::menuPopupCallback);
}

// Goes back to page 0 whatever page was held; this has to come before askPage, which reads the
// start from m_paging.
void ZQSocialInviteGuildMiddleDialog::updateData(const std::string&) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiFriendGuildInvite", false);
    m_paging.goToPage(0);
    askPage();
}

// The game data is tested before the waiting popup opens, so that a return without a request
// leaves no popup waiting for a reply.
void ZQSocialInviteGuildMiddleDialog::askPage() {
    ZQUserGameData* game = screenkit::gameData();
    if (!game) return;
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_guild_invite_message(
        this, httpreply_selector(ZQSocialInviteGuildMiddleDialog::res_guild_invite_message),
        game->getZQUserCommonData()->GetPlayerUniqueNumber(), static_cast<int>(m_paging.start()), m_paging.askCount());
}

// Button 105 carries the id kLeave here, so closing the popup makes menuPopupCallback leave the
// screen rather than stay on an empty list.
void ZQSocialInviteGuildMiddleDialog::showNothing() {
    screenkit::openPopup(this, screenkit::PopupDescription(guildscreen::kMessagePopup)
                                   .withText(text("strNothing"))
                                   .withButton(105, kLeave)
                                   .withHandler(popups()));
}

// A reply without a list, or an empty first page, ends in the nothing popup; an empty later page
// steps back; anything else replaces the held page. In the first two cases m_vecGuild and m_rows
// keep their old content.
void ZQSocialInviteGuildMiddleDialog::res_guild_invite_message(CCHttpData* reply) {
    // Every error popup of the list leaves the screen.
    const screenkit::ReplyResult result = screenkit::ReplyLadder("guild_invite_message")
                                              .withoutMaintenanceTest()
                                              .withoutResultCheck()
                                              .withRetag(kLeave)
                                              .withHandler(popups())
                                              .run(this, reply);
    ZQUserGameData* game = screenkit::gameData();
    if (!result.ok() || !game) return;
    ZQUserCommonData* profile = game->getZQUserCommonData();
    // Done before the list is looked at, so an empty list clears the badge as well. The menu is
    // refreshed only when there was a count to clear.
    if (profile->GetGuildInviteCount() > 0) {
        profile->SetGuildInviteCount(0);
        MainMenuEnv::current().UpdateMainMenuSocialCount();
    }
    const Json::Value& list = JsonRead::member(result.value, "invite");
    const std::size_t count = list.isArray() ? list.size() : 0;
    if (!list.isArray() || (count == 0 && m_paging.page() == 0)) {
        showNothing();
        return;
    }
    // A later page comes back empty once its last invitation is deleted: with 51 invitations,
    // deleting the one on page 1 and asking for page 1 again yields none. The request is repeated
    // only when stepBackWhenEmpty agrees.
    if (count == 0) {
        if (m_paging.stepBackWhenEmpty(count)) askPage();
        return;
    }
    // Both containers describe the same page and are emptied together; otherwise a message number
    // of an earlier page could be found for a guild on this one.
    m_vecGuild.clear();
    m_mapMessageNumber.clear();
    const ZQGuildData* guilds = game->getZQGuildData();
    for (const Json::Value& entry : list) {
        if (!entry.isObject()) continue;
        _ST_GUILD guild = guildsummary::readRow(entry, guilds, guildsummary::NumberKey::Inviter);
        // An entry without a message number is still listed and can be joined, but kDelete finds
        // nothing for it and sends no request. A later entry with the same guild number replaces
        // the message number of the earlier one.
        if (JsonRead::has(entry, "slMessageUniqueNumber"))
            m_mapMessageNumber[guild.guildUnique] = JsonRead::integer(entry, "slMessageUniqueNumber");
        m_vecGuild.push_back(std::move(guild));
    }
    // Counted from the invitations actually kept, so that skipped entries leave no blank cells.
    m_rows = m_paging.rowsFor(m_vecGuild.size());
    engine::trace::emit("guild_invitations", {{"page", m_paging.page()},
                                              {"invitations", static_cast<int>(m_vecGuild.size())},
                                              {"rows", static_cast<int>(m_rows.cells())},
                                              {"next", m_rows.nextRow}});
    screenkit::reloadListView1(static_cast<int>(m_rows.cells()));
}

// The previous-page row pushes the invitations down by one: with it, row 1 is index 0 and row 0
// gives -1; without it, row 0 is index 0.
int ZQSocialInviteGuildMiddleDialog::invitationOfRow(int row) const {
    const int index = row - (m_rows.previousRow ? 1 : 0);
    // The shown count is tested as well as the vector's size because the vector also holds the
    // extra invitation asked for. With 51 held and 50 shown, index 50 exists but belongs to the
    // next-page row.
    if (index < 0 || index >= static_cast<int>(m_rows.shown) || index >= static_cast<int>(m_vecGuild.size())) return -1;
    return index;
}

void ZQSocialInviteGuildMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    if (!cell) return;
    engine::Node* pageBox = cell->childByTag(kPageBox);
    engine::Node* invitationBox = cell->childByTag(kInvitationBox);
    // Both boxes are hidden first, so a cell whose row has nothing to show stays blank, whatever
    // it displayed before.
    if (pageBox) pageBox->setVisible(false);
    if (invitationBox) invitationBox->setVisible(false);
    if (row == 0 && m_rows.previousRow) return screenkit::showPageRow(pageBox, false, row);
    if (m_rows.nextRow && row + 1 == static_cast<int>(m_rows.cells())) return screenkit::showPageRow(pageBox, true, row);
    const int index = invitationOfRow(row);
    if (index < 0 || !invitationBox) return;
    invitationBox->setVisible(true);
    const _ST_GUILD& guild = m_vecGuild[static_cast<std::size_t>(index)];
    if (auto* button = screenkit::child<BaseButton>(invitationBox, 105)) {
        // The row becomes the button's tag, which menuCallback reads back to find the invitation.
        button->setTagCCMenuItem(row);
        ZQUserGameData* game = screenkit::gameData();
        // Without game data the player counts as being in no guild, and only a full guild greys
        // the button.
        const bool inGuild = game && game->getZQUserCommonData()->GetIsJoinGuild();
        if (inGuild || guildsummary::isFull(guild)) screenkit::enableButton(invitationBox, 105, false);
    }
    updateCellData(static_cast<DefaultDialog*>(invitationBox), guild);
}

void ZQSocialInviteGuildMiddleDialog::updateCellData(DefaultDialog* cell, const _ST_GUILD& guild) {
    screenkit::setChildText(cell, 300, guild.name);
    screenkit::setChildText(cell, 301, guild.masterNickName);
    screenkit::setChildText(cell, 303, SafeFormat::format("%d", guild.goodsNow));
    screenkit::setChildText(cell, 304, SafeFormat::format("%d/%d", guild.memberNow, guild.memberMax));
}

void ZQSocialInviteGuildMiddleDialog::menuCallback(engine::Ref* sender) {
    const int tag = screenkit::tagOf(sender);
    // Tag 0 is the previous-page row only past the first page; on page 0 it is the first
    // invitation and falls through to the lookup below.
    if (tag == 0 && m_paging.page() > 0) {
        m_paging.previousPage();
        askPage();
        return;
    }
    if (m_rows.nextRow && tag + 1 == static_cast<int>(m_rows.cells())) {
        m_paging.nextPage();
        askPage();
        return;
    }
    const int index = invitationOfRow(tag);
    if (index < 0) return;
    // The index serves to fill the details popup, while the guild number is what the join and
    // delete steps use, so they do not depend on the position in the list.
    m_nChosenIndex = index;
    m_nChosenNumber = m_vecGuild[static_cast<std::size_t>(index)].guildUnique;
    showGuildDetailInfo();
}

void ZQSocialInviteGuildMiddleDialog::showGuildDetailInfo() {
    if (m_nChosenIndex < 0 || m_nChosenIndex >= static_cast<int>(m_vecGuild.size())) return;
    const _ST_GUILD& guild = m_vecGuild[static_cast<std::size_t>(m_nChosenIndex)];
    PopupDialog* popup = screenkit::openPopup(
        this, screenkit::PopupDescription(kDetailPopup).withButton(109, kJoin).withButton(110, kClose).withHandler(popups()));
    if (!popup) return;
    screenkit::setChildText(popup, 300, guild.name);
    screenkit::setChildText(popup, 301, SafeFormat::format("%s : %s", text("strGuildCaptainText"), guild.masterNickName));
    screenkit::setChildText(popup, 302, SafeFormat::format("%s : %d", text("strGuildMaterialText"), guild.goodsNow));
    screenkit::setChildText(popup, 303, SafeFormat::format("%s : %d/%d", text("strBattleAdultsText"), guild.memberNow,
                                                           guild.memberMax));
    // The localized text is itself the format here and takes the guild's introduction as its
    // argument.
    screenkit::setChildText(popup, 305, SafeFormat::format(text("strHelloText"), guild.introduce));
    screenkit::setChildText(popup, 306, text("strJoinInviteGuild"));
    // Of the buttons shown, 109 and 110 were given the ids kJoin and kClose when the popup was
    // described; 108 already has the number of kDelete.
    screenkit::showChild(popup, 105, false);
    screenkit::showChild(popup, 106, false);
    for (int button : {108, 109, 110}) screenkit::showChild(popup, button, true);
    engine::trace::emit("guild_invitation_detail", {{"guild", m_nChosenNumber}, {"name", guild.name}});
}

void ZQSocialInviteGuildMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    // Holds a reference to the screen until the callback returns, since leaving it from here can
    // drop the others.
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->removePriorityPopupDialog(this);
    ZQUserGameData* game = screenkit::gameData();
    switch (screenkit::actionOf(sender)) {
        case kLeave:
            guildscreen::openBackTarget(this, getMainMenuDialog());
            return;
        case kJoin:
            if (!game) return;
            screenkit::ReplyLadder::openWaitingPopup(this);
            NetworkManager::getNetworkManager()->req_guild_join_accept_invite(
                this, httpreply_selector(ZQSocialInviteGuildMiddleDialog::res_guild_join_accept_invite), m_nChosenNumber,
                game->getZQUserCommonData()->GetPlayerUniqueNumber(), game->getZQUserCommonData()->GetSecurityKey());
            return;
        case kDelete: {
            // Looked up before the waiting popup opens, so an invitation without a message number
            // ends here with nothing left on the screen.
            const auto message = m_mapMessageNumber.find(m_nChosenNumber);
            if (!game || message == m_mapMessageNumber.end()) return;
            screenkit::ReplyLadder::openWaitingPopup(this);
            NetworkManager::getNetworkManager()->req_message_remove(
                this, httpreply_selector(ZQSocialInviteGuildMiddleDialog::res_message_remove),
                game->getZQUserCommonData()->GetPlayerUniqueNumber(), message->second,
                game->getZQUserCommonData()->GetSecurityKey());
            return;
        }
        // kClose lands here: the popup is already gone and nothing else is to be done.
        default:
            return;
    }
}

void ZQSocialInviteGuildMiddleDialog::res_guild_join_accept_invite(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("guild_join_accept_invite")
            .withoutMaintenanceTest()
            .withCodeText({2627, "strGuildJoinErrorAlreayJoined", screenkit::noTextArguments, nullptr})
            .withCodeText({10012, "strGuildJoinError24Hour", screenkit::noTextArguments, nullptr})
            .withHandler(popups())
            .run(this, reply);
    ZQUserGameData* game = screenkit::gameData();
    if (!result.ok() || !game) return;
    // The joined flag and the guild data are stored before the guild home opens, so that it can
    // find them. A successful reply without "info" leaves both as they were and still leads there.
    if (JsonRead::has(result.value, "info")) {
        game->getZQUserCommonData()->SetIsJoinGuild(true);
        game->getZQGuildData()->setGuildInfoBase(JsonRead::member(result.value, "info"));
    }
    engine::trace::emit("guild_joined_by_invitation", {{"number", m_nChosenNumber}});
    guildscreen::open(getMainMenuDialog(), guildscreen::kGuildHome);
}

void ZQSocialInviteGuildMiddleDialog::res_message_remove(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("message_remove").withoutMaintenanceTest().withHandler(popups()).run(this, reply);
    if (!result.ok()) return;
    // When the only invitation of the first page is deleted, the next reply is empty and opens the
    // nothing popup without reloading the list, so the old row has to be hidden here.
    if (m_vecGuild.size() == 1)
        if (engine::Node* content = screenkit::listRowContent(LayoutManager::getLayoutManager()->getListView1(), 0))
            content->setVisible(false);
    askPage();
}
