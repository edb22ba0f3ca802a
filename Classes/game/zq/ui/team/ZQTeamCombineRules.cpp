/*
 * Works out what a combine costs and yields, and applies the server's answer to the player's
 * cards. The level, gain, price and warning questions only read the card tables, so they can be
 * asked again whenever the selection changes. applySuccess removes the used materials, empties
 * their slots, raises the base and returns the values from before and after. writeDecks copies the
 * owned cards into a party, so it has to follow applySuccess for the decks to carry the raised
 * base. In the selection, slot 0 is the base and a unique number of 0 means an empty slot.
 */
#include "game/zq/ui/team/ZQTeamCombineRules.h"

#include <algorithm>

#include "game/zq/data/ZQTeamData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "platform/JsonRead.h"

int ZQTeamCombineRules::levelOf(const _ST_AVATAR& card) const {
    return cards_.getCardLevelbyEXP(card.exp, cards_.getZQcardInfobyID(card.cardId).levelTable);
}

// Summed in 64 bits and then limited: two materials worth 1.5 billion each give 2147483647 and not
// a negative number.
int ZQTeamCombineRules::gainOf(const std::vector<_ST_AVATAR>& materials) const {
    long long gain = 0;
    for (const _ST_AVATAR& material : materials) gain += cards_.getCardCombineEXP(material);
    return static_cast<int>(std::clamp<long long>(gain, 0, INT32_MAX));
}

// The price follows the base's level and sale value, not the materials': level 10, three materials
// and a sellBase of 50 cost 1500.
int ZQTeamCombineRules::costOf(const _ST_AVATAR& base, std::size_t materials) const {
    const long long cost = static_cast<long long>(levelOf(base)) * static_cast<long long>(materials) *
                           cards_.getZQcardStatusbyID(base.cardId).sellBase;
    return static_cast<int>(std::clamp<long long>(cost, 0, INT32_MAX));
}

int ZQTeamCombineRules::predictedLevel(const _ST_AVATAR& base, int gain) const {
    const _ST_ZQ_CARD_INFO& info = cards_.getZQcardInfobyID(base.cardId);
    const long long exp = std::min<long long>(static_cast<long long>(base.exp) + gain, INT32_MAX);
    const int level = cards_.getCardLevelbyEXP(static_cast<int>(exp), info.levelTable);
    // The table can run past the card's maximum: level 63 with a maximum of 60 gives 60. A maximum
    // of 0 sets no limit.
    return info.levelMax > 0 ? std::min<int>(level, info.levelMax) : level;
}

int ZQTeamCombineRules::predictedOverLevel(const _ST_AVATAR& base, const std::vector<_ST_AVATAR>& materials) const {
    const int most = cards_.getZQcardInfobyID(base.cardId).overLevelMax;
    int over = base.overLevel;
    // A copy of the base brings its own over-level plus one. Base 1 with copies at 0 and 2 goes to
    // 2, then 5, or stops at 4 if that is the most.
    for (const _ST_AVATAR& material : materials)
        if (material.cardId == base.cardId) over = std::min(over + material.overLevel + 1, most);
    return over;
}

bool ZQTeamCombineRules::isMaxed(const _ST_AVATAR& card) const {
    const _ST_ZQ_CARD_INFO& info = cards_.getZQcardInfobyID(card.cardId);
    // Experience past the top level (the level tables run on beyond some cards' maximum) is at
    // the maximum too.
    return levelOf(card) >= info.levelMax && card.overLevel == info.overLevelMax &&
           card.overSkill == info.overSkillMax;
}

bool ZQTeamCombineRules::raisesOverLevel(const _ST_AVATAR& base, const _ST_AVATAR& card) const {
    return card.cardId == base.cardId && base.overLevel < cards_.getZQcardInfobyID(base.cardId).overLevelMax;
}

bool ZQTeamCombineRules::raisesSkill(const _ST_AVATAR& base, const _ST_AVATAR& card) const {
    const _ST_ZQ_CARD_INFO& baseInfo = cards_.getZQcardInfobyID(base.cardId);
    const _ST_ZQ_CARD_INFO& info = cards_.getZQcardInfobyID(card.cardId);
    // The first test keeps a card without a normal skill from counting just because the groups are
    // equal.
    return info.normalSkills[0] > 0 && base.overSkill < baseInfo.overSkillMax && info.skillGroup == baseInfo.skillGroup;
}

bool ZQTeamCombineRules::needsWarning(const std::vector<_ST_AVATAR>& materials) const {
    return std::any_of(materials.begin(), materials.end(), [this](const _ST_AVATAR& material) {
        return cards_.getZQcardInfobyID(material.cardId).rankGroup > 2;
    });
}

