/*
 * Serves a player's news messages and gifts. Messages live in the world; gifts and shield counts
 * live here, behind one mutex. The handlers that touch a box first call welcome, which fills a new
 * player's boxes once. Taking a gift happens in two steps: it is marked received under the lock,
 * then paid with the lock released, because paying may lock again. The totals gathered while
 * paying shape the reply.
 */
#include "devserver/world/MailboxScripts.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <json/value.h>

#include "devserver/world/WorldJson.h"
#include "devserver/world/WorldScripts.h"

namespace devserver {

namespace {

using worldjson::integerOf;

constexpr const char* kWelcome = "mailbox_welcome";
constexpr int kCardGift = 3;
constexpr int kShieldGift = 9;
constexpr int kAdvertiseGift = 100;

// The purse field each param type pays into.
const std::map<int, const char*>& purseOfKind() {
    // Kinds 3 and 9 are left out because pay handles cards and shields itself. A kind found
    // nowhere, such as 100, pays nothing.
    static const std::map<int, const char*> fields = {
        {0, "slSoulCount"},      {1, "ssStaminaNow"},    {2, "slGameMoney"},     {4, "slFriendPoint"},
        {5, "slFreeCoupon"},     {6, "slPremiumCoupon"}, {7, "ssPVPStaminaNow"}, {8, "slPVPPoint"},
        {10, "ssAvatarSlotMax"},
    };
    return fields;
}

// A ":"-joined list of positive numbers; none for an empty or malformed one.
std::optional<std::vector<std::int64_t>> numberList(const std::string& text) {
    std::vector<std::int64_t> numbers;
    std::size_t from = 0;
    // The bound includes text.size() so that an empty last part is seen: "12:" comes round once
    // more with from at 3 and is refused, as is an empty text. After a good last part from is size
    // + 1 and the loop ends.
    while (from <= text.size()) {
        const std::size_t end = std::min(text.find(':', from), text.size());
        const std::string part = text.substr(from, end - from);
        // Ten digits at most keeps the value far inside 64 bits, so stoll cannot overflow; the
        // digit check rules out signs and spaces.
        if (part.empty() || part.size() > 10 || !std::all_of(part.begin(), part.end(), ::isdigit)) return std::nullopt;
        numbers.push_back(std::stoll(part));
        from = end + 1;
    }
    if (numbers.empty()) return std::nullopt;
    return numbers;
}

// mutex_ is not recursive, and both welcome and pay lock it, so neither may be called while it is
// held.
class Mailbox {
 public:
    explicit Mailbox(std::shared_ptr<GameWorld> world) : world_(std::move(world)) {}

    Json::Value messages(const GameRequest& request) {
        const int player = playerOf(request);
        welcome(player);
        return world_->mailList(player, static_cast<int>(request.integer("ucMessageType", 0)),
                                request.integer("slStartCount", 0), request.integer("slCount", 0));
    }

    // Removes without paying; takeNews is the way that pays.
    Json::Value removeMessages(const GameRequest& request) {
        const int player = playerOf(request);
        welcome(player);
        const auto numbers = numberList(request.text("strMessageUniqueNumberList"));
        if (!numbers) return GameServer::error(GameWorld::kBadField);
        return world_->removeMail(request.cmd, player, *numbers);
    }

    // News taken (accepted, collected or answered) leaves the box and pays its points.
    Json::Value takeNews(const GameRequest& request, const std::vector<std::int64_t>& numbers) {
        const int player = playerOf(request);
        welcome(player);
        Json::Value reply = world_->removeMail(request.cmd, player, numbers);
        // A failed removal is answered as it is, before any points are paid.
        if (integerOf(reply["errcode"]) != 0) return reply;
        // Points go by the length of the list: three numbers pay three times kNewsPoints.
        const auto points = world_->changeAmount(player, "slFriendPoint",
                                                 MailboxCodes::kNewsPoints * static_cast<std::int64_t>(numbers.size()));
        reply["slFriendPoint"] = static_cast<Json::Int64>(points.value_or(0));
        return reply;
    }

