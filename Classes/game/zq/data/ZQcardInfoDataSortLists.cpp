// The card selection lists: the base list a screen offers, the visible list it draws (the base
// list filtered and sorted), the sort and filter state of the sort popup and the cards the screen
// marked as chosen. Every screen that picks owned cards builds its base list with one of the
// builders here, then rebuilds the visible list whenever the popup closes.
#include <algorithm>
#include <tuple>

#include "game/zq/data/ZQTeamData.h"
#include "game/zq/data/ZQcardInfoData.h"

namespace {

// The card types the type filter names at its positions 0..5; position 6 is every other type.
constexpr int kFilterTypes[] = {1, 2, 3, 11, 7, 8};
// The rank indexes the rank filter names at its positions 0..5.
constexpr int kFilterRanks[] = {0, 3, 6, 9, 12, 13};

// The visible order: selected cards first, then the higher key; stable.
void sortBySelectOrder(std::vector<_ST_SORT_CARD>& cards) {
    std::stable_sort(cards.begin(), cards.end(), [](const _ST_SORT_CARD& a, const _ST_SORT_CARD& b) {
        if (a.selected != b.selected) return a.selected > b.selected;
        return a.sortKey > b.sortKey;
    });
}

// 4 for a card in the first slot of the deck down to 0 for the fifth; 0 outside the deck.
int slotKey(std::uint8_t slotByte) {
    // The byte counts slots from 1, so slot 1 gives 4 and slot 3 gives 2. Byte 0 has to be tested
    // apart, or it would give 5 and sort ahead of the first slot.
    return slotByte == 0 ? 0 : 5 - static_cast<int>(slotByte);
}

}  // namespace

void _ST_SORT_CARD::Init(const _ST_AVATAR& card) {
    // Assigns only the _ST_AVATAR part, so the sort fields below need their own reset. The card id
    // serves as key until updateSortCardList computes one for the chosen sort kind.
    static_cast<_ST_AVATAR&>(*this) = card;
    selected = 0;
    sortKey = card.cardId;
    further = 0;
}

// Each list builder calls this first, so filters, sort direction and marks of the previous screen
// do not carry over. Marks or a blank card set before a builder runs are lost; set them
// afterwards.
void ZQcardInfoData::initSortData() {
    m_sort = SortState();
    m_bBlankCard = false;
    m_vecBaseSortCards.clear();
    m_vecSortCards.clear();
    m_mapSelectedCards.clear();
}

// Without a player the PvE side is used.
bool ZQcardInfoData::pvpMode() const {
    return m_pPlayer && m_pPlayer->isPVPMode();
}

std::uint8_t ZQcardInfoData::activeSlotByte(const _ST_AVATAR& card) const {
    const bool pvp = pvpMode();
    const int deck = m_pPlayer ? m_pPlayer->activeDeckIndex(pvp) : 0;
    // Decks are numbered from 1 while the party arrays start at 0. Without a player the deck is 0,
    // and any number outside 1 to 3 reads as not being in the deck.
    if (deck < 1 || deck > 3) return 0;
    return pvp ? card.pvpParty[deck - 1] : card.pveParty[deck - 1];
}

// Both lists start out equal, in the builder's order. Filters and sort keys take effect only when
// updateSortCardList runs.
void ZQcardInfoData::setBaseSortCards(std::vector<_ST_SORT_CARD> cards) {
    m_vecBaseSortCards = std::move(cards);
    m_vecSortCards = m_vecBaseSortCards;
}

// Sorted by id, then by rank, then by the third key, each higher first and stable: one stable
// sort on (third, rank, id) gives the same order.
void ZQcardInfoData::sortByIdRankAndKey(std::vector<_ST_SORT_CARD>& cards, const std::vector<int>& keys) const {
    struct Keyed {
        int third, rank, id;
        _ST_SORT_CARD card;
    };
    // keys[i] belongs to cards[i], so the two vectors must have the same length and order on
    // entry. Each key travels with its card during the sort, and the rank is looked up once per
    // card instead of at each comparison.
    std::vector<Keyed> keyed;
    keyed.reserve(cards.size());
    for (std::size_t i = 0; i < cards.size(); ++i)
        keyed.push_back({keys[i], getZQcardInfobyID(cards[i].cardId).rank, cards[i].cardId, cards[i]});
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        // Comparing with greater-than puts higher values first at all three levels: third key,
        // then rank, then id.
        return std::tie(a.third, a.rank, a.id) > std::tie(b.third, b.rank, b.id);
    });
    for (std::size_t i = 0; i < cards.size(); ++i) cards[i] = keyed[i].card;
}

