/*
 * Holds a battle's state between setup and play: screens fill the members and stages, the battle
 * reads and changes them by reference, and Clear empties them for the next one. Bad indices end in
 * a spare record or a dropped write. CalcMinSecretPlan asks a callable for costs each time it
 * runs, so the threshold is a snapshot that needs another call after the player's cards change.
 */
#include "game/zq/data/ZQUserBattleData.h"

#include <algorithm>

ZQUserBattleData::ZQUserBattleData() = default;
ZQUserBattleData::~ZQUserBattleData() = default;

void ZQUserBattleData::initBattleTeamMember() {
    m_arrMembers.fill(_ST_BATTLE_AVATAR{});
}

_ST_BATTLE_AVATAR& ZQUserBattleData::GetBattleMember(int i) {
    if (i < 0 || i >= kMembers) {
        m_spareMember = _ST_BATTLE_AVATAR{};
        return m_spareMember;
    }
    return m_arrMembers[static_cast<std::size_t>(i)];
}

void ZQUserBattleData::SetBattleMember(int i, const _ST_BATTLE_AVATAR& member) {
    if (i < 0 || i >= kMembers) return;
    m_arrMembers[static_cast<std::size_t>(i)] = member;
}

// The reference points into the vector, so it must not be held across SetBattleStageList or Clear.
_ST_BATTLE_STAGE& ZQUserBattleData::GetBattleStage(int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= m_vecStages.size()) {
        m_spareStage = _ST_BATTLE_STAGE{};
        return m_spareStage;
    }
    return m_vecStages[static_cast<std::size_t>(i)];
}

void ZQUserBattleData::SetBattleStage(int i, const _ST_BATTLE_STAGE& stage) {
    if (i < 0 || static_cast<std::size_t>(i) >= m_vecStages.size()) return;
    m_vecStages[static_cast<std::size_t>(i)] = stage;
}

// Costs of 2, 5 and 3 give a threshold of 5.
void ZQUserBattleData::CalcMinSecretPlan() {
    int highest = 0;
    if (m_strategyCardCosts) {
        for (int cost : m_strategyCardCosts()) highest = std::max(highest, cost);
    }
    m_nMinSecretPlan = highest;
}

void ZQUserBattleData::Clear() {
    m_nTotalHealPoint = 0;
    m_nCurrentHealPoint = 0;
    m_nTotalSecretPlan = 0;
    m_nSecretPlanAddMore = 0;
    m_nSecretPlanApplyMore = 0;
    initBattleTeamMember();
    m_nFriendUniqueNumber = 0;
    m_nMapInfoID = 0;
    m_ucCurrentStage = 0;
    m_vecStages.clear();
    m_nClearMapMoney = 0;
    m_nBonusMoney = 0;
    m_nClearMapExp = 0;
    m_nRetryRazideRade = 0;
    m_bShowResult = false;
    m_bShowRank = false;
    m_further = FurtherValues{};
    m_nGameMoneyBuff = 0;
    m_nExpBuff = 0;
    m_nGiftPoint = 0;
}
