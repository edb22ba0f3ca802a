// GameWorld: the commands that change what a player owns (cards, mail, purse).

#include <algorithm>
#include <limits>
#include <set>

#include "devserver/world/GameWorld.h"
#include "devserver/world/WorldJson.h"

namespace devserver {

namespace {

using worldjson::intOf;
using worldjson::member;
using worldjson::textOf;

// The entries above 0; false when one is named twice.
bool chosen(const std::vector<std::int64_t>& entries, std::vector<std::int64_t>& out) {
    std::set<std::int64_t> seen;
    for (std::int64_t n : entries) {
        // Zeros mark unused slots, so they are dropped and may repeat: {5, 0, 0, 7} gives {5, 7},
        // while {5, 0, 5} is refused.
        if (n == 0) continue;
        // On a repeat, out still holds the entries read before it, so a caller must not use out
        // after false.
        if (!seen.insert(n).second) return false;
        out.push_back(n);
    }
    return true;
}

// 0 when every card is owned and free, else the refusal's code.
int refusalFor(const PlayerHoldings& holdings, const std::vector<std::int64_t>& cards) {
    // Two passes keep the order of the refusals independent of the order of the cards: a list with
    // a card in a deck first and an unowned card second still answers kNotOwned, not
    // kCardsOutOfDate.
    for (std::int64_t card : cards)
        if (holdings.card(card) == PlayerHoldings::CardState::NotOwned) return GameWorld::kNotOwned;
    for (std::int64_t card : cards)
        if (holdings.card(card) == PlayerHoldings::CardState::InDeck) return GameWorld::kCardsOutOfDate;
    return 0;
}

// The victims of a feed onto target (above 0, each once, the target not among them) in fed;
// false when they are not so chosen or there are none.
bool chosenFeed(std::int64_t target, const std::vector<std::int64_t>& victims, std::vector<std::int64_t>& fed) {
    // The order of the tests matters: chosen() fills fed, and the two tests after it read fed.
    // Since zeros are already dropped, a list of zeros alone counts as no victims and is refused
    // here.
    return target > 0 && chosen(victims, fed) && !fed.empty() && std::find(fed.begin(), fed.end(), target) == fed.end();
}

// 0 when the player owns target and every victim is owned and free, else the refusal's code.
int feedRefusal(const PlayerHoldings& holdings, std::int64_t target, const std::vector<std::int64_t>& fed) {
    // The target is tested for ownership only, so a card that sits in a deck can be evolved or
    // fed; its victims must be free as well.
    if (holdings.card(target) == PlayerHoldings::CardState::NotOwned) return GameWorld::kNotOwned;
    return refusalFor(holdings, fed);
}

// Adds delta to a purse amount; false (nothing changed) when the amount would go below 0 or
// past the 64-bit range.
bool addToPurse(PlayerHoldings& holdings, const std::string& field, std::int64_t delta) {
    const std::int64_t amount = holdings.amount(field);
    // Testing amount below 0 first keeps the sum in range, since a non-negative amount plus a
    // negative delta cannot overflow. With an amount of 100, a delta of -100 passes and leaves 0,
    // and -101 is refused.
    if (delta < 0 && (amount < 0 || amount + delta < 0)) return false;
    // The limit is compared by subtraction because adding first could overflow, which is undefined
    // for signed integers.
    if (delta > 0 && amount > std::numeric_limits<std::int64_t>::max() - delta) return false;
    holdings.setAmount(field, amount + delta);
    return true;
}

}  // namespace

Json::Value GameWorld::sellCards(int player, const std::vector<std::int64_t>& cards) {
    return sell("avatar_sell", player, cards, false);
}

Json::Value GameWorld::sellStrategyCards(int player, const std::vector<std::int64_t>& cards) {
    return sell("hiddencard_sell", player, cards, true);
}

// Shared by both sale commands: cmd picks the canned answer that the reply starts from, and
// strategy picks which ownership test the cards must pass.
Json::Value GameWorld::sell(const std::string& cmd, int player, const std::vector<std::int64_t>& cards,
                            bool strategy) {
    std::vector<std::int64_t> sold;
    if (!chosen(cards, sold) || sold.empty()) return GameServer::error(kBadField);
    // Built before the lock is taken: mutex_ is a plain std::mutex, which a thread must not lock
    // twice, so calls to the world's public methods belong outside the locked part. The other
    // commands here keep the same order.
    Json::Value reply = answer(cmd, player);
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = players_.find(player);
    if (it == players_.end()) return GameServer::error(kSignInAgain);
    PlayerHoldings& holdings = it->second.holdings;
    // A strategy sale has ownership as a strategy card for its one test and kNotOwned for its one
    // refusal; the ordinary sale can also be refused with kCardsOutOfDate.
    if (strategy) {
        for (std::int64_t card : sold)
            if (!holdings.ownsStrategyCard(card)) return GameServer::error(kNotOwned);
    } else if (const int refused = refusalFor(holdings, sold)) {
        return GameServer::error(refused);
    }
    // Every refusal lies above this point, so the removal and the payment happen together or not
    // at all.
    holdings.removeCards(sold);
    // The price counts the entries left after zeros were dropped: selling {5, 0, 7} with 250 game
    // money leaves 250 + 2 * 100 = 450.
    const std::int64_t money =
        holdings.amount("slGameMoney") + static_cast<std::int64_t>(sold.size()) * kCardSalePrice;
    holdings.setAmount("slGameMoney", money);
    reply["slGameMoney"] = static_cast<Json::Int64>(money);
    return reply;
}

Json::Value GameWorld::registerHistoryCard(int player, std::int64_t card) {
    if (card <= 0) return GameServer::error(kBadField);
    Json::Value reply = answer("HistoryLibrary_Add", player);
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = players_.find(player);
    if (it == players_.end()) return GameServer::error(kSignInAgain);
    Player& p = it->second;
    if (const int refused = refusalFor(p.holdings, {card})) return GameServer::error(refused);
    // The request names the card by its unique number, but the library is keyed by card id, so the
    // owned records are searched for the id. It stays 0 when no record matches, and the price
    // lookup below then decides.
    std::int64_t cardId = 0;
    for (const Json::Value& record : p.holdings.cardRecords())
        if (textOf(member(record, "sl64AvatarUniqueNumber")) == std::to_string(card))
            cardId = intOf(member(record, "slAvatarXmlUnique"));
    auto price = historyPrices_.find(cardId);
    if (price == historyPrices_.end()) return GameServer::error(kBadField);
    // info and registered are references into the player's stored answers, so the entry appended
    // at the end shows in later answers of that command. Values of another type are replaced
    // first, because Json::Value does not allow a string key on a non-object or append on a
    // non-array.
    Json::Value& info = p.replies["loadhistorylibraryinfo"];
    if (!info.isObject()) info = Json::Value(Json::objectValue);
    Json::Value& registered = info["historylibrarydata"];
    if (!registered.isArray()) registered = Json::Value(Json::arrayValue);
    // The library takes each card id once, so a second card with the same id is refused even
    // though its unique number differs.
    for (const Json::Value& entry : registered)
        if (intOf(member(entry, "slAvatarXmlUnique")) == cardId) return GameServer::error(kBadField);
    // The money is tested before the card is removed, so a player who cannot pay keeps the card.
    // The refusal carries the current amount along with the code.
    if (p.holdings.amount("slGameMoney") < price->second) {
        Json::Value refused = GameServer::error(kNotEnoughGameMoney);
        refused["slGameMoney"] = static_cast<Json::Int64>(p.holdings.amount("slGameMoney"));
        return refused;
    }
    p.holdings.removeCards({card});
    // The result is not looked at because the test above, made under the same lock, has already
    // shown that the money covers the price.
    addToPurse(p.holdings, "slGameMoney", -price->second);
    Json::Value entry(Json::objectValue);
    entry["slAvatarXmlUnique"] = static_cast<Json::Int64>(cardId);
    registered.append(entry);
    reply["slGameMoney"] = static_cast<Json::Int64>(p.holdings.amount("slGameMoney"));
    return reply;
}

Json::Value GameWorld::evolveCard(int player, std::int64_t target, const std::vector<std::int64_t>& victims) {
    std::vector<std::int64_t> fed;
    // Exactly four entries are needed because victims are matched to the record by position. The
    // unfiltered victims list keeps the zeros for that match, while fed holds just the real cards
    // to be removed.
    if (victims.size() != 4 || !chosenFeed(target, victims, fed)) return GameServer::error(kBadField);
    Json::Value reply = answer("avatar_enchant", player);
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = players_.find(player);
    if (it == players_.end()) return GameServer::error(kSignInAgain);
    PlayerHoldings& holdings = it->second.holdings;
    if (const int refused = feedRefusal(holdings, target, fed)) return GameServer::error(refused);
    // Dereferenced only after feedRefusal has found the target owned. base refers to the record of
    // the old card, so all reading of it must come before the holdings are changed below.
    const Json::Value& base = *holdings.cardRecord(target);
    auto record = evolutions_.find(intOf(member(base, "slAvatarXmlUnique")));
    // Experience equal to minExp is enough; only less is refused.
    if (record == evolutions_.end() || intOf(member(base, "slAvatarExp")) < record->second.minExp)
        return GameServer::error(kEvolutionRefused);
    // Each slot must match exactly. For a record with victims {601, 602, 0, 0}, cards of kinds 601
    // and 602 pass in that order; swapped, with one left out, or with a further card in slot
    // three, they are refused.
    for (std::size_t n = 0; n < 4; ++n) {
        const Json::Value* victim = victims[n] != 0 ? holdings.cardRecord(victims[n]) : nullptr;
        const std::int64_t kind = victim ? intOf(member(*victim, "slAvatarXmlUnique")) : 0;
        if (kind != record->second.victims[n]) return GameServer::error(kEvolutionRefused);
    }
    // A card id without an entry in the cost table counts as cost 0, here and for the result
    // below.
    auto costOf = [this](const Json::Value& card) {
        auto cost = cardCosts_.find(intOf(member(card, "slAvatarXmlUnique")));
        return cost == cardCosts_.end() ? std::int64_t{0} : cost->second;
    };
    const std::int64_t baseCost = costOf(base);
    auto resultCost = cardCosts_.find(record->second.result);
    // What the evolution adds to a deck's cost. It is negative when the result is cheaper than the
    // base.
    const std::int64_t delta = (resultCost == cardCosts_.end() ? 0 : resultCost->second) - baseCost;
    const Json::Value all = holdings.cardRecords();
    // These two fields stand for the first deck of each set; the second and third decks are not
    // measured against the limit.
    for (const char* deck : {"ucAvatarParty", "ucPVPAvatarParty"}) {
        if (intOf(member(base, deck)) == 0) continue;
        std::int64_t sum = 0;
        for (const Json::Value& card : all)
            if (intOf(member(card, deck)) != 0) sum += costOf(card);
        // sum already includes the base, so only the difference has to fit. With a limit of 100, a
        // deck at 90, a base of cost 20 and a result of cost 35, the room is 10 and the difference
        // 15, so the evolution is refused; a result of cost 30 would just fit.
        if (costLimit_ - sum < delta) return GameServer::error(kEvolutionRefused);
    }
    holdings.removeCards(fed);
    // The card gets a new unique number, so from here on it must be looked up by evolved and not
    // by target.
    const std::int64_t evolved = holdings.evolveCard(target, record->second.result);
    reply["result"] = "true";
    reply["avatar"] = *holdings.cardRecord(evolved);
    return reply;
}

Json::Value GameWorld::firstSelectAvatar(int player, std::int64_t cardId) {
    // The choice is remembered as a reward paid once, so a second ask never grants a second card.
    constexpr const char* kChosen = "firstselect_avatar";
    // The same text serves as the command name and as the key in rewardsPaid, the map that
    // claimReward also uses; a reward of this name claimed there would block the choice.
    Json::Value reply = answer(kChosen, player);
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = players_.find(player);
    if (it == players_.end()) return GameServer::error(kSignInAgain);
    Player& p = it->second;
    const bool starter = cardId >= kFirstStarterCard && cardId <= kLastStarterCard;
    Json::Value rows(Json::arrayValue);
    // The two player tests cover different cases: hasCards() stops a player who began with cards,
    // and the rewardsPaid entry stops one who chose a starter and has since parted with it.
    if (!starter || p.holdings.hasCards() || p.rewardsPaid.count(kChosen) != 0) {
        Json::Value refused(Json::objectValue);
        refused["result"] = 0;
        rows.append(refused);
    } else {
        Json::Value card(Json::objectValue);
        card["slAvatarXmlUnique"] = static_cast<Json::Int64>(cardId);
        card["slAvatarExp"] = 0;
        card["ucAvatarLeader"] = 1;
        card["ucOverLevelAvatar"] = 0;
        card["ucOverLevelSkill"] = 0;
        // The only card leads every deck of both sets, whichever deck is active.
        for (const char* place : {"ucAvatarParty", "ucAvatarParty2", "ucAvatarParty3", "ucPVPAvatarParty",
                                  "ucPVPAvatarParty2", "ucPVPAvatarParty3"})
            card[place] = 1;
        // The cast comes before the multiplication because a player number above 2147 would
        // overflow a 32-bit int. Player 7 gives 7000001, and player 3000 gives 3000000001.
        p.holdings.addCard(card, static_cast<std::int64_t>(player) * 1000000 + 1);
        p.rewardsPaid[kChosen] = now();
        rows = p.holdings.cardRecords();
        // rows is a separate value, so "result" goes into the reply without being written into the
        // stored card. Row 0 exists because a card was added just above.
        rows[0]["result"] = 1;
    }
    // A refused choice is still an ordinary reply with the purse in it, not an error code; the
    // client tells the two apart by "result" in the rows.
    reply["rows"] = rows;
    for (const char* field : {"slGameMoney", "slSoulCount", "slFriendPoint", "slPVPPoint"})
        reply[field] = static_cast<Json::Int64>(p.holdings.amount(field));
    return reply;
}

int GameWorld::takeCards(int player, const std::vector<std::int64_t>& cards) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = players_.find(player);
    if (it == players_.end()) return kSignInAgain;
    PlayerHoldings& holdings = it->second.holdings;
    // The list is used as given: unlike the sale commands, this one does not run it through
    // chosen(), so the caller has to leave out zeros and repeats.
    if (const int refused = refusalFor(holdings, cards)) return refused;
    return holdings.removeCards(cards) ? 0 : kNotOwned;
}

