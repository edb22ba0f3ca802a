#pragma once
// Combat arithmetic of the puzzle battle: how cleared blocks become attack, heal and strategy
// points, which enemy a party member strikes, the damage of team hits, skill hits, enemy attacks
// and enemy skill strikes, the targeting order chosen by touch, the low-HP test and the drop
// counters. Engine-free: it works on the fighter states of ZQBattleSkill and reads or changes the
// rest of the battle through CombatHost. The battle layer owns one and forwards its operations.
//
// Every float rule here is deliberate (single or double precision, truncation toward zero): the
// core is compiled without contraction and fast-math so that the results match bit for bit.
// Float-to-int conversions saturate at the int range (NaN gives 0) instead of being undefined.
// GL thread only.

#include <array>
#include <cstdint>
#include <vector>

#include "game/zq/data/BattleRecords.h"
#include "game/zq/data/LiveSkillRecords.h"

class ZQBattleSkill;
struct _ST_TARGET_LIST;

// Colours of the board as combat reads them: 1 to 4 the attack colours (equal to the elements).
constexpr int kHealColour = 5;
constexpr int kStrategyColour = 6;
// Strategy points blocks may bring in one turn, and the battle's strategy point ceiling.
constexpr int kTurnStrategyLimit = 30;
constexpr int kTotalStrategyLimit = 500;

// Affinity step from an attacker of element a to a defender of element b: (b - a + 4) mod 4,
// always 0 to 3 (also for elements outside 1 to 4). 1 advantaged, 3 disadvantaged, 0 the same
// element, 2 the opposite one.
int AffinityStep(int attackerElement, int defenderElement);

// Truncation toward zero of a single- or double-precision value, saturated at the int range.
int TruncToInt(double value);

// Drop kinds of a killed enemy.
enum DropKind { kDropNone = 0, kDropSoul = 1, kDropCoins = 2, kDropSecretPlan = 3, kDropMaterial = 4 };

// One hit on an enemy, as the flight and impact show it.
struct _ST_ATTACKORB {
    int enemySlot = 0;
    int rawAttack = 0;
    int damage = 0;
    int hpBefore = 0;
    int hpAfter = 0;
    // The enemy's max HP as its stage record gives it.
    int maxHP = 0;
    int dropAmount = 0;
    int dropKind = kDropNone;
    int dropCardId = 0;
    int dropRank = 0;
    std::int16_t enemyElement = 0;
    // The enemy's element when the hit has no member card.
    std::int16_t attackerElement = 0;
    std::int16_t rankGroup = 0;
    bool killed = false;
    int step = 0;
};

// The drop of an enemy record: soul first, then coins, strategy card, material card.
void FillDrop(const _ST_BATTLE_ENEMY& enemy, _ST_ATTACKORB& hit);

// What combat reads and changes of the battle around it. The battle layer implements it over the
// battle data and its presentation; tests and tools over plain values.
class CombatHost {
 public:
    virtual ~CombatHost() = default;

    // Party HP (the one pool the party shares).
    virtual int teamHealPoints() const = 0;
    virtual void setTeamHealPoints(int value) = 0;
    // The battle's strategy point total and the per-run extra that skills set.
    virtual int strategyPoints() const = 0;
    virtual void setStrategyPoints(int value) = 0;
    virtual int strategyAddMore() const = 0;
    // The current stage's record; null when there is none.
    virtual const _ST_BATTLE_STAGE* currentStage() const = 0;
    // The "ZQRankGroup" of a card (0 when unknown).
    virtual int rankGroup(int cardId) const = 0;

    // Attack or defence triggers of the skill engine on copies of the two states; true when one
    // fired. The post step runs after the hit for each state whose check fired.
    virtual bool CheckTriggerSkill(_ST_SKILL_ATTRIBUTE* first, _ST_SKILL_ATTRIBUTE* second, bool firstDefends,
                                   std::vector<int>* applied) = 0;
    virtual void CheckTriggerPost(_ST_SKILL_ATTRIBUTE* teamMember, _ST_SKILL_ATTRIBUTE* enemy, bool teamSide) = 0;

    // Presentation of a hit's flight from party slot attackerSlot; answers its end time. The
    // headless answer is AttackFlightEndTime.
    virtual float FindAttackEnemyOrbMove(const _ST_ATTACKORB& hit, int attackerSlot, float delay, bool lockOn) = 0;
};

// End time of a hit's flight started at delay: plain hits end 0.2 s after their impact (0.3 s for
// an advantaged hit), a death 1.5 s after it, plus 1 for the boss of a boss stage and 1 for a
// drop; 0.4 s more for the caller's pacing.
float AttackFlightEndTime(const _ST_ATTACKORB& hit, float delay, bool bossOfBossStage);

// The motion a skill's hit on an enemy shows as its own cut-in instead of the lock-on marks (the
// kings' and the generals' attacks); null for every other skill.
const char* SkillHitCutIn(int skillId);

// The party's share of HP against its total max HP is low (at most 15 %): value / total in single
// precision, widened to double, compared with the double 0.15. A total of 0 is never low.
bool IsLowHealth(int value, float totalMaxHP);

// One orb that fed a party member: its attack value before and after the run.
struct MemberOrb {
    int slot = 0;
    int before = 0;
    int after = 0;
};

class BattleCombat {
 public:
    static constexpr int kSlots = 5;
    static constexpr int kColours = 6;

    BattleCombat(ZQBattleSkill& battle, CombatHost& host) : battle_(battle), host_(host) {}
    BattleCombat(const BattleCombat&) = delete;
    BattleCombat& operator=(const BattleCombat&) = delete;

