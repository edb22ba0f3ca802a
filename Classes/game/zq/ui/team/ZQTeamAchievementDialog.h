#pragma once
// The achievement menu: one row per achievement family (list view 40000, rows 0 to 3: paired
// cards, stories, idioms, chronicles), each with its caption image 201
// ("ZQ/<locale>/Image/ZQ_text_<09..12>_2.png") and its badge 400, the family's claimable count
// (hidden at 0). A row opens the layout at its index of the row template's "targetArray" (an
// empty item opens nothing). GL thread only.

#include <string>

#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class ZQTeamAchievementDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr int kCaptionImage = 201;
    static constexpr int kBadge = 400;
    static constexpr int kRows = 4;

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQTeamAchievementDialog"; }

    void updateData(const std::string& parameter) override;
    void menuCallback(engine::Ref* sender) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int number) override;

 private:
    explicit ZQTeamAchievementDialog(MiddleDialogArgs&& args);
};
