// The party editor's rules: which picks the card picker allows, how a pick changes the set and
// when leaving the editor sends the set.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/zq/data/ZQTeamData.h"
#include "game/zq/ui/team/PartyComposition.h"

namespace {

using Pick = PartyComposition::Pick;
using Leave = PartyComposition::Leave;

// pveDeck1 is the one-based slot in PVE deck 1, with 0 for a card outside it. The leader flag
// follows from slot 1, so a card built here cannot have a flag and a slot that disagree.
_ST_AVATAR card(std::int64_t unique, int cardId, std::uint8_t pveDeck1 = 0) {
    _ST_AVATAR c;
    c.uniqueNumber = unique;
    c.cardId = cardId;
    c.pveParty[0] = pveDeck1;
    c.leader = pveDeck1 == 1 ? 1 : 0;
    return c;
}

// PVE deck 1: leader 11 in slot 1, 12 in slot 2, slot 3 empty, 14 in slot 4; 20 is outside.
struct DeckFixture {
    ZQTeamData set;
    DeckFixture() {
        const std::vector<_ST_AVATAR> owned = {card(11, 1, 1), card(12, 2, 2), card(14, 4, 4), card(20, 5)};
        // A card in the deck is held twice, in this list and in the unit slots, and the tests
        // check both sides after a pick. The slots count from 0 and pveParty from 1, hence the - 1
        // below.
        set.SetChangeCardList(owned);
        for (const _ST_AVATAR& c : owned)
            if (c.pveParty[0] != 0) set.SetUnitCards(0, c.pveParty[0] - 1, c);
        // Has to follow the filling of the slots, or the untouched deck would already differ from
        // its backup.
        set.initComposition();  // the backup the save compares against
    }
    // Looks the card up in the list, not in the slots. An unknown number gives a default card
    // instead of a failure.
    _ST_AVATAR changed(std::int64_t unique) const {
        for (const _ST_AVATAR& c : set.GetChangeCardList())
            if (c.uniqueNumber == unique) return c;
        return _ST_AVATAR();
    }
};

TEST(PartyPick, ThePickerAllowsWhatTheCostAndTheDeckPermit) {
    struct Case {
        const char* name;
        PartyComposition::Slot slot;
        std::uint8_t place;
        int cost;
        Pick expected;
    };
    // A slot reads as number, empty or not, deck cost, cost of the card in it, and limit; place is
    // the picked card's own slot, 0 for outside. The cost rule is deck - replaced + picked <=
    // limit: 20 - 0 + 5 = 25 passes, 20 - 0 + 6 = 26 does not, and 25 - 4 + 4 = 25 passes again. A
    // swap inside the deck skips this sum, as both cards are already counted.
    const Case cases[] = {
        {"cost total exactly at the limit", {3, true, 20, 0, 25}, 0, 5, Pick::Allowed},
        {"one above the limit", {3, true, 20, 0, 25}, 0, 6, Pick::OverCost},
        {"the replaced card's cost is given back", {2, false, 25, 4, 25}, 0, 4, Pick::Allowed},
        {"deck leader into an empty non-leader slot", {3, true, 20, 0, 25}, 1, 3, Pick::LeaderIntoEmpty},
        {"deck leader into a filled slot is a swap", {2, false, 20, 4, 25}, 1, 3, Pick::Allowed},
        {"a swap within the deck at any cost", {2, false, 90, 4, 25}, 4, 50, Pick::Allowed},
        {"the card already in the slot", {2, false, 20, 4, 25}, 2, 4, Pick::CurrentCard},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PartyComposition::checkPick(c.slot, c.place, c.cost), c.expected);
    }
}

// After the leading flag, a pick lists the slot, the deck, the picked card, its old slot (0 for
// outside) and the replaced card (0 for none).
TEST(PartyPick, APickIntoTheLeaderSlotMovesTheFlagAndASwapTradesTheSlots) {
    DeckFixture f;
    // Card 14 (slot 4) into slot 1, replacing the leader 11.
    PartyComposition::applyPick(f.set, {false, 1, 1, 14, 4, 11}, nullptr);
    EXPECT_EQ(f.set.GetUnitCards(0, 0).uniqueNumber, 14);
    EXPECT_EQ(f.set.GetUnitCards(0, 3).uniqueNumber, 11) << "the replaced card takes the picked one's old slot";
    EXPECT_EQ(f.changed(14).leader, 1) << "the picked card is flagged";
    EXPECT_EQ(f.changed(11).leader, 0) << "the replaced card is cleared";
    EXPECT_EQ(f.changed(14).pveParty[0], 1);
    EXPECT_EQ(f.changed(11).pveParty[0], 4);
    EXPECT_TRUE(f.set.GetisTeamChanged());
    // Compares with the backup made in the fixture, apart from the changed mark checked just
    // above.
    EXPECT_TRUE(PartyComposition::decksChanged(f.set));
}

