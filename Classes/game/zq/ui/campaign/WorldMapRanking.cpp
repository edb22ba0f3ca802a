/*
 * Holds the rules behind the world map's friend icons and the friend ranking's tabs, rows and
 * rewards, as functions over values handed in. For the tabs, applyTab turns a pressed tab number
 * into a Category, and tabStates and the two countdown functions derive from it what is shown. A
 * separate numeric code picks the description and the reply keys of the player's own values.
 * Friend ranks are worked out in two ways: placeFriends follows the order of the reply, while
 * numberRows sorts first.
 */
#include "game/zq/ui/campaign/WorldMapRanking.h"

#include <algorithm>

#include <tinyxml.h>

#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "uicontrol/LayoutElement.h"

namespace worldmapranking {

std::vector<_ST_SNSFRIENDONMAP> placeFriends(const Json::Value& list, const std::vector<_ST_SNSFRIENDONGAME>& social,
                                             int highestCleared) {
    std::vector<_ST_SNSFRIENDONMAP> placed;
    const Json::Value& elements = JsonRead::array(list);
    // The player stands among the friends only once a map is cleared.
    bool playerPlaced = highestCleared <= 0;
    // ordinal counts the places taken, the player's included, while rank moves only when the map
    // changes, so equals share a rank. The list must come with the highest map first. With the
    // player at map 20 and friends at 30, 20 and 10, the friends rank 1, 2 and 4, because the
    // player shares rank 2 and takes up a place.
    int ordinal = 1;
    int rank = 0;
    int previousMap = 0;
    for (const Json::Value& element : elements) {
        if (!element.isObject()) continue;
        const std::string userId = JsonRead::text(element, "sl64UID");
        // An entry whose user is not in social is passed over without taking a place, so the ranks
        // run among known friends only.
        for (const _ST_SNSFRIENDONGAME& person : social) {
            if (person.userId != userId) continue;
            const int map = JsonRead::integer(element, "slMapXmlUnique");
            // The player goes in ahead of the first friend who is level or behind. No record is
            // made for the player; only the later ranks shift.
            if (!playerPlaced && map <= highestCleared) {
                playerPlaced = true;
                if (highestCleared != previousMap) rank = ordinal;
                ++ordinal;
                previousMap = highestCleared;
            }
            if (map != previousMap) rank = ordinal;
            _ST_SNSFRIENDONMAP record;
            record.userId = userId;
            record.nickname = person.nickname;
            record.pictureUrl = person.profileImageUrl;
            record.playerUniqueNumber = JsonRead::integer(element, "slPlayerUniqueNumber");
            record.mapId = map;
            record.rank = rank;
            placed.push_back(std::move(record));
            ++ordinal;
            previousMap = map;
        }
    }
    return placed;
}

int shownIcons(int friendsInZone) {
    return std::clamp(friendsInZone, 0, kMostIcons);
}

int closingSlot(int friendsInZone) {
    // The slot just after the last icon shown, so two friends give 2. With fewer than two there is
    // no closing slot, and -1 says so.
    return friendsInZone >= 2 ? shownIcons(friendsInZone) : -1;
}

bool applyTab(Category& category, int tab) {
    // Changes are made on a copy, so an unknown tab leaves category as it was.
    Category next = category;
    switch (tab) {
        case 105:
        case 106:
        case 107:
            next = {tab - 105, 0, 0};
            break;
        case 108:
        case 109:
            // Kinds 3 and 4 start at period 1, because tabStates hides tab 110, the one for period
            // 0, from them.
            next = {tab - 105, 1, 0};
            break;
        case 110:
        case 111:
        case 112:
            next.period = tab - 110;
            // The sub-period goes back to 0 because the choices differ by period: tabStates hides
            // tab 115 in period 1 and tab 114 in period 2, so an old choice could point at a
            // hidden tab.
            next.subPeriod = 0;
            break;
        case 113:
        case 114:
        case 115:
            next.subPeriod = tab - 113;
            break;
        case 117:
            // Opens the rewards with the same period and sub-period that tab 118 sets, so 118 is
            // the one marked at first.
            next = {5, 2, 2};
            break;
        case 118:
            next.period = 2;
            next.subPeriod = 2;
            break;
        case 119:
            next.period = 1;
            next.subPeriod = 1;
            break;
        default:
            return false;
    }
    category = next;
    return true;
}

bool countdownRuns(const Category& category) {
    return category.period != 0 && category.subPeriod == 0;
}

bool countdownShows(const Category& category) {
    // For the sub-periods applyTab can set, 0 to 2, this agrees with countdownRuns. Another value
    // would show the countdown without running it.
    return category.period != 0 && category.subPeriod != 1 && category.subPeriod != 2;
}

std::vector<TabState> tabStates(const Category& c) {
    std::vector<TabState> states;
    const bool rewards = c.kind == 5;
    // Each state holds the tab, whether it is shown and whether it is the chosen one. For kind 3,
    // period 1, sub-period 0, tabs 108, 111 and 113 are chosen, and 110 and 115 are hidden.
    for (int tab = 105; tab <= 109; ++tab) states.push_back({tab, true, c.kind + 105 == tab});
    for (int tab = 110; tab <= 112; ++tab) {
        bool hidden = rewards;
        if (tab == 112 && (c.kind == 0 || c.kind == 2)) hidden = true;
        if (tab == 110 && (c.kind == 3 || c.kind == 4)) hidden = true;
        if (tab != 110 && c.kind == 1) hidden = true;
        states.push_back({tab, !hidden, c.period + 110 == tab});
    }
    for (int tab = 113; tab <= 115; ++tab) {
        bool hidden = rewards || c.period == 0 || c.kind == 1;
        if (tab == 115 && c.period == 1) hidden = true;
        if (tab == 114 && c.period == 2) hidden = true;
        states.push_back({tab, !hidden, c.subPeriod + 113 == tab});
    }
    states.push_back({117, true, rewards});
    states.push_back({118, rewards, c.period == 2});
    // The chosen flag is worked out for hidden tabs too, so outside the rewards 119 can be chosen
    // without being shown. Callers need both flags.
    states.push_back({119, rewards, c.period == 1});
    return states;
}

void numberRows(std::vector<_ST_SNSFRIENDRANKING>& rows) {
    // The stable sort keeps rows of equal value in the order they came.
    std::stable_sort(rows.begin(), rows.end(), [](const _ST_SNSFRIENDRANKING& a, const _ST_SNSFRIENDRANKING& b) {
        return a.rankValue > b.rankValue;
    });
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const bool shared = i > 0 && rows[i].rankValue == rows[i - 1].rankValue;
        // Equal values share a rank and the next value skips ahead: 50, 40, 40, 30 become 1, 2, 2,
        // 4.
        rows[i].rank = shared ? rows[i - 1].rank : static_cast<std::int32_t>(i + 1);
    }
}

