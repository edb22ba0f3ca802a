// The battle configuration and the ranking point table read from their data files, and their
// lookups at and past the ends of every list.

#include <limits>
#include <utility>
#include <vector>

#include "BattleDataFixture.h"
#include "game/zq/data/ZQBattleInfo.h"
#include "game/zq/data/ZQUserRankingData.h"

namespace battledata_test {
namespace {

// Each helper writes a pack holding a single file, so the sample tables of the base fixture are
// gone after a call and a test sees only the XML it passed.
class ConfigurationTest : public BattleDataTest {
 protected:
    // The shared object is released before it is loaded, so values from an earlier load cannot
    // show through where the new XML lacks an attribute. Use the reference returned here, not one
    // taken before the call.
    ZQBattleInfo& load(const std::string& xml) {
        writePack({{"ZQ/data/ZQ_BattleInfo.xml", xml}});
        ZQBattleInfo::release();
        ZQBattleInfo::share()->initXmlData();
        return *ZQBattleInfo::share();
    }
    // Assigning a new object empties both the table and the counters. The reference stays the same
    // fixture member, so a later call also changes what an earlier caller sees.
    ZQUserRankingData& loadPoints(const std::string& xml) {
        writePack({{"ZQ/data/RankingMapPoint.xml", xml}});
        ranking_ = ZQUserRankingData();
        ranking_.ZQLoadXml("ZQ/data/RankingMapPoint.xml", true, true);
        return ranking_;
    }
    ZQUserRankingData ranking_;
};

// Some counts and lists disagree here: NextCombo announces three entries but gives two values, and
// the Sequence with key 3 has four values where only two still fit. The tests below rely on these
// gaps.
const char* kBattleInfo =
    "<BattleInfo>"
    "<Combo base=\"0.5\" count=\"3\" bonus=\"1.1:1.2:1.5\"/>"
    "<NextCombo count=\"3\" value=\"10:20\"/>"
    "<MultiClear value=\"1.0:1.5:2.0:2.5:3.0\"/>"
    "<Incompatible value=\"1.0:2.0:1.5:0.5\"/>"
    "<SequenceEffect count=\"4\">"
    "  <Sequence key=\"1\" value=\"1:2:3\"/>"
    "  <Sequence key=\"3\" value=\"7:8:9:10\"/>"
    "</SequenceEffect>"
    "<AutoPlay enable=\"1\" skill=\"1\" hp=\"40\">"
    "  <Level id=\"2\" value=\"10:20:30:20:10:10\"/>"
    "</AutoPlay>"
    "<Etc enemyBuffIcon=\"1\" showEnemySkill=\"2\" useFriendsLeader=\"1\" checkTrigger=\"0\"/>"
    "</BattleInfo>";

// A count of 3 gives four entries, as index 0 holds the added 0. Next combo thus becomes 0, 10,
// 20, 0, and index 50 answers the last entry, which is the missing value's 0.
TEST_F(ConfigurationTest, ListsReadWithALeadingZeroAndAnswerTheirLastEntryPastTheEnd) {
    ZQBattleInfo& info = load(kBattleInfo);
    EXPECT_FLOAT_EQ(info.getComboRate(), 0.5f);
    const float bonuses[] = {0.0f, 1.1f, 1.2f, 1.5f};
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(info.getComboBonus(i), bonuses[i]) << i;
    EXPECT_FLOAT_EQ(info.getComboBonus(9), 1.5f);
    // A missing value of a list reads 0.
    EXPECT_EQ(info.getNextComboMax(), 4);
    EXPECT_EQ(info.getNextComboPercent(0), 0);
    EXPECT_EQ(info.getNextComboPercent(2), 20);
    EXPECT_EQ(info.getNextComboPercent(3), 0);
    EXPECT_EQ(info.getNextComboPercent(50), 0);
    // Sequence counts from each child's key on; values past the c + 1 entries are dropped.
    EXPECT_EQ(info.getEffectSequenceMax(), 5);
    // Key 1 puts 1, 2, 3 at indexes 1 to 3; key 3 then overwrites index 3 with 7 and puts 8 at
    // index 4. The 9 and 10 lie past the end.
    const int counts[] = {0, 1, 2, 7, 8};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(info.getEffectSequenceCount(i), counts[i]) << i;
    EXPECT_EQ(info.getEffectSequenceCount(40), 8);
    // Without "Gap" and "Sound" children their lists stay empty.
    EXPECT_FLOAT_EQ(info.getEffectSequenceGap(0), 0.1f);
    // An empty gap list answers 0.1 rather than 0, unlike the sound list.
    EXPECT_FLOAT_EQ(info.getEffectSequenceGap(99), 0.1f);
    EXPECT_EQ(info.getEffectSequenceSound(1), 0);
}

TEST_F(ConfigurationTest, RatesAffinityAutoPlayAndSwitches) {
    ZQBattleInfo& info = load(kBattleInfo);
    // A clear of n groups reads the nth value, so 2 gives 1.5. Numbers below 1 take the first rate
    // and numbers above 5 the last.
    const struct {
        int n;
        float rate;
    } multi[] = {{-3, 1.0f}, {0, 1.0f}, {1, 1.0f}, {2, 1.5f}, {5, 3.0f}, {9, 3.0f}};
    for (const auto& c : multi) EXPECT_FLOAT_EQ(info.getMultiClearRate(c.n), c.rate) << c.n;

    // The expected rates fit an index of defender minus attacker, wrapped into 0 to 3: 4 against 1
    // gives -3, which wraps to 1 and reads 2.0. The result must wrap upwards, as the % operator
    // alone leaves negatives. In the last case the difference is 4294967295, too large for an int,
    // and wraps to 3.
    const struct {
        int attacker;
        int defender;
        float rate;
    } affinity[] = {{1, 2, 2.0f}, {4, 1, 2.0f}, {2, 2, 1.0f}, {2, 1, 0.5f}, {1, 3, 1.5f},
                    // Elements outside 1 to 4 still index the four rates.
                    {9, 0, 0.5f}, {0, -7, 2.0f}, {-2147483647 - 1, 2147483647, 0.5f}};
    for (const auto& c : affinity) {
        EXPECT_FLOAT_EQ(info.getIncompatibleRate(c.attacker, c.defender), c.rate) << c.attacker << " vs " << c.defender;
    }

    EXPECT_TRUE(info.getAutoPlayEnable());
    EXPECT_EQ(info.getAutoAiLevel(), 3) << "kept when the attribute is absent";
    EXPECT_TRUE(info.getAutoUseSkill());
    EXPECT_EQ(info.getAutoHP(), 40);
    ASSERT_TRUE(info.getAutoPlayInfo(2).has_value());
    // The row holds the level's id, a 0, and then running totals of the six values: 10, 10 + 20 =
    // 30, 60, 80, 90, 100.
    EXPECT_EQ(*info.getAutoPlayInfo(2), (ZQBattleInfo::AutoPlayRow{2, 0, 10, 30, 60, 80, 90, 100}));
    // Level 3 is the AI level in force here, yet it has no row, so a caller has to handle the
    // empty result.
    EXPECT_FALSE(info.getAutoPlayInfo(3).has_value());

    EXPECT_TRUE(info.getEnemyBuffIcon());
    EXPECT_FALSE(info.getShowEnemySkill()) << "only 1 turns a switch on";
    EXPECT_TRUE(info.getUseFriendsLeaderSkill());
    EXPECT_FALSE(info.getEnemyLeaderSkill());
    EXPECT_FALSE(info.getCheckTrigger());
    EXPECT_FALSE(info.getSkipAvatarTurn());
}

// The pack opens but lacks the configuration file, so the load reports one message and the values
// set at construction remain. The history is cleared first because it is shared and the count must
// be exact.
TEST_F(ConfigurationTest, AMissingOrEmptyFileLeavesSafeDefaults) {
    writePack({{"ZQ/data/Other.xml", "<x/>"}});
    ZQBattleInfo::release();
    ZQBattleInfo& info = *ZQBattleInfo::share();
    engine::MessageBox::clearHistory();
    info.initXmlData();
    ASSERT_EQ(engine::MessageBox::history().size(), 1u);
    EXPECT_EQ(engine::MessageBox::history()[0].title, "can not get file data");
    EXPECT_EQ(info.getAutoAiLevel(), 3);
    EXPECT_TRUE(info.getAutoUseSkill());
    EXPECT_EQ(info.getAutoHP(), 50);
    EXPECT_EQ(info.getMaxComboEffCount(), 5);
    // Empty lists read 0, never an entry of nothing.
    EXPECT_FLOAT_EQ(info.getComboBonus(3), 0.0f);
    EXPECT_EQ(info.getNextComboPercent(3), 0);
    EXPECT_EQ(info.getEffectSequenceCount(0), 0);
    EXPECT_FLOAT_EQ(info.getEffectSequenceGap(0), 0.1f);
    EXPECT_FLOAT_EQ(info.getMultiClearRate(3), 0.0f);
    EXPECT_FLOAT_EQ(info.getIncompatibleRate(1, 2), 0.0f);

    // A huge count is capped instead of allocating without bound.
    ZQBattleInfo& big = load("<BattleInfo><SequenceEffect count=\"2000000000\"/><Combo count=\"-4\"/></BattleInfo>");
    // The cap applies to the announced count, and the leading zero entry comes on top of it. The
    // negative combo count in the same XML leaves a list that reads 0.
    EXPECT_EQ(big.getEffectSequenceMax(), ZQBattleInfo::kMaxListEntries + 1);
    EXPECT_FLOAT_EQ(big.getComboBonus(1), 0.0f);
}

TEST_F(ConfigurationTest, TheSampleConfigurationLoadsWithoutAMessage) {
    ZQBattleInfo::release();
    engine::MessageBox::clearHistory();
    ZQBattleInfo::share()->initXmlData();
    EXPECT_TRUE(engine::MessageBox::history().empty());
    EXPECT_GT(ZQBattleInfo::share()->getEffectSequenceMax(), 1);
    // The shipped data must have a row for its own AI level, which the XML used above does not.
    EXPECT_TRUE(ZQBattleInfo::share()->getAutoPlayInfo(ZQBattleInfo::share()->getAutoAiLevel()).has_value());
}

const char* kPoints =
    "<ROOT>"
    "<BattleClear value=\"5000\"/><StageClear value=\"1000\"/><UseSkill value=\"200\"/><KillEnemy value=\"100\"/>"
    "<Combo1 count=\"12\" value1=\"10\" value2=\"20\" value9=\"90\" value10=\"150\" value11=\"999\"/>"
    "<Multi DoubleValue=\"50\" TripleValue=\"100\" QuadValue=\"200\" PentaValue=\"400\" MultiValue=\"800\"/>"
    "<BlockCount count=\"3\" value4=\"10\" value5=\"20\" value6=\"30\"/>"
    "<WSpecailBlock value=\"1\"/><HSpecailBlock value=\"2\"/><CSpecailBlock value=\"4\"/>"
    "<StageClearTime count=\"2\" value1=\"0:30:500\" value2=\"30:60:300\"/>"
    "</ROOT>";

// Counters gather points over several calls, so the loops clear them before each case to keep one
// case out of the next.
TEST_F(ConfigurationTest, RankingPointsFollowTheTable) {
    ZQUserRankingData& ranking = loadPoints(kPoints);
    using R = ZQUserRankingData;

    // The argument is one less than the attribute's number: 3 reads value4 and 5 reads value6.
    // Smaller and larger groups take the nearest end, down to the lowest int, where subtracting an
    // offset first would overflow.
    const struct {
        int group;
        int points;
    } blocks[] = {{3, 10}, {2, 10}, {4, 20}, {5, 30}, {6, 30}, {9, 30}, {-2147483647 - 1, 10}};
    for (const auto& c : blocks) {
        ranking.Clear();
        ranking.SetBlockPoint(c.group);
        EXPECT_EQ(ranking.counter(R::kBlock), c.points) << c.group;
    }

    // Combos 1 and 9 both score value1, so value9's 90 is not used. From 10 on value10 counts, and
    // the 999 of value11 is not reached.
    const struct {
        int combo;
        int points;
    } combos[] = {{1, 10}, {9, 10}, {10, 150}, {40, 150}};
    for (const auto& c : combos) {
        ranking.Clear();
        ranking.SetComboPoint(c.combo);
        EXPECT_EQ(ranking.counter(R::kCombo), c.points) << c.combo;
    }

    // A span includes its start and excludes its end: 29 seconds still scores 500, 30 already
    // scores 300. Times outside the spans, such as 60 or -1, score 0.
    const struct {
        int seconds;
        int points;
    } times[] = {{0, 500}, {29, 500}, {30, 300}, {59, 300}, {60, 0}, {-1, 0}};
    for (const auto& c : times) {
        ranking.Clear();
        EXPECT_EQ(ranking.SetClearStageTime(c.seconds), c.points) << c.seconds;
        EXPECT_EQ(ranking.counter(R::kClearStageTime), c.points) << c.seconds;
    }

    ranking.Clear();
    ranking.SetBattleClearPoint();
    ranking.SetBattleClearPoint();
    EXPECT_EQ(ranking.counter(R::kBattleClear), 5000) << "the battle clear is set, not added";
    ranking.SetClearStagePoint();
    ranking.SetClearStagePoint();
    ranking.SetUseSkillPoint();
    ranking.SetEnemyClearPoint();
    ranking.SetWSpecailBlockPoint();
    ranking.SetHSpecailBlockPoint();
    ranking.SetCSpecailBlockPoint();
    // Index 4 is the last of the five multi values, 800; 5 and -1 add nothing instead of being
    // moved to the nearest end.
    ranking.SetMultiClearPoint(4);
    ranking.SetMultiClearPoint(5);
    ranking.SetMultiClearPoint(-1);
    ranking.SetStageTime(77);
    EXPECT_EQ(ranking.counter(R::kClearStage), 2000);
    EXPECT_EQ(ranking.counter(R::kMultiClear), 800) << "only 0 to 4 are simultaneous clears";
    EXPECT_EQ(ranking.counter(R::kStageTime), 77);
    EXPECT_EQ(ranking.SumRankingData(), 5000 + 2000 + 200 + 100 + 1 + 2 + 4 + 800) << "the stage time is no score";

    // Clear drops the counters only; the new-score flag and the loaded table outlive it.
    ranking.SetIsNewSocre(true);
    ranking.Clear();
    EXPECT_EQ(ranking.SumRankingData(), 0);
    EXPECT_TRUE(ranking.GetIsNewSocre());
    ranking.SetBlockPoint(3);
    EXPECT_EQ(ranking.counter(R::kBlock), 10) << "the table stays";
}

TEST_F(ConfigurationTest, TheSampleRankingTableLoadsWithoutAMessage) {
    engine::MessageBox::clearHistory();
    ranking_.ZQLoadXml("ZQ/data/RankingMapPoint.xml", true, true);
    EXPECT_TRUE(engine::MessageBox::history().empty());
    EXPECT_GT(ranking_.pointTable().combo[9], 0);
    EXPECT_FALSE(ranking_.pointTable().blockCount.empty());
    EXPECT_FALSE(ranking_.pointTable().stageClearTime.empty());
}

TEST_F(ConfigurationTest, ARestoredScoreOfHugeOrNegativeCountersTotalsWithinTheIntRange) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> counters;  // (counter, value)
        int total;
    };
    const int most = std::numeric_limits<int>::max();
    const int least = std::numeric_limits<int>::min();
    // Each total is the exact sum held to the int range: 2147483647 + 2147483647 + 5 stays at the
    // maximum, while 2147483647 - 2147483648 gives -1.
    const Case cases[] = {
        {"huge counters saturate", {{1, most}, {2, most}, {11, 5}}, most},
        {"negative counters saturate", {{1, least}, {6, -1}}, least},
        {"a huge and a negative counter cancel", {{3, most}, {4, least}}, -1},
        {"the stage time is no score", {{12, most}, {8, 7}}, 7},
    };
    for (const Case& c : cases) {
        _ST_BATTLE_RANKING record;
        // Counters are numbered from 1 and stored from 0, so counter 12, the stage time, sits at
        // index 11.
        for (const auto& [counter, value] : c.counters) record.counters[static_cast<std::size_t>(counter) - 1] = value;
        // Replaces the whole record, so the cases need no Clear between them.
        ranking_.SetRankingData(record);
        EXPECT_EQ(ranking_.SumRankingData(), c.total) << c.what;
    }
}