TEST(PartyPick, OtherSlotsLeaveTheFlagsAndAnOutsideCardFillsAnEmptySlotOnly) {
    DeckFixture f;
    // Card 20 from outside into the empty slot 3.
    PartyComposition::applyPick(f.set, {false, 3, 1, 20, 0, 0}, nullptr);
    EXPECT_EQ(f.set.GetUnitCards(0, 2).uniqueNumber, 20);
    EXPECT_EQ(f.changed(20).pveParty[0], 3);
    EXPECT_EQ(f.changed(20).leader, 0) << "slot 3 changes no flag";
    EXPECT_EQ(f.changed(11).leader, 1);
    // Expected cards by slot, to show that the neighbours of slot 3 stayed where they were.
    const std::vector<std::int64_t> rest = {11, 12, 20, 14};
    for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(f.set.GetUnitCards(0, slot).uniqueNumber, rest[slot]) << slot;
}

TEST(PartyPick, TheBlankEmptiesTheSlotAndTheReplacedCardLeavesTheDeck) {
    DeckFixture f;
    // Picked card 0 is the blank. It has no old slot to hand over, so card 12 ends up with slot
    // number 0 instead of trading places.
    PartyComposition::applyPick(f.set, {false, 2, 1, 0, 0, 12}, nullptr);
    EXPECT_EQ(f.set.GetUnitCards(0, 1).uniqueNumber, 0);
    EXPECT_EQ(f.changed(12).pveParty[0], 0);
}

TEST(PartyPick, ADeckCardMovedIntoAnEmptySlotLeavesItsOldSlotEmpty) {
    DeckFixture f;
    // Card 12 goes from slot 2 to slot 3 with no replaced card, so there is nothing to put back
    // into slot 2.
    PartyComposition::applyPick(f.set, {false, 3, 1, 12, 2, 0}, nullptr);
    EXPECT_EQ(f.set.GetUnitCards(0, 2).uniqueNumber, 12);
    EXPECT_EQ(f.set.GetUnitCards(0, 1).uniqueNumber, 0);
}

TEST(PartyLeave, LeavingSendsOnlyWhatNeedsSending) {
    {
        DeckFixture f;
        // The two numbers are the deck shown and the active deck.
        EXPECT_EQ(PartyComposition::leaving(f.set, 1, 1), Leave::Nothing) << "the active deck unchanged";
        EXPECT_EQ(PartyComposition::leaving(f.set, 2, 1), Leave::NoLeader) << "deck 2 has no leader";
    }
    {
        DeckFixture f;
        f.set.SetUnitCards(1, 0, card(20, 5));
        // Renewing the backup makes the new leader of deck 2 count as unedited, so Send here comes
        // from showing a deck other than the active one.
        f.set.backupUnitCards();
        EXPECT_EQ(PartyComposition::leaving(f.set, 2, 1), Leave::Send) << "another deck shown is sent as active";
    }
    {
        DeckFixture f;
        PartyComposition::applyPick(f.set, {false, 2, 1, 14, 4, 12}, nullptr);
        EXPECT_EQ(PartyComposition::leaving(f.set, 1, 1), Leave::Send) << "an edit on the active deck";
        // The numbers run deck after deck with four slots each, so index 3 is slot 4 of deck 1 and
        // index 4 is slot 1 of deck 2.
        const auto numbers = PartyComposition::deckNumbers(f.set);
        EXPECT_EQ(numbers[0], 11);
        EXPECT_EQ(numbers[1], 14);
        EXPECT_EQ(numbers[3], 12);
        EXPECT_EQ(numbers[4], 0) << "deck 2 is empty";
    }
    {
        DeckFixture f;
        PartyComposition::applyPick(f.set, {false, 1, 1, 0, 0, 11}, nullptr);
        EXPECT_EQ(PartyComposition::leaving(f.set, 1, 1), Leave::NoLeader) << "the leader slot emptied";
    }
}

}  // namespace
