/*
 * Changes who holds which guild position, who is a member, how much goods remain and who keeps the
 * gates, and makes later answers show it. A changing command passes the key check and forManager,
 * then reaches a Management method that takes a fresh member list and makes its checks before its
 * changes. World players' membership and positions and the guild's goods live in GameWorld;
 * changes to canned members, the gate keepers and the last distribution live in one Roster per
 * guild. A single non-recursive mutex guards the rosters, so methods gather the members before
 * they lock it. Installation picks up the handlers it wraps at that moment, so those must be
 * registered first.
 */
#include "devserver/world/GuildManageScripts.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "devserver/world/WorldJson.h"
#include "devserver/world/WorldScripts.h"

namespace devserver {

namespace {

using namespace guildmanage;
using worldjson::intOf;
using worldjson::integerOf;
using worldjson::textOf;

constexpr const char* kGuildScript = "qap_guild.php";
constexpr int kPositions = 6;
constexpr int kSampleGuild = 1;
constexpr int kSampleKeeper = 20101;
constexpr std::int64_t kDaySeconds = 86400;

// The members each guild level adds to positions 1 to 5 (the sample guild-level rows); position 6
// holds the member limit less one.
constexpr std::array<std::array<int, 5>, 3> kLevelPositions = {{{1, 0, 0, 0, 0}, {0, 1, 3, 2, 2}, {0, 0, 2, 0, 0}}};
// The gates each castle level adds (the sample castle rows).
constexpr std::array<int, 2> kLevelGates = {1, 1};

// Sums the rows of the levels reached, so level 2 gives position 3 room for 0 + 3 = 3 and level 3
// gives it 0 + 3 + 2 = 5. Levels beyond the table add nothing, and level 0 leaves positions 1 to 5
// without room. The position must be 1 to 6: it indexes the row unchecked, and setPosition tests
// the range first.
int capacityOf(int position, int guildLevel, int memberLimit) {
    if (position == kPositions) return std::max(0, memberLimit - 1);
    int capacity = 0;
    for (int level = 0; level < guildLevel && level < static_cast<int>(kLevelPositions.size()); ++level)
        capacity += kLevelPositions[static_cast<std::size_t>(level)][static_cast<std::size_t>(position - 1)];
    return capacity;
}

// Castle level 0 has no gate, level 1 has one, and level 2 or more has two, as the table ends
// there. setKeeper takes the result as the highest gate number it accepts.
int gatesOf(int castleLevel) {
    int gates = 0;
    for (int level = 0; level < castleLevel && level < static_cast<int>(kLevelGates.size()); ++level)
        gates += kLevelGates[static_cast<std::size_t>(level)];
    return gates;
}

// The code goes into the reply a second time as "slResult", next to what GameServer::error writes.
Json::Value refusal(int code) {
    Json::Value reply = GameServer::error(code);
    reply["slResult"] = code;
    return reply;
}

Json::Value done() {
    Json::Value reply = GameServer::success();
    reply["slResult"] = 1;
    return reply;
}

// A field that is missing, negative or too large for an int comes back as 0, so callers have one
// value to test. 3000000000 gives 0 instead of being narrowed to some other player's or guild's
// number.
int positiveField(const GameRequest& request, const char* name) {
    const std::int64_t n = request.integer(name, 0);
    return n > 0 && n <= std::numeric_limits<int>::max() ? static_cast<int>(n) : 0;
}

// A whole decimal amount from 0 to 2147483647.
std::optional<std::int64_t> amountField(const GameRequest& request, const std::string& name) {
    // No value comes back for a refused amount, which keeps it apart from a valid 0; distribute
    // ends the command on it.
    return worldjson::wholeNumber(request.text(name), 0, std::numeric_limits<std::int32_t>::max());
}

// A date as the answers write it ("%Y-%m-%d %H:%M:%S", local time); 0 when it is none.
std::time_t dateOf(const std::string& text) {
    // All six numbers must be read, or the answer is 0. To distribute, 0 means a distribution so
    // long ago that the cool time is over.
    std::tm local{};
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &local.tm_year, &local.tm_mon, &local.tm_mday, &local.tm_hour,
                    &local.tm_min, &local.tm_sec) != 6)
        return 0;
    // std::tm counts years from 1900 and months from 0, so year 2000 becomes 100 and March becomes
    // 2.
    local.tm_year -= 1900;
    local.tm_mon -= 1;
    // A negative value lets mktime work out whether daylight saving time applied on that date; 0
    // would shift summer times by an hour.
    local.tm_isdst = -1;
    const std::time_t time = std::mktime(&local);
    return time < 0 ? 0 : time;
}

