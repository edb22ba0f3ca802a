#pragma once
// The card table: the read-only master data of the character cards and of everything looked up
// by card id. Built by initXmData from the tables of the resource pack ("ZQ/data/...") and the
// localised texts in the writable folder ("ZQ/<locale>/data/..."):
//   - the card rows and their stat blocks (AvatarInfo.xml), the seven level tables
//     (AvatarLevel_1..7.xml), the evolutions, the enemies, the history library by country and
//     the system friends;
//   - the localised card texts and the skill names of cards and enemies;
//   - the shop's gacha list with its current and result copies.
//
// Every lookup gives a usable value: an unknown id gives the shared empty record (id -1, numbers
// 0, texts empty), a card text "?", a skill name the string table's "NoSkill" text. Every index
// that comes from the data (rank, level table, country, list position) is range-checked; every
// division by a data value guards against zero. In each table the first row of an id wins.
//
// The object is reference counted like every engine object but normally lives by value inside
// the game data aggregate (its destructor is public for that); references returned by the lookups
// stay valid until the next initXmData. GL thread only.

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Random.h"
#include "engine/Ref.h"
#include "game/zq/data/AvatarRecord.h"
#include "uicontrol/CardRecords.h"
#include "game/zq/data/DataTableFiles.h"
#include "game/zq/data/GambleRecords.h"
#include "game/zq/data/SkillDefinition.h"
#include "game/zq/data/SortCardRecord.h"
#include "game/zq/data/ZQCardPlayerSource.h"

class ZQTeamData;
class CCHttpData;

// A download's completion callback: a member function of the caller taking whether the file is
// now present.
typedef void (engine::Ref::*SEL_CardFileDownloaded)(bool);

class ZQcardInfoData : public engine::Ref {
 public:
    static constexpr int kLevelTableCount = 7;
    static constexpr int kCountryCount = 5;
    static constexpr int kRankCount = 30;

    // Card kinds by id range.
    enum : int {
        kCardKindMaterial = 0,   // 6001 .. 10000
        kCardKindTreasure = 1,   // 4001 .. 6000
        kCardKindStrategy = 2,   // 2001 .. 4000
        kCardKindCharacter = 3,  // up to 2000 (0 and negative ids included)
        kCardKindShopItem = 4,   // above 10000
    };

    ZQcardInfoData();
    ~ZQcardInfoData() override;

    // Reads every table again; each table is emptied as its loader's rule says (see the .cpp).
    // Emits a "card_tables_loaded" trace event with the row counts.
    void initXmData();

    // The selection lists' blank-card flag.
    virtual bool getisBlankCard() const { return m_bBlankCard; }
    virtual void setisBlankCard(bool blank) { m_bBlankCard = blank; }

    // Where the player's balances and owned cards come from (not owned; null: a player with
    // nothing).
    void setPlayerSource(const ZQCardPlayerSource* source) { m_pPlayer = source; }
    // The stream GetRandomCard draws from (not owned; null: the table's own stream).
    void setRandomStream(engine::Rand48* stream) { m_pRandom = stream; }
    // The game's draw stream: the one set, else the table's own (a battle entry's level and turn
    // draws come from it too).
    engine::Rand48& randomStream() { return m_pRandom ? *m_pRandom : m_ownRandom; }

    // --- Records by id ---
    const _ST_ZQ_CARD_INFO& getZQcardInfobyID(int id) const;
    const _ST_ZQ_CARD_STATUS& getZQcardStatusbyID(int id) const;
    const _ST_ZQ_ENEMY_STATUS& getZQEnemyStatusbyID(int enemyId) const;
    // The evolution rule filed under card id (a copy), or the empty rule (first fields -1).
    _ST_ZQ_AVATAR_EVOLUTION getEnchantInfobyID(int id) const;
    // The card's localised texts, "?" when the card has none.
    const std::string& getwstrCardNamebyID(int id) const;
    const std::string& getwstrCardTitlebyID(int id) const;
    const std::string& getwstrCardHistorybyID(int id) const;
    // The skill's localised name and description; both the string table's "NoSkill" text when the
    // skill is not in the table.
    _ST_SKILL_NAME getAvatarSkillNamebyID(int skillId) const;
    _ST_SKILL_NAME getEnemySkillNamebyID(int skillId) const;
    // The card's first normal skill; the level is not used.
    int getAvatarSkillIDbyID(int id, int level) const;
    // The card's team cost; the level is not used.
    int getCardCost(int id, int level) const;

