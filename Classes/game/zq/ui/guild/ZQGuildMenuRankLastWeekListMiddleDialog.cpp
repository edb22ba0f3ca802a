/*
 * Pages through last week's guild ranking. The page number and the first rank asked for are the
 * shared state: each move changes both and then asks again, and the answer replaces the guilds,
 * works out the rows and reloads the list. Drawing a row records which guild it shows, and a press
 * on that row uses the record to open the guild's details. Two buttons in the top bar, outside
 * this dialog, jump to the player's own guild or back to the top.
 */
#include "game/zq/ui/guild/ZQGuildMenuRankLastWeekListMiddleDialog.h"

#include <algorithm>
#include <utility>

#include "engine/Trace.h"
#include "game/zq/data/GuildSummary.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/guild/GuildBoardScreen.h"
#include "game/zq/ui/guild/GuildDetailPopup.h"
#include "game/zq/ui/guild/GuildMemberListScreen.h"
#include "game/zq/ui/guild/GuildMemberPieces.h"
#include "game/zq/ui/guild/GuildScreen.h"
#include "game/zq/ui/kit/ListRows.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "network/CCHttpData.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/PopupDialog.h"

using screenkit::text;

namespace {

// One guild more than a page shows is asked for; if it arrives, there is a next page. The extra
// guild itself is not drawn as a row.
constexpr int kAsked = ZQGuildMenuRankLastWeekListMiddleDialog::kPageSize + 1;

// The top bar's group 47000 (under its 1000).
engine::Node* jumpGroup() {
    // The group belongs to the root dialog's tree, so it is looked up on each use instead of being
    // kept. A missing step on the way gives null.
    DefaultDialog* root = LayoutManager::getLayoutManager()->getRootDialog();
    engine::Node* top = root ? root->childByTag(DEFAULTDLG_TOP) : nullptr;
    engine::Node* frame = top ? top->childByTag(1000) : nullptr;
    return frame ? frame->childByTag(REMOTEDLG) : nullptr;
}

}  // namespace

DefaultDialog* ZQGuildMenuRankLastWeekListMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQGuildMenuRankLastWeekListMiddleDialog(std::move(args)));
}

ZQGuildMenuRankLastWeekListMiddleDialog::ZQGuildMenuRankLastWeekListMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(0);
}

engine::MenuCallback ZQGuildMenuRankLastWeekListMiddleDialog::popups() {
    return engine::MenuCallback(this, &ZQGuildMenuRankLastWeekListMiddleDialog::menuPopupCallback);
}

void ZQGuildMenuRankLastWeekListMiddleDialog::updateData(const std::string&) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strLastText", false);
    ask();
}

void ZQGuildMenuRankLastWeekListMiddleDialog::ask() {
    // Sends the request for the current m_nStart, so callers set the page and the start before
    // calling. Without guild data nothing is sent.
    ZQGuildData* guild = guildscreen::guildData();
    if (!guild) return;
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_guild_week_guild_rank_list(
        this, httpreply_selector(ZQGuildMenuRankLastWeekListMiddleDialog::res_guild_week_guild_rank_list),
        guild->getGuildUniqueNumber(), m_nStart, kAsked);
}

void ZQGuildMenuRankLastWeekListMiddleDialog::showJumpButtons(bool toOwnGuild) {
    engine::Node* group = jumpGroup();
    // Exactly one of the two is meant to show at a time: 105 offers the jump to the own guild, 106
    // the way back to the top.
    screenkit::showChild(group, 105, toOwnGuild);
    screenkit::showChild(group, 106, !toOwnGuild);
}

