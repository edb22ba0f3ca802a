/*
 * Turns the team, history library, sync and mail removal requests into calls on the world, which
 * holds the cards and returns the reply. No state is kept here. Commands that take a list of cards
 * first pass through numberedFields, and a malformed list is answered before the world is called.
 * Apart from the sync, which asks for a session, the commands go through withKey.
 */
#include "devserver/world/TeamScripts.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "devserver/world/WorldScripts.h"

namespace devserver {

namespace {

// The fields prefix1..prefixN as numbers (an absent one reads 0); empty when one is not a whole
// decimal number or is given twice.
std::optional<std::vector<std::int64_t>> numberedFields(const GameRequest& request, const std::string& prefix,
                                                        int count) {
    // Ends with exactly count values, field number i at index i - 1.
    std::vector<std::int64_t> values;
    for (int i = 1; i <= count; ++i) {
        const std::string name = prefix + std::to_string(i);
        // Repeats are counted over the raw fields, since a lookup by name yields a single value
        // and would not show that a name came twice.
        std::size_t given = 0;
        for (const FormField& field : request.fields)
            if (field.name == name) ++given;
        if (given > 1) return std::nullopt;
        if (given == 0) {
            // The 0 holds the place so that later fields keep theirs: with a count of 4 and fields
            // 1 and 3 given as 7 and 9, the result is 7, 0, 9, 0.
            values.push_back(0);
            continue;
        }
        // A fallback of 0 would look like a real value, so the smallest integer marks a field that
        // could not be read. Negative numbers are refused as well.
        constexpr std::int64_t kNotANumber = INT64_MIN;
        const std::int64_t value = request.integer(name, kNotANumber);
        if (value == kNotANumber || value < 0) return std::nullopt;
        values.push_back(value);
    }
    return values;
}

}  // namespace

void installTeamScripts(GameServer& server, std::shared_ptr<GameWorld> world) {
    server.on("qap_team.php", "avatar_sell", withKey(world, [world](const GameRequest& request) {
                  const auto cards = numberedFields(request, "sl64AvatarUniqueNumber", 10);
                  // An empty optional means malformed input. A request with none of the fields
                  // still passes, as ten zeros.
                  if (!cards) return GameServer::error(GameWorld::kBadField);
                  return world->sellCards(playerOf(request), *cards);
              }));
    server.on("qap_team.php", "hiddencard_sell", withKey(world, [world](const GameRequest& request) {
                  const auto cards = numberedFields(request, "sl64CardUniqueID", 10);
                  if (!cards) return GameServer::error(GameWorld::kBadField);
                  return world->sellStrategyCards(playerOf(request), *cards);
              }));
    server.on("qap_team.php", "avatar_enchant", withKey(world, [world](const GameRequest& request) {
                  // Four values in slot order, with 0 for a slot left out, so the world can tell
                  // which slot each card was put in.
                  const auto victims = numberedFields(request, "sl64VictimUnique", 4);
                  if (!victims) return GameServer::error(GameWorld::kBadField);
                  return world->evolveCard(playerOf(request), request.integer("sl64TargetUnique", 0), *victims);
              }));
    server.on("qap_team.php", "avatar_consolidate", withKey(world, [world](const GameRequest& request) {
                  const auto victims = numberedFields(request, "sl64VictimUnique", 4);
                  if (!victims) return GameServer::error(GameWorld::kBadField);
                  return world->combineCards(playerOf(request), request.integer("sl64TargetUnique", 0), *victims);
              }));
    server.on("ZQ_HistoryLibrary.php", "HistoryLibrary_Add", withKey(world, [world](const GameRequest& request) {
                  return world->registerHistoryCard(playerOf(request), request.integer("sl64AvatarUniqueNumber", 0));
              }));
    // One handler body serves both commands and tells them apart by the request's own command, so
    // the loop variable need not be captured.
    for (const char* cmd : {"party_change", "pvp_party_change"}) {
        server.on("qap_team.php", cmd, withKey(world, [world](const GameRequest& request) {
                      const auto cards = numberedFields(request, "sl64AvatarUniqueNumber", 12);
                      if (!cards) return GameServer::error(GameWorld::kBadField);
                      const bool pvp = request.cmd == "pvp_party_change";
                      // Each kind of party names its active slot in a field of its own; the other
                      // kind's field is not read.
                      const std::int64_t active =
                          request.integer(pvp ? "ssActivePVPPartySlotID" : "ssActivePartySlotID", 0);
                      return world->changeParty(playerOf(request), pvp, active, *cards);
                  }));
    }
    server.on("qap_loaddata.php", "syncgamedata", withSession(world, [world](const GameRequest& request) {
                  return world->syncGameData(playerOf(request));
              }));
    server.on("qap_social.php", "message_remove", withKey(world, [world](const GameRequest& request) {
                  // The world takes a list of messages; this command passes a list of one.
                  return world->removeMail(request.cmd, playerOf(request),
                                           {request.integer("slMessageUniqueNumber", 0)});
              }));
}

}  // namespace devserver
