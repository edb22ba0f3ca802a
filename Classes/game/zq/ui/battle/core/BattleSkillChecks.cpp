/*
 * Decides whether a skill may be fired by hand, running its checks in a fixed order and answering
 * with the first refusal. Stacking is tested on the targets selected for the skill's functions and
 * for those already active, and usability on whether a function finds something to act on. Because
 * target selection can draw from the battle generator, the order of the checks and their early
 * exits are part of the battle's outcome: reordering them, or adding a selection, can change later
 * draws.
 */
#include "game/zq/ui/battle/core/BattleSkillChecks.h"

#include <algorithm>
#include <vector>

#include "game/zq/ui/battle/core/SkillTargetList.h"
#include "game/zq/ui/battle/core/ZQBattleSkill.h"

namespace {

// Effects of these skill kinds never count as a group in force.
bool exemptKind(int skillKind) {
    return skillKind == 5 || skillKind == 7;
}

// A function without amounts reads as 0, and a new amount of 0 matches neither sign, so such a
// function never stacks.
float firstAmount(const _ST_SKILL_FUNC& function) {
    return function.amounts.empty() ? 0.0f : function.amounts.front();
}

bool shares(const std::vector<int>& a, const std::vector<int>& b) {
    return std::any_of(a.begin(), a.end(), [&](int slot) { return std::find(b.begin(), b.end(), slot) != b.end(); });
}

// The function as its owner fires it: owned by a team slot (or by no member) of the party.
_ST_SKILL_FUNC owned(const _ST_SKILL_FUNC& function, int ownerSlot) {
    // Works on a copy, so the definition keeps its own owner. A strategy card's slot of -1 becomes
    // 0, so its targets are selected as if slot 0 had fired it.
    _ST_SKILL_FUNC copy = function;
    copy.enemy = false;
    copy.ownerSlot = std::max(ownerSlot, 0);
    return copy;
}

// Picks the side whose lasting effects are searched: a first value of -1 means the enemies, while
// 0, a positive value or no target at all means the team.
bool firstTargetBelowZero(const _ST_SKILL_FUNC& function) {
    return !function.targets.empty() && !function.targets[0].values.empty() && function.targets[0].values[0] < 0;
}

}  // namespace

// The rule is not symmetric at zero: 0 in force matches a new 5, but 5 in force does not match a
// new 0.
bool SameSkillAmountSign(float inForce, float amount) {
    return inForce >= 0.0f ? amount > 0.0f : amount < 0.0f;
}

bool HaveSameSkillGroup(ZQBattleSkill& skill, const _ST_SKILL_FUNC& function, int kind, bool toEnemies,
                        float amount) {
    _ST_SKILL_FUNC incoming = function;
    _ST_TARGET_LIST mine;
    mine.GetTarget(incoming, skill);
    for (auto& [instance, active] : skill.GetMyTeamActivatedSkill()) {
        (void)instance;
        // Filtering before selecting targets matters: entries of other kinds then cause no draws.
        if (active.functionType != kind || exemptKind(active.skillKind)) continue;
        // Targets are selected on a copy, so the entry in the activated table stays as it is.
        _ST_SKILL_FUNC inForce = active;
        _ST_TARGET_LIST theirs;
        theirs.GetTarget(inForce, skill);
        // Slots are compared within one side only: team slot 2 and enemy slot 2 are no overlap.
        const bool overlap = shares(mine.myTeam, theirs.myTeam) || shares(mine.enemies, theirs.enemies);
        if (overlap && SameSkillAmountSign(firstAmount(active), amount)) return true;
    }
    const std::vector<int>& slots = toEnemies ? mine.enemies : mine.myTeam;
    for (int slot : slots) {
        const _ST_SKILL_ATTRIBUTE* member = toEnemies ? skill.GetEnemyAttribute(slot) : skill.GetMyTeamAttribute(slot);
        if (!member || member->memberId <= 0) continue;
        for (const _ST_APPLY_SKILL& effect : member->lastingEffects) {
            if (effect.functionType == kind && !exemptKind(effect.skillKind) &&
                SameSkillAmountSign(effect.appliedAmount, amount))
                return true;
        }
    }
    return false;
}

