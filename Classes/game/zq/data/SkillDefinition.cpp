/*
 * Builds skills and their functions from XML elements. _ST_SKILL::Set reads the skill's own
 * attributes first, then has each child element parsed by _ST_SKILL_FUNC::Set, which copies the
 * skill's id and kind and falls back on its sequence, effect and icon. AddFunction stores each
 * function and keeps the skill's retention in step with those added so far. SetAvatarInfo comes
 * later, when a loaded function is put to use, and resets its counters for that use.
 */
#include "game/zq/data/SkillDefinition.h"

#include <climits>
#include <string>

#include "game/zq/SkillUniqueCounters.h"
#include "game/zq/data/SkillNameTables.h"
#include "game/zq/data/SkillXmlAttributes.h"
#include "platform/ListValues.h"

// Integer division drops the last four digits: 110023 gives kind 11.
int skillKindOfId(int id) {
    return id / 10000;
}

// ---------------------------------------------------------------------------------------------
// _ST_SKILL_FUNC

void _ST_SKILL_FUNC::Clear() {
    *this = _ST_SKILL_FUNC();
}

// The skill's id, kind, sequence, effect and icon must already be read, since they are copied or
// used as defaults here. index is the function's position among the skill's child elements.
void _ST_SKILL_FUNC::Set(pugi::xml_node element, const _ST_SKILL& skill, int index) {
    Clear();
    skillId = skill.id;
    skillKind = skill.kind;
    functionIndex = index;

    const std::string typeText = skillAttributeText(element, "type");
    functionType = GetEnum_SkillFunctionType(typeText);
    // A type that is no known name is taken as a number, so the element may give the code itself.
    if (functionType == 0) functionType = skillLeadingInt(typeText);

    sequence = skillIntAttribute(element, "sequence", skill.sequence);
    effect = skillIntAttribute(element, "effect", skill.effect);
    icon = skillIntAttribute(element, "icon", skill.icon);

    // "<type>:<target>[:<function>]:<values...>"; a list of fewer than two items sets nothing.
    const std::string amountText = skillAttributeText(element, "amount");
    std::vector<std::string> items;
    ListValues::items(amountText, items);
    if (items.size() >= 2) {
        amountType = GetEnum_SkillAmountType(items[0]);
        if (amountType == 0) amountType = skillLeadingInt(amountText);
        amountTarget = GetEnum_SkillAmountTarget(items[1]);
        // first is where the plain values start. "Add:10" names no target, so it is 1 and the
        // amounts are 10; "Add:Self:10" makes it 2, with the same amounts. A function name as
        // third item moves it one further.
        std::size_t first = amountTarget != 0 ? 2 : 1;
        const int namedFunction = items.size() >= 3 ? GetEnum_SkillFunctionType(items[2]) : 0;
        if (namedFunction != 0) {
            amountFunctionType = namedFunction;
            ++first;
        } else if (items.size() == 2 && amountTarget != 0) {
            // A target alone ("Add:Self") scales by the value the function itself changes. With a
            // third item that names no function ("Add:Self:10") the amount is a plain number.
            amountFunctionType = functionType;
        }
        for (std::size_t i = first; i < items.size(); ++i) amounts.push_back(skillDecimal(items[i]));
    }

    // "<kind>[:<amount>[:Temporary]]"
    const std::string retentionText = skillAttributeText(element, "retention");
    ListValues::items(retentionText, items);
    if (!items.empty()) {
        retentionKind = skillRetentionKind(retentionText);
        // A loaded function holds the full count; SetAvatarInfo later sets it to one less.
        if (retentionKind > 0) remainingRetention = retentionKind;
    }
    if (items.size() >= 2) retentionAmount = skillLeadingInt(items[1]);
    // The comparison is exact, so any other spelling or case reads as 0.
    if (items.size() >= 3) temporary = items[2] == "Temporary" ? 1 : 0;
    duration = skillDurationOf(retentionKind, retentionAmount);

    // The conditions are appended, so targets and triggers hold only this element's because Clear
    // emptied them at the start.
    appendSkillConditions(skillAttributeText(element, "target"), targets);
    ListValues::items(skillAttributeText(element, "when"), items);
    when = items.empty() ? 0 : skillWhenCode(items[0]);
    appendSkillConditions(skillAttributeText(element, "trigger"), triggers);
}

// Gives this use of the function its own number from the shared counter, so two uses of one
// function can be told apart. Retention kind 3 with amount 2 leaves 2 remaining and a duration of
// 2. With a kind of 0 or below, an amount of 5 gives duration 5, and an amount of 0 gives -1.
void _ST_SKILL_FUNC::SetAvatarInfo(int stage, int turn, int iconTag) {
    functionInstance = takeNextSkillNumber(CFuncUnique::Instance());
    casterValueA = stage;
    casterValueB = turn;
    buffIconTag = iconTag;
    if (retentionKind > 0) {
        remainingRetention = retentionKind - 1;
        duration = clampToInt16(retentionAmount);
    } else {
        duration = retentionAmount > 0 ? clampToInt16(retentionAmount) : std::int16_t{-1};
    }
}

