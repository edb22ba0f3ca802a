#pragma once
// One party of the player (the aggregate keeps two: PVE and PVP) as the battle and the party
// screens see it: three decks of four card slots, the active team of five members, their
// backups taken when a composition starts, the combine and enchant selections, the friend who
// joins the next battle, the reinforcement list and the cards offered on the party-change
// screen. Nothing here is saved on the device: the server keeps the decks and the active deck,
// and the card loaders rebuild the party from the cards' party bytes.
//
// Every slot, member and selection index is range-checked: a store out of range changes nothing,
// a read out of range gives an empty card or 0. The bond skill reads the card table it is given
// (setCardTable; none: no card has a leader skill). GL thread only.

#include <array>
#include <cstdint>
#include <vector>

#include "game/zq/data/AvatarRecord.h"
#include "game/zq/data/SocialRecords.h"

class ZQTutorialData;

class ZQcardInfoData;

class ZQTeamData {
 public:
    static constexpr int kTeamSize = 5;
    static constexpr int kDeckCount = 3;
    static constexpr int kDeckSlots = 4;
    static constexpr int kSelectionSlots = 5;

    ZQTeamData();
    virtual ~ZQTeamData();
    ZQTeamData(const ZQTeamData&) = delete;
    ZQTeamData& operator=(const ZQTeamData&) = delete;

    // The card table the bond skill and the leader ids are read from (not owned; null detaches).
    void setCardTable(const ZQcardInfoData* cards) { m_pCards = cards; }

    // Everything back to its initial value; the backup decks keep the copy the last composition
    // took.
    void initTeamData();
    // Composition index and deck 0, no replaced card, no change; backs up the team and the decks.
    void initComposition();
    // The five members and the three decks emptied.
    void initUnitCards();

    // Member i (0..4); an empty card for any other index.
    _ST_AVATAR GetTeamMember(int i) const;
    // Stores card as member i (ignored outside 0..4) and sets the friend member flag to flag
    // (always, even when i is ignored).
    void SetTeamMember(int i, const _ST_AVATAR& card, int flag);
    // Deck slot (deck 0..2, slot 0..3); an empty card, or no change, for any other pair.
    _ST_AVATAR GetUnitCards(int deck, int slot) const;
    void SetUnitCards(int deck, int slot, const _ST_AVATAR& card);
    _ST_AVATAR GetBackupUnitCards(int deck, int slot) const;
    _ST_AVATAR GetBackupTeamMember(int i) const;
    void backupTeamMember() { m_arrBackupTeam = m_arrTeam; }
    void backupUnitCards() { m_arrBackupDecks = m_arrDecks; }

    // The friend who joins the next battle.
    _ST_FRIEND GetPartyFriend() const { return m_stPartyFriend; }
    void SetPartyFriend(const _ST_FRIEND& partner) { m_stPartyFriend = partner; }
    void InitPartyFriend() { m_stPartyFriend = _ST_FRIEND(); }
    // Which team member is the friend's card; -1 none.
    int GetFriendMemberFlag() const { return m_nFriendMemberFlag; }
    bool GetisTeamChanged() const { return m_bTeamChanged; }
    void SetisTeamChanged(bool changed) { m_bTeamChanged = changed; }

    // Composition state. The deck index is the active deck index after a load (1..3, 0 none).
    std::uint8_t getCompositionIndex() const { return m_ucCompositionIndex; }
    void setCompositionIndex(std::uint8_t index) { m_ucCompositionIndex = index; }
    std::uint8_t getCompositionDeckIndex() const { return m_ucCompositionDeckIndex; }
    void setCompositionDeckIndex(std::uint8_t index) { m_ucCompositionDeckIndex = index; }
    std::int64_t getOriCardUnique() const { return m_llOriCardUnique; }
    void setOriCardUnique(std::int64_t unique) { m_llOriCardUnique = unique; }

    // Combine selection: slot 0 the target card, 1..4 the materials.
    void initCombineData();
    std::int64_t getCardCombineUnique(int n) const;
    void setCardCombineUnique(std::int64_t unique, int n);
    void setIsMaterial(bool choosing) { m_bChoosingMaterials = choosing; }
    bool getIsMaterial() const { return m_bChoosingMaterials; }
    void setIsBack(bool back) { m_bBack = back; }
    bool getIsBack() const { return m_bBack; }

