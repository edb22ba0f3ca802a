/*
 * Reads the treasure cards of a reply into id and seconds pairs, and schedules or cancels two
 * notifications for a card: one at its end and one kTreasureSoonLead seconds before. A
 * notification is keyed by type and sub number, so cancelling needs the card id used for
 * scheduling. A skipped schedule leaves no trace step.
 */
#include "game/zq/ui/settings/TreasureAlarm.h"

#include <algorithm>
#include <limits>

#include "engine/Trace.h"
#include "game/zq/data/ZQPushNotificationData.h"
#include "platform/JsonRead.h"

namespace settings {

namespace {

// Caps the seconds at the int maximum, because a plain cast of a larger value could turn negative:
// 3000000000 becomes 2147483647. Negative input is not raised; both callers pass positive values.
int delayOf(std::int64_t seconds) {
    return static_cast<int>(std::min<std::int64_t>(seconds, std::numeric_limits<int>::max()));
}

void traceStep(int type, int sub, const char* action, std::int64_t seconds) {
    engine::trace::emit("option_alarm", {{"type", type}, {"sub", sub}, {"action", action}, {"seconds", seconds}});
}

}  // namespace

std::vector<TreasureAlarmCard> treasureAlarmCards(const Json::Value& reply) {
    std::vector<TreasureAlarmCard> cards;
    // The object test comes first because jsoncpp rejects a lookup by name on an array, string or
    // number.
    if (!reply.isObject() || !reply.isMember("treasurecard")) return cards;
    const Json::Value& list = reply["treasurecard"];
    if (!list.isArray() && !list.isObject()) return cards;
    for (const Json::Value& card : list) {
        if (card.isNull()) continue;
        TreasureAlarmCard entry;
        entry.id = static_cast<int>(JsonRead::integer(card, "slTreasureXmlUnique"));
        entry.seconds = JsonRead::integer(card, "Second");
        cards.push_back(entry);
    }
    return cards;
}

void alarmMade(ZQPushNotificationData& notifications, bool on, const TreasureAlarmCard& card) {
    // Cancelling comes before the seconds check, so it also works for a card with no time left.
    if (!on) {
        notifications.deletePNs(kTreasureMadeType, card.id);
        traceStep(kTreasureMadeType, card.id, "cancel", card.seconds);
        return;
    }
    if (card.seconds <= 0) return;
    notifications.checkPNs(kTreasureMadeType, card.id, delayOf(card.seconds), 0, true);
    traceStep(kTreasureMadeType, card.id, "schedule", card.seconds);
}

void alarmSoon(ZQPushNotificationData& notifications, bool on, const TreasureAlarmCard& card) {
    const int sub = card.id + kTreasureSoonSubOffset;
    if (!on) {
        notifications.deletePNs(kTreasureSoonType, sub);
        traceStep(kTreasureSoonType, sub, "cancel", card.seconds);
        return;
    }
    const std::int64_t soon = card.seconds - kTreasureSoonLead;
    // With seconds at the lead plus 1, soon is 1 and nothing is scheduled; at the lead plus 2 it
    // is scheduled with a delay of 2.
    if (soon < 2) return;
    notifications.checkPNs(kTreasureSoonType, sub, delayOf(soon), 0, true);
    traceStep(kTreasureSoonType, sub, "schedule", soon);
}

}  // namespace settings
