#pragma once
// The guild's region and activity: the founding's second screen and, for a member, the settings
// screen the guild management opens. The region (group 1000, 105 opens the region list), battle
// (106) or amity (107) with their marks 201 in groups 2000 and 3000; next (108) opens the greeting
// screen when founding, save (109) in a guild sends "guild_info_change" with the edited values
// (without a change it only returns to the management screen). Outside a guild the staged values
// of the guild data are shown and chosen, in a guild the edited ones. GL thread only.

#include <string>

#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;

class ZQGuildCreateMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr const char* kEditTitle = "ZQ/en/Image/ZQ_Mainmenu_TitleText_GuildManage_ChangeInfo.png";

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQGuildCreateMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void menuCallback(engine::Ref* sender) override;
    void drawListItemCallback(DefaultDialog*, int, int) override {}
    void menuPopupCallback(engine::Ref* sender);
    void res_guild_info_change(CCHttpData* reply);

 private:
    explicit ZQGuildCreateMiddleDialog(MiddleDialogArgs&& args);

    void showActionType(int type);
    bool inGuild() const;
};
