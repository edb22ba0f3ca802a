/*
 * Checks that a battle set-up survives the trip from JSON to a BattleSetup and back, and that a
 * malformed one is refused with a reason. Most tests parse one shared good document, add or spoil
 * entries in the parsed tree, and hand it to the reader, which gives an empty optional and fills
 * the reason string on refusal. Round trips write the set-up, read that output and write again,
 * and the two written values must be equal. The last test reads sample files from the source tree,
 * so the build has to define ZQ_SOURCE_DIR.
 */
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <json/json.h>

#include "game/zq/data/BattleSetupJson.h"

namespace {

// A syntax error is recorded as a test failure with the parser's message, but the function still
// returns root, since EXPECT does not leave it. ASSERT would not compile here because it needs a
// function returning void.
Json::Value parse(const std::string& text) {
    Json::CharReaderBuilder builder;
    Json::Value root;
    std::string errors;
    std::istringstream in(text);
    EXPECT_TRUE(Json::parseFromStream(builder, in, &root, &errors)) << errors;
    return root;
}

// The refusal cases index into this text, so it has to stay valid and keep its shape: one enemy in
// each of two stages, the second with minTurn and maxTurn, a colour table of six entries that
// never fall, and four rates. The null is an empty party slot. The first enemy leaves HP out and
// the second gives 0, so the default and an explicit zero are told apart.
const char* kGood = R"({"map": 5, "party": [{"id": 1, "element": 1, "maxHP": 1000, "AP": 300}, null],
  "stages": [{"kind": 0, "enemies": [{"id": 7, "element": 2, "maxHP": 500, "turns": 2}]},
             {"kind": 1, "enemies": [{"id": 8, "element": 3, "maxHP": 900, "HP": 0, "minTurn": 1, "maxTurn": 3}]}],
  "colourTables": [[30, 55, 75, 90, 100, 100]], "config": {"comboRate": 1.5, "rates": [1, 1.5, 1, 0.5]}})";

TEST(BattleSetupJson, ReadsAGoodSetUpAndWritesItBackTheSame) {
    std::string why;
    const std::optional<BattleSetup> setup = BattleSetupJson::read(parse(kGood), &why);
    ASSERT_TRUE(setup) << why;
    EXPECT_EQ(setup->mapId, 5);
    ASSERT_TRUE(setup->party[0]);
    EXPECT_FALSE(setup->party[1]);
    // The one member's 1000; the empty slot adds nothing.
    EXPECT_EQ(setup->totalHP(), 1000);
    ASSERT_EQ(setup->stageCount(), 2);
    EXPECT_EQ(setup->stages[0].stage.enemies[0].HP, 500) << "HP defaults to the maximum";
    EXPECT_EQ(setup->stages[1].stage.enemies[0].HP, 0) << "an enemy dead on arrival";
    EXPECT_EQ(setup->stages[1].attackIntervals[0], (std::pair<int, int>{1, 3}));
    EXPECT_FLOAT_EQ(setup->config.incompatibleRates[1], 1.5f);
    // The first output is compared with a second one, not with kGood, because the reader fills in
    // what kGood leaves out, such as the first enemy's HP of 500.
    const Json::Value written = BattleSetupJson::write(*setup);
    const std::optional<BattleSetup> again = BattleSetupJson::read(written, &why);
    ASSERT_TRUE(again) << why;
    EXPECT_EQ(BattleSetupJson::write(*again), written);
}

