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

// The glint over the draw button: ten frames 0.06 s apart, the window 30 pixels further back each
// frame, then 3 s of rest.
constexpr int kGlintFrames = 10;
constexpr int kGlintStep = 30;
constexpr float kGlintFrameSeconds = 0.06f;
constexpr float kGlintRestSeconds = 3.0f;

// How a shortcut of the home screen shows.
enum class Shortcut { Shown, Greyed, Hidden };
// The invitation shortcut: hidden for publisher 0; for publisher 1 greyed unless signed in by the
// social sign-in (login type 3); shown otherwise.
Shortcut invitationShortcut(int publisher, int loginType);

// A history row's outcome button: single combat (types 1, 2) 107 won, 108 lost; tournament
// (types 3, 4) 105 won, 106 lost. The kind icon: 204 for types 1 and 3, 205 otherwise.
int historyOutcomeButton(int pvpType, int actionType);
int historyKindIcon(int pvpType);
// The mark of a tournament entry's detail: type 3 shows 202 won, 203 lost; type 4 shows 204 won,
// 205 lost with a material taken (data above 0), else 206; no material card at all shows 206.
int tournamentDetailMark(int pvpType, int actionType, int actionData, bool cardFound);

// The notice text with every "\n\r" made "\n \r" (so the text table keeps the empty line).
std::string repairNoticeLines(std::string text);

// How long ago a history entry is: 0 when it lies in the future (nothing shown), -1 for today
// (the same day of the month and less than a day ago), else the whole days (at least 1).
int historyDaysAgo(std::int64_t date, std::int64_t now);

}  // namespace homerules
