/*
 * Reshapes two of the world's answers into the form the client gets. Each handler fetches the
 * answer, copies out its lookup blocks, removes them from the reply and puts the selected rows in
 * their place. Nothing is kept between requests.
 */
#include "devserver/world/SocialRankScripts.h"

#include <algorithm>
#include <string>
#include <vector>

#include "devserver/world/WorldScripts.h"

namespace devserver {

namespace {

// Friends on the map, highest map first.
Json::Value friendMapList(GameWorld& world, int player) {
    Json::Value reply = world.answer("snsfriend_maplist_get", player);
    // A copy, because the block is removed from the reply on the next line but still looked up
    // below.
    const Json::Value maps = reply["friendMaps"];
    reply.removeMember("friendMaps");
    struct Row {
        Json::Value value;
        Json::Int64 map;
    };
    std::vector<Row> rows;
    const Json::Value friends = world.snsFriendList(player)["aSNSFriendList"];
    for (const Json::Value& person : friends) {
        const std::string number = std::to_string(person["slPlayerUniqueNumber"].asInt());
        // The object test must come first, since looking up a name in an array value is an error.
        // A friend missing from the block reads as null and is skipped.
        if (!maps.isObject() || !maps[number].isIntegral()) continue;
        Json::Value row(Json::objectValue);
        row["sl64UID"] = person["sl64UID"];
        row["slPlayerUniqueNumber"] = person["slPlayerUniqueNumber"];
        row["slMapXmlUnique"] = maps[number].asInt();
        rows.push_back({row, maps[number].asInt64()});
    }
    // The stable sort keeps friends with equal map ids in the order they were read.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.map > b.map; });
    Json::Value list(Json::arrayValue);
    for (const Row& row : rows) list.append(row.value);
    reply["aSNSFriendMapList"] = list;
    return reply;
}

Json::Value rankList(GameWorld& world, const GameRequest& request) {
    const int player = playerOf(request);
    Json::Value reply = world.answer("get_ranks_type", player);
    const Json::Value lists = reply["lists"];
    const Json::Value seconds = reply["seconds"];
    reply.removeMember("lists");
    reply.removeMember("seconds");
    const std::int64_t code = request.integer("ucRankType", -1);
    // The fallback of -1 is refused here too, so the digit arithmetic below works on 0 to 599.
    if (code < 0 || code > 599) return GameServer::error(GameWorld::kBadField);
    Json::Value rows = lists.isObject() ? lists[std::to_string(code)] : Json::Value();
    // Integer division drops the last two digits: code 215 without rows falls back to 200.
    if (!rows.isArray() && lists.isObject()) rows = lists[std::to_string(code / 100 * 100)];
    const std::int64_t most = request.integer("ssCount", 0);
    Json::Value list(Json::arrayValue);
    if (rows.isArray()) {
        for (const Json::Value& row : rows) {
            // A limit of 0 or less lets every row through.
            if (most > 0 && static_cast<std::int64_t>(list.size()) >= most) break;
            list.append(row);
        }
    }
    reply["list"] = list;
    const std::int64_t period = code / 10 % 10;
    const std::int64_t subPeriod = code % 10;
    const Json::Value reset = seconds.isObject() ? seconds[std::to_string(period)] : Json::Value();
    // Code 210 has period 1 and sub-period 0, so it takes the seconds under "1"; codes 211 and 200
    // get no "second".
    if (period != 0 && subPeriod == 0 && reset.isIntegral()) reply["second"] = reset;
    return reply;
}

}  // namespace

void installSocialRankScripts(GameServer& server, std::shared_ptr<GameWorld> world) {
    server.on("qap_loaddata.php", "snsfriend_maplist_get", withSession(world, [world](const GameRequest& request) {
                  return friendMapList(*world, playerOf(request));
              }));
    server.on("qap_competition.php", "get_ranks_type", withSession(world, [world](const GameRequest& request) {
                  return rankList(*world, request);
              }));
}

}  // namespace devserver
