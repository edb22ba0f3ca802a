#pragma once
// The chosen reinforcement's card ("ZQBattle_ReinforcementInfoMiddleDialog.xml",
// BATTLE_REINFORCEMENTINFO): team member 4's big card (202; a long touch opens its card popup), its
// name, and in panel 1000 its rank, level, HP, attack, recovery and agility, its skill and its bond
// skill. "On" (105) opens the battle start screen. GL thread.

#include <string>

#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class ZQBattleReinforcementInfoMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);

    std::string className() const override { return "ZQBattleReinforcementInfoMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void drawListItemCallback(DefaultDialog*, int, int) override {}
    void menuCallback(engine::Ref* sender) override;
    void menuPopupCallback(engine::Ref* sender);
    bool targerSpriteCallback(int event, int id, float x, float y);
    void ShowCardInfo();

 private:
    explicit ZQBattleReinforcementInfoMiddleDialog(MiddleDialogArgs&& args);
};
