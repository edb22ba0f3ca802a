#pragma once
// The replies to one post of the guild board ("ZQGuild_MenuBoard_ReplyListMiddleDialog.xml",
// GUILD_MENU_BOARD_REPLYLIST), ten a page ("guild_board_reply_list"), each with its author, text
// and date and a remove button. List 2's one row writes a reply (box 340, send 45105;
// "strBoardError3" for an empty text, nothing sent). Any member may press any reply's remove
// button, with no question: the server decides ("guild_board_reply_remove"), and its refusal shows
// its code. The main menu's top-bar back opens the post again (backMiddleDialog). GL thread only.

#include <string>
#include <vector>

#include "game/zq/data/GuildBoardPost.h"
#include "game/zq/ui/guild/GuildBoardScreen.h"
#include "manager/MiddleDialogRegistry.h"

class ZQGuildMenuBoardReplyListMiddleDialog : public GuildBoardScreen {
 public:
    static constexpr const char* kLayout = "ZQGuild_MenuBoard_ReplyListMiddleDialog.xml";
    static constexpr const char* kViewLayout = "ZQGuild_MenuBoard_ViewMiddleDialog.xml";
    // The write row's send button (105 of the cell 45000).
    static constexpr int kWriteReply = 45105;

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQGuildMenuBoardReplyListMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int number) override;
    void menuCallback(engine::Ref* sender) override;
    void updateBoardReplyList();
    // Opens the post again, as the top bar's back does from here.
    void backMiddleDialog();

    void res_guild_board_reply_list(CCHttpData* reply);
    void res_guild_board_reply_write(CCHttpData* reply);
    void res_guild_board_reply_remove(CCHttpData* reply);

    // ---- What the screen holds (tests and the trace).
    const _ST_GUILDBOARD& post() const { return m_post; }
    const std::vector<_ST_BOARDREPLY>& replies() const { return m_vecReply; }

 protected:
    void askPage() override { updateBoardReplyList(); }

 private:
    explicit ZQGuildMenuBoardReplyListMiddleDialog(MiddleDialogArgs&& args);
    void boardReplyPageCheck(DefaultDialog* cell, int row);
    void writeReply();
    void removeReply(int index);

    _ST_GUILDBOARD m_post;
    std::vector<_ST_BOARDREPLY> m_vecReply;
};
