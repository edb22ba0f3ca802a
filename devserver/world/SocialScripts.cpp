/*
 * Answers the friend list and the three commands by which one player reaches another. One Friends
 * object is shared by all handlers and remembers the gifts sent, the come-back requests and the
 * messages, while the friends themselves are read afresh from the world for each request. A gift
 * recorded by gift() shows up in list() as a cleared send flag, because both build the same key of
 * player, friend and day.
 */
#include "devserver/world/SocialScripts.h"

#include <cstdint>
#include <ctime>
#include <map>
#include <mutex>
#include <set>
#include <tuple>
#include <utility>

#include <json/value.h>

#include "devserver/world/WorldJson.h"
#include "devserver/world/WorldScripts.h"

namespace devserver {

namespace {

using worldjson::integerOf;

constexpr const char* kListCmd = "getfriendlist";

class Friends {
 public:
    explicit Friends(std::shared_ptr<GameWorld> world) : world_(std::move(world)) {}

    Json::Value list(const GameRequest& request) {
        const int player = playerOf(request);
        const std::int64_t start = request.integer("slStartCount");
        const std::int64_t count = request.integer("slCount");
        const std::int64_t type = request.integer("ucFriendType");
        // Read before the lock is taken, since the mutex protects this object's own records and
        // not the world.
        const Json::Value pool = poolFor(player);
        Json::Value page(Json::arrayValue);
        std::lock_guard<std::mutex> lock(mutex_);
        std::int64_t seen = 0;
        for (const Json::Value& entry : pool) {
            if (type != 0 && integerOf(entry["ssFriendType"]) != type) continue;
            // Counts entries that passed the type filter, so the start is a position within the
            // filtered list. With a start of 2, the matches at 0 and 1 are skipped and the third
            // opens the page.
            if (seen++ < start) continue;
            if (static_cast<std::int64_t>(page.size()) >= count) break;
            Json::Value shown = entry;
            const int buddy = static_cast<int>(integerOf(entry["slPlayerUniqueNumber"]));
            shown["ucGiftSendFlag"] = gifts_.count({player, buddy, today()}) ? 0 : 1;
            page.append(shown);
        }
        Json::Value reply = GameServer::success();
        // The size of the whole pool, whatever the type filter or page.
        reply["ssFriendNow"] = static_cast<Json::Int64>(pool.size());
        reply["friend"] = page;
        return reply;
    }

    Json::Value gift(const GameRequest& request) {
        const int player = playerOf(request);
        const int buddy = static_cast<int>(request.integer("slFriendUniqueNumber"));
        if (!inPool(player, buddy)) return GameServer::error(SocialCodes::kNotFriend);
        std::lock_guard<std::mutex> lock(mutex_);
        // A failed insert means the same player, friend and day are already recorded, so checking
        // and recording cannot be split by another request.
        if (!gifts_.insert({player, buddy, today()}).second) return GameServer::error(SocialCodes::kGiftSentToday);
        return GameServer::success();
    }

    Json::Value comeBack(const GameRequest& request) {
        const int player = playerOf(request);
        const int buddy = static_cast<int>(request.integer("slTargetPlayerUniqueNumber"));
        if (!inPool(player, buddy)) return GameServer::error(SocialCodes::kNotFriend);
        const std::time_t now = world_->worldTime();
        std::lock_guard<std::mutex> lock(mutex_);
        const auto asked = asked_.find({player, buddy});
        // Exactly kComeBackCoolTime seconds is enough: after a request at 1000, one at 4599 is
        // refused and one at 4600 accepted.
        if (asked != asked_.end() && now - asked->second < SocialCodes::kComeBackCoolTime)
            return GameServer::error(SocialCodes::kAskedAlready);
        // Reached by accepted requests alone, so a refused one does not lengthen the wait.
        asked_[{player, buddy}] = now;
        return GameServer::success();
    }

    // A message goes into the receiver's mailbox as the player typed it (the form decoding undid
    // the game's escapes).
    Json::Value message(const GameRequest& request) {
        const int player = playerOf(request);
        const int receiver = static_cast<int>(request.integer("slFriendUniqueNumber"));
        // A message may answer anyone who wrote (the mailbox's replies), not only a friend.
        if (receiver <= 0 || receiver == player) return GameServer::error(SocialCodes::kNoReceiver);
        const std::string text = request.text("wstrMessage");
        if (text.empty()) return GameServer::error(SocialCodes::kEmptyMessage);
        Json::Value mail(Json::objectValue);
        mail["slFromPlayerUniqueNumber"] = player;
        mail["ssMessageType"] = static_cast<Json::Int64>(request.integer("ssMessageType"));
        mail["wstrMessageContent"] = text;
        std::lock_guard<std::mutex> lock(mutex_);
        // The first message to a receiver creates a null value, which append turns into an array.
        mailboxes_[receiver].append(mail);
        return GameServer::success();
    }

 private:
    // Entries that are not objects are dropped, so callers can read fields by name without
    // testing. An answer without a friend array gives an empty pool, and then no target counts as
    // a friend.
    Json::Value poolFor(int player) const {
        Json::Value pool(Json::arrayValue);
        const Json::Value all = world_->answer(kListCmd, player)["friend"];
        for (Json::ArrayIndex i = 0; all.isArray() && i < all.size(); ++i)
            if (all[i].isObject() && integerOf(all[i]["slPlayerUniqueNumber"]) != player) pool.append(all[i]);
        return pool;
    }

    bool inPool(int player, int buddy) const {
        for (const Json::Value& entry : poolFor(player))
            if (integerOf(entry["slPlayerUniqueNumber"]) == buddy) return true;
        return false;
    }

    // The world's day number: gifts are counted per day of the world's clock.
    std::int64_t today() const { return static_cast<std::int64_t>(world_->worldTime()) / 86400; }

    std::shared_ptr<GameWorld> world_;
    // Guards the three containers below; world_ is set once in the constructor.
    std::mutex mutex_;
    // Player, friend and day number. The day being part of the key, a new day needs no reset:
    // older entries simply stop matching.
    std::set<std::tuple<int, int, std::int64_t>> gifts_;
    // The time of the last accepted request, by asking player and target.
    std::map<std::pair<int, int>, std::time_t> asked_;
    std::map<int, Json::Value> mailboxes_;
};

}  // namespace

void installSocialScripts(GameServer& server, std::shared_ptr<GameWorld> world) {
    auto friends = std::make_shared<Friends>(world);
    server.on("qap_loaddata.php", kListCmd, withSession(world, [friends](const GameRequest& request) {
                  return friends->list(request);
              }));
    server.on("qap_social.php", "daily_free_gift_send", withKey(world, [friends](const GameRequest& request) {
                  return friends->gift(request);
              }));
    server.on("qap_social.php", "message_send", withKey(world, [friends](const GameRequest& request) {
                  return friends->message(request);
              }));
    server.on("qap_social.php", "request_connect", withKey(world, [friends](const GameRequest& request) {
                  return friends->comeBack(request);
              }));
}

}  // namespace devserver
