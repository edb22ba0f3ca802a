/*
 * Keeps in memory how far each guild has come in its politics tasks and missions, and answers the
 * commands that list, advance, reset and acknowledge them. A request passes a session or key
 * wrapper, then forMember, which checks the player's guild, and reaches one shared Affairs object
 * whose mutex guards the guild records. Guild goods are changed in GameWorld, while player goods
 * and contributions stay here and are laid over the guild_info_base reply. Mission clears are
 * counted by wrapping dungeon_clear, so both wrapped handlers must be registered before
 * installation.
 */
#include "devserver/world/GuildAffairsScripts.h"

#include <algorithm>
#include <ctime>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include <json/value.h>

#include "devserver/world/WorldJson.h"
#include "devserver/world/WorldScripts.h"

namespace devserver {

namespace {

using namespace guildaffairs;
using worldjson::intOf;
using worldjson::member;
using worldjson::textOf;

constexpr const char* kGuildScript = "qap_guild.php";
constexpr const char* kSoulStars = "slSoulCount";
constexpr int kSampleGuild = 1;
constexpr int kSampleMember = 9002;
constexpr int kPremiumKind = 0;
constexpr int kFullProgress = 100;

// The tasks and missions of the sample master tables ("ZQ_GuildPolitics.xml",
// "ZQ_GuildMissions.xml"), as the server holds them. A task's id is also the politics level it
// needs, a mission's id the mission level.
struct Task {
    int id;
    // Progress one piece of work adds for the whole guild; at 10 a task is complete after ten
    // works, at 5 after twenty.
    int percent;
    // Wait before the same player may work on this task again; other members are not held up by
    // it.
    int coolSeconds;
    int rewardGuild;
    int rewardPlayer;
    int contributions;
    // Lowest guild level allowed to work on the task, checked together with the politics level in
    // the id: task 3 needs guild level 2 and politics level 3.
    int guildLevel;
};
const Task kTasks[] = {{1, 10, 600, 100, 20, 10, 1},
                       {2, 10, 900, 150, 25, 15, 1},
                       {3, 5, 1800, 250, 40, 25, 2},
                       {4, 5, 3600, 400, 60, 40, 3}};

struct Mission {
    int id;
    int map;
    // Clears the guild needs in total, added up over its registered members, not per player.
    int count;
    int rewardGuild;
    int rewardPlayer;
    int contributions;
};
const Mission kMissions[] = {{1, 3001, 3, 200, 30, 20}, {2, 5, 10, 350, 45, 30}, {3, 0, 15, 600, 80, 50}};

// Returns null for an unknown id. The id stays 64-bit for the comparison, so a request for
// 4294967297 finds nothing instead of being cut down to task 1.
const Task* taskOf(std::int64_t id) {
    for (const Task& task : kTasks)
        if (task.id == id) return &task;
    return nullptr;
}
const Mission* missionOf(std::int64_t id) {
    for (const Mission& mission : kMissions)
        if (mission.id == id) return &mission;
    return nullptr;
}

// A set's resets: how many were made, and who has acknowledged the last one.
struct Resets {
    int used = 0;
    int resetBy = 0;
    std::string resetByName;
    std::set<int> acknowledged;

    // True for members who have yet to confirm the latest reset. Before a first reset nobody has
    // to, and the player who made it never does.
    bool needsAcknowledgement(int player) const {
        return used > 0 && player != resetBy && acknowledged.count(player) == 0;
    }
};

// What one guild has done since its record was created. A reset empties the task or mission maps
// but leaves both reward maps alone, so earned goods survive it.
struct GuildAffairs {
    std::map<int, int> progress;                            // by task
    // Time of the player's last work on the task; the cooldown is computed from it.
    std::map<std::pair<int, int>, std::time_t> workedAt;    // by (player, task)
    std::map<int, int> clears;                              // by mission
    std::map<int, std::set<int>> registered;                // players by mission
    Resets politicsResets;
    Resets missionResets;
    // Running totals by player, not amounts gained. A player has no entry before a first reward,
    // and overlayGoods then leaves the base figure standing.
    std::map<int, std::int64_t> playerGoods;
    std::map<int, std::int64_t> contributions;
};

// Public methods take the mutex themselves, while the private helpers that touch guild records
// expect it to be held.
class Affairs {
 public:
    explicit Affairs(std::shared_ptr<GameWorld> world) : world_(std::move(world)) {}

