/*
 * Keeps a shared book of guild wars and answers the four war commands from it. The world says
 * which two guilds are at war; the book adds the clock, the log number and the gate holders,
 * making that entry when a pair is first looked up. Lookups hand out copies of a War, so replies
 * are built without holding the book's mutex. Entries stay in wars_ for the life of the book: an
 * ended war is only marked, still answers by its log number, and a later war of the same pair gets
 * an entry of its own.
 */
#include "devserver/world/GuildWarScripts.h"

#include <limits>
#include <utility>

#include "devserver/world/WorldScripts.h"

namespace devserver {

namespace {

constexpr const char* kGuildScript = "qap_guild.php";
// The war log numbers: the first war's, then one more for each further war.
constexpr std::int64_t kFirstLogNumber = 880000000001;

// What the replies need to know of a guild. name is a bare pointer and points at literals only: a
// name read from the world's list would die with its Json value, so factsOf leaves it empty for
// those guilds and nameOf reads the list itself.
struct GuildFacts {
    int guild;
    const char* name;
    int level;
    int areaCode;
    int castleLevel;
};
// The two guilds of the sample war; any other guild is looked up in the world's guild list.
const GuildFacts kSampleGuilds[] = {
    {GuildWarBook::kSampleAttack, "Ember Vanguard", 3, 1, 1},
    {GuildWarBook::kSampleDefense, "Tidewatch", 4, 2, 2},
};

// The sample table wins over the world's list. A guild in neither gets level 1, area code 0 and
// castle level 1; a listed one takes level and area code from its entry and keeps castle level 1.
// The search runs to the end, so of two entries with the same number the later one counts.
GuildFacts factsOf(const GameWorld& world, int guild) {
    for (const GuildFacts& facts : kSampleGuilds)
        if (facts.guild == guild) return facts;
    GuildFacts facts{guild, "", 1, 0, 1};
    const Json::Value list = world.answer("guild_info_base_list", 0)["list"];
    for (const Json::Value& entry : list) {
        // The type checks stand before asInt, which throws on a value such as an object or a
        // string.
        if (!entry.isObject() || !entry["slGuildUniqueNumber"].isIntegral() || entry["slGuildUniqueNumber"].asInt() != guild)
            continue;
        facts.level = entry["ucGuildLevel"].isIntegral() ? entry["ucGuildLevel"].asInt() : 1;
        facts.areaCode = entry["ucGuildAreaCode"].isIntegral() ? entry["ucGuildAreaCode"].asInt() : 0;
    }
    return facts;
}

// Tries the sample table, then the world's list, then makes a name up from the number: guild 77
// without a usable entry is called "Guild 77".
std::string nameOf(const GameWorld& world, int guild) {
    const GuildFacts facts = factsOf(world, guild);
    if (facts.name[0] != '\0') return facts.name;
    for (const Json::Value& entry : world.answer("guild_info_base_list", 0)["list"])
        if (entry.isObject() && entry["slGuildUniqueNumber"].isIntegral() && entry["slGuildUniqueNumber"].asInt() == guild &&
            entry["wstrGuildName"].isString())
            return entry["wstrGuildName"].asString();
    return "Guild " + std::to_string(guild);
}

// A positive 32-bit number of the request, else 0.
int numberField(const GameRequest& request, const char* name) {
    const std::int64_t n = request.integer(name, 0);
    // The bound is checked before the cast, so 2147483647 passes while 2147483648 and -5 both
    // become 0, which the callers treat as no guild.
    return n > 0 && n <= std::numeric_limits<int>::max() ? static_cast<int>(n) : 0;
}

// One row per held gate, in the order of war.occupants. The info reply asks for the dates, the
// final state leaves them out.
Json::Value occupantsOf(const GuildWarBook::War& war, bool withDates) {
    Json::Value list(Json::arrayValue);
    for (const GuildWarBook::Occupant& occupant : war.occupants) {
        Json::Value entry(Json::objectValue);
        entry["slPlayerUniqueNumber"] = occupant.player;
        entry["slGuildUniqueNumber"] = occupant.guild;
        entry["ucGateNumber"] = occupant.gate;
        entry["slAvatarXmlUnique"] = occupant.card;
        entry["wstrNickName"] = occupant.nickName;
        if (withDates) entry["dtOccupyDate"] = GameWorld::timeText(occupant.since);
        list.append(entry);
    }
    return list;
}

// What both war answers say of the two guilds.
void describeGuilds(const GameWorld& world, const GuildWarBook::War& war, Json::Value& into) {
    const GuildFacts attack = factsOf(world, war.attack);
    const GuildFacts defense = factsOf(world, war.defense);
    into["slAttackGuildUniqueNumber"] = war.attack;
    into["slDefenseGuildUniqueNumber"] = war.defense;
    // Names go through nameOf and not attack.name, which is empty for a guild outside the sample
    // table.
    into["strAttackGuildName"] = nameOf(world, war.attack);
    into["strDefenseGuildName"] = nameOf(world, war.defense);
    into["ucAttackGuildLevel"] = attack.level;
    into["ucDefenseGuildLevel"] = defense.level;
    into["ucAttackGuildAreaCode"] = attack.areaCode;
    into["ucDefenseGuildAreaCode"] = defense.areaCode;
    into["dtBattleStartDate"] = GameWorld::timeText(war.start);
    into["dtBattleEndDate"] = GameWorld::timeText(war.end);
    into["ucAttackBuffStatus"] = 1;
    into["ucAttackGoodsBuffStatus"] = 0;
    into["ucDefenseBuffStatus"] = 1;
}

// The goods, occupy points and buffs are fixed sample values. What varies is the guilds, the
// dates, the log number, the gates, and the asking player's battle points and position.
Json::Value battleInfo(const GameWorld& world, const GuildWarBook::War& war, int player) {
    Json::Value reply = GameServer::success();
    reply["slResult"] = 1;
    // A reference into reply, so what describeGuilds writes lands in the reply with no copying
    // back.
    Json::Value& info = reply["info"];
    info = Json::Value(Json::objectValue);
    describeGuilds(world, war, info);
    info["ucDefenseGuildCastleLevel"] = factsOf(world, war.defense).castleLevel;
    info["slAttackGuildOccupyPoint"] = 0;
    info["slDefenseGuildOccupyPoint"] = 0;
    info["slAttackGuildWinGoods"] = 1200;
    info["slAttackGuildWinBonusGoods"] = 500;
    info["slDefenseGuildWinGoods"] = 800;
    info["ssPVPStaminaNeed"] = 1;
    info["sl64GuildBattleLogUniqueNumber"] = war.logNumber;
    info["slBattlePoint"] = player == GuildWarBook::kSampleMember ? 5 : 0;
    info["ucPosition"] = world.guildPositionOf(player);
    reply["tactics"] = occupantsOf(war, true);
    return reply;
}

// The scores, the bonus and the winner are constants, not worked out from the gates; the gate
// holders and the two guilds come from war.
Json::Value finalState(const GameWorld& world, const GuildWarBook::War& war) {
    Json::Value reply = GameServer::success();
    reply["BattleTacticsLog"] = occupantsOf(war, false);
    Json::Value& log = reply["BattleLog"];
    log = Json::Value(Json::objectValue);
    describeGuilds(world, war, log);
    // Counts the gates that have a holder: 2 for the sample war as booked, 3 once occupy has added
    // a third gate.
    log["ucTotalGateNum"] = static_cast<int>(war.occupants.size());
    log["slAttackGuildOccupyPoint"] = 240;
    log["slDefenseGuildOccupyPoint"] = 180;
    log["slAttackGuildBonusGoods"] = 100;
    log["ucIsAttackGuildWin"] = 1;
    Json::Value players(Json::arrayValue);
    // One line per gate, not per player: a player holding two gates is listed twice.
    for (const GuildWarBook::Occupant& occupant : war.occupants) {
        Json::Value line(Json::objectValue);
        line["slPlayerUniqueNumber"] = occupant.player;
        line["slGuildUniqueNumber"] = occupant.guild;
        line["wstrNickName"] = occupant.nickName;
        line["slBattlePoint"] = occupant.player == GuildWarBook::kSampleMember ? 35 : 20;
        players.append(line);
    }
    reply["BattlePlayersLog"] = players;
    return reply;
}

}  // namespace

GuildWarBook::GuildWarBook(std::shared_ptr<GameWorld> world) : world_(std::move(world)) {}

// Finds the running entry of the pair or makes one. Call it with mutex_ held, and keep the lock as
// long as the reference is used: it points into wars_, and a later push_back may move the
// elements.
GuildWarBook::War& GuildWarBook::bookFor(int attack, int defense) {
    // Ended wars are passed over, so a pair registered again after its war gets a new clock and
    // log number while the old entry stays as it was.
    for (War& war : wars_)
        if (war.attack == attack && war.defense == defense && !war.ended) return war;
    War war;
    war.attack = attack;
    war.defense = defense;
    // With the world's clock at 1000, the war starts at 1020 and ends at 1170. Later lookups find
    // this entry and leave its times alone.
    war.start = world_->worldTime() + kLeadSeconds;
    war.end = war.start + kWarSeconds;
    // Derived from the entries already there: the first war gets 880000000001, the second
    // 880000000002. This stays unique only as long as no entry is erased from wars_.
    war.logNumber = std::to_string(kFirstLogNumber + static_cast<std::int64_t>(wars_.size()));
    // The sample pair starts with gates 1 and 2 held, dated to the war's start; other pairs start
    // with no holders until occupy adds them.
    if (attack == kSampleAttack && defense == kSampleDefense) {
        war.occupants.push_back({kSampleMember, kSampleAttack, 1, 4, "Wren", war.start});
        war.occupants.push_back({20401, kSampleDefense, 2, 9, "Moss", war.start});
    }
    wars_.push_back(std::move(war));
    return wars_.back();
}

// Asking has an effect: the first call for a registered pair starts its clock. Either guild of the
// pair leads to the same entry, because bookFor is given the world's pair and not the guild asked
// for.
std::optional<GuildWarBook::War> GuildWarBook::warOf(int guild) {
    if (guild <= 0) return std::nullopt;
    const std::optional<std::pair<int, int>> pair = world_->guildWar(guild);
    std::lock_guard<std::mutex> lock(mutex_);
    if (pair) return bookFor(pair->first, pair->second);
    return std::nullopt;
}

// Searches ended wars too, which is what keeps a log readable after the end call. It books
// nothing, so a war nobody has asked about has no log number to find.
std::optional<GuildWarBook::War> GuildWarBook::warOfLog(const std::string& number) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const War& war : wars_)
        if (war.logNumber == number) return war;
    return std::nullopt;
}

