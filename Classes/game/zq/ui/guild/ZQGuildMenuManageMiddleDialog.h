#pragma once
// The guild's management menu ("ZQGuild_MenuManageMiddleDialog.xml", GUILD_MENU_MANAGE), for the
// master and the sub-master: any press by another position shows "NoPermissionManage" and does
// nothing else. Group 1000 opens the goods distribution (refused during a war with
// "strGuildInBattleError_Destribution"), group 2000 member management, group 3000 asks which
// settings to change ("ZQGuildManageChangeInfoPopup.xml": 106 the region and activity, after the
// pending change is reset to the guild's own; 107 the greeting; 105 closes). The top bar shows the
// guild's goods. GL thread only.

#include <string>

#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class ZQGuildMenuManageMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr const char* kLayout = "ZQGuild_MenuManageMiddleDialog.xml";
    static constexpr const char* kChangeInfoPopup = "ZQGuildManageChangeInfoPopup.xml";
    static constexpr const char* kDistributionScreen = "ZQGuild_MenuManageDistributionMiddleDialog.xml";
    static constexpr const char* kMembersScreen = "ZQGuild_MenuManageAllianceMiddleDialog.xml";
    enum Group : int { kDistribution = 1000, kMembers = 2000, kChangeInfo = 3000 };
    enum PopupAction : int { kClose = 105, kChangeRegion = 106, kChangeGreeting = 107 };

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQGuildMenuManageMiddleDialog"; }

    void menuCallback(engine::Ref* sender) override;
    void updateData(const std::string& parameter) override;
    void drawListItemCallback(DefaultDialog*, int, int) override {}
    void updateRemoteDlg() override;

    void showPermissionDlg();
    void menuPopupCallback(engine::Ref* sender);
    void menuChangeInfoPopupCallback(engine::Ref* sender);

 private:
    explicit ZQGuildMenuManageMiddleDialog(MiddleDialogArgs&& args);
};
