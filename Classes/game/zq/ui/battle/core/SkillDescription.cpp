/*
 * Turns skill, condition and target records into text through string streams. describeSkill writes
 * the skill's own fields and then a block for each function, leaving code names, number lists,
 * condition lists and retention to the local helpers. The condition lists go back through
 * describeCondition, so a condition reads the same alone and inside a skill. describeTargets
 * stands apart and prints slot lists with their amounts. The records are only read, and a field
 * added to them stays out of the text until it is written here.
 */
#include "game/zq/ui/battle/core/SkillDescription.h"

#include <sstream>
#include <string_view>
#include <vector>

#include "game/zq/data/SkillNameTables.h"

namespace {

// "Name(code)", or "(code)" for a code without a name.
std::string named(std::string_view name, int code) {
    std::ostringstream out;
    out << name << "(" << code << ")";
    return out.str();
}

std::string numbers(const std::vector<float>& values) {
    std::ostringstream out;
    for (std::size_t i = 0; i < values.size(); ++i) out << (i ? " " : "") << values[i];
    return out.str();
}

std::string conditions(const std::vector<_ST_TARGET>& list) {
    if (list.empty()) return "none";
    std::string out;
    // The separator goes before every entry but the first, so no trailing one has to be cut off.
    for (std::size_t i = 0; i < list.size(); ++i) out += (i ? "; " : "") + describeCondition(list[i]);
    return out;
}

std::string retention(int kind, int amount, int temporary) {
    std::ostringstream out;
    // The kinds -2, -1 and 0 have words of their own; other numbers are printed as a count, so 3
    // reads "3 times".
    if (kind == -2) {
        out << "Always";
    } else if (kind == -1) {
        out << "Stage";
    } else if (kind == 0) {
        out << "once";
    } else {
        out << kind << " times";
    }
    out << ", amount " << amount;
    if (temporary) out << ", Temporary";
    return out.str();
}

template <class T>
void slots(std::ostringstream& out, const char* label, const std::vector<int>& chosen, const std::vector<T>& amounts) {
    out << label;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        out << (i ? "," : " ") << chosen[i];
        // The amounts run parallel to the slots but may be shorter, and a slot past their end is
        // printed bare. An empty slot list leaves just the label.
        if (i < amounts.size()) out << "=" << amounts[i];
    }
}

}  // namespace

std::string describeCondition(const _ST_TARGET& condition) {
    std::ostringstream out;
    out << named(skillTargetTypeName(condition.type), condition.type);
    // Operator 0 is left out, so such a condition goes straight from its type to its values.
    if (condition.operatorType != 0) {
        out << " " << named(skillOperatorName(condition.operatorType), condition.operatorType);
    }
    // With a count of 0 the held values are not printed, and the note below is skipped as well.
    if (condition.count > 0 && !condition.values.empty()) out << " " << numbers(condition.values);
    if (condition.count > 0 && static_cast<std::size_t>(condition.count) < condition.values.size()) {
        out << " [compares " << condition.count << " of " << condition.values.size() << "]";
    }
    return out.str();
}

std::string describeSkill(const _ST_SKILL& skill) {
    std::ostringstream out;
    out << "skill " << skill.id << " kind " << skill.kind << (skill.enemy ? " enemy" : "") << "\n";
    out << "  numbers: sequence " << skill.sequence << ", effect " << skill.effect << ", icon " << skill.icon << "\n";
    out << "  triggers: " << conditions(skill.triggers) << "\n";
    out << "  trigger count " << skill.triggerCount << ", cool-down " << skill.skillTurns << "\n";
    // The skill's own line passes 0 for temporary, so that word can only appear on a function's
    // retention line.
    out << "  retention: " << retention(skill.retentionKind, skill.retentionAmount, 0) << "\n";
    for (const _ST_SKILL_FUNC& f : skill.functions) {
        out << "  function " << f.functionIndex << ": "
            << named(skillFunctionTypeName(f.functionType), f.functionType) << "\n";
        out << "    amount: " << named(skillAmountTypeName(f.amountType), f.amountType) << " of "
            << named(skillAmountTargetName(f.amountTarget), f.amountTarget) << " by "
            << named(skillFunctionTypeName(f.amountFunctionType), f.amountFunctionType) << ", values "
            << (f.amounts.empty() ? std::string("none") : numbers(f.amounts)) << "\n";
        out << "    targets: " << conditions(f.targets) << "\n";
        out << "    retention: " << retention(f.retentionKind, f.retentionAmount, f.temporary)
            << "; repeats left " << f.remainingRetention << ", turn counter " << f.duration << "\n";
        out << "    when: " << named(skillWhenName(f.when), f.when) << "\n";
        out << "    triggers: " << conditions(f.triggers) << "\n";
        out << "    numbers: sequence " << f.sequence << ", effect " << f.effect << ", icon " << f.icon << "\n";
    }
    return out.str();
}

std::string describeTargets(const _ST_TARGET_LIST& targets) {
    std::ostringstream out;
    slots(out, "team", targets.myTeam, targets.myTeamAmounts);
    slots(out, " | enemies", targets.enemies, targets.enemyAmounts);
    slots(out, " | blocks", targets.blocks, targets.blockAmounts);
    return out.str();
}
