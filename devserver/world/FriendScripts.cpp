#include "devserver/world/FriendScripts.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <map>
#include <mutex>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include <json/value.h>

#include "devserver/world/WorldJson.h"
#include "devserver/world/WorldScripts.h"

namespace devserver {

namespace {

using worldjson::integerOf;

constexpr const char* kListCmd = "getfriendlist";
// The friend type of the player's social-network friends: besides those the pool gives the type,
// the pool's friends whose social user id is one of the player's.
constexpr std::int64_t kSocialType = 1;

class Friends {
 public:
    explicit Friends(std::shared_ptr<GameWorld> world) : world_(std::move(world)) {}

    Json::Value list(const GameRequest& request) {
        const int player = playerOf(request);
        Json::Value reply = world_->answer(kListCmd, player);
        const Json::Value pool = poolOf(reply, player);
        reply.removeMember("friends");
        const std::int64_t start = std::max<std::int64_t>(request.integer("slStartCount", 0), 0);
        const std::int64_t count = std::clamp<std::int64_t>(request.integer("slCount", 0), 0, FriendCodes::kMostFriends);
        const std::int64_t type = request.integer("ucFriendType", 0);
        const std::size_t friends = friendCount(player, pool);
        const std::vector<std::string> ids = world_->snsFriendIds(player);
        const std::set<std::string> social(ids.begin(), ids.end());
        Json::Value page(Json::arrayValue);
        std::lock_guard<std::mutex> lock(mutex_);
        std::int64_t seen = 0;
        for (const Json::Value& entry : pool) {
            if (static_cast<std::int64_t>(page.size()) >= count) break;
            if (removed_.count({player, static_cast<int>(integerOf(entry["slPlayerUniqueNumber"]))})) continue;
            const bool socialFriend = type == kSocialType && social.count(entry["sl64UID"].asString()) != 0;
            if (type != 0 && integerOf(entry["ssFriendType"]) != type && !socialFriend) continue;
            if (seen++ < start) continue;
            Json::Value shown = entry;
            const int buddy = static_cast<int>(integerOf(entry["slPlayerUniqueNumber"]));
            if (gifts_.count({player, buddy, today()})) shown["ucGiftSendFlag"] = 0;
            page.append(shown);
        }
        // The friends made by an accepted request follow the pool (they have no friend type).
        for (const int buddy : type == 0 ? made_[player] : std::vector<int>{}) {
            if (static_cast<std::int64_t>(page.size()) >= count) break;
            if (removed_.count({player, buddy}) || seen++ < start) continue;
            Json::Value shown = publicRowLocked(buddy);
            if (gifts_.count({player, buddy, today()})) shown["ucGiftSendFlag"] = 0;
            page.append(shown);
        }
        reply["ssFriendNow"] = static_cast<Json::Int64>(friends);
        reply["friend"] = page;
        if (request.integer("ucRecommendFriend", 0) != 1) reply["recommend"] = Json::Value(Json::arrayValue);
        return reply;
    }

    Json::Value gift(const GameRequest& request) {
        const int player = playerOf(request);
        const int buddy = static_cast<int>(request.integer("slFriendUniqueNumber", 0));
        if (!inPool(player, buddy)) return GameServer::error(FriendCodes::kNotAFriend);
        std::lock_guard<std::mutex> lock(mutex_);
        if (!gifts_.insert({player, buddy, today()}).second) return GameServer::error(FriendCodes::kGiftSentToday);
        return world_->answer(request.cmd, player);
    }

    Json::Value comeBack(const GameRequest& request) {
        const int player = playerOf(request);
        const int buddy = static_cast<int>(request.integer("slTargetPlayerUniqueNumber", 0));
        if (!inPool(player, buddy)) return GameServer::error(FriendCodes::kNotAFriend);
        const std::time_t now = world_->worldTime();
        std::lock_guard<std::mutex> lock(mutex_);
        const auto asked = asked_.find({player, buddy});
        if (asked != asked_.end() && now - asked->second < FriendCodes::kComeBackCoolTime)
            return GameServer::error(FriendCodes::kAskedAlready);
        asked_[{player, buddy}] = now;
        return world_->answer(request.cmd, player);
    }