TEST_F(ConfigurationTest, RankingTableEdgesAreSafe) {
    // Without a BlockCount element there is no last entry to fall back on, and both clear values
    // already stand at the int maximum, so one more addition would overflow.
    ZQUserRankingData& ranking = loadPoints("<ROOT><BattleClear value=\"2147483647\"/><StageClear value=\"2147483647\"/></ROOT>");
    ranking.SetBlockPoint(4);
    EXPECT_EQ(ranking.counter(ZQUserRankingData::kBlock), 0) << "an empty block table adds nothing";
    ranking.SetClearStagePoint();
    ranking.SetClearStagePoint();
    EXPECT_EQ(ranking.counter(ZQUserRankingData::kClearStage), 2147483647) << "sums saturate";
    ranking.SetBattleClearPoint();
    EXPECT_EQ(ranking.SumRankingData(), 2147483647);

    // A missing file leaves the table as it was and says so.
    engine::MessageBox::clearHistory();
    // Loads into the same object instead of going through loadPoints, which would empty the table
    // that has to survive the failed load.
    ranking.ZQLoadXml("ZQ/data/Missing.xml", true, true);
    ASSERT_EQ(engine::MessageBox::history().size(), 1u);
    EXPECT_EQ(engine::MessageBox::history()[0].title, "can not get file data");
    EXPECT_EQ(ranking.pointTable().battleClear, 2147483647);
}

}  // namespace
}  // namespace battledata_test
