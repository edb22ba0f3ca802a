// The snapshot form of the skill records: one field table per record drives both its writer and
// its reader. Keys are the decimal texts of the snapshot codes; a code keeps one meaning within
// one record. Reading goes through JsonRead only, so no document can throw.

#include <json/value.h>

#include "game/zq/data/LiveSkillRecords.h"
#include "game/zq/data/SkillCondition.h"
#include "game/zq/data/SkillDefinition.h"
#include "platform/JsonFieldTable.h"

namespace {

// The five tables in this namespace name members by pointer and are built at compile time. One
// table serves both directions, so changing a key here changes what is written and what is looked
// up together, and a snapshot stored under the old key no longer fills that field.
constexpr auto kTargetFields = makeJsonFieldTable(
    jsonField("81", &_ST_TARGET::type),
    jsonField("83", &_ST_TARGET::operatorType),
    jsonField("84", &_ST_TARGET::values),
    jsonField("85", &_ST_TARGET::count));

// Some codes here mean something else in the neighbouring tables: "57" is remainingRetention here
// but secondTriggerCount in the skill data, and "62" is battleValue1 here but skillNumber there. A
// snapshot must therefore be read back by the record type that wrote it, and an entry cannot be
// copied between tables by its code alone.
constexpr auto kSkillFunctionFields = makeJsonFieldTable(
    jsonField("45", &_ST_SKILL_FUNC::functionType),
    jsonField("46", &_ST_SKILL_FUNC::functionInstance),
    jsonField("47", &_ST_SKILL_FUNC::amountType),
    jsonField("48", &_ST_SKILL_FUNC::amounts),
    jsonField("50", &_ST_SKILL_FUNC::amountTarget),
    jsonField("51", &_ST_SKILL_FUNC::amountFunctionType),
    jsonField("52", &_ST_SKILL_FUNC::retentionKind),
    jsonField("53", &_ST_SKILL_FUNC::retentionAmount),
    jsonField("54", &_ST_SKILL_FUNC::temporary),
    jsonField("55", &_ST_SKILL_FUNC::casterValueA),
    jsonField("56", &_ST_SKILL_FUNC::casterValueB),
    jsonField("57", &_ST_SKILL_FUNC::remainingRetention),
    jsonField("58", &_ST_SKILL_FUNC::duration),
    jsonField("59", &_ST_SKILL_FUNC::targets),
    jsonField("60", &_ST_SKILL_FUNC::when),
    jsonField("61", &_ST_SKILL_FUNC::triggers),
    jsonField("62", &_ST_SKILL_FUNC::battleValue1),
    jsonField("63", &_ST_SKILL_FUNC::skillId),
    jsonField("64", &_ST_SKILL_FUNC::skillKind),
    jsonField("65", &_ST_SKILL_FUNC::functionIndex),
    jsonField("41", &_ST_SKILL_FUNC::sequence),
    jsonField("42", &_ST_SKILL_FUNC::effect),
    jsonField("43", &_ST_SKILL_FUNC::icon),
    jsonField("44", &_ST_SKILL_FUNC::buffIconTag),
    jsonField("4", &_ST_SKILL_FUNC::enemy),
    jsonField("26", &_ST_SKILL_FUNC::ownerId),
    jsonField("27", &_ST_SKILL_FUNC::ownerElement),
    jsonField("68", &_ST_SKILL_FUNC::ownerSlot),
    jsonField("69", &_ST_SKILL_FUNC::battleRate));

// The entries "41" to "44", "4", "26", "27", "68", "52", "53", "61", "63" and "64" carry the same
// member names as in the function table. Keep those codes in step when one side is renumbered;
// "22", "23", "57" and "62" belong to this record's own meanings.
constexpr auto kSkillDataFields = makeJsonFieldTable(
    jsonField("62", &_ST_SKILL_DATA::skillNumber),
    jsonField("63", &_ST_SKILL_DATA::skillId),
    jsonField("64", &_ST_SKILL_DATA::skillKind),
    jsonField("41", &_ST_SKILL_DATA::sequence),
    jsonField("42", &_ST_SKILL_DATA::effect),
    jsonField("43", &_ST_SKILL_DATA::icon),
    jsonField("44", &_ST_SKILL_DATA::buffIconTag),
    jsonField("61", &_ST_SKILL_DATA::triggers),
    jsonField("22", &_ST_SKILL_DATA::triggerCount),
    jsonField("57", &_ST_SKILL_DATA::secondTriggerCount),
    jsonField("23", &_ST_SKILL_DATA::skillTurns),
    jsonField("4", &_ST_SKILL_DATA::enemy),
    jsonField("26", &_ST_SKILL_DATA::ownerId),
    jsonField("27", &_ST_SKILL_DATA::ownerElement),
    jsonField("68", &_ST_SKILL_DATA::ownerSlot),
    jsonField("52", &_ST_SKILL_DATA::retentionKind),
    jsonField("53", &_ST_SKILL_DATA::retentionAmount));

// An applied function stores a single result under "49", where the function record stores its
// amounts under "48". The codes "4", "26", "27" and "68" describe the target here, not the owner
// as in the two tables above, so the function's owner has codes of its own, "76" to "79". The code
// "58" likewise holds remainingTurns here and duration there.
constexpr auto kApplySkillFields = makeJsonFieldTable(
    jsonField("45", &_ST_APPLY_SKILL::functionType),
    jsonField("46", &_ST_APPLY_SKILL::functionInstance),
    jsonField("47", &_ST_APPLY_SKILL::amountType),
    jsonField("49", &_ST_APPLY_SKILL::appliedAmount),
    jsonField("50", &_ST_APPLY_SKILL::amountTarget),
    jsonField("51", &_ST_APPLY_SKILL::amountFunctionType),
    jsonField("52", &_ST_APPLY_SKILL::retentionKind),
    jsonField("54", &_ST_APPLY_SKILL::temporary),
    jsonField("55", &_ST_APPLY_SKILL::casterValueA),
    jsonField("56", &_ST_APPLY_SKILL::casterValueB),
    jsonField("58", &_ST_APPLY_SKILL::remainingTurns),
    jsonField("60", &_ST_APPLY_SKILL::when),
    jsonField("61", &_ST_APPLY_SKILL::triggers),
    jsonField("62", &_ST_APPLY_SKILL::battleValue1),
    jsonField("63", &_ST_APPLY_SKILL::skillId),
    jsonField("64", &_ST_APPLY_SKILL::skillKind),
    jsonField("65", &_ST_APPLY_SKILL::functionIndex),
    jsonField("43", &_ST_APPLY_SKILL::icon),
    jsonField("44", &_ST_APPLY_SKILL::buffIconTag),
    jsonField("4", &_ST_APPLY_SKILL::targetEnemy),
    jsonField("26", &_ST_APPLY_SKILL::targetId),
    jsonField("27", &_ST_APPLY_SKILL::targetElement),
    jsonField("68", &_ST_APPLY_SKILL::targetSlot),
    jsonField("79", &_ST_APPLY_SKILL::functionEnemy),
    jsonField("76", &_ST_APPLY_SKILL::functionOwnerId),
    jsonField("77", &_ST_APPLY_SKILL::functionOwnerElement),
    jsonField("78", &_ST_APPLY_SKILL::functionOwnerSlot));

// Seven members, "5" to "10" and "24", go through jsonIntegerFlag instead of jsonField. A new
// member of that kind needs the same helper, so that its stored form matches its neighbours. The
// code "22" is selectionValue in this record, although the skill data uses it for triggerCount.
// Entries follow the record's grouping rather than numeric order, as with "12" before "11".
constexpr auto kSkillAttributeFields = makeJsonFieldTable(
    jsonField("33", &_ST_SKILL_ATTRIBUTE::skill1Number),
    jsonField("34", &_ST_SKILL_ATTRIBUTE::skill2Number),
    jsonField("35", &_ST_SKILL_ATTRIBUTE::skill3Number),
    jsonField("2", &_ST_SKILL_ATTRIBUTE::maxSkillTurns),
    jsonField("1", &_ST_SKILL_ATTRIBUTE::skillTurns),
    jsonField("3", &_ST_SKILL_ATTRIBUTE::rate),
    jsonField("4", &_ST_SKILL_ATTRIBUTE::enemy),
    jsonIntegerFlag("5", &_ST_SKILL_ATTRIBUTE::locked),
    jsonIntegerFlag("6", &_ST_SKILL_ATTRIBUTE::neutralized),
    jsonIntegerFlag("7", &_ST_SKILL_ATTRIBUTE::invincible),
    jsonIntegerFlag("8", &_ST_SKILL_ATTRIBUTE::elementAttack),
    jsonIntegerFlag("9", &_ST_SKILL_ATTRIBUTE::counterAttack),
    jsonIntegerFlag("10", &_ST_SKILL_ATTRIBUTE::evasion),
    jsonIntegerFlag("24", &_ST_SKILL_ATTRIBUTE::passiveAttack),
    jsonField("12", &_ST_SKILL_ATTRIBUTE::maxHP),
    jsonField("11", &_ST_SKILL_ATTRIBUTE::HP),
    jsonField("13", &_ST_SKILL_ATTRIBUTE::furtherValue),
    jsonField("14", &_ST_SKILL_ATTRIBUTE::RP),
    jsonField("15", &_ST_SKILL_ATTRIBUTE::AP),
    jsonField("16", &_ST_SKILL_ATTRIBUTE::DP),
    jsonField("17", &_ST_SKILL_ATTRIBUTE::AGP),
    jsonField("18", &_ST_SKILL_ATTRIBUTE::attackRate),
    jsonField("19", &_ST_SKILL_ATTRIBUTE::damageRate),
    jsonField("21", &_ST_SKILL_ATTRIBUTE::maxAttackTurns),
    jsonField("20", &_ST_SKILL_ATTRIBUTE::attackTurns),
    jsonField("22", &_ST_SKILL_ATTRIBUTE::selectionValue),
    jsonField("92", &_ST_SKILL_ATTRIBUTE::lastingEffects));

}  // namespace