    // A message goes into the receiver's mailbox as the player typed it (the form decoding undid
    // the game's escapes).
    Json::Value message(const GameRequest& request) {
        const int player = playerOf(request);
        const std::int64_t receiver = request.integer("slFriendUniqueNumber", 0);
        if (receiver <= 0 || receiver > INT32_MAX || receiver == player) return GameServer::error(FriendCodes::kNoReceiver);
        const std::string text = request.text("wstrMessage");
        if (text.empty()) return GameServer::error(FriendCodes::kEmptyMessage);
        Json::Value mail(Json::objectValue);
        mail["ucMessageType"] = 0;
        mail["slFromPlayerUniqueNumber"] = player;
        mail["ssMessageType"] = static_cast<Json::Int64>(request.integer("ssMessageType", 0));
        mail["wstrMessageContent"] = text;
        mail["wstrNickName"] = nickNameOf(player);
        if (!world_->deliverMessage(static_cast<int>(receiver), mail)) {
            // A friend of the pool without an account of the world keeps its mail here.
            if (!poolRow(static_cast<int>(receiver)).isObject()) return GameServer::error(FriendCodes::kNoReceiver);
            std::lock_guard<std::mutex> lock(mutex_);
            poolMail_[static_cast<int>(receiver)].append(mail);
        }
        return world_->answer(request.cmd, player);
    }

    // A player's profile: the world's canned detail with the player's own figures, those of a
    // world player's info or else those of the pool's row.
    Json::Value detail(const GameRequest& request) {
        const std::int64_t shown = request.integer("slFriendUniqueNumber", 0);
        const int number = shown > 0 && shown <= INT32_MAX ? static_cast<int>(shown) : 0;
        Json::Value reply = world_->answer(request.cmd, number);
        Json::Value detail = reply["detail"].isArray() && reply["detail"][0u].isObject() ? reply["detail"][0u]
                                                                                        : Json::Value(Json::objectValue);
        const Json::Value own = world_->hasAnswer("loadplayerinfo", number)
                                    ? world_->answer("loadplayerinfo", number)["userinfo"]
                                    : poolRow(number);
        if (number == 0 || !own.isObject()) return GameServer::error(FriendCodes::kNoSuchPlayer);
        for (const char* key : {"wstrNickName", "slExp", "slPVPExp", "ssFriendNow", "ssFriendMax", "slFriendPoint",
                                "slPVPPoint", "slGameMoney", "ssAvatarSlotMax"})
            if (own.isMember(key)) detail[key] = own[key];
        detail["slPlayerUniqueNumber"] = number;
        reply["detail"] = Json::Value(Json::arrayValue);
        reply["detail"].append(detail);
        return reply;
    }

    // Another player's cleared maps or cards, as the profile asks for them (the shown player's
    // number, no key): a world player's own answer, else the world's canned profile ("friend_profile"),
    // whose cards follow the pool row's leader.
    Json::Value publicProfile(const GameRequest& request, const CommandHandler& own) {
        const int number = playerOf(request);
        const bool worldPlayer = world_->hasAnswer("loadplayerinfo", number);
        const Json::Value row = poolRow(number);
        if (request.has("ssSecurityKey") || number == 0 || (!worldPlayer && !row.isObject()))
            return GameServer::error(GameWorld::kSignInAgain);
        if (worldPlayer && world_->hasAnswer(request.cmd, number)) return own(request);
        const Json::Value canned = world_->answer("friend_profile", number);
        Json::Value reply = GameServer::success();
        if (request.cmd == "loadmapclear") {
            reply["mapclear"] = canned["mapclear"];
            return reply;
        }
        Json::Value cards(Json::arrayValue);
        if (row.isObject()) {
            Json::Value leader(Json::objectValue);
            leader["sl64AvatarUniqueNumber"] = row["sl64AvatarUniqueNumber"];
            leader["slAvatarXmlUnique"] = row["slAvatarXmlUnique"];
            leader["slAvatarExp"] = row["slAvatarExp"];
            leader["ucAvatarLeader"] = 1;
            cards.append(leader);
        }
        for (const Json::Value& card : canned["avatar"]) cards.append(card);
        reply["avatar"] = cards;
        return reply;
    }

    Json::Value remove(const GameRequest& request) {
        const int player = playerOf(request);
        const int buddy = static_cast<int>(request.integer("slFriendUniqueNumber", 0));
        if (!inPool(player, buddy)) return GameServer::error(FriendCodes::kNotAFriend);
        std::lock_guard<std::mutex> lock(mutex_);
        removed_.insert({player, buddy});
        return world_->answer(request.cmd, player);
    }

