// The guild war's arithmetic without a screen: an occupation earns one table entry per whole
// 10-second tick and the last entry past the table, in closed form and clamped to the war's length
// (a missing date can neither hang nor overflow); a gate shows a new step only after a new tick;
// the attacker's bonus falls by whole steps without a floor, and a step of 0 minutes keeps it;
// the castle burns by the share of gates the attackers do not hold; the war replies fill the
// record by side.

#include <gtest/gtest.h>
#include <json/value.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "game/zq/data/GuildWarRules.h"
#include "platform/Timer.h"

namespace {

const std::vector<_ST_OCCUPYPOINTINFO> kTable = {{10, 1}, {20, 2}, {30, 3}, {40, 5}};

TEST(GuildWarRules, OccupationEarnsOneEntryPerTickAndTheLastPastTheTable) {
    struct Case {
        std::int64_t seconds;
        std::int64_t ticks;
        std::int64_t points;
    };
    const Case cases[] = {
        {0, 0, 0},  {9, 0, 0},   {10, 1, 1},  {19, 1, 1},  {20, 2, 3},
        {40, 4, 11}, {60, 6, 21}, {-5, 0, 0},
    };
    for (const Case& c : cases) {
        const guildwar::Accrual accrual = guildwar::accrue(kTable, c.seconds);
        EXPECT_EQ(accrual.ticks, c.ticks) << c.seconds;
        EXPECT_EQ(accrual.points, c.points) << c.seconds;
    }
    EXPECT_EQ(guildwar::accrue({}, 100).points, 0);
}

TEST(GuildWarRules, AnEpochOccupationDateCountsAtMostTheWarAtOnce) {
    const std::int64_t start = 1'800'000'000;
    const std::int64_t end = start + 600;
    // A missing date reads as 0: without the clamp this is 180 million ticks.
    EXPECT_EQ(guildwar::occupationSeconds(start + 100, 0, start, end), 600);
    EXPECT_EQ(guildwar::accrue(kTable, guildwar::occupationSeconds(start + 100, 0, start, end)).points,
              11 + (60 - 4) * 5);
    // A date ahead of now counts nothing; without the war's dates nothing is clamped.
    EXPECT_EQ(guildwar::occupationSeconds(start, start + 30, start, end), 0);
    EXPECT_EQ(guildwar::occupationSeconds(start + 100, start, 0, 0), 100);
    // A far past date without war dates is summed in closed form, without overflow.
    const guildwar::Accrual far = guildwar::accrue(kTable, guildwar::occupationSeconds(start, 0, 0, 0));
    EXPECT_EQ(far.points, 11 + (start / 10 - 4) * 5);
    EXPECT_EQ(guildwar::addPoints(2'000'000'000, far.points), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(guildwar::addPoints(-2'000'000'000, -far.points), std::numeric_limits<std::int32_t>::min());
}

TEST(GuildWarRules, AGateShowsAStepOnlyForANewTickOrANewOccupant) {
    _ST_GATEOCCUPYINFO gate;
    EXPECT_EQ(guildwar::reachStep(gate, 1000, 0, kTable.size()), 0);  // under 10 s
    EXPECT_EQ(guildwar::reachStep(gate, 1000, 1, kTable.size()), 1);
    EXPECT_EQ(guildwar::reachStep(gate, 1000, 1, kTable.size()), 0);  // same date, no new tick
    EXPECT_EQ(guildwar::reachStep(gate, 1000, 3, kTable.size()), 3);
    EXPECT_EQ(guildwar::reachStep(gate, 1000, 9, kTable.size()), 4);  // held at the table's last step
    EXPECT_EQ(guildwar::reachStep(gate, 2000, 1, kTable.size()), 1);  // a new occupant counts afresh
    EXPECT_EQ(gate.occupyDate, 2000);
    EXPECT_EQ(gate.countedSeconds, 10);
    _ST_GATEOCCUPYINFO empty;
    EXPECT_EQ(guildwar::reachStep(empty, 1000, 5, 0), 0);
}

TEST(GuildWarRules, TheBonusFallsByWholeStepsWithoutAFloor) {
    struct Case {
        std::int64_t minutes;
        int stepMinutes;
        int percent;
    };
    const Case cases[] = {{0, 2, 100}, {1, 2, 100}, {2, 2, 80}, {4, 2, 60}, {12, 2, -20},
                          {12, 0, 100}, {12, -3, 100}};
    const std::int64_t start = 1'800'000'000;
    for (const Case& c : cases)
        EXPECT_EQ(guildwar::bonusPercent(start + c.minutes * 60, start, c.stepMinutes, 20), c.percent)
            << c.minutes << " min, step " << c.stepMinutes;
    // Before the start the bonus is whole.
    EXPECT_EQ(guildwar::bonusPercent(start - 600, start, 2, 20), 100);
    EXPECT_EQ(guildwar::bonusGoods(80, 500), 400);
    EXPECT_EQ(guildwar::bonusGoods(-20, 500), -100);
    EXPECT_EQ(guildwar::bonusGoods(33, 7), 2);  // 2.31 truncated
}

TEST(GuildWarRules, TheCastleBurnsByTheShareOfGatesTheAttackersDoNotHold) {
    struct Case {
        double fraction;
        int level;
    };
    const Case cases[] = {{1.0, 0}, {0.8, 0}, {0.79, 1}, {0.5, 1}, {0.49, 2}, {0.3, 2},
                          {0.29, 3}, {0.1, 3}, {0.09, 4}, {0.0, 4}};
    for (const Case& c : cases) EXPECT_EQ(guildwar::castleFireLevel(c.fraction), c.level) << c.fraction;
    EXPECT_DOUBLE_EQ(guildwar::notHeldFraction(1, 2), 0.5);
    EXPECT_DOUBLE_EQ(guildwar::notHeldFraction(3, 0), 0.0);
}

TEST(GuildWarRules, CountdownsShowMinutesAndSeconds) {
    EXPECT_EQ(guildwar::countdownText(0), "00:00");
    EXPECT_EQ(guildwar::countdownText(-30), "00:00");
    EXPECT_EQ(guildwar::countdownText(61), "01:01");
    EXPECT_EQ(guildwar::countdownText(6000), "100:00");
}

TEST(GuildWarRules, AWarReplyFillsTheRecordBySide) {
    Json::Value info(Json::objectValue);
    info["slAttackGuildUniqueNumber"] = 3;
    info["slDefenseGuildUniqueNumber"] = 4;
    info["strAttackGuildName"] = "Ember Vanguard";
    info["strDefenseGuildName"] = "Tidewatch";
    info["ucAttackGuildLevel"] = 3;
    info["ucDefenseGuildLevel"] = 4;
    info["ucDefenseGuildAreaCode"] = 2;
    info["slAttackGuildWinGoods"] = 1200;
    info["slDefenseGuildWinGoods"] = 800;
    info["slAttackGuildWinBonusGoods"] = 500;
    info["dtBattleStartDate"] = "2026-01-10 20:00:00";
    info["dtBattleEndDate"] = "2026-01-10 20:10:00";
    info["ucAttackBuffStatus"] = 1;
    info["ucDefenseBuffStatus"] = 0;

    _ST_GUILDTBATTLEINFO attacker;
    EXPECT_EQ(guildwar::readWarInfo(info, 3, attacker), guildwar::kAttacking);
    EXPECT_EQ(attacker.enemyGuildUnique, 4);
    EXPECT_EQ(attacker.enemyGuildName, "Tidewatch");
    EXPECT_EQ(attacker.enemyGuildLevel, 4);
    EXPECT_EQ(attacker.enemyAreaCode, 2);
    EXPECT_EQ(attacker.winGoods, 1200);
    EXPECT_EQ(attacker.loseGoods, 800);
    EXPECT_EQ(attacker.bonusGoods, 500);
    EXPECT_EQ(attacker.endDate - attacker.startDate, 600);
    EXPECT_EQ(attacker.startDate, Timer::convertString2time_t("2026-01-10 20:00:00"));
    EXPECT_TRUE(attacker.attackBuff);
    EXPECT_FALSE(attacker.defenceBuff);

    _ST_GUILDTBATTLEINFO defender;
    EXPECT_EQ(guildwar::readWarInfo(info, 4, defender), guildwar::kDefending);
    EXPECT_EQ(defender.enemyGuildUnique, 3);
    EXPECT_EQ(defender.enemyGuildName, "Ember Vanguard");
    EXPECT_EQ(defender.winGoods, 800);
    EXPECT_EQ(defender.loseGoods, 1200);

    // "ucGuildLevel" wins over the side's level; a guild in neither side keeps its enemy fields.
    info["ucGuildLevel"] = 9;
    EXPECT_EQ(guildwar::readWarInfo(info, 3, attacker), guildwar::kAttacking);
    EXPECT_EQ(attacker.enemyGuildLevel, 9);
    _ST_GUILDTBATTLEINFO stranger;
    EXPECT_EQ(guildwar::readWarInfo(info, 7, stranger), guildwar::kNoWar);
    EXPECT_EQ(stranger.enemyGuildName, " ");
    EXPECT_EQ(stranger.enemyGuildUnique, 0);
}

TEST(GuildWarRules, AnOccupantWithoutADateReadsAsTheEpoch) {
    Json::Value entry(Json::objectValue);
    entry["slPlayerUniqueNumber"] = 9010;
    entry["slGuildUniqueNumber"] = 3;
    entry["ucGateNumber"] = 2;
    entry["slAvatarXmlUnique"] = 4;
    entry["wstrNickName"] = "Wren";
    _ST_GUILDALLIANCE occupant = guildwar::readOccupant(entry);
    EXPECT_EQ(occupant.playerUnique, 9010);
    EXPECT_EQ(occupant.gateNumber, 2);
    EXPECT_EQ(occupant.leader.cardId, 4);
    EXPECT_EQ(occupant.nickName, "Wren");
    EXPECT_EQ(occupant.occupyDate, 0);
    entry["dtOccupyDate"] = "2026-01-10 20:00:30";
    EXPECT_EQ(guildwar::readOccupant(entry).occupyDate, Timer::convertString2time_t("2026-01-10 20:00:30"));
}

}  // namespace
