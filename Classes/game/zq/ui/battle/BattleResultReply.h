#pragma once
// What a won battle's report reply puts into the player's game data, apart from the screens: the
// rewards of a "dungeon_clear" success (points, premium currency, guild goods, the cards won
// sorted into the player's three card lists and the collection, the first-seen cards, the event
// type and the reward picture's URL) and the best-score mark of an "update_score" success.
// Every value is read through the shared JSON reader: a missing key, a null row or a value of
// another type reads as 0 or empty and is skipped, never thrown on. GL thread.

#include <string>

#include <json/value.h>

class ZQUserGameData;

namespace BattleResultReply {

// Applies a "dungeon_clear" success (its "errcode" 0) to game: the integer rewards (each only when
// above 0), "" under "Dungeon_Enter_Key" in the local store, the cards of "soulset" (an entry
// counts only when both its unique number and its card id are non-zero), "newAvatar", "eventtype"
// (unless -1) and the reward URL of a "RewardCoupon" whose "slResult" is 1; then the result
// screen is asked for and the score counters cleared. Returns the result's reward URL (empty:
// no reward picture to fetch).
std::string ApplyDungeonClear(ZQUserGameData& game, const Json::Value& reply);

// Applies an "update_score" success: the new-best mark when the stored best ("MyInfo"."rows"[0]
// ."slScore") equals the total reported, then the score counters are cleared (the mark stays).
void ApplyUpdateScore(ZQUserGameData& game, const Json::Value& reply);

}  // namespace BattleResultReply
