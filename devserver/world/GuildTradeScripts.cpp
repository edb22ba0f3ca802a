/*
 * Makes guild upgrades, card barters and guild exchange trades take effect by wrapping handlers
 * already registered on the server. The sample data behind the world's answers is not edited. What
 * was bought or spent is kept in one shared GuildTrade object and laid over the guild information
 * each time it is answered. Upgrades and trades check levels and goods against that overlaid
 * information, record the change, then drop the remembered answers of the guild's members. The
 * handlers to be wrapped must therefore be installed first.
 */
#include "devserver/world/GuildTradeScripts.h"

#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "devserver/world/WorldJson.h"
#include "devserver/world/WorldScripts.h"

namespace devserver {

namespace {

using worldjson::integerOf;
using worldjson::member;

constexpr const char* kGuildScript = "qap_guild.php";
constexpr const char* kShopScript = "qap_shop.php";
constexpr int kGuildList = 2;
constexpr int kBuffList = 3;

// The facility levels of "guild_info_base" by upgrade item (1 to 5).
const char* levelFieldOf(std::int64_t item) {
    switch (item) {
        case 1: return "ucGuildLevel";
        case 2: return "ucPoliticsLevel";
        case 3: return "ucMissionLevel";
        case 4: return "ucBarterLevel";
        case 5: return "ucCastleLevel";
        // An unknown item, such as 6, gives null, which upgrade() must test before using the name
        // as a key.
        default: return nullptr;
    }
}

// The war buff counts of "guild_info_base" by buff reward kind (82 to 84).
const char* buffFieldOf(std::int64_t kind) {
    switch (kind) {
        case 82: return "ucGuildBattleAttackBuffCount";
        case 83: return "ucGuildBattleDefenseBuffCount";
        case 84: return "ucGuildBattleAttackGoodsBuffCount";
        // Null means the reward is no war buff, so exchange() skips the running-buff check and
        // records no count.
        default: return nullptr;
    }
}

// A reply that is no object counts as refused too, so a wrapper passes it on instead of making the
// change.
bool refused(const Json::Value& reply) {
    return !reply.isObject() || reply["success"].asString() == "false";
}

// Success is "true" even when the code names a refusal: the outcome of an upgrade or trade is told
// by "slResult", with 1 for done.
Json::Value result(int code) {
    Json::Value reply(Json::objectValue);
    reply["success"] = "true";
    reply["slResult"] = code;
    return reply;
}

// What the commands changed, per guild and per player; read over the world's guild answer.
class GuildTrade {
 public:
    explicit GuildTrade(std::shared_ptr<GameWorld> world) : world_(std::move(world)) {}

    // The guild's information as answered now (info of "guild_info_base" with what changed).
    void overlay(int player, Json::Value& info) {
        // The info passed in must be fresh from the world, because spending is subtracted from it.
        // With 1000 goods and 300 spent it becomes 700; a second pass over the same object would
        // make it 400.
        std::lock_guard<std::mutex> lock(mutex_);
        const int guild = world_->guildOf(player);
        // Indexing creates an empty record for a guild without changes, which overrides no field
        // and subtracts 0 from the guild's goods.
        const Guild& changed = guilds_[guild];
        for (const auto& [field, level] : changed.levels) info[field] = level;
        for (const auto& [field, count] : changed.buffs) info[field] = count;
        info["slGuildGoodsNow"] = static_cast<Json::Int64>(integerOf(member(info, "slGuildGoodsNow")) - changed.goodsSpent);
        info["slPlayerGoodsNow"] =
            static_cast<Json::Int64>(integerOf(member(info, "slPlayerGoodsNow")) - playerGoodsSpent_[player]);
        // Remembered so that a following upgrade or trade is checked against the same figures the
        // player was shown.
        lastInfo_[player] = info;
    }

    Json::Value upgrade(const GameRequest& request) {
        const int player = playerOf(request);
        const std::int64_t item = request.integer("ucUpgradeItem", 0);
        const std::int64_t level = request.integer("ucUpgradeLevel", 0);
        const char* field = levelFieldOf(item);
        // Costs are looked up by item and then by level, both as decimal text: item 2 to level 4
        // reads costs["2"]["4"].
        const Json::Value cost =
            member(member(member(world_->answer("guild_upgrade_status", player), "costs"), std::to_string(item).c_str()),
                   std::to_string(level).c_str());
        // Must come before the lock below: infoOf() takes the same mutex, which is not recursive,
        // so calling it with the lock held would deadlock.
        const Json::Value info = infoOf(player);
        std::lock_guard<std::mutex> lock(mutex_);
        const int guild = world_->guildOf(player);
        if (world_->guildWarSide(guild) != 0) return result(guildtrade::kAtWar);
        // Levels rise one step at a time: from level 3 only a request for 4 passes. The null test
        // on the field stands first so that an unknown item never reaches the lookup by name.
        if (!field || cost.isNull() || integerOf(member(info, field)) + 1 != level) return result(guildtrade::kBadStep);
        if (integerOf(member(info, "slGuildGoodsNow")) < integerOf(cost)) return result(guildtrade::kGoodsShort);
        Guild& changed = guilds_[guild];
        // The level is stored as the new absolute value, while the cost is added to a running
        // total that overlay() subtracts.
        changed.levels[field] = static_cast<Json::Int64>(level);
        changed.goodsSpent += integerOf(cost);
        refreshLastInfo(guild);
        return result(1);
    }

