// The sale selection: at most ten cards in the order chosen, a second tap takes a card out and
// the total back by exactly its price, a card that may not be sold is refused unless it is being
// taken out, and the request carries the chosen cards with zeros after them.

#include "game/zq/ui/team/CardSaleSelection.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Outcome = CardSaleSelection::Outcome;

CardSaleSelection fullSelection() {
    CardSaleSelection selection;
    for (long long unique = 1; unique <= 10; ++unique) selection.toggle(unique, 100, true);
    return selection;
}

TEST(CardSaleSelection, TapsChooseDropAndRefuse) {
    struct Tap {
        long long unique;
        int price;
        bool sellable;
        Outcome outcome;
        std::size_t size;
        long long total;
    };
    // One running selection, tap after tap.
    const Tap taps[] = {
        {7, 650, true, Outcome::Added, 1, 650},
        {8, 1250, true, Outcome::Added, 2, 1900},
        {9, 4750, false, Outcome::Refused, 2, 1900},    // in a deck
        {7, 650, true, Outcome::Removed, 1, 1250},      // the second tap takes it out
        {7, 650, true, Outcome::Added, 2, 1900},
        {8, 999, true, Outcome::Removed, 1, 650},       // out at the price it joined at
    };
    CardSaleSelection selection;
    for (const Tap& tap : taps) {
        EXPECT_EQ(selection.toggle(tap.unique, tap.price, tap.sellable), tap.outcome) << tap.unique;
        EXPECT_EQ(selection.size(), tap.size) << tap.unique;
        EXPECT_EQ(selection.total(), tap.total) << tap.unique;
    }
}

TEST(CardSaleSelection, TheEleventhCardIsRefusedUntilOneLeaves) {
    CardSaleSelection selection = fullSelection();
    EXPECT_EQ(selection.toggle(11, 100, true), Outcome::Full);
    // Full wins over the deck refusal: the player learns the selection is full.
    EXPECT_EQ(selection.toggle(12, 100, false), Outcome::Full);
    EXPECT_EQ(selection.size(), 10u);
    EXPECT_EQ(selection.total(), 1000);
    EXPECT_EQ(selection.toggle(4, 100, true), Outcome::Removed);
    EXPECT_EQ(selection.toggle(11, 100, true), Outcome::Added);
    EXPECT_EQ(selection.uniques(), (std::vector<long long>{1, 2, 3, 5, 6, 7, 8, 9, 10, 11}));
}

TEST(CardSaleSelection, RequestCarriesTheChosenInOrderThenZeros) {
    CardSaleSelection selection;
    for (long long unique : {30, 10, 20}) selection.toggle(unique, 1, true);
    EXPECT_EQ(selection.requestNumbers(), (CardSaleSelection::RequestNumbers{30, 10, 20, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(fullSelection().requestNumbers(), (CardSaleSelection::RequestNumbers{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    selection.clear();
    EXPECT_TRUE(selection.empty());
    EXPECT_EQ(selection.total(), 0);
    EXPECT_EQ(selection.requestNumbers(), CardSaleSelection::RequestNumbers{});
}

}  // namespace
