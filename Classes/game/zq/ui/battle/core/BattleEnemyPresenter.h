#pragma once
// The enemies' slice of the battle's presentation: their entry and places, the party's hits on
// them, their strikes on the party (normal and by skill), their counters, gauges and targeting
// marks, their skill banners and buffs, changes and deaths. The contract of every step is
// BattlePresenter's.

#include <array>

#include "game/zq/ui/battle/core/BattleCombat.h"
#include "game/zq/ui/battle/core/BattleEnemies.h"
#include "game/zq/ui/battle/core/SkillTargetList.h"

// One enemy hit on the party, as the view plays it after its delay.
struct EnemyAttackRecord {
    int slot = 0;
    // The party HP before and after the hit.
    int hpBefore = 0;
    int hpAfter = 0;
    int reloadedCounter = 0;
    int element = 0;
    int rankGroup = 0;
    float delay = 0.0f;
};

class BattleEnemyPresenter {
 public:
    virtual ~BattleEnemyPresenter() = default;

    // An enemy's appearance on its view, started after delay; answers the end time and adds to
    // extra the time its entry effect runs past it.
    virtual float ShowEnemyCreate(int slot, float delay, float& extra, bool isNew, int cardId) = 0;
    // The living enemies slide to their places; answers the end time.
    virtual float EnemyReposition(const EnemyLayout& layout, float delay) = 0;
    // An enemy's skill banner; its length.
    virtual float EnemySkillBanner(int slot, int skillId, float delay) = 0;
    // An orb's flight and hit; answers its end time (AttackFlightEndTime for the plain timing).
    virtual float AttackOrb(const _ST_ATTACKORB& hit, int attackerSlot, float delay, bool lockOn) = 0;
    // One enemy hit on the party, played after the record's delay.
    virtual void EnemyAttack(const EnemyAttackRecord& record) = 0;
    virtual void EnemyAttackTurn(int slot, int counter) = 0;
    // The targeting marks of the enemies for their order (0 not chosen, 1 the target, 2 the one
    // chosen before it, ...); all 0 takes every mark away.
    virtual void ShowTargetting(const std::array<int, 5>& order) = 0;

    // The skill engine's steps on the enemies' side (the same contracts as SkillBattleHost's).
    virtual float RunEnemyHPGauge(int slot, int from, int to, float delay) = 0;
    virtual float ShowSkillBuff(int enemySlot, float delay, const char* effectName) = 0;
    virtual void SetEnemyAttackTurnCount(int slot, int value, float delay) = 0;
    virtual float SetEnemySkillGauge(int slot, int turn, int maxTurn, float delay) = 0;
    virtual void ShowEnemySkillGauge(int slot, int on) = 0;
    virtual void ShowEnemyAttackTurn(int slot, bool on) = 0;
    virtual float AttackAvatarBySkill(int ownerSlot, const _ST_TARGET_LIST& targets, int amountType,
                                      float delay) = 0;
    virtual float AttackEnemyBySkill(int skillId, int ownerSlot, int enemySlot, int damage, float delay) = 0;
    virtual float EnemyChange(int slot, float delay, int enemyId) = 0;
    virtual float EnemySkillDeath(int slot, float delay) = 0;
};
