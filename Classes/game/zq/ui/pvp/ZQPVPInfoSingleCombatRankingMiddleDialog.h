#pragma once
// The single-combat ranking (PVP_INFO_SINGLECOMBAT_RANKING), fifty players a page, asked with
// "pvp_singlecombat_rank_get" from a 1-based row of the ranking (page × 50 + 1) and 51 rows. List
// view 1's rows are a previous-page row from the second page on, the players (panel 1000:
// nickname 300, fights 301, wins 302, losses 303, rank 304, grade 305, the leader's face in the
// card frame 1000, the picture 202 and the rival button 105) and a next-page row.
//
// The title bar's panel 47000 jumps to the player's own rank (47105: asks from that rank, the page
// its fifty) and back to the top (47106); own rank 0 hides it. A player's rival button marks them
// as a rival ("pvp_setoldenemy") unless the rival list is full ("setPVPOldEnemyError", nothing
// sent); the player's own row has none and a rival's is disabled. An empty ranking says
// "strNothing" and its button leaves for the back target. GL thread only.

#include <map>
#include <string>
#include <vector>

#include "game/zq/data/PvpRecords.h"
#include "game/zq/ui/kit/ListPaging.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;

class ZQPVPInfoSingleCombatRankingMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr int kPageSize = 50;
    static constexpr int kAskCount = 51;
    static constexpr int kMyRankButton = 47105;
    static constexpr int kTopButton = 47106;

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);

    std::string className() const override { return "ZQPVPInfoSingleCombatRankingMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int mark) override;
    void menuCallback(engine::Ref* sender) override;
    void menuPopupCallback(engine::Ref* sender);
    void res_pvp_singlecombat_rank_get(CCHttpData* reply);
    void res_pvp_setoldenem(CCHttpData* reply);
    void iteratorFriendandDoAction(int row, int action, DefaultDialog* cell);
    void updateCellData(engine::Node* panel, const _ST_PVP_ENEMY& entry, int row);

    // The page a jump to rank shows (rank / 50 + 1) and a page's first row (page × 50 + 1).
    static int pageOfRank(int rank) { return rank / kPageSize + 1; }
    static int startOfPage(int page) { return page * kPageSize + 1; }

    int page() const { return m_paging.page(); }
    int myRank() const { return m_nMyRank; }

 private:
    explicit ZQPVPInfoSingleCombatRankingMiddleDialog(MiddleDialogArgs&& args);

    void request(int start);
    void showTopBarButtons(bool myRankShown);
    void openPopupText(const std::string& text, int buttonId, bool errorSound);

    int m_nSelected = 0;
    std::vector<_ST_PVP_ENEMY> m_vecRank;
    std::map<int, int> m_mapRow;
    screenkit::ListPaging m_paging;
    screenkit::PageRows m_rows;
    int m_nMyRank = 0;
};
