// The texts of the skill tables: name tables, condition texts, and the "amount", "retention" and
// "when" texts of a function.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "SkillTestSupport.h"
#include "game/zq/data/SkillCondition.h"
#include "game/zq/data/SkillDefinition.h"
#include "game/zq/data/SkillNameTables.h"

namespace {

using skills_test::parseXml;

// Zero is the shared answer for a name that is absent, empty or unknown, so the code alone does
// not tell a caller which of the three it was.
TEST(SkillNameTables, AbsentEmptyAndUnknownNamesGiveZeroInEveryTable) {
    using Table = int (*)(const char*);
    const Table tables[] = {GetEnum_OperatorType, GetEnum_SkillAmountType, GetEnum_SkillAmountTarget,
                            GetEnum_SkillFunctionType, GetEnum_SkillTaretType};
    for (Table table : tables) {
        EXPECT_EQ(table(nullptr), 0);
        EXPECT_EQ(table(""), 0);
        EXPECT_EQ(table("Nonsense"), 0);
        // Self is a real name in the amount target table, code 11 in the next test, so this case
        // and the one after it show that blanks are not trimmed and letter case is not folded.
        EXPECT_EQ(table(" Self"), 0) << "names are matched exactly";
        EXPECT_EQ(table("self"), 0) << "names are matched exactly";
    }
    EXPECT_EQ(skillWhenCode(""), 0);
    // The spelling with a c is the known one: Defence:Attack reads as 3 in the function element
    // test below, while this spelling falls to 0.
    EXPECT_EQ(skillWhenCode("Defense"), 0);
}

TEST(SkillNameTables, NamesThatLookAlikeKeepTheirOwnCodes) {
    struct Case {
        int (*table)(const char*);
        const char* name;
        int code;
    };
    // Several rows guard against near matches. Mul is a prefix of MulMax and = of ==, and => holds
    // the characters of >= in the other order, so a lookup by prefix or by single characters would
    // return a neighbour's code.
    const Case cases[] = {
        {GetEnum_OperatorType, "=", 3},
        {GetEnum_OperatorType, "==", 3},
        {GetEnum_OperatorType, ">=", 4},
        {GetEnum_OperatorType, "<=", 5},
        {GetEnum_OperatorType, "=>", 0},
        {GetEnum_SkillAmountType, "Mul", 2},
        {GetEnum_SkillAmountType, "MulMax", 4},
        {GetEnum_SkillAmountTarget, "Self", 11},
        {GetEnum_SkillAmountTarget, "Defender", 15},
        // The two tables spell invincibility differently, and each keeps its own spelling.
        {GetEnum_SkillFunctionType, "Invincibility", 23},
        {GetEnum_SkillFunctionType, "Invinciblity", 0},
        {GetEnum_SkillTaretType, "Invinciblity", 34},
        {GetEnum_SkillTaretType, "Invincibility", 0},
        // Names shared by both tables mean different codes.
        {GetEnum_SkillFunctionType, "MaxHP", 1},
        {GetEnum_SkillTaretType, "MaxHP", 23},
        {GetEnum_SkillFunctionType, "TeamHP", 3},
        {GetEnum_SkillTaretType, "TeamHP", 22},
        {GetEnum_SkillFunctionType, "SkillTurn", 34},
        {GetEnum_SkillTaretType, "SkillTurn", 44},
        {GetEnum_SkillFunctionType, "2ndAttack", 102},
        {GetEnum_SkillFunctionType, "Summons", 133},
        {GetEnum_SkillTaretType, "Targetting", 5},
        {GetEnum_SkillTaretType, "CountSum", 85},
        {GetEnum_SkillTaretType, "TeamHP_P", 91},
        {GetEnum_SkillTaretType, "HP_P", 92},
        {GetEnum_SkillTaretType, "StageTurn_T", 107},
    };
    for (const Case& c : cases) EXPECT_EQ(c.table(c.name), c.code) << c.name;
}

// Integers beyond the range stop at the int limits, while a decimal that is not finite or does not
// fit a float becomes 0. Text without a leading number reads 0 in both readers.
TEST(SkillNameTables, NumberReadersNeverOverflowOrLetNonFiniteValuesThrough) {
    EXPECT_EQ(skillLeadingInt("12abc"), 12);
    EXPECT_EQ(skillLeadingInt("  -7"), -7);
    EXPECT_EQ(skillLeadingInt("abc"), 0);
    EXPECT_EQ(skillLeadingInt("99999999999999999999"), INT_MAX);
    EXPECT_EQ(skillLeadingInt("-99999999999999999999"), INT_MIN);
    EXPECT_FLOAT_EQ(skillDecimal("1.5x"), 1.5f);
    EXPECT_EQ(skillDecimal("x1.5"), 0.0f);
    EXPECT_EQ(skillDecimal("nan"), 0.0f);
    EXPECT_EQ(skillDecimal("inf"), 0.0f);
    // The largest finite float is about 3.4e38, so 1e39 would turn into infinity; the reader
    // answers 0 here rather than the largest float.
    EXPECT_EQ(skillDecimal("1e39"), 0.0f) << "beyond a 32-bit float";
    EXPECT_EQ(skillTruncate(3.9f), 3);
    // Truncation goes toward zero: -3.9 gives -3, where rounding down would give -4.
    EXPECT_EQ(skillTruncate(-3.9f), -3);
    // Casting a float outside the int range is undefined behaviour in C++, so the limit must be
    // applied before the cast; 1e20 is far above 2147483647.
    EXPECT_EQ(skillTruncate(1e20f), INT_MAX);
    EXPECT_EQ(skillTruncate(-1e20f), INT_MIN);
}

TEST(SkillCondition, ConditionTextsGiveTheirCodes) {
    struct Case {
        const char* text;
        int type;
        int op;
        std::vector<float> values;
        int count;
    };
    // A text is a name, an optional operator and values. In Element:3 the second item is no
    // operator, so the code of = (3) is used and the item becomes the first value. Names that take
    // no values, such as Self, ignore the rest and keep one placeholder 0 with count 0. HP:<= is
    // different: its values are empty, so values[0] may not be read without a check.
    const Case cases[] = {
        {"HP:<=:50", 24, 5, {50}, 1},
        {"Element:3", 15, 3, {3}, 1},
        {"Self", 4, 0, {0}, 0},
        {"Self:1:2", 4, 0, {0}, 0},
        {"", 0, 0, {0}, 0},
        {"Unknown:>:5", 0, 0, {0}, 0},
        {"Alive", 81, 0, {0}, 0},
        {"HP:<=", 24, 5, {}, 0},
        {"Index:1:2:3", 3, 3, {1, 2, 3}, 3},
        {"Index:-1:-2", 3, 3, {-1, -2}, 2},
        {"HP_P:>=:30.5", 92, 4, {30.5f}, 1},
        {"Level:==:10:20", 12, 3, {10, 20}, 2},
        // Empty items are skipped; items that are no number read as 0.
        {"Index::1:::2:", 3, 3, {1, 2}, 2},
        {"Random:abc:5", 6, 3, {0, 5}, 2},
        {"::HP:<:7", 24, 2, {7}, 1},
        {"Turn_M:3:2:0", 104, 3, {3, 2, 0}, 3},
    };
    for (const Case& c : cases) {
        _ST_TARGET target;
        target.SetTarget(c.text);
        EXPECT_EQ(target.type, c.type) << c.text;
        EXPECT_EQ(target.operatorType, c.op) << c.text;
        EXPECT_EQ(target.values, c.values) << c.text;
        EXPECT_EQ(target.count, c.count) << c.text;
        EXPECT_EQ(target.matchedIndex, -1) << c.text;
    }
}

// The first text leaves operator 3, count 3 and three values, and matchedIndex is changed by hand.
// Self sets none of these, so the comparison is with a new object that has just its type and
// placeholder value filled in.
TEST(SkillCondition, ParsingAgainReplacesEverythingAndNullIsAnEmptyText) {
    _ST_TARGET target;
    target.SetTarget("Index:1:2:3");
    target.matchedIndex = 2;
    target.SetTarget("Self");
    EXPECT_EQ(target, ([] {
                  _ST_TARGET self;
                  self.type = 4;
                  self.values = {0};
                  return self;
              }()));
    // The cast fixes the argument type as const char*, whatever overloads SetTarget has.
    target.SetTarget(static_cast<const char*>(nullptr));
    EXPECT_EQ(target.type, 0);
    EXPECT_EQ(target.values, std::vector<float>{0});
}

TEST(SkillCondition, GroupsSplitAtSemicolonsSkippingEmptyOnes) {
    std::vector<_ST_TARGET> out;
    // Cut at the semicolons this text has five pieces, three of them empty. An empty piece that
    // was kept would become a condition of type 0, as the empty text does above.
    appendSkillConditions(";Element:1;;HP:<:10;", out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].type, 15);
    EXPECT_EQ(out[1].type, 24);
    EXPECT_EQ(out[1].operatorType, 2);
    // The call appends and does not clear the vector, so the two earlier conditions are still
    // there after an empty text.
    appendSkillConditions("", out);
    EXPECT_EQ(out.size(), 2u);
}

