#pragma once
// What the achievement item screens decide and book, apart from their widgets: whether a claim or
// reset reply succeeded and which code a refusal shows, what a claim pays into the game data, what
// a reset costs and whether the player can pay it, and the payment once the server agreed. GL
// thread only, as the game data is.

#include <cstdint>
#include <string>

#include <json/value.h>

#include "game/zq/data/AchievementRecord.h"

class ZQUserGameData;
class ZQUserCommonData;

namespace achievementclaim {

// The currencies a reset is priced in (the record's reset currency).
enum : std::int32_t {
    kCurrencySoulStars = 0,
    kCurrencyGameMoney = 2,
    kCurrencyFriendPoints = 4,
    kCurrencyPvpPoints = 8,
};

// The record's reset currency and price (the first and third entries of its reset materials).
inline std::int32_t resetCurrency(const _ST_ACHIEVEMENT& achievement) { return achievement.firstMaterialValue; }
inline std::int32_t resetPrice(const _ST_ACHIEVEMENT& achievement) { return achievement.thirdMaterialValue; }

// A claim reply succeeds with "slResult" 1, or, without "slResult", with "success" "true".
bool claimSucceeded(const Json::Value& reply);
// The code a refused reply shows: "errcode" when above 0, else "slResult" when 1 or more, else 0.
std::int64_t refusalCode(const Json::Value& reply);

// The player's amount of currency; 0 for a currency that is none of the four.
std::int64_t amountOf(const ZQUserCommonData& profile, std::int32_t currency);

// The check before a reset is asked for.
struct ResetCheck {
    bool allowed = true;
    std::string textKey;  // the refusal's text (empty when allowed)
    std::string layout;   // the refusal popup
    int yesId = 0;        // the id its yes-button is given (0: it has none that leads anywhere)
};
// Only an amount below the price is refused; a currency that is none of the four is not checked.
ResetCheck checkReset(const _ST_ACHIEVEMENT& achievement, const ZQUserCommonData& profile);

// What a successful claim booked.
struct ClaimBooking {
    std::int32_t soulStarsBefore = 0;
    std::int32_t soulStarsAfter = 0;
    std::int64_t grantedCard = 0;  // the unique number of the granted card (0: none)
    int grantedKind = -1;          // the card kind it was filed under (-1: no owned list)
};
// Books a successful claim reply: the record is rewarded, the points are added, the currencies the
// reply names are set, and a granted card joins the result data and the owned list of its own kind.
ClaimBooking bookClaim(ZQUserGameData& game, _ST_ACHIEVEMENT& achievement, const Json::Value& reply);

// Pays a reset the server agreed to, by the reset currency: soul stars, game money and friend
// points lose the price, PVP points become the reply's "slPVPPoint"; another currency pays nothing.
// Then the achievement's progress starts again.
void payReset(ZQUserCommonData& profile, _ST_ACHIEVEMENT& achievement, const Json::Value& reply);

}  // namespace achievementclaim
