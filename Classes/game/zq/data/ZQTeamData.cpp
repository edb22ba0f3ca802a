/*
 * Keeps a party's team and decks in fixed arrays and works out its leader's bond skill. The card
 * getters hand out copies, so a change to a fetched card counts only once it is set back. Starting
 * a composition copies the live team and decks into the backups, which then stay as they were
 * while the live ones change. Both bond skill calls pass five card ids to bondSkillOf, which needs
 * the card table attached first and leaves the matched partners for GetBondSkillAvatars.
 */
#include "game/zq/data/ZQTeamData.h"

#include "game/zq/data/ZQTutorialData.h"
#include "game/zq/data/ZQcardInfoData.h"

ZQTeamData::ZQTeamData() = default;
ZQTeamData::~ZQTeamData() = default;

// The order matters: initComposition copies the live team and decks into the backups before they
// are emptied here. The backup team is then emptied too but the backup decks are not, so
// afterwards they hold the decks as they stood just before the reset.
void ZQTeamData::initTeamData() {
    initComposition();
    initCombineData();
    initEnchantData();
    m_arrTeam = Team{};
    m_arrBackupTeam = Team{};
    InitPartyFriend();
    m_bTeamChanged = false;
    m_nFriendMemberFlag = -1;
    m_listReinforcement.clear();
    m_arrDecks = Decks{};
    m_listChangeCards.clear();
    m_vecBondPartners.clear();
    m_nFriendPointsGained = 0;
    m_nCurViewPage = 0;
    m_nListDown = 0;
}

void ZQTeamData::initComposition() {
    m_ucCompositionIndex = 0;
    m_ucCompositionDeckIndex = 0;
    m_llOriCardUnique = 0;
    m_bTeamChanged = false;
    backupTeamMember();
    backupUnitCards();
}

void ZQTeamData::initUnitCards() {
    m_arrTeam = Team{};
    m_arrDecks = Decks{};
}

_ST_AVATAR ZQTeamData::GetTeamMember(int i) const {
    if (i < 0 || i >= kTeamSize) return _ST_AVATAR();
    return m_arrTeam[static_cast<std::size_t>(i)];
}

void ZQTeamData::SetTeamMember(int i, const _ST_AVATAR& card, int flag) {
    if (i >= 0 && i < kTeamSize) m_arrTeam[static_cast<std::size_t>(i)] = card;
    m_nFriendMemberFlag = flag;
}

_ST_AVATAR ZQTeamData::GetBackupTeamMember(int i) const {
    if (i < 0 || i >= kTeamSize) return _ST_AVATAR();
    return m_arrBackupTeam[static_cast<std::size_t>(i)];
}

_ST_AVATAR ZQTeamData::GetUnitCards(int deck, int slot) const {
    if (!inDeck(deck, slot)) return _ST_AVATAR();
    return m_arrDecks[static_cast<std::size_t>(deck)][static_cast<std::size_t>(slot)];
}

void ZQTeamData::SetUnitCards(int deck, int slot, const _ST_AVATAR& card) {
    if (!inDeck(deck, slot)) return;
    m_arrDecks[static_cast<std::size_t>(deck)][static_cast<std::size_t>(slot)] = card;
}

_ST_AVATAR ZQTeamData::GetBackupUnitCards(int deck, int slot) const {
    if (!inDeck(deck, slot)) return _ST_AVATAR();
    return m_arrBackupDecks[static_cast<std::size_t>(deck)][static_cast<std::size_t>(slot)];
}

// m_bChoosingMaterials is shared with the enchant selection, so resetting either selection ends
// material choosing for both.
void ZQTeamData::initCombineData() {
    m_arrCombineUniques.fill(0);
    m_bChoosingMaterials = false;
    m_bBack = true;
}

std::int64_t ZQTeamData::getCardCombineUnique(int n) const {
    if (n < 0 || n >= kSelectionSlots) return 0;
    return m_arrCombineUniques[static_cast<std::size_t>(n)];
}

void ZQTeamData::setCardCombineUnique(std::int64_t unique, int n) {
    if (n >= 0 && n < kSelectionSlots) m_arrCombineUniques[static_cast<std::size_t>(n)] = unique;
}

void ZQTeamData::initEnchantData() {
    m_bChoosingMaterials = false;
    m_arrEnchantUniques.fill(0);
    m_ucEnchantSelectIndex = 0;
}

std::int64_t ZQTeamData::getSoulEnchantUnique(int n) const {
    if (n < 0 || n >= kSelectionSlots) return 0;
    return m_arrEnchantUniques[static_cast<std::size_t>(n)];
}

void ZQTeamData::setSoulEnchantUnique(std::int64_t unique, int n) {
    if (n >= 0 && n < kSelectionSlots) m_arrEnchantUniques[static_cast<std::size_t>(n)] = unique;
}

int ZQTeamData::GetMyBondSkill() {
    std::array<int, 5> team{};
    for (std::size_t i = 0; i < team.size() && i < m_arrTeam.size(); ++i) team[i] = m_arrTeam[i].cardId;
    return bondSkillOf(team);
}

// A map without a tutorial team is matched as a default record, and etcCard takes no part. The
// result replaces the partners kept by GetMyBondSkill, as both share one list.
int ZQTeamData::GetTutorialMyBondSkill(const ZQTutorialData& tutorial, int mapId) {
    const _ST_TUTORIALTEAMINFO info = tutorial.getTutorialTeamInfobyMapID(mapId);
    std::array<int, 5> team{};
    for (std::size_t i = 0; i < team.size(); ++i) team[i] = info.teamSlot[i];
    return bondSkillOf(team);
}

int ZQTeamData::bondSkillOf(const std::array<int, 5>& team) {
    // Cleared before the early returns, so a team without a bond skill does not keep the partners
    // of the previous call.
    m_vecBondPartners.clear();
    if (!m_pCards) return 0;
    const _ST_ZQ_CARD_INFO& leader = m_pCards->getZQcardInfobyID(team[0]);
    if (leader.leaderSkill < 1) return 0;

    std::array<int, 5> partners{};
    std::array<bool, 5> used{};
    std::size_t partnerCount = 0;
    for (int id : leader.leaderPartners)
        if (id != 0) partners[partnerCount++] = id;

    int matches = 0;
    // The leader's own card is matched as well. With partners 12, 12, 15 and team 10, 12, 15, 12,
    // 12, the first two 12s and the 15 each take an entry and the last 12 finds none left: three
    // matches, so leaderSkills[2] is returned.
    for (int card : team) {
        if (card == 0) continue;
        for (std::size_t p = 0; p < partnerCount; ++p) {
            if (used[p] || partners[p] != card) continue;
            used[p] = true;
            m_vecBondPartners.push_back(card);
            ++matches;
            break;
        }
    }
    if (matches < 1) return 0;
    return leader.leaderSkills[matches - 1];
}

// The id comes from the table's record, not from the member itself; -1 also stands for no table or
// an index out of range.
int ZQTeamData::GetLeaderSkillAvatar(int i) const {
    if (!m_pCards || i < 0 || i >= kTeamSize) return -1;
    return m_pCards->getZQcardInfobyID(m_arrTeam[static_cast<std::size_t>(i)].cardId).cardId;
}
