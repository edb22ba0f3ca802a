#pragma once
// The development game server's exchange houses (qap_shop.php): "get_exchange_list" answers the
// trades filed under the asked "ucExchangeType" (the world's "get_exchange_list"."rowsByType"),
// each with the times the player has made it added to its "ssRewardedCount"; "exchange_items"
// (behind the session key) makes one trade of the player's:
//   - the trade "slUniqueNumber" of that list, else 10710 (expired);
//   - made as often as "ssAllowDuplicateCount" allows (negative: no limit), else 10711;
//   - materials by kind: cards of an id (3, 71) and of a group (101 to 175) are the cards sent as
//     "sl64MaterialParam<5k+1..5k+5>" for material k, as many as needed, owned and in no deck;
//     cards the server chooses (75) are the player's free cards of that id, lowest unique number
//     first; any other kind is an amount of the purse (the needed count × parameter). Anything
//     short, not owned or in a deck is 10720, and nothing changes.
//   - the reward: a card (kind 3) granted, or the purse amount of its kind paid.
// "material_dungeon_getlist" (qap_dungeon.php) answers the world's rows ("Material_Dungeon_List"),
// and "dungeon_enter" of a map those rows name takes the row's materials the same way (11000,
// with the stamina given back, when they are not there).
// A refused trade answers its code as "slResult" (with "success" "true", as the game reads it).
// A good trade answers "slResult" 1 with "Reward" [{"ucRewardType", "slParam", "ssCount"}],
// "slGiftNotReceiveCounter" 0 and the cards taken ("aUsedAvatar").

#include <cstdint>
#include <memory>
#include <vector>

#include "devserver/GameServer.h"
#include "devserver/world/GameWorld.h"

namespace devserver {

void installExchangeScripts(GameServer& server, std::shared_ptr<GameWorld> world);

// Takes the materials of trade (a trade-list or material-dungeon row) from the player as the
// request names them (the rules above); the cards taken in cards. False, taking nothing, when any
// is short, not owned, in a deck or named twice.
bool takeTradeMaterials(GameWorld& world, int player, const Json::Value& trade, const GameRequest& request,
                        std::vector<std::int64_t>& cards);

}  // namespace devserver
