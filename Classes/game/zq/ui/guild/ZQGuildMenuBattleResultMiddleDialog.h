#pragma once
// The log of one finished guild war (GUILD_MENU_BATTLE_RESULT), opened with the war's log id as
// its parameter: "ZQGuild_MenuBattleResultMiddleDialog.xml" when the player's guild won as the
// attacker, "ZQGuild_MenuBattleResult2MiddleDialog.xml" otherwise. The bars go while it stands;
// "guild_battle_log" (sent only for a log id that is a whole decimal number) fills the outcome
// group 1000 by the player's side and result and one row per participant, highest points first
// (equal points in the reply's order) with the share of the points. Back (105, or popup 106) goes
// to the war records for a log id other than 0, else to the war menu. Trace: "guild_war_log"
// (sent, side, won, players), "guild_war_log_back" (target). GL thread only.

#include <string>
#include <vector>

#include <json/value.h>

#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;

class ZQGuildMenuBattleResultMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr const char* kWonAsAttackerLayout = "ZQGuild_MenuBattleResultMiddleDialog.xml";
    static constexpr const char* kOtherLayout = "ZQGuild_MenuBattleResult2MiddleDialog.xml";
    static constexpr const char* kRecordsLayout = "ZQGuild_MenuBattleRecodeListMiddleDialog.xml";
    static constexpr const char* kWarMenuLayout = "ZQGuild_MenuBattleMiddleDialog.xml";

    // One participant of the war.
    struct _ST_BATTLELOG_PLAYER {
        int playerUnique = 0;        // "slPlayerUniqueNumber"
        int battlePoint = 0;         // "slBattlePoint"
        int share = 0;               // percent of all the lines' points
        int rewardGoods = 0;         // "slRewardGoods"
        int rewardContribution = 0;  // "slRewardContribution"
        std::string nickName = " ";  // "wstrNickName"
    };

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQGuildMenuBattleResultMiddleDialog"; }

    // The log's layout for a war the player's guild won (or lost) and attacked (or defended).
    static const char* layoutFor(bool won, bool attacked);
    // Where back goes from the log of logId: the war records unless the id reads as 0.
    static const char* backTargetOf(const std::string& logId);
    // The lines of "BattlePlayersLog" (null entries skipped; each key only when present), highest
    // points first, equal points in reply order; a line with points above 0 gets the truncated
    // percentage of the points' sum, every other line 0, and every line 0 when the sum is not
    // above 0.
    static std::vector<_ST_BATTLELOG_PLAYER> readPlayers(const Json::Value& entries);

    void updateData(const std::string& parameter) override;
    void menuCallback(engine::Ref* sender) override;
    void menuPopupCallback(engine::Ref* sender);
    void drawListItemCallback(DefaultDialog* cell, int row, int column) override;
    void res_guild_battle_log(CCHttpData* reply);

    const std::vector<_ST_BATTLELOG_PLAYER>& players() const { return m_vecPlayers; }
    const std::string& logId() const { return m_strLogId; }

 private:
    explicit ZQGuildMenuBattleResultMiddleDialog(MiddleDialogArgs&& args);
    // Group 1000 by the player's side in the war and its result.
    void showOutcome(const Json::Value& log);
    void placeBackground();
    void goBack();

    std::string m_strLogId;
    std::vector<_ST_BATTLELOG_PLAYER> m_vecPlayers;
};
