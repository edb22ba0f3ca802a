#pragma once
// The strategy-card catalogue ("ZQTeam_TableSecretPlanCardMiddleDialog.xml"), on the team grid:
// one cell per id of the strategy-card table, in table order; a card the player has met shows its
// picture and mark 204, tinted when it was only seen, and opens the item-card popup. GL thread
// only.

#include <vector>

#include "game/zq/ui/team/TeamGridScreen.h"
#include "manager/MiddleDialogRegistry.h"

class ZQTeamTableSecretPlanCardMiddleDialog : public TeamGridScreen {
 public:
    static constexpr int kMetMark = 204;

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQTeamTableSecretPlanCardMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void updateCellData(DefaultDialog* cell, int index) override;
    void ShowCardInfo(int index) override;

 private:
    explicit ZQTeamTableSecretPlanCardMiddleDialog(MiddleDialogArgs&& args);
    std::size_t entryCount() const override { return m_vecIds.size(); }

    // The table's ids, taken when the screen is built.
    std::vector<int> m_vecIds;
};
