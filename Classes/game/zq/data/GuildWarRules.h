#pragma once
// The arithmetic of a guild war, free of screens and of the engine: what an occupied gate earns,
// how the attacker's bonus shrinks, how much of the castle burns, the countdown texts, and how
// the war replies fill the shared war record. The battlefield, the war info and the tests use
// these; nothing here keeps state. Pure functions: safe anywhere.
//
// Occupation points: an occupation earns one table entry per whole 10-second tick it lasted, the
// k-th tick the points of entry k, every tick past the table the last entry's points. The sum is
// taken in closed form (the table's prefix plus the remaining ticks at the last entry), so an
// occupation date far in the past costs nothing to count; the elapsed time is clamped to the
// war's length as well, so a missing (epoch) date adds at most one war's worth of points.

#include <json/value.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/zq/data/GuildRecords.h"

namespace guildwar {

constexpr std::int64_t kTickSeconds = 10;
// The war status of the guild data: no war, the player's guild attacks, it defends.
constexpr int kNoWar = 0;
constexpr int kAttacking = 1;
constexpr int kDefending = 2;

// Seconds an occupation counts: now − occupied, at least 0 and, when the war's dates are set
// (end after start), at most the war's length.
std::int64_t occupationSeconds(std::int64_t now, std::int64_t occupied, std::int64_t warStart, std::int64_t warEnd);

struct Accrual {
    std::int64_t ticks = 0;   // whole 10-second ticks
    std::int64_t points = 0;  // their points by the table
};
// The ticks and points of an occupation of seconds (below 10: none). An empty table earns nothing.
Accrual accrue(const std::vector<_ST_OCCUPYPOINTINFO>& table, std::int64_t seconds);

// The step an occupant reached since the gate was last seen (1-based, the table's last entry at
// most; 0 when no new tick passed), updating what is remembered of the gate: a new occupation date
// starts the count afresh.
int reachStep(_ST_GATEOCCUPYINFO& gate, std::int64_t occupyDate, std::int64_t ticks, std::size_t tableSize);

// The attacker's bonus now, in percent of its start value: 100 less stepPercent for each whole
// stepMinutes since the start (not clamped: it goes below 0). A step of 0 minutes (or less) means
// no decay.
int bonusPercent(std::int64_t now, std::int64_t start, int stepMinutes, int stepPercent);
// percent of the start bonus, truncated toward zero.
std::int32_t bonusGoods(int percent, std::int32_t startBonus);

// How much of the castle burns for the fraction of gates the attackers do not hold: 0 none, 1 below
// 0.8, 2 below 0.5, 3 below 0.3, 4 below 0.1.
int castleFireLevel(double fraction);
// notHeld / gates; 0 for no gates.
double notHeldFraction(int notHeld, int gates);

// "%02d:%02d" of minutes and seconds of max(0, seconds).
std::string countdownText(std::int64_t seconds);

// The side of myGuild: kAttacking, kDefending or kNoWar.
int sideOf(int myGuild, int attackGuild, int defenseGuild);

// A reply date ("%d-%d-%d %d:%d:%d" text) as seconds; 0 when absent or empty.
std::int64_t dateOf(const Json::Value& object, const char* key);

// Fills war from a war reply's "info" object for myGuild and answers the side (kNoWar when
// myGuild is neither guild; war then keeps the side-dependent fields as they were). Each key is
// read only when present: enemy id, name, area code and level by side, then "ucGuildAreaCode" and
// "ucGuildLevel"; the goods by side (the attacker wins "slAttackGuildWinGoods" and loses
// "slDefenseGuildWinGoods", the defender the other way round), the bonus, the dates and the buffs.
int readWarInfo(const Json::Value& info, int myGuild, _ST_GUILDTBATTLEINFO& war);

// One gate occupant of a "tactics" or "BattleTacticsLog" entry (player, guild, gate, leader card,
// nickname, occupation date).
_ST_GUILDALLIANCE readOccupant(const Json::Value& entry);

// base + add, held within 32 bits.
std::int32_t addPoints(std::int32_t base, std::int64_t add);

}  // namespace guildwar
