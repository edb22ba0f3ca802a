#pragma once
// What the ranking zone's two screens decide from plain values: the ranking week shown, the cool
// time left of the ranking map, its countdown text, whether an entry is refused, free or must be
// bought, and the rows of a rank reply with the total list's paging. The screens draw and send;
// these hold the rules so that each is decided in one place. Local dates use the process time
// zone. GL thread only (as the screens are), though nothing here touches the engine.

#include <cstdint>
#include <string>
#include <vector>

#include <json/value.h>

#include "game/zq/data/MapProgressRecords.h"

// One rank entry.
struct _ST_RANKINFO {
    std::int32_t rank = 0;
    std::int32_t playerUniqueNumber = 0;  // "slPlayerUniqueNumber"
    std::string nickName;                 // "wstrNickName"
    std::int32_t leaderCardId = 0;        // "slLeaderAvatarXmlUnique"
    std::int32_t score = 0;               // "slScore"
    std::int32_t level = 0;               // of "slExp"
};

class RankingZoneRules {
 public:
    // The total list asks for one row more than it shows, to learn whether a next page exists.
    static constexpr int kPageRows = 100;
    static constexpr int kAskedRows = kPageRows + 1;
    // The soul-star price row of the paid cool-time reset.
    static constexpr int kResetPriceId = 23;

    // The ranking week holding the local day of now: from the Monday after the last Sunday
    // strictly before today (a Sunday goes back a whole week) to the Sunday six days later.
    // Months run 1 to 12. All zero when now has no local date.
    struct Week {
        int startMonth = 0;
        int startDay = 0;
        int endMonth = 0;
        int endDay = 0;
    };
    static Week weekOf(std::int64_t now);
    // format (a string-table text) filled through the checked formatter with the week's start
    // month and day and end month and day.
    static std::string weekText(const std::string& format, std::int64_t now);

    // Seconds of cool time left on mapId at now: from the first entry of the map whose wait end
    // lies after now; 0 when none does.
    static std::int64_t coolTimeLeft(const std::vector<_ST_MAPUSED>& waits, int mapId, std::int64_t now);

    // "%02d:%02d:%02d" of hours, minutes and seconds; 0 for a negative count.
    static std::string countdownText(std::int64_t seconds);

    // Every entry of mapId ends its wait at now (the cool time is over or bought off); the others
    // stay as they are. A map without an entry stays without one.
    static std::vector<_ST_MAPUSED> withWaitOver(std::vector<_ST_MAPUSED> waits, int mapId, std::int64_t now);

    enum class Entry {
        LevelRefused,  // the level is outside the map's window
        Free,          // on to the reinforcement choice
        CoolTime,      // the cool time runs: its paid reset is offered
    };
    // A maximum below 0 means the map has none.
    static Entry enter(int level, int minimumLevel, int maximumLevel, bool entryFree);

    // The rows of a rank array: each non-null object in order, numbered firstRank, firstRank + 1,
    // ... among the rows taken; levelOfExp turns "slExp" into the level shown.
    template <class LevelOfExp>
    static std::vector<_ST_RANKINFO> rowsOf(const Json::Value& array, int firstRank, LevelOfExp levelOfExp) {
        std::vector<_ST_RANKINFO> rows;
        if (!array.isArray()) return rows;
        for (const Json::Value& element : array) {
            if (!element.isObject()) continue;
            _ST_RANKINFO row = rowOf(element);
            row.rank = firstRank + static_cast<int>(rows.size());
            row.level = levelOfExp(expOf(element));
            rows.push_back(row);
        }
        return rows;
    }

    // The total list: a reply of kPageRows rows or more has a next page, and shows kPageRows.
    static bool hasNextPage(std::size_t rowsCame) { return rowsCame >= static_cast<std::size_t>(kPageRows); }
    static int shownRows(std::size_t rowsCame);

 private:
    static _ST_RANKINFO rowOf(const Json::Value& element);
    static int expOf(const Json::Value& element);
};
