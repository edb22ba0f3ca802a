#pragma once
// The one stand-in for every main-menu screen that has no class of its own: a plain middle dialog
// that takes over the layout document as a real screen does, remembers which screen it stands for
// and the parameter it was fed, and shows what its layout builds. Button presses and list cells
// routed to it show in the trace. The screen's subsystem replaces the placeholder creator of its
// row in the registry. GL thread only.

#include <memory>
#include <string>

#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class MiddleDialogPlaceholder : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    // The registry's creator for screens without a class: a new placeholder with one reference for
    // the caller.
    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);

    std::string className() const override { return "MiddleDialogPlaceholder"; }

    const std::string& layoutName() const { return layoutName_; }
    int screenNumber() const { return screenNumber_; }
    // The class that will build this screen.
    const std::string& screenClassName() const { return screenClassName_; }

    // Traces "middle_button" with the screen's number and the item's tag.
    void menuCallback(engine::Ref* sender) override;
    // Traces "middle_draw_cell" with the row and number.
    void drawListItemCallback(DefaultDialog* cell, int row, int number) override;
    // Keeps the parameter text.
    void updateData(const std::string& parameter) override { parameter_ = parameter; }
    const std::string& parameter() const { return parameter_; }

 private:
    MiddleDialogPlaceholder(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);

    std::string layoutName_;
    int screenNumber_;
    std::string screenClassName_;
    std::string parameter_;
};