    // Every card row and every enemy, by id (for the selection lists and collections).
    const std::map<int, _ST_ZQ_CARD_INFO>& cardInfoTable() const { return m_mapCardInfo; }
    const std::map<int, _ST_ZQ_ENEMY_STATUS>& enemyTable() const { return m_mapEnemy; }
    // The system friends' card ids, in file order.
    const std::vector<int>& systemFriendList() const { return m_vecSystemFriend; }

    // The kind of card an id names (kCardKind*).
    static int getCardTypebyID(int id);
    // The label of rank index 0..29 ("D", "DR", ... "AS"); the empty text for any other index.
    static const std::string& getCardRank(int index);

    // --- Levels ---
    // Row level of table 1..7 (a copy), or the empty row (level -1); so for any other table.
    _ST_ZQ_CARD_LEVEL getCardLevelInfobyLevel(int level, int table) const;
    // The level at experience exp in table 1..7: the row with accrued <= exp < accrued + needed,
    // walking levels 1, 2, ...; the top level when the experience is beyond the table; 0 when the
    // levels have a gap before the row is found. Experience 0 or less, and a table without rows
    // (or a number outside 1..7), give level 1.
    int getCardLevelbyEXP(int exp, int table) const;
    // The experience material gives when combined into first: material's level (from its
    // experience and level table) times its "slConsolidateExp". first does not count.
    int getCardCombineEXP(const _ST_AVATAR& first, const _ST_AVATAR& material) const;
    int getCardCombineEXP(const _ST_AVATAR& material) const;
    // The price the card sells for at level: "slAvatarGameMoney" x level x the factor of the
    // card's rank group (0.65, 0.75, 1.25, 1.75, 2.85, 3.75, 4.75 for groups 0..6, else 1).
    int getCardSellMoney(int id, int level) const;

    // --- Stats ---
    // The stat curve at level a of highest level b, from min to max; kind 0 a straight line,
    // 1 a rising curve, any other a falling curve. Single precision, truncated toward zero; 0 for
    // a or b of 0, min for b of 1.
    static int getCardStatusValue(int a, int b, int min, int max, int kind);
    // The base stat at level. An enemy id of 1 or more gives that enemy's fixed HP, attack or
    // defence (0 for recovery and agility, and for an unknown enemy) whatever the card id.
    int getCardStatusHP(int id, int level, int enemyId) const;
    int getCardStatusATT(int id, int level, int enemyId) const;
    int getCardStatusREC(int id, int level, int enemyId) const;
    int getCardStatusAGI(int id, int level, int enemyId) const;
    int getCardStatusDFF(int id, int level, int enemyId) const;
    // The over-level bonus at overLevel (same enemy rule).
    int getCardStatusOverHP(int id, int overLevel, int enemyId) const;
    int getCardStatusOverATT(int id, int overLevel, int enemyId) const;
    int getCardStatusOverREC(int id, int overLevel, int enemyId) const;
    int getCardStatusOverAGI(int id, int overLevel, int enemyId) const;
    int getCardStatusOverDFF(int id, int overLevel, int enemyId) const;
    // The full stat: base + over-level bonus + the history library's bonus of that stat
    // (defence has none).
    int getCardStatusHP(int id, int level, int overLevel, int enemyId) const;
    int getCardStatusATT(int id, int level, int overLevel, int enemyId) const;
    int getCardStatusREC(int id, int level, int overLevel, int enemyId) const;
    int getCardStatusAGI(int id, int level, int overLevel, int enemyId) const;
    int getCardStatusDFF(int id, int level, int overLevel, int enemyId) const;
    // Base + over-level bonus only.
    int getCardStatusHPwithoutLibrary(int id, int level, int overLevel, int enemyId) const;
    int getCardStatusATTwithoutLibrary(int id, int level, int overLevel, int enemyId) const;
    int getCardStatusRECwithoutLibrary(int id, int level, int overLevel, int enemyId) const;
    int getCardStatusAGIwithoutLibrary(int id, int level, int overLevel, int enemyId) const;
    int getCardStatusDFFwithoutLibrary(int id, int level, int overLevel, int enemyId) const;

