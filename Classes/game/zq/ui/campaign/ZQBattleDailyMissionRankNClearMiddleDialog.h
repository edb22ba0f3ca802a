#pragma once
// The rank-and-clear goals, in two tabs (goal types 1 and 2): one row a goal with its title, its
// reward and its claim (or the received mark). GL thread only.

#include "game/zq/ui/campaign/ZQBattleDailyMissionScreen.h"
#include "manager/MiddleDialogRegistry.h"

struct _GOAL_STATUS;

class ZQBattleDailyMissionRankNClearMiddleDialog : public ZQBattleDailyMissionScreen {
 public:
    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQBattleDailyMissionRankNClearMiddleDialog"; }

    void menuCallback(engine::Ref* sender) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int number) override;

    int tab() const { return tab_; }
    // The reward text of a goal: "%d " with the amount and the gift type's name, the card's name
    // for a card, nothing for a type above 14.
    static std::string rewardText(const _GOAL_STATUS& goal);
    // The card name of row's reward; empty for a row out of range or a card of no known kind.
    static std::string _getCardName(int row);

 private:
    explicit ZQBattleDailyMissionRankNClearMiddleDialog(MiddleDialogArgs&& args);
    void sendStatusRequest() override;
    void statusArrived(bool stored) override;
    void redrawList(int which, int rows);

    int tab_ = 0;
};
