#pragma once
// This week's guild ranking ("ZQGuild_MenuRankMiddleDialog.xml", GUILD_MENU_RANK): the guilds
// from the top ("guild_rank_list" from rank 0), each with its display name, master, rank, goods and
// members. List 2's search row finds guilds by name (box 340, search 105: three characters or
// more, "guild_info_search_list"; fewer are refused with "ChangeTeamNameError3") or shows the
// recommended guilds (106, "guild_info_base_list"). A row's button opens the guild's details,
// whose buttons close them. GL thread only.

#include <string>
#include <vector>

#include "engine/Callback.h"
#include "game/zq/data/GuildRecords.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;

class ZQGuildMenuRankMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr const char* kLayout = "ZQGuild_MenuRankMiddleDialog.xml";
    // The search row's buttons (GuildSearchRow.h).
    static constexpr int kSearch = 105;
    static constexpr int kRecommended = 106;

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQGuildMenuRankMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int number) override;
    void menuCallback(engine::Ref* sender) override;
    void menuPopupCallback(engine::Ref* sender);
    void updateRemoteDlg() override {}
    void showGuildDetailInfo();

    void res_guild_rank_list(CCHttpData* reply);

    // ---- What the screen holds (tests and the trace).
    const std::vector<_ST_GUILD>& guilds() const { return m_vecGuild; }

 private:
    explicit ZQGuildMenuRankMiddleDialog(MiddleDialogArgs&& args);
    engine::MenuCallback popups();
    void search();

    std::vector<_ST_GUILD> m_vecGuild;
    int m_nSelected = 0;
};
