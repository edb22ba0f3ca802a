#pragma once
// A battle for the combat tests: a skill engine with states written directly, and a host over
// plain values that records the hit flights it was asked to show.

#include <gtest/gtest.h>

#include <vector>

#include "game/zq/ui/battle/core/BattleCombat.h"
#include "game/zq/ui/battle/core/ZQBattleSkill.h"

namespace battle_combat_test {

class PlainCombatHost : public CombatHost {
 public:
    int teamHealPoints() const override { return hp; }
    void setTeamHealPoints(int value) override { hp = value; }
    int strategyPoints() const override { return strategy; }
    void setStrategyPoints(int value) override { strategy = value; }
    int strategyAddMore() const override { return addMore; }
    const _ST_BATTLE_STAGE* currentStage() const override { return &stage; }
    int rankGroup(int) const override { return 2; }
    bool CheckTriggerSkill(_ST_SKILL_ATTRIBUTE*, _ST_SKILL_ATTRIBUTE*, bool, std::vector<int>*) override {
        ++triggerChecks;
        return false;
    }
    void CheckTriggerPost(_ST_SKILL_ATTRIBUTE*, _ST_SKILL_ATTRIBUTE*, bool) override {}
    float FindAttackEnemyOrbMove(const _ST_ATTACKORB& hit, int, float delay, bool lockOn) override {
        hits.push_back(hit);
        lockOns.push_back(lockOn);
        return AttackFlightEndTime(hit, delay, false);
    }

    int hp = 0;
    int strategy = 0;
    int addMore = 0;
    int triggerChecks = 0;
    _ST_BATTLE_STAGE stage;
    std::vector<_ST_ATTACKORB> hits;
    std::vector<bool> lockOns;
};

// One battle: the skill engine's states, the host and the combat over them.
struct CombatWorld {
    CombatWorld() : combat(battle, host) {}
    CombatWorld(const CombatWorld&) = delete;
    CombatWorld& operator=(const CombatWorld&) = delete;

    _ST_SKILL_ATTRIBUTE& member(int slot, int element, int AP = 0) {
        _ST_SKILL_ATTRIBUTE& state = *battle.GetMyTeamAttribute(slot);
        state.memberId = 100 + slot;
        state.element = static_cast<std::int16_t>(element);
        state.AP = AP;
        return state;
    }
    // Enemies fill the stage from slot 0; the stage count follows the highest slot set.
    _ST_SKILL_ATTRIBUTE& enemy(int slot, int element, int HP, int level = 10) {
        _ST_SKILL_ATTRIBUTE& state = *battle.GetEnemyAttribute(slot);
        state.memberId = 200 + slot;
        state.element = static_cast<std::int16_t>(element);
        state.HP = HP;
        state.maxHP = HP;
        state.level = level;
        state.enemy = true;
        if (battle.GetEnemyCount() <= slot) battle.SetEnemyCount(slot + 1);
        if (host.stage.enemies.size() <= static_cast<std::size_t>(slot)) host.stage.enemies.resize(slot + 1);
        host.stage.enemies[static_cast<std::size_t>(slot)].maxHP = HP;
        return state;
    }

    ZQBattleSkill battle;
    PlainCombatHost host;
    BattleCombat combat;
};

class CombatTest : public ::testing::Test, public CombatWorld {};

}  // namespace battle_combat_test
