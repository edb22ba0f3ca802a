#pragma once
// The guild's members menu: rows of list 40000, row r opening item r of the row template's
// "targetArray". Rows 1 and 2 (the join requests, whose row shows the request badge 400, and the
// invitations) are the master's and the sub-master's ("NoPermission" for the others); row 3
// leaves the guild: refused during a war ("strGuildInBattleError_LeaveGuild") and, as a notice
// only, for a master with members ("strMasterGuildExitCheck"); a master alone or any other member
// confirms (108) and "guild_leave" is sent. Once the server lets the player go the guild data is
// reset, the chat leaves the guild room and "strGuildExitSuccess" leads home (111). GL thread only.

#include <string>

#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;

class ZQGuildMenuAllianceMenuMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr int kLeaveRow = 3;
    // Popup ids: close, leave, home.
    static constexpr int kClose = 105;
    static constexpr int kLeave = 108;
    static constexpr int kHome = 111;

    // What pressing the leave row does for a player.
    enum class LeaveRule { AtWar, MasterWithMembers, MasterAlone, Member };
    static LeaveRule leaveRuleOf(int position, int warStatus, int members);

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQGuildMenuAllianceMenuMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void menuCallback(engine::Ref* sender) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int number) override;
    void menuPopupCallback(engine::Ref* sender);
    void res_guild_leave(CCHttpData* reply);

 private:
    explicit ZQGuildMenuAllianceMenuMiddleDialog(MiddleDialogArgs&& args);
    void pressLeave();
    engine::MenuCallback popups();
};
