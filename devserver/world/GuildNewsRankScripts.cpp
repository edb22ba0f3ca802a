/*
 * Answers the guild news, one distribution's details and the guild rankings from fixed sample
 * data, without changing anything in the world. The ranked guilds are built once at installation
 * and shared read-only by the two ranking lists; each row's figures are computed from the guild's
 * number and its rank, so repeated requests agree. The news and the distribution history are tied
 * together by kSampleDistribution, which the news item hands out and the history expects back. All
 * commands need a session, and the week's own rank information also looks up the player's guild
 * and position in the world.
 */
#include "devserver/world/GuildNewsRankScripts.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "devserver/world/WorldScripts.h"

namespace devserver {

namespace {

constexpr const char* kGuildScript = "qap_guild.php";
constexpr int kSampleGuild = 1;
constexpr int kRankPage = 20;
constexpr int kMostWeekRows = 11;

// Gives 0 for a missing, negative or too large number, so 0 stands for no valid guild in the
// handlers below.
int positive(const GameRequest& request, const char* name) {
    const std::int64_t n = request.integer(name, 0);
    return n > 0 && n <= std::numeric_limits<int>::max() ? static_cast<int>(n) : 0;
}

// One news item: section, minutes ago, acting member, target member and its position and card.
Json::Value newsItem(int section, int minutes, const char* player, const char* target, int position, int card) {
    // The target's number follows from the section and not from the name: both items of section 9
    // carry 20109.
    Json::Value item(Json::objectValue);
    item["ucMessageSection"] = section;
    item["slMessageMinute"] = minutes;
    item["wstrNamePlayer"] = player;
    item["wstrNameTarget"] = target;
    item["ucPositionTarget"] = position;
    item["slAvatarXmlUniqueTarget"] = card;
    item["slAvatarExpTarget"] = 400;
    item["slTargetUniqueNumber"] = 20100 + section;
    return item;
}

// The items run from newest to oldest. Their ages sit on both sides of the unit changes: 59 and 60
// minutes around an hour, 1439 and 1440 around a day (24 * 60).
Json::Value allianceNews() {
    Json::Value list(Json::arrayValue);
    list.append(newsItem(1, 0, "Aster", "Bram", 6, 3));
    list.append(newsItem(2, 12, "Aster", "Briar", 2, 2));
    list.append(newsItem(9, 59, "Aster", "Corvin", 3, 3));
    list.append(newsItem(9, 60, "Aster", "Delphine", 0, 4));  // no position: shown as a member
    Json::Value distribution = newsItem(10, 150, "Aster", "Aster", 1, 2);
    // Sent as text, the form in which guild_distribution_history reads "sl64UniqueNumber" and
    // compares it with the same constant.
    distribution["sl64Param"] = std::to_string(guildstanding::kSampleDistribution);
    list.append(distribution);
    list.append(newsItem(7, 1439, "Bram", "Bram", 6, 3));
    list.append(newsItem(8, 1440, "Emrys", "Emrys", 4, 5));
    list.append(newsItem(4, 4400, "Jory", "Jory", 6, 10));
    return list;
}

// The target name is a guild here and its position 0. As in the alliance news, the newest item
// comes first.
Json::Value warNews() {
    Json::Value list(Json::arrayValue);
    list.append(newsItem(1, 30, "Aster", "Night Owls", 0, 8));
    list.append(newsItem(3, 200, "Aster", "Night Owls", 0, 8));
    list.append(newsItem(2, 3000, "Keeper2", "Iron Wolves", 0, 15));
    list.append(newsItem(4, 5000, "Keeper2", "Iron Wolves", 0, 15));
    return list;
}

// The whole text must be one number that fits 64 bits: "12a" stops before the end and fails, and
// so does a number out of range. Leading blanks and a sign pass, as strtoll accepts them.
bool isDecimal64(const std::string& text) {
    if (text.empty()) return false;
    // strtoll sets errno on overflow but does not reset it on success, so an older error would
    // otherwise make a good number fail.
    errno = 0;
    char* end = nullptr;
    std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && end != text.c_str() && *end == '\0';
}

// The 6 first and 10 second words make 60 different names, which limits how many guilds
// rankedGuilds can generate.
const char* const kFirstWords[] = {"Amber", "Iron", "Silver", "Storm", "Quiet", "Golden"};
const char* const kSecondWords[] = {"Wolves", "Herons", "Lanterns", "Foxes", "Oaks",
                                    "Sails", "Crows", "Wardens", "Riders", "Finches"};

// The ranked guilds, last week's order (rank 1 first): the sample guild at kSampleWeekRank.
struct RankedGuild {
    int number;
    std::string name;
    std::string master;
    int card;
};

// The first word changes with each guild and the second after every six: i = 7 gives number 208,
// "Iron Herons", master "Keeper208" and card 8. One place is left open for the sample guild. Since
// i / 6 must stay below 10, kRankedGuilds may be 61 at most.
std::vector<RankedGuild> rankedGuilds() {
    std::vector<RankedGuild> guilds;
    for (int i = 0; static_cast<int>(guilds.size()) < guildstanding::kRankedGuilds - 1; ++i) {
        guilds.push_back({201 + i, std::string(kFirstWords[i % 6]) + " " + kSecondWords[i / 6],
                          "Keeper" + std::to_string(201 + i), 1 + i % 30});
    }
    // Rank r stands at index r - 1. Inserting moves the guilds behind it down by one, which brings
    // the list to kRankedGuilds entries.
    guilds.insert(guilds.begin() + (guildstanding::kSampleWeekRank - 1),
                  RankedGuild{kSampleGuild, "Lantern Keepers", "Aster", 1});
    return guilds;
}

// Guild 201 at rank 4 gets renown 10000 - 480 = 9520, 66 / 6 = 11 wins and 4 / 7 = 0 losses. The
// rank must not exceed 70 by much, or the wins turn negative.
Json::Value guildRow(const RankedGuild& guild, int rank) {
    Json::Value row(Json::objectValue);
    row["slGuildUniqueNumber"] = guild.number;
    row["slRank"] = rank;
    row["wstrGuildName"] = guild.name;
    row["wstrNickName"] = guild.master;
    row["slMasterUniqueNumber"] = 20000 + guild.number;
    row["slGuildRenown"] = 10000 - rank * 120;
    row["ssBattleWin"] = (70 - rank) / 6;
    row["ssBattleLose"] = rank / 7;
    row["ucGuildAreaCode"] = guild.number % 5;
    row["ucGuildActionType"] = guild.number % 2;
    row["ucGuildLevel"] = 1 + guild.number % 6;
    row["ucGuildMemberMaxNum"] = 15;
    row["ssGuildMemberNow"] = 5 + guild.number % 10;
    // Multiplication and remainder come before the sum: for guild 201, 7437 % 4000 = 3437, plus
    // 500 makes 3937. The result stays between 500 and 4499.
    row["slGuildGoodsNow"] = 500 + guild.number * 37 % 4000;
    row["slAvatarXmlUnique"] = guild.card;
    row["slAvatarExp"] = 400;
    row["wstrGuildIntroduce"] = "Come along with " + guild.name + ".";
    return row;
}

}  // namespace

void installGuildNewsRankScripts(GameServer& server, std::shared_ptr<GameWorld> world) {
    server.on(kGuildScript, "guild_message_list", withSession(world, [](const GameRequest& request) {
                  // The number must be positive but need not be the player's guild; the same news
                  // is answered for each.
                  if (positive(request, "slGuildUniqueNumber") == 0) return GameServer::error(GameWorld::kBadField);
                  Json::Value reply = GameServer::success();
                  // A missing type counts as 0 and gives the alliance news; every other value
                  // gives the war news.
                  reply["message"] = request.integer("ucMessageType", 0) == 0 ? allianceNews() : warNews();
                  return reply;
              }));

    server.on(kGuildScript, "guild_distribution_history", withSession(world, [](const GameRequest& request) {
                  const std::string number = request.text("sl64UniqueNumber");
                  // The text is checked as well as its value, so the answer does not depend on how
                  // integer treats malformed text.
                  if (!isDecimal64(number) || request.integer("sl64UniqueNumber", 0) != guildstanding::kSampleDistribution)
                      return GameServer::error(GameWorld::kBadField);
                  Json::Value reply = GameServer::success();
                  // Members and goods per member for positions 1 to 6: 15 members, and 500 + 400 +
                  // 600 + 400 + 450 + 600 = 2950 goods in all.
                  const int counts[] = {1, 1, 2, 2, 3, 6};
                  const int goods[] = {500, 400, 300, 200, 150, 100};
                  for (int i = 0; i < 6; ++i) {
                      reply["ucPosition" + std::to_string(i + 1) + "Count"] = counts[i];
                      reply["slGoods" + std::to_string(i + 1)] = goods[i];
                  }
                  return reply;
              }));

    // Const and shared, so requests can read it without a lock; a handler that needs another order
    // works on a copy.
    auto guilds = std::make_shared<const std::vector<RankedGuild>>(rankedGuilds());

    server.on(kGuildScript, "guild_rank_list", withSession(world, [guilds](const GameRequest& request) {
                  // This week the sample guild stands fourth; the others keep last week's order.
                  std::vector<RankedGuild> order = *guilds;
                  // The search finds the guild every time, because rankedGuilds inserts it; the
                  // result is used without a test for that reason.
                  auto sample = std::find_if(order.begin(), order.end(),
                                             [](const RankedGuild& g) { return g.number == kSampleGuild; });
                  // Copied before the erase, which invalidates the iterator.
                  RankedGuild moved = *sample;
                  order.erase(sample);
                  // Index 3 is rank 4. The guilds between the old and the new place shift by one,
                  // and the length stays the same, so the row index below remains valid.
                  order.insert(order.begin() + 3, moved);
                  // The base is the last rank already shown: 0 answers ranks 1 to 20, and 20 goes
                  // on from 21. Clamping before the cast keeps a huge number from wrapping, and a
                  // base at the end gives an empty list.
                  const int base = static_cast<int>(std::clamp<std::int64_t>(request.integer("slBaseRank", 0), 0,
                                                                             guildstanding::kRankedGuilds));
                  Json::Value reply = GameServer::success();
                  reply["list"] = Json::Value(Json::arrayValue);
                  for (int rank = base + 1; rank <= std::min(base + kRankPage, guildstanding::kRankedGuilds); ++rank)
                      reply["list"].append(guildRow(order[static_cast<std::size_t>(rank - 1)], rank));
                  return reply;
              }));

    server.on(kGuildScript, "guild_week_rank_info", withSession(world, [world](const GameRequest& request) {
                  const int guild = positive(request, "slGuildUniqueNumber");
                  const int player = playerOf(request);
                  Json::Value reply = GameServer::success();
                  // Another guild, or a player outside the sample guild, gets a success without
                  // "guild" and "member" and not an error.
                  if (guild != kSampleGuild || world->guildOf(player) != guild) return reply;
                  Json::Value& info = reply["guild"];
                  info["slRank"] = guildstanding::kSampleWeekRank;
                  // The formula of guildRow, so the renown matches the sample guild's row in the
                  // weekly list.
                  info["slGuildRenown"] = 10000 - guildstanding::kSampleWeekRank * 120;
                  info["ssBattleWin"] = 7;
                  info["ssBattleLose"] = 3;
                  info["slMasterUniqueNumber"] = 9001;
                  info["slAvatarXmlUnique"] = 1;
                  info["slAvatarExp"] = 400;
                  Json::Value& member = reply["member"];
                  member["slRank"] = world->guildPositionOf(player) == GameWorld::kMaster ? 1 : 2;
                  member["slPlayerUniqueNumber"] = player;
                  member["slContributions"] = 560;
                  return reply;
              }));

    // Uses last week's order as built, so the sample guild stands at kSampleWeekRank here and
    // fourth in guild_rank_list.
    server.on(kGuildScript, "guild_week_guild_rank_list", withSession(world, [guilds](const GameRequest& request) {
                  const int guild = positive(request, "slGuildUniqueNumber");
                  // Ranks start at 1, and a smaller start is raised to it, since rank - 1 is the
                  // index into the list.
                  const std::int64_t start = std::max<std::int64_t>(1, request.integer("slStartCount", 1));
                  const std::int64_t count = std::clamp<std::int64_t>(request.integer("slCount", kMostWeekRows), 1, kMostWeekRows);
                  Json::Value reply = GameServer::success();
                  reply["guild"] = Json::Value(Json::arrayValue);
                  // Start 5 with count 3 answers ranks 5, 6 and 7. The second condition cuts the
                  // page at the last guild, so a start beyond it gives an empty list.
                  for (std::int64_t rank = start; rank < start + count && rank <= guildstanding::kRankedGuilds; ++rank)
                      reply["guild"].append(guildRow((*guilds)[static_cast<std::size_t>(rank - 1)], static_cast<int>(rank)));
                  // The asking guild's own rank, written as text, whatever page was asked for; 0
                  // for a guild other than the sample one.
                  reply["slRank"] = std::to_string(guild == kSampleGuild ? guildstanding::kSampleWeekRank : 0);
                  return reply;
              }));
}

}  // namespace devserver
