/*
 * Turns server replies and typed text into plain values for the management screens. A smaller
 * position number is a higher rank, which both the order of the rows and ranksAbove rely on.
 * positionCounts and distributionTotal share one layout, position p at index p - 1, so the amounts
 * passed in must follow it too. Incomplete entries of a reply are skipped rather than failing the
 * whole reply.
 */
#include "game/zq/ui/guild/GuildManageRules.h"

#include <limits>

#include "game/zq/data/ZQGuildData.h"
#include "game/zq/ui/guild/GuildMemberPieces.h"
#include "platform/JsonRead.h"

namespace guildmanage {

namespace {

constexpr std::int64_t kDaySeconds = 86400;
constexpr int kAvatarCards = 4;

bool isPosition(int position) {
    return position >= kGuildPositionMaster && position <= kGuildPositionMember;
}

}  // namespace

std::vector<PositionRow> positionRows(const ZQGuildData& guild) {
    std::vector<PositionRow> rows;
    // Stops short of the member position, whose limit comes from elsewhere. With capacities 1, 2,
    // 0, 4 the rows are positions 1 and 2, then 6: the 4 after the gap is not reached.
    for (int position = kGuildPositionMaster; position < kGuildPositionMember; ++position) {
        const int capacity = guild.getCountOfPosition(position);
        if (capacity == 0) break;
        rows.push_back({position, guild.getPositionName(position), 0, capacity});
    }
    rows.push_back({kGuildPositionMember, guild.getPositionName(kGuildPositionMember), 0, guild.getGuildMemberMax() - 1});
    return rows;
}

void fillPositionCounts(std::vector<PositionRow>& rows, const Json::Value& counts) {
    for (const Json::Value& entry : JsonRead::array(counts)) {
        // An entry lacking either key is skipped, so its row keeps the count it had. When a
        // position comes twice, the later entry wins.
        if (entry.isNull() || !JsonRead::has(entry, "ucPosition") || !JsonRead::has(entry, "slCount")) continue;
        const int position = JsonRead::uint8(entry, "ucPosition");
        for (PositionRow& row : rows)
            if (row.position == position) row.membersNow = JsonRead::integer(entry, "slCount");
    }
}

std::array<std::int32_t, kPositions> positionCounts(const Json::Value& counts) {
    // Starts at zero, so a position the reply leaves out counts as no members.
    std::array<std::int32_t, kPositions> result{};
    for (const Json::Value& entry : JsonRead::array(counts)) {
        if (entry.isNull() || !JsonRead::has(entry, "ucPosition") || !JsonRead::has(entry, "slCount")) continue;
        const std::int64_t position = JsonRead::int64(entry, "ucPosition");
        // Tested before the value becomes an index: 0 or 7 would fall outside the six places.
        if (position < 1 || position > kPositions) continue;
        const std::int32_t count = JsonRead::integer(entry, "slCount");
        result[static_cast<std::size_t>(position - 1)] = count > 0 ? count : 0;
    }
    return result;
}

bool ranksAbove(int playerPosition, int memberPosition) {
    // Position 2 manages 4, but not 2 or 1. The player's range check is needed because an unset 0
    // would otherwise be smaller than every real position.
    return isPosition(playerPosition) && playerPosition < memberPosition;
}

std::optional<std::int32_t> readAmount(const std::string& typed) {
    // Ten digits reach at most 9999999999, which fits 64 bits, so the loop cannot overflow. The
    // limit after it then refuses 2147483648. Leading zeros count towards the ten.
    if (typed.empty() || typed.size() > 10) return std::nullopt;
    std::int64_t value = 0;
    for (char c : typed) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::int64_t distributionTotal(const std::array<std::int32_t, kPositions>& counts,
                               const std::array<std::int32_t, kPositions>& amounts) {
    std::int64_t total = 0;
    // Both factors are widened before the product; multiplied in 32 bits, 100 members times
    // 30000000 would already overflow.
    for (std::size_t i = 0; i < counts.size(); ++i)
        total += static_cast<std::int64_t>(counts[i]) * static_cast<std::int64_t>(amounts[i]);
    return total;
}

std::int64_t coolTimeLeft(std::int64_t lastDistribution, int days, std::int64_t now) {
    // With a last date of 1000000, 2 days and a current time of 1100000, 172800 is added and 72800
    // seconds are left.
    return lastDistribution + static_cast<std::int64_t>(days) * kDaySeconds - now;
}

std::map<int, _ST_GUILDALLIANCE> readGateKeepers(const Json::Value& reply) {
    // Members are gathered first because the tactics entries name them by player number only.
    std::map<int, _ST_GUILDALLIANCE> members;
    for (const Json::Value& entry : JsonRead::array(reply, "member")) {
        if (entry.isNull()) continue;
        _ST_GUILDALLIANCE member = guildmembers::readMember(entry, guildmembers::MemberKeys::Member, guildmembers::serverNow());
        // The keeper's cards come as "1".."4" of "Avatar"; the card pieces read them as "0".."3".
        const Json::Value& avatar = JsonRead::object(entry, "Avatar");
        Json::Value cards(Json::objectValue);
        // At most four cards are read, and fewer when the object is smaller. Key "1" becomes "0",
        // and "4" becomes "3".
        const int count = static_cast<int>(avatar.size()) < kAvatarCards ? static_cast<int>(avatar.size()) : kAvatarCards;
        for (int k = 1; k <= count; ++k) {
            const std::string key = std::to_string(k);
            if (JsonRead::has(avatar, key.c_str())) cards[std::to_string(k - 1)] = JsonRead::member(avatar, key.c_str());
        }
        guildmembers::fillCards(member, cards);
        members[member.playerUnique] = member;
    }
    std::map<int, _ST_GUILDALLIANCE> gates;
    for (const Json::Value& entry : JsonRead::array(reply, "tactics")) {
        if (entry.isNull()) continue;
        const int player = JsonRead::integer(entry, "slPlayerUniqueNumber");
        const auto found = members.find(player);
        // A gate whose player is not among the members is left out of the result, not given an
        // empty keeper.
        if (player < 1 || found == members.end()) continue;
        if (JsonRead::has(entry, "ucGateNumber")) found->second.gateNumber = JsonRead::uint8(entry, "ucGateNumber");
        // Stored as a copy after the gate is set, so a later entry for the same player does not
        // change it. A second entry for the same gate replaces the first.
        gates[found->second.gateNumber] = found->second;
    }
    return gates;
}

std::map<int, int> readKeptGates(const Json::Value& reply) {
    std::map<int, int> kept;
    for (const Json::Value& entry : JsonRead::array(reply, "tactics")) {
        if (entry.isNull()) continue;
        const int player = JsonRead::integer(entry, "slPlayerUniqueNumber");
        // Needs no member list, so it also reports players that readGateKeepers would skip. A
        // repeated player keeps the last gate read.
        if (player > 0) kept[player] = JsonRead::uint8(entry, "ucGateNumber");
    }
    return kept;
}

}  // namespace guildmanage