Description descriptionOf(int code) {
    switch (code) {
        case 0:
            return Description::ClearedMaps;
        case 10:
        case 11:
            return Description::ClearedMapsSpan;
        case 100:
            return Description::Count;
        case 200:
            return Description::Achievements;
        case 210:
        case 211:
            return Description::AchievementsSpan;
        case 300:
        case 310:
        case 311:
        case 320:
        case 322:
        case 400:
        case 410:
        case 411:
        case 420:
        case 422:
            return Description::Pvp;
        default:
            return Description::None;
    }
}

std::vector<const char*> ownValueKeys(int code) {
    // The number of keys tells how to read them: one is a running total, two are the start and end
    // of a week, three are wins, losses and points in that order. Code 100 has a description but
    // no keys, so callers must cope with an empty list.
    switch (code) {
        case 0:
            return {"slClearMapAccrue"};
        case 10:
            return {"slClearMapWeekStart_ThisWeek", "slClearMapWeekEnd_ThisWeek"};
        case 11:
            return {"slClearMapWeekStart_PreWeek", "slClearMapWeekEnd_PreWeek"};
        case 200:
            return {"slAchievementAccrue"};
        case 210:
            return {"slAchievementStart_ThisWeek", "slAchievementEnd_ThisWeek"};
        case 211:
            return {"slAchievementStart_PreWeek", "slAchievementEnd_PreWeek"};
        case 300:
        case 400:
            return {"slPVPPlayerWin_Accrue", "slPVPPlayerLose_Accrue", "slPVPPlayerPoint_Accrue"};
        case 310:
        case 410:
            return {"slPVPPlayerWin_ThisWeek", "slPVPPlayerLose_ThisWeek", "slPVPPlayerPoint_ThisWeek"};
        case 311:
        case 411:
        case kWeekRewards:
            return {"slPVPPlayerWin_PreWeek", "slPVPPlayerLose_PreWeek", "slPVPPlayerPoint_PreWeek"};
        case 320:
        case 322:
        case 420:
        case 422:
        case kDayRewards:
            return {"slPVPPlayerWin_Day", "slPVPPlayerLose_Day", "slPVPPlayerPoint_Day"};
        default:
            return {};
    }
}

