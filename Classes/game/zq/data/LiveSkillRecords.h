#pragma once
// The live skill records the battle's skill engine keeps beside the definitions
// (SkillDefinition.h) while a battle runs:
//  - _ST_SKILL_DATA, a skill set up for a battle member, a stage or a strategy card;
//  - _ST_APPLY_SKILL, one lasting effect a skill function has put on a member;
//  - _ST_SKILL_ATTRIBUTE, the skill state of one battle member, carrying its lasting effects.
//
// Each has a snapshot form for the battle snapshot: a JSON object whose keys are the decimal
// texts of numeric codes (one code keeps one meaning within a record; see each GetJson). Every
// integer is written as a JSON integer, every flag as a JSON boolean (except a member state's
// seven status flags, locked to passive attack, which are the integers 0 or 1; either form reads),
// every float as a JSON real; lists as arrays, an empty list not at all. SetJson reads through the safe JSON accessors: an
// absent or mistyped key reads as 0, false or 0.0; fields that have no key keep their value; lists
// are appended to (pass a cleared record). No reader can throw.
//
// Plain value records; copies copy every field, lists included. GL thread only.

#include <cstdint>
#include <vector>

#include "game/zq/data/SkillCondition.h"
#include "game/zq/data/SkillDefinition.h"

struct _ST_SKILL_DATA {
    // From the process-wide skill-instance counter when built from a definition.
    int skillNumber = 0;
    int skillId = 0;
    int skillKind = 0;
    int sequence = 0;
    int effect = 0;
    int icon = 0;
    // Set when the skill is activated.
    int buffIconTag = 0;
    std::vector<_ST_TARGET> triggers;
    int triggerCount = 0;
    // Starts at the trigger count; the battle counts it down.
    int secondTriggerCount = 0;
    int skillTurns = 0;
    bool enemy = false;
    // The member that owns the skill (0 for stage skills and strategy cards), its element (its
    // colour 1 to 4; 100 for stage skills, 200 for strategy cards) and its slot 0 to 4 (the stage
    // index for stage skills, 0 for strategy cards).
    int ownerId = 0;
    std::int16_t ownerElement = 0;
    int ownerSlot = 0;
    // Those of the definition's longest-lasting function.
    int retentionKind = 0;
    int retentionAmount = 0;

    _ST_SKILL_DATA() = default;

    // Builds the record from a definition: the next skill-instance number (CSkillUnique is
    // raised by one first and its new value is the number), the owner and icon tag as given, and
    // from the skill its id, kind, numbers, triggers, trigger count (also as the second trigger
    // count), skill turns, enemy flag and retention.
    void Set(const _ST_SKILL& skill, int ownerIdValue, std::int16_t ownerElementValue, int ownerSlotValue,
             int iconTag);

    void Clear();

    // "62" skill number, "63" skill id, "64" skill kind, "41"/"42"/"43" sequence, effect, icon,
    // "44" buff icon tag, "61" triggers, "22" trigger count, "57" second trigger count, "23"
    // skill turns, "4" enemy flag, "26"/"27"/"68" owner id, element and slot, "52"/"53" retention.
    void GetJson(Json::Value& value) const;
    void SetJson(const Json::Value& value);

    friend bool operator==(const _ST_SKILL_DATA& a, const _ST_SKILL_DATA& b);
    friend bool operator!=(const _ST_SKILL_DATA& a, const _ST_SKILL_DATA& b) { return !(a == b); }
};

struct _ST_APPLY_SKILL {
    // From the function.
    int functionType = 0;
    int functionInstance = 0;
    int amountType = 0;
    // The amount picked for the member the effect is on.
    float appliedAmount = 0.0f;
    // From the function.
    int amountTarget = 0;
    int amountFunctionType = 0;
    int retentionKind = 0;
    int temporary = 0;
    // Given when applied (the battle's stage and turn).
    int casterValueA = 0;
    int casterValueB = 0;
    // The function's retention amount, -1 when that is 0 or less.
    std::int16_t remainingTurns = 0;
    // From the function.
    int when = 0;
    std::vector<_ST_TARGET> triggers;
    int battleValue1 = 0;
    int skillId = 0;
    int skillKind = 0;
    int functionIndex = 0;
    int icon = 0;
    int buffIconTag = 0;
    // Given when applied: the member the effect is on (its side, id, element and slot).
    bool targetEnemy = false;
    int targetId = 0;
    std::int16_t targetElement = 0;
    int targetSlot = 0;
    // The function's owner.
    bool functionEnemy = false;
    int functionOwnerId = 0;
    std::int16_t functionOwnerElement = 0;
    int functionOwnerSlot = 0;
    // The battle's scratch value; not saved.
    float workingValue = 0.0f;

    _ST_APPLY_SKILL() = default;

