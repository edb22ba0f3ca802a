// Skill triggers at work: skill-level triggers of enemies and the stage, lasting effects that act
// during an attack, the effects that keep a member alive, triggered attacks, and the routing of
// a fired function to the instant, lasting or triggered path.

#include <algorithm>

#include "game/zq/data/SkillNameTables.h"
#include "game/zq/ui/battle/core/SkillBattleHost.h"
#include "game/zq/ui/battle/core/SkillTargetList.h"
#include "game/zq/ui/battle/core/ZQBattleSkill.h"

namespace {

constexpr int kAttack = 101;
constexpr int kNeutralize = 22;
constexpr int kWhenActive = 1;
// These amountTarget values choose whose state CheckTriggerSkill hands to ApplySkillFunction as
// the source. Any other value falls to the default case there, which is the defending side of the
// attack.
constexpr int kAmountSelf = 11;
constexpr int kAmountOwner = 12;
constexpr int kAmountAttacker = 14;

// The function's amount at the hit index of its first condition: below 0 the first amount,
// past the end the last; 0 without amounts.
float amountByHit(const _ST_SKILL_FUNC& function, const std::vector<_ST_TARGET>& conditions) {
    // This test has to come first: on an empty list size() - 1 would wrap to the largest size_t
    // and front() would be undefined.
    if (function.amounts.empty()) return 0.0f;
    const int hit = conditions.empty() ? -1 : conditions.front().matchedIndex;
    if (hit < 0) return function.amounts.front();
    // With amounts {10, 20, 30}, a hit index of 1 gives 20 and a hit index of 5 is cut to 2 and
    // gives 30. Both callers run CheckTrigger on the same conditions just before, so the index
    // belongs to the current test.
    return function.amounts[std::min<std::size_t>(static_cast<std::size_t>(hit), function.amounts.size() - 1)];
}

// The amount counts only after skillTruncate, so a neutralizing effect whose amount truncates to 0
// does not neutralize.
bool neutralizedByAny(const std::vector<_ST_APPLY_SKILL>& effects) {
    for (const _ST_APPLY_SKILL& e : effects) {
        if (e.functionType == kNeutralize && skillTruncate(e.appliedAmount) != 0) return true;
    }
    return false;
}

}  // namespace

// Fills out with copies of the enemy skills that fire now, in slot order. The live records stay in
// the table behind GetSkillData, and the counting down is done there, so calling this twice uses
// up two firings of a limited skill.
void ZQBattleSkill::UpdateTriggerEnemySkill(std::vector<_ST_SKILL_DATA>& out) {
    out.clear();
    for (int slot = 0; slot < enemyCount_; ++slot) {
        _ST_SKILL_ATTRIBUTE& enemy = enemies_[static_cast<std::size_t>(slot)];
        if (enemy.HP <= 0 || enemy.locked || enemy.skill3Number <= 0) continue;
        _ST_SKILL_DATA* record = GetSkillData(enemy.skill3Number);
        if (!record) continue;
        int passes = 0;
        // A triggerCount below 1 means no limit, so nothing is counted down. Otherwise
        // secondTriggerCount holds the firings left, and at 0 the trigger is no longer tested.
        if (record->triggerCount < 1) {
            if (CheckTrigger(record->triggers, true, slot, &enemy, passes)) out.push_back(*record);
        } else if (record->secondTriggerCount > 0 && CheckTrigger(record->triggers, true, slot, &enemy, passes)) {
            // The count goes down before the copy is taken, so the copy in out already carries the
            // firings left: a record with 1 left is handed out with 0.
            --record->secondTriggerCount;
            out.push_back(*record);
            // Reached only by the firing that used up the last count, so the host is told once
            // that the gauge is empty and the attack turn shows again.
            if (record->secondTriggerCount == 0 && host_) {
                host_->ShowEnemySkillGauge(slot, 0);
                host_->ShowEnemyAttackTurn(slot, true);
            }
        }
    }
}

// Works like UpdateTriggerEnemySkill for the single stage skill. A stage has no member of its own,
// so the trigger is tested with the party side, slot 0 and a null member, and no gauge is updated
// when the count runs out.
void ZQBattleSkill::UpdateTriggerStageSkill(std::vector<_ST_SKILL_DATA>& out, int stageSkillInstance) {
    out.clear();
    if (stageSkillInstance < 1) return;
    _ST_SKILL_DATA* record = GetSkillData(stageSkillInstance);
    if (!record) return;
    int passes = 0;
    if (record->triggerCount < 1) {
        if (CheckTrigger(record->triggers, false, 0, nullptr, passes)) out.push_back(*record);
    } else if (record->secondTriggerCount > 0 && CheckTrigger(record->triggers, false, 0, nullptr, passes)) {
        --record->secondTriggerCount;
        out.push_back(*record);
    }
}

