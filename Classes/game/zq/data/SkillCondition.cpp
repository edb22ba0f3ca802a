/*
 * Turns condition texts into _ST_TARGET records and tests numbers against them. SetTarget sets the
 * type, operator, values and count that CheckValue later uses, and CheckValue leaves the position
 * of the match in the record, so testing changes it.
 */
#include "game/zq/data/SkillCondition.h"

#include <algorithm>
#include <string>

#include "game/zq/data/SkillNameTables.h"
#include "platform/ListValues.h"

// A null pointer is read as empty text, because a string_view must not be built from null.
void _ST_TARGET::SetTarget(const char* text) {
    SetTarget(text ? std::string_view(text) : std::string_view());
}

void _ST_TARGET::SetTarget(std::string_view text) {
    Clear();
    std::vector<std::string> items;
    ListValues::items(text, items);

    type = items.empty() ? 0 : GetEnum_SkillTaretType(items[0]);
    // The single 0 is a placeholder: count stays 0, so CheckValue does not compare it.
    if (type == 0 || type == skill_code::kTargetSelf || items.size() == 1) {
        values.push_back(0.0f);
        return;
    }

    operatorType = GetEnum_OperatorType(items[1]);
    std::size_t first = 2;
    // "Element:3" has no operator, so "3" is kept as the first value and "=" is assumed.
    // "HP:<=:50" starts its values at the third item.
    if (operatorType == 0) {
        operatorType = skill_code::kOperatorEqual;
        first = 1;
    }
    for (std::size_t i = first; i < items.size(); ++i) values.push_back(skillDecimal(items[i]));
    count = static_cast<int>(values.size());
}

namespace {

bool compareByOperator(int operatorType, float x, float value) {
    switch (operatorType) {
        case skill_code::kOperatorGreater: return x > value;
        case skill_code::kOperatorLess: return x < value;
        case skill_code::kOperatorGreaterEqual: return x >= value;
        case skill_code::kOperatorLessEqual: return x <= value;
        default: return x == value;
    }
}

}  // namespace

bool _ST_TARGET::CheckValue(float x, bool negate) {
    const std::size_t compared = count < 0 ? 0 : std::min(values.size(), static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < compared; ++i) {
        // With "<=" and 50, an enemy's -60 is tested as -60 <= -50 and holds.
        const float value = negate ? -values[i] : values[i];
        if (compareByOperator(operatorType, x, value)) {
            matchedIndex = static_cast<int>(i);
            return true;
        }
    }
    matchedIndex = -1;
    return false;
}

// An int or double as second argument fits this overload and the bool one equally well and does
// not compile; pass a float here.
bool _ST_TARGET::CheckValue(float a, float b) {
    matchedIndex = -1;
    return compareByOperator(operatorType, a, b);
}

void _ST_TARGET::Clear() {
    *this = _ST_TARGET();
}

void appendSkillConditions(std::string_view list, std::vector<_ST_TARGET>& out) {
    std::vector<std::string> groups;
    ListValues::groups(list, groups);
    for (const std::string& group : groups) {
        _ST_TARGET condition;
        condition.SetTarget(group);
        out.push_back(std::move(condition));
    }
}
