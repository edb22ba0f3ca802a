// The guild data: its master tables (area codes, politics and their lines, missions, upgrades
// with level rows), the base-information and rules answers, and the rules derived from them
// (order books, position names and counts).

#include <gtest/gtest.h>

#include <json/json.h>

#include <string>

#include "MapsFixture.h"
#include "engine/Random.h"
#include "game/zq/data/ExchangeHouse.h"
#include "game/zq/data/ZQGuildData.h"
#include "platform/JsonRead.h"

namespace {

using maps_test::TablesTest;

// Uses EXPECT because a function that returns a value cannot use ASSERT. A text that does not
// parse is reported, and the test goes on with a null value instead of reading an empty result.
Json::Value json(const std::string& text) {
    auto value = JsonRead::parseObject(text);
    EXPECT_TRUE(value) << text;
    return value ? *value : Json::Value();
}

class GuildTablesTest : public TablesTest {
 protected:
    // Writes all eight files that the guild data reads: five text files and three tables in the
    // pack. It has to run before initXmlData. The rows contain duplicates and gaps on purpose,
    // each tied to a rule checked below.
    void writeTables() {
        writeFile("ZQ/en/data/ZQ_GuildAreaCodeName.xml",
                  "<ZQ_GuildAreaCodeName><AreaCodeName>"
                  "<A CodeName=\"North\"/><A/><A CodeName=\"South\"/>"
                  "</AreaCodeName></ZQ_GuildAreaCodeName>");
        writeFile("ZQ/en/data/ZQ_GuildPoliticsScript.xml",
                  "<GuildPolitics><Info>"
                  "<R slPoliticID=\"1\" wstrTitle=\"Roads\" wstrContext=\"Pave the roads\"/>"
                  "<R slPoliticID=\"1\" wstrTitle=\"Later\" wstrContext=\"Ignored\"/>"
                  "</Info></GuildPolitics>");
        // Unlike the other ids, the type may repeat here: type 1 has two lines to draw from, and
        // type 2 has one that must never turn up in a draw for type 1.
        writeFile("ZQ/en/data/ZQ_GuildPoliticsLines.xml",
                  "<GuildPoliticsLines><Info>"
                  "<L ucPoliticsType=\"1\" wstrContext=\"Dust rises\"/>"
                  "<L ucPoliticsType=\"2\" wstrContext=\"Walls grow\"/>"
                  "<L ucPoliticsType=\"1\" wstrContext=\"Carts roll\"/>"
                  "</Info></GuildPoliticsLines>");
        writeFile("ZQ/en/data/ZQ_GuildMissionsScript.xml",
                  "<GuildMissions><Info><M slMissionID=\"7\" wstrTitle=\"Hunt\" wstrContext=\"Clear map 3\"/>"
                  "</Info></GuildMissions>");
        // Only level 2 of upgrade 1 has texts, so the other levels show what is used when a text
        // is missing.
        writeFile("ZQ/en/data/ZQ_GuildUpgradeText.xml",
                  "<GuildUpgradeText><Info>"
                  "<U ucUpgradeID=\"1\" wstrTitle=\"Guild level\" wstrContext=\"Grow the guild\">"
                  "<V ucUpgradeLevel=\"2\" wstrTitle=\"Level 2\" wstrEffect=\"More members\"/></U>"
                  "</Info></GuildUpgradeText>");
        // The duplicates follow opposite rules. For politics the first row of an id is kept, so
        // the 999 is ignored; for upgrades the last one is kept, so the 99 members are ignored.
        // The castle changes are steps that are added up over the levels, not totals.
        writePack(
            {{"ZQ/data/ZQ_GuildPolitics.xml",
              "<GuildPolitics><Info>"
              "<R slPoliticID=\"1\" ucPoliticsType=\"1\" ssWorkRewardGuild=\"100\" slWorkSecond=\"600\"/>"
              "<R slPoliticID=\"1\" ucPoliticsType=\"9\" ssWorkRewardGuild=\"999\"/>"
              "<R slPoliticID=\"2\" ucPoliticsType=\"2\" ucGuildLevelCondition=\"3\"/>"
              "</Info></GuildPolitics>"},
             {"ZQ/data/ZQ_GuildMissions.xml",
              "<GuildMissions><Info>"
              "<M slMissionID=\"7\" ucMissionType=\"1\" slConditionMapID=\"3\" ucConditionCount=\"5\"/>"
              "<M slMissionID=\"8\" ucMissionType=\"2\"/>"
              "</Info></GuildMissions>"},
             {"ZQ/data/ZQ_GuildUpgrade.xml",
              "<GuildUpgrade><Info>"
              "<U ucUpgradeID=\"1\"><V ucUpgradeLevel=\"1\" ucGuildMemberChangeNum=\"99\"/></U>"
              "<U ucUpgradeID=\"1\">"
              "<V ucUpgradeLevel=\"1\" ucGuildCastleChangeNum=\"1\" ucGuildMasterChangeNum=\"1\" "
              "ucGuildMemberChangeNum=\"10\"/>"
              "<V ucUpgradeLevel=\"2\" ucGuildSubMasterChangeNum=\"1\" ucGuildMemberChangeNum=\"5\" "
              "slConditionGoods=\"5000\"/>"
              "<V ucUpgradeLevel=\"3\" ucGuildCastleChangeNum=\"2\" ucGuildPosition1ChangeNum=\"2\" "
              "ucGuildMemberChangeNum=\"5\"/>"
              "</U>"
              "<U ucUpgradeID=\"2\"><V ucUpgradeLevel=\"1\" ucGuildCastleChangeNum=\"255\"/>"
              "<V ucUpgradeLevel=\"2\" ucGuildCastleChangeNum=\"2\"/></U>"
              "<U ucUpgradeID=\"5\"><V ucUpgradeLevel=\"1\" ucGuildCastleChangeNum=\"2\"/>"
              "<V ucUpgradeLevel=\"2\" ucGuildCastleChangeNum=\"1\"/>"
              "<V ucUpgradeLevel=\"3\" ucGuildCastleChangeNum=\"1\"/></U>"
              "</Info></GuildUpgrade>"}});
    }
};

TEST_F(GuildTablesTest, TablesLoadWithTheirTextsAndDuplicateRules) {
    writeTables();
    ZQGuildData guild;
    guild.initXmlData();

    EXPECT_EQ(guild.getAreaCodeNameListSize(), 2) << "a row without a name is skipped";
    EXPECT_EQ(guild.getAreaCodeNamebyIndex(1), "South");
    // Just past the end, negative and far outside all give a single space and not an empty text.
    // The same space stands for a missing title, text or effect in the tables.
    for (int index : {2, -1, 255}) EXPECT_EQ(guild.getAreaCodeNamebyIndex(index), " ") << index;

    const auto politics = guild.getGuildPolitics();
    ASSERT_EQ(politics.size(), 2u);
    EXPECT_EQ(politics.at(1).type, 1) << "the first row of an id wins";
    EXPECT_EQ(politics.at(1).workRewardGuild, 100);
    EXPECT_EQ(politics.at(1).workSeconds, 600);
    EXPECT_EQ(politics.at(1).title, "Roads") << "the first text of an id wins";
    EXPECT_EQ(politics.at(1).text, "Pave the roads");
    EXPECT_EQ(politics.at(2).title, " ") << "no text entry";
    EXPECT_EQ(politics.at(2).guildLevelCondition, 3);

    const auto missions = guild.getGuildMissions();
    ASSERT_EQ(missions.size(), 2u);
    EXPECT_EQ(missions.at(7).title, "Hunt");
    EXPECT_EQ(missions.at(7).conditionCount, 5);
    EXPECT_EQ(missions.at(8).text, " ");

    const _ST_GUILDUPGRADE level = guild.getGuildUpgradeByUpgradeID(1);
    ASSERT_EQ(level.levels.size(), 3u) << "the last upgrade row of an id wins";
    EXPECT_EQ(level.title, "Guild level");
    EXPECT_EQ(level.levels[1].title, "Level 2");
    EXPECT_EQ(level.levels[1].effect, "More members");
    EXPECT_EQ(level.levels[0].effect, " ");
    EXPECT_EQ(level.levels[1].conditionGoods, 5000);
    EXPECT_EQ(level.levels[0].castleCount, 1);
    // The running castle count is written only to rows that carry a change. Upgrade 1 has 1 at
    // level 1, no change at level 2 and 2 at level 3, so its rows read 1, 0 and 3: the gap shows 0
    // without resetting the sum.
    EXPECT_EQ(level.levels[1].castleCount, 0) << "a row without a castle change";
    EXPECT_EQ(level.levels[2].castleCount, 3) << "the running count";
    // 255 plus 2 is 257, which wraps to 1 in eight bits.
    EXPECT_EQ(guild.getGuildUpgradeByUpgradeID(2).levels[1].castleCount, 1) << "the count is 8-bit";

    // An unknown id gives a default record and no error. A caller can recognise it by its id of 0
    // or its empty level list.
    const _ST_GUILDUPGRADE unknown = guild.getGuildUpgradeByUpgradeID(9);
    EXPECT_EQ(unknown.id, 0);
    EXPECT_EQ(unknown.title, " ");
    EXPECT_TRUE(unknown.levels.empty());
    EXPECT_TRUE(unreadableFiles().empty());
}

TEST_F(GuildTablesTest, CastleGateCountTakesTheCastleRowOfTheLevelClampedToTheTable) {
    EXPECT_EQ(ZQGuildData().getCastleGateCount(3), 0) << "no castle rows: no gates";
    writeTables();
    ZQGuildData guild;
    guild.initXmlData();
    const struct {
        int level;
        int gates;
    } cases[] = {{-1, 0}, {0, 0}, {1, 2}, {2, 3}, {3, 4}, {7, 4}};
    // The gates are the running castle counts of upgrade 5, whose steps 2, 1 and 1 add up to 2, 3
    // and 4. Level 7 is beyond the three rows and takes the last one, while levels of 0 and below
    // have no gates.
    for (const auto& c : cases) EXPECT_EQ(guild.getCastleGateCount(c.level), c.gates) << "level " << c.level;
}

TEST_F(GuildTablesTest, PoliticsLinesAreDrawnAmongTheirTypeOnly) {
    writeTables();
    ZQGuildData guild;
    // A fixed seed makes the draws the same on each run, so the check that both lines turn up
    // cannot fail by chance.
    engine::Rand48 stream(11);
    guild.setRandomStream(&stream);
    guild.initXmlData();
    bool seen[2] = {false, false};
    for (int i = 0; i < 40; ++i) {
        const _ST_GUILDPOLITICSLINE line = guild.getGuildPoliticsLine(1);
        ASSERT_EQ(line.type, 1);
        ASSERT_TRUE(line.text == "Dust rises" || line.text == "Carts roll") << line.text;
        // The comparison serves as the index: false marks "Dust rises" and true marks "Carts
        // roll". Both must have been seen after 40 draws.
        seen[line.text == "Carts roll"] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1]);
    // No line has type 4, so there is nothing to draw from, and a default line with type 0 and a
    // single space comes back.
    const _ST_GUILDPOLITICSLINE none = guild.getGuildPoliticsLine(4);
    EXPECT_EQ(none.type, 0);
    EXPECT_EQ(none.text, " ");
}

