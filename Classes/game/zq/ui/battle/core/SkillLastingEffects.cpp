// Lasting effects: applying a function as lasting, rebuilding the members' values from their
// base values plus every effect in force, counting effects down, repeating activated functions
// and the end of a stage. No effect is ever undone by hand: a rebuild starts from the base
// values, so applying the same effects again gives the same values.

#include <algorithm>
#include <functional>

#include "game/zq/data/SkillNameTables.h"
#include "game/zq/ui/battle/core/SkillBattleHost.h"
#include "game/zq/ui/battle/core/SkillTargetList.h"
#include "game/zq/ui/battle/core/ZQBattleSkill.h"

namespace {

// These are numbers from two different fields: kNeutralize is compared with functionType, kAdd and
// kAssign with amountType.
constexpr int kNeutralize = 22;
constexpr int kAdd = 1;
constexpr int kAssign = 3;

// Amounts run parallel to the chosen slots. GetTarget2 fills the slots without amounts, so with
// such a list each target takes 0 here.
float amountAt(const std::vector<float>& amounts, std::size_t index) {
    return index < amounts.size() ? amounts[index] : 0.0f;
}

// The first value of a function's first target: below 0 when it aims at enemies.
float firstTargetValue(const _ST_SKILL_FUNC& function) {
    // A function without targets or values gives 0, so it never counts as aimed at enemies in the
    // "below 0" tests further down.
    if (function.targets.empty() || function.targets.front().values.empty()) return 0.0f;
    return function.targets.front().values.front();
}

// The last neutralizing effect in the list decides: amounts 1 then 0 give false, 0 then 1 give
// true.
bool neutralizedBy(const std::vector<_ST_APPLY_SKILL>& effects) {
    bool on = false;
    for (const _ST_APPLY_SKILL& e : effects) {
        if (e.functionType == kNeutralize) on = skillTruncate(e.appliedAmount) != 0;
    }
    return on;
}

}  // namespace

// Null when the effect's function is no longer in its table, so callers must test the result
// before use.
const _ST_SKILL_FUNC* ZQBattleSkill::activatedFunction(const _ST_APPLY_SKILL& effect) {
    FunctionTable& table = GetActivatedSkill(effect);
    const auto found = table.find(effect.functionInstance);
    return found == table.end() ? nullptr : &found->second;
}

// Writes the party's new HP pool once all members have added their part to healedTeamHP_. A sum of
// 0 means no triggered heal took place, and the pool is left alone. The old value is read before
// the write because the counter needs both ends.
void ZQBattleSkill::partyHealFinished() {
    if (healedTeamHP_ == 0) return;
    const int old = host_->teamHealPoints();
    host_->setTeamHealPoints(healedTeamHP_);
    host_->PlayEffect_7(delay_, 0);
    host_->RunTeamHPCounter(old, healedTeamHP_, delay_);
}