bool usesPvpParty(int code) {
    // The reward codes are named here because descriptionOf does not list them, though their own
    // values use PVP keys.
    return descriptionOf(code) == Description::Pvp || code == kWeekRewards || code == kDayRewards;
}

NameShown nameShown(const Json::Value& row, bool socialFriend) {
    const int loginType = JsonRead::int16(row, "ssLoginType");
    // Guests are settled first, so an open picture or a friendship does not bring out a name for
    // them.
    if (loginType == 0) return NameShown::Guest;
    if (JsonRead::integer(row, "ucUserPictureOpen") == 1 || socialFriend) {
        const std::string name = JsonRead::text(row, "wstrUserName");
        // Once the name may be shown, a missing one or "NONAME" gives Nothing; Secret is kept for
        // closed profiles of login types 1 and 3.
        return JsonRead::has(row, "wstrUserName") && name != "NONAME" ? NameShown::UserName : NameShown::Nothing;
    }
    return loginType == 1 || loginType == 3 ? NameShown::Secret : NameShown::Nothing;
}

int rewardRows(const TiXmlElement* root) {
    if (!root) return 0;
    int children = 0;
    for (const TiXmlElement* reward = root->FirstChildElement("reward"); reward;
         reward = reward->NextSiblingElement("reward"))
        ++children;
    // The file's count is held to the rewards really there, so each row below the result has an
    // element in rewardRow. A count of 10 over 7 rewards gives 7.
    return std::clamp(layout::integer(root, "count", 0), 0, children);
}

const TiXmlElement* rewardRow(const TiXmlElement* root, int row) {
    if (!root || row < 0) return nullptr;
    const TiXmlElement* reward = root->FirstChildElement("reward");
    // Walks from the first reward on each call and ends with null when row lies past the last one.
    for (int i = 0; reward && i < row; ++i) reward = reward->NextSiblingElement("reward");
    return reward;
}

std::string countdownText(std::int64_t seconds, const std::string& dayFormat, const std::string& hourFormat,
                          const std::string& minuteFormat) {
    if (seconds < 0) seconds = 0;
    // 93784 seconds give 1 day, 2 hours and 3 minutes. The 4 seconds left are dropped, so the last
    // minute reads as all zeros.
    const long long days = seconds / 86400;
    const long long hours = seconds / 3600 % 24;
    const long long minutes = seconds / 60 % 60;
    // Each part is formatted with its own text before joining, so a translated format deals with a
    // single number and the order stays days, hours, minutes.
    return SafeFormat::format("%s %s %s", SafeFormat::format(dayFormat, days), SafeFormat::format(hourFormat, hours),
                              SafeFormat::format(minuteFormat, minutes));
}

}  // namespace worldmapranking