// Collects owned cards and orders them through sortByIdRankAndKey. evolutionOnly takes precedence:
// when it is set, lowRankOnly has no effect and the third key comes from the level instead of the
// deck slot.
void ZQcardInfoData::initSortCardList(bool evolutionOnly, bool lowRankOnly) {
    initSortData();
    std::vector<_ST_SORT_CARD> cards;
    std::vector<int> keys;
    for (const _ST_AVATAR& owned : ownedCards()) {
        const _ST_ZQ_CARD_INFO& info = getZQcardInfobyID(owned.cardId);
        if (evolutionOnly) {
            // A negative key in the enchant entry marks a card that is not offered for evolution.
            if (getEnchantInfobyID(owned.cardId).key < 0) continue;
        } else if (lowRankOnly && info.rank >= 3) {
            continue;
        }
        _ST_SORT_CARD card;
        card.Init(owned);
        if (evolutionOnly) {
            const int level = getCardLevelbyEXP(owned.exp, info.levelTable);
            // Cards at their level cap lead the list, higher levels first, and the rest share key
            // 0. With a cap of 40, a card at level 40 gets 40 and one at level 39 gets 0. Keys and
            // cards are pushed once per kept card to stay parallel.
            keys.push_back(level >= info.levelMax ? level : 0);
        } else {
            keys.push_back(slotKey(activeSlotByte(owned)));
        }
        cards.push_back(card);
    }
    sortByIdRankAndKey(cards, keys);
    setBaseSortCards(std::move(cards));
}

// Offers the owned copies of one card id as material, in the order they are owned. Copies already
// placed in another of the five enchant slots are left out, so one card cannot fill two slots.
void ZQcardInfoData::initEvolutionMaterialSortCardList(int cardId) {
    initSortData();
    std::vector<std::int64_t> chosen;
    if (m_pPVETeam) {
        const int choosing = m_pPVETeam->getSoulEnchantSelectIndex();
        // The slot being filled is passed over, so the card it holds now stays in the list.
        // Without a PvE team nothing is excluded.
        for (int slot = 1; slot <= 5; ++slot)
            if (slot != choosing) chosen.push_back(m_pPVETeam->getSoulEnchantUnique(slot));
    }
    std::vector<_ST_SORT_CARD> cards;
    for (const _ST_AVATAR& owned : ownedCards()) {
        if (owned.cardId != cardId) continue;
        if (std::find(chosen.begin(), chosen.end(), owned.uniqueNumber) != chosen.end()) continue;
        _ST_SORT_CARD card;
        card.Init(owned);
        cards.push_back(card);
    }
    setBaseSortCards(std::move(cards));
}

void ZQcardInfoData::initExchangeSortCardList() {
    initSortData();
    std::vector<_ST_SORT_CARD> cards;
    for (const _ST_AVATAR& owned : ownedCards()) {
        _ST_SORT_CARD card;
        card.Init(owned);
        // The level replaces the card id as key before the sort below, because this list is
        // ordered by level.
        card.sortKey = getCardLevelbyEXP(owned.exp, getZQcardInfobyID(owned.cardId).levelTable);
        cards.push_back(card);
    }
    sortBySelectOrder(cards);
    // No card is selected yet, so reversing turns highest first into lowest first: levels 5, 1, 3
    // become 5, 3, 1 and then 1, 3, 5. Cards of equal level end up in the reverse of their owned
    // order.
    std::reverse(cards.begin(), cards.end());
    setBaseSortCards(std::move(cards));
}

void ZQcardInfoData::initTeamChangeSortCardList() {
    initSortData();
    // The candidates come from the team of the current mode. If that team is absent, the builder
    // still runs to the end and leaves both lists empty.
    const ZQTeamData* team = pvpMode() ? m_pPVPTeam : m_pPVETeam;
    std::vector<_ST_SORT_CARD> cards;
    std::vector<int> keys;
    if (team) {
        for (const _ST_AVATAR& owned : team->GetChangeCardList()) {
            _ST_SORT_CARD card;
            card.Init(owned);
            cards.push_back(card);
            // Cards of the active deck get the higher keys, so the first slots lead the list and
            // the other cards follow by rank and id.
            keys.push_back(slotKey(activeSlotByte(owned)));
        }
    }
    sortByIdRankAndKey(cards, keys);
    setBaseSortCards(std::move(cards));
}

