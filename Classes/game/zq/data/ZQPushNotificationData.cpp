/*
 * Turns the notification types of the XML file into due times, then hands each due notification to
 * the platform or records it in m_mapPending. checkPNs settles the time first, moves it past now
 * by whole periods, applies the only-one rule and finally schedules or records under the id from
 * notificationId. deletePNs builds the same id to undo both. The records live in memory and are
 * emptied by a reload.
 */
#include "game/zq/data/ZQPushNotificationData.h"

#include <limits>

#include "engine/Trace.h"
#include "game/zq/data/DataTableFiles.h"
#include "game/zq/data/MasterTableXml.h"
#include "platform/CCPNS.h"
#include "platform/Timer.h"

namespace {

using X = MasterTableXml;

// Limits a 64-bit count of seconds instead of letting it wrap: 3,000,000,000 becomes
// 2,147,483,647.
std::int32_t clampToInt(std::int64_t value) {
    if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

_ST_PNSTYPEINFO readType(pugi::xml_node row) {
    _ST_PNSTYPEINFO type;
    type.type = X::integer(row, "type");
    // Not read from the file. It distinguishes a real row from the default record that
    // getPNsTypeInfo returns for an unknown type, which checkPNs rejects.
    type.enabled = 1;
    type.onlyOne = static_cast<std::uint8_t>(X::integer(row, "onlyOne"));
    type.start = X::text(row, "strStart");
    const std::string period = X::text(row, "strPeriod");
    type.period = period.empty() ? 0 : clampToInt(Timer::convertSecond(period));
    type.name = X::text(row, "strName");
    type.ticker = X::text(row, "strTicker");
    type.title = X::text(row, "strTitle");
    type.message = X::text(row, "strMessage");
    return type;
}

}  // namespace

ZQPushNotificationData::ZQPushNotificationData() = default;
ZQPushNotificationData::~ZQPushNotificationData() = default;

void ZQPushNotificationData::initXmlData() {
    m_vecTypes.clear();
    m_mapPending.clear();
    auto document = X::open(DataTableFiles::kPushNotification);
    X::forEachRow(X::element(document.get(), "ROOT"),
                  [&](pugi::xml_node row) { m_vecTypes.push_back(readType(row)); });
    DataTableFiles::reportLoaded("push_notification", DataTableFiles::kPushNotification, m_vecTypes.size());
}

_ST_PNSTYPEINFO ZQPushNotificationData::getPNsTypeInfo(int type) const {
    // The position in the file selects the row, type 1 being index 0; the row's own "type"
    // attribute is not compared.
    if (type < 1 || static_cast<std::size_t>(type) > m_vecTypes.size()) return _ST_PNSTYPEINFO();
    return m_vecTypes[static_cast<std::size_t>(type) - 1];
}

std::optional<_ST_PNSINFO> ZQPushNotificationData::getPNsInfo(int id) const {
    auto it = m_mapPending.find(id);
    if (it == m_mapPending.end()) return std::nullopt;
    return it->second;
}

int ZQPushNotificationData::notificationId(int type, int sub) {
    // Computed in 64 bits so that a large type cannot overflow before the range test: type 3 with
    // sub 25 gives 3,000,025, while type 2148 exceeds the int range and gives 0. A sub of
    // 1,000,000 or more would share ids with the next type.
    const std::int64_t id = static_cast<std::int64_t>(sub) + static_cast<std::int64_t>(type) * kIdsPerType;
    if (id <= 0 || id > std::numeric_limits<std::int32_t>::max()) return 0;
    return static_cast<int>(id);
}

int ZQPushNotificationData::checkPNs(int type, int sub, int delay, int period, bool schedule) {
    const _ST_PNSTYPEINFO info = getPNsTypeInfo(type);
    if (!info.enabled) return 0;
    const Timer::Time now = Timer::getCurTime();

    Timer::Time t = 0;
    if (delay != 0) {
        // Looks at the argument alone, because the type's own period is filled in further down. A
        // negative delay with a period is allowed, as the time is moved forward below.
        if (period == 0 && delay < 0) return 0;
        t = now + delay;
    } else {
        if (info.start.empty()) return 0;
        t = Timer::makeTime(info.start);
    }
    if (t <= 0) return 0;

    if (period == 0) period = info.period;
    const int id = notificationId(type, sub);
    if (id == 0) return 0;
    // Whole periods at once: a start far in the past with a short period must not loop long.
    if (period > 0 && t < now) t += (now - t + period - 1) / period * period;

    // An only-one type gets its record here even when it is going to be scheduled, so a second
    // identical call is refused. With a record at 1000, a new time of 900 or 1000 returns 0 and
    // 1200 moves it.
    if (info.onlyOne) {
        auto pending = m_mapPending.find(id);
        if (pending == m_mapPending.end()) {
            if (now >= t) return 0;
            m_mapPending[id] = _ST_PNSINFO{type, sub, t, 1};
        } else {
            if (now >= t || pending->second.time >= t) return 0;
            pending->second.time = t;
        }
    } else if (now >= t) {
        return 0;
    }

    if (schedule) {
        // Every path to this point has returned when now >= t, so the delay passed on is at least
        // one second.
        CCPNS::sharedPNS()->add(id, clampToInt(t - now), info.ticker.c_str(), info.title.c_str(),
                                info.message.c_str());
    } else {
        m_mapPending[id] = _ST_PNSINFO{type, sub, t, 1};
    }
    engine::trace::emit("local_notification_due",
                        {{"id", id}, {"type", type}, {"at", t}, {"in", t - now}, {"scheduled", schedule}});
    return id;
}

void ZQPushNotificationData::deletePNs(int type, int sub) {
    const int id = notificationId(type, sub);
    CCPNS::sharedPNS()->remove(id);
    // The record has to go as well: for an only-one type, checkPNs would otherwise refuse any time
    // not later than the cancelled one.
    m_mapPending.erase(id);
}
