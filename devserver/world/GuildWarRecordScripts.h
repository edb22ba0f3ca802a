#pragma once
// The development game server's answers to a guild's past wars and their rewards ("qap_guild.php"):
//
//   - "guild_battle_history" lists the guild's wars ended in this world (the war book's, newest
//     first), then, for the sample guild, its past wars from the world's data (its
//     "slGuildUniqueNumber" names the guild);
//   - "guild_battle_log" answers the log of one of those wars ("logs" of the history's data, by
//     log id) to either guild of the war; any other id goes to the handler registered before
//     (install after the guild's own war commands);
//   - "guild_battle_contributions" lists the sample guild's members with their war contribution
//     and the reward proposed for each, and every other guild's world members with none;
//   - "guild_battle_reward" hands out "wstrManualData" ("player:goods" pairs joined by "."; the
//     client sends the amounts unchecked). Only a member of the guild named (kGuildMembership) at
//     position 1 or 2 (kGuildPosition) may, with the session's key; every pair must name a member
//     of the reward list once, with a whole decimal amount from 0 to 2147483647, and their sum
//     must fit the guild's goods (kBadField otherwise, nothing paid). The goods leave the guild
//     and each member's share joins their own guild goods, as "guild_info_base" answers from then
//     on; the answer carries "slGuildGoodsNow", "slPlayerGoodsNow" (the sender's) and
//     "slRewardGoods" (the sum).

#include <memory>

#include "devserver/GameServer.h"
#include "devserver/world/GameWorld.h"
#include "devserver/world/GuildWarScripts.h"

namespace devserver {

// Registers the commands above and wraps the "guild_battle_log" and "guild_info_base" handlers
// registered before; wars (may be null) are the world's guild wars.
void installGuildWarRecordScripts(GameServer& server, std::shared_ptr<GameWorld> world,
                                  std::shared_ptr<GuildWarBook> wars);

}  // namespace devserver
