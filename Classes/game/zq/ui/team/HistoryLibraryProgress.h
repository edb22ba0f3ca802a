#pragma once
// The history library's figures: for each of the five countries its entries in table order, how
// many there are and how many are registered (state 3), the totals, the percentages the progress
// texts show (integer division; a country without entries is 0 %), and the rows of six entries
// the library view lists. Plain code over the card table; no engine calls.

#include <array>
#include <vector>

#include "uicontrol/CardRecords.h"

class ZQcardInfoData;

class HistoryLibraryProgress {
 public:
    static constexpr int kCountries = 5;
    static constexpr int kPerRow = 6;
    static constexpr int kRegistered = 3;

    struct Count {
        int entries = 0;
        int registered = 0;
        // registered x 100 / entries, 0 without entries.
        int percent() const;
    };

    // An empty library.
    HistoryLibraryProgress() = default;
    explicit HistoryLibraryProgress(const ZQcardInfoData& cards);
    // From the countries' entries as given (tests).
    explicit HistoryLibraryProgress(std::array<std::vector<_ST_ZQ_HISTORYCARD_STATUS>, kCountries> countries);

    // The entries of country 0..4 in table order; empty for any other country.
    const std::vector<_ST_ZQ_HISTORYCARD_STATUS>& entries(int country) const;
    // Entry index of country; null past the end.
    const _ST_ZQ_HISTORYCARD_STATUS* entry(int country, int index) const;
    // The first entry of the card in any country; null when the library lacks it.
    const _ST_ZQ_HISTORYCARD_STATUS* entryOfCard(int cardId) const;
    Count count(int country) const;
    Count total() const;

    // The list rows for a country's entries, six a row.
    static int rowsFor(std::size_t entries);

 private:
    std::array<std::vector<_ST_ZQ_HISTORYCARD_STATUS>, kCountries> m_countries;
};
