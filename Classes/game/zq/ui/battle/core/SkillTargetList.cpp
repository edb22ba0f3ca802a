#include "game/zq/ui/battle/core/SkillTargetList.h"

#include <cstddef>

#include "game/zq/data/SkillNameTables.h"
#include "game/zq/ui/battle/core/ZQBattleSkill.h"

namespace {

// A function kind that only a data file giving the number can have; its selection counts dead
// enemies too.
constexpr int kFunctionCountsDeadEnemies = 83;
constexpr int kConditionBlockElement = 61;
constexpr int kConditionSpecialBlock = 62;

// The amount at position p of a function's list, the last one past its end; 0 when there is none.
float amountAt(const std::vector<float>& amounts, int p) {
    if (amounts.empty()) return 0.0f;
    if (p < 0) p = 0;
    const std::size_t at = static_cast<std::size_t>(p) < amounts.size() ? static_cast<std::size_t>(p) : amounts.size() - 1;
    return amounts[at];
}

// The amount a chosen member takes: at its slot, or at the hit index of the function's first
// trigger condition when the function has triggers, no when, and they hold for that member.
float memberAmount(_ST_SKILL_FUNC& function, _ST_SKILL_ATTRIBUTE& member, ZQBattleSkill& battle) {
    int p = member.slotIndex;
    if (!function.triggers.empty() && function.when == 0) {
        int passes = 0;
        if (battle.CheckTrigger(function.triggers, function.enemy, function.ownerSlot, &member, passes) &&
            function.triggers[0].matchedIndex >= 0) {
            p = function.triggers[0].matchedIndex;
        }
    }
    return amountAt(function.amounts, p);
}

}  // namespace

void _ST_TARGET_LIST::Clear() {
    *this = _ST_TARGET_LIST();
}

bool _ST_TARGET_LIST::GetTarget2(_ST_SKILL_FUNC& function, ZQBattleSkill& battle) {
    return select(function, battle, false);
}

void _ST_TARGET_LIST::GetTarget(_ST_SKILL_FUNC& function, ZQBattleSkill& battle) {
    select(function, battle, true);
}

bool _ST_TARGET_LIST::select(_ST_SKILL_FUNC& function, ZQBattleSkill& battle, bool withAmounts) {
    Clear();
    int matched = 0;
    int needed = 0;
    const bool livingOnly = function.functionType != kFunctionCountsDeadEnemies;

    // One pass over a side. counted: the members that can still be taken; a member that fails
    // its test is taken anyway when a "CountSum" asks for more members than those left.
    auto pass = [&](bool enemySide, int slots, auto&& present, std::vector<int>& chosen,
                    std::vector<float>& amounts) {
        int counted = 0;
        for (int slot = 0; slot < slots; ++slot) {
            if (present(slot, true)) ++counted;
        }
        int seen = 0;
        for (int slot = 0; slot < slots; ++slot) {
            if (!present(slot, withAmounts)) continue;
            _ST_SKILL_ATTRIBUTE* member =
                enemySide ? battle.GetEnemyAttribute(slot) : battle.GetMyTeamAttribute(slot);
            const bool passed =
                CheckTargetType(function.targets, function.enemy, function.ownerSlot, member, battle, matched, needed);
            ++seen;
            if (passed || (needed > 0 && counted + matched - seen < needed)) {
                chosen.push_back(slot);
                if (withAmounts) amounts.push_back(memberAmount(function, *member, battle));
            }
        }
    };

    // Enemies: a slot holds one when its id is above 0; the count (and the selection with
    // amounts) looks only at living ones, unless the function counts the dead.
    auto enemyPresent = [&](int slot, bool counting) {
        const _ST_SKILL_ATTRIBUTE* member = battle.GetEnemyAttribute(slot);
        if (!member || member->memberId <= 0) return false;
        return !counting || !livingOnly || member->HP > 0;
    };
    // Party: slots that hold a card and are alive.
    auto teamPresent = [&](int slot, bool) {
        const _ST_SKILL_ATTRIBUTE* member = battle.GetMyTeamAttribute(slot);
        return member && member->memberId > 0 && member->HP > 0;
    };
    pass(true, battle.GetEnemyCount(), enemyPresent, enemies, enemyAmounts);
    pass(false, ZQBattleSkill::kSlotCount, teamPresent, myTeam, myTeamAmounts);
    if (!myTeam.empty() || !enemies.empty()) return true;

    for (const _ST_TARGET& condition : function.targets) {
        if (condition.type != kConditionBlockElement && condition.type != kConditionSpecialBlock) break;
        for (std::size_t i = 0; i < condition.values.size(); ++i) {
            blocks.push_back(skillTruncate(condition.values[i]));
            if (withAmounts) blockAmounts.push_back(amountAt(function.amounts, static_cast<int>(i)));
        }
    }
    return false;
}
