/*
 * Takes a copy of the history entries, sorted into one vector per country, and derives counts,
 * percentages and row numbers from it on request. No figure is cached: count walks a country's
 * entries on each call, and total adds up the counts of the five countries.
 */
#include "game/zq/ui/team/HistoryLibraryProgress.h"

#include "game/zq/data/ZQcardInfoData.h"

// Multiplying before dividing keeps the fraction: 2 of 3 gives 200 / 3 = 66, while 2 / 3 first
// would give 0.
int HistoryLibraryProgress::Count::percent() const {
    return entries > 0 ? registered * 100 / entries : 0;
}

// The entries are copied, so a later change in the card table shows only in a newly built object.
HistoryLibraryProgress::HistoryLibraryProgress(const ZQcardInfoData& cards) {
    for (int country = 0; country < kCountries; ++country)
        for (const auto& [id, entry] : cards.getHistoryCardbyCountry(country))
            m_countries[static_cast<std::size_t>(country)].push_back(entry);
}

HistoryLibraryProgress::HistoryLibraryProgress(std::array<std::vector<_ST_ZQ_HISTORYCARD_STATUS>, kCountries> countries)
    : m_countries(std::move(countries)) {}

const std::vector<_ST_ZQ_HISTORYCARD_STATUS>& HistoryLibraryProgress::entries(int country) const {
    // Static, so the reference returned for an unknown country stays valid after the call.
    static const std::vector<_ST_ZQ_HISTORYCARD_STATUS> none;
    return country >= 0 && country < kCountries ? m_countries[static_cast<std::size_t>(country)] : none;
}

const _ST_ZQ_HISTORYCARD_STATUS* HistoryLibraryProgress::entry(int country, int index) const {
    const std::vector<_ST_ZQ_HISTORYCARD_STATUS>& list = entries(country);
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? &list[static_cast<std::size_t>(index)] : nullptr;
}

const _ST_ZQ_HISTORYCARD_STATUS* HistoryLibraryProgress::entryOfCard(int cardId) const {
    for (const std::vector<_ST_ZQ_HISTORYCARD_STATUS>& list : m_countries)
        for (const _ST_ZQ_HISTORYCARD_STATUS& entry : list)
            if (entry.cardId == cardId) return &entry;
    return nullptr;
}

HistoryLibraryProgress::Count HistoryLibraryProgress::count(int country) const {
    Count count;
    for (const _ST_ZQ_HISTORYCARD_STATUS& entry : entries(country)) {
        ++count.entries;
        if (entry.state == kRegistered) ++count.registered;
    }
    return count;
}

// A percentage of this sum weighs countries by size: 1 of 1 and 0 of 3 give 25, not the average
// 50.
HistoryLibraryProgress::Count HistoryLibraryProgress::total() const {
    Count sum;
    for (int country = 0; country < kCountries; ++country) {
        const Count one = count(country);
        sum.entries += one.entries;
        sum.registered += one.registered;
    }
    return sum;
}

int HistoryLibraryProgress::rowsFor(std::size_t entries) {
    // Rounds up: 12 entries give 17 / 6 = 2 rows, 13 give 18 / 6 = 3, and none give 0.
    return static_cast<int>((entries + kPerRow - 1) / kPerRow);
}