void ZQcardInfoData::initTableSortCardList() {
    initSortData();
    std::vector<_ST_SORT_CARD> cards;
    for (const auto& [id, info] : m_mapCardInfo) {
        // Lists the card table instead of the owned cards, without id 0 and card type 14.
        if (id == 0 || getZQcardStatusbyID(id).cardType == 14) continue;
        _ST_AVATAR owned;
        // Only the id is filled in. The unique number, experience and party places keep their
        // default values, so these entries cannot be told apart by unique number.
        owned.cardId = id;
        _ST_SORT_CARD card;
        card.Init(owned);
        cards.push_back(card);
    }
    setBaseSortCards(std::move(cards));
}

// The mark takes effect at the next updateSortCardList. A stored false counts there the same as no
// entry.
void ZQcardInfoData::setSelectCardUnique(std::int64_t unique, bool flag) {
    m_mapSelectedCards[unique] = flag;
}

void ZQcardInfoData::eraseSortCardList(std::int64_t unique) {
    auto eraseFirst = [unique](std::vector<_ST_SORT_CARD>& cards) {
        auto it = std::find_if(cards.begin(), cards.end(),
                               [unique](const _ST_SORT_CARD& c) { return c.uniqueNumber == unique; });
        if (it != cards.end()) cards.erase(it);
    };
    // The card has to leave both lists. If it stayed in the base list, the next updateSortCardList
    // would bring it back. At most one entry is removed from each, and an unknown number changes
    // nothing.
    eraseFirst(m_vecSortCards);
    eraseFirst(m_vecBaseSortCards);
}

// Overwrites only the card part of matching entries, so their selected mark and sort key survive.
// The order is not redone here, even if the new data would give another key.
void ZQcardInfoData::updateSortCardList(const _ST_AVATAR& card) {
    for (std::vector<_ST_SORT_CARD>* list : {&m_vecSortCards, &m_vecBaseSortCards})
        for (_ST_SORT_CARD& entry : *list)
            if (entry.uniqueNumber == card.uniqueNumber) static_cast<_ST_AVATAR&>(entry) = card;
}

// Finds entries by the old number and gives them the new card data, including its number. An old
// number of 0 is refused, because it would match entries that carry no number of their own.
void ZQcardInfoData::renumberSortCard(std::int64_t oldUnique, const _ST_AVATAR& card) {
    for (std::vector<_ST_SORT_CARD>* list : {&m_vecSortCards, &m_vecBaseSortCards})
        for (_ST_SORT_CARD& entry : *list)
            if (oldUnique != 0 && entry.uniqueNumber == oldUnique) static_cast<_ST_AVATAR&>(entry) = card;
}

int ZQcardInfoData::getSortCardListIndexbyCardUniqueID(std::int64_t unique) const {
    auto it = std::find_if(m_vecSortCards.begin(), m_vecSortCards.end(),
                           [unique](const _ST_SORT_CARD& c) { return c.uniqueNumber == unique; });
    // An unknown number gives the size of the visible list, not -1, so compare the result with the
    // list size before using it as an index.
    return static_cast<int>(it - m_vecSortCards.begin());
}

void ZQcardInfoData::setSortingCardType(int kind) {
    // Choosing the current kind again flips the direction and turns the visible list around at
    // once. A new kind only changes the state; its order appears when updateSortCardList rebuilds
    // the list.
    if (kind == m_sort.kind) {
        std::reverse(m_vecSortCards.begin(), m_vecSortCards.end());
        m_sort.reverse = !m_sort.reverse;
    } else {
        m_sort.kind = kind;
        m_sort.reverse = false;
    }
}

