/*
 * Answers the commands by which a guild picks an enemy, declares war on it, buys order books and
 * attacks gates. One WarState serves them: it reads guilds, members and amounts from the world,
 * reads and changes gate holders through the shared war book, and keeps the order books in a map
 * of its own. Declaring a war uses up a book and puts the data's defenders on the gates; an attack
 * then looks up the gate's holder and, when won, puts the attacker there. Books and gates change
 * only under the object's mutex, after the refusals have been settled.
 */
#include "devserver/world/GuildWarAttackScripts.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include <json/value.h>

#include "devserver/world/GuildWarScripts.h"
#include "devserver/world/PvpFight.h"
#include "devserver/world/WorldJson.h"
#include "devserver/world/WorldScripts.h"

namespace devserver {

namespace {

using Codes = GuildWarAttackCodes;
using worldjson::integerOf;

constexpr const char* kGuildScript = "qap_guild.php";
constexpr const char* kPvpScript = "qap_pvp.php";
constexpr const char* kListCmd = "guild_battle_enemy_list";
constexpr const char* kRegistCmd = "guild_battle_regist";
constexpr const char* kBuyCmd = "guild_buy_orderbook";
constexpr const char* kAttackCmd = "pvp_enterguildbattle_attackgate";
// Used when the data gives no integral "ucGateCount"; gates 1 to 5 can then be attacked.
constexpr int kDefaultGates = 5;
constexpr int kDefaultOrderBookMax = 3;

// Turns a missing, negative or too large number into 0, so 2147483648 becomes 0 instead of being
// cut by the cast. The commands that need a guild treat 0 as none.
int guildField(const GameRequest& request, const char* name) {
    const std::int64_t n = request.integer(name, 0);
    return n > 0 && n <= std::numeric_limits<int>::max() ? static_cast<int>(n) : 0;
}

// Only kDeclared gives "success" the text "true"; every other code passed here is a refusal. The
// flag is text, not a JSON boolean.
Json::Value result(int code) {
    Json::Value reply(Json::objectValue);
    reply["success"] = code == Codes::kDeclared ? "true" : "false";
    reply["slResult"] = code;
    return reply;
}

// The team a gate's holder defends it with: a world player's PVP deck 1, else the data's player
// of that number ("players": number to "party").
Json::Value teamOf(const GameWorld& world, const Json::Value& data, int player) {
    // The data is const, so looking up a number it lacks yields null and adds no member. The
    // caller then gets an empty array, never null.
    if (world.hasPlayer(player)) return pvpfight::deckOf(world, player, 1);
    const Json::Value& party = data["players"][std::to_string(player)]["party"];
    return party.isArray() ? party : Json::Value(Json::arrayValue);
}

// Splits world players from the data's players as teamOf does, so a holder's experience comes from
// the same source as its cards.
std::int64_t pvpExpOf(const GameWorld& world, const Json::Value& data, int player) {
    if (world.hasPlayer(player)) return integerOf(world.answer("loadplayerinfo", player)["userinfo"]["slPVPExp"]);
    return integerOf(data["players"][std::to_string(player)]["slPVPExp"]);
}

// What the commands change: the wars declared here, the guilds' order books
// and the gates taken.
class WarState {
 public:
    WarState(std::shared_ptr<GameWorld> world, std::shared_ptr<GuildWarBook> wars)
        : world_(std::move(world)), wars_(std::move(wars)) {}

    // Takes no lock, since it reads neither the order books nor the war book.
    Json::Value enemyList(const GameRequest& request) const {
        const int guild = guildField(request, "slGuildUniqueNumber");
        Json::Value reply = world_->answer(kListCmd, playerOf(request));
        Json::Value listed(Json::arrayValue);
        for (const Json::Value& entry : candidates()) {
            const int number = static_cast<int>(integerOf(entry["slGuildUniqueNumber"]));
            // A war side other than 0 means the guild is in a war. declare tests this again,
            // because the list may be out of date by then.
            if (number == guild || world_->guildWarSide(number) != 0) continue;
            listed.append(entry);
        }
        reply["list"] = listed;
        return reply;
    }

