// Local notification types and scheduling, under a clock pinned to 2024-03-01 10:00:00 UTC.

#include <gtest/gtest.h>

#include <string>

#include "MapsFixture.h"
#include "game/zq/data/ZQPushNotificationData.h"
#include "platform/CCPNS.h"
#include "platform/JavaChannels.h"

namespace {

using maps_test::kTenOClock;
namespace fs = std::filesystem;
using maps_test::TablesTest;

// Drives ZQPushNotificationData with a small notification file and checks it from two sides: the
// id that checkPNs returns, and the calls it makes on the Java channels. checkPNs takes a type, a
// sub number, a delay and a period in seconds, and a flag that says whether to hand the
// notification to the platform. A result of 0 means that nothing was scheduled. Because the clock
// stands still at 10:00, each expected time can be worked out by hand. The fixture loads the type
// file first, since a type that is not loaded cannot be scheduled.
constexpr std::int64_t kHour = 3600;

// Types 1 .. 4: a daily reminder at 09:00, a plain one, an only-one type, a type starting at 11:30.
const char* const kTypes =
    "<ROOT>"
    "<T type=\"1\" strStart=\"09:00:00\" strPeriod=\"24:00:00\" strName=\"daily\" strTicker=\"Tick\""
    " strTitle=\"Daily\" strMessage=\"Come back!\"/>"
    "<T type=\"2\" strName=\"plain\" strTicker=\"t\" strTitle=\"T\" strMessage=\"m\"/>"
    "<T type=\"3\" onlyOne=\"1\" strTicker=\"t\" strTitle=\"Only\" strMessage=\"m\"/>"
    "<T type=\"4\" strStart=\"11:30:00\" strTicker=\"t\" strTitle=\"Soon\" strMessage=\"m\"/>"
    "</ROOT>";

class LocalNotifications : public TablesTest {
 protected:
    // The file has to be on disk before initXmlData, which reads it.
    void SetUp() override {
        TablesTest::SetUp();
        writeFile("ZQ/en/data/PushNotification.xml", kTypes);
        data_.initXmlData();
    }
    ZQPushNotificationData data_;
};

// "24:00:00" becomes 24 * 3600 = 86400 seconds, and a row without strPeriod gets 0. A number
// outside the file, including a negative one, gives a record with enabled 0.
TEST_F(LocalNotifications, TypesAreReadInFileOrderWithTheirPeriodsInSeconds) {
    const _ST_PNSTYPEINFO daily = data_.getPNsTypeInfo(1);
    EXPECT_EQ(daily.enabled, 1);
    EXPECT_EQ(daily.start, "09:00:00");
    EXPECT_EQ(daily.period, 86400);
    EXPECT_EQ(daily.title, "Daily");
    EXPECT_EQ(data_.getPNsTypeInfo(2).period, 0);
    EXPECT_EQ(data_.getPNsTypeInfo(3).onlyOne, 1);
    for (int type : {0, 5, -1, 1000}) EXPECT_EQ(data_.getPNsTypeInfo(type).enabled, 0) << type;
}

// The id is type * 1000000 + sub, here 1000000 + 7. Today's 09:00 is one hour past, so one period
// of 24 hours is added, which leaves 24 - 1 = 23 hours. The channel gets seconds from now, not a
// clock time.
TEST_F(LocalNotifications, ADailyStartTimeAlreadyPastIsScheduledForTomorrow) {
    EXPECT_EQ(data_.checkPNs(1, 7, 0, 86400, true), 1000007);
    const auto added = callsOn(JavaChannel::kLocalNotificationAdd);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].a, 1000007);
    EXPECT_EQ(added[0].b, 23 * kHour) << "tomorrow 09:00, 23 hours ahead";
    EXPECT_NE(added[0].text.find("Come back!"), std::string::npos);
}

