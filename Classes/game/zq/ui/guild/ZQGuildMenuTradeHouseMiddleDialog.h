#pragma once
// The guild's trade house menu ("GUILD_MENU_TRADEHOUSE", screen 115): rows of list 40000, row r
// opening the trade house view with the parameter "%d" of r (the view's barter kind). Row
// pictures (201) "ZQ_ShopGamble_Text4_%d.png" of r + 1 for rows 0 to 3; the top bar shows the
// player's guild goods. Traced as "guild_menu_row" (screen, row, target). GL thread only.

#include <string>

#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class ZQGuildMenuTradeHouseMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr const char* kLayout = "ZQGuild_MenuTradeHouseMiddleDialog.xml";
    static constexpr const char* kViewLayout = "ZQGuild_MenuTradeHouseViewMiddleDialog.xml";

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQGuildMenuTradeHouseMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void updateRemoteDlg() override;
    void menuCallback(engine::Ref* sender) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int number) override;
    void menuPopupCallback(engine::Ref* sender);

 private:
    explicit ZQGuildMenuTradeHouseMiddleDialog(MiddleDialogArgs&& args);
};
