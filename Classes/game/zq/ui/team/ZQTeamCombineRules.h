#pragma once
// The arithmetic of card combine, shared by the combine picker and the combine screen (and the
// evolution screens, which write their reply into the decks the same way): a card's level, the
// experience materials give, the price, the predicted over-level, which cards are maxed or raise
// the base's over-level or skill, and how a successful reply changes the owned cards, the
// selection and both parties' decks. Plain code over the card table; no engine calls.

#include <array>
#include <cstdint>
#include <vector>

#include <json/value.h>

#include "game/zq/data/AvatarRecord.h"

class ZQcardInfoData;
class ZQTeamData;

class ZQTeamCombineRules {
 public:
    static constexpr int kMaterialSlots = 4;
    using Materials = std::array<long long, kMaterialSlots>;

    explicit ZQTeamCombineRules(const ZQcardInfoData& cards) : cards_(cards) {}

    // The card's level from its experience and level table.
    int levelOf(const _ST_AVATAR& card) const;
    // The experience the materials give together (the base does not enter it).
    int gainOf(const std::vector<_ST_AVATAR>& materials) const;
    // The price: the base's level x its "slAvatarGameMoney" x the number of materials.
    int costOf(const _ST_AVATAR& base, std::size_t materials) const;
    // The base's level after gain, never above its maximum level.
    int predictedLevel(const _ST_AVATAR& base, int gain) const;
    // The over-level after the combine: each material of the base's own card id, in order, adds
    // its over-level + 1, never past the base's "OverLevel".
    int predictedOverLevel(const _ST_AVATAR& base, const std::vector<_ST_AVATAR>& materials) const;

    // At (or past) its maximum level, at its maximum over-level and over-skill level: nothing can
    // be fed to it.
    bool isMaxed(const _ST_AVATAR& card) const;
    // card, fed to base, raises the base's over-level (same card id, over-level below its maximum).
    bool raisesOverLevel(const _ST_AVATAR& base, const _ST_AVATAR& card) const;
    // card, fed to base, can raise the base's skill: card has a normal skill, the base's
    // over-skill level is below its maximum and both share the skill group.
    bool raisesSkill(const _ST_AVATAR& base, const _ST_AVATAR& card) const;
    // A material of rank group above 2 is worth a second thought before it is fed.
    bool needsWarning(const std::vector<_ST_AVATAR>& materials) const;

    // The card of that unique number in owned; an empty card (card id 0) for 0 or a number not there.
    static _ST_AVATAR ownedCard(const std::vector<_ST_AVATAR>& owned, long long unique);

    // The non-empty material slots 1..4 of the selection, in slot order, 0 after the last.
    static Materials packMaterials(const ZQTeamData& selection);

    // What a successful reply did.
    struct Outcome {
        bool baseFound = false;
        _ST_AVATAR base;  // after the combine (as before when not found)
        int oldLevel = 0, newLevel = 0;
        int oldExp = 0, newExp = 0;
        int overLevelGain = 0, overSkillGain = 0;
        // The game money the combine took (0 when the base was not found).
        int cost = 0;
        std::vector<long long> removed;
    };
    // Applies the reply of a successful combine to owned (the player's card list) and to the
    // selection: every card named in a material slot leaves owned and its slot is emptied; the
    // base (slot 0) gains "upexp" and takes "ucOverLevel" / "ucOverSkill" when the reply has them;
    // the price is the reply's "iNeedMoney", else shownCost. A base missing from owned changes
    // nothing but the materials.
    Outcome applySuccess(std::vector<_ST_AVATAR>& owned, ZQTeamData& selection, const Json::Value& reply,
                         int shownCost) const;

    // Writes every owned card again into the decks of one party (deckOf picks the PVE or PVP
    // bytes): into the team when it sits in the deck being composed, and into each deck it sits
    // in, at its slot.
    static void writeDecks(ZQTeamData& party, bool pvp, const std::vector<_ST_AVATAR>& owned);

 private:
    const ZQcardInfoData& cards_;
};
