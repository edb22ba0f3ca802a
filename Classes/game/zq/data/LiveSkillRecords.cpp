/*
 * Copies skill definitions and activated functions into the flat records the battle changes while
 * it runs, and compares such records field by field. A set-up skill becomes an _ST_SKILL_DATA. An
 * effect put on a member becomes an _ST_APPLY_SKILL, which a member's _ST_SKILL_ATTRIBUTE holds in
 * its lastingEffects. Each Set clears the record before it fills it, and each Clear assigns a
 * default-built record, so the reset values are the member initialisers in the header. The
 * comparisons name their fields by hand, so a field added to a struct also has to be added to its
 * operator==.
 */
#include "game/zq/data/LiveSkillRecords.h"

#include "game/zq/SkillUniqueCounters.h"
#include "game/zq/data/SkillXmlAttributes.h"

// ---------------------------------------------------------------------------------------------
// _ST_SKILL_DATA

void _ST_SKILL_DATA::Clear() {
    *this = _ST_SKILL_DATA();
}

// Assigns every field of the record, either from the definition or from the arguments, because a
// definition does not say who owns the skill or which icon tag it was given.
void _ST_SKILL_DATA::Set(const _ST_SKILL& skill, int ownerIdValue, std::int16_t ownerElementValue,
                         int ownerSlotValue, int iconTag) {
    Clear();
    // Every call takes a fresh number, so setting up one definition twice gives two records that
    // compare unequal even when all else matches. Call it once for each skill set up, not to
    // refresh a record whose number is already held elsewhere, such as in a member's skill1Number.
    skillNumber = takeNextSkillNumber(CSkillUnique::Instance());
    skillId = skill.id;
    skillKind = skill.kind;
    sequence = skill.sequence;
    effect = skill.effect;
    icon = skill.icon;
    buffIconTag = iconTag;
    triggers = skill.triggers;
    triggerCount = skill.triggerCount;
    // Both counts start from the same figure: a definition with a trigger count of 3 gives 3 and
    // 3. Only the second is counted down, so the first still tells where it began.
    secondTriggerCount = skill.triggerCount;
    skillTurns = skill.skillTurns;
    enemy = skill.enemy;
    ownerId = ownerIdValue;
    ownerElement = ownerElementValue;
    ownerSlot = ownerSlotValue;
    retentionKind = skill.retentionKind;
    retentionAmount = skill.retentionAmount;
}

// The skill number is compared first, so records of different set-ups are told apart before the
// trigger lists are walked. Triggers must match in number and in order.
bool operator==(const _ST_SKILL_DATA& a, const _ST_SKILL_DATA& b) {
    return a.skillNumber == b.skillNumber && a.skillId == b.skillId && a.skillKind == b.skillKind &&
           a.sequence == b.sequence && a.effect == b.effect && a.icon == b.icon &&
           a.buffIconTag == b.buffIconTag && a.triggers == b.triggers && a.triggerCount == b.triggerCount &&
           a.secondTriggerCount == b.secondTriggerCount && a.skillTurns == b.skillTurns &&
           a.enemy == b.enemy && a.ownerId == b.ownerId && a.ownerElement == b.ownerElement &&
           a.ownerSlot == b.ownerSlot && a.retentionKind == b.retentionKind &&
           a.retentionAmount == b.retentionAmount;
}

// ---------------------------------------------------------------------------------------------
// _ST_APPLY_SKILL

void _ST_APPLY_SKILL::Clear() {
    *this = _ST_APPLY_SKILL();
}

// Joins three sources: what the effect is comes from the function, how strong it is and when it
// began from the arguments, and whom it sits on from the target arguments. Stage and turn are both
// plain ints, so the compiler will not notice if a caller swaps them.
void _ST_APPLY_SKILL::Set(const _ST_SKILL_FUNC& function, float amount, int stage, int turn,
                          bool targetIsEnemy, int targetIdValue, std::int16_t targetElementValue,
                          int targetSlotValue) {
    // workingValue is the one field not assigned below, so this call is what stops a reused record
    // from carrying over the scratch value of its previous effect.
    Clear();
    functionType = function.functionType;
    functionInstance = function.functionInstance;
    amountType = function.amountType;
    appliedAmount = amount;
    amountTarget = function.amountTarget;
    amountFunctionType = function.amountFunctionType;
    retentionKind = function.retentionKind;
    temporary = function.temporary;
    casterValueA = stage;
    casterValueB = turn;
    // A retention amount of 3 gives 3 turns, while 0 and -2 both give -1, so a freshly set effect
    // never starts at 0. The field has 16 bits, hence the clamp instead of a plain narrowing.
    remainingTurns = function.retentionAmount > 0 ? clampToInt16(function.retentionAmount) : std::int16_t{-1};
    when = function.when;
    triggers = function.triggers;
    battleValue1 = function.battleValue1;
    skillId = function.skillId;
    skillKind = function.skillKind;
    functionIndex = function.functionIndex;
    icon = function.icon;
    buffIconTag = function.buffIconTag;
    targetEnemy = targetIsEnemy;
    targetId = targetIdValue;
    targetElement = targetElementValue;
    targetSlot = targetSlotValue;
    // The owner is stored apart from the target above, since an effect can sit on a member other
    // than the one whose function made it.
    functionEnemy = function.enemy;
    functionOwnerId = function.ownerId;
    functionOwnerElement = function.ownerElement;
    functionOwnerSlot = function.ownerSlot;
}