std::vector<std::int64_t> GameWorld::freeCardsOf(int player, std::int64_t cardId) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::int64_t> free;
    auto it = players_.find(player);
    if (it == players_.end()) return free;
    const PlayerHoldings& holdings = it->second.holdings;
    for (const Json::Value& record : holdings.cardRecords()) {
        if (intOf(member(record, "slAvatarXmlUnique")) != cardId) continue;
        const std::int64_t number = worldjson::integerOf(member(record, "sl64AvatarUniqueNumber"));
        if (holdings.card(number) == PlayerHoldings::CardState::Free) free.push_back(number);
    }
    // Sorting makes the result independent of the order of the records, so a caller that takes the
    // first few gets the lowest unique numbers.
    std::sort(free.begin(), free.end());
    return free;
}

std::optional<std::int64_t> GameWorld::grantCard(int player, std::int64_t cardId) {
    if (cardId < 1) return std::nullopt;
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = players_.find(player);
    if (it == players_.end()) return std::nullopt;
    Json::Value card(Json::objectValue);
    card["slAvatarXmlUnique"] = static_cast<Json::Int64>(cardId);
    card["slAvatarExp"] = 0;
    card["ucAvatarLeader"] = 0;
    card["ucOverLevelAvatar"] = 0;
    card["ucOverLevelSkill"] = 0;
    // Zero in all six places puts the card in no deck, where firstSelectAvatar writes 1 to make
    // its card a leader.
    for (const char* place : {"ucAvatarParty", "ucAvatarParty2", "ucAvatarParty3", "ucPVPAvatarParty",
                              "ucPVPAvatarParty2", "ucPVPAvatarParty3"})
        card[place] = 0;
    return it->second.holdings.addCard(card, static_cast<std::int64_t>(player) * 1000000 + 1);
}

