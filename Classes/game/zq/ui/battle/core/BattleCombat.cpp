/*
 * Turns cleared runs into attack, heal and strategy points, then settles the hits of both sides on
 * HP. Runs booked through BookClearedRun raise each member's currentSkillDamage, which
 * AttackEnemies later spends one attacker at a time through AttackEnemy. Skill hits and enemy
 * strikes have their own entry points, but both team paths build their hit record with makeHit and
 * hand it to the host, whose answer paces them. Party HP and the strategy total live in the host
 * and fighter states in ZQBattleSkill, so order matters: block counts must still hold the move's
 * earlier runs when a new run is booked, and ClearBlockDamage starts the next move.
 */
#include "game/zq/ui/battle/core/BattleCombat.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/zq/ui/battle/core/SkillTargetList.h"
#include "game/zq/ui/battle/core/ZQBattleSkill.h"

namespace {

// Sums are made in 64 bits and narrowed here, so an oversized value stops at the int limit instead
// of wrapping to the other sign.
int clampToInt(long long value) {
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

int addClamped(int a, long long b) { return clampToInt(static_cast<long long>(a) + b); }

// Only the upper end is clamped, which is enough for the drop counters that add 1 at a time: 32767
// plus 1 stays 32767.
std::int16_t addClamped16(std::int16_t a, int b) {
    long long sum = static_cast<long long>(a) + b;
    if (sum > std::numeric_limits<std::int16_t>::max()) return std::numeric_limits<std::int16_t>::max();
    return static_cast<std::int16_t>(sum);
}

bool hasOwnCutIn(int skillId) { return SkillHitCutIn(skillId) != nullptr; }

}  // namespace

// Attacker 4 on defender 1 gives (1 - 4 + 4) % 4 = 1, so the cycle closes from 4 back to 1; the
// reverse pairing gives 7 % 4 = 3.
int AffinityStep(int attackerElement, int defenderElement) {
    long long step = (static_cast<long long>(defenderElement) - attackerElement + 4) % 4;
    // The remainder keeps the sign of its left operand, so elements outside 1 to 4 can leave it
    // negative: attacker 10 on defender 1 gives -5 % 4 = -1, moved to 3. Callers index four-entry
    // tables with the result and rely on this.
    if (step < 0) step += 4;
    return static_cast<int>(step);
}

// The range is tested before the cast because casting NaN or an out-of-range double to int is
// undefined behaviour.
int TruncToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<int>::max();
    if (value <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// The hit carries a single drop, so the order of the tests decides when a record has several: one
// with both a soul and coins shows the soul only. The card id stays set for every kind except
// none.
void FillDrop(const _ST_BATTLE_ENEMY& enemy, _ST_ATTACKORB& hit) {
    hit.dropAmount = 0;
    hit.dropCardId = enemy.dropCardId;
    hit.dropRank = 0;
    if (enemy.soulDrop != 0) {
        hit.dropKind = kDropSoul;
        hit.dropRank = enemy.dropRank;
    } else if (enemy.clearGameMoney >= 1) {
        hit.dropKind = kDropCoins;
        hit.dropAmount = enemy.clearGameMoney;
    } else if (enemy.hiddenCardDrop != 0) {
        hit.dropKind = kDropSecretPlan;
    } else if (enemy.materialDrop != 0) {
        hit.dropKind = kDropMaterial;
    } else {
        hit.dropKind = kDropNone;
        hit.dropCardId = 0;
    }
}

// With delay 0 a plain hit ends at 0.2 + 0.2 + 0.4 = 0.8 and an advantaged one at 0.9. A killed
// stage boss with a drop ends at 0.2 + 1.5 + 1 + 1 + 0.4 = 4.1.
float AttackFlightEndTime(const _ST_ATTACKORB& hit, float delay, bool bossOfBossStage) {
    float impact = delay + 0.2f;
    float end = impact + 0.2f;
    // Both conditions are needed: a hit that leaves 0 HP but has its kill flag held back is timed
    // as an ordinary hit.
    if (hit.killed && hit.hpAfter < 1) {
        end = impact + 1.5f;
        if (bossOfBossStage) end += 1.0f;
        if (hit.dropKind != kDropNone) end += 1.0f;
    } else if (hit.step == 1) {
        end = impact + 0.3f;
    }
    return end + 0.4f;
}

bool IsLowHealth(int value, float totalMaxHP) {
    // A total of 0 (or not a number) makes the share meaningless: never low.
    if (!(totalMaxHP != 0.0f) || std::isnan(totalMaxHP)) return false;
    float share = static_cast<float>(value) / totalMaxHP;
    // The widening decides the border case: 150 of 1000 is 0.15 in single precision, which widens
    // to slightly more than the double 0.15 and so is not low, while 149 of 1000 is.
    return static_cast<double>(share) <= 0.15;
}

float BattleCombat::getIncompatibleRate(int attackerElement, int defenderElement) const {
    return rates_[static_cast<std::size_t>(AffinityStep(attackerElement, defenderElement))];
}

int BattleCombat::enemyCount() const { return battle_.GetEnemyCount(); }

// A null slot counts as not living, and a stage with no enemies is clear. AttackEnemy depends on
// the dead enemy's HP being written before it asks.
bool BattleCombat::IsStageClear() const {
    for (int slot = 0; slot < enemyCount(); ++slot) {
        const _ST_SKILL_ATTRIBUTE* enemy = battle_.GetEnemyAttribute(slot);
        if (enemy != nullptr && enemy->HP > 0) return false;
    }
    return true;
}

// Null covers both no current stage and a slot outside its enemy list, so makeHit can fall back on
// the fighter state.
const _ST_BATTLE_ENEMY* BattleCombat::stageEnemy(int slot) const {
    const _ST_BATTLE_STAGE* stage = host_.currentStage();
    if (stage == nullptr || slot < 0 || slot >= static_cast<int>(stage->enemies.size())) return nullptr;
    return &stage->enemies[static_cast<std::size_t>(slot)];
}

// ---- Points from cleared blocks.

int BattleCombat::tierPoints(float v, int p, int cells, int bonus) const {
    // p is the number of blocks counted before this run and e the number after it; the pair
    // decides how much of the run falls within the first three. For v = 90 and multiplier 1, three
    // cells from p = 0 give 90, three from p = 3 give 27, and three from p = 2 give 30 + 18 = 48.
    const float m = multiClearMultiplier;
    const int e = p + cells;
    int points;
    if (p > 2) {
        points = TruncToInt(static_cast<double>(v) * 0.1 * static_cast<double>(cells) * static_cast<double>(m));
    } else if (e <= 3) {
        points = TruncToInt(v / 3.0f * static_cast<float>(cells) * m);
    } else {
        // The part at a third is truncated before the tenths are added, and that can change the
        // result. With v = 25, p = 1 and three cells, 16.67 becomes 16, plus 2.5 is 18.5, so 18;
        // without this step it would be 19.
        int firstThree = TruncToInt(v / 3.0f * static_cast<float>(3 - p) * m);
        points = TruncToInt(static_cast<double>(firstThree) +
                            static_cast<double>(v) * 0.1 * static_cast<double>(e - 3) * static_cast<double>(m));
    }
    if (bonus != 0) {
        // The bonus is added to points already truncated and the sum is truncated again, so
        // merging this with the branches above could shift results by one.
        points = TruncToInt(static_cast<double>(points) +
                            static_cast<double>(v) * 0.1 * static_cast<double>(bonus) * static_cast<double>(m));
    }
    return points;
}

void BattleCombat::raiseRun(std::array<int, kColours>& table, int colour, int cells) {
    // Colour is 1-based while the table is 0-based; a colour outside 1 to 6 is ignored rather than
    // written out of bounds.
    if (colour < 1 || colour > kColours) return;
    int& run = table[static_cast<std::size_t>(colour - 1)];
    run = std::max(run, cells);
}

int BattleCombat::UpdateAvatarAttackPoint(int slot, int cells, int bonus, int colour) {
    const _ST_SKILL_ATTRIBUTE* member = battle_.GetMyTeamAttribute(slot);
    if (member == nullptr) return 0;
    // A negative cell count would lower the block count and take points away, so it is treated as
    // an empty run.
    cells = std::max(cells, 0);
    const std::size_t index = static_cast<std::size_t>(slot);
    // The count is read before this run is added to it, because tierPoints needs the blocks that
    // came earlier. After a run of two, the next run starts at p = 2 and only its first cell earns
    // the full third.
    const int p = blockCount[index];
    int points = tierPoints(static_cast<float>(member->AP), p, cells, bonus);
    raiseRun(longestRun, colour, cells);
    raiseRun(longestAttackRun, colour, cells);
    blockCount[index] = addClamped(p, cells);
    attackPointSum[index] = addClamped(attackPointSum[index], points);
    return points;
}

// The whole party shares one tier counter, healBlockCount, so the first three heal blocks of a
// move earn the higher rate once, not once for each member.
void BattleCombat::UpdateAvatarHealingPoint(int cells, int bonus) {
    cells = std::max(cells, 0);
    long long recovery = 0;
    for (int slot = 0; slot < kSlots; ++slot) {
        const _ST_SKILL_ATTRIBUTE* member = battle_.GetMyTeamAttribute(slot);
        if (member != nullptr) recovery += member->RP;
    }
    float r = recovery < 0 ? 0.0f : static_cast<float>(recovery);
    int points = tierPoints(r, healBlockCount, cells, bonus);
    healPoints = addClamped(healPoints, points);
    healBlockCount = addClamped(healBlockCount, cells);
    raiseRun(longestRun, kHealColour, cells);
}

int BattleCombat::UpdateSecretPlanPoint(int cells, int bonus) {
    raiseRun(longestRun, kStrategyColour, cells);
    int total = host_.strategyPoints();
    // At the ceiling the run leaves the turn counter untouched as well.
    if (total >= kTotalStrategyLimit) return total;
    const long long runPoints = static_cast<long long>(cells) + bonus + host_.strategyAddMore();
    const int t = turnStrategyPoints;
    long long gain = 0;
    if (t < kTurnStrategyLimit) {
        // The turn counter stores the uncapped sum, and only the gain is cut. With 28 points this
        // turn, a run worth 5 stores 33 but brings 2; from then on the counter is at or above 30
        // and further runs in the turn bring nothing.
        const long long g = runPoints + t;
        turnStrategyPoints = clampToInt(g);
        gain = g < kTurnStrategyLimit ? runPoints : kTurnStrategyLimit - t;
    }
    total = clampToInt(std::min<long long>(static_cast<long long>(total) + gain, kTotalStrategyLimit));
    host_.setStrategyPoints(total);
    return total;
}

// Only attack colours produce orbs; heal and strategy runs change their totals and answer an empty
// list. A colour outside 1 to 6 books nothing.
std::vector<MemberOrb> BattleCombat::BookClearedRun(int colour, int cells, int bonus) {
    std::vector<MemberOrb> orbs;
    if (colour == kHealColour) {
        UpdateAvatarHealingPoint(cells, bonus);
        return orbs;
    }
    if (colour == kStrategyColour) {
        UpdateSecretPlanPoint(cells, bonus);
        return orbs;
    }
    if (colour < 1 || colour > 4) return orbs;
    for (int slot = 0; slot < kSlots; ++slot) {
        _ST_SKILL_ATTRIBUTE* member = battle_.GetMyTeamAttribute(slot);
        if (member == nullptr || member->memberId <= 0 || member->element != colour) continue;
        MemberOrb orb;
        orb.slot = slot;
        orb.before = member->currentSkillDamage;
        int points = UpdateAvatarAttackPoint(slot, cells, bonus, colour);
        // AttackEnemies picks only members with a value of at least 1, so this floor lets a fed
        // member strike even when its points truncate to 0, as with AP 2 and a single cell.
        member->currentSkillDamage = std::max(addClamped(member->currentSkillDamage, points), 1);
        orb.after = member->currentSkillDamage;
        orbs.push_back(orb);
    }
    return orbs;
}

void BattleCombat::ApplyComboToHealing() {
    // This multiplies the stored points in place, so it belongs once per combo and before
    // SpendHealingPoints, which empties them.
    healPoints = TruncToInt(static_cast<float>(healPoints) * comboMultiplier);
}

int BattleCombat::SpendHealingPoints() {
    int hp = host_.teamHealPoints();
    const int max = battle_.GetMyeamMaxHP();
    // At or above the maximum the HP is left as it is, never cut down to it. The heal points are
    // zeroed below in either case, so any excess is lost and does not carry over.
    if (healPoints > 0 && hp < max) {
        hp = clampToInt(std::min<long long>(static_cast<long long>(hp) + healPoints, max));
        host_.setTeamHealPoints(hp);
    }
    healPoints = 0;
    return hp;
}

// Attack values, heal points and the turn's strategy counter are not touched here; they outlast
// the per-move tables.
void BattleCombat::ClearBlockDamage() {
    blockCount.fill(0);
    healBlockCount = 0;
    longestRun.fill(0);
    longestAttackRun.fill(0);
    attackPointSum.fill(0);
}

// ---- Targeting.

void BattleCombat::InitTargetting() {
    targettingOrder.fill(0);
    touchTarget = -1;
}

// A rank of 0 means not chosen, 1 is the current target, and higher ranks are earlier choices.
// Chosen ranks stay consecutive from 1, and touchTarget mirrors the slot of rank 1.
void BattleCombat::SetTargettingRect(int slot, bool remove) {
    if (slot < 0 || slot >= kSlots) return;
    const int r = targettingOrder[static_cast<std::size_t>(slot)];
    if (remove) {
        dropFromTargetting(slot);
        return;
    }
    if (r == 1) {
        // Touching the current target again clears every choice.
        InitTargetting();
        return;
    }
    for (int other = 0; other < kSlots; ++other) {
        int& order = targettingOrder[static_cast<std::size_t>(other)];
        if (other == slot || order == 0) continue;
        // Only ranks ahead of the touched slot's old place move back, which keeps the sequence
        // without gaps. With slot 0 at rank 1 and slot 2 at rank 2, touching slot 2 swaps them; a
        // newly chosen slot pushes every other choice back by one.
        if (r == 0 || order < r) ++order;
    }
    targettingOrder[static_cast<std::size_t>(slot)] = 1;
    touchTarget = slot;
}

// The slot is used as an index without a check, so callers must pass 0 to 4.
void BattleCombat::dropFromTargetting(int enemySlot) {
    const int r = targettingOrder[static_cast<std::size_t>(enemySlot)];
    targettingOrder[static_cast<std::size_t>(enemySlot)] = 0;
    touchTarget = -1;
    for (int slot = 0; slot < kSlots; ++slot) {
        int& order = targettingOrder[static_cast<std::size_t>(slot)];
        // The r > 0 test keeps an enemy that was never chosen from pulling the other ranks down.
        // Closing the gap first lets the next line find the new rank 1: dropping rank 1 of 1, 2, 3
        // makes the old 2 the target.
        if (r > 0 && order > r) --order;
        if (order == 1) touchTarget = slot;
    }
}

// ---- Team hits.

int BattleCombat::FindAttackEnemy(const _ST_SKILL_ATTRIBUTE& attacker) {
    // The touch target first; one already dead leaves the order and the next earlier choice is
    // tried (each pass removes one, so this ends).
    while (touchTarget >= 0) {
        // A target beyond this stage's enemies is forgotten, but the ranks stay as they are; the
        // choice then falls to affinity.
        if (touchTarget >= enemyCount()) {
            touchTarget = -1;
            break;
        }
        const _ST_SKILL_ATTRIBUTE* target = battle_.GetEnemyAttribute(touchTarget);
        if (target != nullptr && target->HP > 0) return touchTarget;
        dropFromTargetting(touchTarget);
        targetKilled = true;
    }
    // Indexed by affinity step: advantaged ranks 2, the same and the opposite element share 1, and
    // disadvantaged ranks 0.
    static constexpr int kRankByStep[4] = {1, 2, 1, 0};
    int choice = -1;
    int choiceRank = 0;
    for (int slot = 0; slot < enemyCount(); ++slot) {
        const _ST_SKILL_ATTRIBUTE* enemy = battle_.GetEnemyAttribute(slot);
        if (enemy == nullptr || enemy->HP <= 0) continue;
        const int rank = kRankByStep[AffinityStep(attacker.element, enemy->element)];
        if (choice < 0) {
            choice = slot;
            choiceRank = rank;
            continue;
        }
        const _ST_SKILL_ATTRIBUTE* chosen = battle_.GetEnemyAttribute(choice);
        bool replace = false;
        if (enemy->element != chosen->element && rank > choiceRank) {
            replace = true;
        } else if ((enemy->element == chosen->element || rank == choiceRank) && enemy->level < chosen->level) {
            replace = true;
        }
        if (replace) {
            choice = slot;
            choiceRank = rank;
        }
    }
    return choice;
}

_ST_ATTACKORB BattleCombat::makeHit(const _ST_SKILL_ATTRIBUTE& attacker, int enemySlot, int hpBefore, int hpAfter,
                                    int rawAttack, int damage, bool killed) const {
    const _ST_SKILL_ATTRIBUTE* enemy = battle_.GetEnemyAttribute(enemySlot);
    _ST_ATTACKORB hit;
    hit.enemySlot = enemySlot;
    hit.rawAttack = rawAttack;
    hit.damage = damage;
    hit.hpBefore = hpBefore;
    hit.hpAfter = hpAfter;
    hit.enemyElement = enemy != nullptr ? enemy->element : 0;
    hit.maxHP = enemy != nullptr ? enemy->maxHP : 0;
    if (const _ST_BATTLE_ENEMY* record = stageEnemy(enemySlot)) {
        hit.maxHP = record->maxHP;
        // The drop is filled in for every hit, fatal or not; it is the killed flag that tells
        // whether the enemy died with this one.
        FillDrop(*record, hit);
    }
    hit.attackerElement = attacker.memberId > 0 ? attacker.element : hit.enemyElement;
    hit.rankGroup = static_cast<std::int16_t>(host_.rankGroup(attacker.memberId));
    hit.killed = killed;
    hit.step = AffinityStep(attacker.element, hit.enemyElement);
    return hit;
}

void BattleCombat::AttackEnemy(int slot, int enemySlot, int still, float& delay, float& tail, float& end) {
    _ST_SKILL_ATTRIBUTE* attacker = battle_.GetMyTeamAttribute(slot);
    _ST_SKILL_ATTRIBUTE* enemy = battle_.GetEnemyAttribute(enemySlot);
    if (attacker == nullptr || enemy == nullptr || enemySlot >= enemyCount()) return;

    const int step = AffinityStep(attacker->element, enemy->element);
    if (step == 1) ++advantagedHits;

    // Triggers work on copies, so what they change in defence, rates or blocking flags counts for
    // this hit only and does not stay on the fighters.
    _ST_SKILL_ATTRIBUTE attackerCopy = *attacker;
    _ST_SKILL_ATTRIBUTE enemyCopy = *enemy;
    const bool triggered = host_.CheckTriggerSkill(&attackerCopy, &enemyCopy, false, nullptr);

    const float attack = static_cast<float>(attacker->currentSkillDamage) * attacker->attackRate * comboMultiplier;
    const int rawAttack = TruncToInt(attack);
    const int hpBefore = enemy->HP;
    int hpAfter = hpBefore;
    int damage = 0;
    bool kill = false;
    if (!enemyCopy.invincible && !attackerCopy.passiveAttack) {
        const float rate = getIncompatibleRate(attacker->element, enemy->element);
        // Defence comes off before the rates apply. An attack of 150 on DP 30 with damage rate 1
        // and affinity rate 2 gives (150 - 30) * 2 = 240.
        damage = TruncToInt((attack - static_cast<float>(enemyCopy.DP)) * attackerCopy.damageRate * rate);
        if (damage < 1) damage = 1;
        // This comes after the minimum of 1 on purpose of order: an enemy guarded by element takes
        // exactly 0 from a hit that is not advantaged.
        if (step != 1 && enemyCopy.elementAttack) damage = 0;
        hpAfter = clampToInt(static_cast<long long>(enemy->HP) - damage);
        // The post step runs while enemy->HP still holds the value before the hit, and only when
        // the hit was not blocked; HP is then set from hpAfter.
        if (triggered) host_.CheckTriggerPost(attacker, enemy, false);
        if (hpAfter <= 0) {
            hpAfter = 0;
            kill = true;
            // Only the current target leaves the order here. A dead enemy with a later rank stays
            // listed until it becomes the target, and FindAttackEnemy drops it then.
            if (!stageCleared && enemySlot == touchTarget) {
                SetTargettingRect(enemySlot, true);
                targetKilled = true;
            }
        }
        enemy->HP = hpAfter;
    }
    // HP actually lost is booked, not the damage rolled: 80 damage on 50 HP counts as 50, and a
    // strike on an enemy already at 0 counts as 0.
    const long long taken = static_cast<long long>(hpBefore) - hpAfter;
    attacker->skillDamage = addClamped(attacker->skillDamage, taken);
    enemy->skillDamaged = addClamped(enemy->skillDamaged, taken);

    bool shownKill = kill;
    if (kill && IsStageClear()) {
        stageCleared = true;
        // The last attacker's hit carries the death.
        if (still > 0) shownKill = false;
    }
    _ST_ATTACKORB hit = makeHit(*attacker, enemySlot, hpBefore, hpAfter, rawAttack, damage, shownKill);
    const float flightEnd = host_.FindAttackEnemyOrbMove(hit, slot, delay, true);
    delay += 0.2f;
    end = delay;
    // tail is the longest time a flight runs past the start of the next hit, and only the last
    // attacker adds it to the delay. Two plain hits from 0 with flights of 0.8: the first leaves
    // delay 0.2 and tail 0.6, the second delay 0.4, and the step ends at 1.0.
    tail = std::max(tail, flightEnd - delay);
    if (still == 0) delay += tail;
}

float BattleCombat::AttackEnemies(const std::vector<int>& allAttack, float delay) {
    std::vector<int> attackers;
    for (int slot = 0; slot < kSlots; ++slot) {
        const _ST_SKILL_ATTRIBUTE* member = battle_.GetMyTeamAttribute(slot);
        if (member != nullptr && member->memberId > 0 && member->currentSkillDamage >= 1) attackers.push_back(slot);
    }
    // The highest living slot is fixed before any hit. A member that strikes everyone passes its
    // real remaining count only there and 1 elsewhere, so the tail is not added between the
    // enemies of one sweep.
    int last = -1;
    for (int slot = 0; slot < enemyCount(); ++slot) {
        const _ST_SKILL_ATTRIBUTE* enemy = battle_.GetEnemyAttribute(slot);
        if (enemy != nullptr && enemy->HP > 0) last = slot;
    }
    float tail = 0.0f;
    float end = 0.0f;
    int previousTarget = -1;
    int remaining = static_cast<int>(attackers.size());
    for (int slot : attackers) {
        // Counted down before use, so the final attacker passes 0, the value that shows the
        // stage's last death and adds the tail.
        --remaining;
        const _ST_SKILL_ATTRIBUTE* member = battle_.GetMyTeamAttribute(slot);
        const bool hitsAll = std::find(allAttack.begin(), allAttack.end(), member->element) != allAttack.end();
        if (hitsAll) {
            for (int enemySlot = 0; enemySlot < enemyCount(); ++enemySlot) {
                const _ST_SKILL_ATTRIBUTE* enemy = battle_.GetEnemyAttribute(enemySlot);
                if (enemy == nullptr || enemy->memberId <= 0 || enemy->HP <= 0) continue;
                AttackEnemy(slot, enemySlot, enemySlot == last ? remaining : 1, delay, tail, end);
            }
            continue;
        }
        int target = FindAttackEnemy(*member);
        if (target < 0) {
            // Nobody left alive: strike the enemy the member before struck (its hit books 0 and
            // shows the death); with no such enemy the hit is skipped.
            stageCleared = true;
            target = previousTarget;
            if (target < 0) continue;
        }
        AttackEnemy(slot, target, remaining, delay, tail, end);
        previousTarget = target;
    }
    return delay;
}

const char* SkillHitCutIn(int skillId) {
    if (skillId >= 1057 && skillId <= 1065) return "ZQ_EFF_KingsAttack";
    if (skillId >= 1088 && skillId <= 1096) return "ZQ_EFF_GeneralsAttack";
    return nullptr;
}

float BattleCombat::AttackEnemyBySkill(int skillId, int slot, int enemySlot, int amount, float delay) {
    // Skills with a cut-in of their own ask the host for a flight without lock-on.
    const bool lockOn = !hasOwnCutIn(skillId);
    _ST_SKILL_ATTRIBUTE* member = battle_.GetMyTeamAttribute(slot);
    _ST_SKILL_ATTRIBUTE* enemy = battle_.GetEnemyAttribute(enemySlot);
    if (member == nullptr || enemy == nullptr || member->element <= 0 || enemy->HP <= 0) return delay;

    const int step = AffinityStep(member->element, enemy->element);
    int base = TruncToInt(static_cast<float>(amount) * getIncompatibleRate(member->element, enemy->element));
    if ((step != 1 && member->elementAttack) || enemy->invincible || member->passiveAttack) base = 0;
    // Unlike a normal team hit, defence comes off after the affinity rate: amount 100 at rate 2
    // against DP 30 gives 170, where subtracting first would give 140.
    int damage = clampToInt(static_cast<long long>(base) - enemy->DP);
    if (damage < 1) damage = 1;
    const int hpBefore = enemy->HP;
    int hpAfter = clampToInt(static_cast<long long>(hpBefore) - damage);
    if (hpAfter <= 0) {
        hpAfter = 0;
        if (enemySlot == touchTarget) {
            SetTargettingRect(enemySlot, true);
            targetKilled = true;
        } else if (targettingOrder[static_cast<std::size_t>(enemySlot)] > 0) {
            dropFromTargetting(enemySlot);
        }
        // The damage bookkeeping of a killing skill hit: the member's attack value becomes the HP
        // the enemy had, booked as taken on both sides.
        const int had = hpBefore - hpAfter;
        member->currentSkillDamage = had;
        member->skillDamaged = addClamped(member->skillDamaged, had);
        enemy->skillDamaged = addClamped(enemy->skillDamaged, had);
    }
    enemy->HP = hpAfter;
    // The killed flag is passed as false even when HP reached 0; hpAfter still tells the host the
    // outcome.
    _ST_ATTACKORB hit = makeHit(*member, enemySlot, hpBefore, hpAfter, amount, damage, false);
    return host_.FindAttackEnemyOrbMove(hit, slot, delay, lockOn);
}

// ---- Enemies on the party.

int BattleCombat::EnemyAttackResult(int enemySlot) {
    _ST_SKILL_ATTRIBUTE* enemy = battle_.GetEnemyAttribute(enemySlot);
    if (enemy == nullptr) return host_.teamHealPoints();
    _ST_SKILL_ATTRIBUTE enemyCopy = *enemy;
    std::array<_ST_SKILL_ATTRIBUTE, kSlots> memberCopies;
    std::array<bool, kSlots> triggered{};
    std::vector<int> applied;
    for (int slot = 0; slot < kSlots; ++slot) {
        // Every slot is dereferenced without a null test, so the battle must supply a state for
        // all five, with memberId 0 or below for an empty place.
        memberCopies[static_cast<std::size_t>(slot)] = *battle_.GetMyTeamAttribute(slot);
        triggered[static_cast<std::size_t>(slot)] =
            host_.CheckTriggerSkill(&memberCopies[static_cast<std::size_t>(slot)], &enemyCopy, true, &applied);
    }
    long long defence = 0;
    // The party is shielded only if every member counted is invincible. It starts true, so when no
    // member is counted the attack does nothing.
    bool shielded = true;
    for (int slot = 0; slot < kSlots; ++slot) {
        const _ST_SKILL_ATTRIBUTE& copy = memberCopies[static_cast<std::size_t>(slot)];
        if (copy.memberId <= 0) continue;
        // The member's step as the defender.
        const int step = AffinityStep(enemyCopy.element, copy.element);
        // A member guarded by element against a step other than 1 is left out entirely: it adds no
        // defence and does not affect the shield.
        if (step != 1 && copy.elementAttack) continue;
        defence += copy.DP;
        shielded = shielded && copy.invincible;
    }
    const int before = host_.teamHealPoints();
    long long after = before;
    if (!shielded && !enemyCopy.passiveAttack) {
        const float attack = static_cast<float>(enemyCopy.AP) * enemyCopy.attackRate;
        // The defence of all counted members is summed against one attack: 100 against DP 10 and
        // 20 gives 70, off the shared pool.
        int damage = TruncToInt((attack - static_cast<float>(defence)) * enemyCopy.damageRate);
        if (damage < 1) damage = 1;
        after = static_cast<long long>(before) - damage;
    }
    const int hp = clampToInt(std::max<long long>(after, 0));
    host_.setTeamHealPoints(hp);
    const long long taken = static_cast<long long>(before) - hp;
    enemy->skillDamage = addClamped(enemy->skillDamage, taken);
    // The pool is shared, so each member with a card is booked the full loss, not a share of it.
    for (int slot = 0; slot < kSlots; ++slot) {
        _ST_SKILL_ATTRIBUTE* member = battle_.GetMyTeamAttribute(slot);
        if (member->memberId > 0) member->skillDamage = addClamped(member->skillDamage, taken);
    }
    for (int slot = 0; slot < kSlots; ++slot) {
        if (triggered[static_cast<std::size_t>(slot)]) {
            host_.CheckTriggerPost(battle_.GetMyTeamAttribute(slot), enemy, true);
        }
    }
    // The pool is read again instead of returning hp, so a change made to it by the post steps is
    // included.
    return host_.teamHealPoints();
}

int BattleCombat::AttackAvatarBySkill(int enemySlot, const _ST_TARGET_LIST& targets, int kind) {
    _ST_SKILL_ATTRIBUTE* enemy = battle_.GetEnemyAttribute(enemySlot);
    if (enemy == nullptr) return 0;
    const float a = static_cast<float>(enemy->AP);
    long long total = 0;
    for (std::size_t i = 0; i < targets.myTeam.size(); ++i) {
        const _ST_SKILL_ATTRIBUTE* member = battle_.GetMyTeamAttribute(targets.myTeam[i]);
        if (member == nullptr || member->element <= 0 || member->invincible || enemy->passiveAttack) continue;
        const int step = AffinityStep(member->element, enemy->element);
        if (step != 1 && enemy->elementAttack) continue;
        // Amounts pair with targets by index, and a target without one counts as 0.
        const float v = i < targets.myTeamAmounts.size() ? targets.myTeamAmounts[i] : 0.0f;
        switch (kind) {
            // Each member's part is truncated before it is summed, and defence is not subtracted.
            // AP 100 with amount 0.5 gives 50 per member for kinds 2 and 4, so three targets cost
            // 150.
            case 1: total += TruncToInt(a + v); break;
            case 2:
            case 4: total += TruncToInt(a * v); break;
            case 3: total += TruncToInt(v); break;
            default: break;
        }
    }
    // A negative total would raise the party's HP, so it counts as 0.
    if (total < 0) total = 0;
    const int before = host_.teamHealPoints();
    const int hp = clampToInt(std::max<long long>(static_cast<long long>(before) - total, 0));
    host_.setTeamHealPoints(hp);
    const long long taken = static_cast<long long>(before) - hp;
    enemy->skillDamage = addClamped(enemy->skillDamage, taken);
    for (int slot = 0; slot < kSlots; ++slot) {
        _ST_SKILL_ATTRIBUTE* member = battle_.GetMyTeamAttribute(slot);
        if (member->memberId > 0) member->skillDamage = addClamped(member->skillDamage, taken);
    }
    // The answer is the HP really lost: a total of 150 against a pool of 120 answers 120.
    return clampToInt(taken);
}

// ---- Drop counters.

void BattleCombat::UpdateGainCoin(const _ST_BATTLE_ENEMY& enemy) {
    // These tests are independent, so one record can raise several counters, whereas ReceiveDrop
    // counts only the single kind FillDrop chose.
    if (enemy.soulDrop != 0) gainSouls = addClamped16(gainSouls, 1);
    if (enemy.hiddenCardDrop != 0) gainSouls = addClamped16(gainSouls, 1);
    if (enemy.materialDrop != 0) gainMaterials = addClamped16(gainMaterials, 1);
    gainCoins = addClamped(gainCoins, enemy.clearGameMoney);
}

void BattleCombat::ClearGainCoin() {
    gainCoins = 0;
    gainSouls = 0;
    gainMaterials = 0;
}

void BattleCombat::ReceiveDrop(const _ST_ATTACKORB& hit) {
    switch (hit.dropKind) {
        case kDropSoul:
        case kDropSecretPlan: gainSouls = addClamped16(gainSouls, 1); break;
        case kDropMaterial: gainMaterials = addClamped16(gainMaterials, 1); break;
        case kDropCoins: gainCoins = addClamped(gainCoins, hit.dropAmount); break;
        default: break;
    }
}

float BattleCombat::TeamMaxHealthTotal() const {
    float total = 0.0f;
    for (int slot = 0; slot < kSlots; ++slot) {
        const _ST_SKILL_ATTRIBUTE* member = battle_.GetMyTeamAttribute(slot);
        // Places without an element are left out. A party with none gives 0, which IsLowHealth
        // treats as never low.
        if (member != nullptr && member->element != 0) total += static_cast<float>(member->maxHP);
    }
    return total;
}
