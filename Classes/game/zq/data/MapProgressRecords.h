#pragma once
// The player's progress on the campaign maps as the map replies report it, kept in the profile
// (ZQUserCommonData) and read by the map table when it works out which maps can be played. Plain
// value records; a new record is all zero. Times are seconds since the epoch, converted from the
// replies' date-time texts.

#include <cstdint>

// One cleared map.
struct _ST_MAPCLEAR {
    std::int32_t mapId = 0;               // "slMapXmlUnique"
    std::int16_t clearCount = 0;          // "ssMapClearCount"
    std::uint8_t perfectRewardTaken = 0;  // "ucMapPerfectReward"
};

// A map that cannot be entered again until its wait ends.
struct _ST_MAPUSED {
    std::int32_t mapId = 0;        // "slMapXmlID"
    std::int64_t waitEndTime = 0;  // "dtMapUseWaitEndDate"
};

// One event period of a map; a map may have several.
struct _ST_EVENTMAP {
    std::int32_t mapId = 0;      // "slMapXmlUnique"
    std::int32_t bonusType = 0;  // "ssBonusType"
    std::int64_t startTime = 0;  // "dtStartDate"
    std::int64_t endTime = 0;    // "dtEndDate"
};

// A timed map and its opening schedule.
struct _ST_SPECIALMAP {
    std::int32_t mapId = 0;          // "slMapXmlUnique"
    std::int64_t startTime = 0;      // "dtStartDate"
    std::int64_t endTime = 0;        // "dtEndDate"
    std::int32_t durationHours = 0;  // "slDurationHour"
    std::int32_t nextOpenHours = 0;  // "slNextOpenHour"
    std::int32_t enabled = 0;        // "ucEnable"
};