Json::Value GameWorld::changeParty(int player, bool pvp, std::int64_t activeDeck,
                                   const std::vector<std::int64_t>& slots) {
    const char* cmd = pvp ? "pvp_party_change" : "party_change";
    const char* activeField = pvp ? "ssActivePVPPartySlotID" : "ssActivePartySlotID";
    // Each deck takes four consecutive slots with its leader first, so the active deck's leader is
    // at index 0, 4 or 8. The range and size tests must come before the index is used.
    if (activeDeck < 1 || activeDeck > 3 || slots.size() != 12 || slots[static_cast<std::size_t>((activeDeck - 1) * 4)] == 0)
        return GameServer::error(kBadField);
    Json::Value reply = answer(cmd, player);
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = players_.find(player);
    if (it == players_.end()) return GameServer::error(kSignInAgain);
    Player& p = it->second;
    // placeDecks reports failure without a reason, so the code is worked out from the slots: a
    // deck such as {0, 12, 0, 0} has a card but no leader and gives kBadField. A deck of four
    // zeros does not count as a missing leader.
    if (!p.holdings.placeDecks(pvp, slots)) {
        // A deck with cards but no leader is a bad request; anything else names a card wrongly.
        for (std::size_t deck = 0; deck < 3; ++deck)
            if (slots[deck * 4] == 0 && (slots[deck * 4 + 1] != 0 || slots[deck * 4 + 2] != 0 || slots[deck * 4 + 3] != 0))
                return GameServer::error(kBadField);
        return GameServer::error(kNotOwned);
    }
    // The active deck is recorded only once the decks are placed. It goes into the player's own
    // stored answer, where syncGameData reads it back, and the other fields of "userinfo" are
    // kept.
    Json::Value& info = p.replies["loadplayerinfo"];
    if (!info.isObject()) info = Json::Value(Json::objectValue);
    if (!info["userinfo"].isObject()) info["userinfo"] = Json::Value(Json::objectValue);
    info["userinfo"][activeField] = static_cast<Json::Int64>(activeDeck);
    return reply;
}

