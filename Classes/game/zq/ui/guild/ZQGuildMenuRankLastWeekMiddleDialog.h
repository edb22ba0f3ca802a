#pragma once
// Last week's result of the player's guild ("ZQGuild_MenuRank_LastWeekMiddleDialog.xml",
// GUILD_MENU_RANK_LASTWEEK): "guild_week_rank_info" gives the guild's renown rank, renown and
// record of wars (box 1000, with the guild's card) and the player's own contribution rank (box
// 2000, with the first card of the player's PVP team). A guild without last week's result (no
// "guild" or no "member" object) shows "ErrorCode" with 0. The top bar's button (47105) opens
// last week's list of all guilds. GL thread only.

#include <cstdint>
#include <string>

#include "engine/Callback.h"
#include "game/zq/data/GuildRecords.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;

class ZQGuildMenuRankLastWeekMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr const char* kLayout = "ZQGuild_MenuRank_LastWeekMiddleDialog.xml";
    static constexpr const char* kListLayout = "ZQGuild_MenuRank_LastWeekListMiddleDialog.xml";
    static constexpr int kList = 47105;

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQGuildMenuRankLastWeekMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void drawListItemCallback(DefaultDialog*, int, int) override {}
    void menuCallback(engine::Ref* sender) override;
    void menuPopupCallback(engine::Ref* sender);

    void res_guild_week_rank_info(CCHttpData* reply);

    // ---- What the screen holds (tests and the trace).
    const _ST_GUILD& guild() const { return m_guild; }
    std::int32_t playerRank() const { return m_nPlayerRank; }

 private:
    explicit ZQGuildMenuRankLastWeekMiddleDialog(MiddleDialogArgs&& args);
    engine::MenuCallback popups();
    void showBoxes();

    _ST_GUILD m_guild;
    std::int32_t m_nLosses = 0;
    std::int32_t m_nWins = 0;
    std::int32_t m_nPlayerRank = 0;
    std::int32_t m_nPlayerUnique = 0;
    std::int32_t m_nContributions = 0;
};
