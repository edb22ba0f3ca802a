#pragma once
// The development game server's "dungeon_enter" (qap_dungeon.php), behind the identity check
// (11006 when it fails): the map "slMapInfoID" must be one the world has stages for (its
// "enemylistByMap" and "energyByMap" entries under the command's answer; another map answers
// 11000). Entering costs the map's energy from the player's "ssStaminaNow": too little answers
// 11002 with "ssStaminaNow", "ssStaminaMax" and "slExp". A good entry answers the world's shared
// values (rewards, buffs, the retry price) with the map's "enemylist", the new "stamina", the
// stamina's use date and a fresh entry key "wstrSoulKey".
//
// "sl64MaterialParam1".."20" must be whole decimal numbers above 0 when given (kBadField). A map
// of the world's material-dungeon rows also takes that row's materials (ExchangeScripts.h).

#include <memory>

#include "devserver/GameServer.h"
#include "devserver/world/GameWorld.h"

namespace devserver {

void installDungeonScripts(GameServer& server, std::shared_ptr<GameWorld> world);

}  // namespace devserver
