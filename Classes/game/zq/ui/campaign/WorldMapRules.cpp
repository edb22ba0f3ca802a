/*
 * Pure functions behind the world map's decisions: each answer depends on the arguments alone, so
 * callers pass in the time, counts and flags.
 */
#include "game/zq/ui/campaign/WorldMapRules.h"

#include "platform/SafeFormat.h"

namespace worldmap {

bool needsMapRefresh(std::int64_t now, std::int64_t stamp) {
    return now - stamp >= kRefreshSeconds;
}

std::string spotPicture(int zone, int state) {
    constexpr int kTutorialZone = 0;
    constexpr int kNewestState = 1;
    constexpr int kTutorialPicture = 2;
    // Zone 0 in state 0 or 3 gives picture 2, in state 1 picture 1; other zones use the state
    // itself.
    const int picture = zone == kTutorialZone && state != kNewestState ? kTutorialPicture : state;
    return SafeFormat::format("ZQ/Image/ZQ_Map_Spot_%d.png", picture);
}

CardRoom checkCardRoom(int cards, int cardCapacity, int strategyCards, int strategyCapacity) {
    if (cards >= cardCapacity) return CardRoom::CardsFull;
    if (strategyCards >= strategyCapacity) return CardRoom::StrategyCardsFull;
    return CardRoom::Enough;
}

std::string presentCountdown(std::int64_t remaining) {
    // An elapsed time shows as 00:00; 3725 seconds give "62:05".
    if (remaining < 0) remaining = 0;
    return SafeFormat::format("%02lld:%02lld", static_cast<long long>(remaining / 60),
                              static_cast<long long>(remaining % 60));
}

bool offersAppReview(int playerLevel, bool offered, std::int64_t firstRateDate) {
    return playerLevel >= kAppReviewLevel && !offered && firstRateDate == 0;
}

}  // namespace worldmap
