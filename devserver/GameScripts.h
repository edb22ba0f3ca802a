#pragma once
// The commands the development game server answers. Each feature of the game registers its
// script's commands in a function of its own (GameServer::script(name).on(cmd, handler)) and
// calls it from installGameScripts, which DevServers runs before the servers start.

namespace devserver {

class GameServer;

void installGameScripts(GameServer& server);

}  // namespace devserver
