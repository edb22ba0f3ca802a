/*
 * Shows the replies to one post page by page and lets the player add or remove one. updateData
 * resolves the post from its number and the guild data into m_post, which later requests and the
 * way back use. A successful write or removal changes nothing locally: it asks for the current
 * page again, so m_vecReply holds what the server last listed. Two lists share the drawing
 * callback, the replies and the one-row list 2 with the text box, and the cell's name tells them
 * apart.
 */
#include "game/zq/ui/guild/ZQGuildMenuBoardReplyListMiddleDialog.h"

#include <utility>

#include "engine/Trace.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/guild/GuildMemberListScreen.h"
#include "game/zq/ui/guild/GuildScreen.h"
#include "game/zq/ui/kit/ListRows.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "network/CCHttpData.h"
#include "platform/JsonRead.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseEditBox.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/LayoutElement.h"

using screenkit::text;

namespace {

// Must match the name of the write row's element in the layout; drawListItemCallback skips a cell
// by it.
constexpr const char* kWriteRowName = "reply";
constexpr int kReplyBox = 1000;

// The write row (row 0 of list 2); null when not drawn.
engine::Node* writeRow() {
    return screenkit::listRowContent(LayoutManager::getLayoutManager()->getListView2(), 0);
}

}  // namespace

DefaultDialog* ZQGuildMenuBoardReplyListMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQGuildMenuBoardReplyListMiddleDialog(std::move(args)));
}

ZQGuildMenuBoardReplyListMiddleDialog::ZQGuildMenuBoardReplyListMiddleDialog(MiddleDialogArgs&& args)
    : GuildBoardScreen(std::move(args)) {
    // Set in the constructor, so the count is in place before updateData looks for row 0 of list
    // 2.
    LayoutManager::getLayoutManager()->setListItemRowNumofListview2(1);
}

void ZQGuildMenuBoardReplyListMiddleDialog::updateData(const std::string& parameter) {
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->setNotiTextbyStringDataKey("strLastText", false);
    engine::Node* row = writeRow();
    screenkit::setChildText(row, 300, text("strReplyText"));
    // Gives the button the tag that menuCallback tests for; writeRow may be null, and then there
    // is no button to tag.
    if (auto* send = screenkit::child<BaseButton>(row, 105)) send->setTagCCMenuItem(kWriteReply);
    if (BaseListView* list = layouts->getListView2()) list->setClickEnable(false);
    // Without a post number the write row is prepared but no replies are asked for.
    if (parameter.empty()) return;
    // A number that does not fit the kept post leaves m_post as an empty post instead of showing a
    // different one's title.
    if (const ZQGuildData* guild = guildscreen::guildData())
        m_post = guildboard::postOf(parameter, guild->getBoardPost()).value_or(_ST_GUILDBOARD());
    updateBoardReplyList();
}

void ZQGuildMenuBoardReplyListMiddleDialog::updateBoardReplyList() {
    ZQGuildData* guild = guildscreen::guildData();
    if (!guild) return;
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_guild_board_reply_list(
        this, httpreply_selector(ZQGuildMenuBoardReplyListMiddleDialog::res_guild_board_reply_list),
        guild->getGuildUniqueNumber(), m_post.boardUnique, m_nPage, kPageSize);
}

// The step back also serves removal: if the single reply on page 3 is removed, the reload finds
// page 3 empty, lowers m_nPage to 2 and asks once more. m_vecReply keeps the former page until a
// usable one arrives.
void ZQGuildMenuBoardReplyListMiddleDialog::res_guild_board_reply_list(CCHttpData* reply) {
    const screenkit::ReplyResult result = judgePage("guild_board_reply_list", reply);
    if (!result.ok()) return;
    std::vector<_ST_BOARDREPLY> replies = guildboard::readReplies(JsonRead::member(result.value, "replylist"));
    if (replies.empty() && m_nPage > 1) {
        --m_nPage;
        engine::trace::emit("guild_board_step_back", {{"page", m_nPage}});
        updateBoardReplyList();
        return;
    }
    m_vecReply = std::move(replies);
    const int rows = showPage(m_vecReply.size(), JsonRead::int64(result.value, "total"));
    // Joins the texts for the trace with a line break between them, so "a" and "b" become "a\nb"
    // with none at the end.
    std::string shown;
    for (const _ST_BOARDREPLY& r : m_vecReply) shown += (shown.empty() ? "" : "\n") + r.content;
    engine::trace::emit("guild_board_replies", {{"post", m_post.boardUnique},
                                                {"page", m_nPage},
                                                {"replies", static_cast<int>(m_vecReply.size())},
                                                {"rows", rows},
                                                {"next", m_bMorePages},
                                                {"title", m_post.title},
                                                {"texts", shown}});
}

// Without the name test, the write row would be drawn as row 0 of the replies and lose its own
// content.
void ZQGuildMenuBoardReplyListMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    if (!cell || layout::text(cell->getElement(), "name") == kWriteRowName) return;
    boardReplyPageCheck(cell, row);
}

