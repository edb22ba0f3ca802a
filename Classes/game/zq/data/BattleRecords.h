#pragma once
// The plain records a battle is set up from and keeps its running totals in: a party member
// (_ST_BATTLE_AVATAR), an enemy of a stage (_ST_BATTLE_ENEMY), a stage or wave (_ST_BATTLE_STAGE)
// and the ranking-zone score (_ST_BATTLE_RANKING). The campaign screens fill them from the
// dungeon-enter reply, the battle reads and updates them, the battle snapshots save and restore
// them. Plain values with no engine type, so the battle's engine-free core can read them; copies
// copy every field. GL thread only, like everything that holds them.

#include <array>
#include <cstdint>
#include <vector>

#include "game/zq/data/AvatarRecord.h"

// A party member in battle. All zero when constructed. The comments name each field's key in the
// set-up snapshot; fields without a key are filled from the card table when it is read back.
struct _ST_BATTLE_AVATAR {
    // The owned card: "au" unique number, "ax" card id, "ae" experience, "al" leader flag, "as1"
    // and "as2" the two flag bytes, "ol" over-level, "os" over-skill level; the deck slots are
    // not saved and the element comes from the card table.
    _ST_AVATAR avatar;
    std::int32_t HP = 0;             // "hp"
    std::int32_t maxHP = 0;          // "mp"
    std::int32_t defence = 0;        // "dep"
    std::int32_t attack = 0;         // "atp"
    std::int32_t agility = 0;        // "agp"
    std::int32_t recovery = 0;       // "rep"
    std::int32_t skillTurns = 0;     // "cs": the active skill's running charge
    // "ms": the card's first skill activation number less the over-skill level.
    std::int32_t maxSkillTurns = 0;
    // The card's first normal skill (the active skill) and its leader skill, from the card table.
    std::int32_t activeSkillId = 0;
    std::int32_t secondSkillId = 0;
    // "bs": the bond skill; for slot 0 the leader skill the bond partners present choose.
    std::int32_t leaderSkillId = 0;
    // From the experience and the card's level table.
    std::int32_t level = 0;
    std::int16_t rank = 0;  // the card's rank
    std::int16_t type = 0;  // the card stat record's type

    std::int32_t cardId() const { return avatar.cardId; }
};

// An enemy of a stage. All zero when constructed except the turn counter (-1). The comments name
// the set-up snapshot keys; fields without a key come from the enemy and card tables.
struct _ST_BATTLE_ENEMY {
    std::int32_t enemyId = 0;              // "ei"
    std::int32_t clearGameMoney = 0;       // "cgm"
    std::int16_t dropRank = 0;             // "gar": rank of the dropped card
    std::int32_t maxHP = 0;                // "mh"
    std::int32_t HP = 0;                   // "ch": 0 or below marks an empty slot
    std::int32_t defence = 0;              // "dep"
    std::uint8_t attackTurns = 0;          // "ma": drawn between the table's lowest and highest
    std::uint8_t secondAttackTurns = 0;    // "ca": the table's highest for kind 7, else 0
    std::int32_t attack = 0;               // "atp"
    std::int32_t agility = 0;              // "agp"
    std::int32_t skillId = 0;              // the enemy table's skill
    std::int32_t leaderSkillId = 0;        // "ls"
    std::int16_t kind = 0;                 // the enemy table's kind
    std::int16_t rank = 0;                 // the rank of the enemy's card
    std::int32_t level = 0;                // the enemy table's level
    std::int16_t exp = 0;                  // "ae"
    std::int16_t element = 0;              // the element of the enemy's card
    std::int32_t recovery = 0;             // "rep"
    std::int32_t maxSkillTurns = 0;        // "ms"
    std::int32_t skillTurns = 0;           // "cs"
    std::int32_t turnCounter = -1;         // "tc"
    std::uint8_t soulDrop = 0;             // "gas": a card soul drops
    std::uint8_t hiddenCardDrop = 0;       // "ghc": a strategy card drops
    std::uint8_t materialDrop = 0;         // "gm": a material card drops
    std::int32_t dropCardId = 0;           // "cxu"
    std::uint8_t flag = 0;                 // "sf"
    std::uint8_t bossMark = 0;             // "bs": the boss of a boss stage
};

// A stage (wave). The first field is the stage kind: 0 an ordinary stage, 1 to 4 the boss kinds.
struct _ST_BATTLE_STAGE {
    std::uint8_t boss = 0;
    // In slot order; at most five.
    std::vector<_ST_BATTLE_ENEMY> enemies;
    // The stage skill, the set-up number of its activation and two values carried with the
    // stage (running snapshot keys "63", "62", "58", "22").
    std::int32_t stageSkillId = 0;
    std::int32_t stageSkillNumber = 0;
    std::int32_t stageValue1 = 0;
    std::int32_t stageValue2 = 0;
};

// The twelve ranking-zone score counters, in this order: enemy kills, combos, simultaneous
// clears, skills used, stage-clear time, stages cleared, battle clear, block groups, the three
// special-block kinds, stage time. Copying copies all twelve.
struct _ST_BATTLE_RANKING {
    static constexpr int kCounters = 12;
    std::array<std::int32_t, kCounters> counters{};

    friend bool operator==(const _ST_BATTLE_RANKING& a, const _ST_BATTLE_RANKING& b) {
        return a.counters == b.counters;
    }
};
