#pragma once
// _ST_ACHIEVEMENT: one achievement, a collection of up to five cards with a reward for the whole
// set, and the player's progress on it. A plain value record; a new record is all zero with
// empty texts.

#include <cstdint>
#include <string>

struct _ST_ACHIEVEMENT {
    static constexpr int kMaxCards = 5;

    // Reward kinds, from the text "rewardType".
    enum : std::int32_t {
        kRewardDragon = 0,  // "dragon"
        kRewardItem = 3,    // any other text: the reward id names the item
        kRewardBlue = 4,    // "blue"
        kRewardRed = 8,     // "red"
    };
    // Collected flags of a required card.
    enum : std::int32_t {
        kNotCollected = 0,
        kCollected = 1,
        kCollectedNew = 2,
    };

    std::int32_t type = 0;         // "type"
    std::int32_t id = 0;           // "ID", unique within the family; the claim and reset name it
    std::int32_t secondValue = 0;  // stays 0
    std::string title;             // "title", replaced by the localised "title"
    std::string description;       // localised "description"
    std::string narration;         // localised "narration" (chronicle and paired card)
    std::string bornDate;          // "borndate" (chronicle)
    std::int32_t requiredCards[kMaxCards] = {0, 0, 0, 0, 0};   // "slCards"
    std::int32_t requiredCount = 0;                            // leading non-zero required cards, 0 .. 5
    std::int32_t collectedFlags[kMaxCards] = {0, 0, 0, 0, 0};  // one per required card
    std::int32_t collectedCount = 0;
    std::int32_t rewardKind = 0;
    std::int32_t rewardId = 0;            // "rewardID", for kRewardItem only (else 0)
    std::int32_t rewardCount = 0;         // "rewardCount"
    std::int32_t firstMaterialValue = 0;  // first entry of "AchievementInit_MaterialInfo"
    std::int32_t thirdMaterialValue = 0;  // third entry of the same list
    std::uint8_t rewarded = 0;            // the reward has been claimed
    std::int32_t points = 0;              // "point"

    // Fills the row fields: cards is the ":"-separated list of up to five card ids (the required
    // count stops at the first 0), rewardType the reward text.
    void setData(const std::string& title, const std::string& cards, const std::string& rewardType,
                 int rewardId, int rewardCount, int points, int material1, int material3);
    // A card was gained: the first required slot (within the required count) that holds cardId
    // and is not collected yet gets flag, and the collected count grows by one. True when a slot
    // took it. Cards past the required count are not part of the set and never count; a flag of
    // kNotCollected changes nothing.
    bool gainCard(int cardId, int flag);
    // Every collected-and-new flag becomes collected.
    void clearNew();
    // Collected flags, collected count and rewarded back to 0.
    void clearProgress();

    // Every required card collected.
    bool isComplete() const { return collectedCount == requiredCount; }
    bool isClaimable() const { return isComplete() && !rewarded; }
    // collected count / required count; 0 for an achievement that requires no card.
    float share() const;

    // Display order: claimable ones first, rewarded ones last, the rest by the higher share.
    // Equal shares are equal (a stable sort keeps the table's order).
    bool operator<(const _ST_ACHIEVEMENT& other) const;
};