    Json::Value politicsList(int guild, int player) {
        std::lock_guard<std::mutex> lock(mutex_);
        GuildAffairs& affairs = of(guild);
        Json::Value reply = GameServer::success();
        reply["list"] = Json::Value(Json::arrayValue);
        for (const Task& task : kTasks) {
            const auto progress = affairs.progress.find(task.id);
            const auto worked = affairs.workedAt.find({player, task.id});
            // A task is listed once the guild has progress on it or this player has worked on it;
            // untouched tasks are left out.
            if (progress == affairs.progress.end() && worked == affairs.workedAt.end()) continue;
            Json::Value entry(Json::objectValue);
            entry["slPoliticsID"] = task.id;
            entry["ucPoliticsProgress"] = progress == affairs.progress.end() ? 0 : progress->second;
            entry["ucRewardCheck"] = 0;
            if (worked != affairs.workedAt.end()) {
                // The full cooldown goes out with the time of the last work, not the seconds left.
                // The entry keeps both fields after the cooldown has run out.
                entry["slWorkCoolTime"] = task.coolSeconds;
                entry["dtPoliticsDate"] = GameWorld::timeText(worked->second);
            }
            reply["list"].append(entry);
        }
        reply["politicsinitializeinfo"] = resetOffer(affairs.politicsResets);
        reply["ucPoliticsInitializeNeed"] = affairs.politicsResets.needsAcknowledgement(player) ? 1 : 0;
        reply["wstrInitializePlayerNickName"] = affairs.politicsResets.resetByName;
        return reply;
    }

    // Checks run from request to state: known task, levels, completion, cooldown. Progress, work
    // time and rewards change only after all have passed, so a refusal costs the player nothing.
    Json::Value work(int guild, int player, std::int64_t taskId) {
        const Task* task = taskOf(taskId);
        if (!task) return GameServer::error(GameWorld::kBadField);
        const Json::Value info = guildInfo(player);
        if (intOf(member(info, "ucGuildLevel")) < task->guildLevel || intOf(member(info, "ucPoliticsLevel")) < task->id)
            return GameServer::error(kLevelTooLow);
        std::lock_guard<std::mutex> lock(mutex_);
        GuildAffairs& affairs = of(guild);
        // The reference stays valid while other entries are added, because std::map does not move
        // its elements. A first work starts from the 0 that operator[] inserts.
        int& progress = affairs.progress[task->id];
        if (progress >= kFullProgress) return GameServer::error(kTaskComplete);
        const std::time_t now = world_->worldTime();
        const auto worked = affairs.workedAt.find({player, task->id});
        // The end of the cooldown is open: with 600 seconds, work at 599 seconds is refused and at
        // 600 accepted.
        if (worked != affairs.workedAt.end() && worked->second + task->coolSeconds > now)
            return GameServer::error(kCoolingDown);
        // The cap keeps progress at 100 or below even if a percent does not divide it evenly.
        progress = std::min(kFullProgress, progress + task->percent);
        affairs.workedAt[{player, task->id}] = now;
        const std::int64_t guildGoods = addGuildGoods(guild, player, task->rewardGuild);
        // Has to run before the reply is filled, since it creates and raises the contributions
        // entry read there.
        const std::int64_t playerGoods = addPlayerGoods(affairs, player, task->rewardPlayer, task->contributions);
        Json::Value reply = GameServer::success();
        Json::Value& politics = reply["politics"];
        politics["slPoliticsID"] = task->id;
        politics["slGuildGoodsNow"] = static_cast<Json::Int64>(guildGoods);
        politics["slPlayerGoodsNow"] = static_cast<Json::Int64>(playerGoods);
        politics["slContributions"] = static_cast<Json::Int64>(affairs.contributions[player]);
        politics["ucPoliticsProgress"] = progress;
        politics["slWorkCoolTime"] = task->coolSeconds;
        politics["dtPoliticsDate"] = GameWorld::timeText(now);
        return reply;
    }