// Stores one effect per target and puts it into force at once. An ordinary effect is applied on
// top of the member's current values; a neutralizing one needs a full rebuild.
void ZQBattleSkill::AddstSkill(_ST_SKILL_FUNC& function, _ST_TARGET_LIST& targets) {
    if (!host_) return;
    const int stage = host_->stageIndex();
    const int turn = host_->turn();
    if (!targets.myTeam.empty()) {
        // Must start from 0, since the functionType 2 case only adds to the sum and
        // partyHealFinished writes that sum as the whole pool.
        healedTeamHP_ = 0;
        for (std::size_t i = 0; i < targets.myTeam.size(); ++i) {
            const int slot = targets.myTeam[i];
            _ST_SKILL_ATTRIBUTE* member = GetMyTeamAttribute(slot);
            // Skipping a missing member does not shift the others, as slot and amount are both
            // read at the same i.
            if (!member) continue;
            _ST_APPLY_SKILL effect;
            effect.Set(function, amountAt(targets.myTeamAmounts, i), stage, turn, false, member->memberId,
                       member->element, member->slotIndex);
            member->lastingEffects.push_back(std::move(effect));
            // The new effect is already in the list, so the rebuild sees it. Applying it alone
            // would leave the values of the earlier effects, now to be ignored, in place.
            if (function.functionType == kNeutralize) {
                ResetAvatarAttributeByIndex(slot, false);
                ApplySkillTo(*member, false);
            } else {
                // The stored element is passed, not the local one, which has been moved from. An
                // amount picked by a trigger is thus kept in the member's list for later rebuilds.
                ApplySkillFunction(*member, member->lastingEffects.back(), nullptr, false);
            }
        }
        partyHealFinished();
    }
    for (std::size_t i = 0; i < targets.enemies.size(); ++i) {
        const int slot = targets.enemies[i];
        _ST_SKILL_ATTRIBUTE* enemy = GetEnemyAttribute(slot);
        if (!enemy) continue;
        _ST_APPLY_SKILL effect;
        effect.Set(function, amountAt(targets.enemyAmounts, i), stage, turn, true, enemy->memberId, enemy->element,
                   enemy->slotIndex);
        enemy->lastingEffects.push_back(std::move(effect));
        if (function.functionType == kNeutralize) {
            ResetEnemyAttributeByIndex(slot, false);
            ApplySkillTo(*enemy, false);
        } else {
            ApplySkillFunction(*enemy, enemy->lastingEffects.back(), nullptr, false);
        }
    }
}