    Json::Value gifts(const GameRequest& request) {
        const int player = playerOf(request);
        welcome(player);
        Json::Value reply = world_->answer(request.cmd, player);
        // A negative start counts as 0, and the page size is held between 0 and kMostGifts, so a
        // request without slCount gets an empty page. Start 5 and count 3 on a box of six gifts
        // gives one gift; a start past the end gives none.
        const std::int64_t start = std::max<std::int64_t>(request.integer("slStartCount", 0), 0);
        const std::int64_t count = std::clamp<std::int64_t>(request.integer("slCount", 0), 0, MailboxCodes::kMostGifts);
        Json::Value page(Json::arrayValue);
        std::lock_guard<std::mutex> lock(mutex_);
        const std::vector<Json::Value>& box = gifts_[player];
        for (std::size_t i = static_cast<std::size_t>(start); i < box.size() && static_cast<std::int64_t>(page.size()) < count; ++i)
            page.append(box[i]);
        reply["gift"] = page;
        return reply;
    }

    // Takes a single gift. It stays in the box marked as received, so asking again answers
    // kAlreadyReceived until the gift is removed.
    Json::Value receive(const GameRequest& request) {
        const int player = playerOf(request);
        welcome(player);
        const std::int64_t number = request.integer("slGiftUniqueNumber", 0);
        Json::Value gift;
        {
            // The check and the mark share one lock, so two requests for the same gift cannot both
            // pay it. The block ends before pay, which may lock mutex_ itself.
            std::lock_guard<std::mutex> lock(mutex_);
            Json::Value* found = giftOf(player, number);
            if (!found) return GameServer::error(GameWorld::kNotOwned);
            if (integerOf((*found)["ucGiftReceive"]) != 0) return GameServer::error(MailboxCodes::kAlreadyReceived);
            (*found)["ucGiftReceive"] = 1;
            // Copied because found points into the box, which another request may change once the
            // lock is gone.
            gift = *found;
        }
        Json::Value reply = world_->answer(request.cmd, player);
        Totals totals;
        pay(player, gift, totals);
        // A single gift grants one card at most, so the first entry is the whole result. slAvatar
        // is a plain array of five: the card's own number, its kind, then three zeros.
        if (!totals.cards.empty()) {
            Json::Value avatar(Json::arrayValue);
            avatar.append(totals.cards[0]["sl64AvatarUniqueNumber"]);
            avatar.append(totals.cards[0]["slAvatarXmlUnique"]);
            for (int i = 0; i < 3; ++i) avatar.append(0);
            reply["slAvatar"] = avatar;
        }
        return reply;
    }

    // Marks every open gift in one locked pass and pays from the copies afterwards, for the same
    // reasons as receive.
    Json::Value receiveAll(const GameRequest& request) {
        const int player = playerOf(request);
        welcome(player);
        std::vector<Json::Value> taken;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            for (Json::Value& gift : gifts_[player]) {
                // Advertise gifts are passed over and stay open; they can still be received one at
                // a time.
                if (integerOf(gift["ucGiftReceive"]) != 0 || integerOf(gift["ucParamType"]) == kAdvertiseGift) continue;
                gift["ucGiftReceive"] = 1;
                taken.push_back(gift);
            }
        }
        Totals totals;
        for (const Json::Value& gift : taken) pay(player, gift, totals);
        Json::Value reply = world_->answer(request.cmd, player);
        // These fields report what was added, not the balance: two money gifts of 300 and 200 give
        // slGameMoney 500. A field that nothing was paid into keeps the value of the prepared
        // answer.
        for (const char* added : {"slSoulCount", "slGameMoney", "slFriendPoint", "slPVPPoint", "slFreeCoupon", "slPremiumCoupon"})
            if (totals.added.count(added)) reply[added] = static_cast<Json::Int64>(totals.added[added]);
        // These three report the balance after paying, read back from the world, and only when a
        // gift paid into them.
        for (const char* now : {"ssStaminaNow", "ssPVPStaminaNow", "ssAvatarSlotMax"})
            if (totals.added.count(now)) reply[now] = static_cast<Json::Int64>(world_->amountOf(player, now));
        if (totals.shields) reply["ssShield"] = static_cast<Json::Int64>(*totals.shields);
        Json::Value cards(Json::arrayValue);
        for (const Json::Value& card : totals.cards) cards.append(card);
        reply["avatar"] = cards;
        return reply;
    }