    // --- History library ---
    // A copy of the entries of country index + 1 (index 0..4), by entry id; empty otherwise.
    std::map<int, _ST_ZQ_HISTORYCARD_STATUS> getHistoryCardbyCountry(int index) const;
    bool hasHistoryCardbyXmlunique(int cardId) const;
    // The state of the first entry of the card (countries 1..5, entry ids in order); 0 when none.
    int getHistoryCardType(int cardId) const;
    // Sets the state of every entry of the card, in every country.
    void setHistoryCardType(int cardId, int state);
    // The bonus summed over every collected (state 3) entry.
    int getHistoryLibraryCardStatusHP() const;
    int getHistoryLibraryCardStatusATT() const;
    int getHistoryLibraryCardStatusAGI() const;
    int getHistoryLibraryCardStatusREC() const;

    // --- Owned cards ---
    // A copy of the owned card with that unique number, or an all-zero card.
    _ST_AVATAR getCardbyUniqueID(std::int64_t unique) const;
    // Its position among the owned cards; their count when it is not there.
    int getCardIndexbyCardUniqueID(std::int64_t unique) const;

    // A system friend to offer as reinforcement near level n: a card drawn uniformly from the
    // system-friend list, at a level drawn from max(1, n - 5) .. min(n, its highest level), with
    // that level's accrued experience. An all-zero card when the list is empty.
    _ST_AVATAR GetRandomCard(int n);

    // --- Skill rows (from the shared skill tables; an empty skill when the id is not there) ---
    _ST_SKILL getAvatarSkillbyID(int skillId) const;
    _ST_SKILL getEnemySkillByID(int skillId) const;

    // --- Gacha list ---
    std::vector<_ST_GAMBLE_INFO> getGambleInfoList() const { return m_vecGambleInfo; }
    void setGambleInfoList(const std::vector<_ST_GAMBLE_INFO>& list) { m_vecGambleInfo = list; }
    // Restores the current list from the loaded one.
    void initGambleList() { m_vecGambleInfo = m_vecLoadedGambleInfo; }
    // The first current entry of that kind and value (a copy), or the empty entry.
    _ST_GAMBLE_INFO getGambleInfo(int kind, int value) const;
    // Current entry i (a copy), or the empty entry when i is outside the list.
    _ST_GAMBLE_INFO getGambleInfobyIndex(int i) const;
    // How many draws of current entry i the player's balance pays for (0 outside the list, for
    // a price of 0 or less and for kinds without a currency).
    int getCurGambleCountbyIndex(int i) const;
    // The affordable draws of the first single-draw entries (value 0) of the soul-star,
    // friend-point, game-money, PVP-point, free-coupon and premium-coupon kinds, summed.
    int getCurGambleCountAll() const;
    // The feature guide's order: entry i first (position 0), then every other entry in its old
    // order with position = old index + 1. Nothing changes for an i outside the list.
    void setGuideGambleList(int i);
    std::vector<_ST_AVATAR> getResultGambleList() const { return m_vecResultGamble; }
    void setResultGambleList(const std::vector<_ST_AVATAR>& cards) { m_vecResultGamble = cards; }