// Toggles one filter or one of the two all switches. It returns false for an unknown group or
// position, which tells menuSortPopupCallback that there is nothing to redraw.
bool ZQcardInfoData::setFilterCardType(int group, int position) {
    bool* flag = nullptr;
    switch (group) {
        case kFilterGroupAll:
            m_sort.all = !m_sort.all;
            break;
        case kFilterGroupSkillAll:
            m_sort.skillAll = !m_sort.skillAll;
            break;
        case kFilterGroupCountry:
            if (position >= 0 && position < kCountryFilters) flag = &m_sort.country[position];
            break;
        case kFilterGroupElement:
            if (position >= 0 && position < kElementFilters) flag = &m_sort.element[position];
            break;
        case kFilterGroupType:
            if (position >= 0 && position < kTypeFilters) flag = &m_sort.type[position];
            break;
        case kFilterGroupRank:
            if (position >= 0 && position < kRankFilters) flag = &m_sort.rank[position];
            break;
        default:
            return false;
    }
    if (group >= kFilterGroupCountry && group <= kFilterGroupRank) {
        // A position the group does not have (a button id from a layout) changes nothing.
        if (!flag) return false;
        // Choosing a single filter ends both all states. This must come before the check below,
        // which turns all on again if the toggle has just cleared the last filter.
        m_sort.all = false;
        m_sort.skillAll = false;
        *flag = !*flag;
    }
    // Keeps the rule that all is on whenever no single filter is. If country 1 is the only filter
    // and is pressed again, its flag goes off and all comes back on. Switching all off with no
    // filter set therefore has no lasting effect.
    if (!m_sort.all) {
        m_sort.all = checkNothingFilter();
    }
    // The other half of the rule: while all is on, no single filter stays set, so the popup never
    // shows both.
    if (m_sort.all) {
        std::fill(std::begin(m_sort.country), std::end(m_sort.country), false);
        std::fill(std::begin(m_sort.element), std::end(m_sort.element), false);
        std::fill(std::begin(m_sort.type), std::end(m_sort.type), false);
        std::fill(std::begin(m_sort.rank), std::end(m_sort.rank), false);
    }
    return true;
}

// Looks at the four filter groups only. The all and skillAll switches do not count as filters.
bool ZQcardInfoData::checkNothingFilter() const {
    auto none = [](const bool* flags, int n) { return std::none_of(flags, flags + n, [](bool f) { return f; }); };
    return none(m_sort.country, kCountryFilters) && none(m_sort.element, kElementFilters) &&
           none(m_sort.type, kTypeFilters) && none(m_sort.rank, kRankFilters);
}

// Filters within a group add up: a card passes if any switched-on position matches. With none on,
// the group lets everything through.
bool ZQcardInfoData::checkCardCountryFilter(int country) const {
    bool any = false;
    for (int i = 0; i < kCountryFilters; ++i) {
        if (!m_sort.country[i]) continue;
        any = true;
        // Countries count from 1 and positions from 0, so position 0 accepts country 1. The
        // element filter numbers its values the same way.
        if (country == i + 1) return true;
    }
    return !any;
}

bool ZQcardInfoData::checkCardElementFilter(int element) const {
    bool any = false;
    for (int i = 0; i < kElementFilters; ++i) {
        if (!m_sort.element[i]) continue;
        any = true;
        if (element == i + 1) return true;
    }
    return !any;
}

bool ZQcardInfoData::checkCardRankFilter(int rank) const {
    bool any = false;
    for (int i = 0; i < kRankFilters; ++i) {
        if (!m_sort.rank[i]) continue;
        any = true;
        // Only the exact rank index listed for the position matches. Position 2 accepts rank 6 and
        // neither 5 nor 7.
        if (rank == kFilterRanks[i]) return true;
    }
    return !any;
}

bool ZQcardInfoData::checkCardTypeFilter(int type) const {
    bool any = false;
    bool named = false;
    for (int i = 0; i < kTypeFilters - 1; ++i) {
        // named is worked out before the flag is tested, so it covers types whose filter is off.
        // The last position needs this to tell the listed types from the rest.
        if (type == kFilterTypes[i]) named = true;
        if (!m_sort.type[i]) continue;
        any = true;
        if (type == kFilterTypes[i]) return true;
    }
    // With the last position and type 2 both on, type 2 has already passed in the loop, an
    // unlisted type 5 passes here, and type 3 fails because it is listed but not chosen.
    if (m_sort.type[kTypeFilters - 1]) return !named;
    return !any;
}

bool ZQcardInfoData::passesSortFilters(const _ST_SORT_CARD& card) const {
    if (m_sort.all) return !m_sort.skillAll;
    const _ST_ZQ_CARD_INFO& info = getZQcardInfobyID(card.cardId);
    // The groups narrow each other: a card must pass all four. Countries 1 and 2 with rank 3 keep
    // only rank 3 cards from either country.
    return checkCardCountryFilter(info.country) && checkCardElementFilter(info.element) &&
           checkCardRankFilter(info.rank) && checkCardTypeFilter(getZQcardStatusbyID(card.cardId).cardType);
}

