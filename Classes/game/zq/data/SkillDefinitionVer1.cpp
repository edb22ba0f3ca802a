// The older skill-table format: elements with "ID" whose values are numbers with fixed meanings.
// They are turned into the same records the current format gives.

#include <cstddef>
#include <cstdlib>

#include "game/zq/data/SkillDefinition.h"
#include "game/zq/data/SkillNameTables.h"
#include "game/zq/data/SkillXmlAttributes.h"

namespace {

using namespace skill_code;

struct NumberCode {
    int number;
    int code;
};

template <std::size_t N>
int codeOf(const NumberCode (&table)[N], int number) {
    for (const NumberCode& entry : table) {
        if (entry.number == number) return entry.code;
    }
    return 0;
}

// "slFunctionID" to function type.
const NumberCode kFunctionTypes[] = {
    {1, 11},     // AP
    {51, 11},    // AP
    {2, 12},     // DP
    {52, 12},    // DP
    {3, 4},      // RP
    {53, 4},     // RP
    {4, 2},      // HP
    {54, 2},     // HP
    {5, 1},      // MaxHP
    {55, 1},     // MaxHP
    {6, 32},     // AttackTurn
    {56, 32},    // AttackTurn
    {7, 31},     // MaxAttackTurn
    {57, 31},    // MaxAttackTurn
    {8, 34},     // SkillTurn
    {58, 34},    // SkillTurn
    {9, 33},     // MaxSkillTurn
    {59, 33},    // MaxSkillTurn
    {10, 36},    // SkillRate
    {60, 36},    // SkillRate
    {11, 13},    // AGP
    {61, 13},    // AGP
    {12, 3},     // TeamHP
    {62, 3},     // TeamHP
    {13, 15},    // DamageRate
    {63, 15},    // DamageRate
    {21, 23},    // Invincibility
    {22, 45},    // MovingTime
    {31, 51},    // SecretPlanPoint
    {32, 53},    // SecretPlanApplyMore
    {100, 101},  // Attack
    {101, 24},   // ElementAttack
    {102, 27},   // PassiveAttack
    {103, 132},  // SelfDestruct
    {104, 111},  // Vampire
    {105, 111},  // Vampire
    {200, 41},   // BlockChange
    {201, 43},   // SpecialBlockRate
    {202, 42},   // BlockRate
    {300, 131},  // Resurrection
    {301, 133},  // Summons
    {302, 37},   // RemoveSkill
    {303, 22},   // Neutralize
    {304, 21},   // Lock
    {305, 46},   // MultiClearRate
};

// The condition types both "slTargetType" and "trigger" name by number.
const NumberCode kSharedConditionTypes[] = {
    {-1, kTargetAll},  {1, kTargetIndex}, {2, kTargetGender},   {3, kTargetElement}, {6, kTargetElement},
    {4, kTargetLevel}, {5, kTargetRank},  {7, kTargetId},       {8, kTargetId},      {9, kTargetBlockElement},
    {10, kTargetDead}, {11, kTargetType}, {12, kTargetCountry}, {14, kTargetSelf},   {15, kTargetTargetting},
};

// The numbers only "trigger" knows, and the one both know with another meaning (13).
const NumberCode kTriggerOnlyTypes[] = {
    {13, kTargetTeamHPPercent}, {20, kTargetCombo},     {21, kTargetMultiCombo},
    {22, kTargetClearElement},  {23, kTargetMustAlive},
};

int functionTypeOfVer1(int number) {
    return codeOf(kFunctionTypes, number);
}

int targetTypeOfVer1(int number, int functionType) {
    if (number == 13) return kTargetTeamHP;
    const int type = codeOf(kSharedConditionTypes, number);
    if (type == 0 && functionType == kFunctionBlockChange) return kTargetBlockElement;
    return type;
}

int triggerTypeOfVer1(int number) {
    const int type = codeOf(kTriggerOnlyTypes, number);
    return type != 0 ? type : codeOf(kSharedConditionTypes, number);
}

// The operator coded by a number of the older format.
int operatorOfVer1Code(float code) {
    if (code == -2.0f) return kOperatorGreater;
    if (code == -1.0f) return kOperatorGreaterEqual;
    if (code == 1.0f) return kOperatorLess;
    if (code == 2.0f) return kOperatorLessEqual;
    return kOperatorEqual;
}

// Appends list[from..to) up to (not including) the first 0.
template <class T>
void appendUpToZero(const T* list, int from, int to, std::vector<float>& out) {
    for (int i = from; i < to; ++i) {
        if (list[i] == 0) break;
        out.push_back(static_cast<float>(list[i]));
    }
}

float magnitude(int value) {
    return static_cast<float>(std::llabs(static_cast<long long>(value)));
}
float negated(int value) {
    return -static_cast<float>(value);
}

}  // namespace

