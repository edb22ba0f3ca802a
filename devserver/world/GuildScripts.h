#pragma once
// The development game server's answers to the guild script "qap_guild.php". Every command passes
// the world's identity check (withSession; a change to the player's own guild with the session's
// key, withKey) and is answered from the world's data; the lists by which players come into a
// guild are GuildListScripts'. On top of that
// the commands that change state are checked against the world's guilds rather than trusted:
//
//   - a command that changes the player's own guild (board, notices, settings, politics,
//     missions, upgrades, barter, leaving) needs the player to be a member of the
//     "slGuildUniqueNumber" it names;
//   - upgrades and the guild's own texts (information, notices) need the master or the
//     sub-master (GameWorld::kGuildPosition otherwise); management (members, positions, tactics,
//     distribution) is GuildManageScripts.h's;
//   - "guild_create" founds a guild for a player without one and answers its number;
//   - "guild_member_list" answers the sample members the world does not contradict and the
//     world's own members of the guild;
//   - "guild_battle_end_call", which names no player, is accepted only for a registered war
//     (declarations, order books and gate attacks are GuildWarAttackScripts.h's);
//   - names, board posts, replies and notices must not be empty, and the battle log's number must
//     be a whole decimal 64-bit number.
//
// Refusals answer {"success":"false","errcode":N} with GameWorld::kGuildMembership,
// kGuildPosition, kNoSuchWar or kBadField. "guild_info_base" adds the player's membership ("info": "ucJoinGuild" and
// "slGuildUniqueNumber") to the world's answer. Homework and missions, with their resets, are
// GuildAffairsScripts.h's; past wars, their logs and rewards GuildWarRecordScripts.h's.

#include <memory>

#include "devserver/GameServer.h"
#include "devserver/world/GameWorld.h"

namespace devserver {

void installGuildScripts(GameServer& server, std::shared_ptr<GameWorld> world);

}  // namespace devserver
