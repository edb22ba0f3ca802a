#pragma once
// The attendance goal: fourteen day cells in two rows of seven, each with its reward and, once
// received, its stamp and day number; the claim of today's reward. A failed status shows
// fourteen empty days with the claim off. GL thread only.

#include "game/zq/ui/campaign/ZQBattleDailyMissionScreen.h"
#include "manager/MiddleDialogRegistry.h"

struct _GOAL_STATUS;

class ZQBattleDailyMissionAttendMiddleDialog : public ZQBattleDailyMissionScreen {
 public:
    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQBattleDailyMissionAttendMiddleDialog"; }

    static constexpr int kGoalType = 3;
    static constexpr int kDays = 14;

    // Today's record of the attendance goal at the current server time.
    static void resetToday();
    // The reward picture of a gift type.
    static std::string rewardPicture(int rewardType);

    void menuCallback(engine::Ref* sender) override;
    void drawListItemCallback(DefaultDialog*, int, int) override {}

 private:
    explicit ZQBattleDailyMissionAttendMiddleDialog(MiddleDialogArgs&& args);
    void sendStatusRequest() override;
    void statusArrived(bool stored) override;
    void _refreshUI();
    // The day cell of record i (null when the layout lacks it).
    engine::Node* dayCell(int i) const;
    void _fill_rewardData_with_item(const _GOAL_STATUS& record, engine::Node* cell);
    void _fill_rewardData_with_avatar(const _GOAL_STATUS& record, engine::Node* cell);
};