int skillKindOfVer1Id(int id, bool isEnemy, bool isStage) {
    const int thousands = id / 1000;
    if (thousands == 0) return isEnemy ? 11 : isStage ? 19 : 7;
    if (thousands >= 10) return 5;
    if (thousands >= 5) return 9;
    return 1;
}

void _ST_SKILL::SetVer1(pugi::xml_node element, bool isEnemy, bool isStage) {
    Clear();
    id = skillIntAttribute(element, "ID", 0);
    kind = skillKindOfVer1Id(id, isEnemy, isStage);
    enemy = isEnemy;

    const int triggerType = skillIntAttribute(element, "slTriggerType", 0);
    _ST_TARGET condition;
    if (triggerType == 1) condition.type = isStage ? kTargetTeamHPPercent : kTargetHPPercent;
    if (triggerType == 2) condition.type = isStage ? kTargetStageTurn : kTargetSkillTurn;

    const SkillFiveFloats amounts = skillFiveFloatsAttribute(element, "rlTriggerAmounts");
    if (amounts.present) {
        if (triggerType == 1) {
            condition.values.push_back(enemy ? -amounts.v[0] : amounts.v[0]);
            condition.operatorType = operatorOfVer1Code(amounts.v[1]);
        } else {
            // A turn trigger (or none): the first number is the turns the skill needs.
            condition.values.push_back(enemy ? -1.0f : 1.0f);
            skillTurns = skillTruncate(amounts.v[0]);
            condition.operatorType = kOperatorLess;
        }
        condition.count = static_cast<int>(condition.values.size());
    }
    if (condition.type != 0) triggers.push_back(condition);

    triggerCount = skillIntAttribute(element, "slTriggerCount", 0);
    icon = skillIntAttribute(element, "slIconNum", 0);
    sequence = skillIntAttribute(element, "slSkillSequenceEffectNum", 0);
    retentionKind = 1;

    int index = 0;
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        _ST_SKILL_FUNC function;
        function.SetVer1(child, *this, index++);
        AddFunction(std::move(function));
    }
}

