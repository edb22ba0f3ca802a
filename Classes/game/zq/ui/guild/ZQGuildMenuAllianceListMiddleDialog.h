#pragma once
// The guild's member list ("ZQGuild_MenuAllianceListMiddleDialog.xml", GUILD_MENU_ALLIANCELIST):
// every member of the player's guild by position, then contribution (highest first), with the
// last login, battle grade, level and leader card; the top bar shows the member count, red at the
// guild's limit. A row opens the member's detail (GuildMemberListScreen), from which the player
// asks the member to be a friend (106; "set_friend_invite") or ends a friendship (107, confirmed
// with 108; "set_friend_remove"). Only the master goes back to the layout's own back target; every
// other position goes back to the guild home. GL thread only.

#include <string>

#include "game/zq/ui/guild/GuildMemberListScreen.h"
#include "manager/MiddleDialogRegistry.h"

class ZQGuildMenuAllianceListMiddleDialog : public GuildMemberListScreen {
 public:
    // Popup ids.
    enum PopupAction : int { kClose = 105, kBefriend = 106, kAskUnfriend = 107, kUnfriend = 108, kDetailAgain = 109 };
    static constexpr const char* kLayout = "ZQGuild_MenuAllianceListMiddleDialog.xml";

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQGuildMenuAllianceListMiddleDialog"; }

    void menuCallback(engine::Ref* sender) override;
    void updateData(const std::string& parameter) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int column) override;
    void updateRemoteDlg() override;
    void menuPopupCallback(engine::Ref* sender) override;

    void res_guild_member_list(CCHttpData* reply);
    void res_set_friend_invite(CCHttpData* reply);
    void res_set_friend_remove(CCHttpData* reply);

 protected:
    void decorateDetail(PopupDialog* popup, const _ST_GUILDALLIANCE& member) override;

 private:
    explicit ZQGuildMenuAllianceListMiddleDialog(MiddleDialogArgs&& args);
};
