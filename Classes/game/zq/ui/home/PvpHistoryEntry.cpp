/*
 * Turns one JSON element of the opponent history into a record, and holds small rules that map
 * numbers to layout tags, cells and day counts. The rules depend only on their arguments, apart
 * from the local time zone used to compare days, so they can be checked without a screen.
 */
#include "game/zq/ui/home/PvpHistoryEntry.h"

#include <ctime>

#include "platform/JsonRead.h"
#include "platform/Timer.h"

namespace {

// Writes only when the key is there, so an absent key leaves the default of the record and is not
// turned into 0.
void readInt(const Json::Value& item, const char* key, int& field) {
    if (JsonRead::has(item, key)) field = JsonRead::integer(item, key);
}

void readText(const Json::Value& item, const char* key, std::string& field) {
    if (JsonRead::has(item, key)) field = JsonRead::text(item, key);
}

// The day of the month of a time value in local time; 0 when it has no local date.
int dayOfMonth(std::int64_t t) {
    const std::time_t value = static_cast<std::time_t>(t);
    std::tm fields{};
    // localtime_r fills the caller's own buffer, so no shared static result is involved.
    if (!localtime_r(&value, &fields)) return 0;
    return fields.tm_mday;
}

}  // namespace

_ST_PVP_HISTORY _ST_PVP_HISTORY::read(const Json::Value& element,
                                      const std::function<bool(const std::string&)>& knownFriend) {
    _ST_PVP_HISTORY entry;
    // Anything but an object yields an entry with all defaults, not an error.
    if (!element.isObject()) return entry;
    readInt(element, "ssPVPType", entry.pvpType);
    readInt(element, "ssActionType", entry.actionType);
    readInt(element, "slActionData", entry.actionData);
    if (JsonRead::has(element, "dtDate")) entry.date = Timer::convertString2time_t(JsonRead::text(element, "dtDate"));

    _ST_PVP_ENEMY& enemy = entry.enemy;
    readInt(element, "slEnemyPlayerUniqueNumber", enemy.playerUniqueNumber);
    // tournament() looks at pvpType, which therefore has to be read first. The two kinds keep
    // their win and loss counts under different keys but share the same fields.
    if (entry.tournament()) {
        readInt(element, "ssTournamentWinCount", enemy.wins);
        readInt(element, "ssTournamentLoseCount", enemy.losses);
    } else {
        readInt(element, "ssSinglecombatWinCount", enemy.wins);
        readInt(element, "ssSinglecombatLoseCount", enemy.losses);
    }
    readInt(element, "slPVPRank", enemy.pvpRank);
    const Json::Value& avatar = JsonRead::member(element, "AvatarInfo");
    if (avatar.isObject()) {
        readText(avatar, "wstrNickName", enemy.nickName);
        readInt(avatar, "slPVPExp", enemy.pvpExp);
        readInt(avatar, "slAvatarExp", enemy.leaderCardExp);
        readInt(avatar, "slAvatarXmlUnique", enemy.leaderCardId);
        readText(avatar, "sl64UID", enemy.socialId);
    }
    readInt(element, "slMinAttack", enemy.minAttack);
    readInt(element, "slMaxAttack", enemy.maxAttack);
    if (JsonRead::has(element, "ucUserPictureOpen"))
        enemy.pictureOpen = JsonRead::integer(element, "ucUserPictureOpen") != 0;
    if (JsonRead::has(element, "bOldEnemy")) enemy.rival = JsonRead::boolean(element, "bOldEnemy");
    // The friend test needs the social id from AvatarInfo and is skipped when the id is empty or
    // no function was given.
    const bool friendKnown = !enemy.socialId.empty() && knownFriend && knownFriend(enemy.socialId);
    // The address is kept only for a friend or an open picture. Both conditions must be settled
    // before this line; otherwise the address would be left out.
    if (friendKnown || enemy.pictureOpen) readText(element, "wstrUserURL", enemy.pictureURL);
    return entry;
}

namespace homerules {

BonusCell bonusCell(int index) {
    // Index 17 lies in the second group: 17 / 15 + 1 gives group 2000, and 17 % 15 + 1 gives cell
    // 3000.
    return {((index / 15) + 1) * 1000, ((index % 15) + 1) * 1000};
}

std::string repairNoticeLines(std::string text) {
    static const std::string kBroken = "\n\r";
    static const std::string kRepaired = "\n \r";
    std::size_t at = text.find(kBroken);
    while (at != std::string::npos) {
        text.replace(at, kBroken.size(), kRepaired);
        // Go on after what was put in, so the repaired text is never looked at again.
        at = text.find(kBroken, at + kRepaired.size());
    }
    return text;
}

Shortcut invitationShortcut(int publisher, int loginType) {
    if (publisher == 0) return Shortcut::Hidden;
    if (publisher == 1 && loginType != 3) return Shortcut::Greyed;
    return Shortcut::Shown;
}

int historyOutcomeButton(int pvpType, int actionType) {
    const bool tournament = pvpType == 3 || pvpType == 4;
    // Any action other than 1 counts as lost here, so one of the four buttons is always chosen.
    const bool won = actionType == 1;
    if (tournament) return won ? 105 : 106;
    return won ? 107 : 108;
}

int historyKindIcon(int pvpType) {
    return pvpType == 1 || pvpType == 3 ? 204 : 205;
}

int tournamentDetailMark(int pvpType, int actionType, int actionData, bool cardFound) {
    // Tested before the type, so a missing card shows 206 whatever the outcome.
    if (actionData == 0 || !cardFound) return 206;
    if (pvpType == 3) return actionType == 1 ? 202 : 203;
    if (actionType == 1) return 204;
    // Type 4 and not won: the sign of the data decides, so 12 gives 205 and -12 gives 206.
    return actionData > 0 ? 205 : 206;
}

int historyDaysAgo(std::int64_t date, std::int64_t now) {
    if (date >= now) return 0;
    const std::int64_t difference = now - date;
    // Both tests are needed: the day number alone would also match a date one month older, and the
    // age alone would call yesterday evening today.
    if (difference < 86400 && dayOfMonth(date) == dayOfMonth(now)) return -1;
    // Less than a day on another date is raised to one day: 23:00 seen at 01:00 is 7200 s and
    // gives 1. Longer spans round down, so 172799 s also gives 1.
    return static_cast<int>((difference < 86400 ? 86400 : difference) / 86400);
}

}  // namespace homerules