// The gate number is the key. Taking gate 2 of the sample war overwrites its holder in place and
// leaves two entries, while taking gate 3 appends a third. The occupant is stored as given, so the
// caller fills in its guild and date.
bool GuildWarBook::occupy(int guild, const Occupant& occupant) {
    const std::optional<std::pair<int, int>> pair = world_->guildWar(guild);
    if (!pair) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    War& war = bookFor(pair->first, pair->second);
    for (Occupant& held : war.occupants) {
        if (held.gate == occupant.gate) {
            held = occupant;
            return true;
        }
    }
    war.occupants.push_back(occupant);
    return true;
}

// A registered war is judged by its clock first; the book's ended wars are looked at only when the
// world has no such pair.
int GuildWarBook::endCall(int attack, int defense) {
    const std::optional<std::pair<int, int>> pair = world_->guildWar(attack);
    std::lock_guard<std::mutex> lock(mutex_);
    // The direction counts: the pair must name attack as the attacker, so a call with the two
    // guilds swapped does not end the war.
    if (pair && pair->first == attack && pair->second == defense) {
        // A war nobody asked about before is booked here, so its first end call answers kNotOver
        // and the full lead and war time still lie ahead.
        War& war = bookFor(attack, defense);
        if (world_->worldTime() < war.end) return kNotOver;
        // The world's war and the book's mark change under one lock, so of two simultaneous end
        // calls only one gets to end this entry.
        world_->endWar(attack, defense);
        war.ended = true;
        return kEnded;
    }
    for (const War& war : wars_)
        if (war.attack == attack && war.defense == defense && war.ended) return kAlreadyEnded;
    return 0;
}