void ZQGuildMenuBoardReplyListMiddleDialog::boardReplyPageCheck(DefaultDialog* cell, int row) {
    int index = 0;
    if (drawPageRow(cell, row, index)) return;
    engine::Node* box = cell->childByTag(kReplyBox);
    // index comes from drawPageRow, which has already dealt with a row that is not a reply. A row
    // past the last reply hides its box.
    const bool present = index >= 0 && index < static_cast<int>(m_vecReply.size());
    if (box) box->setVisible(present);
    if (!present) return;
    const _ST_BOARDREPLY& reply = m_vecReply[static_cast<std::size_t>(index)];
    if (auto* remove = screenkit::child<BaseButton>(box, 105)) {
        remove->setScale(0.6f);
        // The remove button carries its row, and menuCallback turns that into an index into
        // m_vecReply.
        remove->setTagCCMenuItem(GuildMemberListScreen::rowTag(row));
    }
    screenkit::setChildText(box, 300, reply.nickName);
    screenkit::setChildText(box, 301, reply.content);
    screenkit::setChildText(box, 302, reply.date);
}

// The send button is tested first, then the page rows; a tag that is no row gives a negative
// number and is ignored.
void ZQGuildMenuBoardReplyListMiddleDialog::menuCallback(engine::Ref* sender) {
    const int tag = screenkit::tagOf(sender);
    if (tag == kWriteReply) {
        writeReply();
        return;
    }
    if (pressPageRow(tag)) return;
    const int row = GuildMemberListScreen::rowOfTag(tag);
    // Above page 1 the replies start at row 1, so row 4 there is index 3, while on page 1 row 4 is
    // index 4. An index of -1 is refused by removeReply.
    if (row >= 0) removeReply(m_nPage > 1 ? row - 1 : row);
}

// A missing box counts as an empty text and gets the same message. Only a text of length 0 is
// refused here; one made of spaces is sent as typed.
void ZQGuildMenuBoardReplyListMiddleDialog::writeReply() {
    auto* box = screenkit::child<BaseEditBox>(writeRow(), 340);
    const std::string typed = box ? box->getEditBoxText() : std::string();
    ZQUserGameData* game = screenkit::gameData();
    ZQGuildData* guild = guildscreen::guildData();
    if (typed.empty()) {
        engine::trace::emit("guild_board_refused", {{"text", "strBoardError3"}});
        guildscreen::showMessage(this, text("strBoardError3"), popups(), kClose);
        return;
    }
    if (!game || !guild) return;
    const ZQUserCommonData& profile = *game->getZQUserCommonData();
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_guild_board_reply_write(
        this, httpreply_selector(ZQGuildMenuBoardReplyListMiddleDialog::res_guild_board_reply_write),
        guild->getGuildUniqueNumber(), profile.GetPlayerUniqueNumber(), m_post.boardUnique, typed,
        profile.GetSecurityKey());
}

// Checks the index and the data before opening the waiting popup, so a refused press leaves the
// screen as it was. The request names the reply by its replyUnique, because a position may have
// shifted on the server since the page was loaded.
void ZQGuildMenuBoardReplyListMiddleDialog::removeReply(int index) {
    ZQUserGameData* game = screenkit::gameData();
    ZQGuildData* guild = guildscreen::guildData();
    if (index < 0 || index >= static_cast<int>(m_vecReply.size()) || !game || !guild) return;
    guild->setLastViewPageCount(m_nPage);
    const ZQUserCommonData& profile = *game->getZQUserCommonData();
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_guild_board_reply_remove(
        this, httpreply_selector(ZQGuildMenuBoardReplyListMiddleDialog::res_guild_board_reply_remove),
        guild->getGuildUniqueNumber(), profile.GetPlayerUniqueNumber(),
        m_vecReply[static_cast<std::size_t>(index)].replyUnique, profile.GetSecurityKey());
}

// The box is cleared only after success, so a failed write leaves the typed text for another try.
// The reload asks for the page being shown, so the new reply appears only if it belongs to that
// page.
void ZQGuildMenuBoardReplyListMiddleDialog::res_guild_board_reply_write(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("guild_board_reply_write").withHandler(popups()).run(this, reply);
    if (!result.ok()) return;
    if (auto* box = screenkit::child<BaseEditBox>(writeRow(), 340)) box->setEditBoxText("");
    updateBoardReplyList();
}

// Asks for the same page again rather than erasing the entry from m_vecReply, which also renews
// the total and the following rows.
void ZQGuildMenuBoardReplyListMiddleDialog::res_guild_board_reply_remove(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("guild_board_reply_remove").withHandler(popups()).run(this, reply);
    if (!result.ok()) return;
    updateBoardReplyList();
}

// Passes the number of m_post; the view looks it up against the post kept in the guild data, which
// this screen leaves unchanged.
void ZQGuildMenuBoardReplyListMiddleDialog::backMiddleDialog() {
    engine::trace::emit("guild_board_back", {{"post", m_post.boardUnique}});
    changeMiddle(kViewLayout, guildboard::parameterOf(m_post));
}
