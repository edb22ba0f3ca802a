#pragma once
// The sale submenu ("ZQTeam_SellListMiddleDialog.xml"): two rows, character-card sale and
// strategy-card sale, each opening entry r of its cell's "targetArray". Fed, it rebuilds the card
// list the card sale shows. GL thread only.

#include <string>

#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class ZQTeamSellListMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr int kRows = 2;

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQTeamSellListMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int number) override;
    void menuCallback(engine::Ref* sender) override;
    void menuPopupCallback(engine::Ref* sender);

 private:
    explicit ZQTeamSellListMiddleDialog(MiddleDialogArgs&& args);
};
