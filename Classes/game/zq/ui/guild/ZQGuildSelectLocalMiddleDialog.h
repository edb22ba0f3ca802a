#pragma once
// The region list of the guild settings: one row an area-code name (list view 1, text 300 of a
// row). A touched row becomes the area code (the edited one for a member, the staged one when
// founding) and the region and activity screen opens again. GL thread only.

#include <string>

#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class ZQGuildSelectLocalMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQGuildSelectLocalMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void menuCallback(engine::Ref* sender) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int number) override;
    void menuPopupCallback(engine::Ref* sender);

 private:
    explicit ZQGuildSelectLocalMiddleDialog(MiddleDialogArgs&& args);
};
