#pragma once
// The local notification types (localised "PushNotification.xml": under "ROOT" one row per type,
// type n at position n - 1) and the notifications this run has scheduled or recorded.
//
// A notification's id is its sub id + its type × 1,000,000. A type that the file does not have is
// not enabled: asking for it schedules nothing. Times are seconds since the epoch from the
// engine's clock (Timer::getCurTime); a type's start time is a local clock time, read in the
// process's time zone. GL thread only.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// One notification type.
struct _ST_PNSTYPEINFO {
    std::int32_t type = 0;     // "type"
    std::uint8_t enabled = 0;  // 1 for every row of the file
    std::uint8_t onlyOne = 0;  // "onlyOne": at most one pending, moved only later
    std::string start;         // "strStart", "hours:minutes:seconds" (empty: none)
    std::int32_t period = 0;   // "strPeriod" in seconds (0: none)
    std::string name;          // "strName"
    std::string ticker;        // "strTicker"
    std::string title;         // "strTitle"
    std::string message;       // "strMessage"
};

// One scheduled or recorded notification.
struct _ST_PNSINFO {
    std::int32_t type = 0;
    std::int32_t sub = 0;
    std::int64_t time = 0;  // seconds since the epoch
    std::uint8_t flag = 0;
};

class ZQPushNotificationData {
 public:
    static constexpr int kIdsPerType = 1000000;

    ZQPushNotificationData();
    virtual ~ZQPushNotificationData();

    // Empties both tables and reads the file (an unreadable file leaves no types).
    void initXmlData();

    // A copy of the type's record (types are 1 to the number of rows); a record that is not
    // enabled for any other type.
    _ST_PNSTYPEINFO getPNsTypeInfo(int type) const;
    // The recorded notification of id, if any.
    std::optional<_ST_PNSINFO> getPNsInfo(int id) const;

    // Works out when the notification sub of type is due: delay seconds from now, or (delay 0)
    // the type's start time today, moved on by the period (period, or the type's when 0) until it
    // is not in the past. Nothing is due for a type that is not enabled, a negative delay without
    // a period, a delay of 0 without a start time, or a time already past; an only-one type is
    // only ever moved to a later time. When due, schedule hands it to the platform (CCPNS::add)
    // and otherwise records it. Returns the notification id, or 0 when nothing is due.
    int checkPNs(int type, int sub, int delay, int period, bool schedule);
    // Cancels notification sub of type on the platform and forgets its record, so it can be
    // scheduled again.
    void deletePNs(int type, int sub);

    // The notification id of sub and type; 0 when it does not fit an id.
    static int notificationId(int type, int sub);

 private:
    std::vector<_ST_PNSTYPEINFO> m_vecTypes;
    std::map<int, _ST_PNSINFO> m_mapPending;
};
