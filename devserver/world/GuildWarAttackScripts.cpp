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

#include "devserver/world/PvpFight.h"
#include "devserver/world/WorldScripts.h"

namespace devserver {

namespace {

using Codes = GuildWarAttackCodes;
using pvpfight::integerOf;

constexpr const char* kGuildScript = "qap_guild.php";
constexpr const char* kPvpScript = "qap_pvp.php";
constexpr const char* kListCmd = "guild_battle_enemy_list";
constexpr const char* kRegistCmd = "guild_battle_regist";
constexpr const char* kBuyCmd = "guild_buy_orderbook";
constexpr const char* kAttackCmd = "pvp_enterguildbattle_attackgate";
constexpr int kDefaultGates = 5;
constexpr int kDefaultOrderBookMax = 3;

int guildField(const GameRequest& request, const char* name) {
    const std::int64_t n = request.integer(name, 0);
    return n > 0 && n <= std::numeric_limits<int>::max() ? static_cast<int>(n) : 0;
}

Json::Value result(int code) {
    Json::Value reply(Json::objectValue);
    reply["success"] = code == Codes::kDeclared ? "true" : "false";
    reply["slResult"] = code;
    return reply;
}

// Who holds a gate: a world player or one of the data's defenders, with the team it defends with.
struct Holder {
    int player = 0;
    int guild = 0;
    std::string nickName;
    std::int64_t pvpExp = 0;
    Json::Value party{Json::arrayValue};
};

// What the commands change: the wars declared here, the guilds' order books
// and the gates taken.
class WarState {
 public:
    explicit WarState(std::shared_ptr<GameWorld> world) : world_(std::move(world)) {}

    Json::Value enemyList(const GameRequest& request) const {
        const int guild = guildField(request, "slGuildUniqueNumber");
        Json::Value reply = world_->answer(kListCmd, playerOf(request));
        Json::Value listed(Json::arrayValue);
        for (const Json::Value& entry : candidates()) {
            const int number = static_cast<int>(integerOf(entry["slGuildUniqueNumber"]));
            if (number == guild || world_->guildWarSide(number) != 0) continue;
            listed.append(entry);
        }
        reply["list"] = listed;
        return reply;
    }

    Json::Value declare(const GameRequest& request) {
        const int player = playerOf(request);
        const int attack = guildField(request, "slAttackGuildUniqueNumber");
        const int defense = guildField(request, "slDefenseGuildUniqueNumber");
        if (attack == 0 || world_->guildOf(player) != attack) return GameServer::error(GameWorld::kGuildMembership);
        if (defense == 0 || defense == attack) return GameServer::error(GameWorld::kBadField);
        if (world_->guildPositionOf(player) > GameWorld::kSubMaster) return result(Codes::kNoPermission);
        if (world_->guildWarSide(attack) != 0 || world_->guildWarSide(defense) != 0)
            return result(Codes::kGuildUnavailable);
        std::lock_guard<std::mutex> lock(mutex_);
        int& books = orderBooks(attack, player);
        if (books <= 0) return result(Codes::kNoOrderBook);
        if (!world_->registerWar(attack, defense)) return result(Codes::kGuildUnavailable);
        --books;
        defending_[attack] = defense;
        defending_[defense] = defense;
        Json::Value reply = world_->answer(kRegistCmd, player);
        reply["success"] = "true";
        reply["slResult"] = Codes::kDeclared;
        if (!reply.isMember("slGuildGoodsUse")) reply["slGuildGoodsUse"] = 0;
        reply["sl64GuildBattleLogUniqueNumber"] = std::to_string(9100000000LL + attack * 1000LL + defense);
        return reply;
    }