// One function element read under a skill of id 10001 (kind 1) with sequence 7, effect 8, icon 9.
_ST_SKILL_FUNC readFunction(const std::string& attributes) {
    // The attributes go into the element unchanged, so callers pass them with their quotes. The
    // document stays in a local variable because pugixml nodes are handles into it and must not
    // outlive it.
    auto document = parseXml("<F " + attributes + "/>");
    _ST_SKILL skill;
    skill.id = 10001;
    skill.kind = 1;
    skill.sequence = 7;
    skill.effect = 8;
    skill.icon = 9;
    _ST_SKILL_FUNC function;
    // The last argument becomes functionIndex. The skill's sequence, effect and icon are all
    // different, so a test can tell which one an element without its own attribute took over.
    function.Set(document->document_element(), skill, 3);
    return function;
}

TEST(SkillFunctionText, AmountTextsGiveTypeTargetFunctionAndAmounts) {
    struct Case {
        const char* type;
        const char* amount;
        int amountType;
        int amountTarget;
        int amountFunction;
        std::vector<float> amounts;
    };
    // Empty items are dropped first, then the order is amount type, target, function and values.
    // MulMax:Attacker:MaxHP:0.5:0.25 gives 4, 14, 1 and two values. With a target alone, the
    // function code comes from the type attribute, so DP gives 12. The lone 5 sets nothing,
    // although 7:Self:1 does take its leading number as the type.
    const Case cases[] = {
        // A target and values but no function named: a plain amount.
        {"AP", "Add:Self:10", 1, 11, 0, {10}},
        {"HP", "Add:Self:10", 1, 11, 0, {10}},
        // A target alone: the function's own value.
        {"DP", "Add:Owner", 1, 12, 12, {}},
        {"AP", "Mul:Target:AP:1.5", 2, 13, 11, {1.5f}},
        {"HP", "MulMax:Attacker:MaxHP:0.5:0.25", 4, 14, 1, {0.5f, 0.25f}},
        {"AP", "Assign:Defender:7:8", 3, 15, 0, {7, 8}},
        // No target named: the values start at the second item.
        {"AP", "Add:10:20", 1, 0, 0, {10, 20}},
        {"AP", "Add:10", 1, 0, 0, {10}},
        // An unknown amount type: the whole text's leading number.
        {"AP", "7:Self:1", 7, 11, 0, {1}},
        {"AP", "Plus:Self:1", 0, 11, 0, {1}},
        // Fewer than two items set nothing.
        {"AP", "5", 0, 0, 0, {}},
        {"AP", "Add", 0, 0, 0, {}},
        {"AP", "", 0, 0, 0, {}},
        {"AP", "Add::Self::x:2", 1, 11, 0, {0, 2}},
    };
    for (const Case& c : cases) {
        const _ST_SKILL_FUNC f =
            readFunction(std::string("type=\"") + c.type + "\" amount=\"" + c.amount + "\"");
        EXPECT_EQ(f.amountType, c.amountType) << c.amount;
        EXPECT_EQ(f.amountTarget, c.amountTarget) << c.amount;
        EXPECT_EQ(f.amountFunctionType, c.amountFunction) << c.type << " " << c.amount;
        EXPECT_EQ(f.amounts, c.amounts) << c.amount;
    }
    EXPECT_TRUE(readFunction("type=\"AP\"").amounts.empty()) << "an absent amount reads as empty";
}