    // Deletes the gift whether or not it was received; one still open is gone without being paid.
    Json::Value remove(const GameRequest& request) {
        const int player = playerOf(request);
        welcome(player);
        const std::int64_t number = request.integer("slGiftUniqueNumber", 0);
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<Json::Value>& box = gifts_[player];
        const auto found = std::find_if(box.begin(), box.end(), [number](const Json::Value& gift) {
            // A request without a gift number reads as 0, and the number > 0 test keeps that from
            // matching a gift.
            return number > 0 && integerOf(gift["slGiftUniqueNumber"]) == number;
        });
        if (found == box.end()) return GameServer::error(GameWorld::kNotOwned);
        box.erase(found);
        return world_->answer(request.cmd, player);
    }

 private:
    // What paying has done so far, added up over one request: added holds sums by purse field,
    // shields the player's count after the last shield gift, and cards one entry for each card
    // granted.
    struct Totals {
        std::map<std::string, std::int64_t> added;
        std::optional<std::int64_t> shields;
        std::vector<Json::Value> cards;
    };

    // Call with mutex_ held. The pointer leads into the player's box and is good only until the
    // lock is released or the box changes.
    Json::Value* giftOf(int player, std::int64_t number) {
        for (Json::Value& gift : gifts_[player])
            if (number > 0 && integerOf(gift["slGiftUniqueNumber"]) == number) return &gift;
        return nullptr;
    }

    // Pays one gift and notes it in totals. The caller must not hold mutex_, since a shield gift
    // locks it here and a second lock by the same thread would hang or worse.
    void pay(int player, const Json::Value& gift, Totals& totals) {
        const int kind = static_cast<int>(integerOf(gift["ucParamType"]));
        const std::int64_t amount = integerOf(gift["slGiftParam"]);
        if (kind == kCardGift) {
            // For a card gift slGiftParam names the card to grant, not an amount. When the world
            // grants none, totals stays as it was and the reply shows no card.
            if (const auto unique = world_->grantCard(player, amount)) {
                Json::Value card(Json::objectValue);
                card["sl64AvatarUniqueNumber"] = std::to_string(*unique);
                card["slAvatarXmlUnique"] = static_cast<Json::Int64>(amount);
                card["slAvatarExp"] = 0;
                totals.cards.push_back(card);
            }
            return;
        }
        if (kind == kShieldGift) {
            std::lock_guard<std::mutex> lock(mutex_);
            shields_[player] += amount;
            // The new count, not the sum of the gifts: with 2 shields before, gifts of 1 and 3
            // leave 6 here.
            totals.shields = shields_[player];
            return;
        }
        const auto field = purseOfKind().find(kind);
        if (field == purseOfKind().end()) return;
        // Counted only if the world made the change, so the reply does not report an amount that
        // was refused.
        if (world_->changeAmount(player, field->second, amount)) totals.added[field->second] += amount;
    }

