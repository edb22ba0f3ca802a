#pragma once
// The war reward distribution (GUILD_MENU_BATTLE_REWARD), reached from the guild menus' layouts:
// "guild_battle_contributions" lists every member with the contribution and the reward the server
// proposes; a row (or a button whose id is a row) opens "ZQGuildDistributionPopup.xml" for that
// member, whose box (starting at "100") sets the member's amount on 106. Only a whole decimal
// number from 0 to 2147483647 is taken (an empty box as "0"); any other text keeps the amount,
// plays the error sound and leaves the popup open. The screen's 106 sends every member's amount in
// list order as "guild_battle_reward"'s "wstrManualData" ("player:goods" pairs joined by "."); the
// amounts are not compared with the guild's goods here: the server decides. Success shows
// "strSuccessGuildReward", whose button (107) goes to the war menu. Trace: "guild_war_contributions"
// (members, total), "guild_war_reward_amount" (row, taken, goods), "guild_war_reward_sent"
// (members). GL thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "game/zq/data/GuildRecords.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;
class PopupDialog;

class ZQGuildMenuBattleRewardMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr const char* kPopupLayout = "ZQGuildDistributionPopup.xml";
    static constexpr const char* kWarMenuLayout = "ZQGuild_MenuBattleMiddleDialog.xml";
    // Screen button 106 sends; popup ids: 105 closes, 106 takes the typed amount, 107 to the war menu.
    enum Action : int { kSend = 106, kPopupClose = 105, kPopupTake = 106, kPopupToWarMenu = 107 };

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQGuildMenuBattleRewardMiddleDialog"; }

    // A typed amount: the whole text a decimal number from 0 to 2147483647; none otherwise.
    static std::optional<int> typedAmount(const std::string& text);
    // "player:goods" of every member in order, joined by ".".
    static std::string manualDataOf(const std::vector<_ST_GUILDALLIANCE>& members);

    void updateData(const std::string& parameter) override;
    void updateRemoteDlg() override {}
    void menuCallback(engine::Ref* sender) override;
    void menuPopupCallback(engine::Ref* sender);
    void drawListItemCallback(DefaultDialog* cell, int row, int column) override;
    void updateCellData(DefaultDialog* cell, const _ST_GUILDALLIANCE& member);
    void showManualDistribution();
    void res_guild_battle_contributions(CCHttpData* reply);
    void res_guild_battle_reward(CCHttpData* reply);

    const std::vector<_ST_GUILDALLIANCE>& members() const { return m_vecMembers; }
    const std::string& manualData() const { return m_strManualData; }

 private:
    explicit ZQGuildMenuBattleRewardMiddleDialog(MiddleDialogArgs&& args);
    // The popup's box onto the selected member; false (nothing changed) for a text refused.
    bool takeTypedAmount();

    std::vector<_ST_GUILDALLIANCE> m_vecMembers;
    int m_nSelectedRow = 0;
    int m_nGuildGoods = 0;
    int m_nTotal = 0;
    std::string m_strManualData;
    engine::WeakRef<PopupDialog> m_distributionPopup;
};