TEST_F(GuildTablesTest, MissingFilesLeaveEmptyTablesAfterTheirMessageBoxes) {
    ZQGuildData guild;
    guild.initXmlData();
    EXPECT_EQ(guild.getAreaCodeNameListSize(), 0);
    EXPECT_EQ(guild.getAreaCodeNamebyIndex(0), " ");
    EXPECT_TRUE(guild.getGuildPolitics().empty());
    EXPECT_TRUE(guild.getGuildMissions().empty());
    EXPECT_TRUE(guild.getGuildUpgrade().empty());
    EXPECT_EQ(guild.getCountOfPosition(6), 0);
    // Each of the eight files is reported once, and a failure in one does not stop the others from
    // being tried.
    EXPECT_EQ(unreadableFiles().size(), 8u);
}

TEST_F(GuildTablesTest, PositionCountsSumTheGuildLevelRowsUpToTheGuildLevel) {
    writeTables();
    ZQGuildData guild;
    guild.initXmlData();
    // For position 6 the level rows add 10, 5 and 5 members, so levels 1 to 3 give 10, 15 and 20,
    // and level 9 stops at the last row. Position 2 comes with level 2 and position 3 with level
    // 3, which is why position 3 has none at level 1. Positions 0 and 7 have no column and give 0.
    struct Case {
        int level, position, count;
    } cases[] = {{0, 6, 0}, {1, 6, 10}, {2, 6, 15}, {3, 6, 20}, {9, 6, 20}, {3, 1, 1},
                 {3, 2, 1}, {3, 3, 2},  {1, 3, 0},  {3, 0, 0},  {3, 7, 0}};
    for (const Case& c : cases) {
        guild.setGuildLevel(static_cast<std::uint8_t>(c.level));
        EXPECT_EQ(guild.getCountOfPosition(c.position), c.count) << "level " << c.level << " position " << c.position;
    }
}