// Returns a copy, so changing it doesn't touch the owned list. No match, or a number of 0, gives a
// blank record.
_ST_AVATAR ZQTeamCombineRules::ownedCard(const std::vector<_ST_AVATAR>& owned, long long unique) {
    for (const _ST_AVATAR& card : owned)
        if (unique != 0 && card.uniqueNumber == unique) return card;
    return _ST_AVATAR();
}

ZQTeamCombineRules::Materials ZQTeamCombineRules::packMaterials(const ZQTeamData& selection) {
    Materials packed{};
    std::size_t n = 0;
    for (int slot = 1; slot <= kMaterialSlots; ++slot) {
        const long long unique = selection.getCardCombineUnique(slot);
        // Closes the gaps: slots 1 and 3 filled give two numbers in front and zeros behind.
        if (unique != 0) packed[n++] = unique;
    }
    return packed;
}

ZQTeamCombineRules::Outcome ZQTeamCombineRules::applySuccess(std::vector<_ST_AVATAR>& owned, ZQTeamData& selection,
                                                             const Json::Value& reply, int shownCost) const {
    Outcome outcome;
    const long long baseUnique = selection.getCardCombineUnique(0);
    for (std::size_t i = 0; i < owned.size();) {
        const long long unique = owned[i].uniqueNumber;
        int slot = 0;
        for (int n = 1; n <= kMaterialSlots && slot == 0; ++n)
            if (unique != 0 && selection.getCardCombineUnique(n) == unique) slot = n;
        // Erasing moves the next card into position i, so the index stays put here; advancing
        // would skip that card.
        if (slot != 0) {
            outcome.removed.push_back(unique);
            selection.setCardCombineUnique(0, slot);
            owned.erase(owned.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
    // Looked up only after the erasing, which shifts the elements and would leave an earlier
    // pointer on the wrong card.
    _ST_AVATAR* base = nullptr;
    for (_ST_AVATAR& card : owned)
        if (!base && baseUnique != 0 && card.uniqueNumber == baseUnique) base = &card;
    // The materials are gone by now even without a base, and the outcome still lists them.
    if (!base) return outcome;

    outcome.baseFound = true;
    outcome.cost = JsonRead::has(reply, "iNeedMoney") ? static_cast<int>(JsonRead::integer(reply, "iNeedMoney"))
                                                      : shownCost;
    // Taken before the experience is raised, or old and new level would be the same.
    outcome.oldLevel = levelOf(*base);
    outcome.oldExp = base->exp;
    const long long gain = JsonRead::integer(reply, "upexp");
    base->exp = static_cast<std::int32_t>(std::clamp<long long>(base->exp + gain, 0, INT32_MAX));
    if (JsonRead::has(reply, "ucOverLevel")) {
        // The reply gives the new total, unlike "upexp", which is an increase: 2 on the card and 3
        // in the reply make a gain of 1. The limits fit the byte it is stored in.
        const int over = static_cast<int>(std::clamp<long long>(JsonRead::integer(reply, "ucOverLevel"), 0, 255));
        outcome.overLevelGain = over - base->overLevel;
        base->overLevel = static_cast<std::uint8_t>(over);
    }
    if (JsonRead::has(reply, "ucOverSkill")) {
        const int over = static_cast<int>(std::clamp<long long>(JsonRead::integer(reply, "ucOverSkill"), 0, 255));
        outcome.overSkillGain = over - base->overSkill;
        base->overSkill = static_cast<std::uint8_t>(over);
    }
    outcome.newLevel = levelOf(*base);
    outcome.newExp = base->exp;
    outcome.base = *base;
    return outcome;
}

void ZQTeamCombineRules::writeDecks(ZQTeamData& party, bool pvp, const std::vector<_ST_AVATAR>& owned) {
    const int composed = party.getCompositionDeckIndex();
    for (const _ST_AVATAR& card : owned) {
        // Each byte is a deck's seat counted from 1, with 0 for not seated: {0, 2, 0} puts the
        // card in deck 1, seat 1, both counted from 0.
        const std::uint8_t* bytes = pvp ? card.pvpParty : card.pveParty;
        if (composed >= 1 && composed <= 3 && bytes[composed - 1] != 0)
            party.SetTeamMember(bytes[composed - 1] - 1, card, -1);
        for (int deck = 0; deck < 3; ++deck)
            if (bytes[deck] != 0) party.SetUnitCards(deck, bytes[deck] - 1, card);
    }
}
