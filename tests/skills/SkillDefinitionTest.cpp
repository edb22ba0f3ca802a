// Skill elements of both formats read into definitions, and the longest-lasting rule.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "SkillTestSupport.h"
#include "game/zq/SkillUniqueCounters.h"
#include "game/zq/data/LiveSkillRecords.h"
#include "game/zq/data/SkillDefinition.h"

namespace {

using skills_test::parseXml;

// Checks how skill elements become records and how those records start working in a battle. XML
// text goes through parseXml into Set for the current format or SetVer1 for the older one, and
// both fill the same _ST_SKILL with its triggers and functions. A definition then feeds
// _ST_SKILL_DATA, while a copied function goes through SetAvatarInfo and on into _ST_APPLY_SKILL.
// Activation draws instance numbers from two process-wide counters, so the tests that use them
// reset both around each run. The numeric types, operators and kinds in the tables are the
// readers' output and must change together with them.
_ST_SKILL readSkill(const std::string& xml) {
    auto document = parseXml(xml);
    _ST_SKILL skill;
    skill.Set(document->document_element());
    return skill;
}

// The two flags are passed in beside the element, and they change the result: they can decide the
// kind, the trigger type and the sign of a trigger value. With both left false, the id alone picks
// the kind.
_ST_SKILL readOlderSkill(const std::string& xml, bool isEnemy = false, bool isStage = false) {
    auto document = parseXml(xml);
    _ST_SKILL skill;
    skill.SetVer1(document->document_element(), isEnemy, isStage);
    return skill;
}

// Follows one enemy skill through the reader. The number in "SkillTurn:3" moves to skillTurns, and
// the condition left behind compares against a fixed value instead.
TEST(SkillCurrentFormat, EnemySkillTurnTriggerMovesTheTurnsToTheSkill) {
    const _ST_SKILL skill = readSkill(
        "<Skill id=\"110005\" sequence=\"4\" effect=\"5\" icon=\"6\" trigger=\"SkillTurn:3;HP_P:<:50\" "
        "triggerCount=\"2\"><F type=\"AP\" amount=\"Add:Self:10\"/><F type=\"HP\"/></Skill>");
    EXPECT_EQ(skill.id, 110005);
    // The kind is the id divided by 10000 as integers: 110005 / 10000 = 11.
    EXPECT_EQ(skill.kind, 11);
    EXPECT_TRUE(skill.enemy);
    EXPECT_EQ(skill.sequence, 4);
    EXPECT_EQ(skill.effect, 5);
    EXPECT_EQ(skill.icon, 6);
    EXPECT_EQ(skill.skillTurns, 3);
    EXPECT_EQ(skill.triggerCount, 2);
    ASSERT_EQ(skill.triggers.size(), 2u);
    EXPECT_EQ(skill.triggers[0].type, 44);
    // The text "SkillTurn:3" names no operator, yet the condition ends up with 2, the number that
    // "<" also reads as.
    EXPECT_EQ(skill.triggers[0].operatorType, 2);
    // The 3 from the text is gone from the condition; an enemy's SkillTurn gets -1 here, where
    // other skills get 1.
    EXPECT_EQ(skill.triggers[0].values, std::vector<float>{-1.0f});
    EXPECT_EQ(skill.triggers[0].count, 1);
    EXPECT_EQ(skill.triggers[1].type, 92) << "other conditions are not rewritten";
    EXPECT_EQ(skill.triggers[1].values, std::vector<float>{50});
    ASSERT_EQ(skill.functions.size(), 2u);
    // functionIndex is the zero-based position among the child elements, while the id, kind and
    // sequence checked below are copied down from the skill.
    EXPECT_EQ(skill.functions[1].functionIndex, 1);
    EXPECT_EQ(skill.functions[1].skillId, 110005);
    EXPECT_EQ(skill.functions[1].skillKind, 11);
    EXPECT_EQ(skill.functions[1].sequence, 4);
    // The reader leaves the name empty, so it has to be filled from somewhere other than this
    // element.
    EXPECT_TRUE(skill.name.empty());
}

TEST(SkillCurrentFormat, KindsAndTheEnemyFlagFollowTheId) {
    struct Case {
        int id;
        int kind;
        bool enemy;
        // Kept as text and turned into a float by std::stof in the check below.
        const char* turnValue;  // the rewritten SkillTurn value
    };
    // Ids sit on both sides of the limits. 109999 / 10000 = 10 is not an enemy and 110000 / 10000
    // = 11 is; 189999 gives 18, still an enemy, and 190001 gives 19, which is not. Division
    // truncates toward zero, so -20000 gives -2.
    const Case cases[] = {
        {10001, 1, false, "1"},   {89999, 8, false, "1"},   {90001, 9, false, "1"},
        {109999, 10, false, "1"}, {110000, 11, true, "-1"}, {189999, 18, true, "-1"},
        {190001, 19, false, "1"}, {-20000, -2, false, "1"},
    };
    for (const Case& c : cases) {
        // The element is called S here and Skill above: the reader takes whichever element it is
        // handed and does not depend on its name. The fractional 2.9 must become 2 turns, not 3.
        const _ST_SKILL skill =
            readSkill("<S id=\"" + std::to_string(c.id) + "\" trigger=\"SkillTurn:2.9\"/>");
        EXPECT_EQ(skill.kind, c.kind) << c.id;
        EXPECT_EQ(skill.enemy, c.enemy) << c.id;
        EXPECT_EQ(skill.skillTurns, 2) << "truncated";
        ASSERT_EQ(skill.triggers.size(), 1u);
        EXPECT_EQ(skill.triggers[0].values, std::vector<float>{std::stof(c.turnValue)}) << c.id;
    }
}

TEST(SkillCurrentFormat, BareSkillTurnAndAnAbsentTriggerListAreSafe) {
    const _ST_SKILL bare = readSkill("<S id=\"10001\" trigger=\"SkillTurn:<\"/>");
    // A fatal assertion, because the next lines index the first trigger and would read past the
    // end of an empty vector.
    ASSERT_EQ(bare.triggers.size(), 1u);
    // With an operator but no number there is nothing to move or rewrite: the value list stays
    // empty instead of gaining the usual 1, and skillTurns stays 0.
    EXPECT_TRUE(bare.triggers[0].values.empty());
    EXPECT_EQ(bare.triggers[0].operatorType, 2);
    EXPECT_EQ(bare.skillTurns, 0);

    const _ST_SKILL none = readSkill("<S id=\"10001\"><F/></S>");
    EXPECT_TRUE(none.triggers.empty());
    EXPECT_EQ(none.triggerCount, 0);
    EXPECT_EQ(none.sequence, 0);
    ASSERT_EQ(none.functions.size(), 1u);
    // A function element without a type is still kept as an entry, with type 0.
    EXPECT_EQ(none.functions[0].functionType, 0);
}

// Functions are compared by kind times amount, and a later one takes over only when its product is
// larger. Kinds of zero or below bypass the product: they replace a positive one whatever their
// amount, and a positive one cannot replace them.
TEST(SkillCurrentFormat, LongestLastingFunctionGivesTheSkillsRetention) {
    struct Case {
        std::vector<const char*> retentions;
        int kind;
        int amount;
    };
    // Without functions the skill keeps its start values, kind 1 and amount 0. "Always" reads as
    // -2 and "Stage" as -1. For "2:3" then "Always:5" then "9:9", the -2 replaces the 6, and the
    // product 81 of the last is then ignored.
    const Case cases[] = {
        {{}, 1, 0},
        {{"2:3"}, 2, 3},
        {{"2:3", "1:4"}, 2, 3},  // 6 is not smaller than 4
        {{"1:4", "2:3"}, 2, 3},  // 4 is smaller than 6
        {{"2:3", "3:2"}, 2, 3},  // 6 is not smaller than 6
        {{"2:3", "Always:5"}, -2, 5},
        {{"2:3", "Always:5", "9:9"}, -2, 5},  // no positive one replaces a lasting one
        {{"Always:5", "Stage:1"}, -1, 1},     // a later lasting one does
        {{"2:3", "0:7"}, 0, 7},               // "once" replaces too
        {{"Stage"}, -1, 0},
    };
    for (const Case& c : cases) {
        std::string xml = "<S id=\"10001\">";
        // One function element per entry, in order, since the outcome depends on which comes
        // first. An empty list yields a skill with no functions.
        for (const char* r : c.retentions) xml += std::string("<F retention=\"") + r + "\"/>";
        xml += "</S>";
        const _ST_SKILL skill = readSkill(xml);
        EXPECT_EQ(skill.retentionKind, c.kind) << xml;
        EXPECT_EQ(skill.retentionAmount, c.amount) << xml;
    }
}

TEST(SkillCurrentFormat, ReadingAgainStartsFromAClearedRecord) {
    auto document = parseXml("<S id=\"10002\"><F type=\"AP\"/></S>");
    // The record starts with two functions and a trigger, so anything the second read failed to
    // clear would show up as extra entries.
    _ST_SKILL skill = readSkill("<S id=\"10001\" trigger=\"HP:<:5\"><F/><F/></S>");
    // Set by hand because reading never fills the name; without this the final check would pass
    // even if the name were not cleared.
    skill.name = "old";
    skill.Set(document->document_element());
    EXPECT_EQ(skill.id, 10002);
    EXPECT_EQ(skill.functions.size(), 1u);
    EXPECT_TRUE(skill.triggers.empty());
    EXPECT_TRUE(skill.name.empty());
}

TEST(SkillOlderFormat, IdsMapToKindsByTable) {
    struct Case {
        int id;
        bool isEnemy;
        bool isStage;
        int kind;
    };
    // The flags take effect for id 5, giving 11 for an enemy, 19 for a stage and 7 for neither,
    // but not for id 1000, which gives 1 even with the enemy flag. From 5000 to 9999 the kind is
    // 9, with 4999 and 10000 checked as the neighbours on either side. A negative id gives 1 and
    // is not treated as a small one.
    const Case cases[] = {
        {3001, false, false, 1}, {12005, false, false, 5}, {5, true, false, 11},    {5, false, true, 19},
        {5, false, false, 7},    {5000, false, false, 9},  {9999, false, false, 9}, {10000, false, false, 5},
        {4999, false, false, 1}, {-7000, false, false, 1}, {1000, true, false, 1},
    };
    for (const Case& c : cases) {
        const _ST_SKILL skill =
            readOlderSkill("<S ID=\"" + std::to_string(c.id) + "\"/>", c.isEnemy, c.isStage);
        EXPECT_EQ(skill.kind, c.kind) << c.id << " enemy " << c.isEnemy << " stage " << c.isStage;
        // The flag is stored as passed, even where it does not change the kind: id 1000 has kind 1
        // and is still an enemy.
        EXPECT_EQ(skill.enemy, c.isEnemy);
        // These elements have no functions, so the retention kind keeps its start value.
        EXPECT_EQ(skill.retentionKind, 1);
    }
}

TEST(SkillOlderFormat, SkillTriggerFromTypeAndAmounts) {
    struct Case {
        const char* attributes;
        bool isEnemy;
        bool isStage;
        int type;  // 0: no condition
        int op;
        std::vector<float> values;
        int skillTurns;
    };
    // For trigger type 1 the first amount is the value and the second picks the operator: 2 gives
    // 5, 1 gives 2, -1 gives 4, -2 gives 1 and other numbers give 3. An enemy's value is negated,
    // so 30 becomes -30, and the stage flag changes the type from 92 to 91. For trigger type 2 the
    // first amount becomes the turns and the condition holds 1, or -1 for an enemy, as in the
    // current format.
    const Case cases[] = {
        {"slTriggerType=\"1\" rlTriggerAmounts=\"30:2\"", false, false, 92, 5, {30}, 0},
        {"slTriggerType=\"1\" rlTriggerAmounts=\"30:-2\"", true, false, 92, 1, {-30}, 0},
        {"slTriggerType=\"1\" rlTriggerAmounts=\"30:-1\"", false, true, 91, 4, {30}, 0},
        {"slTriggerType=\"1\" rlTriggerAmounts=\"30:1\"", false, false, 92, 2, {30}, 0},
        {"slTriggerType=\"1\" rlTriggerAmounts=\"30:7\"", false, false, 92, 3, {30}, 0},
        {"slTriggerType=\"1\"", false, false, 92, 0, {}, 0},
        {"slTriggerType=\"2\" rlTriggerAmounts=\"4\"", false, false, 44, 2, {1}, 4},
        {"slTriggerType=\"2\" rlTriggerAmounts=\"4\"", true, false, 44, 2, {-1}, 4},
        {"slTriggerType=\"2\" rlTriggerAmounts=\"4\"", false, true, 103, 2, {1}, 4},
        // No condition, but the first amount still gives the turns.
        {"slTriggerType=\"3\" rlTriggerAmounts=\"6\"", false, false, 0, 0, {}, 6},
        {"", false, false, 0, 0, {}, 0},
    };
    for (const Case& c : cases) {
        const _ST_SKILL skill =
            readOlderSkill(std::string("<S ID=\"3001\" ") + c.attributes + "/>", c.isEnemy, c.isStage);
        EXPECT_EQ(skill.skillTurns, c.skillTurns) << c.attributes;
        // Rows that expect no condition end here, after the turns were checked, because the lines
        // below index the first trigger.
        if (c.type == 0) {
            EXPECT_TRUE(skill.triggers.empty()) << c.attributes;
            continue;
        }
        ASSERT_EQ(skill.triggers.size(), 1u) << c.attributes;
        EXPECT_EQ(skill.triggers[0].type, c.type) << c.attributes;
        EXPECT_EQ(skill.triggers[0].operatorType, c.op) << c.attributes;
        EXPECT_EQ(skill.triggers[0].values, c.values) << c.attributes;
        EXPECT_EQ(skill.triggers[0].count, static_cast<int>(c.values.size())) << c.attributes;
    }
    const _ST_SKILL numbers = readOlderSkill(
        "<S ID=\"3001\" slTriggerCount=\"3\" slIconNum=\"12\" slSkillSequenceEffectNum=\"13\"/>");
    EXPECT_EQ(numbers.triggerCount, 3);
    EXPECT_EQ(numbers.icon, 12);
    // The sequence comes from slSkillSequenceEffectNum; despite its name, that attribute is not
    // checked against the effect field.
    EXPECT_EQ(numbers.sequence, 13);
}

// Reads a single function against a hand-made owner. The owner's sequence, effect and icon are all
// different, so a test can tell which one was copied, and the last argument of SetVer1 becomes the
// functionIndex. The skill kind is a parameter because retention depends on it.
_ST_SKILL_FUNC readOlderFunction(const std::string& attributes, int skillKind = 1) {
    auto document = parseXml("<F " + attributes + "/>");
    _ST_SKILL skill;
    skill.id = 3001;
    skill.kind = skillKind;
    skill.sequence = 7;
    skill.effect = 8;
    skill.icon = 9;
    _ST_SKILL_FUNC function;
    function.SetVer1(document->document_element(), skill, 2);
    return function;
}

TEST(SkillOlderFormat, FunctionNumbersMapToFunctionTypes) {
    // The numbers need a table, as no arithmetic links them: 1 and 51 both give 11, and 104 and
    // 105 both give 111, but 3 gives 4 and 54 gives 2. Numbers without an entry, such as 14, -1
    // and 999, give 0.
    const std::pair<int, int> cases[] = {
        {1, 11},   {51, 11},   {3, 4},     {54, 2},    {5, 1},     {56, 32},   {7, 31},    {58, 34},
        {9, 33},   {60, 36},   {11, 13},   {62, 3},    {13, 15},   {21, 23},   {22, 45},   {31, 51},
        {32, 53},  {100, 101}, {101, 24},  {102, 27},  {103, 132}, {104, 111}, {105, 111}, {200, 41},
        {201, 43}, {202, 42},  {300, 131}, {301, 133}, {302, 37},  {303, 22},  {304, 21},  {305, 46},
        {14, 0},   {0, 0},     {-1, 0},    {999, 0},
    };
    for (const auto& [number, type] : cases)
        EXPECT_EQ(readOlderFunction("slFunctionID=\"" + std::to_string(number) + "\"").functionType, type)
            << number;
}

TEST(SkillOlderFormat, FunctionTargetFromTypeAndNumbers) {
    struct Case {
        const char* attributes;
        int type;
        int op;
        std::vector<float> values;
    };
    // In the plain types a 0 ends the list except in first place, so "1:2:0:4" gives 1 and 2,
    // while "x:2" keeps its leading 0. A missing list also gives a single 0. For type 4,
    // "1:10:1:-20:2" gives 10, then 20 because the third number is set, and operator 5 from the
    // final 2; side -1 negates the 10, and side 0 leaves no values. An unknown type gives 0,
    // unless function number 200 turns it into 61.
    const Case cases[] = {
        {"slTargetType=\"-1\" slTargets=\"0\"", 1, 3, {0}},
        {"slTargetType=\"1\" slTargets=\"1:2:0:4\"", 3, 3, {1, 2}},
        {"slTargetType=\"6\" slTargets=\"-3:-4:-5:-6:-7\"", 15, 3, {-3, -4, -5, -6, -7}},
        // Level and rank: side by the first number, value the second, the fourth's magnitude
        // when the third is set, operator by the fifth.
        {"slTargetType=\"4\" slTargets=\"1:10:1:-20:2\"", 12, 5, {10, 20}},
        {"slTargetType=\"4\" slTargets=\"-1:10:0:20:-1\"", 12, 4, {-10}},
        {"slTargetType=\"5\" slTargets=\"0:10:1:20:1\"", 11, 2, {}},
        // Team HP: operator by the fifth, values up to the first 0 among the first four.
        {"slTargetType=\"13\" slTargets=\"50:60:0:70:-2\"", 22, 1, {50, 60}},
        {"slTargetType=\"13\" slTargets=\"50:60:70:80:90\"", 22, 3, {50, 60, 70, 80}},
        {"slTargetType=\"7\" slTargets=\"105\"", 2, 3, {105}},
        {"slTargetType=\"14\"", 4, 3, {0}},
        {"slTargetType=\"99\" slTargets=\"3\"", 0, 3, {3}},
        {"slTargetType=\"99\" slFunctionID=\"200\" slTargets=\"3:4\"", 61, 3, {3, 4}},
        // Empty and non-numeric items read as 0 where they stand.
        {"slTargetType=\"1\" slTargets=\"1::3\"", 3, 3, {1}},
        {"slTargetType=\"1\" slTargets=\"x:2\"", 3, 3, {0, 2}},
    };
    for (const Case& c : cases) {
        const _ST_SKILL_FUNC f = readOlderFunction(c.attributes);
        ASSERT_EQ(f.targets.size(), 1u) << c.attributes;
        EXPECT_EQ(f.targets[0].type, c.type) << c.attributes;
        EXPECT_EQ(f.targets[0].operatorType, c.op) << c.attributes;
        EXPECT_EQ(f.targets[0].values, c.values) << c.attributes;
        EXPECT_EQ(f.targets[0].count, static_cast<int>(c.values.size())) << c.attributes;
    }
    const _ST_SKILL_FUNC extreme =
        readOlderFunction("slTargetType=\"4\" slTargets=\"-1:-2147483648:1:-2147483648\"");
    // Both numbers become 2147483648, one by negation for side -1 and one by taking the magnitude.
    // That is one more than an int can hold, but as a power of two it is exact in a float.
    EXPECT_EQ(extreme.targets[0].values, (std::vector<float>{2147483648.0f, 2147483648.0f}))
        << "negating the int limit does not overflow";
}

TEST(SkillOlderFormat, RetentionFollowsTypeSkillKindAndTargetSide) {
    struct Case {
        const char* attributes;
        int skillKind;
        int kind;
        int remaining;
        int amount;
        int duration;
    };
    // A positive type is kept as the kind, and reading also puts it into remainingRetention;
    // activation later sets that counter from the amount. Type -1 becomes -2, or -1 when the first
    // target is negative, and then an amount of 0 becomes -1. With no type the skill kind decides:
    // 5 gives -2, while 1 and 9 give -1. For kinds below zero the duration is the amount if
    // positive and otherwise -1.
    const Case cases[] = {
        {"slRetentionType=\"3\" slRetentionAmount=\"2\"", 1, 3, 3, 2, 2},
        {"slRetentionType=\"3\" slTargets=\"-1\"", 1, 3, 3, 0, 0},  // a positive type forgets the side
        {"slRetentionType=\"-1\" slRetentionAmount=\"2\"", 1, -2, 0, 2, 2},
        {"slRetentionType=\"-1\"", 1, -2, 0, 0, -1},
        {"slRetentionType=\"-1\" slTargets=\"-1\"", 1, -1, 0, -1, -1},
        {"slRetentionType=\"-1\" slTargets=\"-1\" slRetentionAmount=\"4\"", 1, -1, 0, 4, 4},
        {"", 5, -2, 0, 0, -1},
        {"slTargets=\"-2\"", 8, -1, 0, -1, -1},
        {"", 1, -1, 0, 0, -1},
        {"slTargets=\"-2\"", 1, -1, 0, 0, -1},  // the plain stage case forgets the side
        {"", 9, -1, 0, 0, -1},
    };
    for (const Case& c : cases) {
        const _ST_SKILL_FUNC f = readOlderFunction(c.attributes, c.skillKind);
        EXPECT_EQ(f.retentionKind, c.kind) << c.attributes << " kind " << c.skillKind;
        EXPECT_EQ(f.remainingRetention, c.remaining) << c.attributes;
        EXPECT_EQ(f.retentionAmount, c.amount) << c.attributes << " kind " << c.skillKind;
        EXPECT_EQ(f.duration, c.duration) << c.attributes << " kind " << c.skillKind;
    }
}

TEST(SkillOlderFormat, AmountsNumbersAndVampireDefault) {
    const _ST_SKILL_FUNC f =
        readOlderFunction("slAmountType=\"2\" rlAmounts=\"1.5:2:0:4\" slEffectNum=\"30\"");
    EXPECT_EQ(f.amountType, 2);
    // The 0 ends the list, so the 4 after it is dropped.
    EXPECT_EQ(f.amounts, (std::vector<float>{1.5f, 2}));
    EXPECT_EQ(f.effect, 30);
    // The element sets no icon, so the owner's 9 is used.
    EXPECT_EQ(f.icon, 9);
    EXPECT_EQ(f.sequence, 7);
    EXPECT_EQ(f.functionIndex, 2);
    EXPECT_EQ(f.amountTarget, 0);
    EXPECT_EQ(f.amountFunctionType, 0);

    // An amount type outside the known ones reads as 0.
    EXPECT_EQ(readOlderFunction("slAmountType=\"5\"").amountType, 0);
    EXPECT_EQ(readOlderFunction("").amounts, std::vector<float>{0}) << "the first amount is always there";
    // Function number 104 needs two amounts, so a lone 0.3 gets 1.0 as its second; the next check
    // shows that a given 0.5 is kept.
    EXPECT_EQ(readOlderFunction("slFunctionID=\"104\" rlAmounts=\"0.3\"").amounts,
              (std::vector<float>{0.3f, 1.0f}));
    EXPECT_EQ(readOlderFunction("slFunctionID=\"104\" rlAmounts=\"0.3:0.5\"").amounts,
              (std::vector<float>{0.3f, 0.5f}));
    // The leading nan becomes the first amount, 0, which is kept; inf also becomes 0 and, in
    // second place, stops the reading before the 2.
    EXPECT_EQ(readOlderFunction("rlAmounts=\"nan:inf:2\"").amounts, std::vector<float>{0})
        << "non-finite numbers read as 0 (and end the list)";
}

TEST(SkillOlderFormat, FunctionTriggersAndTheirWhen) {
    struct Case {
        const char* attributes;
        int when;
        std::vector<_ST_TARGET> triggers;
    };
    // Builds an expected condition. The count is passed separately because it is not always the
    // number of values: conditions from trigger 22 hold two values and a count of 1.
    auto condition = [](int type, int op, std::vector<float> values, int count) {
        _ST_TARGET t;
        t.type = type;
        t.operatorType = op;
        t.values = std::move(values);
        t.count = count;
        return t;
    };
    // Trigger 22 makes one condition per target, each holding the target and then the amount:
    // targets "1:3:0:5" with amount 4 give {1, 4} and {3, 4}, the 0 ending the list. A 0 in first
    // place still counts as a target. Without targets, or with an unknown trigger number, there is
    // no condition and when stays 0. A missing triggerCondition gives operator 0.
    const Case cases[] = {
        {"trigger=\"20\" triggerCondition=\">=\" triggerAmounts=\"3:4:0:5\"",
         2,
         {condition(63, 4, {3, 4}, 2)}},
        {"trigger=\"23\" triggerAmounts=\"10\"", 3, {condition(82, 0, {10}, 1)}},
        {"trigger=\"13\" triggerCondition=\"<\" triggerAmounts=\"-50\"", 2, {condition(91, 2, {-50}, 1)}},
        {"trigger=\"21\"", 2, {condition(64, 0, {0}, 1)}},
        {"trigger=\"22\" triggerCondition=\">\" triggerAmounts=\"4\" triggerTargets=\"1:3:0:5\"",
         2,
         {condition(67, 1, {1, 4}, 1), condition(67, 1, {3, 4}, 1)}},
        {"trigger=\"22\" triggerAmounts=\"4\" triggerTargets=\"0:3\"",
         2,
         {condition(67, 0, {0, 4}, 1), condition(67, 0, {3, 4}, 1)}},
        {"trigger=\"22\" triggerAmounts=\"4\"", 0, {}},
        {"trigger=\"99\" triggerAmounts=\"4\"", 0, {}},
        {"", 0, {}},
    };
    for (const Case& c : cases) {
        const _ST_SKILL_FUNC f = readOlderFunction(c.attributes);
        EXPECT_EQ(f.when, c.when) << c.attributes;
        EXPECT_EQ(f.triggers, c.triggers) << c.attributes;
    }
}

TEST(SkillOlderFormat, SkillReadsItsFunctionsWithTheLongestLastingRule) {
    // The products are 2 * 3 = 6 and 1 * 4 = 4, so the first function stays the skill's retention.
    // Id 12005 gives kind 5, which is passed down to each function along with the sequence.
    const _ST_SKILL skill = readOlderSkill(
        "<S ID=\"12005\" slSkillSequenceEffectNum=\"3\"><F slRetentionType=\"2\" slRetentionAmount=\"3\"/>"
        "<F slRetentionType=\"1\" slRetentionAmount=\"4\"/></S>");
    EXPECT_EQ(skill.kind, 5);
    ASSERT_EQ(skill.functions.size(), 2u);
    EXPECT_EQ(skill.functions[1].functionIndex, 1);
    EXPECT_EQ(skill.functions[1].skillKind, 5);
    EXPECT_EQ(skill.functions[1].sequence, 3);
    EXPECT_EQ(skill.retentionKind, 2);
    EXPECT_EQ(skill.retentionAmount, 3);
}

// Both counters outlive a single test, so the expected numbers hold only if each test begins at 0.
// TearDown runs the same reset, leaving no advanced counter behind for other tests.
class SkillActivation : public ::testing::Test {
 protected:
    void SetUp() override {
        // Instance() returns a reference to the counter, so assigning to the call sets the shared
        // value.
        CSkillUnique::Instance() = 0;
        CFuncUnique::Instance() = 0;
    }
    void TearDown() override { SetUp(); }
};

TEST_F(SkillActivation, InstanceNumbersStartAtOneAfterAResetAndNeverOverflow) {
    _ST_SKILL_FUNC function;
    function.SetAvatarInfo(0, 1, 0);
    EXPECT_EQ(function.functionInstance, 1);
    EXPECT_EQ(CFuncUnique::Instance(), 1);
    function.SetAvatarInfo(0, 1, 0);
    EXPECT_EQ(function.functionInstance, 2);

    _ST_SKILL_DATA data;
    // Set-up skills draw from their own counter: this one gets 1 although two function numbers
    // have already been handed out.
    data.Set(_ST_SKILL(), 0, 100, 0, 0);
    EXPECT_EQ(data.skillNumber, 1);
    EXPECT_EQ(CSkillUnique::Instance(), 1);

    // Adding one to INT_MAX would overflow a signed int, so the numbering starts again at 1. A
    // negative counter is treated the same way below: after -40 comes 1, not -39.
    CFuncUnique::Instance() = INT_MAX;
    function.SetAvatarInfo(0, 1, 0);
    EXPECT_EQ(function.functionInstance, 1);
    CSkillUnique::Instance() = -40;
    data.Set(_ST_SKILL(), 0, 100, 0, 0);
    EXPECT_EQ(data.skillNumber, 1);
}

TEST_F(SkillActivation, ActivationStartsTheCountersFromTheRetention) {
    struct Case {
        int kind;
        int amount;
        int remaining;
        int duration;
    };
    // A positive kind copies the amount into both counters, so kind 3 with amount 2 gives 2 and 2.
    // Kinds of zero or below leave remainingRetention at 0, and their duration is the amount if
    // positive, as with -2 and 4, or else -1.
    const Case cases[] = {{3, 2, 2, 2}, {1, 0, 0, 0}, {-2, 4, 0, 4}, {-1, 0, 0, -1}, {0, -3, 0, -1}};
    for (const Case& c : cases) {
        _ST_SKILL_FUNC function;
        function.retentionKind = c.kind;
        function.retentionAmount = c.amount;
        function.SetAvatarInfo(4, 9, 77);
        EXPECT_EQ(function.remainingRetention, c.remaining) << c.kind << ":" << c.amount;
        EXPECT_EQ(function.duration, c.duration) << c.kind << ":" << c.amount;
        EXPECT_EQ(function.casterValueA, 4);
        EXPECT_EQ(function.casterValueB, 9);
        EXPECT_EQ(function.buffIconTag, 77);
    }
}

TEST_F(SkillActivation, SetUpSkillAndLastingEffectTakeTheirFieldsFromTheDefinition) {
    const _ST_SKILL skill = readSkill(
        "<S id=\"110007\" sequence=\"1\" effect=\"2\" icon=\"3\" trigger=\"SkillTurn:4\" triggerCount=\"5\">"
        "<F type=\"AP\" amount=\"Mul:Target:AP:1.5\" retention=\"2:3\" when=\"Attack\" "
        "trigger=\"Combo:2\"/></S>");
    _ST_SKILL_DATA data;
    // The arguments after the skill are the owner's id, element and slot and the buff icon tag.
    // They differ from one another, so a swapped pair would fail the checks.
    data.Set(skill, 1234, 17, 3, 88);
    EXPECT_EQ(data.skillId, 110007);
    EXPECT_EQ(data.skillKind, 11);
    EXPECT_EQ(data.sequence, 1);
    EXPECT_EQ(data.effect, 2);
    EXPECT_EQ(data.icon, 3);
    EXPECT_EQ(data.buffIconTag, 88);
    EXPECT_EQ(data.triggers, skill.triggers);
    EXPECT_EQ(data.triggerCount, 5);
    // Both trigger counters start from the definition's single triggerCount.
    EXPECT_EQ(data.secondTriggerCount, 5);
    EXPECT_EQ(data.skillTurns, 4);
    EXPECT_TRUE(data.enemy);
    EXPECT_EQ(data.ownerId, 1234);
    EXPECT_EQ(data.ownerElement, 17);
    EXPECT_EQ(data.ownerSlot, 3);
    // The skill's own retention, which reading took from its one function, "2:3".
    EXPECT_EQ(data.retentionKind, 2);
    EXPECT_EQ(data.retentionAmount, 3);

    // Works on a copy, since activation writes instance numbers and counters into the function and
    // the definition must stay reusable.
    _ST_SKILL_FUNC function = skill.functions[0];
    // Has to come before effect.Set, which copies the instance number and the buff icon tag
    // assigned here.
    function.SetAvatarInfo(1, 6, 88);
    function.enemy = true;
    function.ownerId = 1234;
    function.ownerElement = 17;
    function.ownerSlot = 3;
    function.battleValue1 = 5;
    _ST_APPLY_SKILL effect;
    // The applied amount is handed in ready-made: 2.5 is stored as it is, not derived from the 1.5
    // in the definition. The last four arguments describe the target, while the owner fields set
    // on the function become the functionOwner fields.
    effect.Set(function, 2.5f, 1, 6, false, 42, 3, 4);
    EXPECT_EQ(effect.functionType, 11);
    EXPECT_EQ(effect.functionInstance, function.functionInstance);
    EXPECT_EQ(effect.amountType, 2);
    EXPECT_EQ(effect.appliedAmount, 2.5f);
    EXPECT_EQ(effect.amountTarget, 13);
    EXPECT_EQ(effect.amountFunctionType, 11);
    EXPECT_EQ(effect.retentionKind, 2);
    // The turns come from the retention amount, the 3 in "2:3", not from the kind.
    EXPECT_EQ(effect.remainingTurns, 3);
    EXPECT_EQ(effect.when, 2);
    EXPECT_EQ(effect.triggers, function.triggers);
    EXPECT_EQ(effect.battleValue1, 5);
    EXPECT_EQ(effect.skillId, 110007);
    EXPECT_EQ(effect.buffIconTag, 88);
    EXPECT_FALSE(effect.targetEnemy);
    EXPECT_EQ(effect.targetId, 42);
    EXPECT_EQ(effect.targetElement, 3);
    EXPECT_EQ(effect.targetSlot, 4);
    EXPECT_TRUE(effect.functionEnemy);
    EXPECT_EQ(effect.functionOwnerId, 1234);
    EXPECT_EQ(effect.functionOwnerElement, 17);
    EXPECT_EQ(effect.functionOwnerSlot, 3);

    // Activation is not repeated, so only the amount has changed. That is enough to make the
    // remaining turns -1, even for a positive kind.
    function.retentionAmount = 0;
    effect.Set(function, 1.0f, 0, 0, true, 0, 0, 0);
    EXPECT_EQ(effect.remainingTurns, -1);
}

TEST(SkillRecords, ClearedAttributeHasTheDocumentedStartValues) {
    _ST_SKILL_ATTRIBUTE attribute;
    // Changes a number and a list first, so that Clear has something to undo.
    attribute.HP = 5;
    attribute.lastingEffects.resize(2);
    attribute.Clear();
    // Not everything is cleared to zero: memberId and selectionValue go to -1 and the three rates
    // to 1.
    EXPECT_EQ(attribute.memberId, -1);
    EXPECT_EQ(attribute.rate, 1.0f);
    EXPECT_EQ(attribute.attackRate, 1.0f);
    EXPECT_EQ(attribute.damageRate, 1.0f);
    EXPECT_EQ(attribute.selectionValue, -1);
    EXPECT_EQ(attribute.HP, 0);
    EXPECT_TRUE(attribute.lastingEffects.empty());
    EXPECT_EQ(_ST_TARGET().matchedIndex, -1);
}

}  // namespace