// Applies one effect to member m. With refresh set, the cases that change HP or values held by the
// host are skipped where they would count twice; the member's rates, flags and turn limits are
// worked out again.
void ZQBattleSkill::ApplySkillFunction(_ST_SKILL_ATTRIBUTE& m, _ST_APPLY_SKILL& effect, _ST_SKILL_ATTRIBUTE* other,
                                       bool refresh) {
    if (!host_) return;
    // An effect with a non-zero when needs a second member to work with. The rebuilds pass
    // nullptr, so there it stays in the list and changes nothing.
    if (effect.when != 0 && !other) return;
    bool triggered = false;
    // When checkTrigger() gives false, the conditions are not tested and the effect applies with
    // its stored amount, but triggered stays false, which keeps it from changing the party's HP
    // pool below.
    if (!effect.triggers.empty() && host_->checkTrigger()) {
        int passes = 0;
        if (!CheckTrigger(effect.triggers, m.enemy, m.slotIndex, &m, passes)) return;
        triggered = true;
        const _ST_SKILL_FUNC* function = activatedFunction(effect);
        if (function && function->effect > 0) {
            const int hit = effect.triggers.front().matchedIndex;
            if (!function->amounts.empty()) {
                const std::size_t last = function->amounts.size() - 1;
                // The matched index picks the amount, held within the list. With amounts 10, 20,
                // 30, index 1 gives 20, index 5 gives 30 and index -1 gives 10. The effect itself
                // is changed, so the choice lasts.
                effect.appliedAmount = function->amounts[hit < 0 ? 0 : std::min<std::size_t>(hit, last)];
            }
            if (effect.functionType != 101) {
                _ST_TARGET_LIST shown;
                (m.enemy ? shown.enemies : shown.myTeam).push_back(m.slotIndex);
                host_->ShowActiveSkillEffectTrigger(shown, function->effect, delay_);
            }
        }
    }
    const float x = effect.appliedAmount;
    const int type = effect.amountType;
    const int fn = effect.amountFunctionType;
    const bool useOther = effect.when != 0 && other;
    switch (effect.functionType) {
        case 1:
            // For an enemy both HP and maxHP are handed over; for a party member maxHP stands in
            // both places, as the party's HP is one pool kept by the host.
            UpdateSkillFunctionValueMax(m.enemy ? m.HP : m.maxHP, m.maxHP, type, x, fn, m, useOther, other);
            // Keeps the maximum at 1 or more, even after a large reduction.
            m.maxHP = std::max(m.maxHP, 1);
            break;
        case 2:
            // HP is not worked out again on a refresh, otherwise each refresh would heal once
            // more.
            if (refresh) break;
            if (m.enemy) {
                UpdateSkillFunctionValue(m.HP, m.maxHP, type, x, fn, m, useOther, other);
                m.HP = std::min(m.HP, m.maxHP);
            } else {
                long long allMax = 0;
                for (const _ST_SKILL_ATTRIBUTE& t : team_) allMax += t.maxHP;
                const int teamHP = host_->teamHealPoints();
                // The member's share of the pool by maximum HP: with a pool of 500, a maxHP of 300
                // and a total of 1000, the share is 150. The product is taken in long long because
                // two large ints could overflow.
                m.HP = allMax > 0 ? static_cast<int>(static_cast<long long>(teamHP) * m.maxHP / allMax) : 0;
                const float ratio = allMax > 0 ? static_cast<float>(teamHP) / static_cast<float>(allMax) : 0.0f;
                UpdateSkillFunctionValue(m.HP, ratio, m.maxHP, type, x, fn, m, useOther, other);
                m.HP = std::max(0, std::min(m.HP, m.maxHP));
                // Only a triggered heal adds to the sum that partyHealFinished later writes as the
                // pool; otherwise just the member's own HP changes.
                if (triggered) healedTeamHP_ += m.HP;
            }
            break;
        case 3: {
            // Works on the whole pool, not on a member's share, and stops at 0. Without a trigger
            // the result is dropped and the pool keeps its value.
            long long allMax = 0;
            for (const _ST_SKILL_ATTRIBUTE& t : team_) allMax += t.maxHP;
            int working = host_->teamHealPoints();
            const float ratio = allMax > 0 ? static_cast<float>(working) / static_cast<float>(allMax) : 0.0f;
            UpdateSkillFunctionValue(working, ratio, m.maxHP, type, x, fn, m, useOther, other);
            working = std::max(working, 0);
            if (triggered) host_->setTeamHealPoints(working);
            break;
        }
        case 4: UpdateSkillFunctionValue(m.RP, m.RP, type, x, fn, m, useOther, other); break;
        case 11: UpdateSkillFunctionValue(m.AP, m.AP, type, x, fn, m, useOther, other); break;
        case 12: UpdateSkillFunctionValue(m.DP, m.DP, type, x, fn, m, useOther, other); break;
        case 13: UpdateSkillFunctionValue(m.AGP, m.AGP, type, x, fn, m, useOther, other); break;
        case 16:
            UpdateSkillFunctionValue(m.currentSkillDamage, m.currentSkillDamage, type, x, fn, m, useOther, other);
            break;
        case 14: UpdateSkillFunctionValue(m.attackRate, m.attackRate, type, x, fn, m, useOther, other); break;
        case 15: UpdateSkillFunctionValue(m.damageRate, m.damageRate, type, x, fn, m, useOther, other); break;
        case 21: m.locked = skillTruncate(x) != 0; break;
        case 22: m.neutralized = skillTruncate(x) != 0; break;
        case 23: m.invincible = skillTruncate(x) != 0; break;
        case 24: m.elementAttack = skillTruncate(x) != 0; break;
        case 25: m.counterAttack = skillTruncate(x) != 0; break;
        case 26: m.evasion = skillTruncate(x) != 0; break;
        case 27: m.passiveAttack = skillTruncate(x) != 0; break;
        // This flag belongs to the whole battle and not to the member, so ApplySkill clears it
        // before the party's effects are applied again.
        case 29: attackTurnNoOver_ = skillTruncate(x) != 0; break;
        case 31:
            UpdateSkillFunctionValueMax(m.attackTurns, m.maxAttackTurns, type, x, fn, m, useOther, other);
            // The returned delay replaces delay_, so whatever is shown next uses the new value.
            if (!refresh && m.enemy) delay_ = host_->ShowSkillBuff(m.slotIndex, delay_, "deBuffEffect1");
            break;
        case 33:
            UpdateSkillFunctionValueMax(m.skillTurns, m.maxSkillTurns, type, x, fn, m, useOther, other);
            if (!refresh && m.enemy) delay_ = host_->ShowSkillBuff(m.slotIndex, delay_, "deBuffEffect1");
            break;
        case 42:
        case 43: {
            // The host holds the limit and a member's rebuild does not reset it. Adding again on a
            // refresh would build up: a limit of 5 with an amount of 2 would go to 7, then 9.
            if (refresh) break;
            const bool special = effect.functionType == 43;
            const int index = effect.targetSlot;
            const int current = special ? host_->specialBlockLimit(index) : host_->blockLimit(index);
            int value;
            if (type == kAssign) value = skillTruncate(x);
            else if (type == kAdd) value = skillTruncate(static_cast<float>(current) + x);
            else break;
            if (special) host_->setSpecialBlockLimit(index, value);
            else host_->setBlockLimit(index, value);
            break;
        }
        case 46:
            if (!refresh) host_->SetMutilClearRate(x);
            break;
        case 51:
        case 52:
        case 53: {
            // These three values are also held by the host, so a refresh must not change them
            // again. The value is read, changed in a local and written back to the place it came
            // from.
            if (refresh) break;
            const int kind = effect.functionType;
            int value = kind == 51 ? host_->strategyPoints()
                                   : kind == 52 ? host_->strategyAddMore() : host_->strategyApplyMore();
            UpdateSkillFunctionValue(value, value, type, x, fn, m, useOther, other);
            if (kind == 51) host_->setStrategyPoints(value);
            else if (kind == 52) host_->setStrategyAddMore(value);
            else host_->setStrategyApplyMore(value);
            break;
        }
        default: break;
    }
}

