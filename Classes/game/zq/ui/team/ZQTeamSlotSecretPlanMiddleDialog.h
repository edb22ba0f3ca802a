#pragma once
// The inventory of strategy cards ("ZQTeam_SlotSecretPlanMiddleDialog.xml"): one cell per card id
// held, "x%d" of its copies, the holdings against the capacity in the top bar. GL thread only.

#include "game/zq/ui/team/TeamItemSlotScreen.h"
#include "manager/MiddleDialogRegistry.h"

class ZQTeamSlotSecretPlanMiddleDialog : public TeamItemSlotScreen {
 public:
    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQTeamSlotSecretPlanMiddleDialog"; }

 private:
    explicit ZQTeamSlotSecretPlanMiddleDialog(MiddleDialogArgs&& args);
};
