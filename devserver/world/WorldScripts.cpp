/*
 * Registers the development server's commands and supplies the wrappers their handlers share. A
 * request passes through withKey() or withSession() to a handler, which asks the GameWorld for its
 * answer and may adjust the copy before sending it. installWorldScripts() first registers lists of
 * commands answered straight from data, then handlers for single commands, then the feature
 * scripts, several of which register the same commands again. The order of those calls therefore
 * has to be kept. The handlers share one world through shared pointers.
 */
#include "devserver/world/WorldScripts.h"

#include "devserver/world/AchievementScripts.h"
#include "devserver/world/DungeonScripts.h"
#include "devserver/world/ExchangeScripts.h"
#include "devserver/world/FriendScripts.h"
#include "devserver/world/GambleScripts.h"
#include "devserver/world/GuildAffairsScripts.h"
#include "devserver/world/GuildBoardScripts.h"
#include "devserver/world/GuildNewsRankScripts.h"
#include "devserver/world/GuildListScripts.h"
#include "devserver/world/GuildManageScripts.h"
#include "devserver/world/GuildScripts.h"
#include "devserver/world/GuildWarAttackScripts.h"
#include "devserver/world/GuildTradeScripts.h"
#include "devserver/world/GuildWarScripts.h"
#include "devserver/world/GuildWarRecordScripts.h"
#include "devserver/world/InviteScripts.h"
#include "devserver/world/MailboxScripts.h"
#include "devserver/world/MissionScripts.h"
#include "devserver/world/PremiumScripts.h"
#include "devserver/world/PvpRankingScripts.h"
#include "devserver/world/PvpScripts.h"
#include "devserver/world/RankingScripts.h"
#include "devserver/world/RewardScripts.h"
#include "devserver/world/ShopScripts.h"
#include "devserver/world/SocialRankScripts.h"
#include "devserver/world/SettingsScripts.h"
#include "devserver/world/StaminaScripts.h"
#include "devserver/world/TeamScripts.h"
#include "devserver/world/TreasureScripts.h"

#include <cstdint>
#include <initializer_list>
#include <string>

