#pragma once
// The development game server's guild news and rankings of "qap_guild.php", canned for now:
//
//   "guild_message_list"          the news of "ucMessageType" 0 (member events, sections 1 to 10,
//                                 from just now to days ago; a goods distribution with the 64-bit
//                                 number kSampleDistribution as a decimal text) or 1 (the war
//                                 log, sections 1 to 4) of any guild;
//   "guild_distribution_history"  the members and goods per position of distribution
//                                 kSampleDistribution ("sl64UniqueNumber" a whole decimal 64-bit
//                                 number, GameWorld::kBadField otherwise or for another one);
//   "guild_rank_list"             this week's 20 guilds after "slBaseRank" of the kRankedGuilds
//                                 (the sample guild 1 fourth);
//   "guild_week_rank_info"        last week's result of the sample guild 1 ("guild": rank
//                                 kSampleWeekRank, renown, wars won and lost) and of the player
//                                 ("member"); another guild had none and gets neither object;
//   "guild_week_guild_rank_list"  last week's guilds from rank "slStartCount" (from 1), at most
//                                 "slCount" (1 to 11), with the asking guild's rank "slRank" as a
//                                 decimal text ("0" for a guild without one).

#include <cstdint>
#include <memory>

#include "devserver/GameServer.h"
#include "devserver/world/GameWorld.h"

namespace devserver {

namespace guildstanding {
constexpr int kRankedGuilds = 60;
constexpr int kSampleWeekRank = 25;
constexpr std::int64_t kSampleDistribution = 9000000000123;
}  // namespace guildstanding

void installGuildNewsRankScripts(GameServer& server, std::shared_ptr<GameWorld> world);

}  // namespace devserver