Json::Value GameWorld::syncGameData(int player) const {
    Json::Value reply = answer("syncgamedata", player);
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = players_.find(player);
    if (it == players_.end()) return GameServer::error(kSignInAgain);
    const Player& p = it->second;
    reply["avatar"] = p.holdings.cardRecords();
    // Experience is read from the player's own player-info answer, not from the holdings; a player
    // whose answer has none is sent 0.
    const Json::Value& stored = member(member(member(p.replies, "loadplayerinfo"), "userinfo"), "slExp");
    Json::Value& info = reply["userinfo"];
    info["slGameMoney"] = static_cast<Json::Int64>(p.holdings.amount("slGameMoney"));
    info["slExp"] = stored.isNull() ? Json::Value(0) : stored;
    for (const char* field : {"ssActivePartySlotID", "ssActivePVPPartySlotID"}) {
        const Json::Value& active = member(member(member(p.replies, "loadplayerinfo"), "userinfo"), field);
        // Without a stored choice the first deck is the active one.
        info[field] = active.isNull() ? Json::Value(1) : active;
    }
    return reply;
}

Json::Value GameWorld::combineCards(int player, std::int64_t target, const std::vector<std::int64_t>& victims) {
    std::vector<std::int64_t> fed;
    if (!chosenFeed(target, victims, fed)) return GameServer::error(kBadField);
    Json::Value reply = answer("avatar_consolidate", player);
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = players_.find(player);
    if (it == players_.end()) return GameServer::error(kSignInAgain);
    PlayerHoldings& holdings = it->second.holdings;
    if (const int refused = feedRefusal(holdings, target, fed)) return GameServer::error(refused);
    const std::int64_t price = static_cast<std::int64_t>(fed.size()) * kCombinePrice;
    // This call is both the test and the payment, and it is the last step that can refuse. Three
    // victims cost 150 and give 300 experience; with 149 game money nothing is taken, and the
    // cards stay too.
    if (!addToPurse(holdings, "slGameMoney", -price)) {
        Json::Value refusal = GameServer::error(kNotEnoughGameMoney);
        refusal["slGameMoney"] = static_cast<Json::Int64>(holdings.amount("slGameMoney"));
        return refusal;
    }
    const std::int64_t gain = static_cast<std::int64_t>(fed.size()) * kCombineExp;
    holdings.removeCards(fed);
    // Unlike an evolution, a combine leaves the target under its own unique number, so target is
    // still the right key here.
    holdings.addCardExp(target, gain);
    reply["upexp"] = static_cast<Json::Int64>(gain);
    reply["iNeedMoney"] = static_cast<Json::Int64>(price);
    reply["slGameMoney"] = static_cast<Json::Int64>(holdings.amount("slGameMoney"));
    return reply;
}

