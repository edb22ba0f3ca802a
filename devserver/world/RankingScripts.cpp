/*
 * Answers the ranking zone's commands from one RankingBoard that the registered handlers share.
 * Its constructor generates a fixed list of rivals for each ranking map; afterwards only the
 * reported bests and the cool-time ends change, both under one mutex. Ranking answers are built
 * from a copy of the generated rows with the reported bests merged in, so a rank is a position in
 * that merged list and is not stored. Methods ending in Locked expect the caller to hold the
 * mutex. Results are laid over the world's own answer to the command.
 */
#include "devserver/world/RankingScripts.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <json/value.h>

#include "devserver/world/WorldScripts.h"

namespace devserver {

namespace {

// The purse field the reset price is taken from, and the field of the reply that carries the
// balance left.
constexpr const char* kBalanceField = "slSoulCount";

// One ranked player, generated or reported. It holds no rank, since inserting a reported best
// shifts the rows below it.
struct Row {
    std::int64_t player = 0;
    std::string nickName;
    std::int64_t leader = 0;
    std::int64_t score = 0;
    std::int64_t exp = 0;
};

struct MapBoard {
    std::vector<Row> rows;  // best first
    std::int64_t coolingAtSignIn = 0;
};

// Missing, null and non-integral values all give the fallback, so incomplete setup data does not
// make asInt64 throw.
std::int64_t integerOf(const Json::Value& value, std::int64_t fallback = 0) {
    return value.isIntegral() ? value.asInt64() : fallback;
}

// Monday 00:00 (local time) of the week holding now, and the Monday after.
std::pair<std::time_t, std::time_t> weekAround(std::time_t now) {
    std::tm day{};
    localtime_r(&now, &day);
    // tm_wday counts from Sunday as 0, so this steps back to Monday: on Wednesday the 14th it is
    // (3 + 6) % 7 = 2 days, giving the 12th; on Sunday the 18th it is 6 days, also the 12th. Early
    // in a month the day may drop to 0 or below, which mktime carries into the month before.
    day.tm_mday -= (day.tm_wday + 6) % 7;
    day.tm_hour = 0;
    day.tm_min = 0;
    day.tm_sec = 0;
    // -1 lets mktime work out whether daylight saving holds on that date; the flag copied from now
    // could be wrong for Monday.
    day.tm_isdst = -1;
    std::tm next = day;
    // Adding calendar days instead of 7 x 86400 seconds keeps the end at local midnight when the
    // clocks change during the week.
    next.tm_mday += 7;
    return {std::mktime(&day), std::mktime(&next)};
}

class RankingBoard {
 public:
    // Builds the boards once from the world's answers for player 0. The "board" and "friends"
    // blocks are copied out of the temporary answers, while names and maps are references into
    // setup and need it to stay alive.
    explicit RankingBoard(std::shared_ptr<GameWorld> world) : world_(std::move(world)) {
        const Json::Value setup = world_->answer("get_ranklist", 0)["board"];
        const Json::Value friends = world_->answer("getfriendlist", 0)["friends"];
        const Json::Value& names = setup["names"];
        const std::int64_t players = std::clamp<std::int64_t>(integerOf(setup["players"]), 0, 10000);
        // At least 1, because the loop below takes a remainder by it.
        const std::int64_t every = std::max<std::int64_t>(integerOf(setup["friendsEvery"], 1), 1);
        const Json::Value& maps = setup["maps"];
        for (const std::string& key : maps.getMemberNames()) {
            const Json::Value& map = maps[key];
            MapBoard board;
            board.coolingAtSignIn = integerOf(map["coolingAtSignIn"]);
            const std::int64_t top = integerOf(map["topScore"]);
            const std::int64_t step = integerOf(map["step"]);
            Json::ArrayIndex nextFriend = 0;
            for (std::int64_t i = 0; i < players; ++i) {
                Row row;
                // With every = 5 the friends stand at i = 4, 9, 14, that is at ranks 5, 10, 15.
                // Once the friends run out, those places get generated rivals like the others.
                const bool friendHere = i % every == every - 1 && friends.isArray() && nextFriend < friends.size();
                if (friendHere) {
                    const Json::Value& f = friends[nextFriend++];
                    row.player = integerOf(f["slPlayerUniqueNumber"]);
                    row.nickName = f["wstrNickName"].asString();
                    row.leader = integerOf(f["slAvatarXmlUnique"], 1);
                    row.exp = integerOf(f["slExp"]);
                } else {
                    row.player = 40001 + i;
                    const Json::ArrayIndex count = names.isArray() ? names.size() : 0;
                    const std::string stem = count ? names[static_cast<Json::ArrayIndex>(i) % count].asString() : "Ranker";
                    // The number grows each time the names have been used up, which keeps repeated
                    // stems apart: with 3 names, i = 4 takes names[1] and the suffix 2. Without
                    // names the row is "Ranker 5".
                    row.nickName = stem + " " + std::to_string(count ? i / count + 1 : i + 1);
                    row.leader = i % 30 + 1;
                    row.exp = std::max<std::int64_t>(24000 - 80 * i, 0);
                }
                // Falls by step per rank and stops at 0: top 1000 and step 30 give 880 at i = 4
                // and 0 from i = 34 on. rankedLocked relies on this best-first order.
                row.score = std::max<std::int64_t>(top - step * i, 0);
                board.rows.push_back(row);
            }
            boards_[std::atoi(key.c_str())] = std::move(board);
        }
    }

