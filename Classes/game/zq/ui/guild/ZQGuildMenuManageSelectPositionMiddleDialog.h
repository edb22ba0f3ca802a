#pragma once
// The position picker ("ZQGuild_MenuManageSelectPositionMiddleDialog.xml",
// GUILD_MENU_MANAGE_SELELCTPOSITION): the positions member management's chosen member (the guild
// data's change target) may be given, each with its members now and capacity (GuildManageRules:
// officer positions up to the first without a capacity, then the ordinary members), from
// "guild_position_count". A row the player may not give (not ranked above it), the member's own
// and a full one only play the error sound; any other asks (ZQDefualtPopup2.xml, yes 107) and then
// sends "guild_position_setting". Its errors lead to the guild home, the count's errors and the
// success back to member management. GL thread only.

#include <map>
#include <string>
#include <vector>

#include "game/zq/ui/guild/GuildManageRules.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;

class ZQGuildMenuManageSelectPositionMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr const char* kLayout = "ZQGuild_MenuManageSelectPositionMiddleDialog.xml";
    enum PopupAction : int { kClose = 105, kBack = 106, kSend = 107, kGuildHome = 108 };

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQGuildMenuManageSelectPositionMiddleDialog"; }

    void menuCallback(engine::Ref* sender) override;
    void updateData(const std::string& parameter) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int column) override;

    void initGuildPositionList();
    void menuPopupCallback(engine::Ref* sender);
    void res_guild_position_count(CCHttpData* reply);
    void res_guild_position_setting(CCHttpData* reply);

    // ---- What the screen holds (tests).
    const std::vector<guildmanage::PositionRow>& rows() const { return m_rows; }
    int targetPosition() const { return m_nTargetPosition; }

 private:
    explicit ZQGuildMenuManageSelectPositionMiddleDialog(MiddleDialogArgs&& args);
    std::string nameOfPosition(int position) const;
    engine::MenuCallback popups();

    std::vector<guildmanage::PositionRow> m_rows;
    int m_nTargetPosition = kGuildPositionMember;
    int m_nCurrentPosition = kGuildPositionMember;
};
