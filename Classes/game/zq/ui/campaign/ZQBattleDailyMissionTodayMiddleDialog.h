#pragma once
// Today's quests: one row a quest with its progress and done mark, the countdown to the end of
// the quests' day, and the claim of today's reward once every quest is done. GL thread only.

#include "game/zq/ui/campaign/ZQBattleDailyMissionScreen.h"
#include "manager/MiddleDialogRegistry.h"

class ZQBattleDailyMissionTodayMiddleDialog : public ZQBattleDailyMissionScreen {
 public:
    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQBattleDailyMissionTodayMiddleDialog"; }

    static constexpr int kQuestKind = 1;

    void menuCallback(engine::Ref* sender) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int number) override;

 private:
    explicit ZQBattleDailyMissionTodayMiddleDialog(MiddleDialogArgs&& args);
    void sendStatusRequest() override;
    void statusArrived(bool stored) override;
    std::int64_t countdownEnd() const override;
    int countdownLabel() const override { return 330; }
    void _refreshUI();
};
