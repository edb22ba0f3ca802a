#pragma once
// The rules of card evolution, shared by the evolution picker and the evolution screen: the
// evolution path a card's chain reaches, the automatic filling of the material slots, the team
// cost check of the first decks that hold the base, the request's material list and how a
// successful reply changes the owned cards and the selection. Plain code over the card table and
// the selection; no engine calls.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <json/value.h>

#include "game/zq/data/AvatarRecord.h"

class ZQcardInfoData;
class ZQTeamData;

class ZQTeamEvolutionRules {
 public:
    static constexpr int kMaterialSlots = 4;
    using Materials = std::array<long long, kMaterialSlots>;

    explicit ZQTeamEvolutionRules(const ZQcardInfoData& cards) : cards_(cards) {}

    // Whether the card id has an evolution record.
    bool canEvolve(int cardId) const;
    // The card's level equals its table's maximum level.
    bool atMaximumLevel(const _ST_AVATAR& card) const;

    // The rank keys of the evolution path (0, 3, 6, 9, 12, and 13 for publishers 0 and 1) and
    // which of them the cards after cardId in its chain reach. A chain is followed through at
    // most as many records as the table holds, so a faulty table cannot hang the screen.
    struct PathKey {
        int key = 0;
        bool marked = false;
    };
    std::vector<PathKey> pathOf(int cardId, int publisher) const;

    // One used material slot after the automatic fill.
    struct Slot {
        int slot = 0;              // 1..4
        int victim = 0;            // the card id the slot needs
        long long unique = 0;      // the card in the slot; 0 when none is left for it
        int candidates = 0;        // owned cards of that id, free and not the base
        int extra = 0;             // candidates beyond the slots needing the same id
        bool alternatives = false; // extra >= 1: the slot may be tapped for another card
    };
    // Fills every used and empty slot of the selection from owned (the lowest exp + over-level +
    // over-skill of the candidates not already in another slot; of equal ones the later in
    // owned) and describes the used slots in slot order. A slot that already holds a card keeps it.
    std::vector<Slot> fillSlots(const std::vector<_ST_AVATAR>& owned, ZQTeamData& selection) const;

    // The team cost check: true when the evolved card still fits the cost limit of PVE deck 1
    // (team pve) and PVP deck 1 (team pvp) wherever base sits in them; decks 2 and 3 never count.
    bool fitsTeamCost(const _ST_AVATAR& base, int costLimit, const ZQTeamData& pve, const ZQTeamData& pvp) const;

    // The request's materials: each slot's card in its own position, 0 for an empty slot.
    static Materials materialsOf(const ZQTeamData& selection);

    // What a successful reply did to the owned cards and the selection.
    struct Outcome {
        // False when the reply's evolved card has card id 0: the walk stopped there and owned must
        // not be stored back (problem holds the popup's text).
        bool applied = false;
        std::string problem;
        bool evolved = false;            // the base became the evolved card
        long long oldUnique = 0;         // the base's unique number before
        _ST_AVATAR card;                 // the evolved card (when evolved)
        std::vector<long long> removed;  // unique numbers that left owned, in the walk's order
        std::array<_ST_AVATAR, kMaterialSlots> consumed{};  // the materials, by slot
    };
    // Walks a copy of owned once; each card's first selection slot holding its unique number
    // decides: the base becomes the reply's "avatar" when "result" is "true" (over-level kept,
    // over-skill only when the reply names it); a material, or the base when "result" is not
    // "true", leaves owned and its slot is emptied.
    Outcome applySuccess(std::vector<_ST_AVATAR>& owned, ZQTeamData& selection, const Json::Value& reply) const;

 private:
    const ZQcardInfoData& cards_;
};
