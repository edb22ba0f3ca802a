/*
 * Shows one list of guilds that three requests can fill: the ranking on opening, a search by name
 * and the recommended guilds. All three answer to res_guild_rank_list, which replaces m_vecGuild
 * and reloads list 1. Cells are then drawn from the vector by row, and a row's button brings the
 * same row back in its tag for the details popup. The vector index is the only link between cell
 * and guild, so the vector must not change without a reload.
 */
#include "game/zq/ui/guild/ZQGuildMenuRankMiddleDialog.h"

#include <optional>
#include <utility>

#include "engine/Trace.h"
#include "game/zq/data/GuildSummary.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/guild/GuildDetailPopup.h"
#include "game/zq/ui/guild/GuildMemberListScreen.h"
#include "game/zq/ui/guild/GuildScreen.h"
#include "game/zq/ui/guild/GuildSearchRow.h"
#include "game/zq/ui/kit/ListRows.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "network/CCHttpData.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/PopupDialog.h"

using screenkit::text;

namespace {

// Layout name of the search row, by which drawListItemCallback tells that cell from a guild's.
constexpr const char* kSearchRowName = "search";

// Gives 0 without game data; search and the recommended list still send their request then, with 0
// as the player.
int playerNumber() {
    ZQUserGameData* game = screenkit::gameData();
    return game ? game->getZQUserCommonData()->GetPlayerUniqueNumber() : 0;
}

}  // namespace

DefaultDialog* ZQGuildMenuRankMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQGuildMenuRankMiddleDialog(std::move(args)));
}

ZQGuildMenuRankMiddleDialog::ZQGuildMenuRankMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    // List 1 has no rows until a reply brings guilds, while list 2 holds its single search row
    // from the start.
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->setListItemRowNumofListview1(0);
    layouts->setListItemRowNumofListview2(1);
}

engine::MenuCallback ZQGuildMenuRankMiddleDialog::popups() {
    return engine::MenuCallback(this, &ZQGuildMenuRankMiddleDialog::menuPopupCallback);
}

void ZQGuildMenuRankMiddleDialog::updateData(const std::string&) {
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->setNotiTextbyStringDataKey("strNotiGuild_NewsNRankRank", false);
    guildsearchrow::prepare();
    ZQGuildData* guild = guildscreen::guildData();
    // Only the opening request needs the guild's number. Without guild data the list stays empty,
    // but the search row's requests do not depend on this test.
    if (!guild) return;
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_guild_rank_list(
        this, httpreply_selector(ZQGuildMenuRankMiddleDialog::res_guild_rank_list), guild->getGuildUniqueNumber(), 0);
}

void ZQGuildMenuRankMiddleDialog::search() {
    const std::optional<std::string> typed = guildsearchrow::typedSearch(this, popups());
    // A refused text comes back as an empty optional, and the search ends before the waiting popup
    // opens.
    if (!typed) return;
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_guild_info_search_list(
        this, httpreply_selector(ZQGuildMenuRankMiddleDialog::res_guild_rank_list), playerNumber(), *typed);
}

void ZQGuildMenuRankMiddleDialog::res_guild_rank_list(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("guild_rank_list").withoutResultCheck().withHandler(popups()).run(this, reply);
    if (!result.ok()) return;
    const ZQGuildData* guilds = guildscreen::guildData();
    // Cleared only after the ladder has passed the reply, so a failed search leaves the previous
    // guilds in place and the rows on screen still match them.
    m_vecGuild.clear();
    // Null entries are skipped, so a row is the position in the vector and not in the answer: of
    // A, null, B the guild B becomes row 1.
    for (const Json::Value& entry : JsonRead::array(result.value, "list"))
        if (!entry.isNull()) m_vecGuild.push_back(guildsummary::readRow(entry, guilds));
    engine::trace::emit("guild_rank_list", {{"guilds", static_cast<int>(m_vecGuild.size())},
                                            {"first_rank", m_vecGuild.empty() ? 0 : m_vecGuild.front().rank},
                                            {"first", m_vecGuild.empty() ? std::string() : m_vecGuild.front().name}});
    // Comes after the vector is filled, because the reload sets the row count that
    // drawListItemCallback resolves against it.
    screenkit::reloadListView1(static_cast<int>(m_vecGuild.size()));
}

void ZQGuildMenuRankMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    // The search row comes through this callback as well; without the name test its row number
    // would pick a guild and write that guild's texts into it.
    if (!cell || layout::text(cell->getElement(), "name") == kSearchRowName) return;
    if (row < 0 || row >= static_cast<int>(m_vecGuild.size())) return;
    const _ST_GUILD& guild = m_vecGuild[static_cast<std::size_t>(row)];
    screenkit::setChildText(cell, 300, guild.name);
    screenkit::setChildText(cell, 301, guild.masterNickName);
    screenkit::setChildText(cell, 302, SafeFormat::format("%d", guild.rank));
    screenkit::setChildText(cell, 303, SafeFormat::format("%d", guild.goodsNow));
    screenkit::setChildText(cell, 304, SafeFormat::format("%d/%d", guild.memberNow, guild.memberMax));
    // Every guild button starts with tag 105, which is also kSearch. The row tag keeps them apart
    // and tells menuCallback which guild was pressed.
    if (auto* button = screenkit::child<BaseButton>(cell, 105)) button->setTagCCMenuItem(GuildMemberListScreen::rowTag(row));
}

void ZQGuildMenuRankMiddleDialog::menuCallback(engine::Ref* sender) {
    const int tag = screenkit::tagOf(sender);
    const int row = GuildMemberListScreen::rowOfTag(tag);
    // Row tags are sorted out first; a negative row means that the tag belongs to no guild and is
    // compared with the search row's buttons below.
    if (row >= 0) {
        if (row >= static_cast<int>(m_vecGuild.size())) return;
        m_nSelected = row;
        showGuildDetailInfo();
        return;
    }
    if (tag == kSearch) {
        search();
    } else if (tag == kRecommended) {
        screenkit::ReplyLadder::openWaitingPopup(this);
        NetworkManager::getNetworkManager()->req_guild_info_base_list(
            this, httpreply_selector(ZQGuildMenuRankMiddleDialog::res_guild_rank_list), playerNumber());
    }
}

void ZQGuildMenuRankMiddleDialog::showGuildDetailInfo() {
    // The selection starts at 0, which is no valid index while the list is empty: 0 >= 0 returns
    // here.
    if (m_nSelected < 0 || m_nSelected >= static_cast<int>(m_vecGuild.size())) return;
    const _ST_GUILD& guild = m_vecGuild[static_cast<std::size_t>(m_nSelected)];
    PopupDialog* popup = guilddetail::open(this, guild, popups());
    engine::trace::emit("guild_rank_detail", {{"guild", guild.guildUnique}, {"rank", guild.rank}});
    if (!popup) return;
    // One button is enough, as menuPopupCallback closes the popup whichever is pressed; so 107
    // replaces the pair 105 and 106.
    screenkit::showChild(popup, 105, false);
    screenkit::showChild(popup, 106, false);
    screenkit::showChild(popup, 107, true);
}

void ZQGuildMenuRankMiddleDialog::menuPopupCallback(engine::Ref*) {
    // Keeps this screen alive to the end of the method even if the removal lets go of it.
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
}
