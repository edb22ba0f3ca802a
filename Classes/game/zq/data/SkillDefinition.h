#pragma once
// Skill definitions as the skill tables hold them: _ST_SKILL, a skill, with its functions
// _ST_SKILL_FUNC and their conditions (_ST_TARGET, SkillCondition.h).
//
// Every skill of the game (a card's active and leader skills, an enemy's skills, a stage's skills,
// a strategy card's skill) is one element of a skill table; each child element of it is one
// function, in order. Two element formats exist side by side:
//  - the current one, recognised by a nonzero attribute "id" (Set), whose lists are texts of
//    names ("HP:<=:50", "Add:Self:10", "3:2:Temporary");
//  - an older one with the attribute "ID" (SetVer1), whose values are numbers with fixed
//    meanings.
// An element with neither is no skill (SkillTable skips it). No reader reports an error: an
// absent attribute gives 0, the skill's value or an empty list, an unknown name gives code 0, a
// text that is no number gives 0.
//
// The battle copies a definition's functions when it activates the skill; the fields after the
// triggers of a function are the battle's (SetAvatarInfo and the live records of
// LiveSkillRecords.h) and hold 0 in a definition unless noted.
//
// Plain value records; copies copy every field, lists included. GL thread only.

#include <cstdint>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "game/zq/data/SkillCondition.h"

struct _ST_SKILL;

struct _ST_SKILL_FUNC {
    int functionType = 0;
    // Number given when the function is activated (SetAvatarInfo); 0 in a definition.
    int functionInstance = 0;
    int amountType = 0;
    std::vector<float> amounts;
    int amountTarget = 0;
    // The function type whose value the amount is taken from; 0 for a plain amount.
    int amountFunctionType = 0;
    // -2 always, -1 for the stage, 0 once, or a positive count.
    int retentionKind = 0;
    int retentionAmount = 0;
    // 1 when the retention is marked "Temporary".
    int temporary = 0;
    // The two values given when the function is activated (the battle's stage and turn).
    int casterValueA = 0;
    int casterValueB = 0;
    // The retention kind when it is positive (set on reading); the kind less 1 on activation.
    int remainingRetention = 0;
    // Turns the effect lasts: the retention amount, or -1 when it lasts for the stage or always
    // and gives no amount.
    std::int16_t duration = 0;
    std::vector<_ST_TARGET> targets;
    // When code (skillWhenCode).
    int when = 0;
    std::vector<_ST_TARGET> triggers;
    // Carried for the battle and its snapshot.
    int battleValue1 = 0;
    int skillId = 0;
    int skillKind = 0;
    // Position within the skill, from 0.
    int functionIndex = 0;
    // The function's own numbers, or the skill's when the element gives none.
    int sequence = 0;
    int effect = 0;
    int icon = 0;
    // Set on activation for the skill's first function (0 for the others).
    int buffIconTag = 0;
    // Owner of the activated skill, copied from the set-up skill on activation.
    bool enemy = false;
    int ownerId = 0;
    std::int16_t ownerElement = 0;
    int ownerSlot = 0;
    // Carried for the battle and its snapshot.
    float battleRate = 0.0f;

    _ST_SKILL_FUNC() = default;

    // Reads a current-format function element of skill (index: its position in the skill):
    // "type", "sequence", "effect", "icon", "amount", "retention", "target", "when", "trigger".
    // The record is cleared first.
    void Set(pugi::xml_node element, const _ST_SKILL& skill, int index);
    // Reads an older-format function element: "slFunctionID", "slEffectNum", "slIconNum",
    // "slTargetType", "slTargets", "slRetentionType", "slRetentionAmount", "slAmountType",
    // "rlAmounts", "trigger", "triggerCondition", "triggerAmounts", "triggerTargets".
    void SetVer1(pugi::xml_node element, const _ST_SKILL& skill, int index);

