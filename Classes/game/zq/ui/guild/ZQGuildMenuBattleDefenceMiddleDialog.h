#pragma once
// The war defence map ("ZQGuild_MenuBattleDefenceMiddleDialog.xml", GUILD_MENU_BATTLE_DEFENCE):
// the castle with one gate per gate of the guild's castle level (ZQGuildData::getCastleGateCount;
// none below level 1 or without castle rows) and each gate's keeper from "guild_info_tactics"
// (GuildManageRules::readGateKeepers). The map takes the whole screen: both bars hide while it is
// up and come back when its own buttons lead away. Tapping a gate makes it the guild data's
// selected gate: a kept gate shows its keeper's detail (clear 111, sending keeper 0, and change
// 112 only for the master and the sub-master); an empty gate opens the keeper picker for them and
// "NoPermission" for the others. A long touch on a keeper shows the keeper's first card. A
// keeper whose card the table lacks leaves that gate's face empty; the later gates still draw.
// GL thread only.

#include <map>
#include <string>

#include "game/zq/data/GuildRecords.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;

class ZQGuildMenuBattleDefenceMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr const char* kLayout = "ZQGuild_MenuBattleDefenceMiddleDialog.xml";
    static constexpr const char* kPickerScreen = "ZQGuild_MenuBattleDefenceAllianceMiddleDialog.xml";
    static constexpr const char* kWarMenu = "ZQGuild_MenuBattleMiddleDialog.xml";
    static constexpr int kCastleLayer = 2000;
    enum PopupAction : int { kClose = 105, kClearKeeper = 111, kChangeKeeper = 112 };

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQGuildMenuBattleDefenceMiddleDialog"; }

    void menuCallback(engine::Ref* sender) override;
    void updateData(const std::string& parameter) override;
    void drawListItemCallback(DefaultDialog*, int, int) override {}
    void updateRemoteDlg() override {}

    void menuPopupCallback(engine::Ref* sender);
    bool targerSpriteCallback(int event, int gate, float x, float y);
    bool targerAllianceFaceSpriteCallback(int event, int card, float x, float y);
    void checkDefenceTower();
    void updateDefenceTower();
    void showGuildAllianceDetailInfo(const _ST_GUILDALLIANCE& member);
    void ShowCardInfo(const _ST_AVATAR& card);
    void res_guild_info_tactics(CCHttpData* reply);
    void res_guild_manage_tactics_setting(CCHttpData* reply);

    // ---- What the screen holds (tests).
    const std::map<int, _ST_GUILDALLIANCE>& keepers() const { return m_mapGates; }
    int tappedGate() const { return m_nTappedGate; }

 private:
    explicit ZQGuildMenuBattleDefenceMiddleDialog(MiddleDialogArgs&& args);
    void placeMap();
    engine::MenuCallback popups();

    int m_nTappedGate = 0;
    std::map<int, _ST_GUILDALLIANCE> m_mapGates;
    _ST_GUILDALLIANCE m_detailed;
};
