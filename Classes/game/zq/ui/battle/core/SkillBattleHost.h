#pragma once
// What the skill engine's dynamics (instant functions, lasting effects, triggers and turn updates)
// need of the battle beyond the reads of BattleSkillQuery: the values it changes (party HP,
// strategy points, board limits, the move window) and the presentation steps it starts.
//
// Every presentation call takes the delay in seconds at which its animation starts and answers
// a time, as each call says: either the length of what it started (0 when nothing) or the time,
// counted from the same origin as the delay, at which it has finished. The battle layer
// implements it over its nodes and board; tests and tools implement it over plain values (a
// host that only records what it was asked). GL thread only; the host outlives the engine's
// use of it.

#include <vector>

#include "game/zq/ui/battle/core/BattleSkillQuery.h"
#include "game/zq/ui/battle/core/BuffIconSlots.h"

struct _ST_TARGET_LIST;

// What the layer's skill-death sequence says of one enemy it took over.
struct SkillDeathResult {
    bool boss = false;
    bool dropped = false;
};

class SkillBattleHost : public BattleSkillQuery {
 public:
    // Switches of the battle configuration: whether function-level triggers are tested.
    virtual bool checkTrigger() const = 0;

    virtual void setTeamHealPoints(int value) = 0;
    virtual void setStrategyPoints(int value) = 0;
    virtual void setStrategyAddMore(int value) = 0;
    virtual void setStrategyApplyMore(int value) = 0;
    // The board's limit counters at index colour - 1 (0 to 5; any other index reads 0 and writes
    // nothing), and the multi-clear rate.
    virtual int blockLimit(int index) const = 0;
    virtual int specialBlockLimit(int index) const = 0;
    virtual void setBlockLimit(int index, int value) = 0;
    virtual void setSpecialBlockLimit(int index, int value) = 0;
    virtual void SetMutilClearRate(float rate) = 0;
    // Adds seconds to the current move window.
    virtual void addMoveWindow(float seconds) = 0;
    // The summon id of the enemy record at a slot of the current stage (0 when none).
    virtual int stageSummonId(int slot) const = 0;

    // The layer's icon slots and icon lists.
    virtual BuffIconSlots& buffIcons() = 0;
    // Consumes the remove and run-out lists (removes icons, plays their ending).
    virtual void CreateBuff() = 0;

    // Presentation. Lengths unless said otherwise.
    virtual float PlayEffect_Sequence(float delay, int number) = 0;
    // "deBuffEffect1" at the party HP counter.
    virtual float PlayEffect_7(float delay, int number) = 0;
    // The party HP counter (or gauge) running from one value to another.
    virtual float RunTeamHPCounter(int from, int to, float delay) = 0;
    // Shows the party HP counter at a new maximum and value at once.
    virtual void SetTeamHPCounter(int teamMax, int hp) = 0;
    virtual float RunEnemyHPGauge(int slot, int from, int to, float delay) = 0;
    // Answers the end time (delay + length).
    virtual float ShowSkillBuff(int enemySlot, float delay, const char* effectName) = 0;
    virtual void SetEnemyAttackTurnCount(int slot, int value, float delay) = 0;
    virtual float SetAvatarSkillGauge(int slot, int counter, float delay) = 0;
    // Answers the new running delay.
    virtual float SetEnemySkillGauge(int slot, int turn, int maxTurn, float delay) = 0;
    virtual void ShowEnemySkillGauge(int slot, int on) = 0;
    virtual void ShowEnemyAttackTurn(int slot, bool on) = 0;
    virtual float ShowActiveSkillEffectTrigger(const _ST_TARGET_LIST& targets, int number, float delay) = 0;
    // Every block of colour fromColour becomes toColour (-1: drawn) with a special kind; answers
    // the new running delay.
    virtual float ChangeBlock(float delay, int fromColour, int toColour, int kind, int effect) = 0;
    virtual void ChangeLimitsBlock(int index, int amount) = 0;
    virtual void ChangeLimitsSpecialBlock(int index, int amount) = 0;
    virtual void SetTotalSecretPlanAni(int points, float delay) = 0;
    // Attacks; each answers the end time of what it started.
    virtual float AttackAvatarBySkill(int ownerSlot, const _ST_TARGET_LIST& targets, int amountType,
                                      float delay) = 0;
    virtual float AttackEnemyBySkill(int skillId, int ownerSlot, int enemySlot, int damage, float delay) = 0;
    virtual void PlaySkillSound(float delay, int index) = 0;
    // Enemy operations; each answers how far it moves the running delay.
    virtual float ResurrectionSkill(int slot, float delay, bool bySkill) = 0;
    virtual float SelfDestructSkill(int slot, float delay, bool bySkill) = 0;
    virtual float SummonsSkill(int slot, int enemyId, float delay, bool bySkill) = 0;
    // The enemy at slot died by a skill: its attack orb, drop and death callback after delay.
    virtual SkillDeathResult EnemySkillDeath(int slot, float delay) = 0;
    // The dispel's end callback (icon bar rebuilt from the tables, party refreshed), scheduled
    // after delay on an enemy's view (enemySlot 0 to 4) or on the party panel (-1).
    virtual void callback_RemoveSkill(int enemySlot, float delay) = 0;
};
