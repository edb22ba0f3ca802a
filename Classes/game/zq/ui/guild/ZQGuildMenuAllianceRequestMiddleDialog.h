#pragma once
// The guild's join requests ("ZQGuild_MenuAllianceRequestMiddleDialog.xml",
// GUILD_MENU_ALLIANCEREQUEST), for the master and the sub-master: the applicants in the server's
// order with their battle grade, last login, level and leader card. A row opens the applicant's
// detail (GuildMemberListScreen) with accept (108; "guild_join_accept") and refuse (109;
// "guild_join_refuse"). After either the list is asked again; an empty list shows "strNothing",
// whose button leads back to the members menu. The guild data's join-request count follows every
// list. An accept refused (10004: the applicant joined another guild) offers the refusal. GL
// thread only.

#include <string>

#include "game/zq/ui/guild/GuildMemberListScreen.h"
#include "manager/MiddleDialogRegistry.h"

class ZQGuildMenuAllianceRequestMiddleDialog : public GuildMemberListScreen {
 public:
    // Popup ids.
    enum PopupAction : int { kClose = 105, kMembersMenu = 106, kAccept = 108, kRefuse = 109 };
    static constexpr const char* kLayout = "ZQGuild_MenuAllianceRequestMiddleDialog.xml";
    static constexpr const char* kMembersMenuLayout = "ZQGuild_MenuAllianceMenuMiddleDialog.xml";

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQGuildMenuAllianceRequestMiddleDialog"; }

    void menuCallback(engine::Ref* sender) override;
    void updateData(const std::string& parameter) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int column) override;
    void updateRemoteDlg() override;
    void menuPopupCallback(engine::Ref* sender) override;

    void res_guild_join_request_list(CCHttpData* reply);
    void res_guild_join_accept(CCHttpData* reply);
    void res_guild_join_refuse(CCHttpData* reply);

 protected:
    void decorateDetail(PopupDialog* popup, const _ST_GUILDALLIANCE& member) override;

 private:
    explicit ZQGuildMenuAllianceRequestMiddleDialog(MiddleDialogArgs&& args);
    void askList();
    // After an answered applicant: the last one's row hidden at once, then the list again.
    void answered();
};