    // --- Card art and archive downloads (ZQcardInfoDataDownloads.cpp) ---
    // Each request carries its own caller (held weakly: a caller gone before the reply is not
    // called, though a good file is still kept), its own name and its own kind, so overlapping
    // requests each reach their own caller and each archive is written under its own name.
    enum class CardFileKind { CardImage, CardNameImage, Archive };
    struct CardFileRequest {
        CardFileKind kind = CardFileKind::CardImage;
        std::string name;  // the image file name, or the archive's path below the writable folder
        engine::WeakRef<engine::Ref> target;
        SEL_CardFileDownloaded selector = nullptr;
    };
    // "ZQ/Image/avatar/<name>": when present the selector hears true before this returns and
    // nothing is sent; otherwise the download URL + "ZQ/Image/avatar/" + name is fetched. A
    // name that is no plain file name is refused: false is reported at once. Returns true.
    bool downloadWithCardImageFileURL(const std::string& name, engine::Ref* target, SEL_CardFileDownloaded selector);
    // The same for a localised card-name picture "ZQ/<Locale>/Image/<name>".
    bool downloadWithCardNameImageFileURL(const std::string& name, engine::Ref* target,
                                          SEL_CardFileDownloaded selector);
    // Fetches download URL + path (no presence check) and writes the body at path below the
    // writable folder. A path the safe path join refuses (absolute, "..", ...) sends nothing and
    // reports false at once. Returns true.
    bool downloadWithZipFileURL(const std::string& path, engine::Ref* target, SEL_CardFileDownloaded selector);
    // The reply handlers. An image is kept only when it is a picture (by signature, else by the
    // request's name) that decodes, under the last segment of the reply's own request URL; an
    // archive only when the body is not empty and holds no "404 Not Found". Files are written
    // atomically; the outcome goes to the request's caller when it still lives.
    static void saveDownloadedCardImageFile(CCHttpData* data, const CardFileRequest& request);
    static void saveDownloadedCardNameImageFile(CCHttpData* data, const CardFileRequest& request);
    static void saveDownloadedZipFile(CCHttpData* data, const CardFileRequest& request);

    // --- Card selection lists (ZQcardInfoDataSortLists.cpp) ---
    // Sort kinds and filter groups of the sort popup.
    enum : int {
        kSortLevel = 0,
        kSortHP = 1,
        kSortAttack = 2,
        kSortRecovery = 3,
        kSortAgility = 4,
        kSortCost = 5,
        kSortRank = 6,
    };
    enum : int {
        kFilterGroupAll = 1,
        kFilterGroupCountry = 2,   // positions 0..4: countries 1..5
        kFilterGroupElement = 3,   // positions 0..3: elements 1..4
        kFilterGroupType = 4,      // positions 0..6: card types 1, 2, 3, 11, 7, 8, any other
        kFilterGroupRank = 5,      // positions 0..5: rank indexes 0, 3, 6, 9, 12, 13
        kFilterGroupSkillAll = 6,
    };
    static constexpr int kCountryFilters = 5;
    static constexpr int kElementFilters = 4;
    static constexpr int kTypeFilters = 7;
    static constexpr int kRankFilters = 6;

    // The parties the builders read: the decks' party-change lists and the enchant selection
    // (not owned; null: none).
    void setTeams(const ZQTeamData* pve, const ZQTeamData* pvp) {
        m_pPVETeam = pve;
        m_pPVPTeam = pvp;
    }

    // Resets the sort state (level, higher first, "all" on, no filter, no blank card) and empties
    // both lists and the selected map.
    void initSortData();
    // The builders: each resets the state first; the built list is both the base and the visible
    // list.
    //   - the normal owned cards (with evolutionOnly only those with an evolution rule, else with
    //     lowRankOnly only rank indexes below 3), the active deck's first four slots first in slot
    //     order (with evolutionOnly: cards at their highest level first, by level), then by rank
    //     and card id, higher first;
    void initSortCardList(bool evolutionOnly, bool lowRankOnly);
    //   - the owned cards of that card id not already chosen in another enchant material slot;
    void initEvolutionMaterialSortCardList(int cardId);
    //   - every owned card, lowest level first;
    void initExchangeSortCardList();
    //   - the party-change list of the current party (PVP or PVE), ordered as initSortCardList.
    //     Called whenever those lists are replaced (ZQUserGameData::InitChangeTeamData);
    void initTeamChangeSortCardList();
    //   - one card per card id of the table (unique number 0), without id 0 and type 14.
    void initTableSortCardList();