    // Activation: takes the next function-instance number (CFuncUnique is raised by one first
    // and its new value is the number, so the first function after a reset is 1), keeps stage
    // and turn as the caster values and the icon tag, and starts the counters: with a positive
    // retention kind the remaining retention becomes the kind less 1 and the duration the
    // retention amount; otherwise the duration is the retention amount when it is above 0, else
    // -1.
    void SetAvatarInfo(int stage, int turn, int iconTag);

    // Back to a new record.
    void Clear();

    // The snapshot form: "45" function type, "46" instance, "47" amount type, "48" amounts,
    // "50" amount target, "51" amount function type, "52" retention kind, "53" retention amount,
    // "54" temporary, "55"/"56" caster values, "57" remaining retention, "58" duration, "59"
    // targets, "60" when, "61" triggers, "62" battle value 1, "63" skill id, "64" skill kind,
    // "65" function index, "41"/"42"/"43" sequence, effect, icon, "44" buff icon tag, "4" enemy
    // flag, "26"/"27"/"68" owner id, element and slot, "69" battle rate. Empty lists are not
    // written. SetJson appends to the lists (pass a cleared record); absent keys read as 0.
    void GetJson(Json::Value& value) const;
    void SetJson(const Json::Value& value);

    friend bool operator==(const _ST_SKILL_FUNC& a, const _ST_SKILL_FUNC& b);
    friend bool operator!=(const _ST_SKILL_FUNC& a, const _ST_SKILL_FUNC& b) { return !(a == b); }
};

struct _ST_SKILL {
    int id = 0;
    // 1 to 8 card skills, 9 and 10 strategy-card skills, 11 to 18 enemy skills, 19 and above
    // stage skills.
    int kind = 0;
    int sequence = 0;
    int effect = 0;
    int icon = 0;
    std::vector<_ST_TARGET> triggers;
    int triggerCount = 0;
    // Turns the skill needs before it may fire (from a "SkillTurn" trigger; 0 when none).
    int skillTurns = 0;
    // Not filled by the readers; the battle names the skill when it stores it.
    std::string name;
    std::string script;
    bool enemy = false;
    std::vector<_ST_SKILL_FUNC> functions;
    // Retention of the longest-lasting function (see AddFunction); 1 and 0 once a reader has
    // started and before any function is read.
    int retentionKind = 0;
    int retentionAmount = 0;

    _ST_SKILL() = default;

    // Reads a current-format skill element ("id", "sequence", "effect", "icon", "trigger",
    // "triggerCount", then every child element as a function). The record is cleared first.
    // A "SkillTurn" trigger gives the skill turns (its first value, truncated) and becomes the
    // test "skill turns below 1" (its value -1 for an enemy skill, else 1; operator "<").
    void Set(pugi::xml_node element);
    // Reads an older-format skill element ("ID", "slTriggerType", "rlTriggerAmounts",
    // "slTriggerCount", "slIconNum", "slSkillSequenceEffectNum", then every child element as a
    // function). isEnemy for the enemy table, isStage for the stage table. Cleared first.
    void SetVer1(pugi::xml_node element, bool isEnemy, bool isStage);

    // Appends function and keeps the skill's retention that of its longest-lasting function: a
    // function whose retention kind is 0 or less always replaces the pair; a positive one replaces
    // it only while the skill's kind is 1 or more and the skill's kind x amount is smaller than
    // the function's (so once a kind of 0 or less is taken, only another such function replaces
    // it).
    void AddFunction(_ST_SKILL_FUNC function);

    // Every value 0, lists and texts emptied.
    void Clear();

    friend bool operator==(const _ST_SKILL& a, const _ST_SKILL& b);
    friend bool operator!=(const _ST_SKILL& a, const _ST_SKILL& b) { return !(a == b); }
};

// The kind of a current-format skill id (id / 10000) and of an older-format one.
int skillKindOfId(int id);
int skillKindOfVer1Id(int id, bool isEnemy, bool isStage);