// Writes into the value the caller supplies and leaves the record unchanged. The count goes out as
// it stands; the range is enforced on the reading side.
void _ST_TARGET::GetJson(Json::Value& value) const {
    kTargetFields.write(*this, value);
}

void _ST_TARGET::SetJson(const Json::Value& value) {
    // The values have to be read before the limit below is worked out, because their number is
    // that limit.
    kTargetFields.read(value, *this);
    // A count may be below the number of values (a value carried but not compared), never above
    // it: a comparison walks the first count values.
    const int available = static_cast<int>(values.size());
    // With three values, a stored count of 5 becomes 3, a count of -2 becomes 0 and a count of 2
    // stays 2. Without values the count is forced to 0, so the walk over the first count values
    // has nothing to visit.
    count = count < 0 ? 0 : count > available ? available : count;
}

void _ST_SKILL_FUNC::GetJson(Json::Value& value) const {
    kSkillFunctionFields.write(*this, value);
}

// Unlike the target's reader, this one corrects nothing after the table has been read. A rule that
// ties two of these members together would have to be added after the read, when both have their
// new values.
void _ST_SKILL_FUNC::SetJson(const Json::Value& value) {
    kSkillFunctionFields.read(value, *this);
}

void _ST_SKILL_DATA::GetJson(Json::Value& value) const {
    kSkillDataFields.write(*this, value);
}

// Reads into the existing record through the table GetJson writes with; members without an entry
// in that table are not touched here.
void _ST_SKILL_DATA::SetJson(const Json::Value& value) {
    kSkillDataFields.read(value, *this);
}

void _ST_APPLY_SKILL::GetJson(Json::Value& value) const {
    kApplySkillFields.write(*this, value);
}

// The remaining turns and the applied amount come straight from the snapshot and are not
// recomputed from the skill's definition.
void _ST_APPLY_SKILL::SetJson(const Json::Value& value) {
    kApplySkillFields.read(value, *this);
}

void _ST_SKILL_ATTRIBUTE::GetJson(Json::Value& value) const {
    kSkillAttributeFields.write(*this, value);
}

// Current and maximum values, such as HP and maxHP or skillTurns and maxSkillTurns, are restored
// independently; no comparison between them is made here.
void _ST_SKILL_ATTRIBUTE::SetJson(const Json::Value& value) {
    kSkillAttributeFields.read(value, *this);
}