    Json::Value barter(const GameRequest& request) {
        const int player = playerOf(request);
        // A missing type becomes "-1" and is looked up like any other kind; a kind without a card
        // is refused before anything is granted.
        const std::string kind = std::to_string(request.integer("ucGachaType", -1));
        const Json::Value card =
            member(member(world_->answer("guild_barter_avatar", player), "cards"), kind.c_str());
        if (card.isNull()) return GameServer::error(guildtrade::kBadStep);
        const std::optional<std::int64_t> unique = world_->grantCard(player, integerOf(card));
        if (!unique) return GameServer::error(guildtrade::kBadStep);
        Json::Value reply(Json::objectValue);
        reply["success"] = "true";
        reply["errcode"] = 0;
        Json::Value avatar(Json::objectValue);
        // Sent as decimal text, since a 64-bit number may not survive a client that reads JSON
        // numbers as doubles.
        avatar["sl64AvatarUniqueNumber"] = std::to_string(*unique);
        avatar["slAvatarXmlUnique"] = static_cast<Json::Int64>(integerOf(card));
        avatar["slAvatarExp"] = 0;
        reply["avatar"] = avatar;
        return reply;
    }

    // The list's rows with when this guild's player made each trade.
    void markMade(int player, std::int64_t type, Json::Value& rows) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (Json::Value& row : rows) {
            // The key has to match the one exchange() writes: player, list type and row number.
            // Rows without a recorded trade keep the date they came with.
            auto made = made_.find({player, type, integerOf(member(row, "slUniqueNumber"))});
            if (made != made_.end()) row["dtDate"] = GameWorld::timeText(made->second);
        }
    }

    Json::Value exchange(const GameRequest& request) {
        const int player = playerOf(request);
        const std::int64_t type = request.integer("ucExchangeType");
        const std::int64_t unique = request.integer("slUniqueNumber");
        Json::Value trade;
        const Json::Value rows = world_->answer("get_exchange_list", player)["rowsByType"][std::to_string(type)];
        for (const Json::Value& row : rows)
            if (integerOf(member(row, "slUniqueNumber")) == unique) trade = row;
        // No row of this list carries the requested number.
        if (trade.isNull()) return result(10710);
        const std::int64_t kind = integerOf(member(trade, "ucMaterial1_Type"));
        // The price is count times parameter: a count of 2 with a parameter of 500 costs 1000.
        const std::int64_t price =
            integerOf(member(trade, "ssMaterial1_Count")) * integerOf(member(trade, "slMaterial1_Param"));
        const std::int64_t reward = integerOf(member(trade, "ucReward_Type"));
        // Read before locking for the same reason as in upgrade().
        const Json::Value info = infoOf(player);
        std::lock_guard<std::mutex> lock(mutex_);
        const int guild = world_->guildOf(player);
        if (guild == 0) return GameServer::error(GameWorld::kGuildMembership);
        if (type == kBuffList && world_->guildWarSide(guild) != 0) return result(guildtrade::kAtWar);
        const char* buff = buffFieldOf(reward);
        Guild& changed = guilds_[guild];
        // The info was read before the lock, so the recorded buffs are checked as well; another
        // member's trade may have started the buff in between.
        if (buff && (integerOf(member(info, buff)) != 0 || changed.buffs.count(buff)))
            return result(guildtrade::kBuffRunning);
        // A negative price would pass the balance checks below and add goods instead of taking
        // them.
        if (price < 0) return result(guildtrade::kGoodsShort);
        // Payment is the last step that can refuse. Kind 12 draws on the player's own goods, 13 on
        // the guild's, and 0 on the player's "slSoulCount" in the world. The first two only raise
        // a spent total; the last changes the world's amount directly. An unknown kind is refused,
        // so nothing is given unpaid.
        switch (kind) {
            case 12:
                if (integerOf(member(info, "slPlayerGoodsNow")) < price) return result(guildtrade::kGoodsShort);
                playerGoodsSpent_[player] += price;
                break;
            case 13:
                if (integerOf(member(info, "slGuildGoodsNow")) < price) return result(guildtrade::kGoodsShort);
                changed.goodsSpent += price;
                break;
            case 0:
                if (!world_->changeAmount(player, "slSoulCount", -price)) return result(guildtrade::kGoodsShort);
                break;
            default:
                return result(guildtrade::kGoodsShort);
        }
        if (buff) changed.buffs[buff] = 1;
        // A repeated trade overwrites the time, so the list shows the latest one.
        made_[{player, type, unique}] = world_->worldTime();
        refreshLastInfo(guild);
        Json::Value reply = result(1);
        Json::Value entry(Json::objectValue);
        entry["ucRewardType"] = static_cast<Json::Int64>(reward);
        entry["slParam"] = static_cast<Json::Int64>(integerOf(member(trade, "slReward_Param")));
        entry["ssCount"] = static_cast<Json::Int64>(integerOf(member(trade, "ssReward_Count")));
        reply["Reward"].append(entry);
        reply["slGiftNotReceiveCounter"] = 0;
        return reply;
    }