// Runs the lasting effects of first, then those of second, and returns true when at least one was
// applied. firstDefends tells which of the two is being attacked. applied concerns only the
// effects of second: their function instances are skipped when listed and added once applied, so a
// caller that keeps the list across calls gets each instance from that side once.
bool ZQBattleSkill::CheckTriggerSkill(_ST_SKILL_ATTRIBUTE* first, _ST_SKILL_ATTRIBUTE* second, bool firstDefends,
                                      std::vector<int>* applied) {
    if (!first) return false;
    bool result = false;
    int passes = 0;
    for (_ST_APPLY_SKILL& effect : first->lastingEffects) {
        // An effect acts if it is active at all times, or if its attack or defence timing matches
        // the role first has in this attack.
        const bool acts = effect.when == kWhenActive || (effect.when == skill_code::kWhenAttack && !firstDefends) ||
                          (effect.when == skill_code::kWhenDefence && firstDefends);
        if (!acts) continue;
        if (!CheckTrigger(effect.triggers, effect.targetEnemy, effect.functionOwnerSlot, first, passes)) continue;
        const _ST_TARGET& condition = effect.triggers.front();
        const int hit = condition.matchedIndex;
        // Picks the amount that belongs to the value that hit, when values and amounts pair up one
        // to one: values {1, 2, 3} with amounts {10, 20, 30} and hit index 2 give 30. With a
        // single value, or lists of different lengths, appliedAmount stays as it was. The new
        // amount remains on the effect after this call.
        if (condition.values.size() >= 2 && hit >= 0 && static_cast<std::size_t>(hit) < condition.values.size()) {
            const _ST_SKILL_FUNC* function = activatedFunction(effect);
            if (function && function->amounts.size() == condition.values.size()) {
                effect.appliedAmount = function->amounts[static_cast<std::size_t>(hit)];
            }
        }
        _ST_SKILL_ATTRIBUTE* source;
        switch (effect.amountTarget) {
            case kAmountSelf: source = first; break;
            case kAmountOwner: source = ownerState(effect.functionEnemy, effect.functionOwnerSlot); break;
            case kAmountAttacker: source = firstDefends ? second : first; break;
            // The default source is the defender: first when it defends, otherwise second, with
            // first standing in when there is no second.
            default: source = firstDefends || !second ? first : second; break;
        }
        ApplySkillFunction(*first, effect, source, false);
        result = true;
    }
    if (!second) return result;
    for (_ST_APPLY_SKILL& effect : second->lastingEffects) {
        // The list grows inside this loop too, so two effects of second that share a function
        // instance lead to one application per call.
        if (applied && std::find(applied->begin(), applied->end(), effect.functionInstance) != applied->end()) {
            continue;
        }
        // The roles are mirrored here: second attacks exactly when first defends.
        const bool acts = effect.when == kWhenActive || (effect.when == skill_code::kWhenAttack && firstDefends) ||
                          (effect.when == skill_code::kWhenDefence && !firstDefends);
        if (!acts) continue;
        if (!CheckTrigger(effect.triggers, effect.targetEnemy, effect.functionOwnerSlot, second, passes)) continue;
        _ST_SKILL_ATTRIBUTE* source;
        switch (effect.amountTarget) {
            case kAmountSelf: source = second; break;
            case kAmountOwner: source = ownerState(effect.functionEnemy, effect.functionOwnerSlot); break;
            case kAmountAttacker: source = firstDefends ? second : first; break;
            default: source = firstDefends ? first : second; break;
        }
        ApplySkillFunction(*second, effect, source, false);
        if (applied) applied->push_back(effect.functionInstance);
        result = true;
    }
    return result;
}

// Meant to run after damage has been taken off: it lifts points that have dropped to 0 or below
// back up to a floor. The effect's other conditions are not consulted. On the party side the
// shared heal points are lifted, not the HP of the member carrying the effect.
void ZQBattleSkill::CheckTriggerPost(_ST_SKILL_ATTRIBUTE* teamMember, _ST_SKILL_ATTRIBUTE* enemy, bool teamSide) {
    _ST_SKILL_ATTRIBUTE* member = teamSide ? teamMember : enemy;
    if (!member || !host_) return;
    for (const _ST_APPLY_SKILL& effect : member->lastingEffects) {
        for (const _ST_TARGET& condition : effect.triggers) {
            if (condition.type != skill_code::kTargetMustAlive) continue;
            // The floor is the condition's second value, or 1 when it has none. An enemy at -30 HP
            // with a second value of 5 ends at 5; with a positive floor, later conditions then
            // find nothing to lift.
            const int floor = condition.values.size() >= 2 ? skillTruncate(condition.values[1]) : 1;
            if (teamSide) {
                if (host_->teamHealPoints() <= 0) host_->setTeamHealPoints(floor);
            } else if (enemy->HP <= 0) {
                enemy->HP = floor;
            }
        }
    }
}

