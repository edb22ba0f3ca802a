/*
 * Keeps one achievement's card set and the player's progress on it in step. Claimability, the
 * share and the display order all compare the collected count with the required count, so whatever
 * opens or fills a slot must move the count too, as gainCard and clearProgress do. setData
 * replaces the definition only and leaves existing flags, count and rewarded mark as they were.
 */
#include "game/zq/data/AchievementRecord.h"

#include "manager/StringManager.h"

namespace {

// The match is exact and case-sensitive, so "Dragon" counts as an item.
std::int32_t rewardKindOf(const std::string& text) {
    if (text == "dragon") return _ST_ACHIEVEMENT::kRewardDragon;
    if (text == "red") return _ST_ACHIEVEMENT::kRewardRed;
    if (text == "blue") return _ST_ACHIEVEMENT::kRewardBlue;
    return _ST_ACHIEVEMENT::kRewardItem;
}

}  // namespace

void _ST_ACHIEVEMENT::setData(const std::string& titleText, const std::string& cards,
                              const std::string& rewardType, int rewardIdValue, int rewardCountValue,
                              int pointsValue, int material1, int material3) {
    title = titleText;
    int ids[kMaxCards] = {0, 0, 0, 0, 0};
    StringManager::getStringManager()->getStringByIntArray(cards, ids, kMaxCards);
    // All five ids are stored, but counting ends for good at the first 0: ids 12, 15, 0, 20, 0
    // give a required count of 2, and card 20 is not part of the set.
    requiredCount = 0;
    bool counting = true;
    for (int i = 0; i < kMaxCards; ++i) {
        requiredCards[i] = ids[i];
        if (ids[i] == 0) counting = false;
        if (counting) ++requiredCount;
    }
    rewardKind = rewardKindOf(rewardType);
    rewardId = rewardKind == kRewardItem ? rewardIdValue : 0;
    rewardCount = rewardCountValue;
    points = pointsValue;
    firstMaterialValue = material1;
    thirdMaterialValue = material3;
}

bool _ST_ACHIEVEMENT::gainCard(int cardId, int flag) {
    // A "not collected" flag would count the card yet leave its slot open for the next gain.
    if (flag == kNotCollected) return false;
    // A set may name a card twice, and each gain fills one slot. With 7, 7, 9 required, two gains
    // of card 7 fill the first two slots and a third returns false.
    for (int i = 0; i < requiredCount && i < kMaxCards; ++i) {
        if (requiredCards[i] != cardId || collectedFlags[i] != kNotCollected) continue;
        collectedFlags[i] = flag;
        ++collectedCount;
        return true;
    }
    return false;
}

void _ST_ACHIEVEMENT::clearNew() {
    for (std::int32_t& flag : collectedFlags)
        if (flag == kCollectedNew) flag = kCollected;
}

void _ST_ACHIEVEMENT::clearProgress() {
    for (std::int32_t& flag : collectedFlags) flag = kNotCollected;
    collectedCount = 0;
    rewarded = 0;
}

float _ST_ACHIEVEMENT::share() const {
    // Without this, 0 / 0 would give NaN, which compares false with everything and would upset the
    // sort order.
    if (requiredCount == 0) return 0.0f;
    return static_cast<float>(collectedCount) / static_cast<float>(requiredCount);
}

bool _ST_ACHIEVEMENT::operator<(const _ST_ACHIEVEMENT& other) const {
    const bool mine = isClaimable();
    const bool theirs = other.isClaimable();
    if (mine != theirs) return mine;
    // Reached only when both are claimable or neither is. Between two unrewarded ones, 3 of 4
    // cards (0.75) comes before 1 of 2 (0.5).
    if ((rewarded != 0) != (other.rewarded != 0)) return rewarded == 0;
    return share() > other.share();
}
