// The treasure-making reminders the option screen schedules from a "syncdata" answer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MapsFixture.h"
#include "common/JsonParse.h"
#include "game/zq/data/ZQPushNotificationData.h"
#include "game/zq/ui/settings/TreasureAlarm.h"
#include "platform/JavaChannels.h"

namespace {

using maps_test::TablesTest;
using settings::TreasureAlarmCard;

// One row for each type from 1 to 7. Types 6 and 7 have texts that differ from the rest: the early
// notice and the finished one.
const char* const kTypes =
    "<ROOT>"
    "<T type=\"1\" strTicker=\"t\" strTitle=\"T\" strMessage=\"m\"/>"
    "<T type=\"2\" strTicker=\"t\" strTitle=\"T\" strMessage=\"m\"/>"
    "<T type=\"3\" strTicker=\"t\" strTitle=\"T\" strMessage=\"m\"/>"
    "<T type=\"4\" strTicker=\"t\" strTitle=\"T\" strMessage=\"m\"/>"
    "<T type=\"5\" strTicker=\"t\" strTitle=\"T\" strMessage=\"m\"/>"
    "<T type=\"6\" strTicker=\"t\" strTitle=\"Soon\" strMessage=\"five minutes\"/>"
    "<T type=\"7\" strTicker=\"t\" strTitle=\"Made\" strMessage=\"ready\"/>"
    "</ROOT>";

class TreasureAlarm : public TablesTest {
 protected:
    // The order matters: the base fixture comes first, the file must exist before the table is
    // loaded, and the recorded Java calls are cleared last so that a test counts only its own.
    void SetUp() override {
        TablesTest::SetUp();
        writeFile("ZQ/en/data/PushNotification.xml", kTypes);
        data_.initXmlData();
        maps_test::javaCalls().clear();
    }
    ZQPushNotificationData data_;
};

// The finished reminder uses the full remaining time, the early one that time less 300 seconds.
// With 302 seconds left the early delay is 2 and it is scheduled; with 301 it would be 1 and is
// dropped. At zero or below neither is scheduled.
TEST_F(TreasureAlarm, ASecondReminderFiveMinutesBeforeOnlyWhenThatIsStillAhead) {
    struct Scheduled {
        int id;
        int delay;
    };
    struct Case {
        long long seconds;
        std::vector<Scheduled> scheduled;
    };
    const int t = 12;
    // For card 12 the ids are 7000012 and 6002012, so the two reminders of one card never share an
    // id and can be cancelled separately.
    const Case cases[] = {
        {302, {{7000000 + t, 302}, {6000000 + t + 2000, 2}}},
        {301, {{7000000 + t, 301}}},
        // Read whole: a 16-bit field would have made it negative.
        {40000, {{7000000 + t, 40000}, {6000000 + t + 2000, 39700}}},
        {0, {}},
        {-5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        maps_test::javaCalls().clear();
        // A new table for each case, so nothing kept from an earlier case can affect the next.
        ZQPushNotificationData fresh;
        fresh.initXmlData();
        const Json::Value reply = testing_support::parseJson(
            "{\"success\":\"true\",\"treasurecard\":[{\"slTreasureXmlUnique\":12,\"Second\":" +
            std::to_string(c.seconds) + ",\"ssShieldItem\":0,\"ssCoolTimeH\":0}]}");
        const std::vector<TreasureAlarmCard> cards = settings::treasureAlarmCards(reply);
        ASSERT_EQ(cards.size(), 1u);
        // The finished reminder is requested before the early one; the expected lists are compared
        // by position and follow that order.
        settings::alarmMade(fresh, true, cards[0]);
        settings::alarmSoon(fresh, true, cards[0]);
        const auto added = callsOn(JavaChannel::kLocalNotificationAdd);
        // Stops the test on a wrong count, since the loop below indexes the expected list by the
        // number of calls made.
        ASSERT_EQ(added.size(), c.scheduled.size());
        for (std::size_t i = 0; i < added.size(); ++i) {
            EXPECT_EQ(added[i].a, c.scheduled[i].id);
            EXPECT_EQ(added[i].b, c.scheduled[i].delay);
        }
    }
}

TEST_F(TreasureAlarm, TurnedOffBothRemindersOfACardAreCancelled) {
    // 900 seconds leaves 600 for the early reminder, so both are really scheduled before they are
    // turned off.
    const TreasureAlarmCard card{12, 900};
    settings::alarmMade(data_, true, card);
    settings::alarmSoon(data_, true, card);
    // Forgets the two scheduling calls, so the empty add list below speaks only of the calls made
    // with the switch off.
    maps_test::javaCalls().clear();
    settings::alarmMade(data_, false, card);
    settings::alarmSoon(data_, false, card);
    EXPECT_TRUE(callsOn(JavaChannel::kLocalNotificationAdd).empty());
    const auto removed = callsOn(JavaChannel::kLocalNotificationRemove);
    ASSERT_EQ(removed.size(), 2u);
    EXPECT_EQ(removed[0].a, 7000012);
    EXPECT_EQ(removed[1].a, 6002012);
}

// The second card's time is the text "7" and still counts. An answer without the list, or with a
// plain number in its place, gives no cards instead of failing.
TEST_F(TreasureAlarm, CardsAreReadFromAnArrayOrAnObjectSkippingNulls) {
    struct Case {
        const char* reply;
        std::vector<int> ids;
    };
    const Case cases[] = {
        {"{\"treasurecard\":[{\"slTreasureXmlUnique\":1,\"Second\":5},null,{\"slTreasureXmlUnique\":2,\"Second\":\"7\"}]}",
         {1, 2}},
        {"{\"treasurecard\":{\"a\":{\"slTreasureXmlUnique\":3,\"Second\":5},\"b\":null}}", {3}},
        {"{\"success\":\"true\"}", {}},
        {"{\"treasurecard\":5}", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        std::vector<int> ids;
        for (const TreasureAlarmCard& card : settings::treasureAlarmCards(testing_support::parseJson(c.reply)))
            ids.push_back(card.id);
        EXPECT_EQ(ids, c.ids);
    }
}

}  // namespace
