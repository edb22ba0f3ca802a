/*
 * Answers a guild's war history, battle logs, contributions and the handing out of war rewards.
 * The world's data describes one sample guild; other guilds get answers built from the war book
 * and the world's members. Rewards are not written back to the world: a shared RewardBook records
 * what each guild paid and each player received, and the wrapped "guild_info_base" applies those
 * sums to every answer. The handler that was registered before must therefore be fetched before
 * the wrapper replaces it, because the reward command needs the goods without these corrections.
 */
#include "devserver/world/GuildWarRecordScripts.h"

#include <algorithm>
#include <cstdint>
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

using worldjson::intOf;
using worldjson::member;
using worldjson::wholeNumber;

constexpr const char* kGuildScript = "qap_guild.php";

// What the world paid out of war rewards: by guild, and to each player.
struct RewardBook {
    // Guards both maps. The handler wrapped by "guild_info_base" is called without needing it, but
    // the wrapper takes it, so the wrapper must not be called while it is held.
    std::mutex mutex;
    // Running totals, subtracted from the goods the earlier handler answers.
    std::map<int, std::int64_t> paidByGuild;
    // Running totals by player alone, added to the player's own guild goods.
    std::map<int, std::int64_t> receivedByPlayer;
};

// The goods are 64-bit so that adding up many shares of up to 2147483647 does not overflow.
struct RewardPair {
    int player = 0;
    std::int64_t goods = 0;
};

// "player:goods" pairs joined by "."; none for an empty text or any pair that is not two whole
// numbers (a positive player, goods from 0 to the 32-bit maximum) or names a player twice.
std::optional<std::vector<RewardPair>> rewardPairs(const std::string& data) {
    if (data.empty()) return std::nullopt;
    std::vector<RewardPair> pairs;
    std::set<int> named;
    std::size_t start = 0;
    // The <= matters: after "101:50." start equals the size, one more empty pair is read, and its
    // missing colon refuses the text. With < a trailing dot would pass.
    while (start <= data.size()) {
        // Without a further dot, find gives npos and min turns it into the text's end. For
        // "101:50.102:30" the pairs end at 6 and 13, and start then becomes 14, which ends the
        // loop.
        const std::size_t dot = std::min(data.find('.', start), data.size());
        const std::string pair = data.substr(start, dot - start);
        const std::size_t colon = pair.find(':');
        if (colon == std::string::npos) return std::nullopt;
        const auto player = wholeNumber(pair.substr(0, colon), 1, std::numeric_limits<int>::max());
        const auto goods = wholeNumber(pair.substr(colon + 1), 0, std::numeric_limits<int>::max());
        // insert reports false for a player already named, so "101:50.101:30" is refused as a
        // whole instead of being added up.
        if (!player || !goods || !named.insert(static_cast<int>(*player)).second) return std::nullopt;
        pairs.push_back({static_cast<int>(*player), *goods});
        start = dot + 1;
    }
    return pairs;
}

// A missing, negative or too large guild number becomes 0, which sampleData and the reward command
// treat as no guild.
int guildField(const GameRequest& request) {
    const std::int64_t n = request.integer("slGuildUniqueNumber", 0);
    return n > 0 && n <= std::numeric_limits<int>::max() ? static_cast<int>(n) : 0;
}

// The sample guild's data of cmd when guild is the one it names, else null.
Json::Value sampleData(const GameWorld& world, const char* cmd, int guild) {
    Json::Value data = world.answer(cmd, 0);
    // The test for a positive guild keeps a request without a valid one from matching data that
    // names none. Callers tell the sample guild by whether they get an object.
    return guild > 0 && intOf(member(data, "slGuildUniqueNumber")) == guild ? data : Json::Value();
}

// The guild's reward list: the sample guild's from the data, every other guild's world members
// with nothing contributed or proposed.
Json::Value rewardList(const GameWorld& world, int guild) {
    // The reward command checks its pairs against this same list, so a player can be paid exactly
    // when the contributions answer would show them.
    const Json::Value data = sampleData(world, "guild_battle_contributions", guild);
    if (data.isObject()) return member(data, "list");
    Json::Value list(Json::arrayValue);
    for (int number : world.guildMembers(guild)) {
        const Json::Value player = world.answer("loadplayerinfo", number);
        const Json::Value& info = member(player, "userinfo");
        Json::Value entry(Json::objectValue);
        entry["slPlayerUniqueNumber"] = number;
        entry["ucPosition"] = world.guildPositionOf(number);
        entry["wstrNickName"] = member(info, "wstrNickName");
        entry["slContributions"] = 0;
        entry["slPVEExp"] = member(info, "slExp");
        entry["slPVPExp"] = member(info, "slPVPExp");
        entry["slRewardGoods"] = 0;
        list.append(entry);
    }
    return list;
}