int ZQcardInfoData::sortKeyOf(const _ST_SORT_CARD& card) const {
    const _ST_ZQ_CARD_INFO& info = getZQcardInfobyID(card.cardId);
    // The level is derived from experience, since the stat curves take a level. Enemy id 0 in the
    // calls below selects the card's own curves, and the stats include the over level and the
    // library bonus.
    const int level = getCardLevelbyEXP(card.exp, info.levelTable);
    switch (m_sort.kind) {
        case kSortLevel: return level;
        case kSortHP: return getCardStatusHP(card.cardId, level, card.overLevel, 0);
        case kSortAttack: return getCardStatusATT(card.cardId, level, card.overLevel, 0);
        case kSortRecovery: return getCardStatusREC(card.cardId, level, card.overLevel, 0);
        case kSortAgility: return getCardStatusAGI(card.cardId, level, card.overLevel, 0);
        case kSortCost: return info.cost;
        case kSortRank: return info.rank;
        // An unknown kind gives equal keys, so the stable sort leaves the unselected cards in base
        // order.
        default: return 0;
    }
}

// Rebuilds from the base list every time, so cards hidden by an earlier filter return once it is
// lifted.
void ZQcardInfoData::updateSortCardList() {
    m_vecSortCards.clear();
    for (const _ST_SORT_CARD& base : m_vecBaseSortCards) {
        _ST_SORT_CARD card = base;
        auto selected = m_mapSelectedCards.find(card.uniqueNumber);
        // Chosen cards skip the filters and so stay visible. They keep the key from the base list,
        // because the sort kind is not applied to them.
        if (selected != m_mapSelectedCards.end() && selected->second) {
            card.selected = 1;
            m_vecSortCards.push_back(card);
            continue;
        }
        if (!passesSortFilters(card)) continue;
        card.selected = 0;
        // Reverse order comes from negated keys, not from turning the list around. Levels 10 and
        // 30 become -10 and -30, so level 10 leads, while selected cards stay in front and ties
        // keep their base order.
        const std::int64_t key = sortKeyOf(card);
        // Negating INT_MIN would overflow; the stats never come near it, the clamp keeps it so.
        card.sortKey = static_cast<std::int32_t>(m_sort.reverse ? -std::max<std::int64_t>(key, -INT32_MAX) : key);
        m_vecSortCards.push_back(card);
    }
    sortBySelectOrder(m_vecSortCards);
}

int ZQcardInfoData::getSortCardListRowCount() const {
    const int n = static_cast<int>(m_vecSortCards.size());
    // A row holds four cards and a partly filled row counts in full: 9 cards need 3 rows. The
    // blank card adds a whole row of its own, giving 4.
    return n / 4 + (n % 4 != 0 ? 1 : 0) + (m_bBlankCard ? 1 : 0);
}

// Positions are checked before the array is read, so a position outside its group reads as off.
// Groups without positions, such as the two all switches, also give false.
bool ZQcardInfoData::isCardFilter(int group, int position) const {
    switch (group) {
        case kFilterGroupCountry: return position >= 0 && position < kCountryFilters && m_sort.country[position];
        case kFilterGroupElement: return position >= 0 && position < kElementFilters && m_sort.element[position];
        case kFilterGroupType: return position >= 0 && position < kTypeFilters && m_sort.type[position];
        case kFilterGroupRank: return position >= 0 && position < kRankFilters && m_sort.rank[position];
        default: return false;
    }
}

void ZQcardInfoData::setSortCardDeckPlace(std::int64_t unique, bool pvp, int deck, std::uint8_t place, int leader) {
    // deck counts from 0 here, unlike the active deck number in activeSlotByte, which starts at 1.
    if (unique == 0 || deck < 0 || deck > 2) return;
    for (std::vector<_ST_SORT_CARD>* list : {&m_vecSortCards, &m_vecBaseSortCards}) {
        for (_ST_SORT_CARD& card : *list) {
            if (card.uniqueNumber != unique) continue;
            (pvp ? card.pvpParty : card.pveParty)[deck] = place;
            // A negative leader leaves the leader byte as it is. Neither list is sorted again
            // after the change.
            if (leader >= 0) card.leader = static_cast<std::uint8_t>(leader);
        }
    }
}