    // Needs no lock, since boards_ does not change after construction.
    bool isRankingMap(std::int64_t map) const { return boards_.count(map) != 0; }

    // The board of map with the player's best among it, best first.
    std::vector<Row> ranked(std::int64_t map) const {
        std::lock_guard<std::mutex> lock(mutex_);
        return rankedLocked(map);
    }

    // Ranks are taken from one snapshot of the board, so "toprank" and "myrank" agree even if a
    // score is reported meanwhile.
    Json::Value myRank(std::int64_t map, int player) const {
        const std::vector<Row> rows = ranked(map);
        Json::Value reply = world_->answer("get_myrank", player);
        reply["toprank"] = Json::Value(Json::arrayValue);
        for (std::size_t i = 0; i < rows.size() && i < 3; ++i) reply["toprank"].append(rowJson(rows[i], i + 1));
        reply["myrank"] = Json::Value(Json::arrayValue);
        // The null placeholder stays when the player has no row; the loop then searches the whole
        // board, not just the first three.
        reply["myrank"].append(Json::Value());
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].player == player) reply["myrank"][0] = rowJson(rows[i], i + 1);
        return reply;
    }

    Json::Value rankList(std::int64_t map, int player, std::int64_t start, std::int64_t count) const {
        const std::vector<Row> rows = ranked(map);
        Json::Value reply = world_->answer("get_ranklist", player);
        // "board" is the setup the constructor reads, not part of the client's answer.
        reply.removeMember("board");
        reply["totalRank"] = Json::Value(Json::arrayValue);
        const std::int64_t first = std::max<std::int64_t>(start, 0);
        // start counts from 0: start 10 and count 5 give the rows at 10 to 14, with ranks 11 to
        // 15. A count of 0 or less gives an empty list.
        const std::int64_t last = first + std::clamp<std::int64_t>(count, 0, RankingCodes::kMostRows);
        for (std::int64_t i = first; i < last && i < static_cast<std::int64_t>(rows.size()); ++i)
            reply["totalRank"].append(rowJson(rows[static_cast<std::size_t>(i)], static_cast<std::size_t>(i) + 1));
        return reply;
    }

    Json::Value friendRank(std::int64_t map, int player) const {
        // Seeded with the player, who is thus listed among the friends. The ranks given are those
        // of the full board, not renumbered within the friends.
        std::set<std::int64_t> friends{player};
        const Json::Value list = world_->answer("getfriendlist", player)["friends"];
        for (const Json::Value& f : list)
            if (f.isObject()) friends.insert(integerOf(f["slPlayerUniqueNumber"]));
        const std::vector<Row> rows = ranked(map);
        Json::Value reply = world_->answer("get_friendrank", player);
        reply["friendRank"] = Json::Value(Json::arrayValue);
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (friends.count(rows[i].player)) reply["friendRank"].append(rowJson(rows[i], i + 1));
        return reply;
    }

