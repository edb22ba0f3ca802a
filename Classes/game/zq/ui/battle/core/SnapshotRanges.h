#pragma once
// The range check of a resumed battle's running snapshot, before anything of it is used: the
// reader (BattleSnapshot::readRunning) takes every value its type allows, and a value the battle
// can never hold (a card with -5 HP, a party HP of 1e18 read as 0, a move from row 9) would put
// the resumed battle in a state no play reaches. A refused snapshot is treated as any other
// refused one: the battle starts afresh.
//
// Plain function over values; safe for concurrent use.

#include <string>

#include <json/value.h>

#include "game/zq/data/BattleSnapshot.h"

namespace SnapshotRanges {

// True when every value of snapshot (read from running, the decoded document) is within its
// range: the party HP and each member's HP within 0 and its maximum, given as whole 32-bit numbers
// (never a number the reader had to coerce); turns, counters and skill and attack turns not
// negative; the tutorial's rows and columns a row or column of the board, or -1 for none.
// Otherwise false with the first value out of range in reason.
bool check(const Json::Value& running, const BattleRunningSnapshot& snapshot, std::string* reason = nullptr);

}  // namespace SnapshotRanges
