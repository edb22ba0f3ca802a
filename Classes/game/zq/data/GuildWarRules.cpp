/*
 * Works out what a guild war earns and shows, and reads war replies into records. For a gate,
 * occupationSeconds gives the time held, accrue turns it into ticks and points, and reachStep
 * weighs the ticks against what the caller remembers of that gate. readWarInfo relies on sideOf to
 * tell which guild is the enemy and on dateOf for its dates. What must last between calls lives in
 * records the caller passes in.
 */
#include "game/zq/data/GuildWarRules.h"

#include <algorithm>
#include <limits>

#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "platform/Timer.h"

namespace guildwar {

std::int64_t occupationSeconds(std::int64_t now, std::int64_t occupied, std::int64_t warStart, std::int64_t warEnd) {
    std::int64_t seconds = now - occupied;
    if (seconds < 0) return 0;
    // Skipped when the end is not after the start, since a zero or negative length would otherwise
    // cut the time to nothing or below.
    if (warEnd > warStart) seconds = std::min(seconds, warEnd - warStart);
    return seconds;
}

Accrual accrue(const std::vector<_ST_OCCUPYPOINTINFO>& table, std::int64_t seconds) {
    Accrual result;
    if (seconds < kTickSeconds) return result;
    result.ticks = seconds / kTickSeconds;
    // Ticks are still reported without a table; the return also keeps back() below from being
    // called on an empty vector.
    if (table.empty()) return result;
    const std::int64_t inTable = std::min<std::int64_t>(result.ticks, static_cast<std::int64_t>(table.size()));
    for (std::int64_t k = 0; k < inTable; ++k) result.points += table[static_cast<std::size_t>(k)].occupyPoint;
    // With entries 1, 2, 5 and 57 seconds there are 5 ticks: 1 + 2 + 5 from the table, then 2 more
    // at 5, 18 points in all. The loop never runs longer than the table.
    result.points += (result.ticks - inTable) * table.back().occupyPoint;
    return result;
}

int reachStep(_ST_GATEOCCUPYINFO& gate, std::int64_t occupyDate, std::int64_t ticks, std::size_t tableSize) {
    if (gate.occupyDate != occupyDate) gate = _ST_GATEOCCUPYINFO{occupyDate, 0};
    const std::int64_t counted = ticks * kTickSeconds;
    // Zero ticks always stop here on a fresh gate, so a step returned below starts at 1.
    if (gate.countedSeconds >= counted) return 0;
    // Stored before the table check, so the ticks count as seen even when there is no table.
    gate.countedSeconds = counted;
    if (tableSize == 0) return 0;
    // With 5 entries, 3 ticks give step 3 and 8 ticks give step 5. Asking again with the same date
    // and ticks gives 0.
    return static_cast<int>(std::min<std::int64_t>(ticks - 1, static_cast<std::int64_t>(tableSize) - 1)) + 1;
}

int bonusPercent(std::int64_t now, std::int64_t start, int stepMinutes, int stepPercent) {
    if (stepMinutes <= 0) return 100;
    // A start still ahead of now counts as 0 minutes, so the bonus stays at 100.
    const std::int64_t minutes = std::max<std::int64_t>(0, now - start) / 60;
    // With steps of 10 minutes and 5 percent, 25 minutes make 2 whole steps and leave 90.
    const std::int64_t percent = 100 - (minutes / stepMinutes) * stepPercent;
    // The 64-bit result is held to half the int range before the cast, so a very old start cannot
    // overflow it.
    return static_cast<int>(std::clamp<std::int64_t>(percent, std::numeric_limits<int>::min() / 2,
                                                     std::numeric_limits<int>::max() / 2));
}

std::int32_t bonusGoods(int percent, std::int32_t startBonus) {
    // Multiplied in 64 bits, as percent times bonus can pass 32. A bonus of 150 at 55 percent
    // gives 82.5, cut to 82; at -55 percent it gives -82.
    const float product = static_cast<float>(static_cast<std::int64_t>(percent) * startBonus) * 0.01f;
    // As a float the 32-bit maximum rounds up to 2147483648, so >= catches the values whose cast
    // would be undefined.
    if (product >= static_cast<float>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (product <= static_cast<float>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(product);
}

// The lowest limit must be tested first, since 0.05 is below all four. A limit itself belongs to
// the milder level: exactly 0.5 gives 1.
int castleFireLevel(double fraction) {
    if (fraction < 0.1) return 4;
    if (fraction < 0.3) return 3;
    if (fraction < 0.5) return 2;
    if (fraction < 0.8) return 1;
    return 0;
}

double notHeldFraction(int notHeld, int gates) {
    // The cast comes before the division, or 2 of 8 gates would give 0 instead of 0.25.
    return gates > 0 ? static_cast<double>(notHeld) / gates : 0.0;
}

std::string countdownText(std::int64_t seconds) {
    seconds = std::max<std::int64_t>(0, seconds);
    // Minutes are not carried into hours: 3725 seconds read "62:05".
    return SafeFormat::format("%02lld:%02lld", static_cast<long long>(seconds / 60), static_cast<long long>(seconds % 60));
}

int sideOf(int myGuild, int attackGuild, int defenseGuild) {
    // Guild number 0 is ruled out, or a player without a guild would match a war whose guild
    // number is 0.
    if (myGuild != 0 && myGuild == attackGuild) return kAttacking;
    if (myGuild != 0 && myGuild == defenseGuild) return kDefending;
    return kNoWar;
}

std::int64_t dateOf(const Json::Value& object, const char* key) {
    const std::string text = JsonRead::text(object, key);
    return text.empty() ? 0 : Timer::convertString2time_t(text);
}

int readWarInfo(const Json::Value& info, int myGuild, _ST_GUILDTBATTLEINFO& war) {
    using JsonRead::has;
    const int attack = JsonRead::integer(info, "slAttackGuildUniqueNumber");
    const int defense = JsonRead::integer(info, "slDefenseGuildUniqueNumber");
    const int side = sideOf(myGuild, attack, defense);
    const bool attacker = side == kAttacking;
    // attacker is also false when there is no side, so without this test a stranger to the war
    // would be read as its defender.
    if (side != kNoWar) {
        war.enemyGuildUnique = attacker ? defense : attack;
        const char* name = attacker ? "strDefenseGuildName" : "strAttackGuildName";
        const char* area = attacker ? "ucDefenseGuildAreaCode" : "ucAttackGuildAreaCode";
        const char* level = attacker ? "ucDefenseGuildLevel" : "ucAttackGuildLevel";
        if (has(info, name)) war.enemyGuildName = JsonRead::text(info, name);
        if (has(info, area)) war.enemyAreaCode = JsonRead::uint8(info, area);
        if (has(info, level)) war.enemyGuildLevel = JsonRead::integer(info, level);
        const char* win = attacker ? "slAttackGuildWinGoods" : "slDefenseGuildWinGoods";
        const char* lose = attacker ? "slDefenseGuildWinGoods" : "slAttackGuildWinGoods";
        if (has(info, win)) war.winGoods = JsonRead::integer(info, win);
        if (has(info, lose)) war.loseGoods = JsonRead::integer(info, lose);
    }
    // Read after the keys chosen by side, so these win when both are present. From here on the
    // fields are filled even for kNoWar.
    if (has(info, "ucGuildAreaCode")) war.enemyAreaCode = JsonRead::uint8(info, "ucGuildAreaCode");
    if (has(info, "ucGuildLevel")) war.enemyGuildLevel = JsonRead::integer(info, "ucGuildLevel");
    if (has(info, "slAttackGuildWinBonusGoods")) war.bonusGoods = JsonRead::integer(info, "slAttackGuildWinBonusGoods");
    if (has(info, "dtBattleStartDate")) war.startDate = dateOf(info, "dtBattleStartDate");
    if (has(info, "dtBattleEndDate")) war.endDate = dateOf(info, "dtBattleEndDate");
    if (has(info, "ucAttackBuffStatus")) war.attackBuff = JsonRead::integer(info, "ucAttackBuffStatus") != 0;
    if (has(info, "ucAttackGoodsBuffStatus")) war.attackGoodsBuff = JsonRead::integer(info, "ucAttackGoodsBuffStatus") != 0;
    if (has(info, "ucDefenseBuffStatus")) war.defenceBuff = JsonRead::integer(info, "ucDefenseBuffStatus") != 0;
    return side;
}

_ST_GUILDALLIANCE readOccupant(const Json::Value& entry) {
    _ST_GUILDALLIANCE occupant;
    occupant.playerUnique = JsonRead::integer(entry, "slPlayerUniqueNumber");
    occupant.guildUnique = JsonRead::integer(entry, "slGuildUniqueNumber");
    occupant.gateNumber = JsonRead::uint8(entry, "ucGateNumber");
    occupant.leader.cardId = JsonRead::integer(entry, "slAvatarXmlUnique");
    // Only the nickname is tested for presence, which keeps its " " default; the other fields are
    // assigned either way.
    if (JsonRead::has(entry, "wstrNickName")) occupant.nickName = JsonRead::text(entry, "wstrNickName");
    occupant.occupyDate = dateOf(entry, "dtOccupyDate");
    return occupant;
}

std::int32_t addPoints(std::int32_t base, std::int64_t add) {
    // Widened before adding, so the sum can pass the 32-bit range and then be clamped: 2147483000
    // + 1000 gives 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(base) + add;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace guildwar
