/*
 * Reads guild rows from list replies and composes the name the lists show. readRow joins the two
 * halves: read copies the raw fields onto a fresh record, then displayName builds the shown text
 * from them. The order matters, because the text is made from the name, area, kind and level just
 * read.
 */
#include "game/zq/data/GuildSummary.h"

#include "game/zq/data/ZQGuildData.h"
#include "manager/StringManager.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"

namespace guildsummary {

void read(const Json::Value& entry, _ST_GUILD& guild, NumberKey numberKey) {
    if (!entry.isObject()) return;
    // The choice touches guildUnique alone; the other fields come from the same keys for both
    // kinds of list.
    const char* numberName = numberKey == NumberKey::Inviter ? "slFromPlayerUniqueNumber" : "slGuildUniqueNumber";
    if (JsonRead::has(entry, numberName)) guild.guildUnique = JsonRead::integer(entry, numberName);
    if (JsonRead::has(entry, "wstrGuildName")) guild.name = JsonRead::text(entry, "wstrGuildName");
    if (JsonRead::has(entry, "slMasterUniqueNumber")) guild.masterUnique = JsonRead::integer(entry, "slMasterUniqueNumber");
    if (JsonRead::has(entry, "wstrNickName")) guild.masterNickName = JsonRead::text(entry, "wstrNickName");
    if (JsonRead::has(entry, "slAvatarXmlUnique")) guild.avatarXmlUnique = JsonRead::integer(entry, "slAvatarXmlUnique");
    if (JsonRead::has(entry, "slAvatarExp")) guild.avatarExp = JsonRead::integer(entry, "slAvatarExp");
    if (JsonRead::has(entry, "ucGuildAreaCode")) guild.areaCode = JsonRead::uint8(entry, "ucGuildAreaCode");
    if (JsonRead::has(entry, "ucGuildActionType")) guild.actionType = JsonRead::uint8(entry, "ucGuildActionType");
    if (JsonRead::has(entry, "wstrGuildIntroduce")) guild.introduce = JsonRead::text(entry, "wstrGuildIntroduce");
    if (JsonRead::has(entry, "ucGuildLevel")) guild.level = JsonRead::uint8(entry, "ucGuildLevel");
    if (JsonRead::has(entry, "ucGuildMemberMaxNum")) guild.memberMax = JsonRead::int16(entry, "ucGuildMemberMaxNum");
    if (JsonRead::has(entry, "ssGuildMemberNow")) guild.memberNow = JsonRead::int16(entry, "ssGuildMemberNow");
    if (JsonRead::has(entry, "ucJoinRequest")) guild.joinRequest = JsonRead::uint8(entry, "ucJoinRequest");
    if (JsonRead::has(entry, "slRank")) guild.rank = JsonRead::integer(entry, "slRank");
    if (JsonRead::has(entry, "slGuildRenown")) guild.renown = JsonRead::integer(entry, "slGuildRenown");
    if (JsonRead::has(entry, "slGuildGoodsNow")) guild.goodsNow = JsonRead::integer(entry, "slGuildGoodsNow");
    const bool win = JsonRead::has(entry, "slExpectAttackGuildWinGoods");
    const bool buff = JsonRead::has(entry, "slExpectAttackGuildWinGoodsBuff");
    // With neither key the earlier value stays. Goods of 500 and a buff of 50 give 550; the buff
    // alone gives 50.
    if (win || buff)
        guild.expectedWinGoods = (win ? JsonRead::integer(entry, "slExpectAttackGuildWinGoods") : 0) +
                                 (buff ? JsonRead::integer(entry, "slExpectAttackGuildWinGoodsBuff") : 0);
}

std::string displayName(const _ST_GUILD& guild, const ZQGuildData* guilds) {
    StringManager* strings = StringManager::getStringManager();
    const std::string area = guilds ? guilds->getAreaCodeNamebyIndex(guild.areaCode) : std::string(" ");
    const std::string& kind = strings->getStringValue(guild.actionType != 0 ? "strAmityText" : "strBattleText");
    // Area "North", name "Wolves" and level 7 give "[North/", the kind's text, then
    // "]Wolves(Lv.7)".
    return SafeFormat::format("[%s/%s]%s(Lv.%d)", area.c_str(), kind.c_str(), guild.name.c_str(),
                              static_cast<int>(guild.level));
}

// An entry that is no object still yields a row: read leaves the defaults, so it shows as a battle
// guild with a blank name at level 0.
_ST_GUILD readRow(const Json::Value& entry, const ZQGuildData* guilds, NumberKey numberKey) {
    _ST_GUILD guild;
    read(entry, guild, numberKey);
    // Overwrites the raw name, so displayName must not run again on this record: the brackets and
    // the level would be added a second time around the text already composed.
    guild.name = displayName(guild, guilds);
    return guild;
}

}  // namespace guildsummary
