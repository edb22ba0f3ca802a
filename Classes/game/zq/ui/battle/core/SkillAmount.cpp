// The amount arithmetic every skill function uses, and the values an amount function reads.

#include <cmath>
#include <climits>

#include "game/zq/data/SkillNameTables.h"
#include "game/zq/ui/battle/core/ZQBattleSkill.h"

namespace {

// Without an amount function these pick what the factor scales. With one, only kAssign is told
// apart and any other type adds.
constexpr int kAdd = 1;
constexpr int kMul = 2;
constexpr int kAssign = 3;
constexpr int kMulMax = 4;

// The sum of two ints always fits a long long, so it is formed there first and then clamped:
// 2000000000 plus 500000000 ends at INT_MAX instead of wrapping negative.
int saturate(long long value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// A change truncated toward zero; products are taken in double so that no int product overflows.
int truncated(double change) {
    // NaN fails both range tests below, and casting it to int is undefined, so it has to leave
    // here as no change.
    if (std::isnan(change)) return 0;
    if (change >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (change <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(change);
}

// The new value of an integer V: cur and max are what "Mul" and "MulMax" scale; F, when given,
// is the amount function's value. everyTypeAdds makes "Assign" add like the others.
int changedInt(int value, int amountType, float x, double cur, double max, const float* F, bool everyTypeAdds) {
    // The function's value replaces cur and max as the base: F = 300 with x = 0.5 changes V by 150
    // whether the type is kAdd, kMul or kMulMax.
    if (F) {
        const int change = truncated(static_cast<double>(*F) * x);
        if (amountType == kAssign && !everyTypeAdds) return change;
        return saturate(static_cast<long long>(value) + change);
    }
    // With value and cur 100, max 1000 and x = 0.25, kMul gives 125, kMulMax gives 350 and kAssign
    // gives 0, as the fraction is cut. Nothing here holds the result to max or above zero.
    switch (amountType) {
        case kAdd: return saturate(static_cast<long long>(value) + truncated(x));
        case kMul: return saturate(static_cast<long long>(value) + truncated(cur * x));
        case kAssign:
            return everyTypeAdds ? saturate(static_cast<long long>(value) + truncated(x)) : truncated(x);
        case kMulMax: return saturate(static_cast<long long>(value) + truncated(max * x));
        // An unknown type leaves V alone here, while with an amount function it would add.
        default: return value;
    }
}

// Off is 2 and not 0, so a factor of 50 yields 50 for a set flag and 100 for a clear one. Zero is
// left to unknown kinds.
float flagValue(bool on) {
    return on ? 1.0f : 2.0f;
}

}  // namespace

// Kinds read from layer_ answer 0 when it is null. Ints pass through float, so values above
// 16777216 may lose their last digits.
float ZQBattleSkill::GetAmountFunctionValue(const _ST_SKILL_ATTRIBUTE& m, int kind) const {
    switch (kind) {
        case 1: return static_cast<float>(m.maxHP);
        case 2: return static_cast<float>(m.HP);
        case 3: return layer_ ? static_cast<float>(layer_->teamHealPoints()) : 0.0f;
        case 4: return static_cast<float>(m.RP);
        case 11: return static_cast<float>(m.AP);
        case 12: return static_cast<float>(m.DP);
        case 13: return static_cast<float>(m.AGP);
        case 14: return m.attackRate;
        case 15: return m.damageRate;
        case 16: return static_cast<float>(m.currentSkillDamage);
        case 17: return static_cast<float>(m.skillDamage);
        case 18: return static_cast<float>(m.skillDamaged);
        case 21: return flagValue(m.locked);
        case 22: return flagValue(m.neutralized);
        case 23: return flagValue(m.invincible);
        case 24: return flagValue(m.elementAttack);
        case 25: return flagValue(m.counterAttack);
        case 26: return flagValue(m.evasion);
        case 27: return flagValue(m.passiveAttack);
        case 28: return layer_ ? static_cast<float>(layer_->allAttackColours().size()) : 0.0f;
        case 29: return flagValue(attackTurnNoOver_);
        case 31: return static_cast<float>(m.maxAttackTurns);
        case 32: return static_cast<float>(m.attackTurns);
        case 33: return static_cast<float>(m.maxSkillTurns);
        case 34: return static_cast<float>(m.skillTurns);
        case 51: return layer_ ? static_cast<float>(layer_->strategyPoints()) : 0.0f;
        default: return 0.0f;
    }
}

// Mul scales the value itself: 200 with x = -0.5 becomes 100.
void ZQBattleSkill::UpdateSkillFunctionValue(int& value, int maximum, int amountType, float x) {
    value = changedInt(value, amountType, x, value, maximum, nullptr, false);
}

void ZQBattleSkill::UpdateSkillFunctionValue(int& value, int maximum, int amountType, float x, int amountFunction,
                                             const _ST_SKILL_ATTRIBUTE& member, bool useOther,
                                             const _ST_SKILL_ATTRIBUTE* other) const {
    float F = 0.0f;
    // A null other falls back to member even when useOther is set.
    if (amountFunction != 0) F = GetAmountFunctionValue(useOther && other ? *other : member, amountFunction);
    // The null pointer means no function, which differs from a function that yields 0: an unlisted
    // kind adds nothing, but with kAssign it sets the value to 0.
    value = changedInt(value, amountType, x, value, maximum, amountFunction != 0 ? &F : nullptr, false);
}

// Changes the maximum and only reads current. With current 300, maximum 1000 and x = 0.5, Mul
// gives 1150 and MulMax 1500.
void ZQBattleSkill::UpdateSkillFunctionValueMax(int current, int& maximum, int amountType, float x,
                                                int amountFunction, const _ST_SKILL_ATTRIBUTE& member,
                                                bool useOther, const _ST_SKILL_ATTRIBUTE* other) const {
    float F = 0.0f;
    if (amountFunction != 0) F = GetAmountFunctionValue(useOther && other ? *other : member, amountFunction);
    maximum = changedInt(maximum, amountType, x, current, maximum, amountFunction != 0 ? &F : nullptr, false);
}

void ZQBattleSkill::UpdateSkillFunctionValue(int& value, float ratio, int maximum, int amountType, float x,
                                             int amountFunction, const _ST_SKILL_ATTRIBUTE& member, bool useOther,
                                             const _ST_SKILL_ATTRIBUTE* other) const {
    float F = 0.0f;
    if (amountFunction != 0) F = GetAmountFunctionValue(useOther && other ? *other : member, amountFunction);
    // Mul scales a share of the maximum, not the present value: maximum 1000, ratio 0.5 and x =
    // 0.5 add 250 whatever value holds. MulMax ignores the ratio.
    value = changedInt(value, amountType, x, static_cast<double>(maximum) * ratio, maximum,
                       amountFunction != 0 ? &F : nullptr, false);
}

// Treats value as a running sum of changes, so Assign adds too: 40 with x = 10 becomes 50, where
// the overload above would leave 10.
void ZQBattleSkill::UpdateSkillFunctionValueDiff(int& value, float ratio, int maximum, int amountType, float x,
                                                 int amountFunction, const _ST_SKILL_ATTRIBUTE& member,
                                                 bool useOther, const _ST_SKILL_ATTRIBUTE* other) const {
    float F = 0.0f;
    if (amountFunction != 0) F = GetAmountFunctionValue(useOther && other ? *other : member, amountFunction);
    value = changedInt(value, amountType, x, static_cast<double>(maximum) * ratio, maximum,
                       amountFunction != 0 ? &F : nullptr, true);
}

// Rates stay in float, with no truncation or saturation.
void ZQBattleSkill::UpdateSkillFunctionValue(float& value, float base, int amountType, float x, int amountFunction,
                                             const _ST_SKILL_ATTRIBUTE& member, bool useOther,
                                             const _ST_SKILL_ATTRIBUTE* other) const {
    if (amountFunction != 0) {
        const float change = GetAmountFunctionValue(useOther && other ? *other : member, amountFunction) * x;
        value = amountType == kAssign ? change : value + change;
        return;
    }
    switch (amountType) {
        case kAdd: value += x; break;
        case kMul:
        // There is no maximum here, so both types scale base: value 1.5, base 1.0 and x = 0.5 give
        // 2.0.
        case kMulMax: value += base * x; break;
        case kAssign: value = x; break;
        default: break;
    }
}