TEST_F(TablesTest, GuildBaseInformationAndWarStatus) {
    ZQGuildData guild;
    guild.setGuildInfoBase(json(R"({"slGuildUniqueNumber": 12, "wstrGuildName": "Lanterns", "ucGuildLevel": 4,
        "ucPoliticsLevel": 2, "ucCastleLevel": 1, "ssGuildMemberNow": 9, "ucPosition": 2,
        "slPlayerGoodsNow": 300, "dtCreateDate": "2024-02-01 00:00:00", "ucGuildAreaCode": 3,
        "ucIsBattleStatus": 1, "slAttackGuildUniqueNumber": 12, "slDefenseGuildUniqueNumber": 12})"));
    EXPECT_EQ(guild.getGuildName(), "Lanterns");
    EXPECT_EQ(guild.getGuildUpgradeLevel(kGuildUpgradeGuild), 4);
    EXPECT_EQ(guild.getGuildUpgradeLevel(kGuildUpgradePolitics), 2);
    EXPECT_EQ(guild.getGuildUpgradeLevel(kGuildUpgradeCastle), 1);
    EXPECT_EQ(guild.getGuildUpgradeLevel(5), 0);
    // The date text is read as UTC: midnight of the first of February 2024 is 1706745600 seconds
    // after the epoch, whatever the time zone of the machine.
    EXPECT_EQ(guild.getCreateDate(), 1706745600);
    EXPECT_EQ(guild.getTimeOrderBookUseDate(), 0) << "absent";
    // The guild is both attacker and defender in this answer. The attack test alone would give 1,
    // and the later defence test overwrites it with 2.
    EXPECT_EQ(guild.getBattleStatus(), 2) << "the defence test comes last";
    EXPECT_EQ(guild.getChangeGuildAreaCode(), 0) << "the pending change is not touched by an answer";

    // Without the battle flag the result is 0 even if the guild number matches. With the flag,
    // attacking gives 1 and defending gives 2, and a war between two other guilds gives 0.
    struct WarCase {
        int status, attack, defense, expected;
    } wars[] = {{0, 12, 0, 0}, {1, 12, 5, 1}, {1, 5, 12, 2}, {1, 5, 6, 0}};
    for (const WarCase& w : wars) {
        Json::Value info(Json::objectValue);
        info["slGuildUniqueNumber"] = 12;
        info["ucIsBattleStatus"] = w.status;
        info["slAttackGuildUniqueNumber"] = w.attack;
        info["slDefenseGuildUniqueNumber"] = w.defense;
        // Each answer replaces the whole base information. These objects carry only four keys, so
        // the name set by the first answer is gone afterwards.
        guild.setGuildInfoBase(info);
        EXPECT_EQ(guild.getBattleStatus(), w.expected) << w.status << " " << w.attack << " " << w.defense;
    }
    EXPECT_EQ(guild.getGuildName(), "") << "every key is read, a missing text as empty";

    guild.setChangeGuildAreaCode(7);
    EXPECT_TRUE(guild.getIsChangeGuildInfo());
    guild.setGuildAreaCode(2);
    // Clearing sets the pending code back to the current area code, here 2, and not to 0. With
    // both equal, nothing counts as changed any more.
    guild.clearChangeGuildInfo();
    EXPECT_EQ(guild.getChangeGuildAreaCode(), 2);
    EXPECT_FALSE(guild.getIsChangeGuildInfo());
}

