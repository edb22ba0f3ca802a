// GameWorld: the commands that change what a player owns (cards, mail, purse).

#include <algorithm>
#include <limits>
#include <set>

#include "devserver/world/GameWorld.h"

namespace devserver {

namespace {

// The entries above 0; false when one is named twice.
bool chosen(const std::vector<std::int64_t>& entries, std::vector<std::int64_t>& out) {
    std::set<std::int64_t> seen;
    for (std::int64_t n : entries) {
        if (n == 0) continue;
        if (!seen.insert(n).second) return false;
        out.push_back(n);
    }
    return true;
}

// 0 when every card is owned and free, else the refusal's code.
int refusalFor(const PlayerHoldings& holdings, const std::vector<std::int64_t>& cards) {
    for (std::int64_t card : cards)
        if (holdings.card(card) == PlayerHoldings::CardState::NotOwned) return GameWorld::kNotOwned;
    for (std::int64_t card : cards)
        if (holdings.card(card) == PlayerHoldings::CardState::InDeck) return GameWorld::kCardsOutOfDate;
    return 0;
}

// Adds delta to a purse amount; false (nothing changed) when the amount would go below 0 or
// past the 64-bit range.
bool addToPurse(PlayerHoldings& holdings, const std::string& field, std::int64_t delta) {
    const std::int64_t amount = holdings.amount(field);
    if (delta < 0 && (amount < 0 || amount + delta < 0)) return false;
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

Json::Value GameWorld::sell(const std::string& cmd, int player, const std::vector<std::int64_t>& cards,
                            bool strategy) {
    std::vector<std::int64_t> sold;
    if (!chosen(cards, sold) || sold.empty()) return GameServer::error(kBadField);
    Json::Value reply = answer(cmd, player);
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = players_.find(player);
    if (it == players_.end()) return GameServer::error(kSignInAgain);
    PlayerHoldings& holdings = it->second.holdings;
    if (strategy) {
        for (std::int64_t card : sold)
            if (!holdings.ownsStrategyCard(card)) return GameServer::error(kNotOwned);
    } else if (const int refused = refusalFor(holdings, sold)) {
        return GameServer::error(refused);
    }
    holdings.removeCards(sold);
    const std::int64_t money =
        holdings.amount("slGameMoney") + static_cast<std::int64_t>(sold.size()) * kCardSalePrice;
    holdings.setAmount("slGameMoney", money);
    reply["slGameMoney"] = static_cast<Json::Int64>(money);
    return reply;
}

Json::Value GameWorld::feedCards(const std::string& cmd, int player, std::int64_t target,
                                 const std::vector<std::int64_t>& victims) {
    std::vector<std::int64_t> fed;
    if (target <= 0 || !chosen(victims, fed) || fed.empty() ||
        std::find(fed.begin(), fed.end(), target) != fed.end())
        return GameServer::error(kBadField);
    Json::Value reply = answer(cmd, player);
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = players_.find(player);
    if (it == players_.end()) return GameServer::error(kSignInAgain);
    PlayerHoldings& holdings = it->second.holdings;
    if (holdings.card(target) == PlayerHoldings::CardState::NotOwned) return GameServer::error(kNotOwned);
    if (const int refused = refusalFor(holdings, fed)) return GameServer::error(refused);
    holdings.removeCards(fed);
    return reply;
}

Json::Value GameWorld::combineCards(int player, std::int64_t target, const std::vector<std::int64_t>& victims) {
    std::vector<std::int64_t> fed;
    if (target <= 0 || !chosen(victims, fed) || fed.empty() ||
        std::find(fed.begin(), fed.end(), target) != fed.end())
        return GameServer::error(kBadField);
    Json::Value reply = answer("avatar_consolidate", player);
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = players_.find(player);
    if (it == players_.end()) return GameServer::error(kSignInAgain);
    PlayerHoldings& holdings = it->second.holdings;
    if (holdings.card(target) == PlayerHoldings::CardState::NotOwned) return GameServer::error(kNotOwned);
    if (const int refused = refusalFor(holdings, fed)) return GameServer::error(refused);
    const std::int64_t price = static_cast<std::int64_t>(fed.size()) * kCombinePrice;
    if (!addToPurse(holdings, "slGameMoney", -price)) {
        Json::Value refusal = GameServer::error(kNotEnoughGameMoney);
        refusal["slGameMoney"] = static_cast<Json::Int64>(holdings.amount("slGameMoney"));
        return refusal;
    }
    const std::int64_t gain = static_cast<std::int64_t>(fed.size()) * kCombineExp;
    holdings.removeCards(fed);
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
    reply["message"] =
        it->second.holdings.mail(box, std::max<std::int64_t>(start, 0), std::clamp<std::int64_t>(count, 0, kMostMessages));
    return reply;
}

Json::Value GameWorld::removeMail(const std::string& cmd, int player, const std::vector<std::int64_t>& messages) {
    std::vector<std::int64_t> removed;
    if (!chosen(messages, removed) || removed.empty()) return GameServer::error(kBadField);
    Json::Value reply = answer(cmd, player);
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = players_.find(player);
    if (it == players_.end()) return GameServer::error(kSignInAgain);
    if (!it->second.holdings.removeMessages(removed)) return GameServer::error(kNotOwned);
    return reply;
}

std::int64_t GameWorld::amountOf(int player, const std::string& field) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = players_.find(player);
    return it == players_.end() ? 0 : it->second.holdings.amount(field);
}

std::optional<std::int64_t> GameWorld::changeAmount(int player, const std::string& field,
                                                    std::int64_t delta) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = players_.find(player);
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
    const bool due = last == p.rewardsPaid.end() || (periodSeconds > 0 && since >= periodSeconds);
    RewardClaim claim;
    if (due && addToPurse(p.holdings, field, amount)) {
        p.rewardsPaid[reward] = time;
        claim.paid = true;
        claim.secondsLeft = std::max<std::int64_t>(periodSeconds, 0);
    } else if (periodSeconds > 0) {
        claim.secondsLeft = std::max<std::int64_t>(periodSeconds - since, 0);
    }
    claim.amount = p.holdings.amount(field);
    return claim;
}

}  // namespace devserver