// Chosen by the type of the first argument. The record's retention kind and amount are not copied,
// so the result describes the skill without running for any number of turns.
void _ST_APPLY_SKILL::Set(const _ST_SKILL_DATA& data, float amount, int stage, int turn, bool targetIsEnemy,
                          int targetIdValue, std::int16_t targetElementValue, int targetSlotValue) {
    // Needed here for more than the scratch value: the function type, instance, amount codes,
    // when, battle value and function index are not assigned below and would otherwise keep what
    // an earlier effect left in them.
    Clear();
    appliedAmount = amount;
    casterValueA = stage;
    casterValueB = turn;
    // Written out because a cleared record holds 0 here. It stays -1 even when the skill's own
    // retention amount is, say, 3.
    remainingTurns = -1;
    triggers = data.triggers;
    skillId = data.skillId;
    skillKind = data.skillKind;
    icon = data.icon;
    buffIconTag = data.buffIconTag;
    targetEnemy = targetIsEnemy;
    targetId = targetIdValue;
    targetElement = targetElementValue;
    targetSlot = targetSlotValue;
    functionEnemy = data.enemy;
    functionOwnerId = data.ownerId;
    functionOwnerElement = data.ownerElement;
    functionOwnerSlot = data.ownerSlot;
}

// Covers workingValue too, although snapshots leave it out, so two effects that differ only in
// that scratch value are unequal. The floats are compared exactly, with no tolerance.
bool operator==(const _ST_APPLY_SKILL& a, const _ST_APPLY_SKILL& b) {
    return a.functionType == b.functionType && a.functionInstance == b.functionInstance &&
           a.amountType == b.amountType && a.appliedAmount == b.appliedAmount &&
           a.amountTarget == b.amountTarget && a.amountFunctionType == b.amountFunctionType &&
           a.retentionKind == b.retentionKind && a.temporary == b.temporary &&
           a.casterValueA == b.casterValueA && a.casterValueB == b.casterValueB &&
           a.remainingTurns == b.remainingTurns && a.when == b.when && a.triggers == b.triggers &&
           a.battleValue1 == b.battleValue1 && a.skillId == b.skillId && a.skillKind == b.skillKind &&
           a.functionIndex == b.functionIndex && a.icon == b.icon && a.buffIconTag == b.buffIconTag &&
           a.targetEnemy == b.targetEnemy && a.targetId == b.targetId && a.targetElement == b.targetElement &&
           a.targetSlot == b.targetSlot && a.functionEnemy == b.functionEnemy &&
           a.functionOwnerId == b.functionOwnerId && a.functionOwnerElement == b.functionOwnerElement &&
           a.functionOwnerSlot == b.functionOwnerSlot && a.workingValue == b.workingValue;
}

// ---------------------------------------------------------------------------------------------
// _ST_SKILL_ATTRIBUTE

void _ST_SKILL_ATTRIBUTE::Clear() {
    *this = _ST_SKILL_ATTRIBUTE();
}

// Lasting effects are compared one by one in list order with the operator above, so the same two
// effects in the opposite order make the members unequal. The identity fields and damage counters
// that a snapshot omits count as well: a state read back into a cleared record matches its source
// only once those fields agree.
bool operator==(const _ST_SKILL_ATTRIBUTE& a, const _ST_SKILL_ATTRIBUTE& b) {
    return a.memberId == b.memberId && a.element == b.element && a.rank == b.rank && a.level == b.level &&
           a.gender == b.gender && a.type == b.type && a.country == b.country && a.slotIndex == b.slotIndex &&
           a.skill1Id == b.skill1Id && a.skill1Number == b.skill1Number && a.skill2Id == b.skill2Id &&
           a.skill2Number == b.skill2Number && a.skill3Id == b.skill3Id && a.skill3Number == b.skill3Number &&
           a.maxSkillTurns == b.maxSkillTurns && a.skillTurns == b.skillTurns && a.rate == b.rate &&
           a.enemy == b.enemy && a.locked == b.locked && a.neutralized == b.neutralized &&
           a.invincible == b.invincible && a.elementAttack == b.elementAttack &&
           a.counterAttack == b.counterAttack && a.evasion == b.evasion &&
           a.passiveAttack == b.passiveAttack && a.maxHP == b.maxHP && a.HP == b.HP &&
           a.furtherValue == b.furtherValue && a.RP == b.RP && a.AP == b.AP && a.DP == b.DP &&
           a.AGP == b.AGP && a.attackRate == b.attackRate && a.damageRate == b.damageRate &&
           a.maxAttackTurns == b.maxAttackTurns && a.attackTurns == b.attackTurns &&
           a.selectionValue == b.selectionValue && a.lastingEffects == b.lastingEffects &&
           a.currentSkillDamage == b.currentSkillDamage && a.skillDamage == b.skillDamage &&
           a.skillDamaged == b.skillDamaged;
}
