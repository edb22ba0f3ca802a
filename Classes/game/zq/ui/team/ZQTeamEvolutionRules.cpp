/*
 * Turns the card table's evolution records into the path, the materials, the cost check and the
 * changes a reply brings. The selection links the steps: its slot 0 names the base by unique
 * number, slots 1 to 4 name the materials, and 0 means an empty slot. fillSlots writes its choices
 * there, materialsOf reads them in the same positions, and applySuccess uses them to find the
 * cards to replace or remove. The object itself keeps just a reference to the card table, which
 * has to outlive it.
 */
#include "game/zq/ui/team/ZQTeamEvolutionRules.h"

#include <algorithm>

#include "game/zq/data/ZQTeamData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/team/ZQTeamCombineRules.h"
#include "platform/JsonRead.h"

namespace {

// A chain longer than this is a faulty table (the table holds no cycle, and no card evolves more
// than a few times).
constexpr int kLongestChain = 64;

}  // namespace

bool ZQTeamEvolutionRules::canEvolve(int cardId) const {
    // A negative key is how the table answers for a card id without a record.
    return cards_.getEnchantInfobyID(cardId).key >= 0;
}

bool ZQTeamEvolutionRules::atMaximumLevel(const _ST_AVATAR& card) const {
    // A level above the table's maximum passes as well as one equal to it.
    return ZQTeamCombineRules(cards_).levelOf(card) >= cards_.getZQcardInfobyID(card.cardId).levelMax;
}

std::vector<ZQTeamEvolutionRules::PathKey> ZQTeamEvolutionRules::pathOf(int cardId, int publisher) const {
    std::vector<PathKey> keys;
    for (int key : {0, 3, 6, 9, 12}) keys.push_back({key, false});
    if (publisher == 0 || publisher == 1) keys.push_back({13, false});
    if (!canEvolve(cardId)) return keys;
    int next = cards_.getEnchantInfobyID(cardId).resultCardId;
    // The starting card's own rank is not marked, just those after it: results of rank 6 and then
    // 9 mark keys 6 and 9. The walk ends at a card without a record, and the step limit ends it if
    // the records form a circle.
    for (int step = 0; step < kLongestChain && next >= 1; ++step) {
        const int rank = cards_.getZQcardInfobyID(next).rank;
        for (PathKey& key : keys)
            if (key.key == rank) key.marked = true;
        const _ST_ZQ_AVATAR_EVOLUTION record = cards_.getEnchantInfobyID(next);
        next = record.key >= 0 ? record.resultCardId : 0;
    }
    return keys;
}

std::vector<ZQTeamEvolutionRules::Slot> ZQTeamEvolutionRules::fillSlots(const std::vector<_ST_AVATAR>& owned,
                                                                       ZQTeamData& selection) const {
    std::vector<Slot> slots;
    const long long base = selection.getSoulEnchantUnique(0);
    const _ST_AVATAR baseCard = ZQTeamCombineRules::ownedCard(owned, base);
    const _ST_ZQ_AVATAR_EVOLUTION record = cards_.getEnchantInfobyID(baseCard.cardId);
    if (record.key < 0) return slots;
    for (int n = 1; n <= kMaterialSlots; ++n) {
        const int victim = record.materials[n - 1];
        // An unused slot gets no entry, so an index in the result can differ from the slot number;
        // Slot::slot holds the real one.
        if (victim == 0) continue;
        Slot slot;
        slot.slot = n;
        slot.victim = victim;
        int same = 0;
        for (int m = 0; m < kMaterialSlots; ++m)
            if (record.materials[m] == victim) ++same;
        auto inOtherSlot = [&](long long unique) {
            for (int m = 1; m <= kMaterialSlots; ++m)
                if (m != n && selection.getSoulEnchantUnique(m) == unique) return true;
            return false;
        };
        const _ST_AVATAR* best = nullptr;
        for (const _ST_AVATAR& card : owned) {
            if (card.cardId != victim || card.uniqueNumber == base || card.checkAllDeck()) continue;
            // Counted before the other slots are looked at, so cards already placed there are
            // included; the subtraction of same below relies on that.
            ++slot.candidates;
            if (inOtherSlot(card.uniqueNumber)) continue;
            const long long score = static_cast<long long>(card.exp) + card.overLevel + card.overSkill;
            // The comparison takes equal scores too, so the later card wins: scores 50, 20, 20
            // pick the third.
            if (!best || score <= static_cast<long long>(best->exp) + best->overLevel + best->overSkill) best = &card;
        }
        slot.unique = selection.getSoulEnchantUnique(n);
        if (slot.unique == 0 && best) {
            slot.unique = best->uniqueNumber;
            // Stored at once so that inOtherSlot sees it when the next slot is filled; otherwise
            // two slots needing the same id would get the same card.
            selection.setSoulEnchantUnique(slot.unique, n);
        }
        if (slot.unique != 0) {
            // With three candidates and two slots needing this id, extra is 1 and the slot offers
            // another card; with two candidates it is 0.
            slot.extra = slot.candidates - same;
            slot.alternatives = slot.extra >= 1;
        }
        slots.push_back(slot);
    }
    return slots;
}

