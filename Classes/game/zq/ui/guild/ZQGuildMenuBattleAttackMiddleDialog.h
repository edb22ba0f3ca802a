#pragma once
// The guild war battlefield: the defending castle's gates with their occupants, both guilds'
// occupation points, the war's end and full-occupation countdowns, the player's battle points,
// the attacker's shrinking bonus and the guild chat, on the whole screen (both bars hidden).
//
// Each battle info reply ("guild_battle_info") replaces the gates' occupants and adds to the
// points the server reports what each occupation earned since its date (guildwar::accrue); a gate
// whose occupant reached a new 10-second step since the previous reply plays its get-point effect.
// The 1 s timer counts the war down (red at 60 s) and asks for the battle info again 10 ticks
// after each reply (a refresh due under a popup waits for the first tick without one). When a
// countdown reaches 0 the war is over: "strGetGuildBattleResult" (110) sends the end call, whose
// answer 1 or 10 asks for the war log ("guild_battle_log"); its final state is drawn, the result
// effect plays and the war log screen opens (the won-as-attacker log or the other one).
//
// Buttons: 105 to the war menu, 106 to the party editor (whose back target returns here), 107
// refresh, 109 the PVP stamina recovery, 114 chat send. A tap on a gate runs the gate checks;
// an attack the player may make ends in showBattleTeamConfirm. GL thread only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <json/value.h>

#include "engine/Random.h"
#include "game/zq/data/GuildRecords.h"
#include "game/zq/ui/guild/GuildWarScreen.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;

class ZQGuildMenuBattleAttackMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr int kInfoGroup = 1000;
    static constexpr int kFieldGroup = 2000;
    static constexpr int kChatHolder = 10000;
    static constexpr int kFirstRefreshTicks = 30;
    static constexpr int kRefreshTicks = 10;
    // Screen buttons.
    static constexpr int kToWarMenu = 105;
    static constexpr int kToPartyEditor = 106;
    static constexpr int kRefresh = 107;
    static constexpr int kRecoverStamina = 109;
    static constexpr int kChatSend = 114;
    // Popup ids (108, 111 and 112 belong to the gate attack).
    static constexpr int kClose = 105;
    static constexpr int kToWarInfo = 106;
    static constexpr int kRefreshPopup = 107;
    static constexpr int kFetchWarLog = 109;
    static constexpr int kEndCall = 110;
    // The end call's answers that lead to the war log, and the one of a war not over yet.
    static constexpr int kEnded = 1;
    static constexpr int kAlreadyEnded = 10;
    static constexpr int kNotOver = 20;

    // What a tap on a gate leads to.
    enum class GateTouch { AlreadyMine, GuildMate, Attack, HoldingAnother };
    static GateTouch gateTouchOf(const _ST_GUILDALLIANCE* occupant, int myPlayer, int myGuild, bool holdsGate);

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    ~ZQGuildMenuBattleAttackMiddleDialog() override;
    std::string className() const override { return "ZQGuildMenuBattleAttackMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void menuCallback(engine::Ref* sender) override;
    void drawListItemCallback(DefaultDialog*, int, int) override {}
    void menuPopupCallback(engine::Ref* sender);

    void res_guild_battle_info(CCHttpData* reply);
    void res_guild_battle_end_call(CCHttpData* reply);
    void res_guild_battle_result_newest(CCHttpData* reply);

    // The waiting popup and the battle info request (the refresh, and after an attack's answer).
    void requestInfo();
    void updateBattleUI();
    void schedule_CoolTimeTimer(float dt);
    void schedule_StartMoveAnimation(float dt);
    void refreshCurBonusMaterial();
    bool targerSpriteCallback(int event, int id, float x, float y);
    void checkDefenceTower();
    // The team confirm of an attack on the chosen gate.
    void showBattleTeamConfirm();
    void showGuildBattleEffect();
    void showBattleBGAnimation(double fraction);
    void showGuildBattleResultEffect(bool won);
    void callfunc_ResultEffectEnd();
    void callback_TV_ClickCell(engine::Ref* object);
    void callback_TV_EndofTouch(engine::Ref* object);

    // What the screen holds (tests).
    const _ST_GUILDTBATTLEINFO& warInfo() const { return m_stInfo; }
    const std::map<int, _ST_GUILDALLIANCE>& gates() const { return m_mapGates; }
    std::int32_t attackPoints() const { return m_nAttackPoints; }
    std::int32_t defensePoints() const { return m_nDefensePoints; }
    std::int32_t myBattlePoints() const { return m_nMyBattlePoints; }
    bool holdsGate() const { return m_bHoldsGate; }
    int refreshCounter() const { return m_nRefreshCount; }
    bool resultMode() const { return m_bResultMode; }
    int chosenGate() const { return m_nChosenGate; }

 private:
    explicit ZQGuildMenuBattleAttackMiddleDialog(MiddleDialogArgs&& args);
    engine::MenuCallback popups();
    void requestWarLog();
    void warOver();
    bool priorityPopupOpen() const;
    void startFieldAnimations();
    struct GateCounts {
        int attackerHeld = 0;
        int notAttackerHeld = 0;  // free or the defenders'
        int defenderHeld = 0;
    };
    void drawGate(int gate, GateCounts& counts);
    void drawInformation();
    void drawCountdown(int tag, std::int64_t left, std::int64_t redAt);
    void playOccupyEffect(const char* effect, bool success, int tag, float x, float y);
    void readFinalState(const Json::Value& reply);
    int attackGuild() const;
    int defenseGuild() const;
    bool heldByAttacker(const _ST_GUILDALLIANCE& occupant) const;

    _ST_GUILDTBATTLEINFO m_stInfo;
    std::map<int, _ST_GUILDALLIANCE> m_mapGates;
    std::map<int, _ST_GATEOCCUPYINFO> m_mapGateRecords;
    std::vector<_ST_OCCUPYPOINTINFO> m_vecOccupyPoints;
    int m_nStaminaNeed = 5;
    int m_nWinPoints = 5;
    int m_nLosePoints = 1;
    int m_nBonusStepMinutes = 2;
    int m_nBonusStepPercent = 20;
    std::int32_t m_nMyBattlePoints = 0;
    bool m_bHoldsGate = false;
    std::int64_t m_tFullOccupation = 0;
    bool m_bFullOccupationSeen = false;
    std::int32_t m_nAttackPoints = 0;
    std::int32_t m_nDefensePoints = 0;
    bool m_bReturning = false;
    int m_nPendingOccupy = 0;
    int m_nPendingFullOccupy = 0;
    bool m_bResultMode = false;
    bool m_bResultWon = false;
    int m_nRefreshCount = kFirstRefreshTicks;
    int m_nChosenGate = 0;
    guildwarscreen::WarChatPanel m_chat;
    // The move animation's own stream, seeded once: its draws are cosmetic.
    engine::Rand48 m_moveRandom;
};