// The guild's goods as its information answers them now (before the rewards paid here).
std::int64_t goodsBefore(const std::optional<CommandHandler>& base, const GameRequest& request) {
    // Without an earlier handler the goods count as 0, so only a reward whose shares are all 0 can
    // fit.
    if (!base) return 0;
    // The copy keeps the session and fields of the request and changes only the command, so the
    // handler answers for the same sender.
    GameRequest asked = request;
    asked.cmd = "guild_info_base";
    const Json::Value reply = (*base)(asked);
    return worldjson::integerOf(member(member(reply, "info"), "slGuildGoodsNow"));
}

}  // namespace

void installGuildWarRecordScripts(GameServer& server, std::shared_ptr<GameWorld> world,
                                  std::shared_ptr<GuildWarBook> wars) {
    auto book = std::make_shared<RewardBook>();
    // Fetched before the wrapper is registered below. Through the wrapper, the paid goods would be
    // subtracted twice, and the call made under the mutex would lock it a second time.
    const std::optional<CommandHandler> base = server.handler(kGuildScript, "guild_info_base");

    server.on(kGuildScript, "guild_battle_history", withSession(world, [world, wars](const GameRequest& request) {
                  const int guild = guildField(request);
                  Json::Value reply = world->answer(request.cmd, 0);
                  const Json::Value data = sampleData(*world, "guild_battle_history", guild);
                  // The logs and the guild number serve this code's own lookups, so they are taken
                  // out of the answer; a single log is served by "guild_battle_log".
                  reply.removeMember("logs");
                  reply.removeMember("slGuildUniqueNumber");
                  Json::Value list(Json::arrayValue);
                  if (wars)
                      for (const GuildWarBook::War& war : wars->endedWarsOf(guild))
                          list.append(GuildWarBook::historyRow(*world, war, guild));
                  // Past wars from the data follow the wars ended in this world. For any guild but
                  // the sample one data is null and adds no rows.
                  for (const Json::Value& row : member(data, "list")) list.append(row);
                  reply["list"] = list;
                  return reply;
              }));

    // Wrapped only if a handler exists, because the ids not found here need one to go to.
    if (std::optional<CommandHandler> before = server.handler(kGuildScript, "guild_battle_log")) {
        server.on(kGuildScript, "guild_battle_log",
                  withSession(world, [world, before = *before](const GameRequest& request) {
                      const std::string id = request.text("sl64GuildBattleLogUniqueNumber");
                      const Json::Value history = world->answer("guild_battle_history", 0);
                      const Json::Value& log = member(member(history, "logs"), id.c_str());
                      const Json::Value& outcome = member(log, "BattleLog");
                      const int guild = guildField(request);
                      // Without the test for a positive guild, a request naming none could match a
                      // log that lacks its guild numbers.
                      const bool side = guild > 0 && (intOf(member(outcome, "slAttackGuildUniqueNumber")) == guild ||
                                                      intOf(member(outcome, "slDefenseGuildUniqueNumber")) == guild);
                      if (!side) return before(request);
                      Json::Value reply = GameServer::success();
                      reply["BattleLog"] = outcome;
                      reply["BattlePlayersLog"] = member(log, "BattlePlayersLog");
                      return reply;
                  }));
    }

    server.on(kGuildScript, "guild_battle_contributions", withSession(world, [world](const GameRequest& request) {
                  const int guild = guildField(request);
                  Json::Value reply = world->answer(request.cmd, 0);
                  const Json::Value data = sampleData(*world, "guild_battle_contributions", guild);
                  reply.removeMember("slGuildUniqueNumber");
                  // data is null for every guild but the sample one, whose total is then 0, in
                  // line with the zero contributions rewardList gives its members.
                  reply["total"] = data.isObject() ? member(data, "total") : Json::Value(0);
                  reply["list"] = rewardList(*world, guild);
                  return reply;
              }));

    // Checks the sender, the text, every player named and the sum before the book changes, so a
    // refusal pays nobody, not even the pairs that were valid.
    server.on(kGuildScript, "guild_battle_reward", withKey(world, [world, book, base](const GameRequest& request) {
                  const int guild = guildField(request);
                  const int player = playerOf(request);
                  if (guild == 0 || world->guildOf(player) != guild) return GameServer::error(GameWorld::kGuildMembership);
                  if (world->guildPositionOf(player) > GameWorld::kSubMaster) return GameServer::error(GameWorld::kGuildPosition);
                  const std::optional<std::vector<RewardPair>> pairs = rewardPairs(request.text("wstrManualData"));
                  if (!pairs) return GameServer::error(GameWorld::kBadField);
                  std::set<int> listed;
                  // A set of the players who may be paid, so each pair needs one lookup.
                  for (const Json::Value& entry : rewardList(*world, guild))
                      listed.insert(intOf(member(entry, "slPlayerUniqueNumber")));
                  std::int64_t sum = 0;
                  for (const RewardPair& pair : *pairs) {
                      if (listed.count(pair.player) == 0) return GameServer::error(GameWorld::kBadField);
                      sum += pair.goods;
                  }
                  // The goods before any reward paid here; what was paid already is subtracted
                  // under the lock below.
                  const std::int64_t goods = goodsBefore(base, request);
                  std::lock_guard<std::mutex> lock(book->mutex);
                  // Starts at 0 for a guild's first reward. It is a reference, so raising it
                  // updates the book and also the goods answered below.
                  std::int64_t& paid = book->paidByGuild[guild];
                  // With goods of 1000 and 300 already paid, 700 are left: a sum of 600 passes,
                  // paid becomes 900 and the answer says 100. A further 200 is then refused.
                  if (sum > goods - paid) return GameServer::error(GameWorld::kBadField);
                  paid += sum;
                  for (const RewardPair& pair : *pairs) book->receivedByPlayer[pair.player] += pair.goods;
                  Json::Value reply = world->answer(request.cmd, player);
                  GameRequest asked = request;
                  asked.cmd = "guild_info_base";
                  // Called with the mutex held, which works because this is the earlier handler
                  // and not the wrapper that locks the same mutex.
                  const Json::Value current = base ? (*base)(asked) : Json::Value();
                  const Json::Value& info = member(current, "info");
                  reply["slGuildGoodsNow"] = static_cast<Json::Int64>(goods - paid);
                  // Adds everything the sender has received so far, including a share from this
                  // reward. A sender who got nothing adds 0.
                  reply["slPlayerGoodsNow"] = static_cast<Json::Int64>(
                      worldjson::integerOf(member(info, "slPlayerGoodsNow")) + book->receivedByPlayer[player]);
                  reply["slRewardGoods"] = static_cast<Json::Int64>(sum);
                  return reply;
              }));

    if (base) {
        // Runs the earlier handler first and locks only to apply the book, so its work does not
        // hold up rewards.
        server.on(kGuildScript, "guild_info_base", [book, base = *base](const GameRequest& request) {
            Json::Value reply = base(request);
            // An answer without an "info" object, such as a refusal, has no goods to correct.
            // Testing for an object first matters because the member lookup needs one.
            if (!reply.isObject() || !reply["info"].isObject()) return reply;
            Json::Value& info = reply["info"];
            // The guild comes from the answer and not from the request, so the subtraction fits
            // the guild whose goods are shown.
            const int guild = intOf(member(info, "slGuildUniqueNumber"));
            const int player = playerOf(request);
            std::lock_guard<std::mutex> lock(book->mutex);
            // find adds no entry, so merely asking for information leaves the book as it was.
            if (const auto paid = book->paidByGuild.find(guild); guild > 0 && paid != book->paidByGuild.end())
                info["slGuildGoodsNow"] = static_cast<Json::Int64>(worldjson::integerOf(info["slGuildGoodsNow"]) - paid->second);
            // Separate from the guild's correction: a player who received a share sees it even
            // when the guild shown has paid nothing.
            if (const auto got = book->receivedByPlayer.find(player); got != book->receivedByPlayer.end())
                info["slPlayerGoodsNow"] = static_cast<Json::Int64>(worldjson::integerOf(info["slPlayerGoodsNow"]) + got->second);
            return reply;
        });
    }
}

}  // namespace devserver
