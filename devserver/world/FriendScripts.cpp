#include "devserver/world/FriendScripts.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <set>
#include <utility>

#include "devserver/world/WorldScripts.h"

namespace devserver {

namespace {

// The friends a player has asked to come online, for the run of the world.
class AskedFriends {
 public:
    // False when the player asked this friend before.
    bool firstAsk(int player, std::int64_t target) {
        std::lock_guard<std::mutex> lock(mutex_);
        return asked_.insert({player, target}).second;
    }

 private:
    std::mutex mutex_;
    std::set<std::pair<int, std::int64_t>> asked_;
};

bool isFriend(const Json::Value& friends, std::int64_t target) {
    if (!friends.isArray() || target <= 0) return false;
    return std::any_of(friends.begin(), friends.end(), [target](const Json::Value& f) {
        return f.isObject() && f["slPlayerUniqueNumber"].isIntegral() && f["slPlayerUniqueNumber"].asInt64() == target;
    });
}

}  // namespace

void installFriendScripts(GameServer& server, std::shared_ptr<GameWorld> world) {
    server.on("qap_loaddata.php", "getfriendlist", withSession(world, [world](const GameRequest& request) {
                  Json::Value reply = world->answer(request.cmd, playerOf(request));
                  const Json::Value friends = reply["friends"];
                  reply.removeMember("friends");
                  const std::int64_t start = std::max<std::int64_t>(request.integer("slStartCount", 0), 0);
                  const std::int64_t count =
                      std::clamp<std::int64_t>(request.integer("slCount", 0), 0, FriendCodes::kMostFriends);
                  Json::Value page(Json::arrayValue);
                  if (friends.isArray())
                      for (std::int64_t i = start; i < start + count && i < static_cast<std::int64_t>(friends.size()); ++i)
                          page.append(friends[static_cast<Json::ArrayIndex>(i)]);
                  reply["friend"] = page;
                  if (request.integer("ucRecommendFriend", 0) != 1) reply["recommend"] = Json::Value(Json::arrayValue);
                  return reply;
              }));
    auto asked = std::make_shared<AskedFriends>();
    server.on("qap_social.php", "request_connect", withKey(world, [world, asked](const GameRequest& request) {
                  const int player = playerOf(request);
                  const std::int64_t target = request.integer("slTargetPlayerUniqueNumber", 0);
                  if (!isFriend(world->answer("getfriendlist", player)["friends"], target))
                      return GameServer::error(FriendCodes::kNotAFriend);
                  if (!asked->firstAsk(player, target)) return GameServer::error(FriendCodes::kAskedAlready);
                  return world->answer(request.cmd, player);
              }));
}

}  // namespace devserver