    // A friend invitation: to a player the world knows who is not a friend yet, while the player's
    // friends are below the player's maximum ("ssFriendMax" of the player's info), once.
    Json::Value invite(const GameRequest& request) {
        const int player = playerOf(request);
        const std::int64_t asked = request.integer("slFriendUniqueNumber", 0);
        const int target = asked > 0 && asked <= INT32_MAX ? static_cast<int>(asked) : 0;
        if (target == 0 || target == player || (!world_->hasAnswer("loadplayerinfo", target) && !poolRow(target).isObject()))
            return GameServer::error(FriendCodes::kNoSuchPlayer);
        if (isFriend(player, target)) return GameServer::error(FriendCodes::kInvitedAlready);
        if (listFull(player)) return GameServer::error(FriendCodes::kFriendListFull);
        std::lock_guard<std::mutex> lock(mutex_);
        // A request either way between the two is answered before another goes.
        if (invitationLocked(target, player) != nullptr || invitationLocked(player, target) != nullptr)
            return GameServer::error(FriendCodes::kInvitedAlready);
        invitationsLocked(target).push_back({nextInvitation_++, player, request.text("message")});
        return world_->answer(request.cmd, player);
    }

    // Players whose nickname holds the searched text (letter case aside), the asking player left
    // out, each with how it stands to the player ("ucFriendShip": 1 a friend, 0 asked already, 2
    // free to ask). kNoSuchPlayer when none matches.
    Json::Value search(const GameRequest& request) {
        const int player = playerOf(request);
        const std::string wanted = lowered(request.text("wstrFriendNickName"));
        if (wanted.empty()) return GameServer::error(GameWorld::kBadField);
        Json::Value found(Json::arrayValue);
        for (const int number : knownPlayers()) {
            if (number == player || found.size() >= FriendCodes::kMostFriends) continue;
            Json::Value row = publicRow(number);
            if (lowered(row["wstrNickName"].asString()).find(wanted) == std::string::npos) continue;
            const bool asked = [&] {
                std::lock_guard<std::mutex> lock(mutex_);
                return invitationLocked(number, player) != nullptr || invitationLocked(player, number) != nullptr;
            }();
            row["ucFriendShip"] = isFriend(player, number) ? 1 : asked ? 0 : 2;
            found.append(row);
        }
        if (found.empty()) return GameServer::error(FriendCodes::kNoSuchPlayer);
        Json::Value reply = world_->answer(request.cmd, player);
        reply["search"] = found;
        return reply;
    }

    // The player's friend requests from "slStartCount" on, at most "slCount" (and a page and one),
    // each with its sender's public figures.
    Json::Value invitations(const GameRequest& request) {
        const int player = playerOf(request);
        Json::Value reply = world_->answer(request.cmd, player);
        reply.removeMember("from");
        const std::int64_t start = std::max<std::int64_t>(request.integer("slStartCount", 0), 0);
        const std::int64_t count = std::clamp<std::int64_t>(request.integer("slCount", 0), 0, FriendCodes::kMostFriends);
        Json::Value page(Json::arrayValue);
        std::lock_guard<std::mutex> lock(mutex_);
        const std::vector<Invitation>& all = invitationsLocked(player);
        for (std::size_t i = static_cast<std::size_t>(std::min<std::int64_t>(start, static_cast<std::int64_t>(all.size())));
             i < all.size() && static_cast<std::int64_t>(page.size()) < count; ++i) {
            Json::Value row = publicRowLocked(all[i].sender);
            row["slMessageUniqueNumber"] = all[i].number;
            row["slFromPlayerUniqueNumber"] = all[i].sender;
            row["ssMessageType"] = kInvitationType;
            row["wstrMessageContent"] = all[i].message;
            page.append(row);
        }
        reply["invite"] = page;
        return reply;
    }

    // Accepting the request of "slFriendUniqueNumber": both become friends of each other and the
    // request is gone. kNoInvitation without one; kAcceptListFull while the player's list is at
    // its maximum, kSenderListFull while the sender's is.
    Json::Value accept(const GameRequest& request) {
        const int player = playerOf(request);
        const int sender = numberField(request, "slFriendUniqueNumber");
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (invitationLocked(player, sender) == nullptr) return GameServer::error(FriendCodes::kNoInvitation);
        }
        if (listFull(player)) return GameServer::error(FriendCodes::kAcceptListFull);
        if (listFull(sender)) return GameServer::error(FriendCodes::kSenderListFull);
        const bool already = isFriend(player, sender);
        std::lock_guard<std::mutex> lock(mutex_);
        dropInvitationLocked(player, sender);
        if (!already) {
            made_[player].push_back(sender);
            made_[sender].push_back(player);
        }
        removed_.erase({player, sender});
        removed_.erase({sender, player});
        return world_->answer(request.cmd, player);
    }

