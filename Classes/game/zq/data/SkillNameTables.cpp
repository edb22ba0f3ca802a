/*
 * Turns the words and numbers of skill data texts into the codes and values that skill records
 * hold, and codes back into words. Fixed tables pair names with codes; one template searches them
 * by name and another by code, and the public functions merely choose the table. The remaining
 * readers parse a retention, an integer or a decimal and bring values that do not fit into range
 * or to 0. Nothing here keeps state between calls, so the calls need no order.
 */
#include "game/zq/data/SkillNameTables.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/DecimalNumber.h"

namespace {

struct NameCode {
    std::string_view name;
    int code;
};

// Compares whole names in a linear scan, so ">=" is not taken for ">". The result 0 means "not
// found", so no table row may use 0 as its code.
template <std::size_t N>
int lookUp(const NameCode (&table)[N], std::string_view text) {
    if (text.empty()) return 0;
    for (const NameCode& entry : table) {
        if (entry.name == text) return entry.code;
    }
    return 0;
}

// The first row with the code wins, so row order matters where names share one: 3 gives "=", not
// "==". The returned view points at a string literal and stays valid for the whole run.
template <std::size_t N>
std::string_view nameOf(const NameCode (&table)[N], int code) {
    for (const NameCode& entry : table) {
        if (entry.code == code) return entry.name;
    }
    return {};
}

// Building a string_view from a null pointer is undefined, so null becomes an empty view, which
// the lookup answers with 0.
std::string_view view(const char* text) {
    return text ? std::string_view(text) : std::string_view();
}

const NameCode kOperators[] = {
    {">", 1}, {"<", 2}, {"=", 3}, {"==", 3}, {">=", 4}, {"<=", 5},
};

const NameCode kAmountTypes[] = {
    {"Add", 1},
    {"Mul", 2},
    {"Assign", 3},
    {"MulMax", 4},
};

const NameCode kAmountTargets[] = {
    {"Self", 11}, {"Owner", 12}, {"Target", 13}, {"Attacker", 14}, {"Defender", 15},
};

// SetVer1 writes these codes as plain numbers in its own table, so a code changed here must change
// there too.
const NameCode kFunctionTypes[] = {
    {"MaxHP", 1},
    {"HP", 2},
    {"TeamHP", 3},
    {"RP", 4},
    {"AP", 11},
    {"DP", 12},
    {"AGP", 13},
    {"AttackRate", 14},
    {"DamageRate", 15},
    {"Lock", 21},
    {"Neutralize", 22},
    {"Invincibility", 23},
    {"ElementAttack", 24},
    {"CounterAttack", 25},
    {"Evasion", 26},
    {"PassiveAttack", 27},
    {"AllAttack", 28},
    {"AttackTurnNoOver", 29},
    {"MaxAttackTurn", 31},
    {"AttackTurn", 32},
    {"MaxSkillTurn", 33},
    {"SkillTurn", 34},
    {"RemainSkillTurn", 35},
    {"SkillRate", 36},
    {"RemoveSkill", 37},
    {"BlockChange", 41},
    {"BlockRate", 42},
    {"SpecialBlockRate", 43},
    {"SpecialBlockChange", 44},
    {"MovingTime", 45},
    {"MultiClearRate", 46},
    {"SecretPlanPoint", 51},
    {"SecretPlanAddMore", 52},
    {"SecretPlanApplyMore", 53},
    {"Attack", 101},
    {"2ndAttack", 102},
    {"Vampire", 111},
    {"BlockAttack", 121},
    {"2ndBlockAttack", 122},
    {"Resurrection", 131},
    {"SelfDestruct", 132},
    {"Summons", 133},
};

// Some names also stand in the function table under another code: "HP" is 24 here but 2 there.
// Codes repeated as skill_code constants must stay equal to these.
const NameCode kTargetTypes[] = {
    {"All", 1},
    {"ID", 2},
    {"Index", 3},
    {"Self", 4},
    {"Targetting", 5},
    {"Random", 6},
    {"Other", 7},
    {"Rank", 11},
    {"Level", 12},
    {"Type", 13},
    {"Country", 14},
    {"Element", 15},
    {"Gender", 16},
    {"MaxTeamHP", 21},
    {"TeamHP", 22},
    {"MaxHP", 23},
    {"HP", 24},
    {"RP", 25},
    {"AP", 26},
    {"DP", 27},
    {"AGP", 28},
    {"AttackRate", 29},
    {"DamageRate", 30},
    {"Critical", 31},
    {"Locked", 32},
    {"Neutralized", 33},
    {"Invinciblity", 34},
    {"CounterAttack", 36},
    {"Evasion", 37},
    {"PassiveAttack", 38},
    {"AllAttack", 39},
    {"MaxAttackTurn", 41},
    {"AttackTurn", 42},
    {"MaxSkillTurn", 43},
    {"SkillTurn", 44},
    {"SkillID", 51},
    {"SkillType", 52},
    {"SkillFunction", 53},
    {"SkillActivated", 54},
    {"SkillOwner", 55},
    {"SkillCurDamage", 56},
    {"SkillDamage", 57},
    {"SkillDamaged", 58},
    {"BlockElement", 61},
    {"SpecialBlock", 62},
    {"Combo", 63},
    {"MultiCombo", 64},
    {"BlockDamage", 65},
    {"BlockDamageIndex", 66},
    {"ClearElement", 67},
    {"MaxBlockCount", 68},
    {"MaxElementCount", 69},
    {"SecretPlanPoint", 71},
    {"SecretPlanAddMore", 72},
    {"SecretPlanApplyMore", 73},
    {"Alive", 81},
    {"MustAlive", 82},
    {"Dead", 83},
    {"Count", 84},
    {"CountSum", 85},
    {"TeamHP_P", 91},
    {"HP_P", 92},
    {"Turn", 101},
    {"StageNo", 102},
    {"StageTurn", 103},
    {"Turn_M", 104},
    {"StageTurn_M", 105},
    {"Turn_T", 106},
    {"StageTurn_T", 107},
};

const NameCode kWhenCodes[] = {
    {"Active", 1},
    {"Attack", 2},
    {"Defence", 3},
};

}  // namespace

