#pragma once
// The rules of the party editor, apart from its widgets: what a set's decks send, whether leaving
// the editor needs a save, which picks the card picker allows and how a pick changes the set.
// A set is one ZQTeamData (PVE or PVP); its decks are 1..3, their slots 1..4, slot 1 the leader.
// A card's deck byte is its slot there plus one (0: not in that deck). Pure: no request, no widget.

#include <array>
#include <cstdint>

#include "game/zq/data/AvatarRecord.h"

class ZQTeamData;
class ZQcardInfoData;

class PartyComposition {
 public:
    static constexpr int kDecks = 3;
    static constexpr int kSlots = 4;

    // The unique numbers of the set's decks in the order the save sends them: deck 1 slots 1-4,
    // deck 2, deck 3; an empty slot is 0.
    static std::array<std::int64_t, kDecks * kSlots> deckNumbers(const ZQTeamData& set);
    // True when a slot of any deck holds another card than when the set was last rebuilt.
    static bool decksChanged(const ZQTeamData& set);

    // What leaving the editor does with the shown deck of a set.
    enum class Leave {
        NoLeader,  // the shown deck's leader slot is empty: "CompositionError1", nothing sent
        Nothing,   // the active deck is shown unchanged: nothing to send
        Send,      // a card differs, or another deck than the active one is shown
    };
    static Leave leaving(const ZQTeamData& set, int shownDeck, int activeDeck);

    // The card's deck byte of deck (1..3) of the set; 0 for a deck out of range.
    static std::uint8_t deckByte(const _ST_AVATAR& card, bool pvp, int deck);
    static void setDeckByte(_ST_AVATAR& card, bool pvp, int deck, std::uint8_t place);

    // What the picker says of a card for the slot being changed.
    struct Slot {
        int slot = 1;                   // the slot being changed, 1..4
        bool empty = true;              // it holds no card now
        int costTotal = 0;              // the shown deck's cost now
        int currentCost = 0;            // the cost of the card in the slot (0 when empty)
        int costLimit = 0;
    };
    enum class Pick {
        Allowed,
        CurrentCard,      // the card already in the slot
        LeaderIntoEmpty,  // the deck's leader picked for an empty slot other than the leader's
        OverCost,         // a card from outside the deck would break the cost limit
    };
    // cardPlace is the card's deck byte in the shown deck (0: outside it); a swap within the deck
    // is allowed at any cost.
    static Pick checkPick(const Slot& slot, std::uint8_t cardPlace, int cardCost);

    // Applies a pick to the set: picked (0: the blank) goes into slot c of deck d, the replaced
    // card (0: the slot was empty) takes the picked card's old slot q (0: it leaves the deck).
    // Slot 1 makes the picked card the leader and clears the replaced card's flag. The set's change
    // list, its decks and team members 0..3 change, and so do the card lists' deck bytes when cards
    // is given; the set is marked changed.
    struct Move {
        bool pvp = false;
        int slot = 1;                   // c
        int deck = 1;                   // d
        std::int64_t picked = 0;        // p
        std::uint8_t pickedPlace = 0;   // q
        std::int64_t replaced = 0;      // o
    };
    static void applyPick(ZQTeamData& set, const Move& move, ZQcardInfoData* cards);
};
