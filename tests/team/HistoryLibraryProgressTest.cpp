// The history library's figures: rows of six, counts of registered entries per country and in
// all, and percentages that are integer divisions with 0 % for a country without entries.

#include "game/zq/ui/team/HistoryLibraryProgress.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Card ids count up from firstCard, one per state, so entries({0, 3}, 1) gives card 1 in state 0
// and card 2 in state 3. A state has to fit in a byte, as the cast would cut a larger one.
std::vector<_ST_ZQ_HISTORYCARD_STATUS> entries(std::vector<int> states, int firstCard) {
    std::vector<_ST_ZQ_HISTORYCARD_STATUS> list;
    for (int state : states) {
        _ST_ZQ_HISTORYCARD_STATUS entry;
        entry.state = static_cast<std::uint8_t>(state);
        entry.cardId = firstCard++;
        list.push_back(entry);
    }
    return list;
}

TEST(HistoryLibraryProgress, RowsHoldSixEntries) {
    // The division rounds up: 6 entries fill one row and a 7th opens the second, while no entries
    // need no row.
    const std::pair<std::size_t, int> cases[] = {{0, 0}, {1, 1}, {6, 1}, {7, 2}, {12, 2}, {13, 3}};
    for (const auto& [count, rows] : cases) EXPECT_EQ(HistoryLibraryProgress::rowsFor(count), rows) << count;
}

TEST(HistoryLibraryProgress, CountsAndPercentagesPerCountryAndInAll) {
    const HistoryLibraryProgress progress({
        entries({3, 0, 2}, 1),                 // 1 of 3: 33 %
        entries({}, 10),                       // no entries: 0 %, not a division by zero
        entries({3, 3, 3, 3, 3, 3, 1}, 20),    // 6 of 7 over two rows
        entries({0, 1, 2}, 30),                // states below 3 do not count
        entries({3}, 40),
    });
    struct Case {
        int country;
        int entries, registered, percent;
    };
    // Percentages are cut, not rounded: 6 * 100 / 7 is 85.7 and reads 85. Countries 5 and -1 lie
    // outside the five lists and read as zeros.
    const Case cases[] = {{0, 3, 1, 33}, {1, 0, 0, 0}, {2, 7, 6, 85}, {3, 3, 0, 0}, {4, 1, 1, 100},
                          {5, 0, 0, 0}, {-1, 0, 0, 0}};
    for (const Case& c : cases) {
        const HistoryLibraryProgress::Count count = progress.count(c.country);
        EXPECT_EQ(count.entries, c.entries) << c.country;
        EXPECT_EQ(count.registered, c.registered) << c.country;
        EXPECT_EQ(count.percent(), c.percent) << c.country;
    }
    const HistoryLibraryProgress::Count all = progress.total();
    // The total is worked out from the summed counts, not from the country percentages: 8 * 100 /
    // 14 gives 57, while the mean of 33, 0, 85, 0 and 100 would be 43.
    EXPECT_EQ(all.entries, 14);
    EXPECT_EQ(all.registered, 8);
    EXPECT_EQ(all.percent(), 57);
    EXPECT_EQ(HistoryLibraryProgress().total().percent(), 0) << "an empty library";
}

TEST(HistoryLibraryProgress, EntriesAreFoundByIndexAndByCard) {
    const HistoryLibraryProgress progress({entries({0, 3}, 1), {}, {}, {}, entries({2}, 9)});
    // The assertion ends the test on a null pointer, before the next line would dereference it.
    ASSERT_NE(progress.entry(0, 1), nullptr);
    EXPECT_EQ(progress.entry(0, 1)->cardId, 2);
    EXPECT_EQ(progress.entry(0, 2), nullptr);
    EXPECT_EQ(progress.entry(1, 0), nullptr);
    EXPECT_EQ(progress.entry(7, 0), nullptr);
    ASSERT_NE(progress.entryOfCard(9), nullptr);
    EXPECT_EQ(progress.entryOfCard(9)->state, 2);
    EXPECT_EQ(progress.entryOfCard(5), nullptr);
}

}  // namespace