// Applies the member's effects in list order, so where two set the same flag the later one wins.
// The values must have been reset to their base first, or the effects would be added a second
// time.
void ZQBattleSkill::ApplySkillTo(_ST_SKILL_ATTRIBUTE& member, bool refresh) {
    // Settled before the loop, because a neutralizing effect late in the list must also stop the
    // ones ahead of it.
    member.neutralized = neutralizedBy(member.lastingEffects);
    const bool neutralized = member.neutralized;
    for (std::size_t i = 0; i < member.lastingEffects.size(); ++i) {
        _ST_APPLY_SKILL& effect = member.lastingEffects[i];
        // While neutralized, only effects of skillKind 3 to 6 still work. The neutralizing effect
        // may itself be skipped here, which does no harm as the flag is already set.
        if (neutralized && (effect.skillKind < 3 || effect.skillKind > 6)) continue;
        ApplySkillFunction(member, effect, nullptr, refresh);
    }
}

// Rebuilds each filled party slot. With refresh it also sends the results to the host's gauges and
// counter; the heal case is then skipped, so healedTeamHP_ stays 0 and the pool is not rewritten.
void ZQBattleSkill::ApplySkill(bool refresh) {
    if (!host_) return;
    attackTurnNoOver_ = false;
    healedTeamHP_ = 0;
    int teamMax = 0;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        _ST_SKILL_ATTRIBUTE& member = team_[static_cast<std::size_t>(slot)];
        if (member.element == 0) continue;
        ResetAvatarAttributeByIndex(slot, false);
        ApplySkillTo(member, refresh);
        // Taken after the effects, so the counter's maximum includes the changes to maxHP.
        teamMax += member.maxHP;
        if (refresh && member.skill3Id > 0) host_->SetAvatarSkillGauge(slot, member.skillTurns, delay_);
    }
    partyHealFinished();
    if (refresh) host_->SetTeamHPCounter(teamMax, host_->teamHealPoints());
}

