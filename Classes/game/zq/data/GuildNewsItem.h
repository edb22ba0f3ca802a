#pragma once
// One item of the guild news (_ST_GUILDMESSAGE): a member event of the alliance news or an event
// of the war log, read from "guild_message_list", and how long ago it happened as the news shows
// it. Pure: the texts are the string-table keys with the number their format takes.

#include <json/value.h>

#include <cstdint>
#include <string>
#include <vector>

// A fresh record has both texts " " and every number 0.
struct _ST_GUILDMESSAGE {
    std::int32_t section = 0;              // "ucMessageSection": the kind of event
    std::int32_t battleGoods = 0;          // "slBattleGoods"
    std::int32_t minutes = 0;              // "slMessageMinute": minutes since the event
    std::int32_t areaCode = 0;             // "ucGuildAreaCode"
    std::int32_t playerUnique = 0;         // "slPlayerUniqueNumber": the acting member
    std::string playerName = " ";          // "wstrNamePlayer"
    std::int32_t playerPosition = 0;       // "ucPositionPlayer"
    std::int32_t playerAvatar = 0;         // "slAvatarXmlUniquePlayer"
    std::int32_t playerAvatarExp = 0;      // "slAvatarExpPlayer"
    std::int32_t overLevelSkill = 0;       // "ucOverLevelSkill" of the card shown
    std::int32_t overLevelAvatar = 0;      // "ucOverLevelAvatar" of the card shown
    std::int64_t param = 0;                // "sl64Param" (64-bit; a distribution's number)
    std::int32_t targetUnique = 0;         // "slTargetUniqueNumber": the member it concerns
    std::string targetName = " ";          // "wstrNameTarget"
    std::int32_t targetPosition = 0;       // "ucPositionTarget"
    std::int32_t targetAvatar = 0;         // "slAvatarXmlUniqueTarget"
    std::int32_t targetAvatarExp = 0;      // "slAvatarExpTarget"
    bool battleResult = false;             // "ucBattleResult": non-zero for a won war
};

namespace guildnews {

// The section of a goods distribution, the one item with a breakdown.
constexpr int kDistributionSection = 10;
// The section whose text names the target's position.
constexpr int kPositionSection = 9;

// The keys of entry present and not null (the others keep the record's defaults).
_ST_GUILDMESSAGE readMessage(const Json::Value& entry);
// The entries of an array that are not null, in order.
std::vector<_ST_GUILDMESSAGE> readMessages(const Json::Value& entries);

// How long ago, by whole minutes: the string-table key and the number its format takes (none for
// "dtNowBefore", shown as it is).
struct Age {
    const char* key;
    int count;
    bool formatted;
};
// 1440 minutes or more: "dtDayBefore" with the days; 60 to 1439 "dtHourBefore" with the hours;
// 1 to 59 "dtMinutesBefore" with the minutes; below 1 "dtNowBefore".
Age ageOf(int minutes);

}  // namespace guildnews
