#include "devserver/world/GuildScripts.h"

#include <cerrno>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "devserver/world/WorldScripts.h"

namespace devserver {

namespace {

constexpr const char* kGuildScript = "qap_guild.php";

// Changes to the player's own guild, the texts each one must not leave empty, and the lowest
// position (the highest number) that may make it: upgrades and the guild's own texts are the
// master's and the sub-master's (management is GuildManageScripts').
struct OwnGuildChange {
    const char* cmd;
    std::vector<const char*> requiredTexts;
    int lowestPosition = GameWorld::kMember;
};
constexpr int kManagers = GameWorld::kSubMaster;
const OwnGuildChange kOwnGuildChanges[] = {
    {"guild_upgrade_status", {}, kManagers},
    {"guild_board_modify", {"wstrTitle", "wstrContent"}},
    {"guild_board_write", {"wstrTitle", "wstrContent"}},
    {"guild_board_reply_write", {"wstrReply"}},
    {"guild_board_reply_remove", {}},
    {"guild_board_remove", {}},
    {"guild_barter_avatar", {}},
    {"guild_status_up", {}, kManagers},
    {"guild_politics_complete", {}},
    {"guild_politics_regist", {}},
    {"guild_mission_complete", {}},
    {"guild_mission_process", {}},
    {"guild_notice_remove", {}, kManagers},
    {"guild_notice_edit", {"wstrNotice"}, kManagers},
    {"guild_notice_write", {"wstrNotice"}, kManagers},
    {"guild_info_introduce", {}, kManagers},
    {"guild_info_change", {}, kManagers},
};

// Reads and the commands that act on another guild or on nobody's guild yet.
const std::initializer_list<const char*> kPlainCommands = {
    "guild_battle_history",       "guild_battle_contributions",
    "guild_battle_result_newest", "guild_battle_enter_check",
    "guild_battle_info",          "guild_board_reply_list",
    "guild_board_list",           "guild_week_guild_rank_list",
    "guild_week_rank_info",       "guild_distribution_history",
    "guild_message_list",         "guild_rank_list",
    "guild_notice_list",
    "guild_create_message_receive",
    "guild_create_message_send",
};

// A positive 32-bit guild number, else 0.
int guildField(const GameRequest& request, const char* name) {
    const std::int64_t n = request.integer(name, 0);
    return n > 0 && n <= std::numeric_limits<int>::max() ? static_cast<int>(n) : 0;
}

bool anyEmpty(const GameRequest& request, const std::vector<const char*>& names) {
    for (const char* name : names)
        if (request.text(name).empty()) return true;
    return false;
}

// A whole decimal number that fits 64 bits, sign allowed.
bool isDecimal64(const std::string& text) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && end != text.c_str() && *end == '\0' &&
           text.find_first_of(" \t\n") == std::string::npos;
}

// Founding a guild: the premium price (paid action 26 of the sample price table) and the
// experience of the lowest level that may found one (30) or join one (15) in the sample level
// table. The client checks the same before it asks; the server is what holds them.
constexpr std::int64_t kFoundingPrice = 50;
constexpr std::int64_t kFoundingExp = 12325;
constexpr std::int64_t kJoiningExp = 3500;
constexpr const char* kPremiumField = "slSoulCount";

// The "slResult" of the two checks.
constexpr int kCheckPassed = 1;
constexpr int kLevelTooLow = 10002;
constexpr int kPremiumTooLow = 10003;
constexpr int kAlreadyInGuild = 10004;
constexpr int kAlreadyMember = 10008;
// Leaving refused during a war.
constexpr int kLeaveAtWar = 10001;

std::int64_t experienceOf(const GameWorld& world, int player) {
    const Json::Value info = world.answer("loadplayerinfo", player);
    const Json::Value& exp = info["userinfo"]["slExp"];
    return exp.isIntegral() ? exp.asInt64() : 0;
}

Json::Value checkResult(int result) {
    Json::Value reply(Json::objectValue);
    reply["success"] = result == kCheckPassed ? "true" : "false";
    reply["slResult"] = result;
    return reply;
}

// Why the player may not found a guild now; kCheckPassed when they may.
int foundingRefusal(const GameWorld& world, int player) {
    if (world.guildOf(player) != 0) return kAlreadyInGuild;
    if (experienceOf(world, player) < kFoundingExp) return kLevelTooLow;
    if (world.amountOf(player, kPremiumField) < kFoundingPrice) return kPremiumTooLow;
    return kCheckPassed;
}

// A member list as the world has the guild now: the listed entries of the world's players who are
// still in it (every other listed entry is a sample member), then the world's members the list
// lacks, as plain members.
Json::Value withWorldMembers(const GameWorld& world, int guild, const Json::Value& listed) {
    Json::Value members(Json::arrayValue);
    std::set<int> shown;
    for (const Json::Value& entry : listed) {
        const int number = entry["slPlayerUniqueNumber"].isIntegral() ? entry["slPlayerUniqueNumber"].asInt() : 0;
        if (world.hasPlayer(number) && world.guildOf(number) != guild) continue;
        shown.insert(number);
        members.append(entry);
    }
    for (int number : world.guildMembers(guild)) {
        if (shown.count(number) != 0) continue;
        const Json::Value info = world.answer("loadplayerinfo", number)["userinfo"];
        Json::Value entry(Json::objectValue);
        entry["slPlayerUniqueNumber"] = number;
        entry["ucPosition"] = world.guildPositionOf(number);
        entry["wstrNickName"] = info["wstrNickName"];
        entry["slContributions"] = 0;
        entry["ucFriendShip"] = 2;
        entry["slPVEExp"] = info["slExp"];
        entry["slPVPExp"] = info["slPVPExp"];
        entry["dtLoginTime"] = world.serverTimeText();
        members.append(entry);
    }
    return members;
}

// The guilds founded in this world: their own base information, by number.
struct FoundedGuilds {
    std::mutex mutex;
    std::map<int, Json::Value> info;
};

}  // namespace

