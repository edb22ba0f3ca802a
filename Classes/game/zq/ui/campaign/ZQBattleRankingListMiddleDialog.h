#pragma once
// The ranking zone's rank list ("ZQBattle_RankingListMiddleDialog.xml", BATTLE_RANKINGLIST) for
// the current map: fed "0" the total ranks in pages of 100 ("get_ranklist", paged by 105 and
// 106), fed "1" the ranks among the player's friends ("get_friendrank", no paging). A nickname
// typed into 340 and searched (107) shows that player's rank in "ZQBattleZoneRankPopup.xml"
// ("search_friendrank"). GL thread.

#include <string>
#include <vector>

#include "engine/Ref.h"
#include "game/zq/ui/campaign/RankingZoneRules.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;

class ZQBattleRankingListMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    // Ids the popup buttons report: close, and back to the layout's back target.
    enum PopupAction : int { kClose = 105, kBack = 109 };
    enum Mode : int { kTotal = 0, kFriends = 1 };

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);

    std::string className() const override { return "ZQBattleRankingListMiddleDialog"; }

    // "0" the total ranks, "1" the friends' ranks; anything else shows the frame only.
    void updateData(const std::string& parameter) override;
    void menuCallback(engine::Ref* sender) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int column) override;
    void menuPopupCallback(engine::Ref* sender);

    void res_get_ranklist(CCHttpData* reply);
    void res_get_friendrank(CCHttpData* reply);
    void res_search_friendrank(CCHttpData* reply);

    int page() const { return m_nPage; }
    int mode() const { return m_nMode; }
    const std::vector<_ST_RANKINFO>& rows() const { return m_vecRanks; }

 private:
    explicit ZQBattleRankingListMiddleDialog(MiddleDialogArgs&& args);

    void askPage();
    void search();
    // Reads the rank array key of a judged reply into the rows and shows them.
    void showRanks(const Json::Value& reply, const char* key);
    void showList(int rows);
    void showSearchResult(const Json::Value& found);

    std::vector<_ST_RANKINFO> m_vecRanks;
    int m_nPage = 0;
    int m_nMode = kTotal;
};