void ZQGuildMenuRankLastWeekListMiddleDialog::res_guild_week_guild_rank_list(CCHttpData* reply) {
    const screenkit::ReplyResult result = screenkit::ReplyLadder("guild_week_guild_rank_list")
                                              .withoutMaintenanceTest()
                                              .withoutResultCheck()
                                              .withoutServerVersion()
                                              .withRetag(kBackToWeek)
                                              .withHandler(popups())
                                              .run(this, reply);
    if (!result.ok()) return;
    ZQUserGameData* game = screenkit::gameData();
    // The ladder is told to leave the server version alone, so it is taken over here: the answer
    // has it under "slVersion", and it is passed on under the key "slGoogleVersion". A version of
    // 0 or less leaves the stored one untouched.
    const std::int32_t version = JsonRead::integer(result.value, "slVersion");
    if (version > 0 && game) {
        Json::Value stamped(Json::objectValue);
        stamped["slGoogleVersion"] = version;
        game->getZQUserCommonData()->SetServerVersion(stamped);
    }
    // An answer without "slRank" keeps the rank known so far. A rank of 0 hides the whole jump
    // group, as there is no own place to jump to.
    if (JsonRead::has(result.value, "slRank")) {
        m_nOwnRank = JsonRead::integer(result.value, "slRank");
        if (engine::Node* group = jumpGroup()) group->setVisible(m_nOwnRank != 0);
    }
    const Json::Value& entries = JsonRead::member(result.value, "guild");
    const bool empty = !entries.isArray() || entries.empty();
    // Something other than an array ends in the message on any page; an empty array does so only
    // on the first, because later pages can step back.
    if (!entries.isArray() || (empty && m_nPage == 0)) {
        guildscreen::showMessage(this, text("strNothing"), popups(), kBackToWeek);
        return;
    }
    // A later page came back empty, so the page before it is asked for. Each round lowers m_nPage
    // by one, and an empty page 0 ends in the message above, so the stepping back comes to an end.
    if (empty) {
        --m_nPage;
        // Page 0 always starts at rank 1. On other pages the start moves back by a page but not
        // below 1, which matters after a jump, when the starts are not aligned to whole pages.
        m_nStart = m_nPage == 0 ? 1 : std::max(1, m_nStart - kPageSize);
        engine::trace::emit("guild_week_list_step_back", {{"page", m_nPage}, {"start", m_nStart}});
        ask();
        return;
    }
    m_vecGuild.clear();
    for (const Json::Value& entry : entries) {
        if (entry.isNull()) continue;
        _ST_GUILDRANKGUILD row;
        guildsummary::read(entry, row.guild);
        row.losses = JsonRead::integer(entry, "ssBattleLose");
        row.wins = JsonRead::integer(entry, "ssBattleWin");
        m_vecGuild.push_back(std::move(row));
    }
    // More guilds than a page holds means the extra one arrived. With a page size of 20, 21 guilds
    // on a later page give 20 guild rows, one row for the next page and one for the previous, so
    // m_nRows is 22.
    m_bMorePages = m_vecGuild.size() > static_cast<std::size_t>(kPageSize);
    const int shown = m_bMorePages ? kPageSize : static_cast<int>(m_vecGuild.size());
    m_nRows = shown + (m_bMorePages ? 1 : 0) + (m_nPage > 0 ? 1 : 0);
    // The rows now stand for other guilds; the map fills again as they are drawn, and until then a
    // press on a guild row finds nothing.
    m_rowGuild.clear();
    engine::trace::emit("guild_week_list", {{"page", m_nPage},
                                            {"start", m_nStart},
                                            {"guilds", shown},
                                            {"first_rank", m_vecGuild.front().guild.rank},
                                            {"last_rank", m_vecGuild[static_cast<std::size_t>(shown - 1)].guild.rank},
                                            {"rows", m_nRows},
                                            {"next", m_bMorePages},
                                            {"own_rank", m_nOwnRank}});
    screenkit::reloadListView1(m_nRows);
}

void ZQGuildMenuRankLastWeekListMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    // The 2 fills a parameter that iteratorFriendandDoAction leaves unnamed and does not use.
    iteratorFriendandDoAction(row, 2, cell);
}

