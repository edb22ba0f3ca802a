#pragma once
// The world map's decisions, free of the engine so they can be tested as tables: when the event
// and special maps are asked for again, which picture a zone spot shows, whether the card
// holdings leave room for a battle, the present box's countdown text and who is offered the app
// review.

#include <cstdint>
#include <string>

namespace worldmap {

// The event and special maps are asked for again once this many seconds of server time have
// passed since the last answer that carried them.
constexpr std::int64_t kRefreshSeconds = 601;

// Whether the map lists stamped at stamp are to be asked for again at now.
bool needsMapRefresh(std::int64_t now, std::int64_t stamp);

// The zone spot picture of a zone in state: "ZQ/Image/ZQ_Map_Spot_<state>.png", the tutorial
// zone 0 picture 2 in any state but 1.
std::string spotPicture(int zone, int state);

// Room for a battle's spoils: the normal cards and the strategy cards below their capacities.
enum class CardRoom { Enough, CardsFull, StrategyCardsFull };
CardRoom checkCardRoom(int cards, int cardCapacity, int strategyCards, int strategyCapacity);

// "%02d:%02d" of the minutes (not limited to two digits) and seconds of remaining.
std::string presentCountdown(std::int64_t remaining);

// The app review is offered once per install from player level 5, to a player who has not rated
// the app (firstRateDate 0) and has not been offered it (offered false).
constexpr int kAppReviewLevel = 5;
bool offersAppReview(int playerLevel, bool offered, std::int64_t firstRateDate);

}  // namespace worldmap
