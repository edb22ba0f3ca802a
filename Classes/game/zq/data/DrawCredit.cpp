/*
 * Adds rewards to the player's profile, either one balance at a time or as a whole batch of draw
 * records. creditLastDraw checks and sets the card table's credited mark, then passes the last
 * result to creditRecords, which sorts each record by card kind and sends shop items on to
 * creditItem. Balances and the collection change in the profile at once, while the three card
 * lists are edited as local copies and stored together at the end. What changed comes back to the
 * caller as a Result or an ItemChange.
 */
#include "game/zq/data/DrawCredit.h"

#include <algorithm>
#include <limits>

#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQcardInfoData.h"

namespace {

// The state written to the collection for a card gained here, whichever of the four card kinds it
// is.
constexpr std::uint8_t kObtained = 3;

// Narrows a 64-bit sum to the balance's own type, stopping at the type's minimum below and at most
// above. A cap passed as most has to fit in T, since the cast comes after the clamp: 3200 fits the
// 16-bit card slots. For shield items, 29990 + 20 gives 30010, which is stored as 30000.
template <class T>
T clampTo(std::int64_t value, std::int64_t most = std::numeric_limits<T>::max()) {
    return static_cast<T>(std::clamp<std::int64_t>(value, std::numeric_limits<T>::min(), most));
}

}  // namespace

namespace DrawCredit {

// Each case reads the balance, stores the clamped sum and reads the balance again, so after shows
// what the profile holds and not what was asked for. When a cap cuts the sum, after - before is
// less than amount. The type given to clampTo has to match the balance's width: 16 bits for both
// staminas and the card slots, 32 for the others.
std::optional<ItemChange> creditItem(ZQUserCommonData& profile, int giftKind, std::int64_t amount) {
    ItemChange change;
    change.giftKind = giftKind;
    // Sums are taken wide, so that no amount can wrap a balance round.
    switch (giftKind) {
        case ZQUserGameData::kGiftPremiumCurrency:
            change.before = profile.GetRazideRadeCount();
            profile.SetRazideRadeCount(clampTo<std::int32_t>(change.before + amount));
            change.after = profile.GetRazideRadeCount();
            break;
        case ZQUserGameData::kGiftPVEStamina:
            change.before = profile.GetPVEStaminaNow();
            profile.SetPVEStaminaNow(clampTo<std::int16_t>(change.before + amount));
            change.after = profile.GetPVEStaminaNow();
            break;
        case ZQUserGameData::kGiftGameMoney:
            change.before = profile.GetGameMoney();
            profile.SetGameMoney(clampTo<std::int32_t>(change.before + amount));
            change.after = profile.GetGameMoney();
            break;
        case ZQUserGameData::kGiftFriendPoint:
            change.before = profile.GetFriendPoint();
            profile.SetFriendPoint(clampTo<std::int32_t>(change.before + amount));
            change.after = profile.GetFriendPoint();
            break;
        case ZQUserGameData::kGiftFreeCoupon:
            change.before = profile.GetFreeCoupon();
            profile.SetFreeCoupon(clampTo<std::int32_t>(change.before + amount));
            change.after = profile.GetFreeCoupon();
            break;
        case ZQUserGameData::kGiftPremiumCoupon:
            change.before = profile.GetPremiumCoupon();
            profile.SetPremiumCoupon(clampTo<std::int32_t>(change.before + amount));
            change.after = profile.GetPremiumCoupon();
            break;
        case ZQUserGameData::kGiftPVPStamina:
            change.before = profile.GetPVPStaminaNow();
            profile.SetPVPStaminaNow(clampTo<std::int16_t>(change.before + amount));
            change.after = profile.GetPVPStaminaNow();
            break;
        case ZQUserGameData::kGiftPVPPoint:
            change.before = profile.GetPVPPoint();
            profile.SetPVPPoint(clampTo<std::int32_t>(change.before + amount));
            change.after = profile.GetPVPPoint();
            break;
        case ZQUserGameData::kGiftShieldItem:
            change.before = profile.GetShieldItem();
            profile.SetShieldItem(clampTo<std::int32_t>(change.before + amount, kMostShieldItems));
            change.after = profile.GetShieldItem();
            break;
        case ZQUserGameData::kGiftCardSlot:
            change.before = profile.GetCardSlotMax();
            profile.SetCardSlotMax(clampTo<std::int16_t>(change.before + amount, kMostCardSlots));
            change.after = profile.GetCardSlotMax();
            break;
        default:
            // Leaves before any setter has run, so an unknown kind changes no balance.
            return std::nullopt;
    }
    return change;
}

Result creditRecords(ZQUserCommonData& profile, const ZQcardInfoData& cards, const std::vector<_ST_AVATAR>& records) {
    Result result;
    // Copies of the lists: cards pushed below reach the profile only through the three setters
    // after the loop, so a return added in between would lose them while the collection already
    // shows them as obtained.
    std::vector<_ST_AVATAR> normal = profile.GetMapCard();
    std::vector<_ST_AVATAR> strategy = profile.GetListSecretPlan();
    std::vector<_ST_AVATAR> material = profile.GetListTreasureMaterialCard();
    for (const _ST_AVATAR& record : records) {
        if (record.cardId <= 0) continue;
        switch (ZQcardInfoData::getCardTypebyID(record.cardId)) {
            case ZQcardInfoData::kCardKindCharacter: {
                const int group = cards.getZQcardInfobyID(record.cardId).rankGroup;
                // Both flags stay set once one card has earned them. With the present limits,
                // group 4 sets both and group 3 neither.
                result.boastable = result.boastable || group > kBoastRankGroup;
                result.rareDraw = result.rareDraw || group >= kRarityThreshold;
                normal.push_back(record);
                profile.UpdatemapCollection(record.cardId, kObtained);
                ++result.cards;
                break;
            }
            case ZQcardInfoData::kCardKindStrategy:
                strategy.push_back(record);
                profile.UpdatemapCollection(record.cardId, kObtained);
                ++result.cards;
                break;
            case ZQcardInfoData::kCardKindMaterial:
                material.push_back(record);
                profile.UpdatemapCollection(record.cardId, kObtained);
                ++result.cards;
                break;
            case ZQcardInfoData::kCardKindTreasure:
                // A treasure card joins no list, so it is not counted in result.cards.
                profile.UpdatemapCollection(record.cardId, kObtained);
                break;
            case ZQcardInfoData::kCardKindShopItem:
                // For a shop item the record's fields carry other meanings: uniqueNumber is the
                // gift kind and exp the amount. A kind creditItem does not know adds no entry to
                // result.items.
                if (std::optional<ItemChange> change =
                        creditItem(profile, static_cast<int>(record.uniqueNumber), record.exp))
                    result.items.push_back(*change);
                break;
            default:
                break;
        }
    }
    profile.SetMapCard(normal);
    profile.SetListSecretPlan(strategy);
    profile.SetListTreasureMaterialCard(material);
    return result;
}

// The mark lives in the card table, which is why cards is not const here. It is set before the
// records are credited, so a second call finds it even if the first did not get through the whole
// list. An empty draw list is marked too and gives an empty Result, not nullopt.
std::optional<Result> creditLastDraw(ZQUserCommonData& profile, ZQcardInfoData& cards) {
    if (cards.isResultGambleCredited()) return std::nullopt;
    cards.markResultGambleCredited();
    return creditRecords(profile, cards, cards.getResultGambleList());
}

}  // namespace DrawCredit
