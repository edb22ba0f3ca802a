#pragma once
// One help page: fed the topic number n, its text 300 shows the string-table text
// "ETCHelpText<n>". GL thread only.

#include <string>

#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class ZQETCHelpContentsMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr int kPageText = 300;

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQETCHelpContentsMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void menuCallback(engine::Ref*) override {}
    void drawListItemCallback(DefaultDialog*, int, int) override {}
    void menuPopupCallback(engine::Ref* sender);

 private:
    explicit ZQETCHelpContentsMiddleDialog(MiddleDialogArgs&& args);
};
