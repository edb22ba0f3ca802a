#pragma once
// Target selection: which members a skill function acts on, from its target conditions.
//
// Every condition of a list must hold for a member (tested in order; "Count" ends the list).
// Party members and enemies are told apart by the sign of the values: a condition tested on an
// enemy compares against its negated values ("Index:1:2" the party's first two slots,
// "Index:-1:-2" the enemies'); conditions on a whole side take the side from the sign of their
// first value. "Random" rolls lrand48() % 100 + 1 from the battle generator, only for a member of
// the side it names; "Random" followed by "CountSum:n" picks n members (see GetTarget2).
//
// Engine-free; GL thread only.

#include <vector>

#include "game/zq/data/LiveSkillRecords.h"
#include "game/zq/data/SkillDefinition.h"

class ZQBattleSkill;

// Tests one member against a condition list for target selection. On success adds 1 to matched
// and returns true (an empty list passes). needed is written by a "CountSum" condition.
bool CheckTargetType(std::vector<_ST_TARGET>& conditions, bool ownerIsEnemy, int ownerIndex,
                     _ST_SKILL_ATTRIBUTE* member, ZQBattleSkill& battle, int& matched, int& needed);

struct _ST_TARGET_LIST {
    // Chosen party slots and enemy slots (0 to 4), each with the amount picked for it.
    std::vector<int> myTeam;
    std::vector<float> myTeamAmounts;
    std::vector<int> enemies;
    std::vector<float> enemyAmounts;
    // Block codes named by leading "BlockElement"/"SpecialBlock" conditions, when no member was
    // chosen, with their amounts.
    std::vector<int> blocks;
    std::vector<float> blockAmounts;

    void Clear();

    // Selects by the function's targets without amounts: first the enemies of the stage (every
    // slot that holds one, dead or alive), then the party slots that hold a living card. A member
    // is taken when it passes, or when a "CountSum" has set a needed count that the members left
    // can no longer make up otherwise. When nobody is taken, the values of the leading
    // "BlockElement"/"SpecialBlock" conditions become the block list and the answer is false.
    // The lists are emptied first. A function of kind 83 also looks at dead enemies when
    // counting.
    bool GetTarget2(_ST_SKILL_FUNC& function, ZQBattleSkill& battle);

    // The selection a function acts with: as GetTarget2 but looking only at living enemies (every
    // present one for kind 83), with an amount for each member taken: the function's amount at
    // the member's slot, or at the hit index of the function's first trigger condition when the
    // function has triggers, no when, and they hold for that member; a position past the list
    // takes the last amount. Each block code takes the amount at its position in its condition.
    // A function without amounts gives its members and blocks the amount 0.
    void GetTarget(_ST_SKILL_FUNC& function, ZQBattleSkill& battle);

 private:
    bool select(_ST_SKILL_FUNC& function, ZQBattleSkill& battle, bool withAmounts);
};