bool HaveSameSkill_Func(const ZQBattleSkill& skill, int kind) {
    for (int slot = 0; slot < skill.GetEnemyCount(); ++slot) {
        const _ST_SKILL_ATTRIBUTE* enemy = skill.GetEnemyAttribute(slot);
        if (!enemy || enemy->HP <= 0) continue;
        for (const _ST_APPLY_SKILL& effect : enemy->lastingEffects)
            if (effect.functionType == kind && !exemptKind(effect.skillKind)) return true;
    }
    return false;
}

bool HasUsableFunction(ZQBattleSkill& skill, const _ST_SKILL& definition, int ownerSlot) {
    // The index is tested before it is lowered, so three functions are visited as 2, 1, 0 and an
    // empty list falls through to false without wrapping.
    for (std::size_t i = definition.functions.size(); i-- > 0;) {
        _ST_SKILL_FUNC function = owned(definition.functions[i], ownerSlot);
        const int kind = function.functionType;
        const int group = kind / 10;
        const bool firstTarget = !function.targets.empty() && function.targets[0].type != 0;
        // Integer division groups kinds by tens: 40 to 59 and 120 to 129 need no targets, nor does
        // another kind whose first target has type 0 or is absent. Kind 34 needs them in every
        // case.
        const bool needsTargets = kind == 34 || (group != 4 && group != 5 && group != 12 && firstTarget);
        if (!needsTargets) return true;
        _ST_TARGET_LIST targets;
        targets.GetTarget(function, skill);
        bool found = !targets.myTeam.empty() || !targets.enemies.empty() || !targets.blocks.empty();
        // For kind 34 an enemy target is enough, but team targets count only if one still has
        // skill turns left. With every targeted member at 0 and no enemy, or with blocks alone,
        // the function is not usable.
        if (kind == 34) {
            bool gaugeNotFull = false;
            for (int teamSlot : targets.myTeam) {
                const _ST_SKILL_ATTRIBUTE* other = skill.GetMyTeamAttribute(teamSlot);
                gaugeNotFull = gaugeNotFull || (other && other->skillTurns > 0);
            }
            found = found && (!targets.enemies.empty() || gaugeNotFull);
        }
        if (found) return true;
    }
    return false;
}

SkillCheck CheckSkillUse(ZQBattleSkill& skill, const _ST_SKILL& definition, int ownerSlot, bool groupCheck,
                         bool skipTargets) {
    SkillCheck check;
    const auto stacks = [&](int kind) {
        for (const _ST_SKILL_FUNC& function : definition.functions) {
            if (function.functionType != kind) continue;
            if (HaveSameSkillGroup(skill, owned(function, ownerSlot), kind, firstTargetBelowZero(function),
                                   firstAmount(function))) {
                // A function without a skill id of its own is reported under the id of the whole
                // skill.
                check.functionSkillId = function.skillId != 0 ? function.skillId : definition.id;
                return true;
            }
        }
        return false;
    };
    if (groupCheck && stacks(32)) {
        check.refusal = SkillRefusal::AttackTurnGroup;
        return check;
    }
    if (stacks(11)) {
        check.refusal = SkillRefusal::AttackGroup;
        return check;
    }
    if (!skipTargets && !HasUsableFunction(skill, definition, ownerSlot)) {
        check.refusal = SkillRefusal::NoTarget;
        return check;
    }
    // One such effect on a living enemy refuses every skill, whatever its functions do. The target
    // search has already run by now, so its draws stand even when this refuses.
    if (HaveSameSkill_Func(skill, 34)) {
        check.refusal = SkillRefusal::NotNow;
        return check;
    }
    if (!definition.triggers.empty()) {
        // The triggers are tested on a copy, keeping the definition unchanged. For a strategy card
        // the member is null while the slot passed is 0.
        std::vector<_ST_TARGET> triggers = definition.triggers;
        int passes = 0;
        _ST_SKILL_ATTRIBUTE* member = ownerSlot >= 0 ? skill.GetMyTeamAttribute(ownerSlot) : nullptr;
        if (!skill.CheckTrigger(triggers, definition.enemy, std::max(ownerSlot, 0), member, passes))
            check.refusal = SkillRefusal::NotNow;
    }
    return check;
}
