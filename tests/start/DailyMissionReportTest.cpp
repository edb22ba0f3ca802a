// The battle's daily-mission counters reported to the server when the battle scene is left: what
// each answer leaves in the counters, the retry while the server cannot be reached, and never two
// reports in flight. The fixture is the start scene's scripted wire on a plain running scene.

#include <json/value.h>

#include <string>
#include <vector>

#include "KitFixture.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "manager/BattleDailyMissionCounters.h"
#include "manager/globalPacketReceiver.h"

namespace start_test {
namespace {

using Counters = BattleDailyMissionCounters::Counters;

// Gives the reports a known player and key and picks them out of the scripted traffic. The
// counters and the waiting flag are reached through shared accessors, so a test that depends on
// their starting values sets them itself.
class DailyMissionReportTest : public KitTest {
 protected:
    void SetUp() override {
        KitTest::SetUp();
        // Both numbers come back in the report body, as slPlayerUniqueNumber=10001 and
        // ssSecurityKey=77, and the first test compares that body whole.
        game().getZQUserCommonData()->SetPlayerUniqueNumber(10001);
        game().getZQUserCommonData()->SetSecurityKey(77);
    }

    Counters& counters() { return BattleDailyMissionCounters::Instance(); }
    void report() { CGlobalPacketReceiver::sharedReceiver()->flushDailyMissionData(); }

    // Matches only at position 0, and the trailing & keeps out commands whose name merely starts
    // with QuestPerform.
    std::vector<std::string> reports() const {
        std::vector<std::string> out;
        for (const std::string& body : ScriptedNetwork::instance().bodies())
            if (body.rfind("cmd=QuestPerform&", 0) == 0) out.push_back(body);
        return out;
    }

    // The scripted success is the string "true", not a JSON boolean.
    static Answer accepted() {
        Json::Value ok;
        ok["success"] = "true";
        return Answer::json(ok);
    }
    static Answer refused(int code) {
        Json::Value no;
        no["success"] = "false";
        no["errcode"] = code;
        return Answer::json(no);
    }
};

}  // namespace

// An accepted report subtracts what it carried instead of clearing the counters. With 2 sent and
// one more counted in flight the counter stands at 3, and 3 - 2 leaves 1. A refusal subtracts
// nothing, so 0 sent and 2 counted later leaves 2.
TEST_F(DailyMissionReportTest, ReportCarriesTheSixPairsAndTakesAwayOnlyWhatAnAcceptedReportCarried) {
    struct Case {
        const char* name;
        Answer answer;
        Counters countedInFlight;
        Counters after;
        bool waitingAfter;
    };
    const Case cases[] = {
        {"accepted", accepted(), {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, false},
        {"accepted, one more counted in flight", accepted(), {1, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, false},
        {"refused with a code", refused(19999), {0, 0, 0, 0, 0, 0}, {2, 0, 1, 3, 1, 0}, false},
        {"refused, one more counted in flight", refused(5), {0, 0, 0, 0, 0, 2}, {2, 0, 1, 3, 1, 2}, false},
    };
    for (const Case& c : cases) {
        net().reset();
        // A flag left set would hold the report back, so each case starts with it cleared.
        CGlobalPacketReceiver::s_bWaitServerFlush = false;
        counters() = {2, 0, 1, 3, 1, 0};
        net().answer("QuestPerform", c.answer);
        report();
        // The flag is up as soon as report() returns, before settle() lets the answer in.
        EXPECT_TRUE(CGlobalPacketReceiver::s_bWaitServerFlush) << c.name;
        // Has to run between report() and settle(), the only stretch in which the report is on its
        // way.
        for (int i = 0; i < BattleDailyMissionCounters::kCount; ++i) counters()[i] += c.countedInFlight[i];
        settle();
        EXPECT_EQ(counters(), c.after) << c.name;
        EXPECT_EQ(CGlobalPacketReceiver::s_bWaitServerFlush, c.waitingAfter) << c.name;
        ASSERT_EQ(reports().size(), 1u) << c.name;
        // Counter i travels as type 15 + i, so counter 3 goes out as type 18 with count 3.
        // Counters at zero are sent too.
        EXPECT_EQ(reports()[0],
                  "cmd=QuestPerform&slPlayerUniqueNumber=10001&ucQuestType0=15&slPerformCount0=2&ucQuestType1=16&"
                  "slPerformCount1=0&ucQuestType2=17&slPerformCount2=1&ucQuestType3=18&slPerformCount3=3&"
                  "ucQuestType4=19&slPerformCount4=1&ucQuestType5=20&slPerformCount5=0&ssSecurityKey=77")
            << c.name;
    }

    // What a refusal kept goes with the next report.
    net().reset();
    // The last case left 2 in the sixth counter, so the values are set again to what a plain
    // refusal keeps.
    counters() = {2, 0, 1, 3, 1, 0};
    net().answer("QuestPerform", accepted());
    report();
    settle();
    EXPECT_EQ(counters(), (Counters{0, 0, 0, 0, 0, 0}));
}

// Depends on all six counters being zero when the test starts, since it does not set them.
TEST_F(DailyMissionReportTest, NothingCountedSendsNothingAndLeavesTheFlagAlone) {
    CGlobalPacketReceiver::s_bWaitServerFlush = false;
    report();
    settle();
    EXPECT_TRUE(reports().empty());
    EXPECT_FALSE(CGlobalPacketReceiver::s_bWaitServerFlush);
}

TEST_F(DailyMissionReportTest, UnreachableServerGetsOneRetryASecondAndNeverTwoReportsInFlight) {
    counters() = {0, 0, 0, 4, 0, 0};
    // Three different failures come first and the accepted answer serves the fourth attempt, which
    // is why the loop below ends at 4.
    net().answerInTurn("QuestPerform", {Answer::dropped(), Answer::notFound(), Answer::unreadable()});
    net().answer("QuestPerform", accepted());
    report();
    settle();
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_TRUE(CGlobalPacketReceiver::s_bWaitServerFlush);

    // These 50 frames fall short of the wait, and the 14 that open the loop bring the total to 64
    // and pass it.
    frames(50);
    EXPECT_EQ(reports().size(), 1u) << "the retry waits a second";
    EXPECT_TRUE(CGlobalPacketReceiver::s_bWaitServerFlush) << "so leaving another battle sends nothing";
    counters()[0] = 1;  // counted while the report was failing: the retry sends it too

    // Each round sees one attempt in its first 14 frames and none in the next 48. Those 48 and the
    // next round's 14 make 62 frames, again just past the wait.
    for (std::size_t attempt = 2; attempt <= 4; ++attempt) {
        frames(14);
        settle(0);
        EXPECT_EQ(reports().size(), attempt);
        frames(48);
        EXPECT_EQ(reports().size(), attempt) << "one attempt a second";
    }
    settle();
    EXPECT_NE(reports().back().find("slPerformCount0=1&"), std::string::npos);
    EXPECT_EQ(counters(), (Counters{0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(CGlobalPacketReceiver::s_bWaitServerFlush);
    frames(120);
    EXPECT_EQ(reports().size(), 4u) << "no attempt after the accepted one";
}

}  // namespace start_test
