#pragma once
// The guild war menu: three entries and the war state of the player's guild. Opening asks for the
// battle info ("guild_battle_info"), whose answer sets the guild data's war status and war log
// number and shows the attack (203) or defence (204) picture in place of 200 to 202.
//
//   1000  the war: the battle info again, judged as the start check: a war opens the war info;
//         no war (10501) opens the enemy guild list for the master and the sub-master,
//         "NoPermission" for the others.
//   2000  the defence tactics, only while no war runs ("strBattleGuildDefenceErr" otherwise).
//   3000  the war records.
//
// The top bar shows the order books available ("strBattleTicketText : n"). GL thread only.

#include <cstdint>
#include <string>

#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;

class ZQGuildMenuBattleMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr int kWarGroup = 1000;
    static constexpr int kDefenceGroup = 2000;
    static constexpr int kRecordsGroup = 3000;
    static constexpr int kClose = 105;

    // Where the start check leads.
    enum class StartCheck { WarInfo, EnemyList, NoPermission, Error };
    static StartCheck startCheckOf(std::int64_t result, int position);

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQGuildMenuBattleMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void updateRemoteDlg() override;
    void menuCallback(engine::Ref* sender) override;
    void drawListItemCallback(DefaultDialog*, int, int) override {}
    void menuPopupCallback(engine::Ref* sender);

    void res_guild_battle_info(CCHttpData* reply);
    void res_battle_start_check(CCHttpData* reply);

 private:
    explicit ZQGuildMenuBattleMiddleDialog(MiddleDialogArgs&& args);
    void pressDefence();
    void showWarState(int status);
    engine::MenuCallback popups();
};
