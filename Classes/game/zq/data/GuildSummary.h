#pragma once
// Reading one guild row (_ST_GUILD) from a list reply and composing the name the lists show.
// Every guild list (invitations, search, rankings, enemy guilds, war records) reads its rows here,
// so the keys and the display name are decided once. GL thread only (the display name reads the
// string table).

#include <json/value.h>

#include <string>

#include "game/zq/data/GuildRecords.h"

class ZQGuildData;

namespace guildsummary {

// Which key gives the record's first field.
enum class NumberKey {
    Guild,    // "slGuildUniqueNumber": the lists of guilds
    Inviter,  // "slFromPlayerUniqueNumber": an invitation, sent back as the guild's number to join
};

// The keys of entry present and not null, onto guild (the others keep their values); the
// expected war winnings are the sum of their two keys (each 0 when absent) when either is there.
// The name is the guild's own: call displayName to show it.
void read(const Json::Value& entry, _ST_GUILD& guild, NumberKey numberKey = NumberKey::Guild);

// "[area/kind]name(Lv.level)": the area name of guilds (" " for an unknown code, or without
// guild data), the string table's "strAmityText" for an amity guild or "strBattleText" for a
// battle guild, the name and the level.
std::string displayName(const _ST_GUILD& guild, const ZQGuildData* guilds);

// read, then the name replaced by its display name: what every guild list does with a row.
_ST_GUILD readRow(const Json::Value& entry, const ZQGuildData* guilds, NumberKey numberKey = NumberKey::Guild);

// The guild has no room for one more member (its members at or above its maximum).
inline bool isFull(const _ST_GUILD& guild) { return guild.memberNow >= guild.memberMax; }

}  // namespace guildsummary
