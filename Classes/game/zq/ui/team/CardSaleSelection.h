#pragma once
// The cards chosen on a sale screen: at most ten unique numbers in the order of choosing, each
// with the price it was added at, and their running total. A tap toggles a card: a chosen one
// leaves (the total drops by exactly the price it was added at); another joins unless the
// selection is full or the card may not be sold. Plain code; no engine calls.

#include <array>
#include <cstdint>
#include <vector>

class CardSaleSelection {
 public:
    static constexpr std::size_t kMaxCards = 10;
    using RequestNumbers = std::array<long long, kMaxCards>;

    enum class Outcome {
        Added,
        Removed,
        Full,     // an eleventh card: nothing changes
        Refused,  // a card that may not be sold (one in a deck): nothing changes
    };

    // A tap on the card unique, worth price; sellable false refuses it unless it is chosen
    // already (a chosen card can always be taken out).
    Outcome toggle(long long unique, int price, bool sellable);

    bool contains(long long unique) const;
    std::size_t size() const { return m_vecCards.size(); }
    bool empty() const { return m_vecCards.empty(); }
    long long total() const { return m_llTotal; }
    // The chosen unique numbers in the order of choosing.
    std::vector<long long> uniques() const;
    // The ten numbers a sale request carries: the chosen cards in order, 0 after the last.
    RequestNumbers requestNumbers() const;
    void clear();

 private:
    struct Chosen {
        long long unique;
        int price;
    };
    std::vector<Chosen> m_vecCards;
    long long m_llTotal = 0;
};
