#pragma once
// The world map's social side, free of the engine so it can be tested as tables: where the
// player's social-network friends stand on the map and their shared ranks, how many icons a zone
// shows, the ranking popup's categories, tabs and row numbering, the reward tables' row counts
// and the reset countdown's text.

#include <cstdint>
#include <string>
#include <vector>

#include <json/value.h>

#include "game/zq/data/SocialRecords.h"

class TiXmlElement;

// One friend standing on the map.
struct _ST_SNSFRIENDONMAP {
    std::string userId;       // "sl64UID"
    std::string nickname;     // the social friend record's
    std::string pictureUrl;   // the social friend record's
    std::int32_t playerUniqueNumber = 0;
    std::int32_t mapId = 0;   // "slMapXmlUnique": the friend's furthest map
    std::int32_t rank = 0;
};

// One row of the ranking popup.
struct _ST_SNSFRIENDRANKING {
    std::string userId;       // "wstrUserUID"
    std::string displayName;
    std::string pictureUrl;   // "wstrUserURL"
    std::int32_t rank = 0;
    std::int32_t rankValue = 0;  // "slRankData"
    std::string descriptions[3];
    std::int32_t playerUniqueNumber = 0;
    std::int32_t exp = 0;
    std::string nickname;
    std::int32_t cardId = 0;
    std::int32_t cardExp = 0;
    std::uint8_t cardOverLevel = 0;
    std::uint8_t skillOverLevel = 0;
};

namespace worldmapranking {

// ---- Friends on the map

// The friends of list ("aSNSFriendMapList", highest map first) who are the player's social
// friends, in reply order, ranked by map: friends on one map share a rank, and the player's own
// place (only once a map is cleared, highestCleared > 0) takes an ordinal without an icon, so
// friends on 30, 30, 20 around a player on 25 rank 1, 1, 4. A friend listed twice among the
// social friends is placed twice, as the list says.
std::vector<_ST_SNSFRIENDONMAP> placeFriends(const Json::Value& list, const std::vector<_ST_SNSFRIENDONGAME>& social,
                                             int highestCleared);

// A zone's folding icons: at most kMostIcons friends, and the closing slot after them when more
// than one stands there (-1: none).
constexpr int kMostIcons = 3;
int shownIcons(int friendsInZone);
int closingSlot(int friendsInZone);

// ---- The ranking popup's categories

// kind (0 to 5) × 100 + period (0 to 2) × 10 + sub-period (0 to 2).
struct Category {
    int kind = 0;
    int period = 0;
    int subPeriod = 0;
    int code() const { return kind * 100 + period * 10 + subPeriod; }
    bool operator==(const Category& other) const {
        return kind == other.kind && period == other.period && subPeriod == other.subPeriod;
    }
};

// The tabs of the popup's group 21000; kCloseTab closes it.
constexpr int kFirstTab = 105;
constexpr int kCloseTab = 116;
constexpr int kLastTab = 119;
// The reward tables' categories.
constexpr int kWeekRewards = 511;
constexpr int kDayRewards = 522;

// The category tab moves to from current; false (current unchanged) for the close tab and ids
// that are no tab.
bool applyTab(Category& category, int tab);
// The reset countdown runs on a running period: period not 0, sub-period 0.
bool countdownRuns(const Category& category);
// The countdown's label and picture show unless the period is 0 or the sub-period 1 or 2.
bool countdownShows(const Category& category);

struct TabState {
    int tab = 0;
    bool visible = true;
    bool selected = false;
};
// Every tab's state (105 to 115 and 117 to 119) for category.
std::vector<TabState> tabStates(const Category& category);

// Sorts rows by value, highest first (equal values keep their order), and numbers them: a row
// whose value equals the one before shares its rank, any other takes its place (1, 2, 2, 4).
void numberRows(std::vector<_ST_SNSFRIENDRANKING>& rows);

// What label 303 of a row says for code.
enum class Description {
    None,
    ClearedMaps,       // "strRankingDescription1" of (map d1's name, d1 - 4; 0 when d1 < 1)
    ClearedMapsSpan,   // "strRankingDescription1" of (map d2's name, d2 - d1)
    Count,             // "strRankingDescription2_2" of d1
    Achievements,      // "strRankingDescription3_2" of d1
    AchievementsSpan,  // "strRankingDescription3_2" of d2 - d1
    Pvp,               // "strRankingDescription4" of (d1 + d2, d1, d2, d3)
};
Description descriptionOf(int code);
// The player's own values (descriptions 1 to 3) in the reply's "myinfo" for code; none for codes
// without own values.
std::vector<const char*> ownValueKeys(int code);
// Codes whose own row shows the PVP party's leader rather than the campaign party's.
bool usesPvpParty(int code);

// The display name of a reply row: guest rows (login type 0, or none given) are guests; rows
// whose picture is open or who are social friends show their user name unless it is absent or
// "NONAME"; the hidden rows of social sign-ins (login types 1 and 3) are secret; any other row
// has no display name.
enum class NameShown { Guest, UserName, Secret, Nothing };
NameShown nameShown(const Json::Value& row, bool socialFriend);

// ---- Reward tables ("ZQ_RankingReward" with "count" and its "reward" rows)

// The rows shown: its "count", but never more than the "reward" rows it holds (0 for none).
int rewardRows(const TiXmlElement* root);
// The row-th "reward" child; null outside the table.
const TiXmlElement* rewardRow(const TiXmlElement* root, int row);

// ---- The reset countdown

// "<days> <hours> <minutes>" of seconds through the three formats (each given its number).
std::string countdownText(std::int64_t seconds, const std::string& dayFormat, const std::string& hourFormat,
                          const std::string& minuteFormat);

}  // namespace worldmapranking
