/*
 * Pays the rewards a client claims, through four commands that follow one pattern: read the
 * request, call the world's claimReward, answer kSignInAgain when it gives no claim, and otherwise
 * build the reply from the claim's outcome. The world keeps the record of claims, so the handlers
 * hold no state of their own. The key passed to claimReward decides what counts as the same
 * reward, and the period when it may be paid again.
 */
#include "devserver/world/RewardScripts.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include <json/value.h>

#include "devserver/world/WorldScripts.h"

namespace devserver {

namespace {

// The purse field the rewards are paid into.
constexpr const char* kSoulStars = "slSoulCount";
// The period passed for rewards that are paid a single time; the repeatable ones pass seconds in
// its place.
constexpr std::int64_t kOnce = 0;

// The world's answer of the request's command with the claim's outcome: errcode kAlreadyClaimed
// when nothing was paid.
Json::Value claimed(const GameWorld& world, const GameRequest& request, const GameWorld::RewardClaim& claim) {
    // The world's answer is fetched only for a paid claim; a refusal is a bare error that the
    // caller may still add fields to.
    return claim.paid ? world.answer(request.cmd, playerOf(request))
                      : GameServer::error(RewardCodes::kAlreadyClaimed);
}

}  // namespace

void installRewardScripts(GameServer& server, std::shared_ptr<GameWorld> world) {
    server.on("qap_social.php", "snsreward", withKey(world, [world](const GameRequest& request) {
                  const std::int64_t type = request.integer("ssSNSRewardType", 0);
                  if (type <= 0) return GameServer::error(GameWorld::kBadField);
                  const std::optional<GameWorld::RewardClaim> claim =
                      world->claimReward(playerOf(request), request.cmd + ":" + std::to_string(type), kOnce,
                                         kSoulStars, RewardCodes::kSnsRewardSoulStars);
                  if (!claim) return GameServer::error(GameWorld::kSignInAgain);
                  return claimed(*world, request, *claim);
              }));
    server.on("zq_event.php", "event_bannerparticipate", withKey(world, [world](const GameRequest& request) {
                  // The fallback is -1 because 0 is a valid event; a request without the field is
                  // thus refused.
                  const std::int64_t event = request.integer("ucBannerEventType", -1);
                  if (event < 0) return GameServer::error(GameWorld::kBadField);
                  const std::optional<GameWorld::RewardClaim> claim =
                      world->claimReward(playerOf(request), request.cmd + ":" + std::to_string(event), kOnce,
                                         kSoulStars, RewardCodes::kBannerEventSoulStars);
                  if (!claim) return GameServer::error(GameWorld::kSignInAgain);
                  // The client tells an entry made before by its result, not by an error code.
                  Json::Value reply = world->answer(request.cmd, playerOf(request));
                  Json::Value row(Json::objectValue);
                  row["ucResult"] = claim->paid ? RewardCodes::kEntered : RewardCodes::kAlreadyEntered;
                  reply["rows"] = Json::Value(Json::arrayValue);
                  reply["rows"].append(row);
                  return reply;
              }));
    server.on("vungle.php", "vungle_reward_receive", withKey(world, [world](const GameRequest& request) {
                  const int player = playerOf(request);
                  const Json::Value given = world->answer(request.cmd, player)["rewardRazideradeCount"];
                  // A missing, non-integral, zero or negative amount in the world's answer falls
                  // back to kAdSoulStars.
                  const std::int64_t count =
                      given.isIntegral() && given.asInt64() > 0 ? given.asInt64() : RewardCodes::kAdSoulStars;
                  const std::optional<GameWorld::RewardClaim> claim = world->claimReward(
                      player, request.cmd, RewardCodes::kAdCoolDownSeconds, kSoulStars, count);
                  if (!claim) return GameServer::error(GameWorld::kSignInAgain);
                  Json::Value reply = claimed(*world, request, *claim);
                  // The amount actually paid, which may be the fallback; it is left out of a
                  // refusal.
                  if (claim->paid) reply["rewardRazideradeCount"] = static_cast<Json::Int64>(count);
                  // Set on a refusal too, so the client learns how long to wait.
                  reply["vungle_reward_receive_left_seconds"] = static_cast<Json::Int64>(claim->secondsLeft);
                  return reply;
              }));
    server.on("qap_shop.php", "buy_avatar_present", withKey(world, [world](const GameRequest& request) {
                  // The gift itself is the world's answer; the world keeps when it may be taken next.
                  const std::optional<GameWorld::RewardClaim> claim = world->claimReward(
                      playerOf(request), request.cmd, RewardCodes::kPresentCoolDownSeconds, kSoulStars, 0);
                  if (!claim) return GameServer::error(GameWorld::kSignInAgain);
                  Json::Value reply = claimed(*world, request, *claim);
                  if (claim->paid)
                      reply["dtCanGetPresent"] =
                          GameWorld::timeText(world->worldTime() + RewardCodes::kPresentCoolDownSeconds);
                  return reply;
              }));
}

}  // namespace devserver