    Json::Value missionList(int guild, int player) {
        std::lock_guard<std::mutex> lock(mutex_);
        GuildAffairs& affairs = of(guild);
        Json::Value reply = GameServer::success();
        reply["list"] = Json::Value(Json::arrayValue);
        for (const Mission& mission : kMissions) {
            // Only missions this player registered for are shown, though the clear count sent with
            // them is the guild's.
            if (affairs.registered[mission.id].count(player) == 0) continue;
            Json::Value entry(Json::objectValue);
            entry["slMissionID"] = mission.id;
            entry["ucConditionCheck"] = affairs.clears[mission.id];
            entry["ucCheckReward"] = 0;
            reply["list"].append(entry);
        }
        reply["missioninitializeinfo"] = resetOffer(affairs.missionResets);
        reply["ucMissionInitializeNeed"] = affairs.missionResets.needsAcknowledgement(player) ? 1 : 0;
        reply["wstrInitializePlayerNickName"] = affairs.missionResets.resetByName;
        return reply;
    }

    Json::Value registerFor(int guild, int player, std::int64_t missionId) {
        const Mission* mission = missionOf(missionId);
        if (!mission) return GameServer::error(GameWorld::kBadField);
        std::lock_guard<std::mutex> lock(mutex_);
        GuildAffairs& affairs = of(guild);
        // Registering twice is harmless, as the set holds a player once. Clears made by others
        // beforehand stay counted and are returned.
        affairs.registered[mission->id].insert(player);
        Json::Value reply = GameServer::success();
        reply["mission"]["slMissionID"] = mission->id;
        reply["mission"]["ucConditionCheck"] = affairs.clears[mission->id];
        return reply;
    }

    // A won battle on map counts for the missions of that map its player registered for.
    void countClear(int player, std::int64_t map, Json::Value& reply) {
        const int guild = world_->guildOf(player);
        // A request without a map number arrives as 0, which would otherwise match the mission
        // whose map is 0.
        if (guild <= 0 || map <= 0) return;
        std::lock_guard<std::mutex> lock(mutex_);
        GuildAffairs& affairs = of(guild);
        for (const Mission& mission : kMissions) {
            if (mission.map != map || affairs.registered[mission.id].count(player) == 0) continue;
            int& clears = affairs.clears[mission.id];
            if (clears >= mission.count) continue;
            // Rewards are paid once, on the clear that reaches the count, and the player's share
            // goes to whoever made it. With count 3 and 2 clears stored, the next win pays; later
            // wins stop at the check above.
            if (++clears < mission.count) continue;
            addGuildGoods(guild, player, mission.rewardGuild);
            addPlayerGoods(affairs, player, mission.rewardPlayer, mission.contributions);
            reply["slGuildGoods"] = mission.rewardGuild;
            reply["slGuildPlayerGoods"] = mission.rewardPlayer;
            reply["slGuildPlayerContribution"] = mission.contributions;
        }
    }

    // Rank and remaining resets are checked before the charge, and records are cleared only after
    // it succeeds, so a refused reset changes nothing.
    Json::Value reset(int guild, int player, bool missions) {
        const int position = world_->guildPositionOf(player);
        if (position < GameWorld::kMaster || position > kLowestResettingPosition)
            return GameServer::error(GameWorld::kGuildPosition);
        std::lock_guard<std::mutex> lock(mutex_);
        GuildAffairs& affairs = of(guild);
        Resets& resets = missions ? affairs.missionResets : affairs.politicsResets;
        if (resets.used >= kResetLimit) return GameServer::error(kNoResetLeft);
        const std::optional<std::int64_t> left = world_->changeAmount(player, kSoulStars, -kResetPrice);
        if (!left) return GameServer::error(kNotEnoughSoulStars);
        // Nothing in this class lowers the count, so the limit holds for as long as the object
        // lives. Task and mission resets are counted separately.
        ++resets.used;
        resets.resetBy = player;
        // The nickname is stored as it reads now, so the lists keep showing this text until
        // another reset.
        resets.resetByName = textOf(member(member(world_->answer("loadplayerinfo", player), "userinfo"), "wstrNickName"));
        // Old confirmations must go, or members who confirmed an earlier reset would not be told
        // of this one.
        resets.acknowledged.clear();
        if (missions) {
            // Registrations go with the clears, so members must register again before their wins
            // count.
            affairs.clears.clear();
            affairs.registered.clear();
        } else {
            affairs.progress.clear();
            affairs.workedAt.clear();
        }
        Json::Value reply = GameServer::success();
        reply[kSoulStars] = static_cast<Json::Int64>(*left);
        reply["slUseSoulCount"] = kResetPrice;
        reply["slRewardContributions"] = 0;
        reply["slRewardPlayerGoods"] = 0;
        return reply;
    }