TEST_F(TablesTest, GuildRulesKeepWhatTheAnswerDoesNotCarry) {
    ZQGuildData guild;
    // Unlike the base information, an answer with rules is merged: a key that is absent leaves the
    // value as it was, so two partial answers can build on each other.
    guild.setGuildInfoDefine(json(R"({"ucOrderBookMaxCount": 4, "ssGuildDistributionCoolTimeHour": 47,
        "ucAttackGuildWinRewardGuildGoodsPercen": 30, "ssGuildJoinPlayerLevelLimit": 20})"));
    EXPECT_EQ(guild.getOrderBookMaxCount(), 4);
    EXPECT_EQ(guild.getOrderBookRecoverHour(), 8) << "absent: the default stays";
    EXPECT_EQ(guild.getGuildJoinPlayerLevelLimit(), 20);
    // The hours are turned into whole days by cutting off the rest: 47 divided by 24 gives 1.
    EXPECT_EQ(guild.getDefine_GuildDistributionCoolTimeDay(), 1) << "47 hours";
    EXPECT_EQ(guild.getDefine_AttackGuildWinRewardGuildGoodsPercent(), 30);
    EXPECT_EQ(guild.getDefine_AttackGuildWinRewardPlayersGoodsPercent(), 0);

    guild.setGuildInfoDefine(json(R"({"ucOrderBookRecoverHour": 2})"));
    EXPECT_EQ(guild.getOrderBookMaxCount(), 4);
    EXPECT_EQ(guild.getOrderBookRecoverHour(), 2);

    guild.setProtectGoodsNum(40);
    // The reset covers the order book rules, which go back to 3 books and 8 hours. The
    // distribution time and the protected goods are set beforehand to show that they survive it.
    guild.initData();
    EXPECT_EQ(guild.getOrderBookMaxCount(), 3) << "initData restores the rules";
    EXPECT_EQ(guild.getOrderBookRecoverHour(), 8);
    EXPECT_EQ(guild.getDefine_GuildDistributionCoolTimeDay(), 1) << "kept by initData";
    EXPECT_EQ(guild.getProtectGoodsNum(), 40);

    // The null entry is skipped and leaves no gap, so the entry for 30 seconds moves up to index
    // 1. The parsed object is a temporary that lives until the call has finished.
    guild.setGuildOccupyPointInfo(json(R"({"a": [{"ssSeconds": 10, "ssOccupyPoint": 3}, null,
        {"ssSeconds": 30, "ssOccupyPoint": 9}]})")["a"]);
    const auto points = guild.getGuildOccupyPointInfo();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[1].seconds, 30);
    EXPECT_EQ(points[1].occupyPoint, 9);
}

