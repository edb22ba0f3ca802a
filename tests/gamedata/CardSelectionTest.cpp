// The card selection lists over the sample card table: the builders' orders, the sort popup's
// kinds and filters, selected cards and the list view's rows.

#include <algorithm>
#include <vector>

#include "LoadChainFixture.h"

namespace gamedata_test {
namespace {

_ST_AVATAR owned(std::int64_t unique, int cardId, int exp = 0) {
    _ST_AVATAR card;
    card.uniqueNumber = unique;
    card.cardId = cardId;
    card.exp = exp;
    return card;
}

// The order of the list is kept, so comparing the result checks the sorting as well as which cards
// are present.
std::vector<std::int64_t> uniques(const std::vector<_ST_SORT_CARD>& list) {
    std::vector<std::int64_t> out;
    for (const _ST_SORT_CARD& card : list) out.push_back(card.uniqueNumber);
    return out;
}

class CardSelectionTest : public SampleGameDataTest {
 protected:
    // Sample cards: id 1 (country 1, type 1, rank 0), 2 (country 2, type 1, rank 1), 3 (country
    // 3, type 1, rank 2), 6 (country 1, type 2, rank 3), 11 (country 1, type 3, rank 6), 16
    // (country 1, type 11, rank 9), 21 (country 1, type 7, rank 12).
    void SetUp() override {
        // The base class must run first: `own` works on the game data that it sets up.
        SampleGameDataTest::SetUp();
        // The cards are handed over out of rank order, so an expected order can only come from the
        // sorting.
        own({owned(101, 1), owned(102, 6), owned(103, 11), owned(104, 2), owned(105, 21), owned(106, 16),
             owned(107, 3)});
    }
    // The given cards replace those owned before; a test that calls this again works with its own
    // cards alone.
    void own(const std::vector<_ST_AVATAR>& cards) { data_->getZQUserCommonData()->SetMapCard(cards); }
    ZQcardInfoData& cards() { return *data_->getZQcardInfoData(); }
};

TEST_F(CardSelectionTest, OwnedCardsListActiveDeckSlotsFirstThenRankThenId) {
    // No card sits in a deck yet, so rank alone decides, from 105 (rank 12) down to 101 (rank 0).
    cards().initSortCardList(false, false);
    EXPECT_EQ(uniques(cards().getSortCardList()), (std::vector<std::int64_t>{105, 106, 103, 102, 107, 104, 101}));

    // Slots 1 and 2 of the active PVE deck 2, and slot 5's card, which sorts with the rest.
    std::vector<_ST_AVATAR> decked = {owned(101, 1), owned(102, 6), owned(103, 11), owned(104, 2)};
    // Deck numbers count from 1 and this array from 0, so index 1 is PVE deck 2, the deck made
    // active below. Card 103 gets place 1 in it.
    decked[2].pveParty[1] = 1;
    decked[0].pveParty[1] = 2;
    decked[1].pveParty[1] = 5;
    decked[3].pvpParty[0] = 1;
    own(decked);
    data_->getZQUserCommonData()->SetActivatedDeckIndex(2);
    data_->getZQUserCommonData()->SetActivatedPVPDeckIndex(1);
    cards().initSortCardList(false, false);
    // Card 101 has the lowest rank and stands second only because of its deck place. Cards 102
    // (rank 3) and 104 (rank 1) follow by rank.
    EXPECT_EQ(uniques(cards().getSortCardList()), (std::vector<std::int64_t>{103, 101, 102, 104}));
    // Called with an argument, this sets the mode. From here on the active PVP deck leads the
    // list, so 104 moves to the front and the PVE places no longer count.
    data_->getZQUserCommonData()->isPVP(1);
    cards().initSortCardList(false, false);
    EXPECT_EQ(uniques(cards().getSortCardList()), (std::vector<std::int64_t>{104, 103, 102, 101})) << "the PVP deck";

    // The party-change list is built from the change list whenever it is replaced.
    data_->InitChangeTeamData();
    EXPECT_EQ(uniques(cards().getSortCardList()), (std::vector<std::int64_t>{104, 103, 102, 101}));

    // The second flag drops cards of rank 3 and above, so 103 (rank 6) and 102 (rank 3) go. The
    // exchange list built afterwards has all four again.
    cards().initSortCardList(false, true);
    EXPECT_EQ(uniques(cards().getSortCardList()), (std::vector<std::int64_t>{104, 101})) << "ranks below 3 only";
    cards().initExchangeSortCardList();
    EXPECT_EQ(cards().getSortCardList().size(), 4u);
}

TEST_F(CardSelectionTest, EvolutionMaterialsSkipCardsChosenInAnotherSlot) {
    own({owned(201, 1), owned(202, 1), owned(203, 1), owned(204, 2)});
    ZQTeamData& team = *data_->getZQTeamData();
    team.setSoulEnchantUnique(202, 1);
    team.setSoulEnchantUnique(203, 2);
    // Slot 2 is the one being chosen for, so its own card 203 stays on offer, while 202 is held by
    // slot 1 and left out. Card 204 is missing because it has another card id.
    team.setSoulEnchantSelectIndex(2);
    cards().initEvolutionMaterialSortCardList(1);
    EXPECT_EQ(uniques(cards().getSortCardList()), (std::vector<std::int64_t>{201, 203}));

    // This list has one entry for each card of the table, owned or not, which is why its entries
    // carry no unique number.
    cards().initTableSortCardList();
    EXPECT_EQ(cards().getSortCardList().size(), cards().cardInfoTable().size());
    EXPECT_EQ(cards().getSortCardList().front().uniqueNumber, 0);
}

TEST_F(CardSelectionTest, SortKindTwiceReversesAtOnceAndThroughTheNextRebuild) {
    cards().initSortCardList(false, false);
    cards().setSortingCardType(ZQcardInfoData::kSortRank);
    cards().updateSortCardList();
    const std::vector<std::int64_t> byRank = {105, 106, 103, 102, 107, 104, 101};
    EXPECT_EQ(uniques(cards().getSortCardList()), byRank);

    // Choosing the kind already in use flips the direction and reorders the visible list without
    // an update call.
    cards().setSortingCardType(ZQcardInfoData::kSortRank);
    EXPECT_TRUE(cards().isSortingReverse());
    std::vector<std::int64_t> reversed(byRank.rbegin(), byRank.rend());
    EXPECT_EQ(uniques(cards().getSortCardList()), reversed) << "reversed at once";
    // The rebuild has to apply the stored direction once; sorting afresh without it, or flipping
    // again, would bring back the first order.
    cards().updateSortCardList();
    EXPECT_EQ(uniques(cards().getSortCardList()), reversed) << "and after a rebuild";

    cards().setSortingCardType(ZQcardInfoData::kSortCost);
    EXPECT_FALSE(cards().isSortingReverse()) << "another kind sorts higher first";
}

TEST_F(CardSelectionTest, FiltersNarrowTheListAndTheLastOneOffTurnsAllBackOn) {
    using C = ZQcardInfoData;
    // The steps below share one filter state, so each expected list depends on all the steps
    // before it and their order matters.
    cards().initSortCardList(false, false);
    cards().setSortingCardType(C::kSortRank);
    // Choosing a position again switches it off. Flags within a group widen the list and groups
    // narrow one another: country 1 with types 1 and 2 gives 102 and 101. A refused group or
    // position leaves the list as it was.
    struct Step {
        int group, position;
        bool accepted;
        std::vector<std::int64_t> visible;
        bool all;
    } steps[] = {
        {C::kFilterGroupCountry, 0, true, {105, 106, 103, 102, 101}, false},  // country 1
        {C::kFilterGroupType, 0, true, {101}, false},                         // and type 1
        {C::kFilterGroupType, 1, true, {102, 101}, false},                    // or type 2
        {C::kFilterGroupType, 6, true, {102, 101}, false},                    // or any other type
        {C::kFilterGroupType, 7, false, {102, 101}, false},                   // no such position
        {C::kFilterGroupCountry, -1, false, {102, 101}, false},
        {C::kFilterGroupRank, 6, false, {102, 101}, false},
        {9, 0, false, {102, 101}, false},
        {C::kFilterGroupType, 0, true, {102}, false},
        {C::kFilterGroupType, 1, true, {}, false},  // country 1 and another type: none
        {C::kFilterGroupType, 6, true, {105, 106, 103, 102, 101}, false},
        {C::kFilterGroupCountry, 0, true, {105, 106, 103, 102, 107, 104, 101}, true},  // the last one off
        {C::kFilterGroupRank, 1, true, {102}, false},  // rank index 3
        {C::kFilterGroupElement, 1, true, {}, false},  // and element 2
        {C::kFilterGroupAll, 0, true, {105, 106, 103, 102, 107, 104, 101}, true},  // all clears the rest
        {C::kFilterGroupAll, 0, true, {105, 106, 103, 102, 107, 104, 101}, true},  // all off alone: back on
    };
    // The steps have no names, so this number tells which of them failed.
    int n = 0;
    for (const Step& step : steps) {
        EXPECT_EQ(cards().setFilterCardType(step.group, step.position), step.accepted) << "step " << n;
        cards().updateSortCardList();
        EXPECT_EQ(uniques(cards().getSortCardList()), step.visible) << "step " << n;
        EXPECT_EQ(cards().isCardFilterAll(), step.all) << "step " << n;
        // With this table both queries agree at every step: "all" is on exactly when no single
        // filter is.
        EXPECT_EQ(cards().checkNothingFilter(), step.all) << "step " << n;
        ++n;
    }
    // The earlier step had switched this flag on; choosing "all" must clear it and not merely
    // override it.
    EXPECT_FALSE(cards().isCardFilter(C::kFilterGroupRank, 1)) << "all on cleared the rank flag";
}

TEST_F(CardSelectionTest, SelectedCardsComeFirstWhateverTheFilters) {
    using C = ZQcardInfoData;
    cards().initSortCardList(false, false);
    cards().setFilterCardType(C::kFilterGroupCountry, 1);  // country 2: card 104 only
    // Card 107 is of country 3, so the filter alone would hide it; being selected puts it in
    // front. Passing false, as for 101 on the next line, does not select a card, and 101 stays
    // hidden.
    cards().setSelectCardUnique(107, true);
    cards().setSelectCardUnique(101, false);
    cards().updateSortCardList();
    EXPECT_EQ(uniques(cards().getSortCardList()), (std::vector<std::int64_t>{107, 104}));
    EXPECT_EQ(cards().getSortCardList().front().selected, 1);

    // All and skill-all together leave only the selected cards.
    cards().setFilterCardType(C::kFilterGroupAll, 0);
    cards().setFilterCardType(C::kFilterGroupSkillAll, 0);
    cards().updateSortCardList();
    EXPECT_EQ(uniques(cards().getSortCardList()), (std::vector<std::int64_t>{107}));

    // The filters still let nothing through, so without selected cards the list is empty.
    cards().clearSelectCardUniqueList();
    cards().updateSortCardList();
    EXPECT_TRUE(cards().getSortCardList().empty());
}

TEST_F(CardSelectionTest, PositionsErasureAndRows) {
    cards().initSortCardList(false, false);
    // Positions count from 0 in the visible order 105, 106, 103.
    EXPECT_EQ(cards().getSortCardListIndexbyCardUniqueID(103), 2);
    // A caller has to compare the result with the length before using it as an index.
    EXPECT_EQ(cards().getSortCardListIndexbyCardUniqueID(999), 7) << "absent: the length";
    EXPECT_EQ(cards().getSortCardListRowCount(), 2);
    // The blank card counts towards the rows only. It is no entry of the list, which holds six
    // cards after the erasure below, not seven.
    cards().setisBlankCard(true);
    EXPECT_EQ(cards().getSortCardListRowCount(), 3) << "seven cards and the blank card";
    // The card must leave the base list as well as the visible one. Asking for its position then
    // gives 6, the new length, which again means absent.
    cards().eraseSortCardList(103);
    EXPECT_EQ(cards().getSortCardList().size(), 6u);
    EXPECT_EQ(cards().getBaseSortCardList().size(), 6u);
    EXPECT_EQ(cards().getSortCardListIndexbyCardUniqueID(103), 6);
    cards().initSortCardList(false, false);
    EXPECT_FALSE(cards().getisBlankCard()) << "a builder resets the blank card";
}

}  // namespace
}  // namespace gamedata_test
