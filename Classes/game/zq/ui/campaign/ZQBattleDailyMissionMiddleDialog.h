#pragma once
// The daily-mission menu: one row a mission kind (today's quests, three-try, rank-and-clear,
// attendance, one-on-one) with its progress from the combined status; a row opens its kind's
// screen (the row's place in the cell's "targetArray"). No rows while no status was read.
// GL thread only.

#include "game/zq/ui/campaign/ZQBattleDailyMissionScreen.h"
#include "manager/MiddleDialogRegistry.h"

class ZQBattleDailyMissionMiddleDialog : public ZQBattleDailyMissionScreen {
 public:
    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQBattleDailyMissionMiddleDialog"; }

    static constexpr int kRows = 5;

    void menuCallback(engine::Ref* sender) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int number) override;
    // The figure a row shows ("%d/%d", or "%d" for attendance).
    static std::string rowFigure(int row);

 private:
    explicit ZQBattleDailyMissionMiddleDialog(MiddleDialogArgs&& args);
    void sendStatusRequest() override;
    void statusArrived(bool stored) override;
};