TEST_F(TablesTest, OrderBooksRecoverOnePerPeriodUpToTheMaximum) {
    ZQGuildData guild;
    std::int64_t now = 1000000;
    // The clock captures the variable by reference and the time never moves, so the elapsed time
    // depends only on the use date set for each case.
    guild.setServerClock([&] { return now; });
    // Only full periods count: 17 hours at 8 per book give 2, so 1 becomes 3, while 15 hours give
    // 1. A period of 0 recovers nothing and must not be divided by. A stored 5 is cut to the
    // maximum of 3, and a use date in the future takes nothing away. The last case has 876000
    // periods, which do not fit in 16 bits, so the limit must apply before the result is narrowed.
    struct Case {
        int stored, max, hours;
        std::int64_t elapsedHours;
        int expected;
    } cases[] = {
        {1, 3, 8, 17, 3}, {1, 3, 8, 15, 2}, {1, 3, 8, 0, 1}, {0, 3, 0, 100, 0},
        {5, 3, 8, 0, 3},  {1, 3, 8, -20, 1}, {0, 200, 1, 24 * 365 * 100, 200},
    };
    for (const Case& c : cases) {
        guild.setOrderBook(static_cast<std::int16_t>(c.stored));
        guild.setOrderBookMaxCount(static_cast<std::uint8_t>(c.max));
        guild.setOrderBookRecoverHour(static_cast<std::uint8_t>(c.hours));
        // The use date lies the wanted number of hours before the fixed time; at -20 it lies 20
        // hours ahead of it.
        guild.setTimeOrderBookUseDate(now - c.elapsedHours * 3600);
        EXPECT_EQ(guild.getOrderBook(), c.expected)
            << "stored " << c.stored << " max " << c.max << " hours " << c.hours << " elapsed " << c.elapsedHours;
    }
}