    // Refusing the request of "slFriendUniqueNumber": it is gone (the sender may ask again).
    Json::Value refuse(const GameRequest& request) {
        const int player = playerOf(request);
        const int sender = numberField(request, "slFriendUniqueNumber");
        std::lock_guard<std::mutex> lock(mutex_);
        if (!dropInvitationLocked(player, sender)) return GameServer::error(FriendCodes::kNoInvitation);
        return world_->answer(request.cmd, player);
    }

    // Whether buddy is one of the player's friends: the pool's or one an accepted request made.
    bool isFriend(int player, int buddy) {
        if (inPool(player, buddy)) return true;
        std::lock_guard<std::mutex> lock(mutex_);
        const std::vector<int>& made = made_[player];
        return !removed_.count({player, buddy}) && std::find(made.begin(), made.end(), buddy) != made.end();
    }

 private:
    // The player's friends: the objects of the answer's "friends", the player itself left out.
    static Json::Value poolOf(const Json::Value& answer, int player) {
        Json::Value pool(Json::arrayValue);
        const Json::Value& all = answer["friends"];
        for (Json::ArrayIndex i = 0; all.isArray() && i < all.size(); ++i)
            if (all[i].isObject() && integerOf(all[i]["slPlayerUniqueNumber"]) != player) pool.append(all[i]);
        return pool;
    }

    // The row of the shared friend pool for a player number (null when none).
    Json::Value poolRow(int number) const {
        const Json::Value all = world_->answer(kListCmd, 0)["friends"];
        for (Json::ArrayIndex i = 0; number > 0 && all.isArray() && i < all.size(); ++i)
            if (all[i].isObject() && integerOf(all[i]["slPlayerUniqueNumber"]) == number) return all[i];
        return Json::Value();
    }

    // The pool's friends the player has not removed.
    std::size_t friendCount(int player, const Json::Value& pool) {
        std::size_t count = 0;
        std::lock_guard<std::mutex> lock(mutex_);
        for (const Json::Value& entry : pool)
            count += removed_.count({player, static_cast<int>(integerOf(entry["slPlayerUniqueNumber"]))}) == 0;
        for (const int buddy : made_[player]) count += removed_.count({player, buddy}) == 0;
        return count;
    }

    // Whether the player's friends reached the maximum of its info ("ssFriendMax").
    bool listFull(int player) {
        const std::int64_t most = integerOf(world_->answer("loadplayerinfo", player)["userinfo"]["ssFriendMax"]);
        return static_cast<std::int64_t>(friendCount(player, poolOf(world_->answer(kListCmd, player), player))) >= most;
    }

    // One friend request: its number, who asked and the text that came with it.
    struct Invitation {
        int number = 0;
        int sender = 0;
        std::string message;
    };
    static constexpr int kInvitationType = 2;

    // The player's requests; a player file's "invite_get" "from" names those it starts with.
    std::vector<Invitation>& invitationsLocked(int player) {
        auto found = invitations_.find(player);
        if (found != invitations_.end()) return found->second;
        std::vector<Invitation>& list = invitations_[player];
        const Json::Value seeded = world_->answer("invite_get", player)["from"];
        for (const Json::Value& sender : seeded) {
            const std::int64_t number = integerOf(sender);
            if (number > 0 && number <= INT32_MAX && number != player)
                list.push_back({nextInvitation_++, static_cast<int>(number), ""});
        }
        return list;
    }

    const Invitation* invitationLocked(int player, int sender) {
        for (const Invitation& invitation : invitationsLocked(player))
            if (invitation.sender == sender) return &invitation;
        return nullptr;
    }

    bool dropInvitationLocked(int player, int sender) {
        std::vector<Invitation>& list = invitationsLocked(player);
        const auto gone = std::remove_if(list.begin(), list.end(), [sender](const Invitation& i) { return i.sender == sender; });
        const bool dropped = gone != list.end();
        list.erase(gone, list.end());
        return dropped;
    }

