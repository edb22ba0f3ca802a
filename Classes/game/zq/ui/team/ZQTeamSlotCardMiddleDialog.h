#pragma once
// The inventory of character cards ("ZQTeam_SlotCardMiddleDialog.xml"), on the team grid: the
// card list of the card data in its sort (the sort button sorts it), each card's mini card, and
// the new mark 210 on a card first got after the inventory was last left
// ("rlLastTimeVisitSoulSlot"). Leaving the screen stores the time it was left and refreshes the
// bottom bar's count of new cards. GL thread only.

#include "game/zq/ui/team/TeamGridScreen.h"
#include "manager/MiddleDialogRegistry.h"

class ZQTeamSlotCardMiddleDialog : public TeamGridScreen {
 public:
    static constexpr int kNewMark = 210;

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQTeamSlotCardMiddleDialog"; }
    ~ZQTeamSlotCardMiddleDialog() override;

    void updateData(const std::string& parameter) override;
    void updateRemoteDlg() override;
    void updateCellData(DefaultDialog* cell, int index) override;
    void ShowCardInfo(int index) override;

 private:
    explicit ZQTeamSlotCardMiddleDialog(MiddleDialogArgs&& args);
    std::size_t entryCount() const override;

    // The last visit as it stood when the screen was built: the marks stay as they were while it
    // is open.
    std::int64_t m_llLastVisit = 0;
};