bool ZQTeamEvolutionRules::fitsTeamCost(const _ST_AVATAR& base, int costLimit, const ZQTeamData& pve,
                                        const ZQTeamData& pvp) const {
    if (!base.checkAllDeck()) return true;
    const _ST_ZQ_AVATAR_EVOLUTION record = cards_.getEnchantInfobyID(base.cardId);
    // The sum in fits already holds the base at its present cost, so the free room has to cover
    // just the difference. With limit 100, sum 95 and costs 20 and 25, room 5 meets delta 5; an
    // evolved cost of 26 would fail.
    const long long delta = static_cast<long long>(cards_.getCardCost(record.resultCardId, 0)) -
                            cards_.getCardCost(base.cardId, 0);
    auto fits = [&](const ZQTeamData& team) {
        long long sum = 0;
        for (int member = 0; member < 4; ++member) {
            const _ST_AVATAR card = team.GetTeamMember(member);
            if (card.uniqueNumber != 0) sum += cards_.getCardCost(card.cardId, 0);
        }
        return static_cast<long long>(costLimit) - sum >= delta;
    };
    // The deck byte says where the base sits; the team set holds deck 1's members (the base is
    // counted once, as it stands).
    if (base.pveParty[0] != 0 && !fits(pve)) return false;
    if (base.pvpParty[0] != 0 && !fits(pvp)) return false;
    return true;
}

ZQTeamEvolutionRules::Materials ZQTeamEvolutionRules::materialsOf(const ZQTeamData& selection) {
    Materials materials{};
    for (int n = 1; n <= kMaterialSlots; ++n) materials[static_cast<std::size_t>(n - 1)] = selection.getSoulEnchantUnique(n);
    return materials;
}

ZQTeamEvolutionRules::Outcome ZQTeamEvolutionRules::applySuccess(std::vector<_ST_AVATAR>& owned, ZQTeamData& selection,
                                                                 const Json::Value& reply) const {
    Outcome outcome;
    const bool resultTrue = JsonRead::text(reply, "result") == "true";
    const Json::Value& evolved = JsonRead::object(reply, "avatar");
    // Checked before anything changes: a reply without a card to put in the base's place leaves
    // the owned cards, the card list and the selection as they were.
    if (resultTrue && JsonRead::integer(evolved, "slAvatarXmlUnique") == 0) {
        outcome.problem = "sl64AvatarUniqueNumber == 0";
        return outcome;
    }
    // The walk needs its own copy because erasing from owned shifts the cards behind and
    // invalidates iterators.
    const std::vector<_ST_AVATAR> walk = owned;
    for (const _ST_AVATAR& card : walk) {
        int slot = -1;
        // Empty slots hold 0, so a card numbered 0 must not be compared or it would match one of
        // them.
        for (int n = 0; n <= kMaterialSlots && slot < 0; ++n)
            if (card.uniqueNumber != 0 && selection.getSoulEnchantUnique(n) == card.uniqueNumber) slot = n;
        if (slot < 0) continue;
        auto it = std::find_if(owned.begin(), owned.end(),
                               [&](const _ST_AVATAR& c) { return c.uniqueNumber == card.uniqueNumber; });
        if (it == owned.end()) continue;
        if (slot == 0 && resultTrue) {
            // Starting from the old record keeps what the reply does not set, such as the
            // over-level.
            _ST_AVATAR next = *it;
            outcome.oldUnique = next.uniqueNumber;
            next.uniqueNumber = JsonRead::int64(evolved, "sl64AvatarUniqueNumber");
            next.cardId = JsonRead::integer(evolved, "slAvatarXmlUnique");
            next.exp = JsonRead::integer(evolved, "slAvatarExp");
            next.leader = JsonRead::uint8(evolved, "ucAvatarLeader");
            const char* pve[3] = {"ucAvatarParty", "ucAvatarParty2", "ucAvatarParty3"};
            const char* pvp[3] = {"ucPVPAvatarParty", "ucPVPAvatarParty2", "ucPVPAvatarParty3"};
            for (int deck = 0; deck < 3; ++deck) {
                next.pveParty[deck] = JsonRead::uint8(evolved, pve[deck]);
                next.pvpParty[deck] = JsonRead::uint8(evolved, pvp[deck]);
            }
            next.flags[0] = next.flags[1] = 0;
            if (JsonRead::has(evolved, "ucOverSkill")) next.overSkill = JsonRead::uint8(evolved, "ucOverSkill");
            // Read by the new card id, so it has to follow the assignment of cardId.
            next.element = static_cast<std::uint8_t>(cards_.getZQcardInfobyID(next.cardId).element);
            *it = next;
            outcome.evolved = true;
            outcome.card = next;
            continue;
        }
        // Saved before the erase below destroys the record; a base that is lost has no place in
        // consumed and appears in removed alone.
        if (slot >= 1) outcome.consumed[static_cast<std::size_t>(slot - 1)] = *it;
        outcome.removed.push_back(it->uniqueNumber);
        owned.erase(it);
        selection.setSoulEnchantUnique(0, slot);
    }
    outcome.applied = true;
    return outcome;
}