void ZQBattleSkill::ApplyEnemySkill(bool refresh) {
    if (!host_) return;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        _ST_SKILL_ATTRIBUTE& enemy = enemies_[static_cast<std::size_t>(slot)];
        // Empty slots and dead enemies are passed over, so a dead enemy's values are neither reset
        // nor rebuilt.
        if (enemy.element <= 0 || enemy.HP <= 0) continue;
        ResetEnemyAttributeByIndex(slot, false);
        ApplySkillTo(enemy, refresh);
        if (refresh) host_->RunEnemyHPGauge(slot, enemy.HP, enemy.HP, 0.0f);
    }
}

// Puts the rate back to 1, which ends what a functionType 46 effect had set. The argument has no
// influence.
void ZQBattleSkill::ApplyStageSkill(bool) {
    if (host_) host_->SetMutilClearRate(1.0f);
}

// Counts one turn and keeps the effects that are left: 2 becomes 1 and stays, 1 becomes 0 and
// goes. A count below 0 is not lowered, so it lasts without a turn limit. Members' values still
// hold a dropped effect until the next rebuild.
void ZQBattleSkill::UpdateVecApplySkill(std::vector<_ST_APPLY_SKILL>& effects, int stage) {
    std::vector<_ST_APPLY_SKILL> kept;
    kept.reserve(effects.size());
    for (_ST_APPLY_SKILL& e : effects) {
        // An effect kept for the stage ends as soon as a later stage is reached, whatever its
        // count.
        if (e.retentionKind == skill_code::kRetentionStage && e.casterValueA < stage) e.remainingTurns = 0;
        if (e.remainingTurns > 0) --e.remainingTurns;
        if (e.remainingTurns == 0) {
            if (e.buffIconTag != 0 && host_) host_->buffIcons().removeList.push_back(e.buffIconTag);
            continue;
        }
        kept.push_back(std::move(e));
    }
    effects = std::move(kept);
}

void ZQBattleSkill::UpdateApplySkill() {
    if (!host_) return;
    const int stage = host_->stageIndex();
    UpdateVecApplySkill(stageEffects_, stage);
    for (_ST_SKILL_ATTRIBUTE& member : team_) {
        if (member.element != 0) UpdateVecApplySkill(member.lastingEffects, stage);
    }
}

// Counts only the effects cast by the side whose step this is; the others are kept unchanged.
// Starting from 3, an enemy's effect goes at its third count, a party's at its second, when it
// reaches 1.
void ZQBattleSkill::UpdateVecApplySkillForEnemy(std::vector<_ST_APPLY_SKILL>& effects, int stage, bool enemyStep) {
    std::vector<_ST_APPLY_SKILL> kept;
    kept.reserve(effects.size());
    for (_ST_APPLY_SKILL& e : effects) {
        if (e.functionEnemy == enemyStep) {
            if (e.retentionKind == skill_code::kRetentionStage && e.casterValueA < stage) e.remainingTurns = 0;
            if (e.remainingTurns > 0) --e.remainingTurns;
            // Effects the party cast on an enemy go one count early: the party's turn update
            // comes after the enemies' step that would have used the last turn.
            if (e.remainingTurns == 0 || (e.remainingTurns == 1 && !enemyStep)) {
                if (e.buffIconTag != 0 && host_) host_->buffIcons().removeList.push_back(e.buffIconTag);
                continue;
            }
        }
        kept.push_back(std::move(e));
    }
    effects = std::move(kept);
}

void ZQBattleSkill::UpdateApplyEnemySkill(bool enemyStep) {
    if (!host_) return;
    const int stage = host_->stageIndex();
    for (_ST_SKILL_ATTRIBUTE& enemy : enemies_) {
        if (enemy.HP > 0) UpdateVecApplySkillForEnemy(enemy.lastingEffects, stage, enemyStep);
    }
}

