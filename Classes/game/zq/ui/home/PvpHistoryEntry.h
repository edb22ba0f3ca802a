#pragma once
// One entry of the PVP opponent history (who fought the player while away), as the home screen
// lists it, and the pure rules the home screen applies to its texts and cells.

#include <cstdint>
#include <functional>
#include <string>

#include <json/value.h>

#include "game/zq/data/PvpRecords.h"

struct _ST_PVP_HISTORY {
    _ST_PVP_ENEMY enemy;
    int pvpType = 0;     // "ssPVPType": 1 or 2 single combat, 3 or 4 tournament
    int actionType = 0;  // "ssActionType": 1 won, 2 lost
    int actionData = 0;  // "slActionData": game money (single combat) or a material card id
    std::int64_t date = 0;  // "dtDate", local time

    bool tournament() const { return pvpType == 3 || pvpType == 4; }

    // Reads one element of "EnemyHistory"; every key is optional (an absent one keeps its default).
    // knownFriend says whether the element's social id is one of the player's friends, whose
    // picture may be shown even when not open.
    static _ST_PVP_HISTORY read(const Json::Value& element, const std::function<bool(const std::string& socialId)>& knownFriend);
};

namespace homerules {

// The cell of daily-bonus row index in the bonus popup: child cellTag of group groupTag.
struct BonusCell {
    int groupTag;
    int cellTag;
};
// The popup holds two groups of 15 cells: rows 0 to 29.
constexpr int kBonusCells = 30;
BonusCell bonusCell(int index);

// The notice text with every "\n\r" made "\n \r" (so the text table keeps the empty line).
std::string repairNoticeLines(std::string text);

// How long ago a history entry is: 0 when it lies in the future (nothing shown), -1 for today
// (the same day of the month and less than a day ago), else the whole days (at least 1).
int historyDaysAgo(std::int64_t date, std::int64_t now);

}  // namespace homerules