    // Enchant selection: slot 0 the target, 1..4 the materials.
    void initEnchantData();
    std::int64_t getSoulEnchantUnique(int n) const;
    void setSoulEnchantUnique(std::int64_t unique, int n);
    void setSoulEnchantSelectIndex(std::uint8_t index) { m_ucEnchantSelectIndex = index; }
    std::uint8_t getSoulEnchantSelectIndex() const { return m_ucEnchantSelectIndex; }
    std::uint8_t getSoulEnchantTargetSelect() const { return m_ucEnchantSelectIndex; }

    // The cards offered on the party-change screen, and the friends offered to join a battle.
    std::vector<_ST_AVATAR> GetChangeCardList() const { return m_listChangeCards; }
    void SetChangeCardList(const std::vector<_ST_AVATAR>& cards) { m_listChangeCards = cards; }
    std::vector<_ST_FRIEND> GetReinforcementList() const { return m_listReinforcement; }
    void SetReinforcementList(const std::vector<_ST_FRIEND>& friends) { m_listReinforcement = friends; }
    void ClearReinforcementList() { m_listReinforcement.clear(); }

    // The bond skill of the active team: the leader's (member 0's) leader skill entry for the
    // number of team members that are the leader's partners (each member matches at most one
    // partner, each partner at most once); 0 when the leader has no leader skill or no member is
    // a partner. The partners found are kept for GetBondSkillAvatars.
    int GetMyBondSkill();
    // The same for the tutorial team of a map (its first slot card leads; its five slot cards
    // are matched), its partners kept likewise.
    int GetTutorialMyBondSkill(const ZQTutorialData& tutorial, int mapId);
    std::vector<int> GetBondSkillAvatars() const { return m_vecBondPartners; }
    // The card-table id of member i's card; -1 when the table does not know it.
    int GetLeaderSkillAvatar(int i) const;

    // Paging of the reinforcement screen and the chosen friend's points.
    virtual int getGetFriendPoint() { return m_nFriendPointsGained; }
    virtual void setGetFriendPoint(int points) { m_nFriendPointsGained = points; }
    virtual int getCurViewPage() { return m_nCurViewPage; }
    virtual void setCurViewPage(int page) { m_nCurViewPage = page; }
    virtual int getListDown() { return m_nListDown; }
    virtual void setListDown(int down) { m_nListDown = down; }

 private:
    // The bond skill of a team of five card ids (0 for an empty slot) led by its first.
    int bondSkillOf(const std::array<int, 5>& team);

    using Team = std::array<_ST_AVATAR, kTeamSize>;
    using Decks = std::array<std::array<_ST_AVATAR, kDeckSlots>, kDeckCount>;
    using Selection = std::array<std::int64_t, kSelectionSlots>;

    static bool inDeck(int deck, int slot) {
        return deck >= 0 && deck < kDeckCount && slot >= 0 && slot < kDeckSlots;
    }

    const ZQcardInfoData* m_pCards = nullptr;
    Team m_arrTeam{};
    Team m_arrBackupTeam{};
    Decks m_arrDecks{};
    Decks m_arrBackupDecks{};
    _ST_FRIEND m_stPartyFriend;
    int m_nFriendMemberFlag = -1;
    bool m_bTeamChanged = false;
    std::uint8_t m_ucCompositionIndex = 0;
    std::uint8_t m_ucCompositionDeckIndex = 0;
    std::vector<int> m_vecBondPartners;
    std::int64_t m_llOriCardUnique = 0;
    bool m_bChoosingMaterials = false;
    Selection m_arrCombineUniques{};
    bool m_bBack = true;
    std::uint8_t m_ucEnchantSelectIndex = 0;
    Selection m_arrEnchantUniques{};
    std::vector<_ST_AVATAR> m_listChangeCards;
    std::vector<_ST_FRIEND> m_listReinforcement;
    int m_nFriendPointsGained = 0;
    int m_nCurViewPage = 0;
    int m_nListDown = 0;
};