int GameWorld::checkOwnedCards(int player, const std::vector<std::int64_t>& cards) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = players_.find(player);
    if (it == players_.end()) return kSignInAgain;
    // Cards in a deck and repeated entries pass, since only ownership is asked. The answer holds
    // for the moment of the call: the lock is released on return, and takeCards tests again before
    // it removes anything.
    for (std::int64_t card : cards)
        if (card != 0 && it->second.holdings.card(card) == PlayerHoldings::CardState::NotOwned) return kNotOwned;
    return 0;
}

Json::Value GameWorld::mailList(int player, int box, std::int64_t start, std::int64_t count) const {
    // One page of 50 and a look at the next: never more, whatever the client asks.
    constexpr std::int64_t kMostMessages = 51;
    Json::Value reply = answer("message_get", player);
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = players_.find(player);
    if (it == players_.end()) return GameServer::error(kSignInAgain);
    // Out-of-range requests are cut to size instead of refused: a start of -5 becomes 0, a count
    // of 500 becomes 51 and a negative count becomes 0, which asks for no messages.
    reply["message"] =
        it->second.holdings.mail(box, std::max<std::int64_t>(start, 0), std::clamp<std::int64_t>(count, 0, kMostMessages));
    return reply;
}

bool GameWorld::deliverMessage(int receiver, Json::Value record) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = players_.find(receiver);
    if (it == players_.end()) return false;
    it->second.holdings.addMessage(std::move(record));
    return true;
}