void installGuildScripts(GameServer& server, std::shared_ptr<GameWorld> world) {
    answerFromData(server, kGuildScript, kPlainCommands, world);

    for (const OwnGuildChange& change : kOwnGuildChanges) {
        std::vector<const char*> required = change.requiredTexts;
        const int lowest = change.lowestPosition;
        CommandHandler handler = [world, required, lowest](const GameRequest& request) {
            const int guild = guildField(request, "slGuildUniqueNumber");
            const int player = playerOf(request);
            if (guild == 0 || world->guildOf(player) != guild) return GameServer::error(GameWorld::kGuildMembership);
            if (world->guildPositionOf(player) > lowest) return GameServer::error(GameWorld::kGuildPosition);
            if (anyEmpty(request, required)) return GameServer::error(GameWorld::kBadField);
            return world->answer(request.cmd, playerOf(request));
        };
        server.on(kGuildScript, change.cmd, withKey(world, std::move(handler)));
    }

    auto founded = std::make_shared<FoundedGuilds>();

    server.on(kGuildScript, "guild_leave", withKey(world, [world](const GameRequest& request) {
                  const int player = playerOf(request);
                  const int guild = guildField(request, "slGuildUniqueNumber");
                  if (guild == 0 || world->guildOf(player) != guild) return GameServer::error(GameWorld::kGuildMembership);
                  if (world->guildWarSide(guild) != 0) return GameServer::error(kLeaveAtWar);
                  // A master hands the guild over first; only a master alone may leave (and end it).
                  if (world->guildPositionOf(player) == GameWorld::kMaster && world->guildMemberCount(guild) > 1)
                      return GameServer::error(GameWorld::kGuildPosition);
                  if (!world->leaveGuild(player, guild)) return GameServer::error(GameWorld::kGuildMembership);
                  return world->answer(request.cmd, player);
              }));

    server.on(kGuildScript, "guild_member_list", withSession(world, [world, founded](const GameRequest& request) {
                  const int guild = guildField(request, "slGuildUniqueNumber");
                  {
                      // A guild founded here has its founder alone.
                      std::lock_guard<std::mutex> lock(founded->mutex);
                      auto it = founded->info.find(guild);
                      if (it != founded->info.end()) {
                          Json::Value reply = GameServer::success();
                          Json::Value master(Json::objectValue);
                          master["slPlayerUniqueNumber"] = it->second["slMasterUniqueNumber"];
                          master["ucPosition"] = GameWorld::kMaster;
                          master["wstrNickName"] = it->second["wstrNickName"];
                          Json::Value listed(Json::arrayValue);
                          listed.append(master);
                          reply["member"] = withWorldMembers(*world, guild, listed);
                          return reply;
                      }
                  }
                  Json::Value reply = world->answer(request.cmd, playerOf(request));
                  reply["member"] = withWorldMembers(*world, guild, reply["member"]);
                  return reply;
              }));

    server.on(kGuildScript, "guild_create_check", withSession(world, [world](const GameRequest& request) {
                  return checkResult(foundingRefusal(*world, playerOf(request)));
              }));

    server.on(kGuildScript, "guild_join_check", withSession(world, [world](const GameRequest& request) {
                  const int player = playerOf(request);
                  if (world->guildOf(player) != 0) return checkResult(kAlreadyMember);
                  return checkResult(experienceOf(*world, player) < kJoiningExp ? kLevelTooLow : kCheckPassed);
              }));

    server.on(kGuildScript, "guild_create", withKey(world, [world, founded](const GameRequest& request) {
                  const int player = playerOf(request);
                  const std::string name = request.text("wstrGuildName");
                  if (name.empty()) return GameServer::error(GameWorld::kBadField);
                  const int refusal = foundingRefusal(*world, player);
                  if (refusal == kAlreadyInGuild) return GameServer::error(GameWorld::kGuildMembership);
                  if (refusal != kCheckPassed) return GameServer::error(refusal);
                  // The price is taken before the guild exists, so a failed payment founds nothing.
                  if (!world->changeAmount(player, kPremiumField, -kFoundingPrice)) return GameServer::error(kPremiumTooLow);
                  const int guild = world->foundGuild(player);
                  if (guild == 0) {
                      static_cast<void>(world->changeAmount(player, kPremiumField, kFoundingPrice));
                      return GameServer::error(GameWorld::kGuildMembership);
                  }
                  // The sample guild's keys, with the new guild's own values.
                  Json::Value info = world->answer("guild_info_base", player)["info"];
                  if (!info.isObject()) info = Json::Value(Json::objectValue);
                  info["ucJoinGuild"] = 1;
                  info["slGuildUniqueNumber"] = guild;
                  info["slMasterUniqueNumber"] = player;
                  info["wstrGuildName"] = name;
                  info["wstrNickName"] = world->answer("loadplayerinfo", player)["userinfo"]["wstrNickName"];
                  info["ucGuildAreaCode"] = static_cast<int>(request.integer("ucGuildAreaCode", 0));
                  info["ucGuildActionType"] = static_cast<int>(request.integer("ucGuildActionType", 0));
                  info["wstrGuildIntroduce"] = request.text("wstrGuildIntroduce");
                  info["wstrGuildNotice"] = "";
                  info["ucGuildMemberMaxNum"] = 10;
                  info["ssGuildMemberNow"] = 1;
                  info["ucGuildLevel"] = 1;
                  info["slGuildGoodsNow"] = 0;
                  info["ssOrderBook"] = 3;
                  info["slGuildRenown"] = 0;
                  info["slPlayerGoodsNow"] = 0;
                  info["slContributions"] = 0;
                  info["dtCreateDate"] = world->serverTimeText();
                  info["dtOrderBookUseDate"] = world->serverTimeText();
                  info["ucOrderBookUsedCount"] = 0;
                  info["ucPosition"] = GameWorld::kMaster;
                  {
                      std::lock_guard<std::mutex> lock(founded->mutex);
                      founded->info[guild] = info;
                  }
                  Json::Value reply = world->answer(request.cmd, player);
                  reply["success"] = "true";
                  reply["slGuildUniqueNumber"] = guild;
                  reply["info"] = info;
                  reply["slSoulCount"] = static_cast<Json::Int64>(world->amountOf(player, kPremiumField));
                  return reply;
              }));

    server.on(kGuildScript, "guild_check_name", withSession(world, [world](const GameRequest& request) {
                  if (request.text("wstrGuildName").empty()) return GameServer::error(GameWorld::kBadField);
                  return world->answer(request.cmd, 0);
              }));

    server.on(kGuildScript, "guild_info_base", withSession(world, [world, founded](const GameRequest& request) {
                  const int player = playerOf(request);
                  Json::Value reply = world->answer(request.cmd, player);
                  const int guild = world->guildOf(player);
                  // A player outside every guild is told only that; a member of a guild founded
                  // here gets its own information, any other member the shared sample guild under
                  // their own guild's number, with their own position.
                  if (!reply["info"].isObject() || guild == 0) reply["info"] = Json::Value(Json::objectValue);
                  {
                      std::lock_guard<std::mutex> lock(founded->mutex);
                      auto it = founded->info.find(guild);
                      if (it != founded->info.end()) reply["info"] = it->second;
                  }
                  Json::Value& info = reply["info"];
                  info["ucJoinGuild"] = guild > 0 ? 1 : 0;
                  info["slGuildUniqueNumber"] = guild;
                  if (guild > 0) info["ucPosition"] = world->guildPositionOf(player);
                  const int side = world->guildWarSide(guild);
                  info["ucIsBattleStatus"] = side != 0 ? 1 : 0;
                  info["slAttackGuildUniqueNumber"] = side == 1 ? guild : 0;
                  info["slDefenseGuildUniqueNumber"] = side == 2 ? guild : 0;
                  return reply;
              }));

    server.on(kGuildScript, "guild_battle_end_call", withSession(world, [world](const GameRequest& request) {
                  if (!world->endWar(guildField(request, "slAttackGuildUniqueNumber"),
                                     guildField(request, "slDefenseGuildUniqueNumber")))
                      return GameServer::error(GameWorld::kNoSuchWar);
                  return world->answer(request.cmd, 0);
              }));

    server.on(kGuildScript, "guild_battle_log", withSession(world, [world](const GameRequest& request) {
                  if (!isDecimal64(request.text("sl64GuildBattleLogUniqueNumber")))
                      return GameServer::error(GameWorld::kBadField);
                  return world->answer(request.cmd, 0);
              }));
}

}  // namespace devserver
