/*
 * Handles a player's entry into a dungeon map as a series of checks followed by charges. The map
 * and the material fields are checked first, then stamina is taken, then the materials, if the map
 * asks for them. Materials are the last step that can refuse, so that refusal has to undo the
 * stamina charge. The only state kept here is a counter for entry keys, shared by all requests.
 */
#include "devserver/world/DungeonScripts.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "devserver/world/ExchangeScripts.h"
#include "devserver/world/WorldScripts.h"

namespace devserver {

namespace {

constexpr int kIdentityRefused = 11006;
constexpr int kEnterRefused = 11000;
constexpr int kNoStamina = 11002;
constexpr const char* kStamina = "ssStaminaNow";
constexpr int kMaterialParams = 20;

Json::Value enter(GameWorld& world, const GameRequest& request, std::atomic<int>& keys) {
    const int player = playerOf(request);
    // Runs before anything is charged. The default of -1 falls among the refused values, and a
    // field that is not sent is skipped.
    for (int n = 1; n <= kMaterialParams; ++n) {
        const std::string name = "sl64MaterialParam" + std::to_string(n);
        if (request.has(name) && request.integer(name, -1) <= 0) return GameServer::error(GameWorld::kBadField);
    }
    const std::string map = std::to_string(request.integer("slMapInfoID", 0));
    Json::Value reply = world.answer(request.cmd, player);
    // Copied out before the tables are removed, since the reply should carry only this map's
    // stages and not those of the other maps.
    const Json::Value stages = reply["enemylistByMap"][map];
    const Json::Value energy = reply["energyByMap"][map];
    reply.removeMember("enemylistByMap");
    reply.removeMember("energyByMap");
    if (!stages.isArray() || !energy.isIntegral()) return GameServer::error(kEnterRefused);
    const std::optional<std::int64_t> left = world.changeAmount(player, kStamina, -energy.asInt64());
    if (!left) {
        Json::Value refused = GameServer::error(kNoStamina);
        refused["ssStaminaNow"] = static_cast<Json::Int64>(world.amountOf(player, kStamina));
        refused["ssStaminaMax"] = static_cast<Json::Int64>(world.amountOf(player, "ssStaminaMax"));
        refused["slExp"] = world.answer("loadplayerinfo", player)["userinfo"]["slExp"];
        return refused;
    }
    // An exchange zone's map takes its materials: the cards sent, those the server chooses and
    // the amounts.
    const Json::Value zones = world.answer("material_dungeon_getlist", player);
    for (const Json::Value& row : zones["Material_Dungeon_List"]["rows"]) {
        if (!row.isObject() || std::to_string(row["slMapXmlUnique"].asInt64()) != map) continue;
        std::vector<std::int64_t> taken;
        if (!takeTradeMaterials(world, player, row, request, taken)) {
            // A failed takeTradeMaterials has taken nothing, so giving back the energy restores
            // the player's state.
            world.changeAmount(player, kStamina, energy.asInt64());
            return GameServer::error(kEnterRefused);
        }
        break;
    }
    reply["enemylist"] = stages;
    reply["stamina"] = static_cast<Json::Int64>(*left);
    // The counter runs across players and maps, so entering the same map twice gives different
    // keys. If player 7 makes the first entry, into map 101, the key is "enter-7-101-1".
    reply["wstrSoulKey"] = "enter-" + std::to_string(player) + "-" + map + "-" + std::to_string(++keys);
    return reply;
}

}  // namespace

void installDungeonScripts(GameServer& server, std::shared_ptr<GameWorld> world) {
    auto keys = std::make_shared<std::atomic<int>>(0);
    server.on("qap_dungeon.php", "dungeon_enter",
              withSession(world, [world, keys](const GameRequest& request) { return enter(*world, request, *keys); },
                          kIdentityRefused));
}

}  // namespace devserver