TEST_F(TablesTest, PositionNamesFallBackToTheMembersText) {
    setStrings({{"strGuildPositionText1", "Master"},
                {"strGuildPositionText5", "Scout"},
                {"strGuildPositionText6", "Member"}});
    ZQGuildData guild;
    EXPECT_EQ(guild.getPositionName(1), "Master");
    EXPECT_EQ(guild.getPositionName(5), "Scout");
    // Position 6 has this text as its own, and every number outside 1 to 6 borrows it, so a bad
    // position from an answer still shows a readable name.
    for (int position : {0, 6, 7, -1, 255}) EXPECT_EQ(guild.getPositionName(position), "Member") << position;
}

TEST_F(TablesTest, ExchangeTableKeepsTheFirstRowOfANumberAndDefaultsWhatIsMissing) {
    nsExchangeHouse::_DATA table;
    // The first load finds no file, which leaves the table empty and usable. The same object is
    // loaded again below, so a failed load does not stand in the way of a later one.
    table.initXmlData();
    EXPECT_EQ(table.size(), 0u);
    EXPECT_EQ(table.findExchangeDataByUnique(1), nullptr);
    EXPECT_EQ(unreadableFiles().size(), 1u) << "a missing table is reported";

    // The rows have different element names, so a row is recognised by its place under the root
    // and not by its name. Two of them share number 1, and the third has none.
    writeFile("ZQ/en/data/ZQ_ExchangeInfo.xml",
              "<ZQ_ExchangeInfo><A exchangeUnique=\"1\" title=\"First\" scaleX=\"0.5\"/>"
              "<B exchangeUnique=\"1\" title=\"Second\"/><C title=\"No number\"/></ZQ_ExchangeInfo>");
    table.initXmlData();
    // Three rows give two entries: the second row of number 1 is dropped, and the one without a
    // number is kept.
    EXPECT_EQ(table.size(), 2u);
    const nsExchangeHouse::_EXCHANGE_DATA* row = table.findExchangeDataByUnique(1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->title, "First");
    EXPECT_FLOAT_EQ(row->scaleX, 0.5f);
    EXPECT_FLOAT_EQ(row->scaleY, 1.0f);
    // The file gives no percentage for this row, so 1000 is the default, just as the missing
    // vertical scale becomes 1.
    EXPECT_EQ(row->rewardPercent, 1000);
    ASSERT_NE(table.findExchangeDataByUnique(-1), nullptr) << "a row without a number is filed under -1";
}

}  // namespace
