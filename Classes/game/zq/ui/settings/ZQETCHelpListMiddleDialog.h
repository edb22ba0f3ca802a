#pragma once
// The help-topic list of the ETC menu: a press on row r opens the layout named by the "target" of
// the row's cell element (the cell of row r when the list lays out one a row, else the list's
// cell template) with the parameter "r + 1"; a cell without "target" does nothing. GL thread only.

#include <string>

#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class ZQETCHelpListMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQETCHelpListMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void menuCallback(engine::Ref* sender) override;
    void drawListItemCallback(DefaultDialog*, int, int) override {}
    void menuPopupCallback(engine::Ref* sender);

 private:
    explicit ZQETCHelpListMiddleDialog(MiddleDialogArgs&& args);
};
