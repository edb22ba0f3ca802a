// The world map's decisions: when the map lists are asked for again, the zone spot pictures, the
// card-room checks of a departure, the present countdown and who is offered the app review.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/zq/ui/campaign/WorldMapRules.h"

namespace {

// The limit is strict: exactly 600 seconds is still fresh and 601 is not. A stamp that lies 5
// seconds in the future gives a negative age and asks for nothing.
TEST(WorldMapRules, MapListsAreAskedAgainFrom601SecondsAfterTheirStamp) {
    const struct {
        std::int64_t since;
        bool refresh;
    } cases[] = {{0, false}, {600, false}, {601, true}, {86400, true}, {-5, false}};
    const std::int64_t stamp = 1767225600;
    for (const auto& c : cases)
        EXPECT_EQ(worldmap::needsMapRefresh(stamp + c.since, stamp), c.refresh) << c.since << " s";
    // A stamp never set (0) is always old.
    EXPECT_TRUE(worldmap::needsMapRefresh(stamp, 0));
}

// Outside zone 0 the state number is the picture number, so zone 1 in state 0 shows picture 0.
// Zone 0 in the same state shows picture 2, and only state 1 gives it another one.
TEST(WorldMapRules, ASpotShowsItsStatePictureAndTheTutorialZoneOutsideState1Picture2) {
    const struct {
        int zone;
        int state;
        const char* picture;
    } cases[] = {
        {0, 0, "ZQ/Image/ZQ_Map_Spot_2.png"}, {0, 1, "ZQ/Image/ZQ_Map_Spot_1.png"},
        {0, 3, "ZQ/Image/ZQ_Map_Spot_2.png"}, {0, 4, "ZQ/Image/ZQ_Map_Spot_2.png"},
        {1, 0, "ZQ/Image/ZQ_Map_Spot_0.png"}, {1, 1, "ZQ/Image/ZQ_Map_Spot_1.png"},
        {2, 3, "ZQ/Image/ZQ_Map_Spot_3.png"}, {3, 2, "ZQ/Image/ZQ_Map_Spot_2.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(worldmap::spotPicture(c.zone, c.state), c.picture) << "zone " << c.zone << " state " << c.state;
}

// A hand is full once the count reaches the capacity, so 50 of 50 and 51 of 50 both fail, and so
// does 0 of 0. When both kinds are full the answer is CardsFull, because the ordinary cards are
// checked first.
TEST(WorldMapRules, ADepartureNeedsRoomForCardsFirstThenStrategyCards) {
    using worldmap::CardRoom;
    const struct {
        int cards, capacity, strategy, strategyCapacity;
        CardRoom room;
    } cases[] = {
        {49, 50, 9, 10, CardRoom::Enough},
        {50, 50, 9, 10, CardRoom::CardsFull},
        {51, 50, 0, 10, CardRoom::CardsFull},
        {49, 50, 10, 10, CardRoom::StrategyCardsFull},
        {50, 50, 10, 10, CardRoom::CardsFull},
        {0, 0, 0, 10, CardRoom::CardsFull},
    };
    for (const auto& c : cases)
        EXPECT_EQ(worldmap::checkCardRoom(c.cards, c.capacity, c.strategy, c.strategyCapacity), c.room)
            << c.cards << "/" << c.capacity << " " << c.strategy << "/" << c.strategyCapacity;
}

// Minutes are the whole remaining time divided by 60 and never roll over into hours: 7500 seconds
// is 125 minutes. Two digits are a minimum width, not a limit, so 360000 seconds gives 6000:00.
TEST(WorldMapRules, ThePresentCountdownShowsMinutesBeyondTwoDigits) {
    const struct {
        std::int64_t remaining;
        const char* text;
    } cases[] = {{7500, "125:00"}, {0, "00:00"}, {59, "00:59"}, {61, "01:01"}, {3599, "59:59"}, {360000, "6000:00"}};
    for (const auto& c : cases) EXPECT_EQ(worldmap::presentCountdown(c.remaining), c.text) << c.remaining;
}

// Three conditions must hold together: level 5 or higher, no earlier offer, and a rating time of
// 0, which stands for never rated. The last two rows each break just one of them at level 5.
TEST(WorldMapRules, TheAppReviewIsOfferedOnceFromLevel5ToAPlayerWhoHasNotRated) {
    const struct {
        int level;
        bool offered;
        std::int64_t rated;
        bool offer;
    } cases[] = {
        {4, false, 0, false}, {5, false, 0, true}, {30, false, 0, true},
        {5, true, 0, false},  {5, false, 1767225600, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(worldmap::offersAppReview(c.level, c.offered, c.rated), c.offer)
            << "level " << c.level << " offered " << c.offered << " rated " << c.rated;
}

}  // namespace
