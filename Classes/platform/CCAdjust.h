#pragma once
// Analytics events for the Java part's Adjust SDK. Each event of TAG_E_ADJUST_EVENT has a send
// operation; it sends the event's token on channel 44 (a revenue event on 45 with the price). The
// tokens come from a table of 14 per pair of publisher and store platform; the tables are build
// settings (BuildSettings keys "adjust_tokens_<publisher>_<platform>", 14 comma-separated tokens in
// the order of the events), so a deployment sets its own account's tokens. With no table for the
// current pair, or an empty token, nothing is sent.
//
// Three events are sent at most once per local day: the day (local midnight, see
// getDayByTimeStamp) is kept in the engine's stored settings under the event's key and the event
// is skipped while the stored day equals today.
//
// Each send operation traces "analytics_event" (event, sent). GL thread only.

#include <optional>
#include <string>

#include "engine/Ref.h"

enum TAG_E_ADJUST_EVENT {
    ADJUST_LOGIN = 0,
    ADJUST_DAILYPAYUSER_UNIQUE,
    ADJUST_FIRSTPAY,
    ADJUST_DAILYPAYUSER,
    ADJUST_GACHA_SOULSTAR,
    ADJUST_GACHA11_SOULSTAR,
    ADJUST_GACHA_SOULSTAR_UNIQUE,
    ADJUST_GACHA11_SOULSTAR_UNIQUE,
    ADJUST_TREASURE,
    ADJUST_CHARGE_PVE_STAMINA,
    ADJUST_CHARGE_PVP_STAMINA,
    ADJUST_GAMEMONEY,
    ADJUST_SIGNUP,
    ADJUST_PURCHASE_PRICE,
    ADJUST_EVENT_COUNT
};

class CCAdjust : public engine::Ref {
 public:
    // Stored-settings keys of the once-a-day events.
    static constexpr const char* kDailyPayUserKey = "nAdjustDPU";
    static constexpr const char* kGachaDailyKey = "nDGACHAU";
    static constexpr const char* kGacha11DailyKey = "nDGACHA11U";

    static CCAdjust* shareds_psharedAdjust();

    // Channel 44.
    void trackEvent(const char* token);
    // Channel 45 with a = price cut to an integer.
    void trackRevenueEvent(const char* token, double price);

    // The event's token for the current publisher (PlatformEnv) and store platform (the Java
    // sender's answer to channel 8); none when there is no table for the pair or no token there.
    std::optional<std::string> getEventKey(TAG_E_ADJUST_EVENT event) const;
    // The settings key of the token table of a pair (whether or not such a table exists).
    static std::string tokenTableKey(int publisher, int platform);

    // Today's local midnight as seconds since the epoch: the engine clock's wall time in local time
    // (the process time zone) with hours, minutes and seconds set to 0 and daylight saving off.
    static long long getDayByTimeStamp();

    void send_ADJUST_LOGIN();
    void send_ADJUST_DAILYPAYUSER_UNIQUE();
    void send_ADJUST_FIRSTPAY();
    void send_ADJUST_DAILYPAYUSER();
    void send_ADJUST_GACHA_SOULSTAR();
    void send_ADJUST_GACHA11_SOULSTAR();
    void send_ADJUST_GACHA_SOULSTAR_UNIQUE();
    void send_ADJUST_GACHA11_SOULSTAR_UNIQUE();
    void send_ADJUST_TREASURE();
    void send_ADJUST_CHARGE_PVE_STAMINA();
    void send_ADJUST_CHARGE_PVP_STAMINA();
    void send_ADJUST_GAMEMONEY();
    void send_ADJUST_SIGNUP();
    void send_ADJUST_PURCHASE_PRICE(double price);

    // The event's name ("ADJUST_LOGIN", ...); "" outside the table.
    static const char* eventName(TAG_E_ADJUST_EVENT event);

 private:
    CCAdjust() = default;
    ~CCAdjust() override = default;

    void sendEvent(TAG_E_ADJUST_EVENT event);
    void sendOncePerDay(TAG_E_ADJUST_EVENT event, const char* dayKey);
};