    // Makes a lasting effect from an activated function: every field the function has (its
    // type, instance, amount type, amount target and function, retention kind, temporary flag,
    // when, triggers, battle value 1, skill id and kind, index, icon, buff icon tag and owner)
    // plus the amount, stage, turn and target given; remaining turns from the function's
    // retention amount (-1 when that is 0 or less).
    void Set(const _ST_SKILL_FUNC& function, float amount, int stage, int turn, bool targetIsEnemy,
             int targetIdValue, std::int16_t targetElementValue, int targetSlotValue);
    // The same from a set-up skill, to describe it (the skill information popup): no function
    // (type 0, no amounts, no retention, remaining turns -1); the skill id, kind, icon, buff icon
    // tag, triggers and owner from the record; amount, stage, turn and target as given.
    void Set(const _ST_SKILL_DATA& data, float amount, int stage, int turn, bool targetIsEnemy, int targetIdValue,
             std::int16_t targetElementValue, int targetSlotValue);

    void Clear();

    // "45" function type, "46" instance, "47" amount type, "49" applied amount, "50" amount
    // target, "51" amount function type, "52" retention kind, "54" temporary, "55"/"56" caster
    // values, "58" remaining turns, "60" when, "61" triggers, "62" battle value 1, "63" skill id,
    // "64" skill kind, "65" function index, "43" icon, "44" buff icon tag, "4" target side,
    // "26"/"27"/"68" target id, element and slot, "79" the function's enemy flag, "76"/"77"/"78"
    // the function's owner id, element and slot. The working value is not saved.
    void GetJson(Json::Value& value) const;
    void SetJson(const Json::Value& value);

    friend bool operator==(const _ST_APPLY_SKILL& a, const _ST_APPLY_SKILL& b);
    friend bool operator!=(const _ST_APPLY_SKILL& a, const _ST_APPLY_SKILL& b) { return !(a == b); }
};

struct _ST_SKILL_ATTRIBUTE {
    // Card or enemy id; -1 when cleared. Not saved (the resume rebuilds it from the member).
    int memberId = -1;
    std::int16_t element = 0;
    std::int16_t rank = 0;
    int level = 0;
    std::int16_t gender = 0;
    std::int16_t type = 0;
    std::int16_t country = 0;
    std::int16_t slotIndex = 0;
    // The member's three skills and the numbers of their set-up records (_ST_SKILL_DATA):
    // skill 1 is an enemy's leader skill or a card's second skill, skill 2 a card's leader skill
    // (0 for enemies), skill 3 the active skill or the enemy's skill. Only the numbers are saved.
    int skill1Id = 0;
    int skill1Number = 0;
    int skill2Id = 0;
    int skill2Number = 0;
    int skill3Id = 0;
    int skill3Number = 0;
    int maxSkillTurns = 0;
    int skillTurns = 0;
    // 1.0 when cleared.
    float rate = 1.0f;
    bool enemy = false;
    bool locked = false;
    bool neutralized = false;
    bool invincible = false;
    // The state flag that condition code 35 reads.
    bool elementAttack = false;
    bool counterAttack = false;
    bool evasion = false;
    bool passiveAttack = false;
    int maxHP = 0;
    int HP = 0;
    // Carried for the battle and its snapshot.
    int furtherValue = 0;
    int RP = 0;
    int AP = 0;
    int DP = 0;
    int AGP = 0;
    float attackRate = 1.0f;
    float damageRate = 1.0f;
    int maxAttackTurns = 0;
    int attackTurns = 0;
    // -1 when cleared.
    int selectionValue = -1;
    std::vector<_ST_APPLY_SKILL> lastingEffects;
    // Per-turn damage counters; not saved.
    int currentSkillDamage = 0;
    int skillDamage = 0;
    int skillDamaged = 0;

    _ST_SKILL_ATTRIBUTE() = default;

    // Member id -1, the three rates 1.0, selection value -1, everything else 0 or false, no
    // effects.
    void Clear();

    // "33"/"34"/"35" the numbers of skills 1, 2 and 3, "2" maximum skill turns, "1" skill turns,
    // "3" rate, "4" enemy flag, "5"/"6"/"7" locked, neutralized, invincible, "8" element attack,
    // "9"/"10"/"24" counter-attack, evasion, passive attack, "12" maximum HP, "11" HP, "13"
    // further value, "14".."17" RP, AP, DP, AGP, "18"/"19" attack and damage rate, "21"/"20"
    // maximum attack turns and attack turns, "22" selection value, "92" lasting effects. Not
    // saved: the member id, element, rank, level, gender, type, country, slot, skill ids and the
    // damage counters (SetJson leaves them as they are).
    void GetJson(Json::Value& value) const;
    void SetJson(const Json::Value& value);

    friend bool operator==(const _ST_SKILL_ATTRIBUTE& a, const _ST_SKILL_ATTRIBUTE& b);
    friend bool operator!=(const _ST_SKILL_ATTRIBUTE& a, const _ST_SKILL_ATTRIBUTE& b) { return !(a == b); }
};
