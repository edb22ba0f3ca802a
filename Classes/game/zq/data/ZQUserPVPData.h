#pragma once
// What a PVP or guild-war replay shows: the two teams of four, the actions of every round, the
// round results, the PVP action list, the money and experience won and the flags that make the
// main menu open a result screen. The server decides the fight; the PVP screens fill this from
// the enter replies. A member of the game data aggregate; plain data. GL thread only.
//
// Slots and rounds from outside are checked: a member slot above 3 is never written (reading one
// answers an empty member) and a round past the histories answers an empty list.

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "game/zq/data/BattleRecords.h"
#include "game/zq/data/PvpRecords.h"

class ZQcardInfoData;

class ZQUserPVPData {
 public:
    static constexpr int kMembers = 4;
    using RoundHistory = std::vector<_ST_PVP_BATTLE_HISTORY>;

    ZQUserPVPData();
    virtual ~ZQUserPVPData();

    // The card table the bond skills are looked up in; set by the aggregate (none: no bond skill).
    void setCardTable(const ZQcardInfoData* cards) { m_pCards = cards; }

    void initMyPVPTeamMember();
    void initEnemyPVPTeamMember();
    _ST_BATTLE_AVATAR GetPVPMember(int i) const;
    _ST_BATTLE_AVATAR GetPVPEnemyMember(int i) const;
    // Copy m into slot i; i outside 0 to 3 is ignored.
    void SetPVPMember(int i, const _ST_BATTLE_AVATAR& member);
    void SetPVPEnemyMember(int i, const _ST_BATTLE_AVATAR& member);
    // The members of a side with a card id above 0.
    int GetPVPMemberCount() const;
    int GetPVPEnemyMemberCount() const;

    // The number of round results, as an 8-bit value.
    std::uint8_t GetMaxStage() const { return static_cast<std::uint8_t>(m_mapRoundResult.size()); }

    int GetClearPVPMoney() const { return m_nClearMoney; }
    void SetClearPVPMoney(int money) { m_nClearMoney = money; }
    int GetClearPVPExp() const { return m_nClearExp; }
    void SetClearPVPExp(int exp) { m_nClearExp = exp; }
    bool GetShowResult() const { return m_bShowResult; }
    void SetShowResult(bool flag) { m_bShowResult = flag; }
    bool GetPVPResult() const { return m_bResult; }
    void SetPVPResult(bool won) { m_bResult = won; }
    bool GetShowGuildBattleResult() const { return m_bShowGuildBattleResult; }
    void SetShowGuildBattleResult(bool flag) { m_bShowGuildBattleResult = flag; }
    bool GetGuildBattlePVPResult() const { return m_bGuildBattleResult; }
    void SetGuildBattlePVPResult(bool won) { m_bGuildBattleResult = won; }

    void SetPVPRoundResult(int round, bool won) { m_mapRoundResult[round] = won; }
    // The result of a round; a round never stored is added as lost.
    bool GetPVPRoundResult(int round) { return m_mapRoundResult[round]; }
    void ClearRoundResult() { m_mapRoundResult.clear(); }

    std::vector<RoundHistory> GetPVPBattleHistories() const { return m_vecHistories; }
    void SetPVPBattleHistories(const std::vector<RoundHistory>& histories) { m_vecHistories = histories; }
    // A copy of round i's actions; empty when i is not a round.
    RoundHistory GetPVPBattleRoundHistories(int i) const;

    std::vector<_ST_PVP_ACTION> GetPVPActionList() const { return m_vecActions; }
    void SetPVPActionList(const std::vector<_ST_PVP_ACTION>& actions) { m_vecActions = actions; }

    // The bond skill of my leader (matched over my members 0 to 3) or of the enemy's (matched
    // over the enemy's members 1 to 3): with m partners present, entry m of the leader card's
    // leader skill array; 0 without a partner, without a leader skill or without a card table.
    int GetMyBondSkill() const;
    int GetEnemyBondSkill() const;

    // Both teams zeroed; actions, histories and round results emptied; money, experience and
    // the four flags cleared.
    void Clear();

 private:
    int bondSkill(const std::array<_ST_BATTLE_AVATAR, kMembers>& team, int firstMatched) const;

