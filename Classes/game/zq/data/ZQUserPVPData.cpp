/*
 * Holds the data of one PVP fight and of its rewards, filled through setters and read back by
 * index or as copies. Both teams are fixed arrays in which a card id of 0 or less counts as an
 * empty slot, and the member counts and bond skills are worked out from those arrays at each call.
 * Bond skills also need the card table passed to setCardTable. Clear empties the fight record and
 * Init the reward record; neither touches the other.
 */
#include "game/zq/data/ZQUserPVPData.h"

#include "game/zq/data/ZQcardInfoData.h"

ZQUserPVPData::ZQUserPVPData() = default;
ZQUserPVPData::~ZQUserPVPData() = default;

void ZQUserPVPData::initMyPVPTeamMember() {
    m_arrMembers.fill(_ST_BATTLE_AVATAR{});
}

void ZQUserPVPData::initEnemyPVPTeamMember() {
    m_arrEnemyMembers.fill(_ST_BATTLE_AVATAR{});
}

_ST_BATTLE_AVATAR ZQUserPVPData::GetPVPMember(int i) const {
    if (i < 0 || i >= kMembers) return {};
    return m_arrMembers[static_cast<std::size_t>(i)];
}

_ST_BATTLE_AVATAR ZQUserPVPData::GetPVPEnemyMember(int i) const {
    if (i < 0 || i >= kMembers) return {};
    return m_arrEnemyMembers[static_cast<std::size_t>(i)];
}

void ZQUserPVPData::SetPVPMember(int i, const _ST_BATTLE_AVATAR& member) {
    if (i < 0 || i >= kMembers) return;
    m_arrMembers[static_cast<std::size_t>(i)] = member;
}

void ZQUserPVPData::SetPVPEnemyMember(int i, const _ST_BATTLE_AVATAR& member) {
    if (i < 0 || i >= kMembers) return;
    m_arrEnemyMembers[static_cast<std::size_t>(i)] = member;
}

namespace {

// Counts filled slots wherever they stand, so the result is not the index of the last member: card
// ids 5, 0, 7, 0 give 2.
int withCards(const std::array<_ST_BATTLE_AVATAR, ZQUserPVPData::kMembers>& team) {
    int count = 0;
    for (const _ST_BATTLE_AVATAR& member : team) {
        if (member.cardId() > 0) ++count;
    }
    return count;
}

}  // namespace

int ZQUserPVPData::GetPVPMemberCount() const {
    return withCards(m_arrMembers);
}

int ZQUserPVPData::GetPVPEnemyMemberCount() const {
    return withCards(m_arrEnemyMembers);
}

ZQUserPVPData::RoundHistory ZQUserPVPData::GetPVPBattleRoundHistories(int i) const {
    if (i < 0 || static_cast<std::size_t>(i) >= m_vecHistories.size()) return {};
    return m_vecHistories[static_cast<std::size_t>(i)];
}

int ZQUserPVPData::bondSkill(const std::array<_ST_BATTLE_AVATAR, kMembers>& team, int firstMatched) const {
    if (!m_pCards) return 0;
    const _ST_ZQ_CARD_INFO& leader = m_pCards->getZQcardInfobyID(team[0].cardId());
    if (leader.leaderSkill < 1) return 0;

    constexpr int kPartners = 5;
    int partners[kPartners];
    bool used[kPartners] = {false, false, false, false, false};
    int partnerCount = 0;
    // Zero partner ids are dropped here, so an empty slot with card id 0 can never match one.
    for (int id : leader.leaderPartners) {
        if (id != 0) partners[partnerCount++] = id;
    }
    int matches = 0;
    for (int slot = firstMatched; slot < kMembers; ++slot) {
        const int card = team[static_cast<std::size_t>(slot)].cardId();
        for (int p = 0; p < partnerCount; ++p) {
            // Each listed partner is spent once, so a repeated card does not count twice. With
            // partners 12 and 15 and team cards 12, 15, 12, 0 matched from slot 0, the second 12
            // finds its partner used; matches is 2 and leaderSkills[1] is returned.
            if (!used[p] && partners[p] == card) {
                used[p] = true;
                ++matches;
                break;
            }
        }
    }
    if (matches < 1) return 0;
    return leader.leaderSkills[matches - 1];
}

int ZQUserPVPData::GetMyBondSkill() const {
    return bondSkill(m_arrMembers, 0);
}

int ZQUserPVPData::GetEnemyBondSkill() const {
    return bondSkill(m_arrEnemyMembers, 1);
}

// The card table pointer is kept, so bond skills work for the next teams without another
// setCardTable.
void ZQUserPVPData::Clear() {
    initMyPVPTeamMember();
    initEnemyPVPTeamMember();
    m_vecActions.clear();
    m_vecHistories.clear();
    m_mapRoundResult.clear();
    m_nClearMoney = 0;
    m_nClearExp = 0;
    m_bShowResult = false;
    m_bResult = false;
    m_bShowGuildBattleResult = false;
    m_bGuildBattleResult = false;
}

ZQPVPResultData::ZQPVPResultData() = default;
ZQPVPResultData::~ZQPVPResultData() = default;

void ZQPVPResultData::Init() {
    m_vecAvatar.clear();
    // Only the identifying fields are reset here; SetRewardCard replaces the whole record.
    m_rewardCard.uniqueNumber = 0;
    m_rewardCard.cardId = 0;
    m_battleReward = Reward{};
    m_streakReward = Reward{};
    m_nStraightWinCount = 0;
    m_nTargetMaterialCardID = 0;
    m_nRewardGameMoney = 0;
    m_nChangePVPSystemMoney = 0;
    m_eActionType = E_PVP_BATTLE_ACTIONTYPE{};
    m_eBattleType = E_PVP_BATTLE_TYPE_NONE;
    m_enemy.playerUniqueNumber = 0;
}