// Compares field by field, so a field added to the record must be added here too or a difference
// in it goes unnoticed. The instance number takes part: two uses of the same function with
// different numbers are not equal.
bool operator==(const _ST_SKILL_FUNC& a, const _ST_SKILL_FUNC& b) {
    return a.functionType == b.functionType && a.functionInstance == b.functionInstance &&
           a.amountType == b.amountType && a.amounts == b.amounts && a.amountTarget == b.amountTarget &&
           a.amountFunctionType == b.amountFunctionType && a.retentionKind == b.retentionKind &&
           a.retentionAmount == b.retentionAmount && a.temporary == b.temporary &&
           a.casterValueA == b.casterValueA && a.casterValueB == b.casterValueB &&
           a.remainingRetention == b.remainingRetention && a.duration == b.duration &&
           a.targets == b.targets && a.when == b.when && a.triggers == b.triggers &&
           a.battleValue1 == b.battleValue1 && a.skillId == b.skillId && a.skillKind == b.skillKind &&
           a.functionIndex == b.functionIndex && a.sequence == b.sequence && a.effect == b.effect &&
           a.icon == b.icon && a.buffIconTag == b.buffIconTag && a.enemy == b.enemy &&
           a.ownerId == b.ownerId && a.ownerElement == b.ownerElement && a.ownerSlot == b.ownerSlot &&
           a.battleRate == b.battleRate;
}

// ---------------------------------------------------------------------------------------------
// _ST_SKILL

void _ST_SKILL::Clear() {
    *this = _ST_SKILL();
}

// Clear also resets name and script, which are not read here, so they have to be filled in after
// this call.
void _ST_SKILL::Set(pugi::xml_node element) {
    Clear();
    id = skillIntAttribute(element, "id", 0);
    kind = skillKindOfId(id);
    // Kinds 11 to 18 are ids 110000 to 189999. This must be known before the triggers are read,
    // because the sign of the rewritten turn value depends on it.
    enemy = kind >= 11 && kind <= 18;
    sequence = skillIntAttribute(element, "sequence", 0);
    effect = skillIntAttribute(element, "effect", 0);
    icon = skillIntAttribute(element, "icon", 0);

    if (skillAttributeOrNull(element, "trigger")) {
        appendSkillConditions(skillAttributeText(element, "trigger"), triggers);
        for (_ST_TARGET& condition : triggers) {
            if (condition.type != skill_code::kTargetSkillTurn) continue;
            // The turns needed move to the skill; the condition becomes "skill turns below 1",
            // which reads the same for both sides because enemy values are compared negated.
            if (!condition.values.empty()) {
                // A value of 5 becomes skillTurns 5 and the condition "below 1". For an enemy the
                // stored -1 is negated to 1 by CheckValue, so 0 turns passes and 1 does not on
                // either side.
                skillTurns = skillTruncate(condition.values[0]);
                condition.values[0] = enemy ? -1.0f : 1.0f;
            } else {
                // Reached when the text gives an operator but no value after it, which leaves
                // values empty. It also replaces turns set by an earlier condition of this type.
                skillTurns = 0;
            }
            condition.operatorType = skill_code::kOperatorLess;
        }
    }

    triggerCount = skillIntAttribute(element, "triggerCount", 0);
    // Starts at 1 because AddFunction takes over a longer retention only while the skill's kind is
    // 1 or more.
    retentionKind = 1;

    int index = 0;
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        // Comments and text between the elements are skipped without using up an index, so
        // function indexes run from 0 without gaps.
        if (child.type() != pugi::node_element) continue;
        _ST_SKILL_FUNC function;
        function.Set(child, *this, index++);
        AddFunction(std::move(function));
    }
}

// A kind of 0 or below replaces the skill's retention at once, and no positive kind changes it
// afterwards. Otherwise the largest kind times amount wins, and a tie keeps the earlier one: with
// 2 x 3 = 6 held, 1 x 5 changes nothing and 4 x 2 = 8 takes over.
void _ST_SKILL::AddFunction(_ST_SKILL_FUNC function) {
    if (function.retentionKind <= 0) {
        retentionKind = function.retentionKind;
        retentionAmount = function.retentionAmount;
    } else if (retentionKind >= 1) {
        // Multiplied as long long, since the product of two large counts may not fit in 32 bits:
        // 100000 x 100000 is 10000000000.
        const long long mine = static_cast<long long>(retentionKind) * retentionAmount;
        const long long theirs = static_cast<long long>(function.retentionKind) * function.retentionAmount;
        if (mine < theirs) {
            retentionKind = function.retentionKind;
            retentionAmount = function.retentionAmount;
        }
    }
    functions.push_back(std::move(function));
}

// The functions are compared in order and with their instance numbers, so a skill whose function
// has been through SetAvatarInfo no longer equals its freshly loaded form.
bool operator==(const _ST_SKILL& a, const _ST_SKILL& b) {
    return a.id == b.id && a.kind == b.kind && a.sequence == b.sequence && a.effect == b.effect &&
           a.icon == b.icon && a.triggers == b.triggers && a.triggerCount == b.triggerCount &&
           a.skillTurns == b.skillTurns && a.name == b.name && a.script == b.script && a.enemy == b.enemy &&
           a.functions == b.functions && a.retentionKind == b.retentionKind &&
           a.retentionAmount == b.retentionAmount;
}
