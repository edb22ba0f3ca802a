/*
 * Draws guild members as list rows and opens the detail popup of the pressed one. A row's index in
 * m_vecMembers is its identity throughout: it is packed into the button's tag, unpacked by
 * pressRow and kept as the selection. Cards are fetched on demand, so showMemberDetail may run
 * twice for one press, first to ask for them and then from the reply to open the popup. Changing
 * the order of m_vecMembers while a row is selected changes which member these steps act on.
 */
#include "game/zq/ui/guild/GuildMemberListScreen.h"

#include <utility>

#include "engine/Trace.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/guild/GuildMemberPieces.h"
#include "game/zq/ui/guild/GuildScreen.h"
#include "game/zq/ui/kit/ListRows.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "network/CCHttpData.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/PopupDialog.h"

GuildMemberListScreen::GuildMemberListScreen(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(0);
}

int GuildMemberListScreen::rowTag(int row) {
    return LISTITEMDLG + row;
}

int GuildMemberListScreen::rowOfTag(int tag) {
    // Dropping the last three digits finds the tag's block of a thousand, so this works for rows 0
    // to 999 with LISTITEMDLG a multiple of 1000. Row 12 comes back as 12, while row 1000 falls in
    // the next block and gives -1.
    return tag / 1000 * 1000 == LISTITEMDLG ? tag - LISTITEMDLG : -1;
}

engine::MenuCallback GuildMemberListScreen::popups() {
    return engine::MenuCallback(this, &GuildMemberListScreen::menuPopupCallback);
}

_ST_GUILDALLIANCE* GuildMemberListScreen::selectedMember() {
    // The index is checked on every use because the list may have become shorter since the press.
    // The returned pointer lasts only until m_vecMembers changes, so don't store it.
    if (m_nSelectedRow < 0 || m_nSelectedRow >= static_cast<int>(m_vecMembers.size())) return nullptr;
    return &m_vecMembers[static_cast<std::size_t>(m_nSelectedRow)];
}

bool GuildMemberListScreen::pressRow(int tag) {
    const int row = rowOfTag(tag);
    // False tells the caller that the tag belongs to no listed row and that the selection is
    // unchanged.
    if (row < 0 || row >= static_cast<int>(m_vecMembers.size())) return false;
    m_nSelectedRow = row;
    showMemberDetail();
    return true;
}

void GuildMemberListScreen::showMemberDetail() {
    _ST_GUILDALLIANCE* member = selectedMember();
    ZQGuildData* guild = guildscreen::guildData();
    if (!member || !guild) return;
    // A first card id of 0 means that no cards are held yet. insert gives true only the first time
    // for a player, so each is asked once; a member whose answer brings no cards gets the popup
    // without them instead of another request.
    if (member->cards[0].cardId == 0 && m_cardsAsked.insert(member->playerUnique).second) {
        engine::trace::emit("guild_member_cards_asked", {{"player", member->playerUnique}});
        screenkit::ReplyLadder::openWaitingPopup(this);
        NetworkManager::getNetworkManager()->req_pvp_avatar_get(
            this, httpreply_selector(GuildMemberListScreen::res_pvp_avatar_get), member->playerUnique);
        return;
    }
    PopupDialog* popup = guild->showGuildAllianceDetailInfoPopup(
        this, popups(), TargetingCallback(this, &GuildMemberListScreen::targerAllianceFaceSpriteCallback), *member);
    if (popup) decorateDetail(popup, *member);
}

void GuildMemberListScreen::res_pvp_avatar_get(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("pvp_avatar_get").withoutResultCheck().withHandler(popups()).run(this, reply);
    // Looked up again after the reply, so no pointer into the list is held across the wait. With
    // no valid row the answer is dropped.
    _ST_GUILDALLIANCE* member = selectedMember();
    if (!result.ok() || !member) return;
    guildmembers::fillCards(*member, result.value);
    // This second pass reaches the popup even when the cards are still empty, because the player
    // is already in m_cardsAsked.
    showMemberDetail();
}

bool GuildMemberListScreen::targerSpriteCallback(int event, int id, float, float) {
    // Only event 3 opens the card, and it returns false; events 1, 2 and 4 return true and do
    // nothing else. The id is the row that drawLeaderFace passed on.
    if (event == 3) {
        if (id >= 0 && id < static_cast<int>(m_vecMembers.size()))
            ShowCardInfo(m_vecMembers[static_cast<std::size_t>(id)].leader);
        return false;
    }
    return event >= 1 && event <= 4;
}

bool GuildMemberListScreen::targerAllianceFaceSpriteCallback(int event, int id, float, float) {
    if (event == 3) {
        const _ST_GUILDALLIANCE* member = selectedMember();
        // Here the id is one of the selected member's four cards, not a row, so it is held to 0 to
        // 3.
        if (member && id >= 0 && id < 4) ShowCardInfo(member->cards[id]);
        return false;
    }
    return event >= 1 && event <= 4;
}

void GuildMemberListScreen::ShowCardInfo(const _ST_AVATAR& card) {
    screenkit::showMemberCardInfo(this, card, 0);
}

void GuildMemberListScreen::redrawList(int rows) {
    screenkit::reloadListView1(rows);
}

void GuildMemberListScreen::hideFirstRow() {
    // An empty list has no first row, and then nothing is hidden.
    if (engine::Node* content = screenkit::listRowContent(LayoutManager::getLayoutManager()->getListView1(), 0))
        content->setVisible(false);
}

void GuildMemberListScreen::drawLeaderFace(DefaultDialog* cell, int row, const _ST_GUILDALLIANCE& member) {
    guildmembers::drawCardFace(cell ? cell->childByTag(1000) : nullptr, member.leader, row,
                               TargetingCallback(this, &GuildMemberListScreen::targerSpriteCallback), member.pictureURL);
}

void GuildMemberListScreen::drawMemberCell(DefaultDialog* cell, int row) {
    if (!cell || row < 0 || row >= static_cast<int>(m_vecMembers.size())) return;
    const _ST_GUILDALLIANCE& member = m_vecMembers[static_cast<std::size_t>(row)];
    ZQUserGameData* game = screenkit::gameData();
    screenkit::setChildText(cell, 300, guildmembers::titleOf(member));
    screenkit::setChildText(cell, 301, SafeFormat::format("%d", member.contributions));
    screenkit::setChildText(cell, 302, member.lastLogin);
    // The two level texts are worked out from experience through the player data, so they need the
    // game data; without it the rest of the cell is still drawn.
    if (game) {
        screenkit::setChildText(cell, 303, game->getZQPlayerData()->getPlayerBttleLevelInfobyEXP(member.pvpExp).name);
        screenkit::setChildText(cell, 304, SafeFormat::format("%d", game->getZQPlayerData()->getPlayerLevelbyEXP(member.pveExp)));
    }
    drawLeaderFace(cell, row, member);
    // Written on each draw so that the button's tag matches the row now shown in this cell;
    // pressRow finds the member from it.
    if (auto* button = screenkit::child<BaseButton>(cell, 105)) button->setTagCCMenuItem(rowTag(row));
}