// One turn of a lasting function kept for the stage, until its triggers hold, or for a number of
// turns; the count after the turn (0 ends the function). "Always" functions are counted by their
// tables' own rules.
int ZQBattleSkill::CountDownRetention(_ST_SKILL_FUNC& f, int s, int counter, const std::function<void()>& fire) {
    const int amount = f.retentionAmount;
    if (f.retentionKind == skill_code::kRetentionStage) {
        // An amount of -1 fires once per new stage. Storing s in casterValueA marks this stage as
        // done, and the counter is left alone.
        if (amount == -1) {
            if (f.casterValueA < s) {
                f.casterValueA = s;
                fire();
            }
        } else if (amount == 0) {
            // An amount of 0 only waits: nothing fires, and the function ends when a later stage
            // comes.
            if (f.casterValueA < s) counter = 0;
        } else if (amount > 0) {
            if (f.casterValueA < s) {
                counter = 0;
            } else if (--counter < 1) {
                counter = amount;
                fire();
            }
        }
    } else if (amount < 1) {
        if (f.remainingRetention < 1) {
            counter = 0;
        } else {
            int passes = 0;
            // Fires on a turn when the triggers hold and uses up one of remainingRetention. The
            // counter is not lowered; the function ends on the turn after the last use.
            if (CheckTrigger(f.triggers, f.enemy, f.ownerSlot, ownerState(f.enemy, f.ownerSlot), passes)) {
                fire();
                --f.remainingRetention;
            }
        }
    } else if (--counter < 1) {
        counter = amount;
        // When the uses are gone, one more full period passes before the end. With amount 2 and
        // one use left, it fires, counts two more turns and then gives 0.
        if (f.remainingRetention < 1) {
            counter = 0;
        } else {
            fire();
            // A use is spent even when fire refuses because the owner is locked.
            --f.remainingRetention;
        }
    }
    return counter;
}

// Returns copies of the party functions due this turn; it does not apply them. Each call counts a
// turn, so it must run once per turn.
std::vector<_ST_SKILL_FUNC> ZQBattleSkill::UpdateTurnAvatar() {
    std::vector<_ST_SKILL_FUNC> out;
    UpdateSkillFunc(myTeamFunctions_, out, true);
    return out;
}

// Stage functions are passed with partyStates false, so no owner is looked up and no lock can hold
// them back.
std::vector<_ST_SKILL_FUNC> ZQBattleSkill::UpdateTurnStage() {
    std::vector<_ST_SKILL_FUNC> out;
    UpdateSkillFunc(stageFunctions_, out, false);
    return out;
}

void ZQBattleSkill::UpdateSkillFunc(FunctionTable& table, std::vector<_ST_SKILL_FUNC>& out, bool partyStates) {
    if (!host_) return;
    BuffIconSlots& icons = host_->buffIcons();
    // Tags still waiting here, such as those left by UpdateVecApplySkill or the Clear methods, are
    // thrown away, so they must be used before this call.
    icons.removeList.clear();
    icons.runOutList.clear();
    const int s = host_->stageIndex();
    for (auto it = table.begin(); it != table.end();) {
        _ST_SKILL_FUNC& f = it->second;
        auto fire = [&] {
            if (partyStates) {
                // An owner outside the party's slots has no state to act from: refused.
                const _ST_SKILL_ATTRIBUTE* owner = GetMyTeamAttribute(f.ownerSlot);
                if (!owner || owner->locked) return;
            }
            // A copy is needed because the entry may be erased further down. It is taken before
            // this turn's duration and remainingRetention are written.
            out.push_back(f);
        };
        const int amount = f.retentionAmount;
        int counter = f.duration;
        if (f.retentionKind == skill_code::kRetentionAlways) {
            if (amount > 0) {
                if (--counter < 1) {
                    counter = amount;
                    fire();
                }
            }
            // A function aimed at enemies also fires once on each new stage after stage 0, as the
            // enemies are others by then. This is apart from the count above, so both can fire in
            // one turn.
            if (firstTargetValue(f) < 0.0f && s != 0 && f.casterValueA < s) {
                f.casterValueA = s;
                fire();
            }
        } else {
            counter = CountDownRetention(f, s, counter, fire);
        }
        // Held to the 16-bit range before the narrowing, so a large count cannot wrap round to
        // another sign.
        f.duration = static_cast<std::int16_t>(std::max(-32768, std::min(32767, counter)));
        // Ends at 0, or already at 1 for a function aimed at enemies with no uses left. The icon's
        // tag is saved before the erase, after which f refers to nothing.
        if (counter == 0 || (f.remainingRetention < 1 && counter == 1 && firstTargetValue(f) < 0.0f)) {
            if (f.buffIconTag != 0) icons.removeList.push_back(f.buffIconTag);
            it = table.erase(it);
            continue;
        }
        // The function stays for one more turn, and its icon is listed as running out.
        if (f.retentionKind > 0 && counter == 1 && f.remainingRetention < 1 && f.buffIconTag != 0) {
            icons.runOutList.push_back(f.buffIconTag);
        }
        ++it;
    }
    // Called after the loop, when both icon lists are complete.
    host_->CreateBuff();
}