namespace devserver {

namespace {

// The commands of each script that the world answers from its data.
const std::initializer_list<const char*> kLoginCommands = {
    "get_version_updateinfo",
    "log_player_connect_info",
    "get_maintainence",
    "get_raziderade_needs",
    "get_noticelist",
    "get_connectserverinfo",
    "setAgreementInfo",
    "withdrawal",
    "migration",
};
// "loadplayerinfo", "firstselect_avatar" and "snsfriend_list_get" are registered again with their
// own handlers in installWorldScripts(), and "syncdata" in installTreasureScripts().
const std::initializer_list<const char*> kLoadDataCommands = {
    "publisher_invite_list",
    "publisher_invite_accrue",
    "publisher_picture_setting",
    "publisher_info_setting",
    "syncdata",
    "snsfriend_maplist_get",
    "snsfriend_list_get",
    "get_recently_data",
    "getfriendlist",
    "getmapopeninfo",
    "getmapevent",
    "get_recommend_friend",
    "firstselect_avatar",
    "loadplayerinfo",
    "loadhistorylibraryinfo",
    "loadmapinfo",
    "loadachievementinfo",
    "loadcollectioninfo",
    "loaddata",
    "syncgamedata",
    "getsoulinfo",
};
// "dungeon_clear" and "dungeon_usehiddencard" are also registered with handlers of their own
// below, which adjust the world's answer.
const std::initializer_list<const char*> kDungeonCommands = {
    "dungeon_usehiddencard", "dungeon_perfectreward", "dungeon_cooltime_reset",
    "dungeon_retry",         "dungeon_clear",         "material_dungeon_getlist",
};
// The two treasure-card commands are registered again by installTreasureScripts(), there behind
// withKey() instead of the session check alone.
const std::initializer_list<const char*> kTeamCommands = {
    "treasurecard_enchant", "treasurecard_enchant_begin", "hiddencard_sell",  "avatar_sell",
    "avatar_enchant",       "avatar_consolidate",         "pvp_party_change", "party_change",
};
const std::initializer_list<const char*> kCompetitionCommands = {
    "get_ranks_pvpinfo", "achievement_init", "achievement_reward", "achievement_type_list",
    "get_ranks_type",    "get_rankreward",   "search_friendrank",  "get_myrank",
    "get_ranklist",      "get_friendrank",   "update_score",
};
const std::initializer_list<const char*> kBaseCommands = {
    "update_tutorial",  "loadsnsfriendlist", "show_recipe", "reward_get", "showoff_get_avatar_battleresult",
    "snsfriend_invite",
};

const std::initializer_list<const char*> kShopCommands = {
    "get_shop_iteminfos",
    "get_exchange_list",
    "Goal_Reward_Receive",
    "GoalStatusGet",
    "QuestComplete_Reward_Receive",
    "QuestPerform",
    "QuestStatusGet",
    "Quest_Goal_StatusGet",
    "exchange_items",
    "participate_bonus_raziderade_event",
    "get_soul_gacha_rank_probability",
    "get_user_point_detail_info",
    "buy_gamemoney_soulstar",
    "buy_package_soulstar",
    "get_gacha_probability",
    "buy_avatar11_soulstar",
    "buy_avatar_premiumcoupon",
    "buy_avatar_freecoupon",
    "buy_avatar_soulstar",
    "buy_avatar10_friendpoint",
    "buy_avatarN_friendpoint",
    "buy_avatar_friendpoint",
    "buy_avatar10_gamemoney",
    "buy_avatarN_gamemoney",
    "buy_avatar_gamemoney",
    "buy_avatar10_pvppoint",
    "buy_avatarN_pvppoint",
    "buy_avatar_pvppoint",
    "buy_avatar_present",
    "set_expand_slot",
    "pvp_set_charge_energy",
    "set_charge_energy",
    "buy_soulstar",
};
// Every social command: the ones that change state without a key (push_device_add, push_send)
// still need the named player's session, and the card rating is checked by its rater's number.
const std::initializer_list<const char*> kSocialCommands = {
    "redeem_receive",
    "snsreward",
    "snsfriend_relation_disconnect",
    "snsfriend_relation_connect",
    "message_multi_accept",
    "message_multi_remove",
    "receive_showoff",
    "reply_showoff",
    "showoff",
    "get_user_detail_playerinfo",
    "get_user_detail",
    "set_avatar_rate",
    "invite_get",
    "message_remove",
    "push_device_add",
    "request_connect",
    "request_boast",
    "push_send",
    "message_get",
    "message_send",
    "gift_remove",
    "gift_receive_all",
    "gift_receive",
    "daily_free_gift_send",
    "gift_get",
    "set_message_invite_remove",
    "set_friend_request",
    "set_friend_invite",
    "search_friend",
    "set_friend_remove",
};
// "pvp_addshielditem_new" and "pvp_buy_shielditem_soulstar" are registered again by
// installTreasureScripts(), which tracks the shields and asks for the key.
const std::initializer_list<const char*> kPvpCommands = {
    "pvp_avatar_get",
    "pvp_material_check",
    "pvp_singlecombat_rank_get",
    "pvp_cancelshielditem",
    "pvp_addshielditem_new",
    "pvp_addshielditem",
    "pvp_buy_shielditem_soulstar",
    "pvp_removeoldenemy",
    "pvp_getoldenemy",
    "pvp_setoldenemy",
    "pvp_getenemyhistory",
    "pvp_entertournament",
    "pvp_tournamentenemylist",
    "pvp_entersinglecombat",
    "pvp_singlecombatenemylist",
};

}  // namespace

// Gives a player number from 1 to 2147483647, or 0 when the field is missing or out of range. The
// upper bound comes before the cast: 2147483648 does not fit an int and gives 0 instead of some
// other number. Handlers may rely on the result not being negative.
int playerOf(const GameRequest& request) {
    const std::int64_t n = request.integer("slPlayerUniqueNumber", 0);
    return n > 0 && n <= 0x7FFFFFFF ? static_cast<int>(n) : 0;
}

// Reads the command name from the request when it runs, so the same handler code serves any
// command it is registered for. It holds a share of the world, which keeps the world alive with
// the handler.
CommandHandler fromData(const std::shared_ptr<GameWorld>& world) {
    return [world](const GameRequest& request) {
        // A command the world has no answer for is not answered as if it had succeeded.
        if (!world->hasAnswer(request.cmd, playerOf(request))) return Json::Value();
        return world->answer(request.cmd, playerOf(request));
    };
}

// Each listed command gets the session check but not the key requirement. A command that must have
// the key needs its own registration through withKey().
void answerFromData(GameServer& server, const char* script, std::initializer_list<const char*> commands,
                    const std::shared_ptr<GameWorld>& world) {
    // The names must match the request's command exactly as the world's data knows it, since
    // fromData() looks the answer up by request.cmd.
    for (const char* cmd : commands) server.on(script, cmd, withSession(world, fromData(world)));
}

// Wraps a handler so that it runs only after checkIdentity() returns 0. Any other result is
// answered with errorCode, so the client does not learn which value checkIdentity() gave. The
// world and the handler are moved into the returned function, which then owns its share of both.
CommandHandler withSession(std::shared_ptr<GameWorld> world, CommandHandler handler, int errorCode) {
    return [world = std::move(world), handler = std::move(handler), errorCode](const GameRequest& request) {
        if (world->checkIdentity(request) != 0) return GameServer::error(errorCode);
        return handler(request);
    };
}

// Adds two conditions in front of withSession(): the request must carry "ssSecurityKey" and name a
// player above 0. Handlers behind it can therefore use playerOf() without handling 0.
CommandHandler withKey(std::shared_ptr<GameWorld> world, CommandHandler handler) {
    // Built once at registration with the default error code; each request then reuses the same
    // wrapped handler.
    CommandHandler checked = withSession(std::move(world), std::move(handler));
    return [checked = std::move(checked)](const GameRequest& request) {
        // Tests just that the key is present. The request then goes on to checkIdentity() inside
        // the wrapped handler, so both steps must pass before the command runs.
        if (!request.has("ssSecurityKey") || playerOf(request) == 0) return GameServer::error(GameWorld::kSignInAgain);
        return checked(request);
    };
}

// Data-backed lists come before the handlers for single commands and before the feature scripts,
// because the same script and command pair is often registered in both. Put a new special handler
// after the list that names its command.
void installWorldScripts(GameServer& server, std::shared_ptr<GameWorld> world) {
    // This command and "check_transfer" are registered without withSession(), so the world's own
    // methods receive requests that checkIdentity() has not passed.
    server.on("qap_login.php", "login",
              [world](const GameRequest& request) { return world->login(request); });
    server.on("qap_login.php", "check_transfer",
              [world](const GameRequest& request) { return world->checkTransfer(request); });
    // The list includes "get_noticelist", which is registered again just below with a handler that
    // picks one notice.
    answerFromData(server, "qap_login.php", kLoginCommands, world);

    // The notices are asked one at a time by index, newest first: an index past the list has an
    // empty row. Each row names the number of notices.
    server.on("qap_login.php", "get_noticelist", withSession(world, [world](const GameRequest& request) {
                  Json::Value reply = world->answer(request.cmd, playerOf(request));
                  // A copy, not a reference: the member is removed from the reply on the next
                  // line, and its rows are still needed afterwards.
                  const Json::Value notices = reply["notices"];
                  reply.removeMember("notices");
                  // With three notices, "slIndex" 0, 1 and 2 each return that notice, and 3
                  // returns a row holding nothing but "slCounter" 3. A missing field reads as -1
                  // and also gets the bare row.
                  const std::int64_t index = request.integer("slIndex", -1);
                  Json::Value row(Json::objectValue);
                  // Compared as 64-bit numbers before the cast to ArrayIndex, so a huge index
                  // cannot be cut down to a valid one.
                  if (notices.isArray() && index >= 0 && index < static_cast<std::int64_t>(notices.size()))
                      row = notices[static_cast<Json::ArrayIndex>(index)];
                  row["slCounter"] = notices.isArray() ? notices.size() : 0u;
                  // The array is always replaced, so the answer carries exactly one row whatever
                  // the world's data had under "rows".
                  reply["rows"] = Json::Value(Json::arrayValue);
                  reply["rows"].append(row);
                  return reply;
              }));
    // Must come before the special handlers for "loadplayerinfo", "firstselect_avatar" and
    // "snsfriend_list_get", which this list also names.
    answerFromData(server, "qap_loaddata.php", kLoadDataCommands, world);
    // Banner pictures are named relative to the download server, wherever it runs.
    server.on("qap_loaddata.php", "loadplayerinfo", withSession(world, [world](const GameRequest& request) {
                  // Same rule as in fromData(): without data for the command the reply is a null
                  // value, and no guild or banner details are added to it.
                  if (!world->hasAnswer(request.cmd, playerOf(request))) return Json::Value();
                  Json::Value reply = world->answer(request.cmd, playerOf(request));
                  // A guild member's player information carries the guild's base information.
                  const int guild = world->guildOf(playerOf(request));
                  // A guild number of 0 or below counts as no guild, and "joinGuild" and
                  // "guildinfo" are then left as the world's answer has them.
                  if (guild > 0) {
                      // info is a separate value, so the player's position can be added without
                      // touching the shared guild answer. If the answer has no "info", the null
                      // becomes an object on the first assignment below.
                      Json::Value info = world->answer("guild_info_base", playerOf(request))["info"];
                      info["ucJoinGuild"] = 1;
                      info["slGuildUniqueNumber"] = guild;
                      info["ucPosition"] = world->guildPositionOf(playerOf(request));
                      reply["joinGuild"] = 1;
                      reply["guildinfo"] = info;
                  }
                  // isMember() is asked first because indexing a missing "banner" would add a null
                  // member to the reply.
                  if (!reply.isMember("banner") || !reply["banner"].isArray()) return reply;
                  for (Json::Value& banner : reply["banner"]) {
                      for (const char* key : {"strBannerSmallImageURL", "strBannerBigImageURL"}) {
                          if (!banner.isObject() || !banner[key].isString()) continue;
                          const std::string url = banner[key].asString();
                          // rfind() with position 0 tests the start of the text alone. An address
                          // beginning with "http", so "https" as well, stays as it is; "img/a.png"
                          // gets the download address put in front; an empty text stays empty.
                          if (!url.empty() && url.rfind("http", 0) != 0) banner[key] = world->downloadURL() + url;
                      }
                  }
                  return reply;
              }));
    // The answer's "rows"[0]."result" tells the game whether the name was taken: 1, or 0 for an
    // empty name (which changes nothing).
    server.on("qap_loaddata.php", "change_nick", withSession(world, [world](const GameRequest& request) {
                  const std::string name = request.text("wstrNickName");
                  // The empty test comes first, so changeNickName() is not called for an empty
                  // name. Its own result decides the outcome for any other.
                  const bool taken = !name.empty() && world->changeNickName(playerOf(request), name);
                  // Fetched after the change, not before, so the world is asked in its new state.
                  // Only "result" in the first row is set here.
                  Json::Value reply = world->answer(request.cmd, playerOf(request));
                  reply["rows"][0]["result"] = taken ? 1 : 0;
                  return reply;
              }));
    // Stores a player's choice, so it goes through withKey(), unlike the data handler registered
    // for the same command above. A missing avatar field is passed on as 0.
    server.on("qap_loaddata.php", "firstselect_avatar", withKey(world, [world](const GameRequest& request) {
                  return world->firstSelectAvatar(playerOf(request), request.integer("slAvatarXmlUniqueNumber", 0));
              }));

    answerFromData(server, "qap_dungeon.php", kDungeonCommands, world);
    // The reward picture is named relative to the download server, wherever it runs.
    server.on("qap_dungeon.php", "dungeon_clear", withSession(world, [world](const GameRequest& request) {
                  // The reply is this handler's own value, and coupon refers into it, so the
                  // address written below lands in the answer that is returned.
                  Json::Value reply = world->answer(request.cmd, playerOf(request));
                  Json::Value& coupon = reply["RewardCoupon"];
                  if (coupon.isObject() && coupon["strAvatarURL"].isString()) {
                      const std::string url = coupon["strAvatarURL"].asString();
                      // Same prefix rule as for the banners: a full address is kept, a relative
                      // one is joined to the download server's.
                      if (url.rfind("http", 0) != 0) coupon["strAvatarURL"] = world->downloadURL() + url;
                  }
                  return reply;
              }));
    // The card played must be one the player could own: a unique number above 0, named back.
    server.on("qap_dungeon.php", "dungeon_usehiddencard", withSession(world, [world](const GameRequest& request) {
                  // A missing field reads as 0 and is refused with kBadField before the world is
                  // asked. The number is returned as text, so 42 comes back as "42".
                  const std::int64_t card = request.integer("sl64AvatarUniqueNumber", 0);
                  if (card <= 0) return GameServer::error(GameWorld::kBadField);
                  Json::Value reply = world->answer(request.cmd, playerOf(request));
                  reply["sl64AvatarUniqueNumber"] = std::to_string(card);
                  return reply;
              }));
    // Runs after the dungeon list and the two handlers above, so any of those commands it
    // registers comes later than they do.
    installDungeonScripts(server, world);
    answerFromData(server, "qap_team.php", kTeamCommands, world);
    answerFromData(server, "qap_competition.php", kCompetitionCommands, world);
    answerFromData(server, "zq_event.php", {"event_bannerparticipate"}, world);
    answerFromData(server, "zq_bugreport.php", {"senddebugdata"}, world);
    answerFromData(server, "", kBaseCommands, world);

    answerFromData(server, "qap_shop.php", kShopCommands, world);
    // Each exchange house has its own trade list: the rows filed under the asked type.
    installExchangeScripts(server, world);
    answerFromData(server, "vungle.php", {"vungle_reward_receive"}, world);
    // Both relation commands are in this list too, and are registered again below with handlers
    // that change the stored friends.
    answerFromData(server, "qap_social.php", kSocialCommands, world);
    // The social game friends change with the relation commands and are listed as they stand.
    server.on("qap_loaddata.php", "snsfriend_list_get", withSession(world, [world](const GameRequest& request) {
                  return world->snsFriendList(playerOf(request));
              }));
    server.on("qap_social.php", "snsfriend_relation_connect",
              withSession(world, [world](const GameRequest& request) {
                  // The list is handed over as the request's raw text; taking it apart is left to
                  // connectSnsFriends().
                  return world->connectSnsFriends(playerOf(request), request.text("str64UIDList"));
              }));
    server.on("qap_social.php", "snsfriend_relation_disconnect",
              withSession(world, [world](const GameRequest& request) {
                  return world->disconnectSnsFriends(playerOf(request), request.text("strFriendUniqueNumberList"));
              }));
    // Has to precede installTreasureScripts(), which registers two of these commands again with
    // its own shield counts.
    answerFromData(server, "qap_pvp.php", kPvpCommands, world);
    installGuildScripts(server, world);
    // The returned book is shared by the guild war scripts: the attack and record scripts below
    // receive the same object, so this call must come before both of them.
    const std::shared_ptr<GuildWarBook> wars = installGuildWarScripts(server, world);
    installGuildAffairsScripts(server, world);
    installGuildListScripts(server, world);
    installGuildBoardScripts(server, world);
    installGuildNewsRankScripts(server, world);
    installGuildManageScripts(server, world);
    installMissionScripts(server, world);
    installPremiumScripts(server, world);
    installRewardScripts(server, world);
    installTeamScripts(server, world);
    installStaminaScripts(server, world);
    installShopScripts(server, world);
    installGambleScripts(server, world);
    installPvpScripts(server, world);
    installFriendScripts(server, world);
    installSettingsScripts(server, world);
    installAchievementScripts(server, world);
    installInviteScripts(server, world);
    // Comes after the "qap_loaddata.php", "qap_team.php" and "qap_pvp.php" lists, since its five
    // commands are in them. Moved above them, its handlers would be registered before the plain
    // data ones.
    installTreasureScripts(server, world);
    installSocialRankScripts(server, world);
    // Takes the book created by installGuildWarScripts(), so attacks and the war's other commands
    // work on one shared state.
    installGuildWarAttackScripts(server, world, wars);
    installPvpRankingScripts(server, world);
    installMailboxScripts(server, world);
    // After the guild and exchange scripts, whose commands it wraps.
    installGuildTradeScripts(server, world);
    // After the guild's own commands: it wraps their war log and guild information.
    installGuildWarRecordScripts(server, world, wars);
    // Last: it adds the ranking maps to the map answers the others give.
    installRankingScripts(server, world);
}

// Creates a world with the default configuration and installs everything on it. Loading comes
// first, so on failure the function returns false with no command registered; error is passed to
// load() as given.
bool installWorldScripts(GameServer& server, std::string* error) {
    auto world = std::make_shared<GameWorld>();
    if (!world->load(GameWorldConfig{}, error)) return false;
    // Calls the overload above and gives up its own share of the world; the registered handlers
    // keep it alive from here on.
    installWorldScripts(server, std::move(world));
    return true;
}

}  // namespace devserver