    // Checks membership, target, rank and war state before the order book, so a guild that is at
    // war and has no book gets 10402, not 10404.
    Json::Value declare(const GameRequest& request) {
        const int player = playerOf(request);
        const int attack = guildField(request, "slAttackGuildUniqueNumber");
        const int defense = guildField(request, "slDefenseGuildUniqueNumber");
        if (attack == 0 || world_->guildOf(player) != attack) return GameServer::error(GameWorld::kGuildMembership);
        if (defense == 0 || defense == attack) return GameServer::error(GameWorld::kBadField);
        // A larger position number is a lower rank, so everything above kSubMaster is refused.
        if (world_->guildPositionOf(player) > GameWorld::kSubMaster) return result(Codes::kNoPermission);
        if (world_->guildWarSide(attack) != 0 || world_->guildWarSide(defense) != 0)
            return result(Codes::kGuildUnavailable);
        // Held from reading the books to taking one, so two declarations of the same guild cannot
        // both spend its last book.
        std::lock_guard<std::mutex> lock(mutex_);
        int& books = orderBooks(attack, player);
        if (books <= 0) return result(Codes::kNoOrderBook);
        // The war sides were read before the lock, so registerWar has the final word. The book
        // goes only after it succeeds: from 1 book, a refusal leaves 1 and a success leaves 0.
        if (!world_->registerWar(attack, defense)) return result(Codes::kGuildUnavailable);
        --books;
        // The defending guild's gates are held from the start by the data's defenders.
        const Json::Value data = world_->answer(kAttackCmd, player);
        // Gates are member names and holders their values: {"2": 501} under the defending guild
        // puts player 501 on gate 2. A guild without an entry gives null, which has no member
        // names, so the loop fills no gate.
        const Json::Value& gates = data["defenders"][std::to_string(defense)];
        for (const std::string& gate : gates.getMemberNames()) {
            const int holder = static_cast<int>(integerOf(gates[gate]));
            const Json::Value team = teamOf(*world_, data, holder);
            GuildWarBook::Occupant occupant;
            occupant.player = holder;
            occupant.guild = defense;
            occupant.gate = static_cast<int>(integerOf(Json::Value(gate)));
            // The occupant's card is the first of its team, or 0 when the team is empty.
            occupant.card = team.empty() ? 0 : static_cast<int>(integerOf(team[0]["slAvatarXmlUnique"]));
            occupant.nickName = data["players"][std::to_string(holder)]["wstrNickName"].asString();
            occupant.since = world_->worldTime();
            wars_->occupy(defense, occupant);
        }
        const std::optional<GuildWarBook::War> war = wars_->warOf(attack);
        // The data's answer is the base. The result fields overwrite it, while the goods are set
        // to 0 only when the data names none.
        Json::Value reply = world_->answer(kRegistCmd, player);
        reply["success"] = "true";
        reply["slResult"] = Codes::kDeclared;
        if (!reply.isMember("slGuildGoodsUse")) reply["slGuildGoodsUse"] = 0;
        if (war) reply["sl64GuildBattleLogUniqueNumber"] = war->logNumber;
        return reply;
    }

    Json::Value buyOrderBook(const GameRequest& request) {
        const int player = playerOf(request);
        const int guild = guildField(request, "slGuildUniqueNumber");
        if (guild == 0 || world_->guildOf(player) != guild) return GameServer::error(GameWorld::kGuildMembership);
        std::lock_guard<std::mutex> lock(mutex_);
        // A reference into books_, so the increment below changes the count all members of the
        // guild share.
        int& books = orderBooks(guild, player);
        const Json::Value define = world_->answer("guild_info_base", player)["GuildDefine"];
        const std::int64_t most = define["ucOrderBookMaxCount"].isIntegral() ? define["ucOrderBookMaxCount"].asInt64()
                                                                              : kDefaultOrderBookMax;
        // Tested before paying, so a full guild costs the player nothing. With a maximum of 3, a
        // guild at 2 can buy its third book and the next purchase is refused.
        if (books >= most) return result(Codes::kOrderBooksFull);
        // The payment itself tells whether the soul stars suffice; the count rises only after it
        // has gone through.
        if (!world_->changeAmount(player, "slSoulCount", -Codes::kOrderBookPrice)) return result(Codes::kNoSoulStars);
        ++books;
        Json::Value reply = world_->answer(kBuyCmd, player);
        reply["success"] = "true";
        reply["slResult"] = 1;
        reply["ssOrderBook"] = books;
        reply["slSoulCountUse"] = Codes::kOrderBookPrice;
        reply["ucRazideRade"] = static_cast<Json::Int64>(world_->amountOf(player, "slSoulCount"));
        return reply;
    }

