/*
 * Works purely on the values passed in: neither the clock nor the player's funds are looked up
 * here, so the caller supplies both. The cool-time functions compare an end with now, which must
 * be in seconds on the same time base. For resets, readResetOffer fills a ResetOffer that the
 * later functions only read, so it has to run first.
 */
#include "game/zq/ui/guild/GuildAffairsRules.h"

#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"

namespace guildaffairs {

namespace {
constexpr int kFullProgress = 100;
constexpr int kNoResetLeft = 2;
constexpr int kLowestResettingPosition = 3;
}  // namespace

RowState rowState(bool rewarded, int progress, std::int64_t coolEnd, std::int64_t now) {
    if (rewarded) return kRewarded;
    if (progress >= kFullProgress) return kComplete;
    // An end equal to now is already over: with coolEnd 500, now 499 gives cooling and now 500
    // gives ready.
    return coolEnd - now < 1 ? kReady : kCooling;
}

std::int64_t secondsLeft(std::int64_t coolEnd, std::int64_t now, int progress) {
    if (progress == kFullProgress) return 0;
    const std::int64_t left = coolEnd - now;
    return left < 0 ? 0 : left;
}

std::string coolTimeText(std::int64_t seconds, const std::string& left) {
    if (seconds < 0) seconds = 0;
    // Minutes and seconds wrap at 60 but hours do not, so 90061 seconds print as 25:01:01.
    return SafeFormat::format("%02d:%02d:%02d %s", seconds / 3600, seconds / 60 % 60, seconds % 60, left);
}

bool readResetOffer(const Json::Value& info, bool alwaysRead, ResetOffer& offer) {
    // This path leaves the price kind, price and used count at their earlier values, which is why
    // resetAnswer tests noneLeft before it allows the question.
    if (JsonRead::integer(info, "ucResult") == kNoResetLeft) {
        offer.noneLeft = true;
        return true;
    }
    offer.noneLeft = false;
    const bool kindGiven = JsonRead::has(info, "ucItemType");
    if (!kindGiven && !alwaysRead) return false;
    offer.priceKind = JsonRead::integer(info, "ucItemType");
    // Widening the first factor makes the product 64-bit: 100000 × 50000 is 5000000000, too large
    // for a 32-bit int.
    offer.price = std::int64_t{JsonRead::integer(info, "ssItemCount")} * JsonRead::integer(info, "slItemParam");
    offer.used = JsonRead::uint8(info, "ucCount");
    return kindGiven;
}

ResetAnswer resetAnswer(int position, const ResetOffer& offer) {
    if (position < 1 || position > kLowestResettingPosition) return ResetAnswer::PositionError;
    if (offer.noneLeft) return ResetAnswer::NoneLeftError;
    return ResetAnswer::Question;
}

std::string priceText(const ResetOffer& offer, const std::string& kindName) {
    return SafeFormat::format("%d ", offer.price) + kindName;
}

int resetsLeft(const ResetOffer& offer) {
    return kResetLimit - offer.used;
}

Funds checkFunds(const ResetOffer& offer, std::int64_t premium, std::int64_t gameMoney) {
    switch (offer.priceKind) {
        case kPremiumPrice:
            // Funds equal to the price are enough.
            return premium < offer.price ? Funds::PremiumShort : Funds::Enough;
        case kGameMoneyPrice:
            return gameMoney < offer.price ? Funds::GameMoneyShort : Funds::Enough;
        default:
            return Funds::UnknownKind;
    }
}

}  // namespace guildaffairs