// What one guild's commands changed and the world does not hold. Positions and expulsions are kept
// here for canned members alone, since world players carry theirs in GameWorld. An empty
// lastDistribution means this server has not distributed yet, and the date in the guild's
// information counts instead.
struct Roster {
    std::map<int, int> positions;  // canned members' changed positions
    std::set<int> expelled;        // canned members expelled
    std::optional<std::time_t> lastDistribution;
    std::map<int, int> keepers;    // player by gate
};

// Shared by all the handlers through one shared_ptr, so a change made by one command shows in the
// next answer of another. Public methods take mutex_ themselves: calling present, members or place
// while holding it would deadlock.
class Management {
 public:
    Management(std::shared_ptr<GameWorld> world, CommandHandler memberList)
        : world_(std::move(world)), memberList_(std::move(memberList)) {}

    // The listed members as the guild has them now: expelled ones gone, positions as changed.
    Json::Value present(int guild, const Json::Value& listed) {
        // Held for the whole loop, because roster refers into rosters_ and another command could
        // change its sets meanwhile.
        std::lock_guard<std::mutex> lock(mutex_);
        const Roster& roster = of(guild);
        Json::Value members(Json::arrayValue);
        for (const Json::Value& entry : listed) {
            const int number = intOf(entry["slPlayerUniqueNumber"]);
            // Nothing takes a number out of this set again, so an expelled canned member stays
            // hidden for as long as this object lives.
            if (roster.expelled.count(number) != 0) continue;
            Json::Value member = entry;
            // The world's position wins over the listed one for a world player. A canned member
            // gets the roster's position if one was set and otherwise keeps the listed one.
            if (world_->hasPlayer(number)) {
                member["ucPosition"] = world_->guildPositionOf(number);
            } else if (const auto changed = roster.positions.find(number); changed != roster.positions.end()) {
                member["ucPosition"] = changed->second;
            }
            members.append(member);
        }
        return members;
    }

    // The members of the request's guild, by player number (the member list's answer).
    std::map<int, Json::Value> members(const GameRequest& request) {
        // The copy keeps the caller's fields, the guild number among them, and changes the command
        // name alone, so the list handler answers for the same guild.
        GameRequest list = request;
        list.cmd = "guild_member_list";
        // memberList_ is the handler from before the wrapping, so the roster's changes are laid
        // over its rows just once, by the present call below. A reply without "member" yields an
        // empty map, and every target then counts as no member.
        const Json::Value reply = memberList_(list);
        std::map<int, Json::Value> result;
        for (const Json::Value& entry : present(positiveField(request, "slGuildUniqueNumber"), reply["member"]))
            if (entry.isObject()) result[intOf(entry["slPlayerUniqueNumber"])] = entry;
        return result;
    }

    // Index 0 holds position 1. A member whose position lies outside 1 to 6 is left out, so the
    // counts can add up to less than the number of members.
    std::array<int, kPositions> counts(const std::map<int, Json::Value>& members) const {
        std::array<int, kPositions> counts{};
        for (const auto& [number, entry] : members) {
            const int position = intOf(entry["ucPosition"]);
            if (position >= 1 && position <= kPositions) ++counts[static_cast<std::size_t>(position - 1)];
        }
        return counts;
    }

