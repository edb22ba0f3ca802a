#pragma once
// The guild board ("ZQGuild_MenuBoardMiddleDialog.xml", GUILD_MENU_BOARD): the guild's posts, ten
// a page ("guild_board_list" with the page and 10; "total" tells of a next page), each with its
// author's name and leader card, title, date and reply count. A post's row opens the post view
// with that post (kept in the guild data, the view told its number), and the page becomes the
// guild data's last viewed page, so the list comes back to it; the top bar's write button (47105)
// opens the empty form of a new post. A page above 1 that comes back empty steps back a page;
// page 1 without posts says so ("strNoBoardItem"). GL thread only.

#include <string>
#include <vector>

#include "game/zq/data/GuildBoardPost.h"
#include "game/zq/ui/guild/GuildBoardScreen.h"
#include "manager/MiddleDialogRegistry.h"

class ZQGuildMenuBoardMiddleDialog : public GuildBoardScreen {
 public:
    static constexpr const char* kLayout = "ZQGuild_MenuBoardMiddleDialog.xml";
    static constexpr const char* kViewLayout = "ZQGuild_MenuBoard_ViewMiddleDialog.xml";
    // The top bar's button of a new post.
    static constexpr int kWrite = 47105;

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQGuildMenuBoardMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int number) override;
    void menuCallback(engine::Ref* sender) override;
    void updateBoardList();
    void updateEmptyMessage(bool show);
    void showGuildDetailInfo() {}

    void res_guild_board_list(CCHttpData* reply);

    // ---- What the screen holds (tests and the trace).
    const std::vector<_ST_GUILDBOARD>& posts() const { return m_vecBoard; }

 protected:
    void askPage() override { updateBoardList(); }

 private:
    explicit ZQGuildMenuBoardMiddleDialog(MiddleDialogArgs&& args);
    void boardPageCheck(DefaultDialog* cell, int row);
    void updateCellData(DefaultDialog* cell, const _ST_GUILDBOARD& post);

    std::vector<_ST_GUILDBOARD> m_vecBoard;
};
