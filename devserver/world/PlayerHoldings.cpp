/*
 * Keeps one player's cards, purse and messages as plain values, taken out of the player file by
 * take and written back into answers by overlay. In between, commands change them through the
 * other methods. Cards and messages are lists searched from the front by unique number, and their
 * order is the order answers show. Each number is stored twice, in the entry and inside its JSON
 * record, so code that renumbers must change both. Nothing here locks.
 */
#include "devserver/world/PlayerHoldings.h"

#include <algorithm>
#include <utility>
#include <cstdint>
#include <set>

#include "devserver/world/WorldJson.h"

namespace devserver {

namespace {

// The order matters: placeDecks takes the first three names as one set and reaches the second set
// by skipping three.
constexpr const char* kDeckPlaces[] = {"ucAvatarParty",    "ucAvatarParty2",    "ucAvatarParty3",
                                       "ucPVPAvatarParty", "ucPVPAvatarParty2", "ucPVPAvatarParty3"};

using worldjson::integerOf;
using worldjson::member;
using worldjson::positiveNumber;

// The records of a list, each named by its positive number under key, none twice.
bool readEntries(const Json::Value& list, const char* key, const char* what, std::vector<PlayerHoldings::Entry>& out,
                 std::string& error) {
    // Catches a number given twice, as the lookups below stop at the first match.
    std::set<std::int64_t> seen;
    // A list that is missing or not an array gives no entries and still succeeds. On a bad record,
    // out keeps the entries read before it.
    for (Json::ArrayIndex i = 0; list.isArray() && i < list.size(); ++i) {
        const std::optional<std::int64_t> number = positiveNumber(member(list[i], key));
        if (!number || !seen.insert(*number).second) {
            // The message counts from 1, so the record at index 0 is reported as 1.
            error = std::string(what) + " " + std::to_string(i + 1) + " has no unique \"" + key + "\"";
            return false;
        }
        out.push_back({*number, list[i]});
    }
    return true;
}

bool inDeck(const Json::Value& record) {
    for (const char* place : kDeckPlaces)
        if (integerOf(member(record, place)) > 0) return true;
    return false;
}

// Checks every number before erasing, so a failure leaves the list untouched: with 5 and 7 held,
// asking for 5 and 9 removes nothing. A number given twice does no harm, and an empty request
// succeeds.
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

const std::vector<std::string>& PlayerHoldings::purseFields() {
    // Built once on the first call and kept for the run, so the returned reference stays valid.
    static const std::vector<std::string> fields = {
        "slGameMoney",  "slSoulCount",    "slFriendPoint",   "slPVPPoint",      "ssStaminaNow",
        "ssStaminaMax", "ssPVPStaminaNow", "ssPVPStaminaMax", "slFreeCoupon",    "slPremiumCoupon", "ssAvatarSlotMax"};
    return fields;
}

// Replaces whatever was held before. On false the holdings are incomplete and the card list may
// already be gone from the file, so neither should be used further.
bool PlayerHoldings::take(Json::Value& playerFile, std::string& error) {
    cards_.clear();
    purse_.clear();
    mail_.clear();
    Json::Value& replies = playerFile["replies"];
    if (replies.isObject() && member(replies, "loadavatarinfo").isObject()) {
        Json::Value& list = replies["loadavatarinfo"];
        // This must be a copy, because the next line removes the list from the file.
        const Json::Value cards = member(list, "avatar");
        list.removeMember("avatar");
        if (!readEntries(cards, "sl64AvatarUniqueNumber", "card", cards_, error)) return false;
    }
    if (replies.isObject() && member(member(replies, "loadplayerinfo"), "userinfo").isObject()) {
        Json::Value& info = replies["loadplayerinfo"]["userinfo"];
        for (const std::string& field : purseFields()) {
            // A field the file lacks stays out of the purse, so amount gives 0 for it and overlay
            // does not write it.
            if (!info.isMember(field)) continue;
            purse_[field] = integerOf(info[field]);
            info.removeMember(field);
        }
    }
    return readEntries(member(playerFile, "mail"), "slMessageUniqueNumber", "message", mail_, error);
}

// The numbers run on without gaps: three cards with firstCard 1000 become 1000, 1001 and 1002.
// Everything else in the records is kept, deck places included, and the purse is copied whole.
PlayerHoldings PlayerHoldings::copyForNewPlayer(std::int64_t firstCard, bool withCards) const {
    PlayerHoldings fresh;
    fresh.purse_ = purse_;
    std::int64_t next = firstCard;
    // The conditional makes a temporary list, a copy of the cards or an empty one, which lives
    // until the loop ends.
    for (const Entry& card : withCards ? cards_ : std::vector<Entry>()) {
        Entry copy = card;
        copy.number = next++;
        copy.record["sl64AvatarUniqueNumber"] = std::to_string(copy.number);
        fresh.cards_.push_back(std::move(copy));
    }
    return fresh;
}

// With firstNumber 100 and cards 100 and 250 held, the new card gets 251; with no cards it gets
// 100.
std::int64_t PlayerHoldings::addCard(Json::Value record, std::int64_t firstNumber) {
    std::int64_t number = firstNumber;
    for (const Entry& card : cards_) number = std::max(number, card.number + 1);
    record["sl64AvatarUniqueNumber"] = std::to_string(number);
    cards_.push_back({number, std::move(record)});
    return number;
}

bool PlayerHoldings::placeDecks(bool pvp, const std::vector<std::int64_t>& slots) {
    constexpr int kDecks = 3;
    constexpr int kSlots = 4;
    // Comes first because the index arithmetic below relies on exactly twelve slots.
    if (slots.size() != static_cast<std::size_t>(kDecks * kSlots)) return false;
    std::set<std::int64_t> seen;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const std::int64_t number = slots[i];
        if (number == 0) {
            // A deck's leader slot is never empty while it holds another card.
            if (i % kSlots == 0)
                for (std::size_t k = i + 1; k < i + kSlots; ++k)
                    if (slots[k] != 0) return false;
            continue;
        }
        // The set spans all three decks, so a card can be in only one deck of this set. It may
        // still be in a deck of the other set, whose places are not looked at.
        if (card(number) == CardState::NotOwned || !seen.insert(number).second) return false;
    }
    const char* const* places = pvp ? kDeckPlaces + kDecks : kDeckPlaces;
    // Goes over every card held, not just the named ones, so that cards left out get 0 and lose
    // their old places. Nothing is written before this loop, which is why a refusal changes
    // nothing.
    for (Entry& entry : cards_) {
        for (int deck = 0; deck < kDecks; ++deck) {
            int place = 0;
            // Slot 2 of deck 1 (slots index 2) gives place 3; a card not in this deck keeps 0.
            for (int slot = 0; slot < kSlots; ++slot)
                if (slots[static_cast<std::size_t>(deck * kSlots + slot)] == entry.number) place = slot + 1;
            entry.record[places[deck]] = place;
        }
    }
    return true;
}

// The pointer leads into the card list, so adding or removing cards may invalidate it.
const Json::Value* PlayerHoldings::cardRecord(std::int64_t number) const {
    for (const Entry& card : cards_)
        if (card.number == number) return &card.record;
    return nullptr;
}

// The number is one above the highest held, whichever card evolves: with 5 and 9 held, evolving 5
// gives 10. Changing the entry in place keeps its position and the record's other fields.
std::int64_t PlayerHoldings::evolveCard(std::int64_t number, std::int64_t cardId) {
    std::int64_t next = 0;
    for (const Entry& card : cards_) next = std::max(next, card.number + 1);
    for (Entry& card : cards_) {
        if (card.number != number) continue;
        card.number = next;
        card.record["sl64AvatarUniqueNumber"] = std::to_string(next);
        card.record["slAvatarXmlUnique"] = static_cast<Json::Int64>(cardId);
        card.record["slAvatarExp"] = 0;
        return next;
    }
    return 0;
}

Json::Value PlayerHoldings::cardRecords() const {
    Json::Value list(Json::arrayValue);
    for (const Entry& card : cards_) list.append(card.record);
    return list;
}

// Writes over fields of the same name and leaves the rest of the answer as it was.
void PlayerHoldings::overlay(const std::string& cmd, Json::Value& answer) const {
    if (cmd == "loadavatarinfo") {
        // Replaces the whole list, so cards sold since the load do not come back from the stored
        // answer.
        answer["avatar"] = cardRecords();
    } else if (cmd == "loadplayerinfo" && !purse_.empty()) {
        Json::Value& info = answer["userinfo"];
        if (!info.isObject()) info = Json::Value(Json::objectValue);
        for (const auto& [field, value] : purse_) info[field] = static_cast<Json::Int64>(value);
    } else if (cmd == "get_recently_data") {
        // The main menu's refresh: the currencies held now and the unread mail of each box.
        for (const char* field : {"slSoulCount", "slGameMoney", "slFriendPoint"})
            answer[field] = static_cast<Json::Int64>(amount(field));
        Json::Int64 messages = 0;
        Json::Int64 friendNews = 0;
        for (const Entry& message : mail_) {
            const Json::Int64 box = integerOf(member(message.record, "ucMessageType"));
            // The comparison adds 1 or 0; a message of a box other than 0 and 1 is in neither
            // count.
            messages += box == 0;
            friendNews += box == 1;
        }
        answer["message_count"] = messages;
        answer["friendnew_count"] = friendNews;
    }
}

PlayerHoldings::CardState PlayerHoldings::card(std::int64_t number) const {
    for (const Entry& card : cards_)
        if (card.number == number) return inDeck(card.record) ? CardState::InDeck : CardState::Free;
    return CardState::NotOwned;
}

// Both ends of the id range count as strategy cards. The first match decides, since numbers are
// unique.
bool PlayerHoldings::ownsStrategyCard(std::int64_t number) const {
    for (const Entry& card : cards_) {
        if (card.number != number) continue;
        const std::int64_t id = integerOf(member(card.record, "slAvatarXmlUnique"));
        return id >= kFirstStrategyCardId && id <= kLastStrategyCardId;
    }
    return false;
}

// Deck places are not considered, so a caller that must spare cards in a deck has to ask card
// first.
bool PlayerHoldings::removeCards(const std::vector<std::int64_t>& numbers) {
    return removeAll(cards_, numbers);
}

bool PlayerHoldings::addCardExp(std::int64_t number, std::int64_t exp) {
    for (Entry& card : cards_) {
        if (card.number != number) continue;
        // The sum is held between 0 and 2147483647, so 100 with -300 added ends at 0. The call
        // still returns true when the sum was cut.
        const std::int64_t grown =
            std::clamp<std::int64_t>(integerOf(member(card.record, "slAvatarExp")) + exp, 0, INT32_MAX);
        card.record["slAvatarExp"] = static_cast<Json::Int64>(grown);
        return true;
    }
    return false;
}

std::int64_t PlayerHoldings::amount(const std::string& field) const {
    auto it = purse_.find(field);
    return it == purse_.end() ? 0 : it->second;
}

// Sets the value as given, without limits. A field not held before becomes part of the purse, and
// overlay then writes it too.
void PlayerHoldings::setAmount(const std::string& field, std::int64_t value) {
    purse_[field] = value;
}

// Start and count apply within the box alone: start 2 and count 2 give its third and fourth
// messages. A count of 0 or less gives an empty list.
Json::Value PlayerHoldings::mail(int box, std::int64_t start, std::int64_t count) const {
    Json::Value list(Json::arrayValue);
    std::int64_t index = 0;
    for (const Entry& message : mail_) {
        if (integerOf(member(message.record, "ucMessageType")) != box) continue;
        if (index++ < start) continue;
        if (static_cast<std::int64_t>(list.size()) >= count) break;
        list.append(message.record);
    }
    return list;
}

// The first message of an empty mail gets 1. The number goes into the record as a JSON number,
// unlike card numbers, which are written as text.
std::int64_t PlayerHoldings::addMessage(Json::Value record) {
    std::int64_t number = 1;
    for (const Entry& message : mail_) number = std::max(number, message.number + 1);
    record["slMessageUniqueNumber"] = static_cast<Json::Int64>(number);
    mail_.push_back({number, std::move(record)});
    return number;
}

bool PlayerHoldings::removeMessages(const std::vector<std::int64_t>& numbers) {
    return removeAll(mail_, numbers);
}

}  // namespace devserver
