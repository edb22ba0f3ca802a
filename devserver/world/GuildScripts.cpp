#include "devserver/world/GuildScripts.h"

#include <cerrno>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "devserver/world/WorldScripts.h"

namespace devserver {

namespace {

constexpr const char* kGuildScript = "qap_guild.php";

// Changes to the player's own guild, the texts each one must not leave empty, and the lowest
// position (the highest number) that may make it: management, resets, upgrades and the guild's
// own texts are the master's and the sub-master's, handing the guild over the master's.
struct OwnGuildChange {
    const char* cmd;
    std::vector<const char*> requiredTexts;
    int lowestPosition = GameWorld::kMember;
};
constexpr int kManagers = GameWorld::kSubMaster;
const OwnGuildChange kOwnGuildChanges[] = {
    {"guild_invite_friend", {}},
    {"guild_upgrade_status", {}, kManagers},
    {"guild_buy_orderbook", {}},
    {"guild_battle_reward", {}},
    {"guild_position_setting", {}, kManagers},
    {"guild_board_modify", {"wstrTitle", "wstrContent"}},
    {"guild_board_write", {"wstrTitle", "wstrContent"}},
    {"guild_board_reply_write", {"wstrReply"}},
    {"guild_board_reply_remove", {}},
    {"guild_board_remove", {}},
    {"guild_barter_avatar", {}},
    {"guild_status_up", {}, kManagers},
    {"guild_manage_distribution", {}, kManagers},
    {"guild_manage_delegation_master", {}, GameWorld::kMaster},
    {"guild_manage_member_deport", {}, kManagers},
    {"guild_manage_tactics_setting", {}, kManagers},
    {"guild_mission_reset_allow", {}, kManagers},
    {"guild_politics_reset_allow", {}, kManagers},
    {"guild_politics_reset", {}, kManagers},
    {"guild_politics_complete", {}},
    {"guild_politics_work", {}},
    {"guild_politics_regist", {}},
    {"guild_mission_reset", {}, kManagers},
    {"guild_mission_complete", {}},
    {"guild_mission_process", {}},
    {"guild_mission_regist", {}},
    {"guild_join_refuse", {}, kManagers},
    {"guild_join_accept", {}, kManagers},
    {"guild_notice_remove", {}, kManagers},
    {"guild_notice_edit", {"wstrNotice"}, kManagers},
    {"guild_notice_write", {"wstrNotice"}, kManagers},
    {"guild_info_introduce", {}, kManagers},
    {"guild_info_change", {}, kManagers},
};

// Reads and the commands that act on another guild or on nobody's guild yet.
const std::initializer_list<const char*> kPlainCommands = {
    "guild_invite_message",       "guild_invite_list",
    "guild_battle_history",       "guild_battle_contributions",
    "guild_battle_result_newest", "guild_battle_enter_check",
    "guild_battle_info",          "guild_battle_enemy_list",
    "guild_position_count",       "guild_board_reply_list",
    "guild_board_list",           "guild_week_guild_rank_list",
    "guild_week_rank_info",       "guild_distribution_history",
    "guild_message_list",         "guild_rank_list",
    "guild_politics_list",        "guild_mission_list",
    "guild_member_list",          "guild_join_request",
    "guild_join_request_list",    "guild_notice_list",
    "guild_info_tactics",         "guild_info_search_list",
    "guild_info_base_list",       "guild_create_message_receive",
    "guild_create_message_send",  "guild_join_check",
    "guild_create_check",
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

// The six amounts of a distribution ("ssGoods1".."ssGoods6", one a position) are whole numbers
// from 0 to the guild's goods ("slGuildGoodsNow" of the guild's information).
bool distributionAmountsFit(const GameRequest& request, const Json::Value& guildInfo) {
    const Json::Value& goods = guildInfo["info"]["slGuildGoodsNow"];
    const std::int64_t available = goods.isIntegral() ? goods.asInt64() : 0;
    for (int position = 1; position <= GameWorld::kMember; ++position) {
        const std::string name = "ssGoods" + std::to_string(position);
        if (!isDecimal64(request.text(name))) return false;
        const std::int64_t amount = request.integer(name, -1);
        if (amount < 0 || amount > available) return false;
    }
    return true;
}

}  // namespace

void installGuildScripts(GameServer& server, std::shared_ptr<GameWorld> world) {
    answerFromData(server, kGuildScript, kPlainCommands, world);

    for (const OwnGuildChange& change : kOwnGuildChanges) {
        std::vector<const char*> required = change.requiredTexts;
        const int lowest = change.lowestPosition;
        const bool distribution = std::string(change.cmd) == "guild_manage_distribution";
        CommandHandler handler = [world, required, lowest, distribution](const GameRequest& request) {
            const int guild = guildField(request, "slGuildUniqueNumber");
            const int player = playerOf(request);
            if (guild == 0 || world->guildOf(player) != guild) return GameServer::error(GameWorld::kGuildMembership);
            if (world->guildPositionOf(player) > lowest) return GameServer::error(GameWorld::kGuildPosition);
            if (anyEmpty(request, required)) return GameServer::error(GameWorld::kBadField);
            if (distribution && !distributionAmountsFit(request, world->answer("guild_info_base", player)))
                return GameServer::error(GameWorld::kBadField);
            return world->answer(request.cmd, playerOf(request));
        };
        // "guild_join_refuse" is sent without a key; every other change carries it.
        const bool keyless = std::string(change.cmd) == "guild_join_refuse";
        server.on(kGuildScript, change.cmd,
                  keyless ? withSession(world, std::move(handler)) : withKey(world, std::move(handler)));
    }

    server.on(kGuildScript, "guild_leave", withSession(world, [world](const GameRequest& request) {
                  if (!world->leaveGuild(playerOf(request), guildField(request, "slGuildUniqueNumber")))
                      return GameServer::error(GameWorld::kGuildMembership);
                  return world->answer(request.cmd, playerOf(request));
              }));

    server.on(kGuildScript, "guild_create", withSession(world, [world](const GameRequest& request) {
                  if (request.text("wstrGuildName").empty()) return GameServer::error(GameWorld::kBadField);
                  const int guild = world->foundGuild(playerOf(request));
                  if (guild == 0) return GameServer::error(GameWorld::kGuildMembership);
                  Json::Value reply = world->answer(request.cmd, playerOf(request));
                  reply["slGuildUniqueNumber"] = guild;
                  return reply;
              }));

    server.on(kGuildScript, "guild_check_name", withSession(world, [world](const GameRequest& request) {
                  if (request.text("wstrGuildName").empty()) return GameServer::error(GameWorld::kBadField);
                  return world->answer(request.cmd, 0);
              }));

    server.on(kGuildScript, "guild_join_accept_invite",
              withSession(world, [world](const GameRequest& request) {
                  if (!world->joinGuild(playerOf(request), guildField(request, "slGuildUniqueNumber")))
                      return GameServer::error(GameWorld::kGuildMembership);
                  return world->answer(request.cmd, playerOf(request));
              }));

    server.on(kGuildScript, "guild_info_base", withSession(world, [world](const GameRequest& request) {
                  const int player = playerOf(request);
                  Json::Value reply = world->answer(request.cmd, player);
                  const int guild = world->guildOf(player);
                  // A player outside every guild is told only that; a member gets the shared
                  // sample guild under their own guild's number.
                  if (!reply["info"].isObject() || guild == 0) reply["info"] = Json::Value(Json::objectValue);
                  reply["info"]["ucJoinGuild"] = guild > 0 ? 1 : 0;
                  reply["info"]["slGuildUniqueNumber"] = guild;
                  return reply;
              }));

    server.on(kGuildScript, "guild_battle_regist", withSession(world, [world](const GameRequest& request) {
                  const int attack = guildField(request, "slAttackGuildUniqueNumber");
                  const int defense = guildField(request, "slDefenseGuildUniqueNumber");
                  if (attack == 0 || world->guildOf(playerOf(request)) != attack)
                      return GameServer::error(GameWorld::kGuildMembership);
                  if (!world->registerWar(attack, defense)) return GameServer::error(GameWorld::kBadField);
                  return world->answer(request.cmd, playerOf(request));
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