// Finds the enemies that died since deadBefore was taken and starts their death on the host, then
// lengthens delay_ for what follows. host_ is used without a test, so callers must have checked
// it.
void ZQBattleSkill::handleSkillDeaths(const std::array<bool, kSlotCount>& deadBefore, int retentionKind,
                                      int retentionAmount) {
    bool died = false;
    bool boss = false;
    bool dropped = false;
    // The stage retention kind refreshes icons even with an amount of 0, while the other positive
    // kinds need an amount above 0.
    const bool refreshIcons = (retentionKind == skill_code::kRetentionStage && retentionAmount >= 0) ||
                              (retentionKind > 0 && retentionAmount > 0);
    for (int slot = 0; slot < enemyCount_; ++slot) {
        const _ST_SKILL_ATTRIBUTE& enemy = enemies_[static_cast<std::size_t>(slot)];
        if (enemy.element <= 0) continue;
        // An enemy already dead before the attack is passed over, otherwise its death would be
        // started a second time.
        if (enemy.HP < 1 && !deadBefore[static_cast<std::size_t>(slot)]) {
            const SkillDeathResult death = host_->EnemySkillDeath(slot, delay_);
            died = true;
            boss = boss || death.boss;
            dropped = dropped || death.dropped;
        }
        if (refreshIcons) {
            for (const _ST_APPLY_SKILL& e : enemy.lastingEffects) {
                if (e.buffIconTag != 0) host_->buffIcons().refreshList.push_back(e.buffIconTag);
            }
        }
    }
    // The waits are added after the loop, so enemies dying together share one start time. Each
    // wait counts once however many died: two deaths, one a boss and one with a drop, add 1.5 +
    // 1.0 + 1.0 = 3.5.
    if (died) delay_ += 1.5f;
    if (boss) delay_ += 1.0f;
    if (dropped) delay_ += 1.0f;
}

// Tests the function's triggers separately on each chosen member, so some may be hit and others
// not. delay_ starts at delay and grows with the deaths caused; the return value is that total,
// not the part added.
float ZQBattleSkill::DirectSkill(_ST_SKILL_FUNC& function, _ST_TARGET_LIST& targets, float delay) {
    delay_ = delay;
    for (int slot : targets.myTeam) {
        if (_ST_SKILL_ATTRIBUTE* member = GetMyTeamAttribute(slot)) ApplySkillTo2(*member, function);
    }
    for (int slot : targets.enemies) {
        if (_ST_SKILL_ATTRIBUTE* enemy = GetEnemyAttribute(slot)) ApplySkillTo2(*enemy, function);
    }
    return delay_;
}

void ZQBattleSkill::ApplySkillTo2(_ST_SKILL_ATTRIBUTE& member, _ST_SKILL_FUNC& function) {
    member.neutralized = neutralizedByAny(member.lastingEffects);
    if (!member.neutralized) ApplySkillFunction2(member, function, nullptr);
}

void ZQBattleSkill::ApplySkillFunction2(_ST_SKILL_ATTRIBUTE& member, _ST_SKILL_FUNC& function,
                                        _ST_SKILL_ATTRIBUTE* other) {
    // ApplySkillTo2 passes no other member, so from there only a function with a when of 0 gets
    // through.
    if (!host_ || (function.when != 0 && !other) || function.triggers.empty() || !host_->checkTrigger() ||
        function.functionType != kAttack) {
        return;
    }
    int passes = 0;
    if (!CheckTrigger(function.triggers, member.enemy, member.slotIndex, &member, passes) || function.effect <= 0) {
        return;
    }
    // The picture of who is dead must be taken before the attack, since handleSkillDeaths
    // recognises new deaths by comparing with it.
    std::array<bool, kSlotCount> deadBefore{};
    for (int slot = 0; slot < kSlotCount; ++slot) deadBefore[static_cast<std::size_t>(slot)] = enemies_[static_cast<std::size_t>(slot)].HP < 1;
    // The attack gets a list holding just this member, with the one amount chosen by the hit index
    // of the trigger test above.
    _ST_TARGET_LIST alone;
    (member.enemy ? alone.enemies : alone.myTeam).push_back(member.slotIndex);
    (member.enemy ? alone.enemyAmounts : alone.myTeamAmounts).push_back(amountByHit(function, function.triggers));
    if (member.HP > 0) AttackImmediatelySkill(function, alone);
    handleSkillDeaths(deadBefore, function.retentionKind, function.retentionAmount);
}

