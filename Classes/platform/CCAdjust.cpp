/*
 * Turns game events into analytics messages for the Java side. A send method passes its event to
 * sendEvent, which has getEventKey pick the token from the settings table of the current publisher
 * and store platform, hands it to the Java sender and traces the outcome. The once-a-day events go
 * through sendOncePerDay first, which compares a stored day with getDayByTimeStamp. The purchase
 * event takes its own path because it carries a price. The token is looked up afresh for each
 * event, so a changed setting counts from the next one.
 */
#include "platform/CCAdjust.h"

#include <cmath>
#include <ctime>
#include <limits>
#include <vector>

#include "engine/Clock.h"
#include "engine/Trace.h"
#include "engine/UserDefault.h"
#include "platform/BuildSettings.h"
#include "platform/JavaChannels.h"
#include "platform/PlatformEnv.h"

namespace {

// The Java sender's answer for which store is in use.

const char* const kEventNames[ADJUST_EVENT_COUNT] = {
    "ADJUST_LOGIN",
    "ADJUST_DAILYPAYUSER_UNIQUE",
    "ADJUST_FIRSTPAY",
    "ADJUST_DAILYPAYUSER",
    "ADJUST_GACHA_SOULSTAR",
    "ADJUST_GACHA11_SOULSTAR",
    "ADJUST_GACHA_SOULSTAR_UNIQUE",
    "ADJUST_GACHA11_SOULSTAR_UNIQUE",
    "ADJUST_TREASURE",
    "ADJUST_CHARGE_PVE_STAMINA",
    "ADJUST_CHARGE_PVP_STAMINA",
    "ADJUST_GAMEMONEY",
    "ADJUST_SIGNUP",
    "ADJUST_PURCHASE_PRICE",
};

// The comma-separated tokens of a table, blanks around each dropped.
std::vector<std::string> splitTokens(const std::string& table) {
    // Empty tokens stay in the list because a token's position is its event number: "a, b,,c"
    // gives "a", "b", "" and "c". Dropping the gap would move "c" to another event.
    std::vector<std::string> tokens;
    std::string::size_type start = 0;
    // The last token ends at the text's end, which sets start to size + 1 and stops the loop. With
    // <= an empty table or a trailing comma still yields an empty token.
    while (start <= table.size()) {
        auto comma = table.find(',', start);
        if (comma == std::string::npos) comma = table.size();
        std::string token = table.substr(start, comma - start);
        const auto first = token.find_first_not_of(" \t");
        const auto last = token.find_last_not_of(" \t");
        tokens.push_back(first == std::string::npos ? std::string() : token.substr(first, last - first + 1));
        start = comma + 1;
    }
    return tokens;
}

// Cuts toward zero, so 4.99 gives 4, and clamps to the int range, since casting a double outside
// that range is undefined. NaN needs its own test because every comparison with it is false.
int integerPart(double price) {
    if (std::isnan(price)) return 0;
    if (price >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (price <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(price);
}

}  // namespace

CCAdjust* CCAdjust::shareds_psharedAdjust() {
    static engine::RefPtr<CCAdjust> instance;
    if (!instance) instance = engine::RefPtr<CCAdjust>::adopt(new CCAdjust());
    return instance.get();
}

const char* CCAdjust::eventName(TAG_E_ADJUST_EVENT event) {
    if (event < 0 || event >= ADJUST_EVENT_COUNT) return "";
    return kEventNames[event];
}

void CCAdjust::trackEvent(const char* token) {
    PlatformEnv::current().sendJavaEvent(JavaChannel::kAnalyticsEvent, token, 0, 0, "");
}

void CCAdjust::trackRevenueEvent(const char* token, double price) {
    PlatformEnv::current().sendJavaEvent(JavaChannel::kAnalyticsRevenue, token, integerPart(price), 0, "");
}

std::string CCAdjust::tokenTableKey(int publisher, int platform) {
    return "adjust_tokens_" + std::to_string(publisher) + "_" + std::to_string(platform);
}

// With publisher 1 and store platform 2 the key is "adjust_tokens_1_2", and ADJUST_TREASURE (8)
// takes the ninth token, "a12e08" by default.
std::optional<std::string> CCAdjust::getEventKey(TAG_E_ADJUST_EVENT event) const {
    if (event < 0 || event >= ADJUST_EVENT_COUNT) return std::nullopt;
    PlatformEnv& env = PlatformEnv::current();
    const int platform = env.sendJavaEvent(JavaChannel::kStorePlatform, "", 0, 0, "");
    const std::string key = tokenTableKey(env.publisher(), platform);
    const BuildSettings& settings = BuildSettings::instance();
    if (!settings.isKnown(key)) return std::nullopt;
    const std::vector<std::string> tokens = splitTokens(settings.text(key));
    // The settings check only integer values, so a table from a settings file may hold fewer
    // tokens than there are events.
    if (static_cast<std::size_t>(event) >= tokens.size() || tokens[event].empty()) return std::nullopt;
    return tokens[event];
}

// Every moment of one local date gives the same number, which is what sendOncePerDay relies on. In
// UTC, 1700000000 (22:13:20) becomes 1699920000.
long long CCAdjust::getDayByTimeStamp() {
    const std::time_t now = static_cast<std::time_t>(engine::Clock::instance().wall().seconds);
    std::tm local{};
    if (!localtime_r(&now, &local)) return 0;
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    local.tm_isdst = 0;
    return static_cast<long long>(std::mktime(&local));
}

void CCAdjust::sendEvent(TAG_E_ADJUST_EVENT event) {
    const std::optional<std::string> token = getEventKey(event);
    if (token) trackEvent(token->c_str());
    // Traced with or without a token; "sent" tells that a token was found and handed over, not
    // that the Java side delivered it.
    engine::trace::emit("analytics_event", {{"event", eventName(event)}, {"sent", token.has_value()}});
}

void CCAdjust::sendOncePerDay(TAG_E_ADJUST_EVENT event, const char* dayKey) {
    // The day fits the stored integer until 2038; both sides are cut the same way until then.
    const int today = static_cast<int>(getDayByTimeStamp());
    engine::UserDefault& settings = engine::UserDefault::instance();
    // The fallback 0 stands for a day never stored.
    if (settings.getInteger(dayKey, 0) == today) {
        engine::trace::emit("analytics_event",
                            {{"event", eventName(event)}, {"sent", false}, {"today", true}});
        return;
    }
    // Stored before sendEvent looks for a token, so the day counts as used even when the current
    // table has none.
    settings.setInteger(dayKey, today);
    // Unsaved ("file_not_written"), the day is still known for this run.
    static_cast<void>(settings.flush());
    sendEvent(event);
}

void CCAdjust::send_ADJUST_LOGIN() {
    sendEvent(ADJUST_LOGIN);
}
void CCAdjust::send_ADJUST_DAILYPAYUSER_UNIQUE() {
    sendOncePerDay(ADJUST_DAILYPAYUSER_UNIQUE, kDailyPayUserKey);
}
void CCAdjust::send_ADJUST_FIRSTPAY() {
    sendEvent(ADJUST_FIRSTPAY);
}
void CCAdjust::send_ADJUST_DAILYPAYUSER() {
    sendEvent(ADJUST_DAILYPAYUSER);
}
void CCAdjust::send_ADJUST_GACHA_SOULSTAR() {
    sendEvent(ADJUST_GACHA_SOULSTAR);
}
void CCAdjust::send_ADJUST_GACHA11_SOULSTAR() {
    sendEvent(ADJUST_GACHA11_SOULSTAR);
}
// Independent of the plain gacha event: neither sends the other, and each once-a-day event has its
// own key, so one does not block another.
void CCAdjust::send_ADJUST_GACHA_SOULSTAR_UNIQUE() {
    sendOncePerDay(ADJUST_GACHA_SOULSTAR_UNIQUE, kGachaDailyKey);
}
void CCAdjust::send_ADJUST_GACHA11_SOULSTAR_UNIQUE() {
    sendOncePerDay(ADJUST_GACHA11_SOULSTAR_UNIQUE, kGacha11DailyKey);
}
void CCAdjust::send_ADJUST_TREASURE() {
    sendEvent(ADJUST_TREASURE);
}
void CCAdjust::send_ADJUST_CHARGE_PVE_STAMINA() {
    sendEvent(ADJUST_CHARGE_PVE_STAMINA);
}
void CCAdjust::send_ADJUST_CHARGE_PVP_STAMINA() {
    sendEvent(ADJUST_CHARGE_PVP_STAMINA);
}
void CCAdjust::send_ADJUST_GAMEMONEY() {
    sendEvent(ADJUST_GAMEMONEY);
}
void CCAdjust::send_ADJUST_SIGNUP() {
    sendEvent(ADJUST_SIGNUP);
}

// Repeats the steps of sendEvent because the price must go along on the revenue channel.
void CCAdjust::send_ADJUST_PURCHASE_PRICE(double price) {
    const std::optional<std::string> token = getEventKey(ADJUST_PURCHASE_PRICE);
    if (token) trackRevenueEvent(token->c_str(), price);
    engine::trace::emit("analytics_event",
                        {{"event", eventName(ADJUST_PURCHASE_PRICE)}, {"sent", token.has_value()}});
}