void _ST_SKILL_FUNC::SetVer1(pugi::xml_node element, const _ST_SKILL& skill, int index) {
    Clear();
    skillId = skill.id;
    skillKind = skill.kind;
    sequence = skill.sequence;
    functionIndex = index;
    effect = skillIntAttribute(element, "slEffectNum", skill.effect);
    icon = skillIntAttribute(element, "slIconNum", skill.icon);
    functionType = functionTypeOfVer1(skillIntAttribute(element, "slFunctionID", 0));

    // One target, always.
    const int targetNumber = skillIntAttribute(element, "slTargetType", 0);
    const SkillFiveInts t = skillFiveIntsAttribute(element, "slTargets");
    _ST_TARGET target;
    target.type = targetTypeOfVer1(targetNumber, functionType);
    if (targetNumber == 4 || targetNumber == 5) {
        // Level or rank: the first number's sign picks the side, the second is the value, a
        // nonzero third adds the fourth's magnitude, the fifth codes the operator.
        target.operatorType = operatorOfVer1Code(static_cast<float>(t.v[4]));
        if (t.v[0] != 0) {
            target.values.push_back(t.v[0] < 0 ? negated(t.v[1]) : static_cast<float>(t.v[1]));
            if (t.v[2] != 0) target.values.push_back(magnitude(t.v[3]));
        }
    } else if (targetNumber == 13) {
        target.operatorType = operatorOfVer1Code(static_cast<float>(t.v[4]));
        target.values.push_back(static_cast<float>(t.v[0]));
        appendUpToZero(t.v, 1, 4, target.values);
    } else {
        target.operatorType = kOperatorEqual;
        target.values.push_back(static_cast<float>(t.v[0]));
        appendUpToZero(t.v, 1, 5, target.values);
    }
    target.count = static_cast<int>(target.values.size());
    targets.push_back(target);
    // A negative first target number aims at the enemies; it turns a lasting retention into
    // one for the stage.
    bool targetsEnemies = t.v[0] < 0;

    const int retentionType = skillIntAttribute(element, "slRetentionType", 0);
    if (retentionType > 0) {
        retentionKind = retentionType;
        remainingRetention = retentionType;
        targetsEnemies = false;
    } else if (retentionType < 0 || (skill.kind >= 5 && skill.kind <= 8)) {
        retentionKind = targetsEnemies ? kRetentionStage : kRetentionAlways;
    } else {
        retentionKind = kRetentionStage;
        targetsEnemies = false;
    }
    retentionAmount = skillIntAttribute(element, "slRetentionAmount", 0);
    if (retentionAmount == 0 && targetsEnemies) retentionAmount = -1;
    duration = skillDurationOf(retentionKind, retentionAmount);

    const int amountNumber = skillIntAttribute(element, "slAmountType", 0);
    amountType = amountNumber >= 1 && amountNumber <= 4 ? amountNumber : 0;
    const SkillFiveFloats a = skillFiveFloatsAttribute(element, "rlAmounts");
    amounts.push_back(a.v[0]);
    appendUpToZero(a.v, 1, 5, amounts);
    if (functionType == kFunctionVampire && amounts.size() <= 1) amounts.push_back(1.0f);

    const int triggerType = triggerTypeOfVer1(skillIntAttribute(element, "trigger", 0));
    const int triggerOperator = GetEnum_OperatorType(skillAttributeOrNull(element, "triggerCondition"));
    const SkillFiveInts triggerAmounts = skillFiveIntsAttribute(element, "triggerAmounts");
    if (triggerType == kTargetClearElement) {
        const SkillFiveInts triggerTargets = skillFiveIntsAttribute(element, "triggerTargets");
        if (triggerAmounts.present && triggerTargets.present) {
            // One condition per colour; the amount rides along as a second value that is not
            // compared (count 1).
            for (int i = 0; i < 5; ++i) {
                if (i > 0 && triggerTargets.v[i] == 0) break;
                _ST_TARGET condition;
                condition.type = kTargetClearElement;
                condition.operatorType = triggerOperator;
                condition.values = {static_cast<float>(triggerTargets.v[i]),
                                    static_cast<float>(triggerAmounts.v[0])};
                condition.count = 1;
                triggers.push_back(condition);
            }
            when = kWhenAttack;
        }
    } else {
        _ST_TARGET condition;
        condition.type = triggerType;
        condition.operatorType = triggerOperator;
        condition.values.push_back(static_cast<float>(triggerAmounts.v[0]));
        appendUpToZero(triggerAmounts.v, 1, 5, condition.values);
        condition.count = static_cast<int>(condition.values.size());
        if (triggerType != 0) {
            when = triggerType == kTargetMustAlive ? kWhenDefence : kWhenAttack;
            triggers.push_back(condition);
        }
    }
}