// The enemies' counterpart of UpdateSkillFunc, without icon lists. A function goes with its owner:
// a missing, out of range or dead enemy loses it before it can fire.
std::vector<_ST_SKILL_FUNC> ZQBattleSkill::UpdateTurnEnemy() {
    std::vector<_ST_SKILL_FUNC> out;
    if (!host_) return out;
    const int s = host_->stageIndex();
    for (auto it = enemyFunctions_.begin(); it != enemyFunctions_.end();) {
        _ST_SKILL_FUNC& f = it->second;
        const _ST_SKILL_ATTRIBUTE* owner = GetEnemyAttribute(f.ownerSlot);
        if (!owner || f.ownerSlot >= enemyCount_ || owner->HP <= 0) {
            it = enemyFunctions_.erase(it);
            continue;
        }
        auto fire = [&] {
            // A locked owner does not act, but its function's turns go on counting.
            if (!owner->locked) out.push_back(f);
        };
        const int amount = f.retentionAmount;
        int counter = f.duration;
        if (f.retentionKind == skill_code::kRetentionAlways) {
            if (amount >= 1 && --counter <= 0) {
                counter = amount;
                fire();
            }
        } else {
            counter = CountDownRetention(f, s, counter, fire);
        }
        f.duration = static_cast<std::int16_t>(std::max(-32768, std::min(32767, counter)));
        if (counter == 0 || (f.remainingRetention < 1 && counter == 1 && firstTargetValue(f) < 0.0f)) {
            it = enemyFunctions_.erase(it);
            continue;
        }
        ++it;
    }
    return out;
}

// Drops functions kept for the stage and those aimed at enemies; the rest carry over.
void ZQBattleSkill::ClearEnemyActivatedSkill() {
    for (auto it = enemyFunctions_.begin(); it != enemyFunctions_.end();) {
        const _ST_SKILL_FUNC& f = it->second;
        const bool stage = f.retentionKind == skill_code::kRetentionStage;
        // Kinds 5 and 7 survive even when aimed at enemies, unless they are kept for the stage,
        // which alone is enough for removal.
        const bool aimsAtEnemies = f.skillKind != 5 && f.skillKind != 7 && firstTargetValue(f) < 0.0f;
        if (stage || aimsAtEnemies) {
            if (f.buffIconTag != 0 && host_) host_->buffIcons().removeList.push_back(f.buffIconTag);
            it = enemyFunctions_.erase(it);
        } else {
            ++it;
        }
    }
}

// Saves the icon tags before the table is emptied, since they are stored only in its entries here.
// Without a host the table is still cleared.
void ZQBattleSkill::ClearStageActivatedSkill() {
    for (const auto& entry : stageFunctions_) {
        if (entry.second.buffIconTag != 0 && host_) host_->buffIcons().removeList.push_back(entry.second.buffIconTag);
    }
    stageFunctions_.clear();
}
