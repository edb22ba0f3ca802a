#pragma once
// The rules of the guild's management screens, apart from their widgets: the positions a member
// may be given (with their capacities), who may act on whom, the typed distribution amounts and
// their total, the distribution's cool time, and the keepers of the castle's gates. Plain values;
// GL thread only, as the screens are.

#include <json/value.h>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/zq/data/GuildRecords.h"

class ZQGuildData;

namespace guildmanage {

constexpr int kPositions = 6;

// One row of the position picker.
struct PositionRow {
    int position = kGuildPositionMember;
    std::string name;
    std::int32_t membersNow = 0;
    std::int32_t capacity = 0;
};

// Positions 1 to 5 while each has a capacity at the guild's level (the first without one ends
// the list, so no later officer position shows), then position 6 with the member limit less one.
std::vector<PositionRow> positionRows(const ZQGuildData& guild);
// "position" of a count reply onto rows: each non-null entry holding both "ucPosition" and
// "slCount" sets that listed row's members now; positions not listed change nothing.
void fillPositionCounts(std::vector<PositionRow>& rows, const Json::Value& counts);
// The same reply as six counts (entry p - 1 for position p; others ignored, negatives read 0).
std::array<std::int32_t, kPositions> positionCounts(const Json::Value& counts);

// A player manages only members ranked below: a smaller position number than the member's.
// A position outside 1 to 6 (an unset one) ranks below every member, so it manages nobody.
bool ranksAbove(int playerPosition, int memberPosition);

// A typed amount: a whole decimal number from 0 to 2147483647, nothing else (no sign, no
// spaces, no letters); none otherwise.
std::optional<std::int32_t> readAmount(const std::string& typed);
// The goods a distribution spends: the sum over positions of members times amount, in 64 bits
// (six 32-bit products cannot wrap it).
std::int64_t distributionTotal(const std::array<std::int32_t, kPositions>& counts,
                               const std::array<std::int32_t, kPositions>& amounts);

// Seconds until the next distribution: last date + days x 86400 - now (may be 0 or below).
std::int64_t coolTimeLeft(std::int64_t lastDistribution, int days, std::int64_t now);

// One gate's keeper by gate number, from a tactics reply: "member" entries (with their four
// cards from "Avatar") by player number, then each "tactics" entry naming a listed member
// (number above 0) puts a copy of the member, with its gate, on that gate.
std::map<int, _ST_GUILDALLIANCE> readGateKeepers(const Json::Value& reply);
// The gate each player keeps (player number above 0; the gate 0 when absent).
std::map<int, int> readKeptGates(const Json::Value& reply);

}  // namespace guildmanage
