/*
 * Pays a player once for each invited friend and lists the friends paid for. The world's reward
 * claim decides whether a friend is new, and the per-player list kept here grows only when that
 * claim paid, so the list and its count follow the payments. Both commands start from the world's
 * prepared answer and overwrite the fields that depend on this state.
 */
#include "devserver/world/InviteScripts.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <json/value.h>

#include "devserver/world/WorldScripts.h"

namespace devserver {

namespace {

constexpr const char* kScript = "qap_loaddata.php";

// One instance serves both commands; mutex_ guards invited_, which keeps each player's friend ids
// in the order they were paid.
class Invitations {
 public:
    explicit Invitations(std::shared_ptr<GameWorld> world) : world_(std::move(world)) {}

    Json::Value list(const GameRequest& request) {
        const int player = playerOf(request);
        std::lock_guard<std::mutex> lock(mutex_);
        // The prepared answer comes first, so the fields set below replace whatever it holds under
        // the same names.
        Json::Value reply = world_->answer(request.cmd, player);
        Json::Value rows(Json::arrayValue);
        for (const std::string& id : invited_[player]) {
            Json::Value row(Json::objectValue);
            row["wstrUserUID"] = id;
            rows.append(row);
        }
        reply["success"] = "true";
        reply["errcode"] = 0;
        reply["list"] = rows;
        reply["slInviteCount"] = static_cast<Json::Int64>(rows.size());
        return reply;
    }

    Json::Value accrue(const GameRequest& request) {
        const int player = playerOf(request);
        const std::string friendId = request.text("wstrUserUID");
        if (friendId.empty()) return GameServer::error(GameWorld::kBadField);
        // Held over both the claim and the list change, so a list request cannot fall between a
        // payment and its entry.
        std::lock_guard<std::mutex> lock(mutex_);
        const std::optional<GameWorld::RewardClaim> claim =
            world_->claimReward(player, "invite:" + friendId, 0, "slGameMoney", InviteCodes::kRewardMoney);
        if (!claim) return GameServer::error(GameWorld::kBadField);
        std::vector<std::string>& invited = invited_[player];
        if (claim->paid) invited.push_back(friendId);

        Json::Value reply = world_->answer(request.cmd, player);
        reply["success"] = "true";
        reply["errcode"] = 0;
        reply["ucReward"] = claim->paid ? "true" : "false";
        if (claim->paid) {
            reply["ucParamType"] = InviteCodes::kRewardType;
            reply["ssRewardCount"] = InviteCodes::kRewardMoney;
        }
        // The count includes a friend added just now: after A, B and A again it is 2, and the
        // third reply says "false" without the reward fields.
        reply["ssUserInviteFriend"] = static_cast<Json::Int64>(invited.size());
        const Json::Value recent = world_->answer("get_recently_data", player);
        if (recent["gift_count"].isIntegral()) reply["slGiftNotReceiveCounter"] = recent["gift_count"];
        return reply;
    }

 private:
    std::shared_ptr<GameWorld> world_;
    std::mutex mutex_;
    std::map<int, std::vector<std::string>> invited_;
};

}  // namespace

void installInviteScripts(GameServer& server, std::shared_ptr<GameWorld> world) {
    auto invitations = std::make_shared<Invitations>(world);
    server.on(kScript, "publisher_invite_list", withSession(world, [invitations](const GameRequest& request) {
                  return invitations->list(request);
              }));
    server.on(kScript, "publisher_invite_accrue", withKey(world, [invitations](const GameRequest& request) {
                  return invitations->accrue(request);
              }));
}

}  // namespace devserver
