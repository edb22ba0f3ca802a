#pragma once
// The commands the development game server answers. Each feature of the game registers its
// script's commands in a function of its own (GameServer::script(name).on(cmd, handler)) and
// calls it from installGameScripts, which DevServers runs once its servers are up.

#include <memory>

namespace devserver {

class GameServer;
class GameWorld;

// Registers every known script's commands, answered from world (kept alive by the handlers).
void installGameScripts(GameServer& server, std::shared_ptr<GameWorld> world);

}  // namespace devserver
