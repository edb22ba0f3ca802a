#pragma once
// The guild's exchange house gate ("GUILD_MENU_EXCHANGE_HOUSE_GATE", screen 117): any control of
// group 1000 opens the guild exchange house with "exchange" (the goods list), any of group 2000
// with "buff" (the buff list) unless the guild is at war (war state 1 or 2), which shows
// "strGuildInBattleError_BuffExchange" instead. Labels 300 of both groups describe them; the top
// bar shows the player's guild goods. Traced as "guild_exchange_gate" (mode, opened). GL thread.

#include <string>

#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class ZQGuildMenuExchangeHouseGateMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr const char* kLayout = "ZQGuild_MenuExchangeHouseGateMiddleDialog.xml";
    static constexpr const char* kExchangeLayout = "ZQGuild_MenuExchangeHouseMiddleDialog.xml";
    static constexpr int kGoodsGroup = 1000;
    static constexpr int kBuffGroup = 2000;

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQGuildMenuExchangeHouseGateMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void updateRemoteDlg() override;
    void menuCallback(engine::Ref* sender) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int number) override;
    void menuPopupCallback(engine::Ref* sender);

 private:
    explicit ZQGuildMenuExchangeHouseGateMiddleDialog(MiddleDialogArgs&& args);
};
