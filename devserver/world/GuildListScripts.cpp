/*
 * Answers the guild list, search, join request and invitation commands by laying what players did
 * here over the world's sample answers. Membership itself stays in GameWorld; GuildLists holds
 * only who asked, who was answered and who was invited. A join request adds an applicant, which a
 * manager's accept or refuse takes out again, while an invitation travels as mail and is accepted
 * from the mailbox. The helpers that take GuildLists lock its mutex themselves, so call them
 * without holding it. A separate command at the end answers any player's four cards.
 */
#include "devserver/world/GuildListScripts.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "devserver/world/WorldScripts.h"

namespace devserver {

namespace {

constexpr const char* kGuildScript = "qap_guild.php";
// Refusals of these commands (the numbers the client tells apart).
constexpr int kAlreadyInGuild = 2627;
// For a join request from a player who has a guild; accepting an invitation in that state answers
// kAlreadyInGuild instead, which also refuses a repeated request.
constexpr int kJoinerInGuild = 10008;
// Sent by guild_join_accept, which drops the applicant from the list at the same time.
constexpr int kApplicantJoinedElsewhere = 10004;
constexpr int kFriendInGuild = 20000;
// Invitations a page and looked at (one more tells of a further page); the same for friends.
constexpr std::int64_t kInvitationPage = 50;
constexpr std::int64_t kMostInvitations = 51;
constexpr std::int64_t kFriendPage = 5;
constexpr std::int64_t kMostFriends = 6;
constexpr int kShortestSearch = 3;

// Gives 0 for a missing, negative or too large number, so callers can treat 0 as "no such guild or
// player".
int positiveField(const GameRequest& request, const char* name) {
    const std::int64_t n = request.integer(name, 0);
    return n > 0 && n <= std::numeric_limits<int>::max() ? static_cast<int>(n) : 0;
}

// A missing field or a number sent as text counts as 0 instead of making asInt throw.
int intOf(const Json::Value& value) {
    return value.isIntegral() ? value.asInt() : 0;
}

std::string lower(std::string text) {
    // The unsigned char parameter is needed: std::tolower is undefined for the negative values a
    // plain char can have in non-ASCII text.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// What these commands changed in the world.
struct GuildLists {
    // Guards the four maps below. It is not recursive, so a handler must let go of it before
    // calling listedGuilds, applicantsOf or answerApplicant.
    std::mutex mutex;
    // Per guild: the players who asked to join it, in order (beyond the sample answer's).
    std::map<int, std::vector<Json::Value>> applicants;
    // Per guild: the sample applicants already answered.
    std::map<int, std::set<int>> answered;
    // Per guild: the friends it invited.
    std::map<int, std::set<int>> invited;
    // Per player: the guilds asked to join.
    std::map<int, std::set<int>> asked;
};

// The listed guilds (the sample answer's "list"), each with the player's join request and, for a
// guild of the world, the members it has now.
Json::Value listedGuilds(const GameWorld& world, GuildLists& lists, int player) {
    // Works on a copy of the world's answer and sets only "ucJoinRequest" in it; the member counts
    // stay as the answer gives them.
    Json::Value guilds = world.answer("guild_info_base_list", player)["list"];
    if (!guilds.isArray()) return Json::Value(Json::arrayValue);
    std::lock_guard<std::mutex> lock(lists.mutex);
    // operator[] adds an empty set for a player who has not asked yet, so even this read needs the
    // lock.
    const std::set<int>& asked = lists.asked[player];
    for (Json::Value& guild : guilds) {
        const int number = intOf(guild["slGuildUniqueNumber"]);
        guild["ucJoinRequest"] = asked.count(number) != 0 ? 1 : 0;
    }
    return guilds;
}

// The pointer leads into guilds, so the caller must keep that value in a variable for as long as
// it uses the result.
const Json::Value* findGuild(const Json::Value& guilds, int number) {
    for (const Json::Value& guild : guilds)
        if (intOf(guild["slGuildUniqueNumber"]) == number) return &guild;
    return nullptr;
}

// Takes a listed guild or an invitation, as both carry these two fields. With no maximum given the
// guild counts as full, since any count from 0 up reaches 0.
bool isFull(const Json::Value& guild) {
    return intOf(guild["ssGuildMemberNow"]) >= intOf(guild["ucGuildMemberMaxNum"]);
}

// The manager of the guild named by the request, or 0 (with the refusal in refusal).
int managerOf(const GameWorld& world, const GameRequest& request, Json::Value& refusal) {
    const int guild = positiveField(request, "slGuildUniqueNumber");
    const int player = playerOf(request);
    // Membership comes before rank: guildPositionOf names no guild, so the position means
    // something for this guild only once the player is known to be in it.
    if (guild == 0 || world.guildOf(player) != guild) {
        refusal = GameServer::error(GameWorld::kGuildMembership);
        return 0;
    }
    // Lower numbers are higher ranks, so the master and the sub-master pass.
    if (world.guildPositionOf(player) > GameWorld::kSubMaster) {
        refusal = GameServer::error(GameWorld::kGuildPosition);
        return 0;
    }
    return guild;
}

// The guild's applicants now: the sample answer's not yet answered, then those who asked here.
Json::Value applicantsOf(const GameWorld& world, GuildLists& lists, int guild, int player) {
    Json::Value list(Json::arrayValue);
    // The player only chooses whose sample answer is read; the applicants kept here are the same
    // for each manager of the guild.
    const Json::Value sample = world.answer("guild_join_request_list", player)["list"];
    std::lock_guard<std::mutex> lock(lists.mutex);
    const std::set<int>& answered = lists.answered[guild];
    // The sample applicants belong to the sample guild.
    if (guild == 1 && sample.isArray())
        for (const Json::Value& entry : sample)
            if (answered.count(intOf(entry["slPlayerUniqueNumber"])) == 0) list.append(entry);
    // Not filtered by answered, because answerApplicant erases these entries outright.
    for (const Json::Value& entry : lists.applicants[guild]) list.append(entry);
    return list;
}

// Takes applicant out of guild's applicants; false when it was none of them.
bool answerApplicant(const GameWorld& world, GuildLists& lists, int guild, int player, int applicant) {
    const Json::Value current = applicantsOf(world, lists, guild, player);
    bool found = false;
    for (const Json::Value& entry : current) found = found || intOf(entry["slPlayerUniqueNumber"]) == applicant;
    if (!found) return false;
    // Locked only now, since applicantsOf above takes the same mutex.
    std::lock_guard<std::mutex> lock(lists.mutex);
    // An applicant may come from the sample or from a request made here, so both are handled: this
    // hides the sample entry, and the erase below removes a requested one.
    lists.answered[guild].insert(applicant);
    auto& asked = lists.applicants[guild];
    asked.erase(std::remove_if(asked.begin(), asked.end(),
                               [applicant](const Json::Value& e) { return intOf(e["slPlayerUniqueNumber"]) == applicant; }),
                asked.end());
    return true;
}

// A player's entry as the member lists show it.
Json::Value playerEntry(const GameWorld& world, int player) {
    const Json::Value info = world.answer("loadplayerinfo", player)["userinfo"];
    Json::Value entry(Json::objectValue);
    entry["slPlayerUniqueNumber"] = player;
    entry["wstrNickName"] = info["wstrNickName"];
    entry["slPVEExp"] = info["slExp"];
    entry["slPVPExp"] = info["slPVPExp"];
    // The time of this call, not of a login. As guild_join_request stores the entry, the applicant
    // list goes on showing the time and experience from when the player asked.
    entry["dtLoginTime"] = world.serverTimeText();
    return entry;
}

}  // namespace

void installGuildListScripts(GameServer& server, std::shared_ptr<GameWorld> world) {
    auto lists = std::make_shared<GuildLists>();

    server.on(kGuildScript, "guild_invite_message", withSession(world, [world](const GameRequest& request) {
                  // "slStartCount" is a page number from 0, not a row: 2 reads from message 100,
                  // and a count of 51 then reaches one message into page 3.
                  const std::int64_t page = std::max<std::int64_t>(request.integer("slStartCount", 0), 0);
                  const std::int64_t count = std::clamp<std::int64_t>(request.integer("slCount", 0), 0, kMostInvitations);
                  Json::Value reply = world->answer(request.cmd, playerOf(request));
                  Json::Value mail = world->mailList(playerOf(request), kGuildInviteBox, page * kInvitationPage, count);
                  // A failed mail answer goes to the client as it is, in place of the invitations.
                  if (mail["success"].asString() != "true") return mail;
                  reply["invite"] = mail["message"];
                  return reply;
              }));

    server.on(kGuildScript, "guild_join_accept_invite", withKey(world, [world](const GameRequest& request) {
                  const int player = playerOf(request);
                  // Despite its name, the field carries the inviter's player number here: it is
                  // compared with "slFromPlayerUniqueNumber" below.
                  const int inviter = positiveField(request, "slGuildUniqueNumber");
                  if (world->guildOf(player) != 0) return GameServer::error(kAlreadyInGuild);
                  // Copied out of the temporary answer, because invitation points into it until
                  // the end of the handler. An invitation beyond the first 51 is not found.
                  const Json::Value mail = world->mailList(player, kGuildInviteBox, 0, kMostInvitations)["message"];
                  const Json::Value* invitation = nullptr;
                  // There is no break, so with several invitations from the same player the last
                  // one in the list is used.
                  for (const Json::Value& entry : mail)
                      if (inviter != 0 && intOf(entry["slFromPlayerUniqueNumber"]) == inviter) invitation = &entry;
                  if (!invitation) return GameServer::error(GameWorld::kGuildMembership);
                  // The inviter's guild as the world has it now; the invitation's for a sample inviter.
                  const int guild = world->hasPlayer(inviter) ? world->guildOf(inviter)
                                                              : intOf((*invitation)["slGuildUniqueNumber"]);
                  // An inviter who has left every guild since gives 0 and is refused. Fullness is
                  // judged by the counts written into the invitation, not by the guild's present
                  // ones.
                  if (guild == 0 || isFull(*invitation)) return GameServer::error(GameWorld::kGuildMembership);
                  const std::int64_t message = (*invitation)["slMessageUniqueNumber"].asInt64();
                  // The result counts although guildOf was checked above, as the player may have
                  // joined a guild in between. The mail is removed only after this, so a failed
                  // join keeps the invitation.
                  if (!world->joinGuild(player, guild)) return GameServer::error(kAlreadyInGuild);
                  static_cast<void>(world->removeMail("message_remove", player, {message}));
                  Json::Value reply = world->answer(request.cmd, player);
                  Json::Value info = world->answer("guild_info_base", player)["info"];
                  // Setting a key on a value that is neither null nor an object is an error in
                  // JsonCpp, so anything else is replaced first.
                  if (!info.isObject()) info = Json::Value(Json::objectValue);
                  // These fields overwrite the base answer, so the client sees the new membership
                  // whatever that answer held.
                  info["ucJoinGuild"] = 1;
                  info["slGuildUniqueNumber"] = guild;
                  info["ucPosition"] = GameWorld::kMember;
                  info["slContributions"] = 0;
                  reply["info"] = info;
                  return reply;
              }));

    server.on(kGuildScript, "guild_info_base_list", withSession(world, [world, lists](const GameRequest& request) {
                  Json::Value reply = world->answer(request.cmd, playerOf(request));
                  reply["list"] = listedGuilds(*world, *lists, playerOf(request));
                  return reply;
              }));

    server.on(kGuildScript, "guild_info_search_list", withSession(world, [world, lists](const GameRequest& request) {
                  const std::string word = lower(request.text("wstrSearchWord"));
                  // The size is in bytes, so one character of several bytes can be long enough by
                  // itself.
                  if (word.size() < static_cast<std::size_t>(kShortestSearch)) return GameServer::error(GameWorld::kBadField);
                  Json::Value found(Json::arrayValue);
                  // Matches anywhere in the name and in either case: "MOON" finds "Blue Moon".
                  for (const Json::Value& guild : listedGuilds(*world, *lists, playerOf(request)))
                      if (lower(guild["wstrGuildName"].asString()).find(word) != std::string::npos) found.append(guild);
                  // Uses the plain list's answer as the frame, so a search reply has the same
                  // shape as the full list.
                  Json::Value reply = world->answer("guild_info_base_list", playerOf(request));
                  reply["list"] = found;
                  return reply;
              }));

    server.on(kGuildScript, "guild_join_request", withKey(world, [world, lists](const GameRequest& request) {
                  const int player = playerOf(request);
                  const int guild = positiveField(request, "slGuildUniqueNumber");
                  if (world->guildOf(player) != 0) return GameServer::error(kJoinerInGuild);
                  // Kept in a variable because listed points into it.
                  const Json::Value guilds = listedGuilds(*world, *lists, player);
                  const Json::Value* listed = findGuild(guilds, guild);
                  if (!listed || isFull(*listed)) return GameServer::error(GameWorld::kGuildMembership);
                  {
                      std::lock_guard<std::mutex> lock(lists->mutex);
                      // Checking and marking in one insert under the lock lets only one of two
                      // simultaneous requests through. The mark is not taken back by an answer, so
                      // asking the same guild again is refused even after a refusal.
                      if (!lists->asked[player].insert(guild).second) return GameServer::error(kAlreadyInGuild);
                  }
                  const Json::Value entry = playerEntry(*world, player);
                  // The lock was released while the world was asked for the player's entry, and is
                  // taken again just for the append.
                  std::lock_guard<std::mutex> lock(lists->mutex);
                  lists->applicants[guild].push_back(entry);
                  return world->answer(request.cmd, player);
              }));

    server.on(kGuildScript, "guild_join_request_list", withSession(world, [world, lists](const GameRequest& request) {
                  const int guild = positiveField(request, "slGuildUniqueNumber");
                  Json::Value reply = world->answer(request.cmd, playerOf(request));
                  reply["list"] = applicantsOf(*world, *lists, guild, playerOf(request));
                  return reply;
              }));

    server.on(kGuildScript, "guild_join_accept", withKey(world, [world, lists](const GameRequest& request) {
                  Json::Value refusal;
                  const int guild = managerOf(*world, request, refusal);
                  if (guild == 0) return refusal;
                  const int applicant = positiveField(request, "slMemberUniqueNumber");
                  // A sample applicant may be no player of the world: accepting one only takes the
                  // entry off the list, with nobody to join.
                  const bool worldPlayer = world->hasPlayer(applicant);
                  if (worldPlayer && world->guildOf(applicant) != 0) {
                      // The result is ignored on purpose: the stale entry goes if there is one,
                      // and the manager gets the same refusal either way.
                      static_cast<void>(answerApplicant(*world, *lists, guild, playerOf(request), applicant));
                      return GameServer::error(kApplicantJoinedElsewhere);
                  }
                  // Comes before joinGuild, so a manager cannot bring in a player who never asked.
                  if (!answerApplicant(*world, *lists, guild, playerOf(request), applicant))
                      return GameServer::error(GameWorld::kBadField);
                  if (worldPlayer) static_cast<void>(world->joinGuild(applicant, guild));
                  return world->answer(request.cmd, playerOf(request));
              }));

    // Sent without a key: the manager's membership is what ties it to the signed-in player.
    server.on(kGuildScript, "guild_join_refuse", withSession(world, [world, lists](const GameRequest& request) {
                  Json::Value refusal;
                  const int guild = managerOf(*world, request, refusal);
                  if (guild == 0) return refusal;
                  // Only the applicant list changes; the player's membership is not touched.
                  if (!answerApplicant(*world, *lists, guild, playerOf(request), positiveField(request, "slMemberUniqueNumber")))
                      return GameServer::error(GameWorld::kBadField);
                  return world->answer(request.cmd, playerOf(request));
              }));

    server.on(kGuildScript, "guild_invite_list", withSession(world, [world, lists](const GameRequest& request) {
                  Json::Value refusal;
                  const int guild = managerOf(*world, request, refusal);
                  if (guild == 0) return refusal;
                  const std::int64_t page = std::max<std::int64_t>(request.integer("slStartCount", 0), 0);
                  // Page 1 with a count of 6 shows friends 5 to 10: five for the page, and the
                  // sixth tells the client that another page follows.
                  const std::int64_t count = std::clamp<std::int64_t>(request.integer("slCount", 0), 0, kMostFriends);
                  Json::Value reply = world->answer(request.cmd, playerOf(request));
                  // A copy, since the "list" it comes from is replaced below.
                  const Json::Value friends = reply["list"];
                  Json::Value list(Json::arrayValue);
                  std::lock_guard<std::mutex> lock(lists->mutex);
                  const std::set<int>& invited = lists->invited[guild];
                  for (Json::ArrayIndex i = static_cast<Json::ArrayIndex>(page * kFriendPage);
                       friends.isArray() && i < friends.size() && static_cast<std::int64_t>(list.size()) < count; ++i) {
                      Json::Value entry = friends[i];
                      // Only ever set to 1 here; for the others the sample answer's own value
                      // stays.
                      if (invited.count(intOf(entry["slPlayerUniqueNumber"])) != 0) entry["ucCheck"] = 1;
                      list.append(entry);
                  }
                  reply["list"] = list;
                  return reply;
              }));

    server.on(kGuildScript, "guild_invite_friend", withKey(world, [world, lists](const GameRequest& request) {
                  Json::Value refusal;
                  const int guild = managerOf(*world, request, refusal);
                  if (guild == 0) return refusal;
                  const int player = playerOf(request);
                  const int invitee = positiveField(request, "slFriendUniqueNumber");
                  // The invitee must be in the same friend list that guild_invite_list pages
                  // through, so a player number from outside it is refused.
                  bool listed = false;
                  const Json::Value friends = world->answer("guild_invite_list", player)["list"];
                  for (const Json::Value& entry : friends)
                      listed = listed || intOf(entry["slPlayerUniqueNumber"]) == invitee;
                  if (!listed) return GameServer::error(GameWorld::kBadField);
                  if (world->guildOf(invitee) != 0) return GameServer::error(kFriendInGuild);
                  {
                      std::lock_guard<std::mutex> lock(lists->mutex);
                      // Marked even when no mail follows, so a sample friend shows as invited too.
                      // Inviting twice leaves one mark, but a player of the world gets a second
                      // message.
                      lists->invited[guild].insert(invitee);
                  }
                  if (world->hasPlayer(invitee)) {
                      // The manager's own base answer supplies the guild's texts and numbers, and
                      // the nickname the invitation shows.
                      Json::Value info = world->answer("guild_info_base", player)["info"];
                      Json::Value invitation(Json::objectValue);
                      invitation["ucMessageType"] = kGuildInviteBox;
                      // guild_join_accept_invite finds the invitation again by this number.
                      invitation["slFromPlayerUniqueNumber"] = player;
                      invitation["slGuildUniqueNumber"] = guild;
                      for (const char* key : {"wstrGuildName", "wstrNickName", "ucGuildAreaCode", "ucGuildActionType",
                                              "wstrGuildIntroduce", "ucGuildMemberMaxNum", "ucGuildLevel", "slGuildGoodsNow"})
                          invitation[key] = info[key];
                      // Taken from the world, not from info. Together with the copied maximum it
                      // is what isFull checks when the invitation is accepted.
                      invitation["ssGuildMemberNow"] = world->guildMemberCount(guild);
                      static_cast<void>(world->deliverMessage(invitee, invitation));
                  }
                  return world->answer(request.cmd, player);
              }));

    // Anyone's four cards: the sample players' party when the PVP list has them, else a fixed
    // draw from the player's number.
    server.on("qap_pvp.php", "pvp_avatar_get", [world](const GameRequest& request) {
        const int player = positiveField(request, "slPlayerUniqueNumber");
        if (player == 0) return GameServer::error(GameWorld::kBadField);
        Json::Value reply = world->answer(request.cmd, 0);
        const Json::Value enemies = world->answer("pvp_singlecombatenemylist", 0)["enemylist"];
        for (const Json::Value& enemy : enemies) {
            if (intOf(enemy["slPlayerUniqueNumber"]) != player) continue;
            // A party of fewer than four cards leaves the remaining positions as the base answer
            // has them.
            for (Json::ArrayIndex i = 0; i < enemy["party"].size() && i < 4; ++i) reply[std::to_string(i)] = enemy["party"][i];
            return reply;
        }
        for (int i = 0; i < 4; ++i) {
            Json::Value& card = reply[std::to_string(i)];
            // Depends only on the player and the position, so repeated requests show the same
            // cards: player 9002 gives 63014 % 30 + 1 = 15, then 20, 25 and 30. The experience
            // beside them runs 400, 537, 674, 811.
            card["slAvatarXmlUnique"] = (player * 7 + i * 5) % 30 + 1;
            card["slAvatarExp"] = 400 + 137 * i;
            card["ucOverLevelAvatar"] = i % 2;
            card["ucOverLevelSkill"] = 0;
        }
        return reply;
    });
}

}  // namespace devserver