TEST(SkillFunctionText, RetentionTextsGiveKindAmountDurationAndTemporary) {
    struct Case {
        const char* retention;  // nullptr: no attribute
        int kind;
        int remaining;
        int amount;
        int duration;
        int temporary;
    };
    // The first item gives the kind, and remainingRetention copies it when positive, otherwise it
    // is 0: 3 gives 3, -4 gives 0. The second item gives the amount and the duration, but the
    // duration stops at 32767, so 99999 is kept whole in the amount alone. Without a second item
    // the duration is -1 for Stage and Always and 0 for a number.
    const Case cases[] = {
        {"Stage", -1, 0, 0, -1, 0},
        {"Always", -2, 0, 0, -1, 0},
        {"Always:4", -2, 0, 4, 4, 0},
        {"Stage:2", -1, 0, 2, 2, 0},
        {"3:2:Temporary", 3, 3, 2, 2, 1},
        {"3:2:Lasting", 3, 3, 2, 2, 0},
        {"5", 5, 5, 0, 0, 0},
        {"0:3", 0, 0, 3, 3, 0},
        {"-4:1", -4, 0, 1, 1, 0},
        {"abc:2", 0, 0, 2, 2, 0},
        {":Stage", -1, 0, 0, -1, 0},
        {"", 0, 0, 0, 0, 0},
        {nullptr, 0, 0, 0, 0, 0},
        {"2:99999", 2, 2, 99999, 32767, 0},
    };
    for (const Case& c : cases) {
        // A null case leaves the attribute out altogether, so an absent retention is tested apart
        // from an empty one.
        const std::string attribute = c.retention ? std::string("retention=\"") + c.retention + "\"" : "";
        const _ST_SKILL_FUNC f = readFunction("type=\"AP\" " + attribute);
        const char* label = c.retention ? c.retention : "(absent)";
        EXPECT_EQ(f.retentionKind, c.kind) << label;
        EXPECT_EQ(f.remainingRetention, c.remaining) << label;
        EXPECT_EQ(f.retentionAmount, c.amount) << label;
        EXPECT_EQ(f.duration, c.duration) << label;
        EXPECT_EQ(f.temporary, c.temporary) << label;
    }
}