    void setSelectCardUnique(std::int64_t unique, bool flag);
    void clearSelectCardUniqueList() { m_mapSelectedCards.clear(); }
    // Removes the first card of that unique number from both lists.
    void eraseSortCardList(std::int64_t unique);
    // Gives the card of both selection lists (the shown and the base one) deck byte place in deck
    // (0..2) of the PVP or the PVE set and, unless leader is negative, that leader flag; nothing
    // for a card the lists do not hold or a deck out of range.
    void setSortCardDeckPlace(std::int64_t unique, bool pvp, int deck, std::uint8_t place, int leader);
    // The owned-card fields of every entry of card's unique number, in both lists, become card's
    // (its selection mark and sort key stay).
    void updateSortCardList(const _ST_AVATAR& card);
    // Every entry of oldUnique, in both lists, becomes card (a card that changed its unique
    // number, as an evolved card does); its selection mark and sort key stay.
    void renumberSortCard(std::int64_t oldUnique, const _ST_AVATAR& card);
    // The card's position in the visible list; the list's length when absent.
    int getSortCardListIndexbyCardUniqueID(std::int64_t unique) const;
    const std::vector<_ST_SORT_CARD>& getSortCardList() const { return m_vecSortCards; }
    const std::vector<_ST_SORT_CARD>& getBaseSortCardList() const { return m_vecBaseSortCards; }

    // The same kind again reverses the visible list and the order; another kind is stored with
    // higher-first order.
    void setSortingCardType(int kind);
    int getSortingCardType() const { return m_sort.kind; }
    bool isSortingReverse() const { return m_sort.reverse; }
    // Toggles a filter: group 1 "all", group 6 "skill all", groups 2..5 the flag at position
    // (clearing "all" and "skill all"). With no filter left "all" turns back on; with "all" on
    // every filter is cleared. False, with nothing changed, for a group or position that does not
    // exist.
    bool setFilterCardType(int group, int position);
    bool isCardFilterAll() const { return m_sort.all; }
    bool isCardFilterSkillAll() const { return m_sort.skillAll; }
    // The flag at position of group 2..5; false outside.
    bool isCardFilter(int group, int position) const;
    // True when no country, element, type or rank filter is set.
    bool checkNothingFilter() const;
    bool checkCardCountryFilter(int country) const;
    bool checkCardElementFilter(int element) const;
    bool checkCardRankFilter(int rank) const;
    bool checkCardTypeFilter(int type) const;
    // Rebuilds the visible list: the selected cards, then the cards that pass the filters keyed
    // by the sort kind (negated when reversed); selected first, then higher keys, stable.
    void updateSortCardList();
    // The list view's rows: four cards a row, plus one for the blank card.
    int getSortCardListRowCount() const;

    // --- The sort and filter popup (ZQcardInfoDataSortPopup.cpp) ---
    // The popup's buttons, only while list view 1 is idle: a button's id is its tag less its
    // group (the tag's thousands). 104 closes the popup, rebuilds and draws the list; in group
    // 7000 the sort kind becomes id - 105; in groups 1000 to 6000 the filter of group / 1000 at
    // position id - 105 toggles; after a change the popup's marks are redrawn. Every press
    // clicks.
    void menuSortPopupCallback(engine::Ref* sender);
    // The current popup's marks: the sort kinds' arrows (panel 7000), "all" (1000), the filters
    // (2000 to 5000) and the skill panel (6000, when shown).
    void updateSortPopupDlg();
    // List view 1 gets the visible list's row count and is redrawn from its first row.
    void drawSortCardList();

 private:
    void loadCards();
    void loadHistoryLibrary();
    void loadSystemFriends();
    void loadEnemies();
    void loadEvolutions();
    void loadCardTexts();
    void loadSkillNames(const DataTableFile& file, std::map<int, _ST_SKILL_NAME>& names);
    void loadLevelTables();
    void loadGambleList();