// The handlers share the book and the world through captured pointers, which keep both alive as
// long as the handlers exist. Registering the sample war does not start its clock; the first
// lookup does.
std::shared_ptr<GuildWarBook> installGuildWarScripts(GameServer& server, std::shared_ptr<GameWorld> world) {
    auto book = std::make_shared<GuildWarBook>(world);
    world->registerWar(GuildWarBook::kSampleAttack, GuildWarBook::kSampleDefense);

    server.on(kGuildScript, "guild_battle_info", withSession(world, [world, book](const GameRequest& request) {
                  const int player = playerOf(request);
                  const int guild = world->guildOf(player);
                  // The guild named must be the player's own, otherwise the reply is kNoWar. A
                  // player without a guild who names none compares 0 with 0, and warOf then turns
                  // the 0 away.
                  const std::optional<GuildWarBook::War> war =
                      guild == numberField(request, "slGuildUniqueNumber") ? book->warOf(guild) : std::nullopt;
                  if (!war) {
                      Json::Value reply = GameServer::success();
                      reply["slResult"] = GuildWarBook::kNoWar;
                      return reply;
                  }
                  return battleInfo(*world, *war, player);
              }));

    server.on(kGuildScript, "guild_battle_enter_check", withSession(world, [world, book](const GameRequest& request) {
                  // The check names the guild only.
                  const std::optional<GuildWarBook::War> war = book->warOf(numberField(request, "slGuildUniqueNumber"));
                  Json::Value reply = GameServer::success();
                  // Read after the lookup, so a war booked by this very request is still ahead.
                  // Booked at 1000, it answers 2 up to 1019, 1 from 1020 to 1169 and 0 from 1170
                  // on.
                  const std::time_t now = world->worldTime();
                  reply["ucResult"] = !war ? 0 : now < war->start ? 2 : now < war->end ? 1 : 0;
                  return reply;
              }));

    // Fetched before the same command is registered below, so that it is the previous handler and
    // not the new one that gets kept.
    const std::optional<CommandHandler> earlierEndCall = server.handler(kGuildScript, "guild_battle_end_call");
    server.on(kGuildScript, "guild_battle_end_call",
              withSession(world, [book, earlierEndCall](const GameRequest& request) {
                  const int code = book->endCall(numberField(request, "slAttackGuildUniqueNumber"),
                                                 numberField(request, "slDefenseGuildUniqueNumber"));
                  // 0 means the book knows no such war, so the request goes on unchanged to the
                  // earlier handler, or gets kNoSuchWar when there was none.
                  if (code == 0) return earlierEndCall ? (*earlierEndCall)(request) : GameServer::error(GameWorld::kNoSuchWar);
                  Json::Value reply = GameServer::success();
                  reply["slResult"] = code;
                  return reply;
              }));

    const std::optional<CommandHandler> earlierLog = server.handler(kGuildScript, "guild_battle_log");
    server.on(kGuildScript, "guild_battle_log", withSession(world, [world, book, earlierLog](const GameRequest& request) {
                  // The number is compared as text, so it must match digit for digit; one the book
                  // did not give out goes to the earlier handler.
                  const std::optional<GuildWarBook::War> war = book->warOfLog(request.text("sl64GuildBattleLogUniqueNumber"));
                  if (war) return finalState(*world, *war);
                  return earlierLog ? (*earlierLog)(request) : GameServer::error(GameWorld::kBadField);
              }));
    return book;
}

}  // namespace devserver