    Json::Value search(std::int64_t map, int player, const std::string& nickName) const {
        const std::vector<Row> rows = ranked(map);
        Json::Value reply = world_->answer("search_friendrank", player);
        reply["result"] = Json::Value(Json::arrayValue);
        reply["result"].append(Json::Value());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // An empty nickname matches nobody, and the comparison is exact. If several rows share
            // the nickname, the best ranked one is answered.
            if (nickName.empty() || rows[i].nickName != nickName) continue;
            reply["result"][0] = rowJson(rows[i], i + 1);
            break;
        }
        return reply;
    }

    // Keeps one row per player and map. The nickname, leader and experience are taken at the
    // player's first report on the map; later reports change only the score.
    Json::Value updateScore(std::int64_t map, int player, std::int64_t score) {
        const Json::Value info = world_->answer("loadplayerinfo", player)["userinfo"];
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<Row>& reported = best_[map];
        auto mine = std::find_if(reported.begin(), reported.end(), [player](const Row& r) { return r.player == player; });
        if (mine == reported.end()) {
            Row row;
            row.player = player;
            row.nickName = info["wstrNickName"].asString();
            row.exp = integerOf(info["slExp"]);
            row.leader = integerOf(info["slLeaderAvatarXmlUnique"], 1);
            reported.push_back(row);
            // push_back may have moved the rows, so the iterator is taken anew.
            mine = reported.end() - 1;
        }
        // A lower report leaves the best as it was, and a negative one counts as 0. A first report
        // of 0 still gives the player a row.
        mine->score = std::max(mine->score, std::max<std::int64_t>(score, 0));
        // Copied before the sort, after which mine may point at another player's row.
        const std::int64_t best = mine->score;
        // Best first, and among equal bests the earlier reporter first.
        std::stable_sort(reported.begin(), reported.end(), [](const Row& a, const Row& b) { return a.score > b.score; });
        // ranked would lock the mutex a second time in the same thread, which std::mutex does not
        // allow.
        const std::vector<Row> rows = rankedLocked(map);
        std::int64_t rank = 0;
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].player == player) rank = static_cast<std::int64_t>(i) + 1;
        Json::Value reply = world_->answer("update_score", player);
        reply["MyInfo"]["rows"] = Json::Value(Json::arrayValue);
        Json::Value row(Json::objectValue);
        row["slScore"] = static_cast<Json::Int64>(best);
        row["slRank"] = static_cast<Json::Int64>(rank);
        reply["MyInfo"]["rows"].append(row);
        return reply;
    }

    // The lock is held from the check to the change of the end, so two resets sent together cannot
    // both find the same wait running and pay for it twice.
    Json::Value resetCoolTime(std::int64_t map, int player) {
        std::lock_guard<std::mutex> lock(mutex_);
        const std::time_t now = world_->worldTime();
        std::int64_t& end = waitEndLocked(map, player, now);
        if (end <= now) return GameServer::error(RankingCodes::kNoCoolTime);
        const std::int64_t price = resetPrice(player);
        // The price is taken before the wait is ended; when the change is refused, the wait runs
        // on untouched.
        if (!world_->changeAmount(player, kBalanceField, -price)) return GameServer::error(RankingCodes::kNotEnough);
        end = now;
        Json::Value reply = world_->answer("dungeon_cooltime_reset", player);
        reply["slMapInfoID"] = static_cast<Json::Int64>(map);
        reply["ssUsedSoulStar"] = static_cast<Json::Int64>(price);
        reply[kBalanceField] = static_cast<Json::Int64>(world_->amountOf(player, kBalanceField));
        return reply;
    }

    // cmd's world answer with the ranking maps open this week and the player's running waits.
    Json::Value mapInfo(const std::string& cmd, int player) {
        Json::Value reply = world_->answer(cmd, player);
        const std::time_t now = world_->worldTime();
        const auto [start, end] = weekAround(now);
        Json::Value open(Json::arrayValue);
        // Entries the world already has for ranking maps are dropped, so that the ones appended
        // below do not list a map twice.
        for (const Json::Value& entry : reply["mapopeninfo"])
            if (!entry.isObject() || !isRankingMap(integerOf(entry["slMapXmlUnique"]))) open.append(entry);
        for (const auto& [map, board] : boards_) {
            (void)board;
            Json::Value entry(Json::objectValue);
            entry["slMapXmlUnique"] = static_cast<Json::Int64>(map);
            entry["dtStartDate"] = GameWorld::timeText(start);
            entry["dtEndDate"] = GameWorld::timeText(end);
            // Usually 168, but 167 or 169 in a week where the clocks move by an hour.
            entry["slDurationHour"] = static_cast<Json::Int64>((end - start) / 3600);
            entry["slNextOpenHour"] = 0;
            entry["ucEnable"] = 1;
            open.append(entry);
        }
        reply["mapopeninfo"] = open;
        // "getmapopeninfo" ends here and does not look at the waits, so it does not start a
        // player's first cooling either.
        if (cmd != "loadmapinfo") return reply;
        Json::Value used(Json::arrayValue);
        for (const Json::Value& entry : reply["mapusedinfo"])
            if (!entry.isObject() || !isRankingMap(integerOf(entry["slMapXmlID"]))) used.append(entry);
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& [map, board] : boards_) {
            (void)board;
            // The same now as above serves for all maps; for a map this player has not looked at
            // yet, the call also stores a new wait.
            const std::int64_t waitEnd = waitEndLocked(map, player, now);
            if (waitEnd <= now) continue;
            Json::Value entry(Json::objectValue);
            entry["slMapXmlID"] = static_cast<Json::Int64>(map);
            entry["dtMapUseWaitEndDate"] = GameWorld::timeText(static_cast<std::time_t>(waitEnd));
            used.append(entry);
        }
        reply["mapusedinfo"] = used;
        return reply;
    }

 private:
    // The board of map with every reported best ranked in; a tie ranks the later reporter
    // after those who reached the score first.
    std::vector<Row> rankedLocked(std::int64_t map) const {
        const auto found = boards_.find(map);
        std::vector<Row> rows = found == boards_.end() ? std::vector<Row>() : found->second.rows;
        const auto reported = best_.find(map);
        if (reported == best_.end()) return rows;
        for (const Row& mine : reported->second) {
            // Goes in front of the first lower score, or at the end if there is none: among 1000,
            // 970, 940 a best of 970 becomes third. As the bests come in order, equal ones keep
            // their order here too.
            const auto at = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.score < mine.score; });
            rows.insert(at, mine);
        }
        return rows;
    }

    // The wait end of player on map; the first look starts the map's cooling at sign-in.
    std::int64_t& waitEndLocked(std::int64_t map, int player, std::time_t now) {
        // An entry is kept after it has run out, so the sign-in cooling is applied only once per
        // player and map. A cooling of 0 gives an end equal to now, which the callers treat as not
        // running.
        const auto key = std::make_pair(map, static_cast<std::int64_t>(player));
        auto found = waits_.find(key);
        if (found != waits_.end()) return found->second;
        const auto board = boards_.find(map);
        const std::int64_t cooling = board == boards_.end() ? 0 : board->second.coolingAtSignIn;
        // The reference stays valid when other waits are added, as std::map does not move its
        // elements; resetCoolTime writes the new end through it.
        return waits_[key] = static_cast<std::int64_t>(now) + cooling;
    }

    // The price the client shows: paid action kResetPriceAction of "get_raziderade_needs".
    std::int64_t resetPrice(int player) const {
        // A negative price counts as 0, and a list without the action gives 0 as well.
        const Json::Value rows = world_->answer("get_raziderade_needs", player)["raziderade_needs"];
        for (const Json::Value& row : rows)
            if (row.isObject() && integerOf(row["ID"]) == RankingCodes::kResetPriceAction)
                return std::max<std::int64_t>(integerOf(row["slNeedPoint"]), 0);
        return 0;
    }

    // rank counts from 1. The casts pick Json::Value's 64-bit constructor, as std::int64_t may be
    // a different type from Json::Int64.
    static Json::Value rowJson(const Row& row, std::size_t rank) {
        Json::Value out(Json::objectValue);
        out["slPlayerUniqueNumber"] = static_cast<Json::Int64>(row.player);
        out["wstrNickName"] = row.nickName;
        out["slLeaderAvatarXmlUnique"] = static_cast<Json::Int64>(row.leader);
        out["slScore"] = static_cast<Json::Int64>(row.score);
        out["slExp"] = static_cast<Json::Int64>(row.exp);
        out["slRank"] = static_cast<Json::Int64>(rank);
        return out;
    }

    std::shared_ptr<GameWorld> world_;
    std::map<std::int64_t, MapBoard> boards_;  // fixed after construction
    // Guards best_ and waits_; mutable so that the const queries can lock it.
    mutable std::mutex mutex_;
    std::map<std::int64_t, std::vector<Row>> best_;  // by map, best first
    // By map and player, the world time at which the wait ends.
    std::map<std::pair<std::int64_t, std::int64_t>, std::int64_t> waits_;
};