    // Six rows are answered even for an empty guild; a position nobody holds has "slCount" 0.
    Json::Value positionCount(const GameRequest& request) {
        const std::array<int, kPositions> counted = counts(members(request));
        Json::Value reply = GameServer::success();
        reply["position"] = Json::Value(Json::arrayValue);
        for (int position = 1; position <= kPositions; ++position) {
            Json::Value entry(Json::objectValue);
            entry["ucPosition"] = position;
            entry["slCount"] = counted[static_cast<std::size_t>(position - 1)];
            reply["position"].append(entry);
        }
        return reply;
    }

    // Checks run from the field to the member, the ranks and the room, and the first that fails
    // decides the code.
    Json::Value setPosition(int guild, int player, const GameRequest& request) {
        const std::map<int, Json::Value> all = members(request);
        const int target = positiveField(request, "slMemberUniqueNumber");
        // Kept in 64 bits until the range check has passed, so a huge number cannot be narrowed
        // into a valid position.
        const std::int64_t position = request.integer("ucPositionID", 0);
        if (position < 1 || position > kPositions) return refusal(GameWorld::kBadField);
        const auto member = all.find(target);
        if (member == all.end()) return refusal(kNoSuchMember);
        const int own = world_->guildPositionOf(player);
        const int current = intOf(member->second["ucPosition"]);
        if (current == position) return refusal(kSamePosition);
        // A smaller number is a higher rank. A player at 2 may move a member from 4 to 3, but not
        // to 2, and may not touch another 2. Position 1 is out of reach for a master too, since 1
        // >= 1; it changes hands in delegate.
        if (own >= position || own >= current) return refusal(kRankTooLow);
        const Json::Value info = guildInfo(player);
        const int capacity = capacityOf(static_cast<int>(position), intOf(info["ucGuildLevel"]), intOf(info["ucGuildMemberMaxNum"]));
        // The target is not among those counted, as the same position was refused above. At guild
        // level 2, position 4 has room for 2: with one holder the move goes through, with two it
        // is refused.
        if (counts(all)[static_cast<std::size_t>(position - 1)] >= capacity) return refusal(kPositionFull);
        place(guild, target, static_cast<int>(position));
        return done();
    }

    // An equal rank is refused as well as a higher one, which also stops players from expelling
    // themselves.
    Json::Value deport(int guild, int player, const GameRequest& request) {
        const std::map<int, Json::Value> all = members(request);
        const int target = positiveField(request, "slDeportUniqueNumber");
        const auto member = all.find(target);
        if (member == all.end() || world_->guildPositionOf(player) >= intOf(member->second["ucPosition"]))
            return refusal(kCannotDeport);
        // A world player's membership belongs to the world, so the world must let the player go
        // before the roster is touched; if it does not, the keepers stay as they were.
        if (world_->hasPlayer(target)) {
            if (!world_->leaveGuild(target, guild)) return refusal(kCannotDeport);
        }
        std::lock_guard<std::mutex> lock(mutex_);
        Roster& roster = of(guild);
        // Only canned members are marked as expelled. A world player in this set would stay hidden
        // from the list even after joining the guild again.
        if (!world_->hasPlayer(target)) roster.expelled.insert(target);
        // Done for both kinds of member, so a gate does not keep someone who was expelled.
        dropKeeper(roster, target);
        return done();
    }

    // forManager admits the master alone here, so the player's own rank needs no further check.
    // The two swap positions, which leaves the number of members in each position unchanged, and
    // so no capacity is tested.
    Json::Value delegate(int guild, int player, const GameRequest& request) {
        const std::map<int, Json::Value> all = members(request);
        const int target = positiveField(request, "slTargetUniqueNumber");
        const auto member = all.find(target);
        if (member == all.end() || target == player) return refusal(kNoSuchMember);
        // Read from the snapshot, so it still holds the old position after the first place call.
        // With a target at 3, the target goes to 1 and the player to 3.
        const int taken = intOf(member->second["ucPosition"]);
        place(guild, target, GameWorld::kMaster);
        place(guild, player, taken);
        Json::Value reply = done();
        reply["ucPosition"] = taken;
        return reply;
    }

