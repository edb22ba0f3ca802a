#pragma once
// The development game server's guild trade house, upgrades and guild exchange houses, kept per
// guild on the world's clock (over the canned answers of the world's data):
//
//   upgrades  "guild_upgrade_status" (the master and the sub-master only, as the guild script
//             checks) raises facility "ucUpgradeItem" (1 guild, 2 politics, 3 missions, 4 trade
//             house, 5 castle) to "ucUpgradeLevel", which must be one above its level now, for the
//             cost the world's data names ("guild_upgrade_status"."costs"."<item>"."<level>"):
//             "slResult" 1; kAtWar while the guild is at war, kBadStep for another level or an
//             item the data prices not, kGoodsShort when the guild's goods fall short.
//   barter    "guild_barter_avatar" of kind "ucGachaType" grants the card the data names for the
//             kind ("guild_barter_avatar"."cards"."<kind>") as "avatar"; an unknown kind is
//             refused with errcode kBadStep.
//   exchange  "exchange_items" of the guild lists (types 2 and 3) takes the trade's one material
//             (kind 12 the player's guild goods, 13 the guild's goods, 0 soul stars) as priced in
//             the list (count × parameter); a buff (type 3) is refused with kAtWar during a war and
//             a war buff (reward kinds 82 to 84) with kBuffRunning while one of its kind runs, which
//             it then does for the rest of the world's run. A trade made starts its cool time: the
//             list answers "dtDate" of when it was made. Other codes as the shop's exchange.
//
// "guild_info_base" answers the levels, goods and war buffs these leave.

#include <memory>

#include "devserver/GameServer.h"
#include "devserver/world/GameWorld.h"

namespace devserver {

namespace guildtrade {
constexpr int kAtWar = 10001;
constexpr int kBadStep = 10713;
constexpr int kGoodsShort = 10720;
constexpr int kBuffRunning = 10812;
}  // namespace guildtrade

// Wraps "guild_upgrade_status", "guild_barter_avatar", "guild_info_base", "get_exchange_list" and
// "exchange_items" as registered before (install after the guild and exchange scripts).
void installGuildTradeScripts(GameServer& server, std::shared_ptr<GameWorld> world);

}  // namespace devserver
