/*
 * Loads one page of guild posts and draws a cell per post, then opens the post behind a pressed
 * row. updateData asks for the page m_nPage, res_guild_board_list keeps the answer in m_vecBoard,
 * and showPage gives the row count for what arrived. Drawing and pressing must agree on which row
 * holds which post: above page 1 the posts begin at row 1, because row 0 is not a post there.
 * Before leaving, a press stores the page and the post in the guild data, where the next screen
 * finds them.
 */
#include "game/zq/ui/guild/ZQGuildMenuBoardMiddleDialog.h"

#include <utility>

#include "engine/Trace.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/guild/GuildMemberListScreen.h"
#include "game/zq/ui/guild/GuildMemberPieces.h"
#include "game/zq/ui/guild/GuildScreen.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "network/CCHttpData.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseButton.h"

using screenkit::text;

namespace {

// Both tags are 1000 but are looked up in different parents: the post box is a child of a cell,
// the empty message a child of the screen.
constexpr int kPostBox = 1000;
constexpr int kEmptyMessage = 1000;

}  // namespace

DefaultDialog* ZQGuildMenuBoardMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQGuildMenuBoardMiddleDialog(std::move(args)));
}

ZQGuildMenuBoardMiddleDialog::ZQGuildMenuBoardMiddleDialog(MiddleDialogArgs&& args)
    : GuildBoardScreen(std::move(args)) {}

void ZQGuildMenuBoardMiddleDialog::updateData(const std::string&) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strLastText", false);
    updateBoardList();
}

// Asks for the page m_nPage as it stands, so callers set the page first. The guild check comes
// before the waiting popup, so without guild data no popup is opened for a request that is not
// sent.
void ZQGuildMenuBoardMiddleDialog::updateBoardList() {
    ZQGuildData* guild = guildscreen::guildData();
    if (!guild) return;
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_guild_board_list(
        this, httpreply_selector(ZQGuildMenuBoardMiddleDialog::res_guild_board_list), guild->getGuildUniqueNumber(),
        m_nPage, kPageSize);
}

void ZQGuildMenuBoardMiddleDialog::updateEmptyMessage(bool show) {
    engine::Node* message = childByTag(kEmptyMessage);
    screenkit::setChildText(message, 300, text("strNoBoardItem"));
    if (message) message->setVisible(show);
}

// An empty page above 1 lowers m_nPage and asks again, returning before m_vecBoard is touched.
// With page 3 empty it asks for page 2; at page 1 the test fails, so the stepping ends there and
// the empty message shows.
void ZQGuildMenuBoardMiddleDialog::res_guild_board_list(CCHttpData* reply) {
    const screenkit::ReplyResult result = judgePage("guild_board_list", reply);
    if (!result.ok()) return;
    std::vector<_ST_GUILDBOARD> posts = guildboard::readPosts(JsonRead::member(result.value, "board"));
    const long long total = JsonRead::int64(result.value, "total");
    if (posts.empty() && m_nPage > 1) {
        --m_nPage;
        engine::trace::emit("guild_board_step_back", {{"page", m_nPage}});
        updateBoardList();
        return;
    }
    // Reads posts before the move below, after which its content may no longer be relied on.
    updateEmptyMessage(posts.empty());
    m_vecBoard = std::move(posts);
    // m_vecBoard is filled first, because the cells are drawn from it.
    const int rows = showPage(m_vecBoard.size(), total);
    engine::trace::emit("guild_board_list", {{"page", m_nPage},
                                             {"posts", static_cast<int>(m_vecBoard.size())},
                                             {"total", total},
                                             {"rows", rows},
                                             {"next", m_bMorePages}});
}

void ZQGuildMenuBoardMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    boardPageCheck(cell, row);
}

void ZQGuildMenuBoardMiddleDialog::boardPageCheck(DefaultDialog* cell, int row) {
    if (!cell) return;
    int index = 0;
    if (drawPageRow(cell, row, index)) return;
    engine::Node* box = cell->childByTag(kPostBox);
    // A row beyond the posts received hides its box and is left without data.
    const bool present = index >= 0 && index < static_cast<int>(m_vecBoard.size());
    if (box) box->setVisible(present);
    if (!present) return;
    updateCellData(cell, m_vecBoard[static_cast<std::size_t>(index)]);
    // The tag carries the row, not the index; menuCallback turns it back and does the page shift
    // itself.
    if (auto* button = screenkit::child<BaseButton>(box, 105)) button->setTagCCMenuItem(GuildMemberListScreen::rowTag(row));
}

void ZQGuildMenuBoardMiddleDialog::updateCellData(DefaultDialog* cell, const _ST_GUILDBOARD& post) {
    engine::Node* box = cell->childByTag(kPostBox);
    screenkit::setChildText(box, 300, post.nickName);
    screenkit::setChildText(box, 301, post.title);
    screenkit::setChildText(box, 302, post.date);
    screenkit::setChildText(box, 303, SafeFormat::format("%s:%d", text("strRepleText"), post.replyCount));
    _ST_AVATAR card;
    card.cardId = post.avatarXmlUnique;
    card.exp = post.avatarExp;
    // This 1000 is a child inside the post box, not the box again.
    guildmembers::drawCardFace(box ? box->childByTag(1000) : nullptr, card, 0, TargetingCallback());
}

// The write button and the page rows are tested first, so what remains is read as a post's row.
// Opening the view without a parameter is what puts it into its writing mode.
void ZQGuildMenuBoardMiddleDialog::menuCallback(engine::Ref* sender) {
    const int tag = screenkit::tagOf(sender);
    if (tag == kWrite) {
        engine::trace::emit("guild_board_write_form", {});
        changeMiddle(kViewLayout);
        return;
    }
    if (pressPageRow(tag)) return;
    const int row = GuildMemberListScreen::rowOfTag(tag);
    // On page 2, row 1 is index 0 and row 0 becomes -1, which the range check below refuses.
    const int index = m_nPage > 1 ? row - 1 : row;
    ZQGuildData* guild = guildscreen::guildData();
    if (row < 0 || index < 0 || index >= static_cast<int>(m_vecBoard.size()) || !guild) return;
    const _ST_GUILDBOARD& post = m_vecBoard[static_cast<std::size_t>(index)];
    guild->setLastViewPageCount(m_nPage);
    guild->setBoardPost(post);
    engine::trace::emit("guild_board_opened", {{"post", post.boardUnique}, {"page", m_nPage}});
    changeMiddle(kViewLayout, guildboard::parameterOf(post));
}