    // The goods are reduced by the whole total; the amounts are per member of a position.
    Json::Value distribute(int guild, int player, const GameRequest& request) {
        std::array<std::int64_t, kPositions> amounts{};
        // All six amounts are read before anything else, so one bad field refuses the command with
        // nothing spent.
        for (int position = 1; position <= kPositions; ++position) {
            const std::optional<std::int64_t> amount = amountField(request, "ssGoods" + std::to_string(position));
            if (!amount) return refusal(GameWorld::kBadField);
            amounts[static_cast<std::size_t>(position - 1)] = *amount;
        }
        // Must stay ahead of the lock below, because members locks mutex_ too.
        const std::array<int, kPositions> counted = counts(members(request));
        std::int64_t total = 0;
        // Amounts 500, 400, 300, 200, 150, 100 over 1, 1, 2, 2, 3, 6 members make 500 + 400 + 600
        // + 400 + 450 + 600 = 2950. The total is also 0 when goods were set just for positions
        // that nobody holds, and that is refused alike.
        for (std::size_t i = 0; i < amounts.size(); ++i) total += amounts[i] * counted[i];
        if (total == 0) return refusal(kNothingToDistribute);
        const Json::Value base = world_->answer("guild_info_base", player);
        // Integer division drops a started day: 168 hours are 7 days, 36 hours are 1 and 23 hours
        // are none.
        const std::int64_t coolDays = integerOf(base["GuildDefine"]["ssGuildDistributionCoolTimeHour"]) / 24;
        const std::time_t now = world_->worldTime();
        // Covers the cool time check, the payment and the new date together; otherwise two
        // requests at once could both pass the check and pay twice.
        std::lock_guard<std::mutex> lock(mutex_);
        Roster& roster = of(guild);
        // The roster's time comes first because base is the world's answer without overlayInfo's
        // changes.
        const std::time_t last = roster.lastDistribution.value_or(dateOf(textOf(base["info"]["dtLastDistributionDate"])));
        // The moment the cool time ends already counts as over, as the comparison is strict.
        if (last + coolDays * kDaySeconds > now) return refusal(kCoolingDown);
        const std::optional<std::int64_t> left =
            world_->changeGuildGoods(guild, -total, integerOf(base["info"]["slGuildGoodsNow"]));
        if (!left) return refusal(kNotEnoughGoods);
        // Set after the goods were taken, so a distribution the guild cannot afford does not start
        // the cool time.
        roster.lastDistribution = now;
        Json::Value reply = done();
        reply["slUseGoods"] = static_cast<Json::Int64>(total);
        reply["slGuildGoodsNow"] = static_cast<Json::Int64>(*left);
        return reply;
    }

