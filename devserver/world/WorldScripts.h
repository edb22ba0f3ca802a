#pragma once
// The development game server's answers to the login script "qap_login.php", the data script
// "qap_loaddata.php", "qap_dungeon.php", "qap_team.php", "qap_competition.php",
// "ZQ_HistoryLibrary.php", "zq_event.php", "zq_bugreport.php" and the commands posted to the base
// folder itself. "login" opens a session (GameWorld::login); "change_nick" renames the player; every
// other command of these scripts answers from the world's data (GameWorld::answer), which for
// commands without data of their own is a plain success. Every command passes the world's
// identity check first and answers {"success":"false","errcode":N} when it fails ("dungeon_enter"
// with 11006, which the battle-start screen reads as "sign in again"; the others with 11013).
//
//     auto world = std::make_shared<devserver::GameWorld>();
//     world->load(config);
//     devserver::installWorldScripts(server, world);
//
// A later feature that gives a command a richer answer registers its own handler over these,
// wrapped in withSession so that it keeps the identity check.

#include <memory>

#include "devserver/GameServer.h"
#include "devserver/world/GameWorld.h"

namespace devserver {

// Registers the commands above, answered from world (kept alive by the handlers).
void installWorldScripts(GameServer& server, std::shared_ptr<GameWorld> world);
// The same with the world of the default data folder. False (and nothing registered) when it
// cannot be read; *error says why.
bool installWorldScripts(GameServer& server, std::string* error = nullptr);

// handler behind the identity check; refusals answer errorCode.
CommandHandler withSession(std::shared_ptr<GameWorld> world, CommandHandler handler,
                           int errorCode = GameWorld::kSignInAgain);

}  // namespace devserver
