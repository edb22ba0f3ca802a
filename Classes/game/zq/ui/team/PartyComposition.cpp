/*
 * Decides what a party edit may do and carries it out on a ZQTeamData. The editor's side counts
 * decks and slots from 1 with 0 for none, while the set's own calls count from 0, hence the - 1 at
 * those calls. checkPick only judges a pick; applyPick makes the change without asking it, so the
 * check has to come first.
 */
#include "game/zq/ui/team/PartyComposition.h"

#include <vector>

#include "game/zq/data/ZQTeamData.h"
#include "game/zq/data/ZQcardInfoData.h"

std::array<std::int64_t, PartyComposition::kDecks * PartyComposition::kSlots> PartyComposition::deckNumbers(
    const ZQTeamData& set) {
    std::array<std::int64_t, kDecks * kSlots> numbers{};
    // The decks lie one after another: deck 2 slot 3 is deck 1, slot 2 here and lands at 1 * 4 + 2
    // = 6.
    for (int deck = 0; deck < kDecks; ++deck)
        for (int slot = 0; slot < kSlots; ++slot)
            numbers[static_cast<std::size_t>(deck * kSlots + slot)] = set.GetUnitCards(deck, slot).uniqueNumber;
    return numbers;
}

bool PartyComposition::decksChanged(const ZQTeamData& set) {
    for (int deck = 0; deck < kDecks; ++deck)
        for (int slot = 0; slot < kSlots; ++slot)
            if (set.GetUnitCards(deck, slot).uniqueNumber != set.GetBackupUnitCards(deck, slot).uniqueNumber)
                return true;
    return false;
}

PartyComposition::Leave PartyComposition::leaving(const ZQTeamData& set, int shownDeck, int activeDeck) {
    if (set.GetUnitCards(shownDeck - 1, 0).uniqueNumber == 0) return Leave::NoLeader;
    // decksChanged looks at the three decks, so an edit in a deck that is not shown also leads to
    // Send.
    if (shownDeck == activeDeck && !decksChanged(set)) return Leave::Nothing;
    return Leave::Send;
}

std::uint8_t PartyComposition::deckByte(const _ST_AVATAR& card, bool pvp, int deck) {
    if (deck < 1 || deck > kDecks) return 0;
    return (pvp ? card.pvpParty : card.pveParty)[deck - 1];
}

void PartyComposition::setDeckByte(_ST_AVATAR& card, bool pvp, int deck, std::uint8_t place) {
    if (deck < 1 || deck > kDecks) return;
    (pvp ? card.pvpParty : card.pveParty)[deck - 1] = place;
}

PartyComposition::Pick PartyComposition::checkPick(const Slot& slot, std::uint8_t cardPlace, int cardCost) {
    if (cardPlace != 0 && cardPlace == slot.slot) return Pick::CurrentCard;
    // An empty slot has no card to hand back, so moving the leader there would leave slot 1 empty.
    // With an occupied slot the two cards swap and the rule does not apply.
    if (cardPlace == 1 && slot.empty && slot.slot != 1) return Pick::LeaderIntoEmpty;
    if (cardPlace != 0) return Pick::Allowed;
    // The outgoing card's cost is taken off first: total 40, a card of 10 replaced by one of 15,
    // gives 45, which passes a limit of 45; a card of 16 gives 46 and is OverCost.
    return slot.costTotal + cardCost - slot.currentCost <= slot.costLimit ? Pick::Allowed : Pick::OverCost;
}

void PartyComposition::applyPick(ZQTeamData& set, const Move& move, ZQcardInfoData* cards) {
    const int c = move.slot;
    const int d = move.deck;
    const int q = move.pickedPlace;
    if (c < 1 || c > kSlots || d < 1 || d > kDecks) return;
    std::vector<_ST_AVATAR> changes = set.GetChangeCardList();
    // With A in slot 2 and B picked from slot 4, A gets byte 4 and slot 4, B gets byte 2 and slot
    // 2. With B from outside the deck q is 0, so A's byte becomes 0 and B just overwrites the
    // slot. Cards are matched in the change list, so a picked number missing from it fills no
    // slot.
    for (_ST_AVATAR& card : changes) {
        if (move.replaced != 0 && card.uniqueNumber == move.replaced) {
            setDeckByte(card, move.pvp, d, static_cast<std::uint8_t>(q));
            if (c == 1) card.leader = 0;
            if (q != 0) {
                set.SetTeamMember(q - 1, card, set.GetFriendMemberFlag());
                set.SetUnitCards(d - 1, q - 1, card);
            }
            if (cards) cards->setSortCardDeckPlace(card.uniqueNumber, move.pvp, d - 1, static_cast<std::uint8_t>(q), c == 1 ? 0 : -1);
        } else if (move.picked != 0 && card.uniqueNumber == move.picked) {
            setDeckByte(card, move.pvp, d, static_cast<std::uint8_t>(c));
            if (c == 1) card.leader = 1;
            set.SetTeamMember(c - 1, card, set.GetFriendMemberFlag());
            set.SetUnitCards(d - 1, c - 1, card);
            if (cards) cards->setSortCardDeckPlace(card.uniqueNumber, move.pvp, d - 1, static_cast<std::uint8_t>(c), c == 1 ? 1 : -1);
        }
    }
    if (move.picked == 0) {
        set.SetTeamMember(c - 1, _ST_AVATAR(), set.GetFriendMemberFlag());
        set.SetUnitCards(d - 1, c - 1, _ST_AVATAR());
    }
    // The slot was empty: the picked card left its old slot in this deck, which empties.
    if (move.replaced == 0 && q != 0) {
        set.SetTeamMember(q - 1, _ST_AVATAR(), set.GetFriendMemberFlag());
        set.SetUnitCards(d - 1, q - 1, _ST_AVATAR());
    }
    // The loop edited a copy of the change list; without this the new deck bytes and leader flags
    // would not reach the set's list.
    set.SetChangeCardList(changes);
    set.SetisTeamChanged(true);
}
