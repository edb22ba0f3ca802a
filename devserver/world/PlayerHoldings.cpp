#include "devserver/world/PlayerHoldings.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <set>

namespace devserver {

namespace {

constexpr const char* kDeckPlaces[] = {"ucAvatarParty",    "ucAvatarParty2",    "ucAvatarParty3",
                                       "ucPVPAvatarParty", "ucPVPAvatarParty2", "ucPVPAvatarParty3"};

// Member of an object, or null for anything else (never throws).
const Json::Value& member(const Json::Value& object, const char* key) {
    static const Json::Value null;
    if (!object.isObject()) return null;
    const Json::Value* found = object.find(key, key + std::char_traits<char>::length(key));
    return found ? *found : null;
}

std::int64_t integerOf(const Json::Value& value) {
    if (value.isIntegral()) return value.asInt64();
    if (value.isString()) {
        const std::string text = value.asString();
        errno = 0;
        char* end = nullptr;
        const long long n = std::strtoll(text.c_str(), &end, 10);
        if (errno == 0 && end != text.c_str() && *end == '\0') return n;
    }
    return 0;
}

bool inDeck(const Json::Value& record) {
    for (const char* place : kDeckPlaces)
        if (integerOf(member(record, place)) > 0) return true;
    return false;
}

template <typename Entry>
bool removeAll(std::vector<Entry>& entries, const std::vector<std::int64_t>& numbers) {
    for (std::int64_t n : numbers)
        if (std::none_of(entries.begin(), entries.end(), [n](const Entry& e) { return e.number == n; }))
            return false;
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const Entry& e) {
                                     return std::find(numbers.begin(), numbers.end(), e.number) != numbers.end();
                                 }),
                  entries.end());
    return true;
}

}  // namespace

std::optional<std::int64_t> positiveNumber(const Json::Value& value) {
    if (value.isIntegral() && value.asInt64() > 0) return value.asInt64();
    if (!value.isString()) return std::nullopt;
    const std::string text = value.asString();
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const long long n = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || n <= 0) return std::nullopt;
    return n;
}

const std::vector<std::string>& PlayerHoldings::purseFields() {
    static const std::vector<std::string> fields = {
        "slGameMoney",  "slSoulCount",    "slFriendPoint",   "slPVPPoint",      "ssStaminaNow",
        "ssStaminaMax", "ssPVPStaminaNow", "ssPVPStaminaMax", "slFreeCoupon",    "slPremiumCoupon"};
    return fields;
}

bool PlayerHoldings::take(Json::Value& playerFile, std::string& error) {
    cards_.clear();
    purse_.clear();
    mail_.clear();
    Json::Value& replies = playerFile["replies"];
    if (replies.isObject() && member(replies, "loadavatarinfo").isObject()) {
        Json::Value& list = replies["loadavatarinfo"];
        const Json::Value cards = member(list, "avatar");
        list.removeMember("avatar");
        std::set<std::int64_t> seen;
        for (Json::ArrayIndex i = 0; cards.isArray() && i < cards.size(); ++i) {
            const std::optional<std::int64_t> number = positiveNumber(member(cards[i], "sl64AvatarUniqueNumber"));
            if (!number || !seen.insert(*number).second) {
                error = "card " + std::to_string(i + 1) + " has no unique \"sl64AvatarUniqueNumber\"";
                return false;
            }
            cards_.push_back({*number, cards[i]});
        }
    }
    if (replies.isObject() && member(member(replies, "loadplayerinfo"), "userinfo").isObject()) {
        Json::Value& info = replies["loadplayerinfo"]["userinfo"];
        for (const std::string& field : purseFields()) {
            if (!info.isMember(field)) continue;
            purse_[field] = integerOf(info[field]);
            info.removeMember(field);
        }
    }
    const Json::Value& mail = member(playerFile, "mail");
    std::set<std::int64_t> seen;
    for (Json::ArrayIndex i = 0; mail.isArray() && i < mail.size(); ++i) {
        const std::optional<std::int64_t> number = positiveNumber(member(mail[i], "slMessageUniqueNumber"));
        if (!number || !seen.insert(*number).second) {
            error = "message " + std::to_string(i + 1) + " has no unique \"slMessageUniqueNumber\"";
            return false;
        }
        mail_.push_back({*number, mail[i]});
    }
    return true;
}

PlayerHoldings PlayerHoldings::copyForNewPlayer(std::int64_t firstCard) const {
    PlayerHoldings fresh;
    fresh.purse_ = purse_;
    std::int64_t next = firstCard;
    for (const Card& card : cards_) {
        Card copy = card;
        copy.number = next++;
        copy.record["sl64AvatarUniqueNumber"] = std::to_string(copy.number);
        fresh.cards_.push_back(std::move(copy));
    }
    return fresh;
}

void PlayerHoldings::overlay(const std::string& cmd, Json::Value& answer) const {
    if (cmd == "loadavatarinfo") {
        Json::Value list(Json::arrayValue);
        for (const Card& card : cards_) list.append(card.record);
        answer["avatar"] = list;
    } else if (cmd == "loadplayerinfo" && !purse_.empty()) {
        Json::Value& info = answer["userinfo"];
        if (!info.isObject()) info = Json::Value(Json::objectValue);
        for (const auto& [field, value] : purse_) info[field] = static_cast<Json::Int64>(value);
    }
}

PlayerHoldings::CardState PlayerHoldings::card(std::int64_t number) const {
    for (const Card& card : cards_)
        if (card.number == number) return inDeck(card.record) ? CardState::InDeck : CardState::Free;
    return CardState::NotOwned;
}

bool PlayerHoldings::removeCards(const std::vector<std::int64_t>& numbers) {
    return removeAll(cards_, numbers);
}

std::vector<std::int64_t> PlayerHoldings::cardNumbers() const {
    std::vector<std::int64_t> numbers;
    for (const Card& card : cards_) numbers.push_back(card.number);
    return numbers;
}

std::int64_t PlayerHoldings::amount(const std::string& field) const {
    auto it = purse_.find(field);
    return it == purse_.end() ? 0 : it->second;
}

void PlayerHoldings::setAmount(const std::string& field, std::int64_t value) {
    purse_[field] = value;
}

Json::Value PlayerHoldings::mail(int box, std::int64_t start, std::int64_t count) const {
    Json::Value list(Json::arrayValue);
    std::int64_t index = 0;
    for (const Message& message : mail_) {
        if (integerOf(member(message.record, "ucMessageType")) != box) continue;
        if (index++ < start) continue;
        if (static_cast<std::int64_t>(list.size()) >= count) break;
        list.append(message.record);
    }
    return list;
}

bool PlayerHoldings::ownsMessage(std::int64_t number) const {
    return std::any_of(mail_.begin(), mail_.end(), [number](const Message& m) { return m.number == number; });
}

bool PlayerHoldings::removeMessages(const std::vector<std::int64_t>& numbers) {
    return removeAll(mail_, numbers);
}

}  // namespace devserver
