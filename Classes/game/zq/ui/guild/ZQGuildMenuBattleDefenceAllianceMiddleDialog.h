#pragma once
// The gate keeper picker ("ZQGuild_MenuBattleDefenceAllianceMiddleDialog.xml",
// GUILD_MENU_BATTLE_DEFENCE_ALLIANCE): the guild's members with the gate each keeps ("guild_info_tactics",
// then "guild_member_list"), titled by the guild data's selected gate. A member's detail (its cards
// asked for once, as in every member list) offers 110, which names the member keeper of the
// selected gate ("guild_manage_tactics_setting") and goes back to the defence map. GL thread only.

#include <map>
#include <string>

#include "game/zq/ui/guild/GuildMemberListScreen.h"
#include "manager/MiddleDialogRegistry.h"

class ZQGuildMenuBattleDefenceAllianceMiddleDialog : public GuildMemberListScreen {
 public:
    static constexpr const char* kLayout = "ZQGuild_MenuBattleDefenceAllianceMiddleDialog.xml";
    enum PopupAction : int { kClose = 105, kMakeKeeper = 110 };

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQGuildMenuBattleDefenceAllianceMiddleDialog"; }

    void menuCallback(engine::Ref* sender) override;
    void updateData(const std::string& parameter) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int column) override;
    void updateRemoteDlg() override;
    void menuPopupCallback(engine::Ref* sender) override;

    void res_guild_info_tactics(CCHttpData* reply);
    void res_guild_member_list(CCHttpData* reply);
    void res_guild_manage_tactics_setting(CCHttpData* reply);

 protected:
    void decorateDetail(PopupDialog* popup, const _ST_GUILDALLIANCE& member) override;

 private:
    explicit ZQGuildMenuBattleDefenceAllianceMiddleDialog(MiddleDialogArgs&& args);

    std::map<int, int> m_mapKeptGates;
};