    Json::Value tactics(int guild, const GameRequest& request) {
        const std::map<int, Json::Value> all = members(request);
        Json::Value reply = GameServer::success();
        reply["ucResult"] = 1;
        reply["member"] = Json::Value(Json::arrayValue);
        reply["tactics"] = Json::Value(Json::arrayValue);
        for (const auto& [number, entry] : all) {
            Json::Value member = entry;
            Json::Value card(Json::objectValue);
            card["slAvatarXmlUnique"] = entry["slAvatarXmlUnique"];
            card["slAvatarExp"] = entry["slAvatarExp"];
            // Each member's card sits under the key "1", and the same two card fields stay in the
            // member's own row.
            member["Avatar"]["1"] = card;
            reply["member"].append(member);
        }
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& [gate, keeper] : of(guild).keepers) {
            // A keeper can leave the guild by a way other than deport and still stand in the
            // roster. Such a gate is left out of the answer, though its entry remains.
            if (all.count(keeper) == 0) continue;
            Json::Value entry(Json::objectValue);
            entry["slPlayerUniqueNumber"] = keeper;
            entry["ucGateNumber"] = gate;
            reply["tactics"].append(entry);
        }
        return reply;
    }

    // An occupied gate is simply taken over: the assignment replaces its former keeper.
    Json::Value setKeeper(int guild, int player, const GameRequest& request) {
        const int gate = static_cast<int>(request.integer("ucGateNumber", 0));
        // A missing field becomes -1 and is refused below, so a gate is cleared by an explicit 0
        // and not by an omission.
        const int keeper = static_cast<int>(request.integer("slKeeperUniqueNumber", -1));
        if (gate < 1 || gate > gatesOf(intOf(guildInfo(player)["ucCastleLevel"]))) return refusal(GameWorld::kBadField);
        // The member list is fetched just for a keeper above 0, and before the lock that members
        // needs for itself.
        if (keeper < 0 || (keeper > 0 && members(request).count(keeper) == 0)) return refusal(GameWorld::kBadField);
        std::lock_guard<std::mutex> lock(mutex_);
        Roster& roster = of(guild);
        if (keeper == 0) {
            roster.keepers.erase(gate);
        } else {
            // Frees the member's former gate first. Without this, moving a keeper from gate 1 to
            // gate 2 would leave the member at both.
            dropKeeper(roster, keeper);
            roster.keepers[gate] = keeper;
        }
        return done();
    }

    // The goods and the last distribution this world changed, over the guild's information.
    void overlayInfo(int player, Json::Value& info) {
        // The guild is the one the player belongs to; for a player in none the information stays
        // as it was.
        const int guild = world_->guildOf(player);
        if (guild <= 0 || !info.isObject()) return;
        info["slGuildGoodsNow"] = static_cast<Json::Int64>(world_->guildGoods(guild, integerOf(info["slGuildGoodsNow"])));
        std::lock_guard<std::mutex> lock(mutex_);
        const Roster& roster = of(guild);
        // Until a distribution succeeds here, the date already in the information is kept.
        if (roster.lastDistribution) info["dtLastDistributionDate"] = GameWorld::timeText(*roster.lastDistribution);
    }

 private:
    // Asks the world directly and not the wrapped handler, so the overlaid goods and date are not
    // in it. Callers use it for the guild level, member limit and castle level.
    Json::Value guildInfo(int player) const { return world_->answer("guild_info_base", player)["info"]; }

    // Writes the position where present will read it: in the world for a world player, in the
    // roster for a canned one. The caller must not hold mutex_.
    void place(int guild, int member, int position) {
        if (world_->hasPlayer(member)) {
            static_cast<void>(world_->setGuildPosition(member, guild, position));
            return;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        of(guild).positions[member] = position;
    }

    // The caller holds mutex_. Erasing invalidates the iterator, so the loop goes on from the one
    // erase returns.
    static void dropKeeper(Roster& roster, int player) {
        for (auto it = roster.keepers.begin(); it != roster.keepers.end();)
            it = it->second == player ? roster.keepers.erase(it) : std::next(it);
    }

    // The guild's roster (mutex_ held); the sample guild's sub-master keeps its first gate.
    Roster& of(int guild) {
        // The first gate is given out on creation alone, so clearing it or naming another keeper
        // is not undone by the next call. Map entries stay in place when others are added, which
        // keeps the returned reference valid.
        auto [it, created] = rosters_.try_emplace(guild);
        if (created && guild == kSampleGuild) it->second.keepers[1] = kSampleKeeper;
        return it->second;
    }

    std::shared_ptr<GameWorld> world_;
    CommandHandler memberList_;
    // Guards rosters_ and everything the rosters hold.
    std::mutex mutex_;
    std::map<int, Roster> rosters_;
};

using ManageCommand = std::function<Json::Value(Management&, int guild, int player, const GameRequest&)>;