    // Settles every refusal first, then takes the stamina, then fights or walks in. A lost fight
    // still costs the stamina but leaves the holder in place.
    Json::Value attack(const GameRequest& request) {
        const int player = playerOf(request);
        const int guild = world_->guildOf(player);
        const Json::Value data = world_->answer(kAttackCmd, player);
        // Covers both finding the holder and replacing it, so two attackers cannot both beat the
        // same holder of a gate.
        std::lock_guard<std::mutex> lock(mutex_);
        const std::optional<GuildWarBook::War> war = wars_->warOf(guild);
        const std::time_t now = world_->worldTime();
        // The start counts as running and the end does not: a war from 1000 to 2000 accepts 1000
        // and 1999 and refuses 2000.
        if (!war || now < war->start || now >= war->end) return GameServer::error(GameWorld::kNoSuchWar);
        const std::int64_t gates = data["ucGateCount"].isIntegral() ? data["ucGateCount"].asInt64() : kDefaultGates;
        const std::int64_t gate = request.integer("ucGateNumber", 0);
        const GuildWarBook::Occupant* holder = nullptr;
        // holder points into the local war, which lives until the method returns, and stays null
        // for an empty gate. A player already on a gate is refused whichever gate is asked for.
        for (const GuildWarBook::Occupant& occupant : war->occupants) {
            if (occupant.player == player) return GameServer::error(GameWorld::kBadField);
            if (occupant.gate == gate) holder = &occupant;
        }
        // A missing gate number reads as 0 and is refused here.
        if (gate < 1 || gate > gates) return GameServer::error(GameWorld::kBadField);
        if (holder && holder->guild == guild) return GameServer::error(Codes::kHeldByGuildMate);
        const Json::Value party = pvpfight::deckOf(*world_, player, request.integer("ssActiveSlotID", 0));
        if (party.empty()) return GameServer::error(Codes::kEmptyDeck);
        const std::int64_t cost =
            data["ssPVPStaminaNeed"].isIntegral() ? data["ssPVPStaminaNeed"].asInt64() : pvpfight::kDefaultCost;
        // The last refusal, so nothing has been spent before it. At a cost of 5, a pool of 4 is
        // refused and a pool of 12 drops to 7.
        if (world_->amountOf(player, "ssPVPStaminaNow") < cost) return pvpfight::noStamina(*world_, player);
        world_->changeAmount(player, "ssPVPStaminaNow", -cost);

        Json::Value reply(Json::objectValue);
        reply["success"] = "true";
        reply["errcode"] = 0;
        // Stays true when there is no holder, which is how an empty gate is taken below.
        bool won = true;
        if (!holder) {
            reply["enemylist"] = Json::Value(Json::arrayValue);
            reply["mypartylist"] = party;
            reply["battlehistory"] = Json::Value(Json::arrayValue);
        } else {
            Json::Value theirs(Json::arrayValue);
            // Each member is a copy, tagged with the holder's number, name and experience before
            // it joins the fight's list.
            for (Json::Value member : teamOf(*world_, data, holder->player)) {
                member["slPlayerUniqueNumber"] = holder->player;
                member["wstrNickName"] = holder->nickName;
                member["slPVPExp"] = static_cast<Json::Int64>(pvpExpOf(*world_, data, holder->player));
                theirs.append(member);
            }
            won = pvpfight::fight(party, theirs, reply);
        }
        if (won) {
            GuildWarBook::Occupant taker;
            taker.player = player;
            taker.guild = guild;
            taker.gate = static_cast<int>(gate);
            taker.card = static_cast<int>(integerOf(party[0]["slAvatarXmlUnique"]));
            taker.nickName = world_->answer("loadplayerinfo", player)["userinfo"]["wstrNickName"].asString();
            taker.since = now;
            wars_->occupy(guild, taker);
        }
        reply["win"] = won;
        // Read after the cost was taken, so the client gets what is left.
        reply["ssPVPStaminaNow"] = static_cast<Json::Int64>(world_->amountOf(player, "ssPVPStaminaNow"));
        reply["dtPVPStaminaUseDate"] = world_->serverTimeText();
        return reply;
    }

 private:
    Json::Value candidates() const { return world_->answer(kListCmd, 0)["list"]; }

    // The guild's order books, from its base information the first time (mutex_ held).
    int& orderBooks(int guild, int player) {
        auto it = books_.find(guild);
        if (it == books_.end()) {
            // Asked only at a guild's first use; from then on the map holds the count. A value
            // that is not integral starts the guild at 0.
            const Json::Value stored = world_->answer("guild_info_base", player)["info"]["ssOrderBook"];
            it = books_.emplace(guild, stored.isIntegral() ? stored.asInt() : 0).first;
        }
        return it->second;
    }

    std::shared_ptr<GameWorld> world_;
    std::shared_ptr<GuildWarBook> wars_;
    std::mutex mutex_;
    // Keyed by guild. A std::map keeps references valid while other guilds are added, which the
    // references from orderBooks rely on.
    std::map<int, int> books_;
};

}  // namespace

void installGuildWarAttackScripts(GameServer& server, std::shared_ptr<GameWorld> world,
                                  std::shared_ptr<GuildWarBook> wars) {
    // The handlers share this one state and keep it alive, so a book bought through one command
    // can be spent through another.
    auto state = std::make_shared<WarState>(world, std::move(wars));
    server.on(kGuildScript, kListCmd,
              withSession(world, [state](const GameRequest& request) { return state->enemyList(request); }));
    server.on(kGuildScript, kRegistCmd,
              withKey(world, [state](const GameRequest& request) { return state->declare(request); }));
    server.on(kGuildScript, kBuyCmd,
              withKey(world, [state](const GameRequest& request) { return state->buyOrderBook(request); }));
    server.on(kPvpScript, kAttackCmd,
              withKey(world, [state](const GameRequest& request) { return state->attack(request); }));
}

}  // namespace devserver