    // Confirming twice has no further effect, and the confirmation lasts until the next reset
    // clears it.
    Json::Value acknowledge(int guild, int player, bool missions) {
        std::lock_guard<std::mutex> lock(mutex_);
        GuildAffairs& affairs = of(guild);
        (missions ? affairs.missionResets : affairs.politicsResets).acknowledged.insert(player);
        return GameServer::success();
    }

    // The goods and contribution this world changed, over the guild's base information.
    void overlayGoods(int player, Json::Value& info) {
        const int guild = world_->guildOf(player);
        std::lock_guard<std::mutex> lock(mutex_);
        // Uses find instead of of(), so merely reading guild information never creates a record or
        // seeds the sample guild.
        const auto found = guilds_.find(guild);
        if (guild <= 0 || found == guilds_.end() || !info.isObject()) return;
        const GuildAffairs& affairs = found->second;
        if (const auto goods = affairs.playerGoods.find(player); goods != affairs.playerGoods.end())
            info["slPlayerGoodsNow"] = static_cast<Json::Int64>(goods->second);
        if (const auto points = affairs.contributions.find(player); points != affairs.contributions.end())
            info["slContributions"] = static_cast<Json::Int64>(points->second);
    }

 private:
    static constexpr int kLowestResettingPosition = 3;

    Json::Value guildInfo(int player) const { return member(world_->answer("guild_info_base", player), "info"); }

    static Json::Value resetOffer(const Resets& resets) {
        Json::Value offer(Json::objectValue);
        // Becomes 2 once the resets are used up, matching the refusal in reset.
        offer["ucResult"] = resets.used >= kResetLimit ? 2 : 0;
        offer["ucItemType"] = kPremiumKind;
        offer["ssItemCount"] = 1;
        offer["slItemParam"] = kResetPrice;
        offer["ucCount"] = resets.used;
        return offer;
    }

    // The guild's affairs (mutex_ held); the sample guild starts part-way through.
    GuildAffairs& of(int guild) {
        // Seeding depends on created, so the sample values are set once and do not come back after
        // a reset.
        auto [it, created] = guilds_.try_emplace(guild);
        if (created && guild == kSampleGuild) {
            GuildAffairs& sample = it->second;
            sample.progress[1] = 90;
            sample.progress[2] = 40;
            const Task& cooling = *taskOf(2);
            // Dated back so that the cooldown ends kSampleCoolSecondsLeft from now: the 900
            // seconds of task 2 count from a time 900 seconds ago plus that remainder.
            sample.workedAt[{kSampleMember, cooling.id}] =
                world_->worldTime() - cooling.coolSeconds + kSampleCoolSecondsLeft;
            sample.clears[1] = 2;
        }
        return it->second;
    }

    // The guild's goods are the world's (distributions and upgrades spend the same goods).
    std::int64_t addGuildGoods(int guild, int player, int amount) {
        // The base figure is passed along as the starting value for the world's own count. If the
        // change yields no value, the current goods are returned instead.
        const std::int64_t start = worldjson::integerOf(member(guildInfo(player), "slGuildGoodsNow"));
        return world_->changeGuildGoods(guild, amount, start).value_or(world_->guildGoods(guild, start));
    }

    std::int64_t addPlayerGoods(GuildAffairs& affairs, int player, int goods, int contribution) {
        const Json::Value info = guildInfo(player);
        // try_emplace takes the base figure only on a player's first reward; afterwards the stored
        // total counts. From a base of 500, two rewards of 20 give 520, then 540.
        auto [own, fresh] = affairs.playerGoods.try_emplace(player, worldjson::integerOf(member(info, "slPlayerGoodsNow")));
        auto [points, freshPoints] =
            affairs.contributions.try_emplace(player, worldjson::integerOf(member(info, "slContributions")));
        static_cast<void>(fresh);
        static_cast<void>(freshPoints);
        points->second += contribution;
        return own->second += goods;
    }

