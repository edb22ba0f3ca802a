/*
 * Turns the guild news list into records, and an event's age into a string-table key. readMessages
 * hands the array's elements to readMessage, which copies the fields through two helpers that
 * write only when the key is there. ageOf stands apart and works on a plain minute count.
 */
#include "game/zq/data/GuildNewsItem.h"

#include "platform/JsonRead.h"

namespace guildnews {

namespace {

void readInt(const Json::Value& entry, const char* key, std::int32_t& field) {
    if (JsonRead::has(entry, key)) field = JsonRead::integer(entry, key);
}

// Without the presence test a missing name would lose the record's " " default to whatever
// JsonRead answers for it.
void readText(const Json::Value& entry, const char* key, std::string& field) {
    if (JsonRead::has(entry, key)) field = JsonRead::text(entry, key);
}

}  // namespace

_ST_GUILDMESSAGE readMessage(const Json::Value& entry) {
    _ST_GUILDMESSAGE item;
    // An element that is no object, say a bare number, gives a record of defaults, which
    // readMessages still adds to the list.
    if (!entry.isObject()) return item;
    readInt(entry, "ucMessageSection", item.section);
    readInt(entry, "slBattleGoods", item.battleGoods);
    readInt(entry, "slMessageMinute", item.minutes);
    readInt(entry, "ucGuildAreaCode", item.areaCode);
    readInt(entry, "slPlayerUniqueNumber", item.playerUnique);
    readText(entry, "wstrNamePlayer", item.playerName);
    readInt(entry, "ucPositionPlayer", item.playerPosition);
    readInt(entry, "slAvatarXmlUniquePlayer", item.playerAvatar);
    readInt(entry, "slAvatarExpPlayer", item.playerAvatarExp);
    readInt(entry, "ucOverLevelSkill", item.overLevelSkill);
    readInt(entry, "ucOverLevelAvatar", item.overLevelAvatar);
    if (JsonRead::has(entry, "sl64Param")) item.param = JsonRead::int64(entry, "sl64Param");
    readInt(entry, "slTargetUniqueNumber", item.targetUnique);
    readText(entry, "wstrNameTarget", item.targetName);
    readInt(entry, "ucPositionTarget", item.targetPosition);
    readInt(entry, "slAvatarXmlUniqueTarget", item.targetAvatar);
    readInt(entry, "slAvatarExpTarget", item.targetAvatarExp);
    if (JsonRead::has(entry, "ucBattleResult")) item.battleResult = JsonRead::integer(entry, "ucBattleResult") != 0;
    return item;
}

std::vector<_ST_GUILDMESSAGE> readMessages(const Json::Value& entries) {
    std::vector<_ST_GUILDMESSAGE> items;
    for (const Json::Value& entry : JsonRead::array(entries))
        if (!entry.isNull()) items.push_back(readMessage(entry));
    return items;
}

Age ageOf(int minutes) {
    // Tested from the largest unit down, with integer division dropping the rest: 1500 minutes
    // gives 1 day, 119 minutes gives 1 hour.
    if (minutes >= 1440) return {"dtDayBefore", minutes / 1440, true};
    if (minutes >= 60) return {"dtHourBefore", minutes / 60, true};
    if (minutes >= 1) return {"dtMinutesBefore", minutes, true};
    return {"dtNowBefore", 0, false};
}

}  // namespace guildnews
