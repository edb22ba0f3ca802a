#pragma once
// The treasure-card catalogue ("ZQTeam_TableTreasureCardMiddleDialog.xml"), on the team grid: the
// server's treasure list ("syncdata"'s "xml_TreasureInfo", which replaces the stored treasure
// table; the stored table's ids when the list is empty), one cell per card; a card whose map the
// player has not reached shows its lock 203 and where it opens (label 300), any other its picture.
// A failed list offers the way back to the team menu. GL thread only.

#include <vector>

#include "game/zq/ui/team/TeamGridScreen.h"
#include "manager/MiddleDialogRegistry.h"

class CCHttpData;

class ZQTeamTableTreasureCardMiddleDialog : public TeamGridScreen {
 public:
    static constexpr int kLockMark = 203;

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQTeamTableTreasureCardMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void updateTreasureCardList();
    void updateCellData(DefaultDialog* cell, int index) override;
    void ShowCardInfo(int index) override;
    void menuPopupCallback(engine::Ref* sender);
    void res_syncdata(CCHttpData* reply);

    const std::vector<int>& ids() const { return m_vecIds; }

 private:
    explicit ZQTeamTableTreasureCardMiddleDialog(MiddleDialogArgs&& args);
    std::size_t entryCount() const override { return m_vecIds.size(); }

    std::vector<int> m_vecIds;
};
