#pragma once
// Guild missions ("ZQGuild_MenuMissionMiddleDialog.xml", GUILD_MENU_MISSION): the guild's missions
// from the master table, one row each in id order, then the reset row. Fed, it asks for the
// missions this player registered for with the guild's clears ("guild_mission_list").
//
//   mission row  title 300, text 301, rewards 302, "%s (%d/%d)" clears 303, the guild level 304
//                and mission level 305 it needs (red when the guild is below). A met mission
//                shows image 202 and its button 105 is off; any other shows 201 when registered
//                (else 200) and its button is on while the guild's levels allow. A press on a
//                map mission (type 1) asks to go to the map ("strGuildMissionMove"); its yes
//                (107) checks the stamina ("NoPveEnergyGotoShop", 108 to the stamina refill),
//                registers first when needed ("guild_mission_regist") and opens the map
//                information on the mission's map with this screen's layout as the parameter.
//                A mission whose map the map table lacks, or of another type, does nothing.
//   reset row    as the homework's (GuildResetFlow: "guild_mission_reset", errors under
//                "errcode"); another member's reset is acknowledged once (id 124,
//                "guild_mission_reset_allow").
//
// The completion ("guild_mission_complete") and the repeat offer of a met mission are built, but
// a met mission's button is off, so neither is offered from a row. GL thread only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/zq/data/GuildRecords.h"
#include "game/zq/ui/guild/GuildAffairsRules.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;

class ZQGuildMenuMissionMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr const char* kLayout = "ZQGuild_MenuMissionMiddleDialog.xml";
    static constexpr const char* kMapInfo = "ZQBattle_MapInfoMiddleDialog.xml";
    static constexpr int kLevelTooLow = 10713;
    // The flags of a mission record.
    enum Flag : int { kRewardTaken = 0, kConditionMet = 1, kRegistered = 2 };
    // Popup ids.
    enum PopupAction : int {
        kClose = 105,
        kGuildHome = 106,
        kGoToMap = 107,
        kStaminaRefill = 108,
        kReload = 109,
        kReloadAfterReset = 111,
        kConfirmReset = 114,
        kPremiumShop = 119,
        kGameMoneyShop = 120,
        kAcknowledge = 124,
    };

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQGuildMenuMissionMiddleDialog"; }

    void menuCallback(engine::Ref* sender) override;
    void updateData(const std::string& parameter) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int mark) override;
    void updateRemoteDlg() override;
    void menuPopupCallback(engine::Ref* sender);

    void setCurGuildMissionList();
    void updateCellData(DefaultDialog* cell, int row);
    void checkMoveDungeonPopup();

    void res_guild_mission_list(CCHttpData* reply);
    void res_guild_mission_regist(CCHttpData* reply);
    void res_guild_mission_complete(CCHttpData* reply);
    void res_guild_mission_reset(CCHttpData* reply);
    void res_guild_mission_reset_allow(CCHttpData* reply);

    // ---- What the screen holds (tests and the trace).
    const std::map<std::int32_t, _ST_GUILDMISSIONS>& missions() const { return m_mapMissions; }
    const std::vector<std::int32_t>& order() const { return m_vecOrder; }
    const guildaffairs::ResetOffer& resetOffer() const { return m_offer; }
    std::int32_t selected() const { return m_nSelected; }

 private:
    explicit ZQGuildMenuMissionMiddleDialog(MiddleDialogArgs&& args);

    engine::MenuCallback popups();
    void askList();
    void pressMission(int row);
    void jumpToMap();
    void openMapInfo();
    void sendReset();
    bool levelsAllow(const _ST_GUILDMISSIONS& mission) const;

    std::map<std::int32_t, _ST_GUILDMISSIONS> m_mapMissions;
    std::vector<std::int32_t> m_vecOrder;
    guildaffairs::ResetOffer m_offer;
    std::int32_t m_nSelected = 0;
    std::int32_t m_nJumpMap = 0;
};
