/*
 * Works out what the server's claim and reset replies mean for the player's data, keeping no state
 * of its own. A claim reply has to be judged before it is booked, because bookClaim marks the
 * record rewarded without looking at the verdict. A reset runs the other way round: checkReset
 * compares balance and price beforehand, and payReset later takes the price without comparing
 * again. Both read the currency and price from the record through the same two helpers, so the
 * check and the payment agree as long as the record is unchanged between them.
 */
#include "game/zq/data/AchievementClaim.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "platform/JsonRead.h"

namespace achievementclaim {

namespace {

// The sum or difference must already be computed in 64 bits when it arrives here, otherwise it
// would have overflowed before the limit applies. For example 2147483000 + 1000 gives 2147484000,
// which is stored as 2147483647.
std::int32_t clamped(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// A granted card at the end of one of the owned lists.
void appendOwned(ZQUserCommonData& profile, const _ST_AVATAR& card, int kind) {
    // A local copy of the list is extended and then handed back, so the new card reaches the
    // profile only through the setter call. A kind outside the three cases changes no list.
    std::vector<_ST_AVATAR> cards;
    switch (kind) {
        case ZQcardInfoData::kCardKindCharacter:
            cards = profile.GetMapCard();
            cards.push_back(card);
            profile.SetMapCard(cards);
            break;
        case ZQcardInfoData::kCardKindStrategy:
            cards = profile.GetListSecretPlan();
            cards.push_back(card);
            profile.SetListSecretPlan(cards);
            break;
        case ZQcardInfoData::kCardKindMaterial:
            cards = profile.GetListTreasureMaterialCard();
            cards.push_back(card);
            profile.SetListTreasureMaterialCard(cards);
            break;
        default:
            break;
    }
}

}  // namespace

bool claimSucceeded(const Json::Value& reply) {
    // The presence of "slResult" decides alone: a reply with "slResult" 0 and "success" "true" has
    // failed.
    if (JsonRead::has(reply, "slResult")) return JsonRead::integer(reply, "slResult") == 1;
    return JsonRead::has(reply, "success") && JsonRead::text(reply, "success") == "true";
}

// Negative codes never come out of here: "errcode" 0 with "slResult" 5 gives 5, while "errcode" 0
// with "slResult" -3 gives 0.
std::int64_t refusalCode(const Json::Value& reply) {
    const std::int64_t errcode = JsonRead::int64(reply, "errcode");
    if (errcode > 0) return errcode;
    const std::int64_t result = JsonRead::int64(reply, "slResult");
    return result >= 1 ? result : 0;
}

std::int64_t amountOf(const ZQUserCommonData& profile, std::int32_t currency) {
    switch (currency) {
        case kCurrencySoulStars: return profile.GetRazideRadeCount();
        case kCurrencyGameMoney: return profile.GetGameMoney();
        case kCurrencyFriendPoints: return profile.GetFriendPoint();
        case kCurrencyPvpPoints: return profile.GetPVPPoint();
        default: return 0;
    }
}

ResetCheck checkReset(const _ST_ACHIEVEMENT& achievement, const ZQUserCommonData& profile) {
    const std::int32_t currency = resetCurrency(achievement);
    ResetCheck check;
    // A balance equal to the price is enough, so 50 pays for 50. An unlisted currency counts as a
    // balance of 0 and usually gets past this line, but the switch then leaves the default result,
    // which allows the reset.
    if (amountOf(profile, currency) >= resetPrice(achievement)) return check;
    switch (currency) {
        case kCurrencySoulStars: check = {false, "strUseRazideRadeError", "ZQDefualtPopup2.xml", 107}; break;
        case kCurrencyGameMoney: check = {false, "strUseGameCoinError", "ZQDefualtPopup2.xml", 108}; break;
        case kCurrencyPvpPoints: check = {false, "strUseRedBallError", "ZQDefualtPopup.xml", 0}; break;
        case kCurrencyFriendPoints: check = {false, "strUseBlueBallError", "ZQDefualtPopup.xml", 0}; break;
        default: break;
    }
    return check;
}

ClaimBooking bookClaim(ZQUserGameData& game, _ST_ACHIEVEMENT& achievement, const Json::Value& reply) {
    ZQUserCommonData& profile = *game.getZQUserCommonData();
    ClaimBooking booking;
    achievement.rewarded = 1;
    const std::int32_t points = JsonRead::integer(reply, "slAchievePoint");
    // Cleared first so that a claim without points does not leave the previous claim's points
    // standing as the latest gain.
    game.SetLastAchievementPoint(0);
    if (points > 0) {
        game.SetAchievementPoint(clamped(static_cast<std::int64_t>(game.GetAchievementPoint()) + points));
        game.SetLastAchievementPoint(points);
    }
    // Has to be read before the setter below. The reply carries new totals, not gains, and a 0
    // leaves the balance alone, in which case before and after are equal.
    booking.soulStarsBefore = profile.GetRazideRadeCount();
    if (const std::int32_t soul = JsonRead::integer(reply, "slSoulCount"); soul != 0) profile.SetRazideRadeCount(soul);
    booking.soulStarsAfter = profile.GetRazideRadeCount();
    if (const std::int32_t pvp = JsonRead::integer(reply, "slPVPPoint"); pvp != 0) profile.SetPVPPoint(pvp);
    if (const std::int32_t friends = JsonRead::integer(reply, "slFriendPoint"); friends != 0)
        profile.SetFriendPoint(friends);

    const std::int64_t unique = JsonRead::int64(reply, "sl64AvatarUniqueNumber");
    if (unique == 0) return booking;
    // The reply supplies only the unique number; the card id comes from the achievement record and
    // the other fields stay zero. With a reward id of 0 the card still goes into the result data,
    // but it joins no owned list or collection and the booked kind stays -1.
    _ST_AVATAR card;
    card.uniqueNumber = unique;
    card.cardId = achievement.rewardId;
    game.getZQResultData()->SetVecAvatar(card);
    booking.grantedCard = unique;
    if (card.cardId > 0) {
        booking.grantedKind = ZQcardInfoData::getCardTypebyID(card.cardId);
        appendOwned(profile, card, booking.grantedKind);
        profile.UpdatemapCollection(card.cardId, 3);
    }
    return booking;
}

void payReset(ZQUserCommonData& profile, _ST_ACHIEVEMENT& achievement, const Json::Value& reply) {
    // Held in 64 bits so the subtractions below cannot overflow before they are clamped. A balance
    // of 300 and a price of 120 leave 180.
    const std::int64_t price = resetPrice(achievement);
    switch (resetCurrency(achievement)) {
        case kCurrencySoulStars: profile.SetRazideRadeCount(clamped(profile.GetRazideRadeCount() - price)); break;
        case kCurrencyGameMoney: profile.SetGameMoney(clamped(profile.GetGameMoney() - price)); break;
        case kCurrencyPvpPoints: profile.SetPVPPoint(JsonRead::integer(reply, "slPVPPoint")); break;
        case kCurrencyFriendPoints: profile.SetFriendPoint(clamped(profile.GetFriendPoint() - price)); break;
        default: break;
    }
    achievement.clearProgress();
}

}  // namespace achievementclaim