    std::array<_ST_BATTLE_AVATAR, kMembers> m_arrMembers{};
    std::array<_ST_BATTLE_AVATAR, kMembers> m_arrEnemyMembers{};
    std::vector<_ST_PVP_ACTION> m_vecActions;
    std::vector<RoundHistory> m_vecHistories;
    int m_nClearMoney = 0;
    int m_nClearExp = 0;
    bool m_bShowResult = false;
    bool m_bResult = false;
    bool m_bShowGuildBattleResult = false;
    bool m_bGuildBattleResult = false;
    std::map<int, bool> m_mapRoundResult;
    const ZQcardInfoData* m_pCards = nullptr;
};

// The rewards and the opponent of a PVP fight, for the PVP result screen.
class ZQPVPResultData {
 public:
    // PVP points, PVP experience, game money and soul stars of one reward.
    struct Reward {
        int pvpPoint = 0;
        int pvpExp = 0;
        int gameMoney = 0;
        int soulStar = 0;
    };

    ZQPVPResultData();
    virtual ~ZQPVPResultData();

    // Empties the gained cards; zeroes the reward card's unique number and id, both rewards, the
    // winning streak, the material card, the reward game money, the system money change, both
    // types and the opponent's unique number.
    void Init();

    // The battle reward when battle is true, the winning-streak reward when false.
    int GetRedBall(bool battle) const { return reward(battle).pvpPoint; }
    void SetRedBall(int value, bool battle) { reward(battle).pvpPoint = value; }
    int GetPVPExp(bool battle) const { return reward(battle).pvpExp; }
    void SetPVPExp(int value, bool battle) { reward(battle).pvpExp = value; }
    int GetGameMoney(bool battle) const { return reward(battle).gameMoney; }
    void SetGameMoney(int value, bool battle) { reward(battle).gameMoney = value; }
    int GetRazideRade(bool battle) const { return reward(battle).soulStar; }
    void SetRazideRade(int value, bool battle) { reward(battle).soulStar = value; }

    int GetStraightWinCount() const { return m_nStraightWinCount; }
    void SetStraightWinCount(int count) { m_nStraightWinCount = count; }
    int GetRewardGameMoney() const { return m_nRewardGameMoney; }
    void SetRewardGameMoney(int money) { m_nRewardGameMoney = money; }
    int GetChangePVPSystemMoney() const { return m_nChangePVPSystemMoney; }
    void SetChangePVPSystemMoney(int money) { m_nChangePVPSystemMoney = money; }
    int GetTargetMaterialCardID() const { return m_nTargetMaterialCardID; }
    void SetTargetMaterialCardID(int id) { m_nTargetMaterialCardID = id; }
    const _ST_AVATAR& GetRewardCard() const { return m_rewardCard; }
    void SetRewardCard(const _ST_AVATAR& card) { m_rewardCard = card; }
    const _ST_PVP_ENEMY& GetEnemy() const { return m_enemy; }
    void SetEnemy(const _ST_PVP_ENEMY& enemy) { m_enemy = enemy; }
    E_PVP_BATTLE_ACTIONTYPE GetPVPBattleActionType() const { return m_eActionType; }
    void SetPVPBattleActionType(E_PVP_BATTLE_ACTIONTYPE type) { m_eActionType = type; }
    E_PVP_BATTLE_TYPE GetPVPBattleType() const { return m_eBattleType; }
    void SetPVPBattleType(E_PVP_BATTLE_TYPE type) { m_eBattleType = type; }
    std::vector<_ST_AVATAR> GetVecAvatar() const { return m_vecAvatar; }
    void SetVecAvatar(const _ST_AVATAR& card) { m_vecAvatar.push_back(card); }

 private:
    Reward& reward(bool battle) { return battle ? m_battleReward : m_streakReward; }
    const Reward& reward(bool battle) const { return battle ? m_battleReward : m_streakReward; }

    std::vector<_ST_AVATAR> m_vecAvatar;
    Reward m_battleReward;
    int m_nStraightWinCount = 0;
    Reward m_streakReward;
    int m_nRewardGameMoney = 0;
    int m_nChangePVPSystemMoney = 0;
    int m_nTargetMaterialCardID = 0;
    _ST_AVATAR m_rewardCard;
    _ST_PVP_ENEMY m_enemy;
    E_PVP_BATTLE_ACTIONTYPE m_eActionType{};
    E_PVP_BATTLE_TYPE m_eBattleType = E_PVP_BATTLE_TYPE_NONE;
};