TEST_F(LocalNotifications, SchedulingRulesByDelayStartAndPeriod) {
    struct Case {
        const char* name;
        int type, sub, delay, period;
        int id;                  // 0: nothing scheduled
        std::int64_t inSeconds;  // when scheduled
    };
    // A period of 0 falls back on the type's own, as in the second row, while -1 switches
    // repetition off even for the daily type. A late time moves by the period: -60 + 300 = 240.
    // The large sub gives 2000000 + 2147483000, more than a 32-bit int can hold. Each row has its
    // own type and sub pair, because data_ is shared by the whole loop.
    const Case cases[] = {
        {"delay ahead", 2, 1, 600, 0, 2000001, 600},
        {"the type's period moves a start today that is past", 1, 2, 0, 0, 1000002, 23 * kHour},
        {"a start later today", 4, 3, 0, 0, 4000003, 90 * 60},
        {"a negative delay without a period", 2, 4, -60, 0, 0, 0},
        {"a negative delay with a period moves on", 2, 5, -60, 300, 2000005, 240},
        {"a start in the past without a period", 1, 6, 0, -1, 0, 0},
        {"no start time and no delay", 2, 7, 0, 0, 0, 0},
        {"a type the file does not have", 9, 1, 600, 0, 0, 0},
        {"type 0", 0, 1, 600, 0, 0, 0},
        {"an id beyond the range of ids", 2, 2147483000, 600, 0, 0, 0},
        // Whole periods bring the time to now exactly, which is not ahead.
        {"a start long past with a one-second period", 1, 8, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, calls from earlier rows would be counted in the size check below.
        maps_test::javaCalls().clear();
        const int id = data_.checkPNs(c.type, c.sub, c.delay, c.period, true);
        EXPECT_EQ(id, c.id);
        const auto added = callsOn(JavaChannel::kLocalNotificationAdd);
        if (c.id == 0) {
            EXPECT_TRUE(added.empty());
            continue;
        }
        ASSERT_EQ(added.size(), 1u);
        EXPECT_EQ(added[0].b, c.inSeconds);
    }
}

// The record holds an absolute time, now + 120, unlike the relative seconds sent to the platform.
TEST_F(LocalNotifications, WithoutScheduleTheNotificationIsOnlyRecorded) {
    EXPECT_EQ(data_.checkPNs(2, 3, 120, 0, false), 2000003);
    EXPECT_TRUE(callsOn(JavaChannel::kLocalNotificationAdd).empty());
    const auto recorded = data_.getPNsInfo(2000003);
    ASSERT_TRUE(recorded);
    EXPECT_EQ(recorded->type, 2);
    EXPECT_EQ(recorded->sub, 3);
    EXPECT_EQ(recorded->time, kTenOClock + 120);
    EXPECT_EQ(recorded->flag, 1);
    EXPECT_FALSE(data_.getPNsInfo(2000004));
}

// A second request for a pending notification counts if it is strictly later: 300 and 600 are
// refused after 600, and 900 replaces it. Two accepted requests make two calls to the platform.
TEST_F(LocalNotifications, AnOnlyOneTypeIsOnlyEverMovedLater) {
    EXPECT_EQ(data_.checkPNs(3, 1, 600, 0, true), 3000001);
    EXPECT_EQ(data_.getPNsInfo(3000001)->time, kTenOClock + 600);
    EXPECT_EQ(data_.checkPNs(3, 1, 300, 0, true), 0) << "earlier than the pending one";
    EXPECT_EQ(data_.checkPNs(3, 1, 600, 0, true), 0) << "the same time";
    EXPECT_EQ(data_.getPNsInfo(3000001)->time, kTenOClock + 600);
    EXPECT_EQ(data_.checkPNs(3, 1, 900, 0, true), 3000001);
    EXPECT_EQ(data_.getPNsInfo(3000001)->time, kTenOClock + 900);
    EXPECT_EQ(callsOn(JavaChannel::kLocalNotificationAdd).size(), 2u);
}

// Deletion has to drop the record as well as tell the platform. If the record stayed, the last
// request would be refused as "the same time".
TEST_F(LocalNotifications, DeletingCancelsOnThePlatformAndAllowsSchedulingAgain) {
    ASSERT_EQ(data_.checkPNs(3, 1, 600, 0, true), 3000001);
    data_.deletePNs(3, 1);
    const auto removed = callsOn(JavaChannel::kLocalNotificationRemove);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].a, 3000001);
    EXPECT_FALSE(data_.getPNsInfo(3000001));
    EXPECT_EQ(data_.checkPNs(3, 1, 600, 0, true), 3000001) << "a cancelled notification can come back";
}

TEST_F(TablesTest, WithoutANotificationFileNoTypeIsEnabledAndStaminaChangesScheduleNothing) {
    writeFile("ZQ/en/data/PushNotification.xml", "<ROOT><T type=\"1\"/><T type=\"2\"/></ROOT>");
    ZQPushNotificationData data;
    data.initXmlData();
    // Stamina asks for type 5; the file has two rows.
    EXPECT_EQ(data.checkPNs(5, 0, 600, 0, true), 0);
    EXPECT_TRUE(callsOn(JavaChannel::kLocalNotificationAdd).empty());

    fs::remove(root_ / "ZQ/en/data/PushNotification.xml");
    // Type 1 was in the file read before, so the 0 below shows that a failed read does not leave
    // the old types in use.
    data.initXmlData();
    EXPECT_EQ(unreadableFiles().size(), 1u);
    EXPECT_EQ(data.checkPNs(1, 0, 600, 0, true), 0);
}

}  // namespace