// command for a manager (positions up to lowest) of the guild the request names, not at war.
CommandHandler forManager(const std::shared_ptr<GameWorld>& world, const std::shared_ptr<Management>& management,
                          int lowest, ManageCommand command) {
    // The captured pointers keep the world and the management alive for as long as the server
    // holds the handler.
    return [world, management, lowest, command = std::move(command)](const GameRequest& request) {
        const int guild = positiveField(request, "slGuildUniqueNumber");
        const int player = playerOf(request);
        // A missing guild number reads as 0, which must be refused on its own: it could otherwise
        // match a player in no guild.
        if (guild == 0 || world->guildOf(player) != guild) return refusal(GameWorld::kGuildMembership);
        // Positions count downwards in rank, so a number above lowest means too low a rank.
        if (world->guildPositionOf(player) > lowest) return refusal(GameWorld::kGuildPosition);
        if (world->guildWarSide(guild) != 0) return refusal(kAtWar);
        return command(*management, guild, player, request);
    };
}

}  // namespace

void installGuildManageScripts(GameServer& server, std::shared_ptr<GameWorld> world) {
    // Taken before the new handler is registered below, so list is the earlier one and the wrapper
    // does not call itself. With none registered, the answer comes from fromData.
    CommandHandler list = server.handler(kGuildScript, "guild_member_list").value_or(fromData(world));
    auto management = std::make_shared<Management>(world, list);
    server.on(kGuildScript, "guild_member_list", [management, list](const GameRequest& request) {
        Json::Value reply = list(request);
        // A reply without members, such as an error, passes through unchanged.
        if (reply.isObject() && reply.isMember("member"))
            reply["member"] = management->present(positiveField(request, "slGuildUniqueNumber"), reply["member"]);
        return reply;
    });
    // Wrapped only if a handler exists; no new command is made up here.
    if (std::optional<CommandHandler> base = server.handler(kGuildScript, "guild_info_base")) {
        server.on(kGuildScript, "guild_info_base", [management, base = *base](const GameRequest& request) {
            Json::Value reply = base(request);
            if (reply.isObject() && reply["info"].isObject()) management->overlayInfo(playerOf(request), reply["info"]);
            return reply;
        });
    }
    // Reading needs a session and a guild number but no membership, and it is allowed during a
    // war. The helper captures by reference since it is used within this function; the handlers it
    // registers copy what they need.
    const auto reads = [&](const char* cmd, std::function<Json::Value(Management&, int, const GameRequest&)> read) {
        server.on(kGuildScript, cmd, withSession(world, [world, management, read](const GameRequest& request) {
                      const int guild = positiveField(request, "slGuildUniqueNumber");
                      if (guild == 0) return refusal(GameWorld::kBadField);
                      return read(*management, guild, request);
                  }));
    };
    // The key check encloses forManager, and forManager encloses the command, so the command's own
    // code can rely on the player being a member of sufficient rank.
    const auto changes = [&](const char* cmd, int lowest, ManageCommand command) {
        server.on(kGuildScript, cmd, withKey(world, forManager(world, management, lowest, std::move(command))));
    };
    reads("guild_position_count", [](Management& m, int, const GameRequest& r) { return m.positionCount(r); });
    reads("guild_info_tactics", [](Management& m, int guild, const GameRequest& r) { return m.tactics(guild, r); });
    changes("guild_position_setting", GameWorld::kSubMaster,
            [](Management& m, int guild, int player, const GameRequest& r) { return m.setPosition(guild, player, r); });
    changes("guild_manage_member_deport", GameWorld::kSubMaster,
            [](Management& m, int guild, int player, const GameRequest& r) { return m.deport(guild, player, r); });
    // With kMaster as the lowest position, the sub-master is refused here, unlike in the other
    // changes.
    changes("guild_manage_delegation_master", GameWorld::kMaster,
            [](Management& m, int guild, int player, const GameRequest& r) { return m.delegate(guild, player, r); });
    changes("guild_manage_distribution", GameWorld::kSubMaster,
            [](Management& m, int guild, int player, const GameRequest& r) { return m.distribute(guild, player, r); });
    changes("guild_manage_tactics_setting", GameWorld::kSubMaster,
            [](Management& m, int guild, int player, const GameRequest& r) { return m.setKeeper(guild, player, r); });
}

}  // namespace devserver
