// The snapshot form of the skill records: every record survives a round trip through JSON text,
// the keys carry the right JSON types, and bad documents read safely.

#include <gtest/gtest.h>
#include <json/json.h>

#include <string>
#include <vector>

#include "SkillTestSupport.h"
#include "game/zq/data/LiveSkillRecords.h"
#include "platform/JsonRead.h"

namespace {

// Builds skill records with known field values, writes them with GetJson and reads them back with
// SetJson to fix the JSON form of a saved battle state. The make functions feed one another:
// targets go into functions, skill data and effects, and effects go into a member attribute, so
// one attribute round trip also exercises nested lists. roundTrip passes through real JSON text,
// and the later tests inspect the JSON value directly or feed hand-written documents to SetJson.
// SetJson adds to the lists already in a record, so the tests read into fresh records unless the
// appending itself is under test.
_ST_TARGET makeTarget(int seed) {
    _ST_TARGET t;
    t.type = 20 + seed;
    t.operatorType = 1 + seed % 5;
    t.values = {0.1f * seed, -3.25f, 1e6f};
    t.count = 2;  // below the number of values: a value carried but not compared
    return t;
}

// The running n gives each plain field its own number, so two keys exchanged between writer and
// reader break equality. With seed 1, functionType is 101, functionInstance 102 and amountType
// 103. Fields given constants instead probe limits, signs or flags.
_ST_SKILL_FUNC makeFunction(int seed) {
    _ST_SKILL_FUNC f;
    int n = seed * 100;
    f.functionType = ++n;
    f.functionInstance = ++n;
    f.amountType = ++n;
    // -0.1f has no exact binary form, so equality after the round trip also requires the text to
    // carry enough digits to restore the same float.
    f.amounts = {1.5f, -0.1f, 3.0f};
    f.amountTarget = ++n;
    f.amountFunctionType = ++n;
    f.retentionKind = -2;
    f.retentionAmount = ++n;
    f.temporary = 1;
    f.casterValueA = ++n;
    f.casterValueB = ++n;
    f.remainingRetention = ++n;
    // The lowest 16-bit value; ownerElement below takes the highest, 32767, and skillId the
    // highest 32-bit value. A reader with a narrower range check would turn them into 0 and fail
    // the comparison.
    f.duration = -32768;
    // Neighbouring seeds make the elements differ: seed 1 gives target types 21 and 22 here and 23
    // in triggers. A reversed list, or targets swapped with triggers, is therefore noticed.
    f.targets = {makeTarget(seed), makeTarget(seed + 1)};
    f.when = 3;
    f.triggers = {makeTarget(seed + 2)};
    f.battleValue1 = ++n;
    f.skillId = 2147483647;
    f.skillKind = ++n;
    f.functionIndex = ++n;
    f.sequence = ++n;
    f.effect = ++n;
    f.icon = ++n;
    f.buffIconTag = ++n;
    f.enemy = true;
    f.ownerId = -(++n);
    f.ownerElement = 32767;
    f.ownerSlot = ++n;
    f.battleRate = 0.3f;
    return f;
}

// Uses the same counting scheme as makeFunction, starting at seed * 100 + 1. The constants -1 and
// 200 check that negative counts and an element above the signed 8-bit range are kept.
_ST_SKILL_DATA makeSkillData(int seed) {
    _ST_SKILL_DATA d;
    int n = seed * 100;
    d.skillNumber = ++n;
    d.skillId = ++n;
    d.skillKind = ++n;
    d.sequence = ++n;
    d.effect = ++n;
    d.icon = ++n;
    d.buffIconTag = ++n;
    d.triggers = {makeTarget(seed), makeTarget(seed + 3)};
    d.triggerCount = -1;
    d.secondTriggerCount = ++n;
    d.skillTurns = ++n;
    d.enemy = true;
    d.ownerId = ++n;
    d.ownerElement = 200;
    d.ownerSlot = ++n;
    d.retentionKind = -1;
    d.retentionAmount = ++n;
    return d;
}

// Holds a single applied amount where a function record has a list, and names both the target and
// the owner of the function. Those two groups look alike, so their ids and slots come from the
// counter and their elements are 4 and 100, which exposes a mix-up.
_ST_APPLY_SKILL makeEffect(int seed) {
    _ST_APPLY_SKILL e;
    int n = seed * 100;
    e.functionType = ++n;
    e.functionInstance = ++n;
    e.amountType = ++n;
    e.appliedAmount = -7.75f;
    e.amountTarget = ++n;
    e.amountFunctionType = ++n;
    e.retentionKind = ++n;
    e.temporary = 1;
    e.casterValueA = ++n;
    e.casterValueB = ++n;
    e.remainingTurns = -1;
    e.when = 1;
    e.triggers = {makeTarget(seed)};
    e.battleValue1 = ++n;
    e.skillId = ++n;
    e.skillKind = ++n;
    e.functionIndex = ++n;
    e.icon = ++n;
    e.buffIconTag = ++n;
    e.targetEnemy = true;
    e.targetId = ++n;
    e.targetElement = 4;
    e.targetSlot = ++n;
    e.functionEnemy = true;
    e.functionOwnerId = ++n;
    e.functionOwnerElement = 100;
    e.functionOwnerSlot = ++n;
    return e;
}

// Every saved field set; the fields without a key at their cleared values.
_ST_SKILL_ATTRIBUTE makeAttribute(int seed) {
    _ST_SKILL_ATTRIBUTE a;
    int n = seed * 100;
    a.skill1Number = ++n;
    a.skill2Number = ++n;
    a.skill3Number = ++n;
    a.maxSkillTurns = ++n;
    a.skillTurns = ++n;
    a.rate = 0.75f;
    a.enemy = true;
    a.locked = true;
    // A few flags stay false among the true ones, so a flag read from its neighbour's key can show
    // up as a difference.
    a.neutralized = false;
    a.invincible = true;
    a.elementAttack = true;
    a.counterAttack = false;
    a.evasion = true;
    a.passiveAttack = true;
    a.maxHP = ++n;
    a.HP = ++n;
    a.furtherValue = ++n;
    a.RP = ++n;
    a.AP = ++n;
    a.DP = ++n;
    a.AGP = ++n;
    a.attackRate = 1.25f;
    a.damageRate = 0.5f;
    a.maxAttackTurns = ++n;
    a.attackTurns = ++n;
    a.selectionValue = ++n;
    a.lastingEffects = {makeEffect(seed), makeEffect(seed + 1)};
    return a;
}

// Writes the record, turns the object into JSON text and back (as a snapshot file does), and
// reads it into a cleared record.
template <class Record>
Record roundTrip(const Record& record, std::string* textOut = nullptr) {
    Json::Value written;
    record.GetJson(written);
    Json::StreamWriterBuilder writer;
    // An empty indentation makes jsoncpp write everything on one line, which also keeps the
    // failure message below short.
    writer["indentation"] = "";
    const std::string text = Json::writeString(writer, written);
    if (textOut) *textOut = text;
    const std::optional<Json::Value> parsed = JsonRead::parseObject(text);
    // This has to be an EXPECT: the fatal ASSERT macros return without a value and cannot be used
    // in a function that returns a record. After a failed parse the null value goes to SetJson,
    // and the test carries on.
    EXPECT_TRUE(parsed.has_value()) << text;
    Record read;
    read.SetJson(parsed.value_or(Json::Value()));
    return read;
}

TEST(SkillJson, EveryRecordSurvivesARoundTripUnchanged) {
    const _ST_TARGET target = makeTarget(3);
    EXPECT_EQ(roundTrip(target), target);

    _ST_TARGET self;
    // Covers a target produced by the text reader rather than by makeTarget, so the combination of
    // values and count it leaves behind must also survive.
    self.SetTarget("Self");
    EXPECT_EQ(roundTrip(self), self) << "a condition whose value is not compared stays so";

    const _ST_SKILL_FUNC function = makeFunction(1);
    EXPECT_EQ(roundTrip(function), function);
    const _ST_SKILL_DATA data = makeSkillData(2);
    EXPECT_EQ(roundTrip(data), data);
    const _ST_APPLY_SKILL effect = makeEffect(3);
    EXPECT_EQ(roundTrip(effect), effect);
    const _ST_SKILL_ATTRIBUTE attribute = makeAttribute(4);
    EXPECT_EQ(roundTrip(attribute), attribute);

    // Records straight from the readers and from cleared state.
    EXPECT_EQ(roundTrip(_ST_SKILL_FUNC()), _ST_SKILL_FUNC());
    // A cleared record is not all zeros, while an absent key reads as zero. These comparisons hold
    // only as long as GetJson writes the non-zero defaults too.
    EXPECT_EQ(roundTrip(_ST_SKILL_DATA()), _ST_SKILL_DATA());
    EXPECT_EQ(roundTrip(_ST_APPLY_SKILL()), _ST_APPLY_SKILL());
    EXPECT_EQ(roundTrip(_ST_SKILL_ATTRIBUTE()), _ST_SKILL_ATTRIBUTE());
}

TEST(SkillJson, FieldsWithoutAKeyAreNotSavedAndKeepTheReadersValue) {
    _ST_SKILL_ATTRIBUTE attribute = makeAttribute(1);
    // These fields are set by hand because makeAttribute leaves them alone. With non-zero values
    // in place, a field that was wrongly saved would come back as something other than its cleared
    // value.
    attribute.memberId = 1500;
    attribute.element = 3;
    attribute.level = 40;
    attribute.skill1Id = 11;
    attribute.skillDamage = 99;
    attribute.lastingEffects[0].workingValue = 4.0f;
    Json::Value written;
    attribute.GetJson(written);
    for (const char* key : {"memberId", "0", "25", "36"}) EXPECT_FALSE(written.isMember(key)) << key;

    _ST_SKILL_ATTRIBUTE read;
    // Set before reading, since the document has no key for it: SetJson must leave the caller's id
    // as it is. The other unsaved fields stay at 0 because this record starts cleared.
    read.memberId = 1500;
    read.SetJson(written);
    EXPECT_EQ(read.memberId, 1500);
    EXPECT_EQ(read.element, 0);
    EXPECT_EQ(read.skill1Id, 0);
    EXPECT_EQ(read.skill1Number, attribute.skill1Number);
    EXPECT_EQ(read.skillDamage, 0);
    EXPECT_EQ(read.lastingEffects[0].workingValue, 0.0f);

    _ST_TARGET target = makeTarget(1);
    target.matchedIndex = 2;
    // The 2 set above is dropped on writing, so the fresh record keeps -1, its state before any
    // match.
    EXPECT_EQ(roundTrip(target).matchedIndex, -1);
}

TEST(SkillJson, KeysCarryIntegersBooleansAndRealsAndEmptyListsAreLeftOut) {
    Json::Value attribute;
    _ST_SKILL_ATTRIBUTE cleared;
    cleared.GetJson(attribute);
    EXPECT_TRUE(attribute["33"].isInt());
    EXPECT_TRUE(attribute["22"].isInt());
    EXPECT_EQ(attribute["22"].asInt(), -1);
    EXPECT_TRUE(attribute["4"].isBool());
    // The other flags of a member state are the integers 0 or 1.
    for (const char* key : {"5", "6", "7", "8", "9", "10", "24"}) {
        // isInt is false for a JSON boolean, so this separates these seven flags from key 4, which
        // is a real boolean.
        EXPECT_TRUE(attribute[key].isInt()) << key;
        EXPECT_EQ(attribute[key].asInt(), 0) << key;
    }
    _ST_SKILL_ATTRIBUTE flagged;
    flagged.evasion = true;
    Json::Value written;
    flagged.GetJson(written);
    // Json::Value equality compares the type as well as the content, so a stored true would not
    // equal this integer 1.
    EXPECT_EQ(written["10"], Json::Value(1));
    _ST_SKILL_ATTRIBUTE fromInteger;
    fromInteger.SetJson(written);
    EXPECT_TRUE(fromInteger.evasion);
    // Copying a Json::Value is deep, so changing the flag here leaves written as it was.
    Json::Value boolean = written;
    boolean["10"] = true;
    _ST_SKILL_ATTRIBUTE fromBoolean;
    fromBoolean.SetJson(boolean);
    EXPECT_TRUE(fromBoolean.evasion) << "a document that keeps the flag as a boolean reads the same";
    for (const char* key : {"3", "18", "19"}) {
        EXPECT_TRUE(attribute[key].isDouble()) << key;
        EXPECT_EQ(attribute[key].asDouble(), 1.0) << key;
    }
    EXPECT_FALSE(attribute.isMember("92"));
    // The non-const operator[] of jsoncpp inserts a null member for a missing key. The count is
    // exact only because each key looked up above exists and absence is tested with isMember,
    // which adds nothing. A new saved field changes this number.
    EXPECT_EQ(attribute.size(), 26u);

    Json::Value function;
    _ST_SKILL_FUNC().GetJson(function);
    // 48, 59 and 61 hold the amounts, targets and triggers of a function. All three lists are
    // empty in a cleared record, so their keys are left out.
    EXPECT_FALSE(function.isMember("48"));
    EXPECT_FALSE(function.isMember("59"));
    EXPECT_FALSE(function.isMember("61"));
    EXPECT_TRUE(function["4"].isBool());
    EXPECT_TRUE(function["69"].isDouble());
    EXPECT_TRUE(function["58"].isInt());
    EXPECT_EQ(function.size(), 26u);

    Json::Value target;
    makeTarget(1).GetJson(target);
    EXPECT_EQ(target["85"].asInt(), 2) << "85 is the count";
    ASSERT_TRUE(target["84"].isArray());
    EXPECT_TRUE(target["84"][0].isDouble());
    Json::Value bare;
    _ST_TARGET().GetJson(bare);
    EXPECT_FALSE(bare.isMember("84"));

    Json::Value effect;
    makeEffect(1).GetJson(effect);
    EXPECT_TRUE(effect["79"].isBool());
    EXPECT_TRUE(effect["49"].isDouble());
    EXPECT_FALSE(effect.isMember("48"));
    EXPECT_FALSE(effect.isMember("53"));

    // jsoncpp refuses member access by name on a number, so GetJson must replace the 5 before it
    // writes its first key.
    Json::Value notAnObject = Json::Value(5);
    makeSkillData(1).GetJson(notAnObject);
    EXPECT_TRUE(notAnObject.isObject()) << "the writer makes the value an object first";
}

TEST(SkillJson, ConditionCountIsKeptWithinTheValuesRead) {
    struct Case {
        const char* json;
        std::vector<float> values;
        int count;
    };
    // The count read from key 85 is limited to the range from 0 to the number of values in key 84:
    // with three values, 7 becomes 3 and -4 becomes 0, and with no values 2 becomes 0. Text in
    // place of the array counts as no values. In the last case each element keeps its place: "2"
    // converts to 2, true to 1, and null, the object and 1e300, which no float can hold, become 0,
    // so six values remain and the count of 6 stands.
    const Case cases[] = {
        {R"({"81":24,"83":5,"84":[1,2,3],"85":1})", {1, 2, 3}, 1},
        {R"({"81":24,"84":[1,2,3],"85":7})", {1, 2, 3}, 3},
        {R"({"81":24,"84":[1,2,3],"85":-4})", {1, 2, 3}, 0},
        {R"({"81":24,"85":2})", {}, 0},
        {R"({"81":24,"84":[1,2,3]})", {1, 2, 3}, 0},
        {R"({"84":"1,2","85":1})", {}, 0},
        {R"({"84":[1,"2",true,null,{"a":1},1e300],"85":6})", {1, 2, 1, 0, 0, 0}, 6},
    };
    for (const Case& c : cases) {
        _ST_TARGET target;
        target.SetJson(*JsonRead::parseObject(c.json));
        EXPECT_EQ(target.values, c.values) << c.json;
        EXPECT_EQ(target.count, c.count) << c.json;
        EXPECT_EQ(target.matchedIndex, -1);
    }
}

TEST(SkillJson, AttributeReadIntoAClearedRecordTakesZeroForAbsentKeys) {
    _ST_SKILL_ATTRIBUTE attribute;
    attribute.SetJson(*JsonRead::parseObject(R"({"11":300,"5":1,"6":0,"7":"1","92":[{"45":11},7]})"));
    EXPECT_EQ(attribute.memberId, -1) << "no key: kept";
    // A cleared attribute writes its real-valued keys as 1.0, yet an absent key reads as 0.0. A
    // partial document therefore overwrites the defaults instead of keeping them.
    EXPECT_EQ(attribute.rate, 0.0f);
    EXPECT_EQ(attribute.attackRate, 0.0f);
    EXPECT_EQ(attribute.damageRate, 0.0f);
    EXPECT_EQ(attribute.selectionValue, 0);
    EXPECT_EQ(attribute.HP, 300);
    EXPECT_TRUE(attribute.locked) << "a flag written as a number still reads";
    EXPECT_FALSE(attribute.neutralized);
    EXPECT_TRUE(attribute.invincible);
    ASSERT_EQ(attribute.lastingEffects.size(), 2u) << "every element is read, in order";
    EXPECT_EQ(attribute.lastingEffects[0].functionType, 11);
    // The 7 in the list is no object, but it still takes up a position as a cleared effect, so the
    // indexes of the elements match those in the document.
    EXPECT_EQ(attribute.lastingEffects[1], _ST_APPLY_SKILL());
}

TEST(SkillJson, WrongTypesAndOutOfRangeValuesReadAsZero) {
    _ST_SKILL_FUNC function;
    function.SetJson(*JsonRead::parseObject(
        R"({"45":"11","46":2147483648,"47":1.9,"48":{"0":1},"58":70000,"27":-40000,"4":"yes",)"
        R"("59":"All:0","61":[[1],{"81":"x"}],"69":"0.5","26":true})"));
    EXPECT_EQ(function.functionType, 11) << "a number given as text converts";
    // 2147483648 is one above the 32-bit maximum. It becomes 0, neither limited to 2147483647 nor
    // wrapped to a negative number.
    EXPECT_EQ(function.functionInstance, 0) << "beyond 32 bits";
    EXPECT_EQ(function.amountType, 1) << "truncated";
    EXPECT_TRUE(function.amounts.empty());
    // 70000 and -40000 both miss the 16-bit range and read as 0; plain narrowing would have given
    // 4464 and 25536.
    EXPECT_EQ(function.duration, 0) << "beyond 16 bits";
    EXPECT_EQ(function.ownerElement, 0);
    EXPECT_FALSE(function.enemy);
    EXPECT_TRUE(function.targets.empty());
    ASSERT_EQ(function.triggers.size(), 2u);
    // The element [1] is an array, not an object, so it becomes a cleared target, while the second
    // element is read normally and only its type, the text "x", falls to 0.
    EXPECT_EQ(function.triggers[0], _ST_TARGET());
    EXPECT_EQ(function.triggers[1].type, 0);
    EXPECT_FLOAT_EQ(function.battleRate, 0.5f);
    EXPECT_EQ(function.ownerId, 1);

    for (const char* json : {"null", "[]", "7", "\"text\"", "[{\"45\":1}]"}) {
        Json::Value value;
        // The plain jsoncpp reader is used because these documents are mostly not objects, and
        // SetJson itself has to cope with such a root, including an array that contains an object.
        Json::Reader().parse(json, value);
        _ST_SKILL_DATA data;
        data.SetJson(value);
        EXPECT_EQ(data, _ST_SKILL_DATA()) << json;
        _ST_SKILL_ATTRIBUTE attribute;
        attribute.SetJson(value);
        EXPECT_EQ(attribute.memberId, -1) << json;
        EXPECT_TRUE(attribute.lastingEffects.empty()) << json;
    }
}

TEST(SkillJson, ReadingAppendsToTheListsOfTheRecordGiven) {
    _ST_SKILL_DATA data;
    data.triggers = {makeTarget(9)};
    Json::Value written;
    makeSkillData(1).GetJson(written);
    data.SetJson(written);
    // The one trigger already present plus the two that makeSkillData adds. Whoever wants exactly
    // the saved list must pass a record whose lists are empty.
    EXPECT_EQ(data.triggers.size(), 3u);
    EXPECT_EQ(data.triggers[0], makeTarget(9));
}

}  // namespace