// Walks every slot rather than the enemy count, so the element test is what leaves out empty
// slots. The result includes the delay passed in.
float ZQBattleSkill::ApplySkill2(float delay) {
    delay_ = delay;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        _ST_SKILL_ATTRIBUTE& enemy = enemies_[static_cast<std::size_t>(slot)];
        if (enemy.element > 0 && enemy.HP > 0) ApplySkillTo2(enemy, false);
    }
    return delay_;
}

void ZQBattleSkill::ApplySkillTo2(_ST_SKILL_ATTRIBUTE& member, bool flag) {
    member.neutralized = neutralizedByAny(member.lastingEffects);
    if (member.neutralized) return;
    // Walk by index: an attack may hand the member over to the death sequence, never its list.
    for (std::size_t i = 0; i < member.lastingEffects.size(); ++i) {
        ApplySkillFunction2(member, member.lastingEffects[i], nullptr, flag);
    }
}

void ZQBattleSkill::ApplySkillFunction2(_ST_SKILL_ATTRIBUTE& member, _ST_APPLY_SKILL& effect,
                                        _ST_SKILL_ATTRIBUTE* other, bool) {
    if (!host_ || (effect.when != 0 && !other) || effect.triggers.empty() || !host_->checkTrigger() ||
        effect.functionType != kAttack) {
        return;
    }
    int passes = 0;
    if (!CheckTrigger(effect.triggers, member.enemy, member.slotIndex, &member, passes)) return;
    const _ST_SKILL_FUNC* found = activatedFunction(effect);
    if (!found) return;
    // Works on a copy, so the entry in the activated table stays as it is whatever the attack does
    // to its argument.
    _ST_SKILL_FUNC function = *found;
    std::array<bool, kSlotCount> deadBefore{};
    for (int slot = 0; slot < kSlotCount; ++slot) deadBefore[static_cast<std::size_t>(slot)] = enemies_[static_cast<std::size_t>(slot)].HP < 1;
    // Unlike the overload for a bare function, an effect value of 0 or less skips only the attack;
    // handleSkillDeaths still runs and can refresh the icons.
    if (function.effect > 0) {
        effect.appliedAmount = amountByHit(function, effect.triggers);
        _ST_TARGET_LIST alone;
        (member.enemy ? alone.enemies : alone.myTeam).push_back(member.slotIndex);
        (member.enemy ? alone.enemyAmounts : alone.myTeamAmounts).push_back(effect.appliedAmount);
        if (member.HP > 0) AttackImmediatelySkill(function, alone);
    }
    handleSkillDeaths(deadBefore, function.retentionKind, function.retentionAmount);
}

// Returns the delay added by the function, not an absolute time; a function that is merely stored
// as a lasting effect adds 0.
float ZQBattleSkill::RouteSkillFunction(float delay, _ST_SKILL_FUNC& function, _ST_TARGET_LIST& targets) {
    if (!host_) return 0.0f;
    const int kind = function.skillKind;
    // Tests the triggers on the function's owner, whereas DirectSkill tests them on each target.
    auto holdsOnOwner = [&] {
        int passes = 0;
        return CheckTrigger(function.triggers, function.enemy, function.ownerSlot,
                            ownerState(function.enemy, function.ownerSlot), passes);
    };
    if (kind < 3 || kind > 6) {
        if (function.when != 0) {
            AddstSkill(function, targets);
            return 0.0f;
        }
        if (function.triggers.empty()) return ActiveSkillFunc(delay, function, targets);
        if (holdsOnOwner()) return ActiveSkillFunc(delay, function, targets);
        // The owner failed the test, but an attack may still fire on targets that pass it
        // themselves. DirectSkill returns a total, so the starting delay is taken off: 2.0 in and
        // 3.5 out gives 1.5.
        if (function.functionType == kAttack) return DirectSkill(function, targets, delay) - delay;
        AddstSkill(function, targets);
        return 0.0f;
    }
    if (!function.triggers.empty() && function.functionType == kAttack) {
        float added = 0.0f;
        if (holdsOnOwner()) added = ActiveSkillFunc(delay, function, targets);
        // For kinds 3 to 6 the attack is also kept for later when its retention allows, whether or
        // not it fired just now.
        if (function.retentionKind == skill_code::kRetentionAlways ||
            function.retentionKind == skill_code::kRetentionStage) {
            AddstSkill(function, targets);
        }
        return added;
    }
    return ActiveSkillFunc(delay, function, targets);
}