Json::Value GameWorld::removeMail(const std::string& cmd, int player, const std::vector<std::int64_t>& messages) {
    std::vector<std::int64_t> removed;
    // Message numbers follow the rule for cards: zeros are passed over, while a repeated number or
    // a list with nothing left is refused.
    if (!chosen(messages, removed) || removed.empty()) return GameServer::error(kBadField);
    Json::Value reply = answer(cmd, player);
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = players_.find(player);
    if (it == players_.end()) return GameServer::error(kSignInAgain);
    if (!it->second.holdings.removeMessages(removed)) return GameServer::error(kNotOwned);
    return reply;
}

std::vector<std::int64_t> GameWorld::addCards(int player, const std::vector<Json::Value>& records) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::int64_t> numbers;
    auto it = players_.find(player);
    if (it == players_.end()) return numbers;
    // The number at each position of the result belongs to the record at the same position. An
    // empty result can therefore mean an unknown player or an empty list of records.
    for (const Json::Value& record : records)
        numbers.push_back(it->second.holdings.addCard(record, static_cast<std::int64_t>(player) * 1000000 + 1));
    return numbers;
}

std::int64_t GameWorld::amountOf(int player, const std::string& field) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = players_.find(player);
    // An unknown player and an empty purse both read as 0; changeAmount tells an unknown player
    // apart with nullopt.
    return it == players_.end() ? 0 : it->second.holdings.amount(field);
}

std::optional<std::int64_t> GameWorld::changeAmount(int player, const std::string& field,
                                                    std::int64_t delta) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = players_.find(player);
    // The test and the change happen under one lock, so two payments at once cannot both spend the
    // same money. Calling amountOf first and paying afterwards would not give that guarantee.
    if (it == players_.end() || !addToPurse(it->second.holdings, field, delta)) return std::nullopt;
    return it->second.holdings.amount(field);
}

std::optional<GameWorld::RewardClaim> GameWorld::claimReward(int player, const std::string& reward,
                                                             std::int64_t periodSeconds,
                                                             const std::string& field, std::int64_t amount) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = players_.find(player);
    if (it == players_.end()) return std::nullopt;
    Player& p = it->second;
    const std::time_t time = now();
    const auto last = p.rewardsPaid.find(reward);
    // Seconds since the last payment; a clock set back counts as no time at all.
    const std::int64_t since =
        last == p.rewardsPaid.end() ? 0 : std::max<std::int64_t>(time - last->second, 0);
    // A first claim is due whatever the period. With a period of 86400, a claim 86399 seconds
    // after the last payment is not due and reports 1 second left; one second later it is due. A
    // period of 0 or less never makes a paid reward due again.
    const bool due = last == p.rewardsPaid.end() || (periodSeconds > 0 && since >= periodSeconds);
    RewardClaim claim;
    // The time is recorded only if the purse took the amount, so a payment it refuses does not use
    // up the claim.
    if (due && addToPurse(p.holdings, field, amount)) {
        p.rewardsPaid[reward] = time;
        claim.paid = true;
        claim.secondsLeft = std::max<std::int64_t>(periodSeconds, 0);
    } else if (periodSeconds > 0) {
        claim.secondsLeft = std::max<std::int64_t>(periodSeconds - since, 0);
    }
    // Filled in whether or not anything was paid, so the caller can show the current amount either
    // way.
    claim.amount = p.holdings.amount(field);
    return claim;
}

std::optional<std::int64_t> GameWorld::rewardSecondsLeft(int player, const std::string& reward,
                                                         std::int64_t periodSeconds) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = players_.find(player);
    if (it == players_.end()) return std::nullopt;
    const auto last = it->second.rewardsPaid.find(reward);
    // A reward without a period gives 0 even after it was paid, so 0 means "can be claimed now"
    // only for a period above 0.
    if (last == it->second.rewardsPaid.end() || periodSeconds <= 0) return 0;
    // As in claimReward, a clock set back counts as no time passed, so the wait is never longer
    // than one full period.
    const std::int64_t since = std::max<std::int64_t>(now() - last->second, 0);
    return std::max<std::int64_t>(periodSeconds - since, 0);
}

}  // namespace devserver
