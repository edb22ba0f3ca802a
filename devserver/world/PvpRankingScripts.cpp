/*
 * Answers the single-combat ranking and the rival marks from a computed table rather than stored
 * players: a rank and a player number are turned into each other by arithmetic, and the sample
 * figures of an entry follow from its rank. One Ranking object serves both commands, so a rival
 * marked through mark shows up in the next list that covers it. The marks are its one piece of
 * changing state, kept per asking player under a mutex; the profile is fetched from the world
 * before that mutex is taken.
 */
#include "devserver/world/PvpRankingScripts.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include <json/value.h>

#include "devserver/world/WorldScripts.h"

namespace devserver {

namespace {

constexpr int kFirstSamplePlayer = 30001;
constexpr int kMaxCount = 100;

// The sample player at rank (1 to 250); the asking player stands at its own rank.
int playerAtRank(int rank, int asking) {
    if (rank == PvpRankingCodes::kAskingPlayersRank) return asking;
    return kFirstSamplePlayer + rank - 1;
}

// The reverse of playerAtRank, with 0 for a player outside the ranking: 30001 gives 1, 30250 gives
// 250 and 30251 gives 0. The number 30120 also gives 0 unless it is the asking player's own, since
// the asking player takes that rank.
int rankOf(int player, int asking) {
    if (player == asking) return PvpRankingCodes::kAskingPlayersRank;
    const int rank = player - kFirstSamplePlayer + 1;
    if (rank < 1 || rank > PvpRankingCodes::kRankingSize || rank == PvpRankingCodes::kAskingPlayersRank) return 0;
    return rank;
}

class Ranking {
 public:
    explicit Ranking(std::shared_ptr<GameWorld> world) : world_(std::move(world)) {}

    Json::Value list(const GameRequest& request) {
        const int player = playerOf(request);
        const std::int64_t start = std::max<std::int64_t>(request.integer("slStartCount", 1), 1);
        const std::int64_t count = std::clamp<std::int64_t>(request.integer("slCount", 0), 0, kMaxCount);
        const Json::Value profile = world_->answer("loadplayerinfo", player)["userinfo"];
        std::lock_guard<std::mutex> lock(mutex_);
        // operator[] adds an empty set for a player without marks, so even this read needs the
        // lock; the reference is used only while it is held.
        const std::set<int>& rivals = rivals_[player];
        Json::Value reply(Json::objectValue);
        reply["success"] = "true";
        reply["errcode"] = 0;
        Json::Value list(Json::arrayValue);
        for (std::int64_t rank = start; rank < start + count && rank <= PvpRankingCodes::kRankingSize; ++rank) {
            const int r = static_cast<int>(rank);
            const int number = playerAtRank(r, player);
            Json::Value entry(Json::objectValue);
            entry["slPlayerUniqueNumber"] = number;
            entry["slPVPRank"] = r;
            entry["slRank"] = r;
            // Higher ranks have fought more and won more.
            const int wins = (PvpRankingCodes::kRankingSize - r) / 2 + 3;
            // Integer division: rank 1 has 249 / 2 + 3 = 127 wins and 1 loss, rank 250 has 3 wins
            // and 51 losses.
            entry["ssWinCount"] = wins;
            entry["ssLoseCount"] = r / 5 + 1;
            entry["slPVPExp"] = (PvpRankingCodes::kRankingSize - r) * 20;
            entry["slAvatarXmlUnique"] = (r % 40) + 1;
            entry["slAvatarExp"] = (PvpRankingCodes::kRankingSize - r) * 10;
            entry["bOldEnemy"] = rivals.count(number) != 0;
            entry["ucUserPictureOpen"] = 0;
            entry["wstrUserURL"] = "";
            entry["sl64UID"] = "";
            entry["wstrNickName"] = number == player ? profile["wstrNickName"] : Json::Value("Rival " + std::to_string(r));
            list.append(entry);
        }
        reply["RankList"] = list;
        reply["slRank"] = PvpRankingCodes::kAskingPlayersRank;
        reply["OldEnemyNow"] = static_cast<Json::Int64>(startCount(profile) + rivals.size());
        return reply;
    }

    Json::Value mark(const GameRequest& request) {
        const int player = playerOf(request);
        const std::int64_t enemy = request.integer("slEnemyPlayerUniqueNumber", 0);
        // The range is checked before the cast to int, so that a large number cannot wrap into a
        // valid one. The asking player needs its own test because rankOf gives it rank 120, not 0.
        if (enemy <= 0 || enemy > 0x7FFFFFFF || enemy == player || rankOf(static_cast<int>(enemy), player) == 0)
            return GameServer::error(PvpRankingCodes::kUnknownPlayer);
        const Json::Value profile = world_->answer("loadplayerinfo", player)["userinfo"];
        std::lock_guard<std::mutex> lock(mutex_);
        // insert reports false for a number already in the set, so a repeated mark is refused and
        // leaves the count as it was.
        if (!rivals_[player].insert(static_cast<int>(enemy)).second) return GameServer::error(PvpRankingCodes::kAlreadyRival);
        Json::Value reply(Json::objectValue);
        reply["success"] = "true";
        reply["errcode"] = 0;
        reply["OldEnemyNow"] = static_cast<Json::Int64>(startCount(profile) + rivals_[player].size());
        return reply;
    }

 private:
    static std::int64_t startCount(const Json::Value& profile) {
        return profile["slOldEnemyCount"].isIntegral() ? profile["slOldEnemyCount"].asInt64() : 0;
    }

    std::shared_ptr<GameWorld> world_;
    std::mutex mutex_;
    std::map<int, std::set<int>> rivals_;
};

}  // namespace

void installPvpRankingScripts(GameServer& server, std::shared_ptr<GameWorld> world) {
    auto ranking = std::make_shared<Ranking>(world);
    server.on("qap_pvp.php", "pvp_singlecombat_rank_get", withSession(world, [ranking](const GameRequest& request) {
                  return ranking->list(request);
              }));
    server.on("qap_pvp.php", "pvp_setoldenemy", withKey(world, [ranking](const GameRequest& request) {
                  return ranking->mark(request);
              }));
}

}  // namespace devserver