    int baseStat(int stat, int id, int level, int enemyId) const;
    int overStat(int stat, int id, int overLevel, int enemyId) const;
    int withoutLibrary(int stat, int id, int level, int overLevel, int enemyId) const;
    int fullStat(int stat, int id, int level, int overLevel, int enemyId) const;
    int libraryBonus(int stat) const;
    void sumLibraryBonus();
    int affordableDraws(const _ST_GAMBLE_INFO& entry) const;
    const _ST_ZQ_CARD_NAME& cardName(int id) const;
    _ST_SKILL_NAME skillName(const std::map<int, _ST_SKILL_NAME>& names, int skillId) const;
    const std::map<int, _ST_ZQ_CARD_LEVEL>* levelTable(int table) const;
    std::vector<_ST_AVATAR> ownedCards() const;

    std::map<int, _ST_ZQ_CARD_INFO> m_mapCardInfo;
    std::map<int, _ST_ZQ_CARD_STATUS> m_mapCardStatus;
    // Lookups by id go through a hash index into the two ordered maps (whose nodes never move):
    // a battle or a card list looks cards up far more often than the table is read.
    struct CardIndexEntry {
        const _ST_ZQ_CARD_INFO* info;
        const _ST_ZQ_CARD_STATUS* status;
    };
    std::unordered_map<int, CardIndexEntry> m_cardIndex;
    std::map<int, _ST_ZQ_HISTORYCARD_STATUS> m_mapHistoryCard[kCountryCount];
    // The collected entries' bonus per stat, summed again whenever a state changes.
    int m_libraryBonus[kStatCount] = {0, 0, 0, 0, 0};
    std::map<int, _ST_ZQ_ENEMY_STATUS> m_mapEnemy;
    std::map<int, _ST_ZQ_AVATAR_EVOLUTION> m_mapEvolution;
    std::map<int, _ST_ZQ_CARD_NAME> m_mapCardName;
    std::map<int, _ST_SKILL_NAME> m_mapAvatarSkillName;
    std::map<int, _ST_SKILL_NAME> m_mapEnemySkillName;
    // Each table keeps its own rows, so tables of different lengths never share a row count.
    std::map<int, _ST_ZQ_CARD_LEVEL> m_mapCardLevel[kLevelTableCount];
    std::vector<_ST_GAMBLE_INFO> m_vecLoadedGambleInfo;
    std::vector<_ST_GAMBLE_INFO> m_vecGambleInfo;
    std::vector<_ST_AVATAR> m_vecResultGamble;
    std::vector<int> m_vecSystemFriend;
    bool m_bBlankCard = false;
    struct SortState {
        int kind = kSortLevel;
        bool reverse = false;
        bool all = true;
        bool skillAll = false;
        bool country[kCountryFilters] = {false, false, false, false, false};
        bool element[kElementFilters] = {false, false, false, false};
        bool type[kTypeFilters] = {false, false, false, false, false, false, false};
        bool rank[kRankFilters] = {false, false, false, false, false, false};
    };
    bool pvpMode() const;
    // The card's slot byte (slot + 1) in the current party's active deck; 0 when not in it.
    std::uint8_t activeSlotByte(const _ST_AVATAR& card) const;
    void setBaseSortCards(std::vector<_ST_SORT_CARD> cards);
    void sortByIdRankAndKey(std::vector<_ST_SORT_CARD>& cards, const std::vector<int>& keys) const;
    bool passesSortFilters(const _ST_SORT_CARD& card) const;
    int sortKeyOf(const _ST_SORT_CARD& card) const;

    SortState m_sort;
    std::vector<_ST_SORT_CARD> m_vecBaseSortCards;
    std::vector<_ST_SORT_CARD> m_vecSortCards;
    std::map<std::int64_t, bool> m_mapSelectedCards;
    const ZQTeamData* m_pPVETeam = nullptr;
    const ZQTeamData* m_pPVPTeam = nullptr;

    const ZQCardPlayerSource* m_pPlayer = nullptr;
    engine::Rand48* m_pRandom = nullptr;
    engine::Rand48 m_ownRandom;

    // The shared empty records.
    _ST_ZQ_CARD_INFO m_emptyCardInfo;
    _ST_ZQ_CARD_STATUS m_emptyCardStatus;
    _ST_ZQ_ENEMY_STATUS m_emptyEnemy;
    _ST_ZQ_CARD_NAME m_emptyCardName;
};
