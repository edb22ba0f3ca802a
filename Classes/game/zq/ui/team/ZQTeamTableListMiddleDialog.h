#pragma once
// The collection submenu ("ZQTeam_TableListMiddleDialog.xml"): three rows, the card catalogue,
// the strategy-card catalogue and the treasure-card catalogue, each opening entry r of its cell's
// "targetArray". GL thread only.

#include <string>

#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class ZQTeamTableListMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr int kRows = 3;

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQTeamTableListMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int number) override;
    void menuCallback(engine::Ref* sender) override;

 private:
    explicit ZQTeamTableListMiddleDialog(MiddleDialogArgs&& args);
};