    Json::Value buyOrderBook(const GameRequest& request) {
        const int player = playerOf(request);
        const int guild = guildField(request, "slGuildUniqueNumber");
        if (guild == 0 || world_->guildOf(player) != guild) return GameServer::error(GameWorld::kGuildMembership);
        std::lock_guard<std::mutex> lock(mutex_);
        int& books = orderBooks(guild, player);
        const Json::Value define = world_->answer("guild_info_base", player)["GuildDefine"];
        const std::int64_t most = define["ucOrderBookMaxCount"].isIntegral() ? define["ucOrderBookMaxCount"].asInt64()
                                                                              : kDefaultOrderBookMax;
        if (books >= most) return result(Codes::kOrderBooksFull);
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

    Json::Value attack(const GameRequest& request) {
        const int player = playerOf(request);
        const int guild = world_->guildOf(player);
        const Json::Value data = world_->answer(kAttackCmd, player);
        std::lock_guard<std::mutex> lock(mutex_);
        const auto defense = defending_.find(guild);
        if (guild == 0 || defense == defending_.end() || world_->guildWarSide(guild) == 0)
            return GameServer::error(GameWorld::kNoSuchWar);
        const std::int64_t gates = data["ucGateCount"].isIntegral() ? data["ucGateCount"].asInt64() : kDefaultGates;
        const std::int64_t gate = request.integer("ucGateNumber", 0);
        if (gate < 1 || gate > gates || holdsAGate(defense->second, player)) return GameServer::error(GameWorld::kBadField);
        const std::optional<Holder> holder = holderOf(data, defense->second, static_cast<int>(gate));
        if (holder && holder->guild == guild) return GameServer::error(Codes::kHeldByGuildMate);
        const Json::Value party = pvpfight::deckOf(*world_, player, request.integer("ssActiveSlotID", 0));
        if (party.empty()) return GameServer::error(Codes::kEmptyDeck);
        const std::int64_t cost =
            data["ssPVPStaminaNeed"].isIntegral() ? data["ssPVPStaminaNeed"].asInt64() : pvpfight::kDefaultCost;
        if (world_->amountOf(player, "ssPVPStaminaNow") < cost) return pvpfight::noStamina(*world_, player);
        world_->changeAmount(player, "ssPVPStaminaNow", -cost);

        Json::Value reply(Json::objectValue);
        reply["success"] = "true";
        reply["errcode"] = 0;
        bool won = true;
        if (!holder) {
            reply["enemylist"] = Json::Value(Json::arrayValue);
            reply["mypartylist"] = party;
            reply["battlehistory"] = Json::Value(Json::arrayValue);
        } else {
            Json::Value theirs(Json::arrayValue);
            for (Json::Value member : holder->party) {
                member["slPlayerUniqueNumber"] = holder->player;
                member["wstrNickName"] = holder->nickName;
                member["slPVPExp"] = static_cast<Json::Int64>(holder->pvpExp);
                theirs.append(member);
            }
            won = pvpfight::fight(party, theirs, reply);
        }
        if (won) gates_[{defense->second, static_cast<int>(gate)}] = player;
        reply["win"] = won;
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
            const Json::Value stored = world_->answer("guild_info_base", player)["info"]["ssOrderBook"];
            it = books_.emplace(guild, stored.isIntegral() ? stored.asInt() : 0).first;
        }
        return it->second;
    }

    // mutex_ held.
    bool holdsAGate(int defense, int player) const {
        for (const auto& [gate, holder] : gates_)
            if (gate.first == defense && holder == player) return true;
        return false;
    }

    // The holder of the defending guild's gate: whoever took it, else the data's defender; none
    // for an empty gate (mutex_ held).
    std::optional<Holder> holderOf(const Json::Value& data, int defense, int gate) const {
        Holder holder;
        const auto taken = gates_.find({defense, gate});
        if (taken != gates_.end()) {
            holder.player = taken->second;
            holder.guild = world_->guildOf(holder.player);
            const Json::Value info = world_->answer("loadplayerinfo", holder.player)["userinfo"];
            holder.nickName = info["wstrNickName"].asString();
            holder.pvpExp = integerOf(info["slPVPExp"]);
            holder.party = pvpfight::deckOf(*world_, holder.player, 1);
            return holder;
        }
        const Json::Value& entry = data["defenders"][std::to_string(defense)][std::to_string(gate)];
        if (!entry.isObject() || integerOf(entry["slPlayerUniqueNumber"]) <= 0) return std::nullopt;
        holder.player = static_cast<int>(integerOf(entry["slPlayerUniqueNumber"]));
        holder.guild = defense;
        holder.nickName = entry["wstrNickName"].asString();
        holder.pvpExp = integerOf(entry["slPVPExp"]);
        if (entry["party"].isArray()) holder.party = entry["party"];
        return holder;
    }

    std::shared_ptr<GameWorld> world_;
    std::mutex mutex_;
    std::map<int, int> books_;
    // Each guild at war declared here: the guild whose castle the war is fought at.
    std::map<int, int> defending_;
    // (defending guild, gate) to the player who took it.
    std::map<std::pair<int, int>, int> gates_;
};

}  // namespace

void installGuildWarAttackScripts(GameServer& server, std::shared_ptr<GameWorld> world) {
    auto state = std::make_shared<WarState>(world);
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