TEST(BattleSetupJson, RefusesBadSetUpsWithAReason) {
    struct Case {
        const char* name;
        // Works on the root by reference, so a case can even replace the whole document, as the
        // first one does with a number.
        std::function<void(Json::Value&)> spoil;
    };
    // Cases may write into skills, rankingPoints or strategyCards although kGood has none of them:
    // jsoncpp creates a missing member on access, and a null value becomes an array when it is
    // appended to or indexed by number.
    const std::vector<Case> cases = {
        {"not an object", [](Json::Value& r) { r = Json::Value(3); }},
        {"no stage", [](Json::Value& r) { r["stages"] = Json::Value(Json::arrayValue); }},
        {"stages missing", [](Json::Value& r) { r.removeMember("stages"); }},
        {"six enemies", [](Json::Value& r) {
             // The enemy already there and five copies of it make six.
             for (int i = 0; i < 5; ++i) r["stages"][0]["enemies"].append(r["stages"][0]["enemies"][0]);
         }},
        {"no party member", [](Json::Value& r) { r["party"] = Json::Value(Json::arrayValue); }},
        {"all party slots empty", [](Json::Value& r) { r["party"][0] = Json::Value(); }},
        {"six party slots", [](Json::Value& r) {
             // These five nulls join kGood's two slots, and the real member stays, so the refusal
             // cannot be for an empty party.
             for (int i = 0; i < 5; ++i) r["party"].append(Json::Value());
         }},
        {"member element 5", [](Json::Value& r) { r["party"][0]["element"] = 5; }},
        {"member without HP", [](Json::Value& r) { r["party"][0].removeMember("maxHP"); }},
        {"text where a number goes", [](Json::Value& r) { r["party"][0]["AP"] = "300"; }},
        {"fractional HP", [](Json::Value& r) { r["stages"][0]["enemies"][0]["maxHP"] = 10.5; }},
        {"HP above its maximum", [](Json::Value& r) { r["stages"][0]["enemies"][0]["HP"] = 501; }},
        {"attack interval 0", [](Json::Value& r) { r["stages"][0]["enemies"][0]["turns"] = 0; }},
        {"interval range upside down", [](Json::Value& r) {
             // The maximum stays 3, so the range would run from 4 down to 3.
             r["stages"][1]["enemies"][0]["minTurn"] = 4;
         }},
        {"stage kind 5", [](Json::Value& r) { r["stages"][0]["kind"] = 5; }},
        {"colour table of five", [](Json::Value& r) { r["colourTables"][0].resize(5); }},
        {"colour table falling", [](Json::Value& r) { r["colourTables"][0][2] = 40; }},
        {"colour table drawing nothing", [](Json::Value& r) {
             // Six zeros never fall, so this case is not caught by the rule the falling table
             // breaks.
             for (int i = 0; i < 6; ++i) r["colourTables"][0][i] = 0;
         }},
        {"combo rate 0", [](Json::Value& r) { r["config"]["comboRate"] = 0; }},
        {"three rates", [](Json::Value& r) { r["config"]["rates"].resize(3); }},
        {"move window of an hour", [](Json::Value& r) { r["config"]["moveWindow"] = 3600; }},
        {"a skill that is no XML", [](Json::Value& r) { r["skills"].append("<Skill id=\"10001\""); }},
        {"a skill without an id", [](Json::Value& r) { r["skills"].append("<Skill icon=\"3\"/>"); }},
        {"a skill that is no text", [](Json::Value& r) { r["skills"].append(10001); }},
        {"negative ranking points", [](Json::Value& r) { r["rankingPoints"]["stageClear"] = -5; }},
        {"ranking points past the range", [](Json::Value& r) { r["rankingPoints"]["killEnemy"] = 1e12; }},
        {"eleven combo points", [](Json::Value& r) {
             for (int i = 0; i < 11; ++i) r["rankingPoints"]["combo"].append(1);
         }},
        {"a clear-time range of two", [](Json::Value& r) {
             // A complete range has three numbers, as in the round-trip test below; this one stops
             // after two.
             Json::Value range(Json::arrayValue);
             range.append(0);
             range.append(30);
             r["rankingPoints"]["stageClearTime"].append(range);
         }},
        {"a map record without a name", [](Json::Value& r) { r["mapRecord"]["image"] = "ZQ_Map_5"; }},
        {"multi-clear steps 0", [](Json::Value& r) { r["config"]["multiClearSteps"] = 0; }},
        {"a strategy card without an id", [](Json::Value& r) { r["strategyCards"][0]["cost"] = 3; }},
        {"a strategy card held 0 times", [](Json::Value& r) {
             // The id is given so that the refusal cannot come from a missing one, as it does in
             // the case above.
             r["strategyCards"][0]["id"] = 2001;
             r["strategyCards"][0]["count"] = 0;
         }},
        {"a strategy card listed twice", [](Json::Value& r) {
             r["strategyCards"][0]["id"] = 2001;
             r["strategyCards"][1]["id"] = 2001;
         }},
        {"strategy cards that are no list", [](Json::Value& r) { r["strategyCards"] = 2001; }},
        {"a least of strategy points past 500", [](Json::Value& r) { r["minSecretPlan"] = 501; }},
    };
    // Each case spoils a freshly parsed document, so no damage carries over to the next. EXPECT
    // lets the remaining cases run after a failure, and the name tells which one failed.
    for (const Case& c : cases) {
        Json::Value root = parse(kGood);
        c.spoil(root);
        // Declared inside the loop: a reason left over from an earlier case would otherwise
        // satisfy the check that it is not empty.
        std::string why;
        EXPECT_FALSE(BattleSetupJson::read(root, &why)) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
    }
}