 private:
    // Levels and buff counts replace the fields of the same name in the guild's information,
    // whereas goodsSpent is a difference taken from the world's figure.
    struct Guild {
        std::map<std::string, Json::Int64> levels;
        std::map<std::string, Json::Int64> buffs;
        std::int64_t goodsSpent = 0;
    };

    // The members' last answers of guild no longer hold: the next look reads the world's again.
    void refreshLastInfo(int guild) {
        // The caller must hold mutex_. All members are dropped, not just the buyer, because they
        // share the guild's goods and levels. erase() returns the next entry, which keeps the loop
        // valid while removing.
        for (auto it = lastInfo_.begin(); it != lastInfo_.end();)
            it = world_->guildOf(it->first) == guild ? lastInfo_.erase(it) : std::next(it);
    }

    // The guild's information as last answered to the player (or the world's, with the changes).
    Json::Value infoOf(int player) {
        {
            // The lock ends with this block, because overlay() below locks the mutex again.
            std::lock_guard<std::mutex> lock(mutex_);
            auto last = lastInfo_.find(player);
            if (last != lastInfo_.end()) return last->second;
        }
        Json::Value info = member(world_->answer("guild_info_base", player), "info");
        if (!info.isObject()) info = Json::Value(Json::objectValue);
        overlay(player, info);
        return info;
    }

    std::shared_ptr<GameWorld> world_;
    // Guards the four maps below, which requests of different players share.
    std::mutex mutex_;
    std::map<int, Guild> guilds_;
    // Kept by player rather than in Guild, since these goods are the member's own.
    std::map<int, std::int64_t> playerGoodsSpent_;
    std::map<int, Json::Value> lastInfo_;
    std::map<std::tuple<int, std::int64_t, std::int64_t>, std::time_t> made_;
};

}  // namespace

void installGuildTradeScripts(GameServer& server, std::shared_ptr<GameWorld> world) {
    auto trade = std::make_shared<GuildTrade>(world);
    // Each wrapper holds a copy of the earlier handler and calls it from the new one. Where no
    // handler was registered, the command is left alone.
    if (std::optional<CommandHandler> base = server.handler(kGuildScript, "guild_info_base"))
        server.on(kGuildScript, "guild_info_base", [trade, base = *base](const GameRequest& request) {
            Json::Value reply = base(request);
            if (reply.isObject() && reply["info"].isObject()) trade->overlay(playerOf(request), reply["info"]);
            return reply;
        });
    if (std::optional<CommandHandler> base = server.handler(kGuildScript, "guild_upgrade_status"))
        server.on(kGuildScript, "guild_upgrade_status", [trade, base = *base](const GameRequest& request) {
            // The earlier handler runs first for its checks, and its refusal is returned
            // unchanged. Its successful reply is dropped in favour of the one from upgrade().
            const Json::Value checked = base(request);
            return refused(checked) ? checked : trade->upgrade(request);
        });
    if (std::optional<CommandHandler> base = server.handler(kGuildScript, "guild_barter_avatar"))
        server.on(kGuildScript, "guild_barter_avatar", [trade, base = *base](const GameRequest& request) {
            const Json::Value checked = base(request);
            return refused(checked) ? checked : trade->barter(request);
        });
    if (std::optional<CommandHandler> base = server.handler(kShopScript, "get_exchange_list"))
        server.on(kShopScript, "get_exchange_list", [trade, base = *base](const GameRequest& request) {
            Json::Value reply = base(request);
            const std::int64_t type = request.integer("ucExchangeType");
            // Only these two lists get dates, as exchange() records trades for no other type.
            if ((type == kGuildList || type == kBuffList) && reply["rows"].isArray())
                trade->markMade(playerOf(request), type, reply["rows"]);
            return reply;
        });
    if (std::optional<CommandHandler> base = server.handler(kShopScript, "exchange_items"))
        server.on(kShopScript, "exchange_items", [trade, world, base = *base](const GameRequest& request) {
            const std::int64_t type = request.integer("ucExchangeType");
            if (type != kGuildList && type != kBuffList) return base(request);
            // The earlier handler is bypassed for the guild lists, so the session key check has to
            // be applied here; other types went to it above.
            return withKey(world, [trade](const GameRequest& checked) { return trade->exchange(checked); })(request);
        });
}

}  // namespace devserver
