// The snapshot form of the skill records: writers and readers of the JSON objects the battle
// snapshot keeps them in. Keys are the decimal texts of the snapshot codes; a code keeps one
// meaning within one record. Reading goes through JsonRead only, so no document can throw.

#include <cmath>
#include <string>

#include <json/value.h>

#include "game/zq/data/LiveSkillRecords.h"
#include "game/zq/data/SkillCondition.h"
#include "game/zq/data/SkillDefinition.h"
#include "platform/JsonRead.h"

namespace {

// A JSON number as a 32-bit float; 0 when it is absent, no number, or outside the float range.
float readFloat(const Json::Value& value) {
    const double number = JsonRead::number(value);
    if (!std::isfinite(number) || std::fabs(number) > 3.4028234663852886e38) return 0.0f;
    return static_cast<float>(number);
}

float readFloat(const Json::Value& object, const char* key) {
    return readFloat(JsonRead::member(object, key));
}

void makeObject(Json::Value& value) {
    if (!value.isObject()) value = Json::Value(Json::objectValue);
}

void writeFloats(Json::Value& object, const char* key, const std::vector<float>& list) {
    if (list.empty()) return;
    Json::Value array(Json::arrayValue);
    for (float item : list) array.append(static_cast<double>(item));
    object[key] = array;
}

void appendFloats(const Json::Value& object, const char* key, std::vector<float>& out) {
    for (const Json::Value& item : JsonRead::array(object, key)) out.push_back(readFloat(item));
}

template <class Record>
void writeRecords(Json::Value& object, const char* key, const std::vector<Record>& list) {
    if (list.empty()) return;
    Json::Value array(Json::arrayValue);
    for (const Record& record : list) {
        Json::Value item(Json::objectValue);
        record.GetJson(item);
        array.append(item);
    }
    object[key] = array;
}

// Each element of the array under key read into a new record and appended, in order.
template <class Record>
void appendRecords(const Json::Value& object, const char* key, std::vector<Record>& out) {
    for (const Json::Value& item : JsonRead::array(object, key)) {
        Record record;
        record.SetJson(item);
        out.push_back(std::move(record));
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// _ST_TARGET

void _ST_TARGET::GetJson(Json::Value& value) const {
    makeObject(value);
    value["81"] = type;
    value["83"] = operatorType;
    writeFloats(value, "84", values);
    value["85"] = count;
}

void _ST_TARGET::SetJson(const Json::Value& value) {
    type = JsonRead::integer(value, "81");
    operatorType = JsonRead::integer(value, "83");
    appendFloats(value, "84", values);
    // A count may be below the number of values (a value carried but not compared), never above
    // it: a comparison walks the first count values.
    const int stored = JsonRead::integer(value, "85");
    const int available = static_cast<int>(values.size());
    count = stored < 0 ? 0 : stored > available ? available : stored;
}

// ---------------------------------------------------------------------------------------------
// _ST_SKILL_FUNC

void _ST_SKILL_FUNC::GetJson(Json::Value& value) const {
    makeObject(value);
    value["45"] = functionType;
    value["46"] = functionInstance;
    value["47"] = amountType;
    writeFloats(value, "48", amounts);
    value["50"] = amountTarget;
    value["51"] = amountFunctionType;
    value["52"] = retentionKind;
    value["53"] = retentionAmount;
    value["54"] = temporary;
    value["55"] = casterValueA;
    value["56"] = casterValueB;
    value["57"] = remainingRetention;
    value["58"] = duration;
    writeRecords(value, "59", targets);
    value["60"] = when;
    writeRecords(value, "61", triggers);
    value["62"] = battleValue1;
    value["63"] = skillId;
    value["64"] = skillKind;
    value["65"] = functionIndex;
    value["41"] = sequence;
    value["42"] = effect;
    value["43"] = icon;
    value["44"] = buffIconTag;
    value["4"] = enemy;
    value["26"] = ownerId;
    value["27"] = ownerLevel;
    value["68"] = ownerSlot;
    value["69"] = static_cast<double>(battleRate);
}

void _ST_SKILL_FUNC::SetJson(const Json::Value& value) {
    functionType = JsonRead::integer(value, "45");
    functionInstance = JsonRead::integer(value, "46");
    amountType = JsonRead::integer(value, "47");
    appendFloats(value, "48", amounts);
    amountTarget = JsonRead::integer(value, "50");
    amountFunctionType = JsonRead::integer(value, "51");
    retentionKind = JsonRead::integer(value, "52");
    retentionAmount = JsonRead::integer(value, "53");
    temporary = JsonRead::integer(value, "54");
    casterValueA = JsonRead::integer(value, "55");
    casterValueB = JsonRead::integer(value, "56");
    remainingRetention = JsonRead::integer(value, "57");
    duration = JsonRead::int16(value, "58");
    appendRecords(value, "59", targets);
    when = JsonRead::integer(value, "60");
    appendRecords(value, "61", triggers);
    battleValue1 = JsonRead::integer(value, "62");
    skillId = JsonRead::integer(value, "63");
    skillKind = JsonRead::integer(value, "64");
    functionIndex = JsonRead::integer(value, "65");
    sequence = JsonRead::integer(value, "41");
    effect = JsonRead::integer(value, "42");
    icon = JsonRead::integer(value, "43");
    buffIconTag = JsonRead::integer(value, "44");
    enemy = JsonRead::boolean(value, "4");
    ownerId = JsonRead::integer(value, "26");
    ownerLevel = JsonRead::int16(value, "27");
    ownerSlot = JsonRead::integer(value, "68");
    battleRate = readFloat(value, "69");
}

// ---------------------------------------------------------------------------------------------
// _ST_SKILL_DATA

void _ST_SKILL_DATA::GetJson(Json::Value& value) const {
    makeObject(value);
    value["62"] = skillNumber;
    value["63"] = skillId;
    value["64"] = skillKind;
    value["41"] = sequence;
    value["42"] = effect;
    value["43"] = icon;
    value["44"] = buffIconTag;
    writeRecords(value, "61", triggers);
    value["22"] = triggerCount;
    value["57"] = secondTriggerCount;
    value["23"] = skillTurns;
    value["4"] = enemy;
    value["26"] = ownerId;
    value["27"] = ownerLevel;
    value["68"] = ownerSlot;
    value["52"] = retentionKind;
    value["53"] = retentionAmount;
}

void _ST_SKILL_DATA::SetJson(const Json::Value& value) {
    skillNumber = JsonRead::integer(value, "62");
    skillId = JsonRead::integer(value, "63");
    skillKind = JsonRead::integer(value, "64");
    sequence = JsonRead::integer(value, "41");
    effect = JsonRead::integer(value, "42");
    icon = JsonRead::integer(value, "43");
    buffIconTag = JsonRead::integer(value, "44");
    appendRecords(value, "61", triggers);
    triggerCount = JsonRead::integer(value, "22");
    secondTriggerCount = JsonRead::integer(value, "57");
    skillTurns = JsonRead::integer(value, "23");
    enemy = JsonRead::boolean(value, "4");
    ownerId = JsonRead::integer(value, "26");
    ownerLevel = JsonRead::int16(value, "27");
    ownerSlot = JsonRead::integer(value, "68");
    retentionKind = JsonRead::integer(value, "52");
    retentionAmount = JsonRead::integer(value, "53");
}

// ---------------------------------------------------------------------------------------------
// _ST_APPLY_SKILL

void _ST_APPLY_SKILL::GetJson(Json::Value& value) const {
    makeObject(value);
    value["45"] = functionType;
    value["46"] = functionInstance;
    value["47"] = amountType;
    value["49"] = static_cast<double>(appliedAmount);
    value["50"] = amountTarget;
    value["51"] = amountFunctionType;
    value["52"] = retentionKind;
    value["54"] = temporary;
    value["55"] = casterValueA;
    value["56"] = casterValueB;
    value["58"] = remainingTurns;
    value["60"] = when;
    writeRecords(value, "61", triggers);
    value["62"] = battleValue1;
    value["63"] = skillId;
    value["64"] = skillKind;
    value["65"] = functionIndex;
    value["43"] = icon;
    value["44"] = buffIconTag;
    value["4"] = targetEnemy;
    value["26"] = targetId;
    value["27"] = targetElement;
    value["68"] = targetSlot;
    value["79"] = functionEnemy;
    value["76"] = functionOwnerId;
    value["77"] = functionOwnerLevel;
    value["78"] = functionOwnerSlot;
}

void _ST_APPLY_SKILL::SetJson(const Json::Value& value) {
    functionType = JsonRead::integer(value, "45");
    functionInstance = JsonRead::integer(value, "46");
    amountType = JsonRead::integer(value, "47");
    appliedAmount = readFloat(value, "49");
    amountTarget = JsonRead::integer(value, "50");
    amountFunctionType = JsonRead::integer(value, "51");
    retentionKind = JsonRead::integer(value, "52");
    temporary = JsonRead::integer(value, "54");
    casterValueA = JsonRead::integer(value, "55");
    casterValueB = JsonRead::integer(value, "56");
    remainingTurns = JsonRead::int16(value, "58");
    when = JsonRead::integer(value, "60");
    appendRecords(value, "61", triggers);
    battleValue1 = JsonRead::integer(value, "62");
    skillId = JsonRead::integer(value, "63");
    skillKind = JsonRead::integer(value, "64");
    functionIndex = JsonRead::integer(value, "65");
    icon = JsonRead::integer(value, "43");
    buffIconTag = JsonRead::integer(value, "44");
    targetEnemy = JsonRead::boolean(value, "4");
    targetId = JsonRead::integer(value, "26");
    targetElement = JsonRead::int16(value, "27");
    targetSlot = JsonRead::integer(value, "68");
    functionEnemy = JsonRead::boolean(value, "79");
    functionOwnerId = JsonRead::integer(value, "76");
    functionOwnerLevel = JsonRead::int16(value, "77");
    functionOwnerSlot = JsonRead::integer(value, "78");
}

// ---------------------------------------------------------------------------------------------
// _ST_SKILL_ATTRIBUTE

void _ST_SKILL_ATTRIBUTE::GetJson(Json::Value& value) const {
    makeObject(value);
    value["33"] = skill1Number;
    value["34"] = skill2Number;
    value["35"] = skill3Number;
    value["2"] = maxSkillTurns;
    value["1"] = skillTurns;
    value["3"] = static_cast<double>(rate);
    value["4"] = enemy;
    value["5"] = locked;
    value["6"] = neutralized;
    value["7"] = invincible;
    value["8"] = elementAttack;
    value["9"] = counterAttack;
    value["10"] = evasion;
    value["24"] = passiveAttack;
    value["12"] = maxHP;
    value["11"] = HP;
    value["13"] = furtherValue;
    value["14"] = RP;
    value["15"] = AP;
    value["16"] = DP;
    value["17"] = AGP;
    value["18"] = static_cast<double>(attackRate);
    value["19"] = static_cast<double>(damageRate);
    value["21"] = maxAttackTurns;
    value["20"] = attackTurns;
    value["22"] = selectionValue;
    writeRecords(value, "92", lastingEffects);
}

void _ST_SKILL_ATTRIBUTE::SetJson(const Json::Value& value) {
    skill1Number = JsonRead::integer(value, "33");
    skill2Number = JsonRead::integer(value, "34");
    skill3Number = JsonRead::integer(value, "35");
    maxSkillTurns = JsonRead::integer(value, "2");
    skillTurns = JsonRead::integer(value, "1");
    rate = readFloat(value, "3");
    enemy = JsonRead::boolean(value, "4");
    locked = JsonRead::boolean(value, "5");
    neutralized = JsonRead::boolean(value, "6");
    invincible = JsonRead::boolean(value, "7");
    elementAttack = JsonRead::boolean(value, "8");
    counterAttack = JsonRead::boolean(value, "9");
    evasion = JsonRead::boolean(value, "10");
    passiveAttack = JsonRead::boolean(value, "24");
    maxHP = JsonRead::integer(value, "12");
    HP = JsonRead::integer(value, "11");
    furtherValue = JsonRead::integer(value, "13");
    RP = JsonRead::integer(value, "14");
    AP = JsonRead::integer(value, "15");
    DP = JsonRead::integer(value, "16");
    AGP = JsonRead::integer(value, "17");
    attackRate = readFloat(value, "18");
    damageRate = readFloat(value, "19");
    maxAttackTurns = JsonRead::integer(value, "21");
    attackTurns = JsonRead::integer(value, "20");
    selectionValue = JsonRead::integer(value, "22");
    appendRecords(value, "92", lastingEffects);
}