void ZQGuildMenuRankLastWeekListMiddleDialog::iteratorFriendandDoAction(int row, int, DefaultDialog* cell) {
    if (!cell) return;
    int index = 0;
    // Rows that turn the page are dealt with by this call; for the others index is the place in
    // m_vecGuild, which need not equal the row.
    if (guildpages::drawPageRow(cell, row, m_nPage > 0, m_bMorePages, m_nRows, index)) return;
    engine::Node* box = cell->childByTag(1000);
    const bool present = index >= 0 && index < static_cast<int>(m_vecGuild.size());
    // Set both ways, so a cell hidden for a missing guild shows again when it is drawn for a
    // present one.
    if (box) box->setVisible(present);
    if (!present) return;
    const _ST_GUILDRANKGUILD& entry = m_vecGuild[static_cast<std::size_t>(index)];
    // Remembers the guild by its unique number under the list row, which is what the button's tag
    // carries back to menuCallback.
    m_rowGuild[row] = entry.guild.guildUnique;
    screenkit::setChildText(box, 300, entry.guild.name);
    // The battle count is the sum of the two results: 7 wins and 3 losses show 10.
    screenkit::setChildText(box, 301, SafeFormat::format("%d", entry.wins + entry.losses));
    screenkit::setChildText(box, 302, SafeFormat::format("%d", entry.wins));
    screenkit::setChildText(box, 303, SafeFormat::format("%d", entry.losses));
    screenkit::setChildText(box, 305, SafeFormat::format("%s:%d", text("strGuildRenownText"), entry.guild.renown));
    screenkit::setChildText(box, 304, SafeFormat::format(text("strRankText"), entry.guild.rank));
    _ST_AVATAR card;
    card.cardId = entry.guild.avatarXmlUnique;
    card.exp = entry.guild.avatarExp;
    guildmembers::drawCardFace(box ? box->childByTag(1000) : nullptr, card, row, TargetingCallback());
    if (auto* button = screenkit::child<BaseButton>(box, 105)) button->setTagCCMenuItem(GuildMemberListScreen::rowTag(row));
}

void ZQGuildMenuRankLastWeekListMiddleDialog::menuCallback(engine::Ref* sender) {
    const int tag = screenkit::tagOf(sender);
    if (tag == kToOwnGuild) {
        // Without a known rank of 1 or more the press does nothing, and the buttons keep their
        // state.
        if (m_nOwnRank < 1) return;
        showJumpButtons(false);
        // The list starts right at the own rank, and the page is at least 1, so a previous row is
        // offered. With a page size of 20, rank 45 gives page 3 and start 45; going back then
        // starts at 25, 5 and finally 1 on page 0.
        m_nPage = m_nOwnRank / kPageSize + 1;
        m_nStart = m_nOwnRank;
        engine::trace::emit("guild_week_list_jump", {{"rank", m_nOwnRank}, {"page", m_nPage}});
        ask();
        return;
    }
    if (tag == kToTop) {
        showJumpButtons(true);
        m_nPage = 0;
        m_nStart = 1;
        ask();
        return;
    }
    // On any page but the first, tag 0 is the previous row. The turning rows are matched by their
    // plain tag before the tag is decoded as a guild row below.
    if (tag == 0 && m_nPage > 0) {
        --m_nPage;
        m_nStart = m_nPage == 0 ? 1 : std::max(1, m_nStart - kPageSize);
        ask();
        return;
    }
    // The next row is the last one: with 22 rows it has tag 21. Without a further page this test
    // is skipped.
    if (m_bMorePages && tag + 1 == m_nRows) {
        // The next page starts right after the last rank shown, wherever this page started.
        ++m_nPage;
        m_nStart += kPageSize;
        ask();
        return;
    }
    const int row = GuildMemberListScreen::rowOfTag(tag);
    auto found = m_rowGuild.find(row);
    // Only rows drawn since the last answer are in the map, so other tags end here.
    if (row < 0 || found == m_rowGuild.end()) return;
    m_nChosen = found->second;
    showGuildDetailInfo();
}

void ZQGuildMenuRankLastWeekListMiddleDialog::showGuildDetailInfo() {
    // The guild is looked up again by its unique number, and the first match is shown; if none
    // matches, nothing opens.
    for (const _ST_GUILDRANKGUILD& entry : m_vecGuild) {
        if (entry.guild.guildUnique != m_nChosen) continue;
        // Works on a copy, so clearing goodsNow for the popup leaves the held list unchanged.
        _ST_GUILD shown = entry.guild;
        shown.goodsNow = 0;
        PopupDialog* popup = guilddetail::open(this, shown, popups());
        engine::trace::emit("guild_rank_detail", {{"guild", shown.guildUnique}, {"rank", shown.rank}});
        if (!popup) return;
        // The shared popup's buttons are set for this screen: 105 and 106 are hidden and only 107
        // of the three is left showing.
        screenkit::showChild(popup, 105, false);
        screenkit::showChild(popup, 106, false);
        screenkit::showChild(popup, 107, true);
        return;
    }
}

void ZQGuildMenuRankLastWeekListMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    // Keeps this object alive to the end of the call, as changeMiddle below replaces the screen.
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    // Closing the popup is common to all its buttons; the one tagged kBackToWeek also returns to
    // the weekly screen, which is how the message for an empty list is left.
    if (screenkit::actionOf(sender) == kBackToWeek) changeMiddle(kWeekLayout);
}
