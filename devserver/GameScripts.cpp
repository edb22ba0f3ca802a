#include "devserver/GameScripts.h"

#include <utility>

#include "devserver/GameServer.h"
#include "devserver/world/GameWorld.h"
#include "devserver/world/WorldScripts.h"

namespace devserver {

void installGameScripts(GameServer& server, std::shared_ptr<GameWorld> world) {
    // Sign-in, the data-load chain and every command script, with the world's session checks.
    installWorldScripts(server, std::move(world));
}

}  // namespace devserver