    // Affinity rates by step (ZQBattleInfo's table).
    void SetIncompatibleRates(const std::array<float, 4>& rates) { rates_ = rates; }
    float getIncompatibleRate(int attackerElement, int defenderElement) const;

    // ---- Points from cleared blocks.
    // Attack points of one run of n cells for the member in slot (0 when the slot is outside 0 to
    // 4): the first three blocks of the member's colour in a move are worth AP / 3 each, every
    // further one AP / 10, the bonus AP / 10 a unit, all times the multi-clear multiplier.
    int UpdateAvatarAttackPoint(int slot, int cells, int bonus, int colour);
    // The same tiers over the party's summed RP (0 when negative), added to the heal points.
    void UpdateAvatarHealingPoint(int cells, int bonus);
    // Adds the strategy points of one run (at most 30 a turn, the total at most 500); returns the
    // new total.
    int UpdateSecretPlanPoint(int cells, int bonus);
    // Books the points of one cleared run of a colour: heal and strategy runs as above; an attack
    // colour feeds every member of that element in slot order, whose current attack value is
    // never left below 1 once fed. Answers the members fed, for their orbs.
    std::vector<MemberOrb> BookClearedRun(int colour, int cells, int bonus);
    // The heal points times the combo multiplier (truncated), as the combo step does.
    void ApplyComboToHealing();
    // Spends the heal points: the party HP rises by them up to the party's max HP, and they go back
    // to 0. Answers the new party HP.
    int SpendHealingPoints();
    // Per-move tables back to 0 (block counts, longest runs, attack-point sums).
    void ClearBlockDamage();

    // ---- Targeting.
    void InitTargetting();
    void SetTargettingRect(int slot, bool remove);
    // Clears an enemy's place in the targeting order; every later place moves up by one.
    void dropFromTargetting(int enemySlot);

    // ---- Team hits.
    // The enemy the member aims at: the touch target when it is below the stage's enemy count,
    // otherwise the living enemy with the best affinity (ties: lower level, then lower slot); -1
    // when no enemy lives.
    int FindAttackEnemy(const _ST_SKILL_ATTRIBUTE& attacker);
    // One team hit of party slot on enemy slot; still is the number of attackers after this one.
    // Moves the delay, tail and end references as the party attack step paces its hits. A touch
    // target already at HP 0 or below is dropped before the hit; a slot without a member or an
    // enemy slot outside the stage does nothing.
    void AttackEnemy(int slot, int enemySlot, int still, float& delay, float& tail, float& end);
    // The whole party attack step's hits: each member with a card and attack points of at least 1
    // in slot order strikes its target (every living enemy when its colour is in allAttack). A
    // member without a living target skips its hit. Answers the delay after the last hit.
    float AttackEnemies(const std::vector<int>& allAttack, float delay);
    // An instant skill attack of amount from party slot on an enemy; answers the flight's end
    // time, or the delay when nothing happened.
    float AttackEnemyBySkill(int skillId, int slot, int enemySlot, int amount, float delay);

    // ---- Enemies on the party.
    // One normal attack of the enemy in slot; answers the party HP after it.
    int EnemyAttackResult(int enemySlot);
    // An enemy skill strike on the party members of targets by amount kind; answers the total the
    // party lost. (The presentation adds 2.7 s.)
    int AttackAvatarBySkill(int enemySlot, const _ST_TARGET_LIST& targets, int kind);

    // ---- Drop counters.
    void UpdateGainCoin(const _ST_BATTLE_ENEMY& enemy);
    void ClearGainCoin();
    // What the death of a killed enemy adds when its drop arrives.
    void ReceiveDrop(const _ST_ATTACKORB& hit);

    // ---- Party gauge.
    // Sum of max HP over the party members with an element, in single precision.
    float TeamMaxHealthTotal() const;

    // The layer's combat fields.
    std::array<int, kSlots> blockCount{};
    int healBlockCount = 0;
    // Index colour - 1.
    std::array<int, kColours> longestRun{};
    std::array<int, kColours> longestAttackRun{};
    std::array<int, kSlots> attackPointSum{};
    int healPoints = 0;
    int turnStrategyPoints = 0;
    float multiClearMultiplier = 1.0f;
    float comboMultiplier = 1.0f;
    int advantagedHits = 0;
    int touchTarget = -1;
    std::array<int, kSlots> targettingOrder{};
    bool stageCleared = false;
    bool targetKilled = false;
    // Drop counters: coins (the score in the ranking zone), souls with strategy cards, materials.
    int gainCoins = 0;
    std::int16_t gainSouls = 0;
    std::int16_t gainMaterials = 0;

 private:
    int enemyCount() const;
    bool IsStageClear() const;
    const _ST_BATTLE_ENEMY* stageEnemy(int slot) const;
    // The four-tier formula of one run over base value v with p blocks before it.
    int tierPoints(float v, int p, int cells, int bonus) const;
    void raiseRun(std::array<int, kColours>& table, int colour, int cells);
    // A killed enemy leaves the targeting order.
    _ST_ATTACKORB makeHit(const _ST_SKILL_ATTRIBUTE& attacker, int enemySlot, int hpBefore, int hpAfter,
                          int rawAttack, int damage, bool killed) const;

    ZQBattleSkill& battle_;
    CombatHost& host_;
    std::array<float, 4> rates_{{1.0f, 1.0f, 1.0f, 1.0f}};
};
