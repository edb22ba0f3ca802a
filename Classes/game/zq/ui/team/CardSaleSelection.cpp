/*
 * Keeps the chosen cards in a vector and their price total beside it; toggle and clear change both
 * together, so the total matches the vector. The other methods read the vector without changing
 * it.
 */
#include "game/zq/ui/team/CardSaleSelection.h"

#include <algorithm>

CardSaleSelection::Outcome CardSaleSelection::toggle(long long unique, int price, bool sellable) {
    auto found = std::find_if(m_vecCards.begin(), m_vecCards.end(),
                              [unique](const Chosen& chosen) { return chosen.unique == unique; });
    if (found != m_vecCards.end()) {
        // The price it joined at, so that the total returns exactly to what it was.
        m_llTotal -= found->price;
        m_vecCards.erase(found);
        return Outcome::Removed;
    }
    // Removal has been handled above, so a full selection can still give a card back. Full is
    // tested before sellable: an eleventh card that may not be sold reports Full, not Refused.
    if (m_vecCards.size() >= kMaxCards) return Outcome::Full;
    if (!sellable) return Outcome::Refused;
    m_vecCards.push_back({unique, price});
    m_llTotal += price;
    return Outcome::Added;
}

bool CardSaleSelection::contains(long long unique) const {
    return std::any_of(m_vecCards.begin(), m_vecCards.end(),
                       [unique](const Chosen& chosen) { return chosen.unique == unique; });
}

std::vector<long long> CardSaleSelection::uniques() const {
    std::vector<long long> out;
    out.reserve(m_vecCards.size());
    for (const Chosen& chosen : m_vecCards) out.push_back(chosen.unique);
    return out;
}

CardSaleSelection::RequestNumbers CardSaleSelection::requestNumbers() const {
    // The braces zero the array, so chosen cards 7 and 9 give 7, 9 and then eight zeros.
    RequestNumbers numbers{};
    for (std::size_t i = 0; i < m_vecCards.size() && i < kMaxCards; ++i) numbers[i] = m_vecCards[i].unique;
    return numbers;
}

void CardSaleSelection::clear() {
    m_vecCards.clear();
    m_llTotal = 0;
}
