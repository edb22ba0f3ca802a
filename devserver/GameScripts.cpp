#include "devserver/GameScripts.h"

#include "devserver/GameServer.h"

namespace devserver {

void installGameScripts(GameServer& server) {
    // No script is answered yet: every request gets the "404 Not Found" page until its feature
    // registers its commands here.
    (void)server;
}

}  // namespace devserver
