#pragma once
// The inventory of treasure materials ("ZQTeam_SlotTreasureMiddleDialog.xml"): one cell per
// material card id held, "X %d" of its count. GL thread only.

#include "game/zq/ui/team/TeamItemSlotScreen.h"
#include "manager/MiddleDialogRegistry.h"

class ZQTeamSlotTreasureMiddleDialog : public TeamItemSlotScreen {
 public:
    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQTeamSlotTreasureMiddleDialog"; }

 private:
    explicit ZQTeamSlotTreasureMiddleDialog(MiddleDialogArgs&& args);
};