    std::shared_ptr<GameWorld> world_;
    // Not recursive: a public method that called another while holding it would deadlock.
    std::mutex mutex_;
    std::map<int, GuildAffairs> guilds_;
};

// A positive 32-bit guild number of the request, else 0.
int guildOfRequest(const GameRequest& request) {
    const std::int64_t n = request.integer("slGuildUniqueNumber", 0);
    return n > 0 && n <= std::numeric_limits<int>::max() ? static_cast<int>(n) : 0;
}

using AffairsCommand = std::function<Json::Value(Affairs&, int guild, const GameRequest&)>;

// command for a member of the guild the request names.
CommandHandler forMember(const std::shared_ptr<GameWorld>& world, const std::shared_ptr<Affairs>& affairs,
                         AffairsCommand command) {
    return [world, affairs, command = std::move(command)](const GameRequest& request) {
        const int guild = guildOfRequest(request);
        // Zero is refused first, so a request without a guild number cannot match a player whose
        // guildOf is 0.
        if (guild == 0 || world->guildOf(playerOf(request)) != guild) return GameServer::error(GameWorld::kGuildMembership);
        return command(*affairs, guild, request);
    };
}

}  // namespace

void installGuildAffairsScripts(GameServer& server, std::shared_ptr<GameWorld> world) {
    // The handlers share ownership of this object, which keeps the records alive after this
    // function returns.
    auto affairs = std::make_shared<Affairs>(world);
    // Captures by reference are fine here because the lambda is used only during installation;
    // forMember copies the pointers into the handler that stays.
    const auto reads = [&](const char* cmd, AffairsCommand command) {
        server.on(kGuildScript, cmd, withSession(world, forMember(world, affairs, std::move(command))));
    };
    const auto changes = [&](const char* cmd, AffairsCommand command) {
        server.on(kGuildScript, cmd, withKey(world, forMember(world, affairs, std::move(command))));
    };
    reads("guild_politics_list", [](Affairs& a, int guild, const GameRequest& r) { return a.politicsList(guild, playerOf(r)); });
    reads("guild_mission_list", [](Affairs& a, int guild, const GameRequest& r) { return a.missionList(guild, playerOf(r)); });
    changes("guild_politics_work", [](Affairs& a, int guild, const GameRequest& r) {
        return a.work(guild, playerOf(r), r.integer("slPoliticsID", 0));
    });
    changes("guild_mission_regist", [](Affairs& a, int guild, const GameRequest& r) {
        return a.registerFor(guild, playerOf(r), r.integer("slMissionID", 0));
    });
    changes("guild_politics_reset", [](Affairs& a, int guild, const GameRequest& r) { return a.reset(guild, playerOf(r), false); });
    changes("guild_mission_reset", [](Affairs& a, int guild, const GameRequest& r) { return a.reset(guild, playerOf(r), true); });
    changes("guild_politics_reset_allow",
            [](Affairs& a, int guild, const GameRequest& r) { return a.acknowledge(guild, playerOf(r), false); });
    changes("guild_mission_reset_allow",
            [](Affairs& a, int guild, const GameRequest& r) { return a.acknowledge(guild, playerOf(r), true); });

    // The earlier handler is copied into its replacement, which calls it first. If none is
    // registered yet, the wrapper is skipped and no clears are counted.
    if (std::optional<CommandHandler> clear = server.handler("qap_dungeon.php", "dungeon_clear")) {
        server.on("qap_dungeon.php", "dungeon_clear", [affairs, clear = *clear](const GameRequest& request) {
            Json::Value reply = clear(request);
            // Success is the text "true" in these replies, not a JSON boolean. Lost or refused
            // battles pass through unchanged.
            if (textOf(member(reply, "success")) == "true")
                affairs->countClear(playerOf(request), request.integer("slMapInfoID", 0), reply);
            return reply;
        });
    }
    if (std::optional<CommandHandler> base = server.handler(kGuildScript, "guild_info_base")) {
        server.on(kGuildScript, "guild_info_base", [affairs, base = *base](const GameRequest& request) {
            Json::Value reply = base(request);
            // The reply is tested first because jsoncpp rejects a lookup by key on an array or
            // string.
            if (reply.isObject() && reply["info"].isObject()) affairs->overlayGoods(playerOf(request), reply["info"]);
            return reply;
        });
    }
}

}  // namespace devserver