TEST(SkillFunctionText, TypeNumbersWhenAndListsOfAFunctionElement) {
    const _ST_SKILL_FUNC f = readFunction(
        "type=\"Vampire\" effect=\"21\" target=\"All:-1;Element:2\" when=\"Attack:1\" "
        "trigger=\"Combo:>=:3\"");
    EXPECT_EQ(f.functionType, 111);
    EXPECT_EQ(f.skillId, 10001);
    EXPECT_EQ(f.skillKind, 1);
    EXPECT_EQ(f.functionIndex, 3);
    EXPECT_EQ(f.sequence, 7) << "the skill's when the element gives none";
    EXPECT_EQ(f.effect, 21);
    EXPECT_EQ(f.icon, 9);
    // ASSERT stops the test here, since the next lines index into the vector.
    ASSERT_EQ(f.targets.size(), 2u);
    EXPECT_EQ(f.targets[0].type, 1);
    EXPECT_EQ(f.targets[0].values, std::vector<float>{-1});
    EXPECT_EQ(f.targets[1].type, 15);
    // The first item of the text decides and the 1 after it is ignored.
    EXPECT_EQ(f.when, 2);
    ASSERT_EQ(f.triggers.size(), 1u);
    EXPECT_EQ(f.triggers[0].type, 63);
    EXPECT_EQ(f.triggers[0].operatorType, 4);
    EXPECT_EQ(f.functionInstance, 0);
    EXPECT_EQ(f.buffIconTag, 0);

    struct TypeCase {
        const char* text;
        int code;
    };
    // A name missing from the table falls back to its leading number, so 42x gives 42. The name
    // has to be tried first: 2ndAttack has code 102 in the table but would read as 2 by its
    // digits.
    const TypeCase types[] = {{"AttackTurnNoOver", 29}, {"16", 16}, {"42x", 42}, {"Unknown", 0}, {"", 0}};
    for (const TypeCase& c : types)
        EXPECT_EQ(readFunction(std::string("type=\"") + c.text + "\"").functionType, c.code);

    struct WhenCase {
        const char* text;
        int code;
    };
    // The first item that is not empty wins: Defence:Attack gives 3, and :Attack skips the empty
    // item and gives 2.
    const WhenCase whens[] = {{"Active", 1}, {"Defence:Attack", 3}, {":Attack", 2}, {"Defense", 0}, {"", 0}};
    for (const WhenCase& c : whens)
        EXPECT_EQ(readFunction(std::string("when=\"") + c.text + "\"").when, c.code) << c.text;

    // Presence of the attribute, not its value, decides whether the skill's number is used, so
    // both fields read 0 here instead of 7 and 9.
    const _ST_SKILL_FUNC zeros = readFunction("sequence=\"x\" icon=\"\"");
    EXPECT_EQ(zeros.sequence, 0) << "a present attribute that is no number reads 0, not the skill's";
    EXPECT_EQ(zeros.icon, 0);
}

}  // namespace
