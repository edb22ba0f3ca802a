#pragma once
// The inventory submenu ("ZQTeam_SlotListMiddleDialog.xml"): three rows, the owned character
// cards, strategy cards and treasure materials, each opening entry r of its cell's "targetArray";
// row 0 carries the count of new cards (badge 400). GL thread only.

#include <string>

#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class ZQTeamSlotListMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr int kRows = 3;

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQTeamSlotListMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int number) override;
    void menuCallback(engine::Ref* sender) override;

 private:
    explicit ZQTeamSlotListMiddleDialog(MiddleDialogArgs&& args);
};
