/*
 * Books a collect reply in one pass: the cards first, then the completed treasure card, the
 * currencies and last the PVP experience. The owned lists are copied out of the profile, extended
 * and set back, while collection marks and totals go to the profile at once. The returned booking
 * pairs each money and premium total with its value before the change, so those getters have to
 * run before their setters. Nothing here detects a repeat, so booking the same reply twice adds
 * its cards and amounts twice.
 */
#include "game/zq/data/TreasureResult.h"

#include <algorithm>
#include <limits>

#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "platform/JsonRead.h"

namespace treasureresult {

namespace {

std::int32_t clamped(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// One operand is widened before adding, so the addition itself cannot overflow: 2147483000 + 1000
// gives 2147484000 in 64 bits and is then cut to 2147483647.
std::int32_t sum(std::int32_t a, std::int32_t b) { return clamped(std::int64_t{a} + b); }

}  // namespace

Booking book(ZQUserCommonData& profile, const Json::Value& reply) {
    Booking booking;
    // These are working copies: cards appended in the loop reach the profile only through the
    // three setters after it.
    std::vector<_ST_AVATAR> characters = profile.GetMapCard();
    std::vector<_ST_AVATAR> strategies = profile.GetListSecretPlan();
    std::vector<_ST_AVATAR> materials = profile.GetListTreasureMaterialCard();
    for (const Json::Value& entry : JsonRead::array(reply, "cardset")) {
        if (entry.isNull()) continue;
        _ST_AVATAR card;
        card.uniqueNumber = JsonRead::int64(entry, "slCardUniqueID");
        card.cardId = JsonRead::integer(entry, "slCardXmlID");
        card.exp = JsonRead::integer(entry, "slCardExp");
        if (card.cardId <= 0) continue;
        switch (ZQcardInfoData::getCardTypebyID(card.cardId)) {
            case ZQcardInfoData::kCardKindCharacter: characters.push_back(card); break;
            case ZQcardInfoData::kCardKindStrategy: strategies.push_back(card); break;
            case ZQcardInfoData::kCardKindMaterial: materials.push_back(card); break;
            default: break;
        }
        profile.UpdatemapCollection(card.cardId, 3);
        booking.cards.push_back(card);
    }
    profile.SetMapCard(characters);
    profile.SetListSecretPlan(strategies);
    profile.SetListTreasureMaterialCard(materials);

    booking.treasureId = JsonRead::integer(reply, "slTreasureCardXmlID");
    if (booking.treasureId > 0) profile.UpdatemapCollection(booking.treasureId, 3);

    booking.pvpPoints = JsonRead::integer(reply, "slPVPPoint");
    profile.SetPVPPoint(sum(profile.GetPVPPoint(), booking.pvpPoints));
    booking.money = JsonRead::integer(reply, "slMoney");
    booking.moneyBefore = profile.GetGameMoney();
    profile.SetGameMoney(sum(booking.moneyBefore, booking.money));
    // Read back from the profile rather than taken from the sum, so the booking reports what the
    // profile now holds.
    booking.moneyAfter = profile.GetGameMoney();
    booking.premium = JsonRead::integer(reply, "slRazideRade");
    booking.premiumBefore = profile.GetRazideRadeCount();
    profile.SetRazideRadeCount(sum(booking.premiumBefore, booking.premium));
    booking.premiumAfter = profile.GetRazideRadeCount();

    const Json::Value& pvp = JsonRead::member(reply, "PvpInfo");
    if (pvp.isObject()) {
        booking.pvpInfo = true;
        booking.pvpExpWon = JsonRead::integer(pvp, "RewardPVPExp");
        booking.pvpExpAfter = JsonRead::integer(pvp, "slPVPExp");
        // The earlier total is worked back from the reply, not taken from the profile: 1200 after
        // winning 50 gives 1150.
        booking.pvpExpBefore = clamped(std::int64_t{booking.pvpExpAfter} - booking.pvpExpWon);
        profile.SetPVPExp(booking.pvpExpAfter);
    }
    return booking;
}

}  // namespace treasureresult