int GetEnum_OperatorType(std::string_view text) {
    return lookUp(kOperators, text);
}
int GetEnum_OperatorType(const char* text) {
    return GetEnum_OperatorType(view(text));
}

int GetEnum_SkillAmountType(std::string_view text) {
    return lookUp(kAmountTypes, text);
}
int GetEnum_SkillAmountType(const char* text) {
    return GetEnum_SkillAmountType(view(text));
}

int GetEnum_SkillAmountTarget(std::string_view text) {
    return lookUp(kAmountTargets, text);
}
int GetEnum_SkillAmountTarget(const char* text) {
    return GetEnum_SkillAmountTarget(view(text));
}

int GetEnum_SkillFunctionType(std::string_view text) {
    return lookUp(kFunctionTypes, text);
}
int GetEnum_SkillFunctionType(const char* text) {
    return GetEnum_SkillFunctionType(view(text));
}

int GetEnum_SkillTaretType(std::string_view text) {
    return lookUp(kTargetTypes, text);
}
int GetEnum_SkillTaretType(const char* text) {
    return GetEnum_SkillTaretType(view(text));
}

std::string_view skillOperatorName(int code) {
    return nameOf(kOperators, code);
}
std::string_view skillAmountTypeName(int code) {
    return nameOf(kAmountTypes, code);
}
std::string_view skillAmountTargetName(int code) {
    return nameOf(kAmountTargets, code);
}
std::string_view skillFunctionTypeName(int code) {
    return nameOf(kFunctionTypes, code);
}
std::string_view skillTargetTypeName(int code) {
    return nameOf(kTargetTypes, code);
}
std::string_view skillWhenName(int code) {
    return nameOf(kWhenCodes, code);
}

int skillRetentionKind(std::string_view text) {
    // The first item of the list, empty items skipped as the list readers skip them.
    std::string_view rest = text.substr(std::min(text.find_first_not_of(':'), text.size()));
    // For empty or colon-only text the clamp above keeps substr from throwing, and this item is
    // empty. Without a further colon, find gives npos and the item runs to the end.
    std::string_view first = rest.substr(0, rest.find(':'));
    if (first == "Always") return skill_code::kRetentionAlways;
    if (first == "Stage") return skill_code::kRetentionStage;
    // Parsing stops at the first non-digit, so "3:2:Temporary" gives 3.
    return skillLeadingInt(text);
}

int skillWhenCode(std::string_view text) {
    return lookUp(kWhenCodes, text);
}

int skillLeadingInt(std::string_view text) {
    if (text.empty()) return 0;
    // A string_view need not end in a null character, which strtoll requires, hence the copy.
    const std::string copy(text);
    long long value = std::strtoll(copy.c_str(), nullptr, 10);
    // strtoll itself saturates at the long long limits, so even longer digit runs land in these
    // clamps: "99999999999" gives INT_MAX.
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

float skillDecimal(std::string_view text) {
    if (text.empty()) return 0.0f;
    const double value = DecimalNumber::leading(text);
    // The range is tested while the value is still a double, because narrowing one too large for a
    // float is undefined. Such a value becomes 0 and is not clamped as integers are: 1e39 gives 0.
    if (!std::isfinite(value) || std::fabs(value) > 3.4028234663852886e38) return 0.0f;
    return static_cast<float>(value);
}

int skillTruncate(float value) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(value)) return 0;
    // As a float this literal rounds up to 2147483648, so the test catches exactly the values too
    // large for an int; the next float below, 2147483520, still converts.
    if (value >= 2147483647.0f) return INT_MAX;
    if (value <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(value);
}
