#pragma once
// The card catalogue ("ZQTeam_TableCardMiddleDialog.xml"), on the team grid: one cell per card id
// of the card table (the card list the team menu built for it, in the current sort); a card the
// player has met shows its mini card and mark 209, tinted when it was only seen; the others stay
// as laid out, and only a met card opens its card popup. The top bar shows the catalogue's size
// against the owned-card capacity. GL thread only.

#include "game/zq/ui/team/TeamGridScreen.h"
#include "manager/MiddleDialogRegistry.h"

class ZQTeamTableCardMiddleDialog : public TeamGridScreen {
 public:
    static constexpr int kMetMark = 209;

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQTeamTableCardMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void updateRemoteDlg() override;
    void updateCellData(DefaultDialog* cell, int index) override;
    void ShowCardInfo(int index) override;

 private:
    explicit ZQTeamTableCardMiddleDialog(MiddleDialogArgs&& args);
    std::size_t entryCount() const override;
};