    // Fills a player's boxes from its welcome mail once, when its message boxes are empty then (a
    // player whose file gives it mail keeps its mailbox as given).
    void welcome(int player) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // The player is marked before the filling starts, so a second request cannot deliver
            // the welcome mail twice.
            if (!welcomed_.insert(player).second) return;
        }
        // A single message in either box is enough to stop here, and then no welcome gifts are
        // stored either.
        for (int box : {0, 1})
            if (!world_->mailList(player, box, 0, 1)["message"].empty()) return;
        const Json::Value canned = world_->answer(kWelcome, player);
        const std::time_t now = world_->worldTime();
        for (const Json::Value& mail : canned["mail"]) {
            if (!mail.isObject()) continue;
            Json::Value record = mail;
            record["dtDate"] = world_->serverTimeText();
            world_->deliverMessage(player, record);
        }
        std::vector<Json::Value> box;
        for (const Json::Value& gift : canned["gifts"]) {
            if (!gift.isObject()) continue;
            Json::Value record = gift;
            // The welcome mail gives a gift's age rather than a date, so its dates move with the
            // world's clock: an ageDays of 2 is dated 172800 seconds back. The helper field is
            // then removed so it does not reach the player.
            record["dtDate"] = GameWorld::timeText(now - static_cast<std::time_t>(integerOf(gift["ageDays"])) * 86400);
            record.removeMember("ageDays");
            for (const char* key : {"strIconURL", "strAdvertiseURL", "strBarcodeURL"}) {
                // A value that does not begin with "http" is taken as a path and put behind the
                // world's download address; full addresses and empty values stay as they are.
                const std::string url = record[key].isString() ? record[key].asString() : std::string();
                if (!url.empty() && url.rfind("http", 0) != 0) record[key] = world_->downloadURL() + url;
            }
            box.push_back(record);
        }
        // Shields start from the count in the player's info, so later shield gifts add to what the
        // player already has.
        const std::int64_t shields =
            integerOf(world_->answer("loadplayerinfo", player)["pvpinfo"]["ssShieldItem"]);
        // Taken only to store the finished box and count; the world calls above run without it.
        std::lock_guard<std::mutex> lock(mutex_);
        gifts_[player] = std::move(box);
        shields_[player] = shields;
    }

    std::shared_ptr<GameWorld> world_;
    std::mutex mutex_;
    std::set<int> welcomed_;
    std::map<int, std::vector<Json::Value>> gifts_;
    std::map<int, std::int64_t> shields_;
};

}  // namespace

// All the handlers share one Mailbox through the captured pointer. The two commands that only read
// go through withSession, the ones that change something through withKey.
void installMailboxScripts(GameServer& server, std::shared_ptr<GameWorld> world) {
    auto mailbox = std::make_shared<Mailbox>(world);
    server.on("qap_social.php", "message_get", withSession(world, [mailbox](const GameRequest& request) {
                  return mailbox->messages(request);
              }));
    server.on("qap_social.php", "message_multi_remove", withKey(world, [mailbox](const GameRequest& request) {
                  return mailbox->removeMessages(request);
              }));
    server.on("qap_social.php", "message_multi_accept", withKey(world, [mailbox](const GameRequest& request) {
                  // The list is parsed before the mailbox is touched, so a malformed one changes
                  // nothing.
                  const auto numbers = numberList(request.text("strMessageUniqueNumberList"));
                  if (!numbers) return GameServer::error(GameWorld::kBadField);
                  return mailbox->takeNews(request, *numbers);
              }));
    for (const char* cmd : {"receive_showoff", "reply_showoff"}) {
        server.on("qap_social.php", cmd, withKey(world, [mailbox](const GameRequest& request) {
                      // The braces make a list of one number, so a single piece of news takes the
                      // same path as a multiple accept and pays kNewsPoints once.
                      return mailbox->takeNews(request, {request.integer("slMessageUniqueNumber", 0)});
                  }));
    }
    server.on("qap_social.php", "gift_get", withSession(world, [mailbox](const GameRequest& request) {
                  return mailbox->gifts(request);
              }));
    server.on("qap_social.php", "gift_receive", withKey(world, [mailbox](const GameRequest& request) {
                  return mailbox->receive(request);
              }));
    server.on("qap_social.php", "gift_receive_all", withKey(world, [mailbox](const GameRequest& request) {
                  return mailbox->receiveAll(request);
              }));
    server.on("qap_social.php", "gift_remove", withKey(world, [mailbox](const GameRequest& request) {
                  return mailbox->remove(request);
              }));
}

}  // namespace devserver
