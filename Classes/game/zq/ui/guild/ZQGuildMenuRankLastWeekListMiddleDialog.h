#pragma once
// Last week's guilds by renown ("ZQGuild_MenuRank_LastWeekListMiddleDialog.xml",
// GUILD_MENU_RANK_LASTWEEK_LIST), ten a page: each page is asked from its first rank with one row
// more ("guild_week_guild_rank_list", "slStartCount" and 11), which tells of a next page. The top
// bar's group 47000 jumps to the player's guild (105: the page from its rank on, "slRank" of the
// answer, a decimal text) and back to the top (106); it is hidden while the guild has no rank.
// The pages go on from wherever the list starts: after the jump to rank 25 the next page starts
// right after the last rank shown and the previous one ten ranks before. A row opens the guild's
// details (no goods: last week's list carries none); the error and empty-list popups lead back
// to last week's view. GL thread only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/Callback.h"
#include "game/zq/data/GuildRecords.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;

// One guild of last week's list: the guild row and its wars lost and won.
struct _ST_GUILDRANKGUILD {
    _ST_GUILD guild;
    std::int32_t losses = 0;  // "ssBattleLose"
    std::int32_t wins = 0;    // "ssBattleWin"
};

class ZQGuildMenuRankLastWeekListMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr const char* kLayout = "ZQGuild_MenuRank_LastWeekListMiddleDialog.xml";
    static constexpr const char* kWeekLayout = "ZQGuild_MenuRank_LastWeekMiddleDialog.xml";
    static constexpr int kPageSize = 10;
    // The top bar's buttons.
    static constexpr int kToOwnGuild = 47105;
    static constexpr int kToTop = 47106;
    // Popup ids.
    enum PopupAction : int { kClose = 105, kBackToWeek = 106, kCloseToo = 107 };

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQGuildMenuRankLastWeekListMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int number) override;
    void menuCallback(engine::Ref* sender) override;
    void menuPopupCallback(engine::Ref* sender);

    void res_guild_week_guild_rank_list(CCHttpData* reply);

    // ---- What the screen holds (tests and the trace).
    int page() const { return m_nPage; }
    int startRank() const { return m_nStart; }
    bool hasMorePages() const { return m_bMorePages; }
    std::int32_t ownRank() const { return m_nOwnRank; }
    const std::vector<_ST_GUILDRANKGUILD>& rows() const { return m_vecGuild; }

 private:
    explicit ZQGuildMenuRankLastWeekListMiddleDialog(MiddleDialogArgs&& args);
    engine::MenuCallback popups();
    void ask();
    void iteratorFriendandDoAction(int row, int action, DefaultDialog* cell);
    void showJumpButtons(bool toOwnGuild);
    void showGuildDetailInfo();

    int m_nPage = 0;
    int m_nStart = 1;
    bool m_bMorePages = false;
    int m_nRows = 0;
    std::int32_t m_nOwnRank = 0;
    std::vector<_ST_GUILDRANKGUILD> m_vecGuild;
    std::map<int, std::int32_t> m_rowGuild;
    std::int32_t m_nChosen = 0;
};
