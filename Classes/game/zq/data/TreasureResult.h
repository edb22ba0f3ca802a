#pragma once
// What collecting a treasure card books into the player's data, apart from the result screen:
// the cards of "cardset" sorted into the player's character, strategy and material lists and
// marked collected, the completed treasure card marked collected, PVP points, game money and
// premium currency added, and the PVP experience replaced by the reply's "PvpInfo". The values
// before and after are kept so the screen can count from the old to the new amount and compare
// PVP levels. Every value is read through the shared JSON reader. GL thread, as the game data is.

#include <cstdint>
#include <vector>

#include <json/value.h>

#include "game/zq/data/AvatarRecord.h"

class ZQUserCommonData;

namespace treasureresult {

struct Booking {
    // The cards received, in reply order (id above 0 only).
    std::vector<_ST_AVATAR> cards;
    std::int32_t treasureId = 0;
    std::int32_t pvpPoints = 0;  // won
    std::int32_t money = 0;      // won
    std::int32_t premium = 0;    // won
    std::int32_t moneyBefore = 0;
    std::int32_t moneyAfter = 0;
    std::int32_t premiumBefore = 0;
    std::int32_t premiumAfter = 0;
    // "PvpInfo": whether it was there, the PVP experience won and the totals before and after
    // (both 0 without it, so no level can change).
    bool pvpInfo = false;
    std::int32_t pvpExpWon = 0;
    std::int32_t pvpExpBefore = 0;
    std::int32_t pvpExpAfter = 0;
};

// Books a collect reply (a JSON object) into profile. A card whose id is 0 or below is skipped
// entirely; a card of a kind other than character, strategy or material is marked collected and
// listed on the screen but joins no owned list. Sums saturate at the 32-bit range.
Booking book(ZQUserCommonData& profile, const Json::Value& reply);

}  // namespace treasureresult
