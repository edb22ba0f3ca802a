#pragma once
// The local reminders of treasure cards being made, from the "syncdata" answer: each card
// ("treasurecard", an array or an object of cards; null entries skipped) names its id
// ("slTreasureXmlUnique") and the seconds left until it is made ("Second").
//
// With the alarm on, a card gets the "made" notification (type 7, sub id) after its seconds and,
// one second later, the "five minutes left" notification (type 6, sub id + 2000) after its
// seconds less 300, when that is at least 2 s away (seconds of 302 or more). With the alarm off
// both are cancelled, the second one a second later as well.
//
// The seconds are read whole: a card 40000 s away is 40000 s away (not the negative number a
// 16-bit field would make of it). A card with no time left (0 or less) schedules nothing. GL
// thread only.

#include <cstdint>
#include <vector>

#include <json/value.h>

class ZQPushNotificationData;

namespace settings {

struct TreasureAlarmCard {
    int id = 0;
    std::int64_t seconds = 0;
};

constexpr int kTreasureMadeType = 7;
constexpr int kTreasureSoonType = 6;
constexpr int kTreasureSoonSubOffset = 2000;
constexpr int kTreasureSoonLead = 300;

// The cards of a "syncdata" answer, in its order; none without "treasurecard".
std::vector<TreasureAlarmCard> treasureAlarmCards(const Json::Value& reply);

// The first step for a card (type 7): scheduled when on, cancelled when off.
void alarmMade(ZQPushNotificationData& notifications, bool on, const TreasureAlarmCard& card);
// The step a second later (type 6), with the alarm's state as it is then.
void alarmSoon(ZQPushNotificationData& notifications, bool on, const TreasureAlarmCard& card);

}  // namespace settings
