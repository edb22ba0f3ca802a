/*
 * Registers the account withdrawal and two profile visibility switches, each behind withKey. A
 * switch request is checked for a value of 0 or 1 and gets the world's answer to its command.
 */
#include "devserver/world/SettingsScripts.h"

#include <cstdint>
#include <utility>

#include <json/value.h>

#include "devserver/world/WorldScripts.h"

namespace devserver {

void installSettingsScripts(GameServer& server, std::shared_ptr<GameWorld> world) {
    server.on("qap_login.php", "withdrawal", withKey(world, [world](const GameRequest& request) {
                  const int player = playerOf(request);
                  // Fetched before withdraw changes the player's state; if withdraw fails, this
                  // reply is dropped for the error.
                  Json::Value reply = world->answer(request.cmd, player);
                  if (!world->withdraw(player)) return GameServer::error(GameWorld::kLoginFailed);
                  return reply;
              }));
    const std::pair<const char*, const char*> switches[] = {{"publisher_picture_setting", "ucUserPictureOpen"},
                                                            {"publisher_info_setting", "ucUserInfoOpen"}};
    for (const auto& [cmd, field] : switches) {
        // field = field is needed because C++17 lambdas cannot capture a structured binding by
        // name.
        server.on("qap_loaddata.php", cmd, withKey(world, [world, field = field](const GameRequest& request) {
                      // A missing field reads as -1 and is refused like any other value.
                      const std::int64_t open = request.integer(field, -1);
                      if (open != 0 && open != 1) return GameServer::error(GameWorld::kBadField);
                      return world->answer(request.cmd, playerOf(request));
                  }));
    }
}

}  // namespace devserver
