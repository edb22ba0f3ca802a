#pragma once
// The guild's facility upgrades ("GUILD_MENU_UPGRADE", screen 132): one row of list view 1 per
// upgrade of the guild data's table, row r the facility r (guild, politics, missions, trade
// house, castle) with its title and levels (300), description (301), cost (302, red when the
// guild's goods fall short), conditions (304, or the sliding text 305 when longer than a line;
// red when one is not met), the level's effect (303) and button 105 (tag r + 114, for the master
// and the sub-master only, enabled when goods and conditions allow). A facility at its last
// level, or an upgrade without level rows, shows "%s (%s)" without cost or button.
//
// The button asks first ("ZQDefualtPopup2.xml", yes 107); yes sends "guild_upgrade_status",
// whose "slResult" 1 opens the progress popup "ZQGuildProgressPopup.xml" (its button 108 once the
// gauge has run), 10001 "strGuildInBattleError_Upgrade", any other code "ErrorCode". 108 shows
// "strUpgradeSuccess" and takes the cost from the guild's goods; its button (114) reloads the
// guild's base information, after which the list is drawn again with the new levels (as on
// "nc_update_guild_upgrade_list").
//
// Trace: "guild_upgrade_list" (rows), "guild_upgrade_row" (row, level, at_max, enabled, shown),
// "guild_upgrade_sent" (upgrade, level), "guild_upgrade_progress" (upgrade). GL thread only.

#include <cstdint>
#include <string>

#include "engine/Ref.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;

class ZQGuildMenuUpgradeMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr const char* kLayout = "ZQGuild_MenuUpgradeMiddleDialog.xml";
    static constexpr const char* kProgressPopup = "ZQGuildProgressPopup.xml";
    // The first facility button's id (facility k carries kFirstFacility + k).
    static constexpr int kFirstFacility = 114;
    static constexpr int kLastFacility = 121;
    // Popup ids.
    enum PopupAction : int { kClose = 105, kSend = 107, kProgressDone = 108, kReload = 114 };

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    ~ZQGuildMenuUpgradeMiddleDialog() override;
    std::string className() const override { return "ZQGuildMenuUpgradeMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void updateRemoteDlg() override;
    void menuCallback(engine::Ref* sender) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int number) override;
    void menuPopupCallback(engine::Ref* sender);

    void callback_updateGuildUpgradeList(engine::Ref* notification);
    void callback_refreshInfoBase(engine::Ref* notification);
    void callback_CURL_Error(engine::Ref* notification);
    void callback_Web_Error(engine::Ref* notification);
    void callback_Code_Error(engine::Ref* notification);
    void res_guild_upgrade_status(CCHttpData* reply);
    // The guild status reply is the layout manager's (it posts "nc_update_guild_upgrade_list").
    void res_guild_info_status(CCHttpData*) {}

    int chosenUpgrade() const { return m_ucUpgradeID; }
    int chosenLevel() const { return m_ucUpgradeLevel; }

 private:
    explicit ZQGuildMenuUpgradeMiddleDialog(MiddleDialogArgs&& args);
    engine::MenuCallback popups();
    void updateCellData(DefaultDialog* cell, int row);
    void choose(int facility);
    void showError(const std::string& text, bool closeFirst);
    void showUpgradeProgress();
    void reloadBaseInfo();

    std::uint8_t m_ucUpgradeID = 0;
    std::uint8_t m_ucUpgradeLevel = 0;
    std::int32_t m_nUpgradeCost = 0;
};
