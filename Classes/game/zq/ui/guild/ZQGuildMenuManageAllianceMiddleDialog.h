#pragma once
// Member management ("ZQGuild_MenuManageAllianceMiddleDialog.xml", GUILD_MENU_MANAGE_ALLIANCE):
// the guild's members as in the member list, each row's button shown only to a player ranked
// above the member (GuildManageRules::ranksAbove, whatever the member's leader card). A row
// (refused during a war with "strGuildInBattleError_Management") opens the action popup
// "ZQGuildManageAlliancePopup.xml": 106 another position (the position picker, with the member as
// the guild data's change target), 107 expel, 108 hand the master role over (the master only),
// 109 leave (the player's own row), each confirmed in ZQDefualtPopup2.xml before
// "guild_manage_member_deport", "guild_manage_delegation_master" or "guild_leave" goes out. An
// expel reloads the list; a hand-over leads to the guild home, leaving to the home screen.
// GL thread only.

#include <string>

#include "game/zq/ui/guild/GuildMemberListScreen.h"
#include "manager/MiddleDialogRegistry.h"

class ZQGuildMenuManageAllianceMiddleDialog : public GuildMemberListScreen {
 public:
    static constexpr const char* kLayout = "ZQGuild_MenuManageAllianceMiddleDialog.xml";
    static constexpr const char* kActionPopup = "ZQGuildManageAlliancePopup.xml";
    static constexpr const char* kPositionScreen = "ZQGuild_MenuManageSelectPositionMiddleDialog.xml";
    // Action popup ids.
    enum PopupAction : int {
        kClose = 105,
        kPosition = 106,
        kDeport = 107,
        kDelegate = 108,
        kLeave = 109,
        kGuildHome = 110,
        kHomeScreen = 111,
    };
    // Confirmation ids.
    enum ConfirmAction : int { kBackToActions = 105, kSendDeport = 106, kSendDelegation = 107, kSendLeave = 108 };

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQGuildMenuManageAllianceMiddleDialog"; }

    void menuCallback(engine::Ref* sender) override;
    void updateData(const std::string& parameter) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int column) override;
    void updateRemoteDlg() override;
    void menuPopupCallback(engine::Ref* sender) override;
    void menuDeportPopupCallback(engine::Ref* sender);
    void showGuildAlliancePopup();

    void res_guild_member_list(CCHttpData* reply);
    void res_guild_leave(CCHttpData* reply);
    void res_guild_manage_delegation_master(CCHttpData* reply);
    void res_guild_manage_member_deport(CCHttpData* reply);

 protected:
    void decorateDetail(PopupDialog*, const _ST_GUILDALLIANCE&) override {}

 private:
    explicit ZQGuildMenuManageAllianceMiddleDialog(MiddleDialogArgs&& args);
    void askMemberList();
    void confirm(const std::string& question, int confirmId);
};