// The map id of a request as a 32-bit number (0 when it is none).
std::int64_t mapOf(const GameRequest& request) {
    // Missing, negative and larger ids all become 0; 2147483647 is the highest one accepted.
    const std::int64_t map = request.integer("slMapInfoID", 0);
    return map > 0 && map <= 0x7FFFFFFF ? map : 0;
}

}  // namespace

void installRankingScripts(GameServer& server, std::shared_ptr<GameWorld> world) {
    // One board for all commands, so a score from "update_score" shows in the next list. The
    // handlers' copies of the pointer keep it alive after this function returns.
    auto board = std::make_shared<RankingBoard>(world);
    // Each command first checks that it names a ranking map.
    auto onMap = [board](auto answer) {
        // Wraps an answer taking a map and a request into a plain handler. Used inside withSession
        // or withKey, it runs only after that check has let the request through.
        return [board, answer](const GameRequest& request) {
            const std::int64_t map = mapOf(request);
            if (!board->isRankingMap(map)) return GameServer::error(GameWorld::kBadField);
            return answer(map, request);
        };
    };
    const char* competition = "qap_competition.php";
    server.on(competition, "get_myrank", withSession(world, onMap([board](std::int64_t map, const GameRequest& r) {
                  return board->myRank(map, playerOf(r));
              })));
    // The total list needs no session: any player's list is public.
    server.on(competition, "get_ranklist", onMap([board](std::int64_t map, const GameRequest& r) {
                  return board->rankList(map, playerOf(r), r.integer("slStartCount", 0), r.integer("slCount", 0));
              }));
    server.on(competition, "get_friendrank", withSession(world, onMap([board](std::int64_t map, const GameRequest& r) {
                  return board->friendRank(map, playerOf(r));
              })));
    server.on(competition, "search_friendrank", onMap([board](std::int64_t map, const GameRequest& r) {
                  return board->search(map, playerOf(r), r.text("wstrNickName"));
              }));
    // Any map's score is kept (a battle of the ranking zone may be played on another map's stages).
    server.on(competition, "update_score", withKey(world, [board](const GameRequest& r) {
                  const std::int64_t map = mapOf(r);
                  if (map == 0) return GameServer::error(GameWorld::kBadField);
                  return board->updateScore(map, playerOf(r), r.integer("slScore", 0));
              }));
    server.on("qap_dungeon.php", "dungeon_cooltime_reset",
              withKey(world, onMap([board](std::int64_t map, const GameRequest& r) {
                  return board->resetCoolTime(map, playerOf(r));
              })));
    // cmd points to a string literal, so the handler can keep the bare pointer.
    for (const char* cmd : {"loadmapinfo", "getmapopeninfo"})
        server.on("qap_loaddata.php", cmd, withSession(world, [board, cmd](const GameRequest& r) {
                      return board->mapInfo(cmd, playerOf(r));
                  }));
}

}  // namespace devserver
