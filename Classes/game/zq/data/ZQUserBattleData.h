#pragma once
// The PVE battle the campaign screens set up and the battle plays: the five party members, the
// friend whose leader joins, the map, the stages with their enemies, the rewards the dungeon-enter
// reply promised and the party's running totals. A member of the game data aggregate; plain data
// with no engine type, so the battle's engine-free core reads it directly. GL thread only.
//
// Indices from outside are checked: a member slot above 4 or a stage index not below the stage
// count is never written, and reading one answers a spare empty record (reset at every such read)
// instead of reaching past the end.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "game/zq/data/BattleRecords.h"

class ZQUserBattleData {
 public:
    static constexpr int kMembers = 5;

    // Values the campaign and battle screens keep with the battle; held, copied and cleared here.
    struct FurtherValues {
        std::uint8_t byte1 = 0;
        std::int32_t int1 = 0;
        std::int16_t short1 = 0;
        std::uint8_t byte2 = 0;
        std::uint8_t byte3 = 0;
        std::array<std::int32_t, 4> ints{};
    };

    // The costs of the player's strategy cards (their master rows); set by the aggregate.
    using StrategyCardCosts = std::function<std::vector<int>()>;

    ZQUserBattleData();
    virtual ~ZQUserBattleData();

    virtual int getGameMoneyBuff() const { return m_nGameMoneyBuff; }
    virtual void setGameMoneyBuff(int value) { m_nGameMoneyBuff = value; }
    virtual int getExpBuff() const { return m_nExpBuff; }
    virtual void setExpBuff(int value) { m_nExpBuff = value; }
    virtual int getGiftPoint() const { return m_nGiftPoint; }
    virtual void setGiftPoint(int value) { m_nGiftPoint = value; }

    int GetTotalHealPoint() const { return m_nTotalHealPoint; }
    void SetTotalHealPoint(int value) { m_nTotalHealPoint = value; }
    int GetCurrentHealPoint() const { return m_nCurrentHealPoint; }
    void SetCurrentHealPoint(int value) { m_nCurrentHealPoint = value; }
    int GetTotalDefense() const { return m_nTotalDefense; }
    void SetTotalDefense(int value) { m_nTotalDefense = value; }
    int GetTotalRecover() const { return m_nTotalRecover; }
    void SetTotalRecover(int value) { m_nTotalRecover = value; }
    int GetTotalSecretPlan() const { return m_nTotalSecretPlan; }
    void SetTotalSecretPlan(int value) { m_nTotalSecretPlan = value; }
    void ResetTotalSecretPlan() { m_nTotalSecretPlan = 0; }
    int GetMinSecretPlan() const { return m_nMinSecretPlan; }
    void SetMinSecretPlan(int value) { m_nMinSecretPlan = value; }
    int GetSecretPlanAddMore() const { return m_nSecretPlanAddMore; }
    void SetSecretPlanAddMore(int value) { m_nSecretPlanAddMore = value; }
    int GetSecretPlanApplyMore() const { return m_nSecretPlanApplyMore; }
    void SetSecretPlanApplyMore(int value) { m_nSecretPlanApplyMore = value; }
    int GetFriendUniqueNumber() const { return m_nFriendUniqueNumber; }
    void SetFriendUniqueNumber(int value) { m_nFriendUniqueNumber = value; }
    int GetMapInfoID() const { return m_nMapInfoID; }
    void SetMapInfoID(int value) { m_nMapInfoID = value; }
    std::uint8_t GetCurrentStage() const { return m_ucCurrentStage; }
    void SetCurrentStage(std::uint8_t stage) { m_ucCurrentStage = stage; }
    int GetClearMapMoney() const { return m_nClearMapMoney; }
    void SetClearMapMoney(int value) { m_nClearMapMoney = value; }
    int GetBonusMoney() const { return m_nBonusMoney; }
    void SetBonusMoney(int value) { m_nBonusMoney = value; }
    int GetClearMapExp() const { return m_nClearMapExp; }
    void SetClearMapExp(int value) { m_nClearMapExp = value; }
    int GetRetryRazideRade() const { return m_nRetryRazideRade; }
    void SetRetryRazideRade(int value) { m_nRetryRazideRade = value; }
    bool GetShowResult() const { return m_bShowResult; }
    void SetShowResult(bool flag) { m_bShowResult = flag; }
    bool GetShowRank() const { return m_bShowRank; }
    void SetShowRank(bool flag) { m_bShowRank = flag; }
    FurtherValues& GetFurtherValues() { return m_further; }

    // Zeroes the five members.
    void initBattleTeamMember();
    // Member i (0 to 4) by reference.
    _ST_BATTLE_AVATAR& GetBattleMember(int i);
    // Copies member into slot i; i outside 0 to 4 is ignored.
    void SetBattleMember(int i, const _ST_BATTLE_AVATAR& member);

    // The number of stages, taken as an 8-bit value (300 stages answer 44).
    std::uint8_t GetMaxStage() const { return static_cast<std::uint8_t>(m_vecStages.size()); }
    // Stage i by reference (i below the number of stages).
    _ST_BATTLE_STAGE& GetBattleStage(int i);
    // Overwrites stage i (boss flag, enemies, the four values); an index outside the list is
    // ignored.
    void SetBattleStage(int i, const _ST_BATTLE_STAGE& stage);
    std::vector<_ST_BATTLE_STAGE> GetBattleStageList() const { return m_vecStages; }
    void SetBattleStageList(const std::vector<_ST_BATTLE_STAGE>& stages) { m_vecStages = stages; }
    const std::vector<_ST_BATTLE_STAGE>& stages() const { return m_vecStages; }

    // The strategy-card threshold becomes the highest cost among the player's strategy cards, 0
    // when the player has none (or no source is set).
    void CalcMinSecretPlan();
    void setStrategyCardCosts(StrategyCardCosts costs) { m_strategyCardCosts = std::move(costs); }

    // Clears the battle: the HP totals, strategy-card points and bonuses, members, friend, map,
    // stage index, stages, rewards, flags, further values and buffs. The total defence, total
    // recovery and the strategy-card threshold keep their values.
    void Clear();

 private:
    int m_nTotalHealPoint = 0;
    int m_nCurrentHealPoint = 0;
    int m_nTotalDefense = 0;
    int m_nTotalRecover = 0;
    int m_nTotalSecretPlan = 0;
    int m_nMinSecretPlan = 0;
    int m_nSecretPlanAddMore = 0;
    int m_nSecretPlanApplyMore = 0;
    std::array<_ST_BATTLE_AVATAR, kMembers> m_arrMembers{};
    int m_nFriendUniqueNumber = 0;
    int m_nMapInfoID = 0;
    std::uint8_t m_ucCurrentStage = 0;
    std::vector<_ST_BATTLE_STAGE> m_vecStages;
    int m_nClearMapMoney = 0;
    int m_nBonusMoney = 0;
    int m_nClearMapExp = 0;
    int m_nRetryRazideRade = 0;
    bool m_bShowResult = false;
    bool m_bShowRank = false;
    FurtherValues m_further;
    int m_nGameMoneyBuff = 0;
    int m_nExpBuff = 0;
    int m_nGiftPoint = 0;

    StrategyCardCosts m_strategyCardCosts;
    // Answered for an index outside the members or stages.
    _ST_BATTLE_AVATAR m_spareMember;
    _ST_BATTLE_STAGE m_spareStage;
};