TEST(BattleSetupJson, SkillsTheRankingTableAndTheMapRecordReadAndWriteBack) {
    Json::Value root = parse(kGood);
    // A skill travels as XML text inside a JSON string, so its id and its function count below
    // show that the text itself was parsed.
    root["skills"].append("<Skill id=\"10001\" icon=\"3\"><Function type=\"AP\" amount=\"Add:Target:10\" "
                          "retention=\"1:2\" target=\"Index:1\"/></Skill>");
    root["rankingPoints"]["stageClear"] = 1000;
    root["rankingPoints"]["blockCount"].append(10);
    Json::Value range(Json::arrayValue);
    // The third number is the one that comes back as the range's points, 500.
    for (int v : {0, 30, 500}) range.append(v);
    root["rankingPoints"]["stageClearTime"].append(range);
    root["mapRecord"]["name"] = "Field";
    root["mapRecord"]["positionType"] = 2;
    // 1.0 and 1.5 are exact in binary, so the list can be compared with plain equality after the
    // change from double to float.
    root["config"]["multiClearRates"].append(1.0);
    root["config"]["multiClearRates"].append(1.5);
    std::string why;
    const std::optional<BattleSetup> setup = BattleSetupJson::read(root, &why);
    ASSERT_TRUE(setup) << why;
    ASSERT_EQ(setup->skills.size(), 1u);
    EXPECT_EQ(setup->skills[0].id, 10001);
    ASSERT_EQ(setup->skills[0].functions.size(), 1u);
    ASSERT_TRUE(setup->rankingPoints);
    EXPECT_EQ(setup->rankingPoints->stageClear, 1000);
    ASSERT_EQ(setup->rankingPoints->stageClearTime.size(), 1u);
    EXPECT_EQ(setup->rankingPoints->stageClearTime[0].points, 500);
    EXPECT_TRUE(setup->map.known);
    EXPECT_EQ(setup->map.name, "Field");
    EXPECT_EQ(setup->map.positionType, 2);
    EXPECT_EQ(setup->config.multiClearRates, (std::vector<float>{1.0f, 1.5f}));
    const Json::Value written = BattleSetupJson::write(*setup);
    const std::optional<BattleSetup> again = BattleSetupJson::read(written, &why);
    ASSERT_TRUE(again) << why;
    EXPECT_EQ(BattleSetupJson::write(*again), written);
    // Compares the parsed skill itself, which equal JSON output alone would not prove unchanged.
    EXPECT_EQ(again->skills[0], setup->skills[0]);

    // Without a map record the map is not known: the game's map table gives it, if any.
    EXPECT_FALSE(BattleSetupJson::read(parse(kGood), &why)->map.known);
}

TEST(BattleSetupJson, StrategyCardsReadInCardOrderAndWriteBack) {
    Json::Value root = parse(kGood);
    root["minSecretPlan"] = 8;
    // The higher id comes first on purpose, so the expected order of 2001 before 2005 shows that
    // the reader sorts the cards.
    for (const auto& [id, count, cost, skill] : {std::tuple{2005, 0, 7, 90050}, std::tuple{2001, 2, 3, 90010}}) {
        Json::Value card(Json::objectValue);
        card["id"] = id;
        // A 0 in the table above means that the member is left out, not written as 0, which the
        // reader refuses. Card 2005 therefore comes back with a count of 1.
        if (count > 0) card["count"] = count;
        card["cost"] = cost;
        card["skill"] = skill;
        root["strategyCards"].append(card);
    }
    std::string why;
    const std::optional<BattleSetup> setup = BattleSetupJson::read(root, &why);
    ASSERT_TRUE(setup) << why;
    EXPECT_EQ(setup->secretPlans, (std::vector<std::pair<int, int>>{{2001, 2}, {2005, 1}}))
        << "rising card ids, a missing count is one card";
    ASSERT_NE(setup->strategyCard(2005), nullptr);
    EXPECT_EQ(setup->strategyCard(2005)->cost, 7);
    EXPECT_EQ(setup->strategyCard(2005)->skillId, 90050);
    // An id between the two held cards gives null, so the lookup wants an exact match and callers
    // have to check the result.
    EXPECT_EQ(setup->strategyCard(2002), nullptr);
    EXPECT_EQ(setup->minSecretPlan, 8);
    const Json::Value written = BattleSetupJson::write(*setup);
    const std::optional<BattleSetup> again = BattleSetupJson::read(written, &why);
    ASSERT_TRUE(again) << why;
    EXPECT_EQ(again->secretPlans, setup->secretPlans);
    EXPECT_EQ(again->minSecretPlan, 8);
    EXPECT_EQ(BattleSetupJson::write(*again), written);
}

TEST(BattleSetupJson, EverySampleMapReads) {
    for (int map : {5, 6, 7, 9, 50004}) {
        const std::string path = std::string(ZQ_SOURCE_DIR) + "/tools/samples/battle-map-" + std::to_string(map) + ".json";
        std::ifstream in(path);
        // A sample that cannot be opened ends the test, leaving later maps untried, while one the
        // reader refuses is only recorded and the loop goes on.
        ASSERT_TRUE(in) << path;
        std::stringstream text;
        text << in.rdbuf();
        std::string why;
        EXPECT_TRUE(BattleSetupJson::read(parse(text.str()), &why)) << path << ": " << why;
    }
}

}  // namespace
