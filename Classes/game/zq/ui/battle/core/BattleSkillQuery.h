#pragma once
// What the skill engine (ZQBattleSkill) reads of the battle around it, as one small interface:
// the battle layer implements it over its own counters and the game data; tests and tools
// implement it over plain values. The engine reaches no game singleton and no engine object
// except through this interface.
//
// Every read is total: an index out of range, a colour the board does not hold or a record that
// does not exist reads as 0 or nothing. GL thread only; the layer outlives the engine's use of it.

#include <optional>
#include <string>
#include <vector>

class BattleRandom;

// The set-up values of one party member or one stage enemy, from which a member state is reset.
struct SkillMemberRecord {
    // Card id (party) or the card id of the enemy's status record.
    int id = 0;
    int element = 0;
    int rank = 0;
    int type = 0;
    int country = 0;
    // The card table's gender code (the member state keeps it plus 1).
    int genderCode = 0;
    int level = 0;
    int maxSkillTurn = 0;
    int maxHP = 0;
    int RP = 0;
    int AP = 0;
    int DP = 0;
    int AGP = 0;
    // An enemy's attack countdown; 0 for the party.
    int maxAttackTurn = 0;
    // Party: the leader, bond and active skills. Enemy: its leader skill and its skill (as the
    // active skill); no bond skill.
    int leaderSkillId = 0;
    int bondSkillId = 0;
    int activeSkillId = 0;
    // The enemy record's further counter (kept in the member state's spare int).
    int furtherCounter = 0;
};

// Where a skill's name and script are looked up.
enum class SkillNameSource {
    AvatarSkill,     // a card skill, by skill id
    SecretPlanCard,  // a strategy card's script record, by strategy card id
    EnemySkill,      // an enemy skill, by skill id
    MapSkill,        // a stage skill, by skill id
};

struct SkillTexts {
    std::string name;
    std::string script;
};

class BattleSkillQuery {
 public:
    virtual ~BattleSkillQuery() = default;

    // The battle generator (lives as long as the battle).
    virtual BattleRandom& battleRandom() = 0;

    // The party member of a slot 0 to 4 (nothing for a slot without a card) and enemy slot 0 to 4
    // of the current stage (nothing for an empty slot).
    virtual std::optional<SkillMemberRecord> teamMemberRecord(int slot) const = 0;
    virtual std::optional<SkillMemberRecord> stageEnemyRecord(int slot) const = 0;
    // A skill's texts; an unknown id gives the table's "no skill" texts.
    virtual SkillTexts skillTexts(SkillNameSource source, int id) const = 0;

    // The enemy slot the attack of party slot teamSlot aims at; -1 when none.
    virtual int attackEnemySlot(int teamSlot) const = 0;
    // Team hits of this turn whose affinity step was 1 (advantaged).
    virtual int advantagedHitCount() const = 0;
    // The colours that attack all enemies this turn; conditions read its length and add to it.
    virtual std::vector<int>& allAttackColours() = 0;
    // The party's current HP (the team heal points).
    virtual int teamHealPoints() const = 0;
    // Blocks of colour 1 to 6 on the board, blocks of special kind 1 to 4 on the board, and
    // blocks of colour 1 to 6 cleared since the move window closed.
    virtual int blockCount(int colour) const = 0;
    virtual int specialBlockCount(int kind) const = 0;
    virtual int clearBlockCount(int colour) const = 0;
    virtual int comboCount() const = 0;
    virtual int multiComboCount() const = 0;
    // The attack points a party slot 0 to 4 gathered this move.
    virtual int attackPointSum(int slot) const = 0;
    // The longest attack run of the move at an index of the per-colour table.
    virtual int longestRun(int index) const = 0;
    virtual int strategyPoints() const = 0;
    virtual int strategyAddMore() const = 0;
    virtual int strategyApplyMore() const = 0;
    // The battle's turn counter, the current stage index (from 0) and the stage's turn counter.
    virtual int turn() const = 0;
    virtual int stageIndex() const = 0;
    virtual int stageTurn() const = 0;

    // Removes the buff icon of a function that will not repeat.
    virtual void removeIconTag(int iconTag) = 0;
};
