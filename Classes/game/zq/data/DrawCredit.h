#pragma once
// What a reward adds to the player's local data: an item by its gift kind (_E_GIFT_PARAMTYPE),
// and the records of a card draw (cards joining the player's lists, items credited). Every screen
// that hands out rewards (the card draw's results, the mailbox's gifts) credits through here, so
// the caps hold everywhere: shield items never pass kMostShieldItems and the card slots never
// pass kMostCardSlots through a reward; a sum past a balance's range stops at its limit.
//
// A draw result is credited once: creditLastDraw credits the card table's last result and marks
// it, and a second call for the same result credits nothing. GL thread only (the data is the
// game's).

#include <cstdint>
#include <optional>
#include <vector>

#include "game/zq/data/AvatarRecord.h"

class ZQUserCommonData;
class ZQcardInfoData;

namespace DrawCredit {

constexpr std::int64_t kMostShieldItems = 30000;
constexpr std::int64_t kMostCardSlots = 3200;
// A character card this rare (its rank group) or rarer makes a draw rare.
constexpr int kRarityThreshold = 4;
// A character card of a rank group above this can be boasted of.
constexpr int kBoastRankGroup = 3;

// One balance an item changed: its gift kind and the values before and after.
struct ItemChange {
    int giftKind = 0;
    std::int64_t before = 0;
    std::int64_t after = 0;
};

// Adds amount of the gift kind's balance; nullopt for a kind no balance holds (nothing changes).
std::optional<ItemChange> creditItem(ZQUserCommonData& profile, int giftKind, std::int64_t amount);

struct Result {
    // A character card of a rank group above kBoastRankGroup was drawn.
    bool boastable = false;
    // A character card of rank group kRarityThreshold or more was drawn.
    bool rareDraw = false;
    // The balances the items changed, in record order.
    std::vector<ItemChange> items;
    // The cards that joined the player's lists.
    int cards = 0;
};

// Credits records in order (records of card id 0 or below are passed over): character, strategy
// and material cards join their lists and the collection, treasure cards only the collection,
// shop items their balance.
Result creditRecords(ZQUserCommonData& profile, const ZQcardInfoData& cards, const std::vector<_ST_AVATAR>& records);

// creditRecords of the card table's last draw result, once: nullopt (nothing credited) when that
// result was credited before.
std::optional<Result> creditLastDraw(ZQUserCommonData& profile, ZQcardInfoData& cards);

}  // namespace DrawCredit
