/*
 * Turns a condition text such as All:1 into the list of members it selects, in a battle that
 * starts the same way for each test. The constructor fills the query with records, hands it to the
 * engine and lets the engine set up its slots. select() then builds a function from the text,
 * works out its targets against the engine and returns them as one string to compare. Tests that
 * depend on chance call rolls() first, because the query is built on the scripted random source.
 */
#pragma once
// A small battle for the skill engine tests: five party members and three enemies (the middle
// one dead), set up through the engine's own resets from plain records.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "game/zq/SkillUniqueCounters.h"
#include "game/zq/ui/battle/core/PlainBattleSkillQuery.h"
#include "game/zq/ui/battle/core/SkillTargetList.h"
#include "game/zq/ui/battle/core/ZQBattleSkill.h"

namespace battle_skills_test {

inline SkillMemberRecord member(int id, int element, int maxHP) {
    SkillMemberRecord record;
    record.id = id;
    record.element = element;
    record.maxHP = maxHP;
    record.level = 10 + id % 10;
    record.rank = 3;
    record.genderCode = 1;
    record.maxSkillTurn = 4;
    record.maxAttackTurn = 2;
    return record;
}

// "team 0,1 | enemies 2": what a selection chose.
inline std::string chosen(const _ST_TARGET_LIST& list) {
    std::ostringstream out;
    out << "team";
    for (std::size_t i = 0; i < list.myTeam.size(); ++i) out << (i ? "," : " ") << list.myTeam[i];
    out << " | enemies";
    for (std::size_t i = 0; i < list.enemies.size(); ++i) out << (i ? "," : " ") << list.enemies[i];
    return out.str();
}

class SkillBattle : public ::testing::Test {
 protected:
    SkillBattle() : query(random) {
        // These counters are shared by the whole process, so they go back to 0 or their values
        // would depend on the tests run before.
        CSkillUnique::Instance() = 0;
        CFuncUnique::Instance() = 0;
        for (int slot = 0; slot < 5; ++slot) query.team[slot] = member(101 + slot, slot % 4 + 1, 100);
        for (int slot = 0; slot < 3; ++slot) query.enemies[slot] = member(201 + slot, slot + 1, 1000);
        engine.SetBattleLayer(&query);
        for (int slot = 0; slot < 5; ++slot) engine.SetupMyTeamMember(slot);
        engine.SetEnemyCount(3);
        for (int slot = 0; slot < 5; ++slot) engine.SetupEnemyMember(slot);
        engine.GetEnemyAttribute(1)->HP = 0;
        // Five members of 100 max HP: the party starts at its full 500.
        query.teamHeal = 500;
    }

    _ST_SKILL_ATTRIBUTE& team(int slot) { return *engine.GetMyTeamAttribute(slot); }
    _ST_SKILL_ATTRIBUTE& enemy(int slot) { return *engine.GetEnemyAttribute(slot); }

    // A function aimed by targets, owned by a party member (or an enemy) of ownerSlot.
    static _ST_SKILL_FUNC function(const std::string& targets, int ownerSlot = 0, bool ownerIsEnemy = false) {
        _ST_SKILL_FUNC f;
        appendSkillConditions(targets, f.targets);
        f.ownerSlot = ownerSlot;
        f.enemy = ownerIsEnemy;
        return f;
    }

    std::string select(const std::string& targets, int ownerSlot = 0, bool ownerIsEnemy = false) {
        _ST_SKILL_FUNC f = function(targets, ownerSlot, ownerIsEnemy);
        _ST_TARGET_LIST list;
        list.GetTarget(f, engine);
        return chosen(list);
    }

    void rolls(const std::vector<int>& percent) { random = ScriptedBattleRandom::percentRolls(percent); }

    // The query is built from random, so random must stay declared before it; the engine is given
    // the query's address and, being last, is destroyed first.
    ScriptedBattleRandom random;
    PlainBattleSkillQuery query;
    ZQBattleSkill engine;
};

}  // namespace battle_skills_test
