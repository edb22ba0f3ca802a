#pragma once
// The one-on-one quest: its progress, the hour and countdown of its end, and the claim once the
// quest is done and its reward not yet received. GL thread only.

#include "game/zq/ui/campaign/ZQBattleDailyMissionScreen.h"
#include "manager/MiddleDialogRegistry.h"

class ZQBattleDailyMission1On1MiddleDialog : public ZQBattleDailyMissionScreen {
 public:
    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQBattleDailyMission1On1MiddleDialog"; }

    static constexpr int kQuestKind = 4;

    void menuCallback(engine::Ref* sender) override;
    void drawListItemCallback(DefaultDialog*, int, int) override {}

 private:
    explicit ZQBattleDailyMission1On1MiddleDialog(MiddleDialogArgs&& args);
    void sendStatusRequest() override;
    void statusArrived(bool stored) override;
    std::int64_t countdownEnd() const override;
    int countdownLabel() const override { return 331; }
    void _refreshUI();
};
