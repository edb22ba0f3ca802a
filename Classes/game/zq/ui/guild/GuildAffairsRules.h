#pragma once
// What the guild homework and guild missions screens decide, free of the engine so that it can be
// tested as tables: a task row's state and cool-time text, the reset offer the list replies
// carry, who may reset and with what question, and whether the player's funds cover the price.
// Both screens use these; neither keeps a copy.

#include <cstdint>
#include <string>

#include <json/value.h>

namespace guildaffairs {

// A homework row's state.
enum RowState : std::uint8_t { kReady = 0, kCooling = 1, kComplete = 2, kRewarded = 3 };

// Rewarded first; then complete at a progress of 100 or more; else cooling while the cool time
// ends more than 0 seconds after now.
RowState rowState(bool rewarded, int progress, std::int64_t coolEnd, std::int64_t now);
// The seconds of cool time left: 0 when it is over or the progress is exactly 100.
std::int64_t secondsLeft(std::int64_t coolEnd, std::int64_t now, int progress);
// "%02d:%02d:%02d <left>" of the seconds (hours not wrapped at 24).
std::string coolTimeText(std::int64_t seconds, const std::string& left);

// The next reset as the list reply offers it.
struct ResetOffer {
    bool noneLeft = false;   // the server's "ucResult" 2: no reset is left
    int priceKind = 0;       // 0 premium currency, 2 game money
    std::int64_t price = 0;  // "ssItemCount" × "slItemParam"
    int used = 0;            // resets already made
};
// The most resets a set may have.
constexpr int kResetLimit = 6;
constexpr int kPremiumPrice = 0;
constexpr int kGameMoneyPrice = 2;

// Reads the offer object into offer. "ucResult" 2 sets noneLeft; any other result clears it and
// reads the price and the resets used. Without "ucItemType" the homework (alwaysRead false)
// leaves the three as they were, the missions (true) read absent keys as 0. False when
// "ucItemType" was missing (the caller logs it).
bool readResetOffer(const Json::Value& info, bool alwaysRead, ResetOffer& offer);

// What a press of the reset row opens.
enum class ResetAnswer { PositionError, NoneLeftError, Question };
// Positions 1 to 3 may reset (0 is none and 4 to 6 the plain ranks); then the limit.
ResetAnswer resetAnswer(int position, const ResetOffer& offer);
// The question's two arguments: the price text ("%d " of the price and the kind's name) and the
// resets still left (kResetLimit less those used).
std::string priceText(const ResetOffer& offer, const std::string& kindName);
int resetsLeft(const ResetOffer& offer);

// Whether the player's funds cover the price.
enum class Funds { Enough, PremiumShort, GameMoneyShort, UnknownKind };
Funds checkFunds(const ResetOffer& offer, std::int64_t premium, std::int64_t gameMoney);

}  // namespace guildaffairs
