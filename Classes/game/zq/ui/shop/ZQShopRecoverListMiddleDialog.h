#pragma once
// The shop's stamina recovery menu ("SHOP_RECOVERLIST", screen 66): two rows, each with its
// picture "ZQ/<locale>/Image/ZQ_ShopRecoverMenu_Text<row + 1>.png" (image 201); row 0 (45000)
// offers the main menu's PVE recovery, row 1 (45001) its PVP recovery (MainMenuEnv). Other
// presses do nothing. GL thread only.

#include <string>

#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class ZQShopRecoverListMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr const char* kLayout = "ZQShop_RecoverListMiddleDialog.xml";

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQShopRecoverListMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void menuCallback(engine::Ref* sender) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int number) override;
    void menuPopupCallback(engine::Ref* sender);

 private:
    explicit ZQShopRecoverListMiddleDialog(MiddleDialogArgs&& args);
};
