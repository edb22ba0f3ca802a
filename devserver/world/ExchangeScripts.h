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
// A refused trade answers its code as "slResult" (with "success" "true", as the game reads it).
// A good trade answers "slResult" 1 with "Reward" [{"ucRewardType", "slParam", "ssCount"}],
// "slGiftNotReceiveCounter" 0 and the cards taken ("aUsedAvatar").

#include <memory>

#include "devserver/GameServer.h"
#include "devserver/world/GameWorld.h"

namespace devserver {

void installExchangeScripts(GameServer& server, std::shared_ptr<GameWorld> world);

}  // namespace devserver