    // What others see of a player: the pool's row, or else a world player's nickname, figures,
    // open flags and leader card (the first card marked leader, else the first card).
    Json::Value publicRow(int number) const {
        const Json::Value row = poolRow(number);
        if (row.isObject()) return row;
        Json::Value shown(Json::objectValue);
        const Json::Value info = world_->answer("loadplayerinfo", number)["userinfo"];
        shown["slPlayerUniqueNumber"] = number;
        for (const char* key : {"wstrNickName", "slExp", "slPVPExp", "ucUserInfoOpen", "ucUserPictureOpen"})
            if (info.isMember(key)) shown[key] = info[key];
        shown["sl64UID"] = "";
        shown["ssLoginType"] = 0;
        shown["ucGiftSendFlag"] = 1;
        const Json::Value cards = world_->answer("loadavatarinfo", number)["avatar"];
        Json::Value leader = cards.isArray() && !cards.empty() ? cards[0u] : Json::Value(Json::objectValue);
        for (const Json::Value& card : cards)
            if (integerOf(card["ucAvatarLeader"]) == 1) {
                leader = card;
                break;
            }
        for (const char* key : {"sl64AvatarUniqueNumber", "slAvatarXmlUnique", "slAvatarExp", "ucOverLevelAvatar", "ucOverLevelSkill"})
            if (leader.isMember(key)) shown[key] = leader[key];
        return shown;
    }
    // publicRow while mutex_ is held (it reads only the world).
    Json::Value publicRowLocked(int number) const { return publicRow(number); }

    // The world's players and the pool's, in that order, each once.
    std::vector<int> knownPlayers() const {
        std::vector<int> numbers = world_->playerNumbers();
        const Json::Value all = world_->answer(kListCmd, 0)["friends"];
        for (Json::ArrayIndex i = 0; all.isArray() && i < all.size(); ++i) {
            const int number = static_cast<int>(integerOf(all[i]["slPlayerUniqueNumber"]));
            if (number > 0 && std::find(numbers.begin(), numbers.end(), number) == numbers.end()) numbers.push_back(number);
        }
        return numbers;
    }

    static int numberField(const GameRequest& request, const char* field) {
        const std::int64_t value = request.integer(field, 0);
        return value > 0 && value <= INT32_MAX ? static_cast<int>(value) : 0;
    }

    static std::string lowered(std::string text) {
        for (char& c : text)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return text;
    }

    std::string nickNameOf(int player) const {
        return world_->answer("loadplayerinfo", player)["userinfo"]["wstrNickName"].asString();
    }

    bool inPool(int player, int buddy) {
        if (buddy <= 0) return false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (removed_.count({player, buddy})) return false;
        }
        for (const Json::Value& entry : poolOf(world_->answer(kListCmd, player), player))
            if (integerOf(entry["slPlayerUniqueNumber"]) == buddy) return true;
        return false;
    }

    // The world's day number: gifts are counted per day of the world's clock.
    std::int64_t today() const { return static_cast<std::int64_t>(world_->worldTime()) / 86400; }

    std::shared_ptr<GameWorld> world_;
    std::mutex mutex_;
    std::set<std::tuple<int, int, std::int64_t>> gifts_;
    std::map<std::pair<int, int>, std::time_t> asked_;
    std::set<std::pair<int, int>> removed_;
    std::map<int, Json::Value> poolMail_;
    std::map<int, std::vector<Invitation>> invitations_;
    std::map<int, std::vector<int>> made_;
    int nextInvitation_ = 5001;
};

}  // namespace

void installFriendScripts(GameServer& server, std::shared_ptr<GameWorld> world) {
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
    server.on("qap_social.php", "get_user_detail_playerinfo", withSession(world, [friends](const GameRequest& request) {
                  return friends->detail(request);
              }));
    server.on("qap_social.php", "set_friend_remove", withKey(world, [friends](const GameRequest& request) {
                  return friends->remove(request);
              }));
    server.on("qap_social.php", "set_friend_invite", withKey(world, [friends](const GameRequest& request) {
                  return friends->invite(request);
              }));
    server.on("qap_social.php", "search_friend", withSession(world, [friends](const GameRequest& request) {
                  return friends->search(request);
              }));
    server.on("qap_social.php", "invite_get", withSession(world, [friends](const GameRequest& request) {
                  return friends->invitations(request);
              }));
    server.on("qap_social.php", "set_friend_request", withKey(world, [friends](const GameRequest& request) {
                  return friends->accept(request);
              }));
    server.on("qap_social.php", "set_message_invite_remove", withKey(world, [friends](const GameRequest& request) {
                  return friends->refuse(request);
              }));
    // The player's own cleared maps and cards as before; another player's for the profile.
    const CommandHandler maps = fromData(world);
    const CommandHandler cards = [world](const GameRequest& request) { return world->answer(request.cmd, playerOf(request)); };
    for (const auto& [cmd, answer] : {std::make_pair("loadmapclear", maps), std::make_pair("loadavatarinfo", cards)}) {
        server.on("qap_loaddata.php", cmd, [world, friends, answer = answer](const GameRequest& request) {
            if (world->checkIdentity(request) == 0) return answer(request);
            return friends->publicProfile(request, answer);
        });
    }
}

}  // namespace devserver
