/*
 * Sells stamina points for the kept balance, with one routine serving both pools. The Pool handed
 * to charge() names the command and the two amounts to work on, and the price comes from the
 * world's answer at each request. The balance is charged before the stamina is added, so a refused
 * charge leaves both untouched.
 */
#include "devserver/world/StaminaScripts.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include <json/value.h>

#include "devserver/world/WorldScripts.h"

namespace devserver {

namespace {

constexpr const char* kBalanceField = "slSoulCount";

struct Pool {
    const char* cmd;
    const char* nowField;
    const char* maxField;
};
constexpr Pool kPvePool{"set_charge_energy", "ssStaminaNow", "ssStaminaMax"};
constexpr Pool kPvpPool{"pvp_set_charge_energy", "ssPVPStaminaNow", "ssPVPStaminaMax"};

// The first row with the wanted ID decides. Without such a row, or with a price that is not
// integral, the result is 0.
std::int64_t pointPrice(const GameWorld& world, int player) {
    const Json::Value needs = world.answer("get_raziderade_needs", player);
    const Json::Value& rows = needs["raziderade_needs"];
    for (Json::ArrayIndex i = 0; rows.isArray() && i < rows.size(); ++i) {
        const Json::Value& row = rows[i];
        if (!row.isObject() || !row["ID"].isIntegral() || row["ID"].asInt64() != StaminaCodes::kPriceAction) continue;
        return row["slNeedPoint"].isIntegral() ? row["slNeedPoint"].asInt64() : 0;
    }
    return 0;
}

class StaminaShop {
 public:
    explicit StaminaShop(std::shared_ptr<GameWorld> world) : world_(std::move(world)) {}

    Json::Value charge(const Pool& pool, const GameRequest& request) {
        const int player = playerOf(request);
        const std::int64_t count = request.integer("ssRecoverEnergy", 0);
        const std::int64_t price = pointPrice(*world_, player) * count;
        // One recovery is checked and charged at a time, so two cannot both pass the checks.
        std::lock_guard<std::mutex> lock(mutex_);
        // With a maximum of 100 and 70 left, 30 points are missing: a count of 30 passes and 31 is
        // refused. A pool at or above its maximum refuses every count.
        const std::int64_t missing = world_->amountOf(player, pool.maxField) - world_->amountOf(player, pool.nowField);
        if (count < 1 || count > missing) return GameServer::error(GameWorld::kBadField);
        if (!world_->changeAmount(player, kBalanceField, -price)) return GameServer::error(StaminaCodes::kNotEnough);
        world_->changeAmount(player, pool.nowField, count);

        Json::Value reply = world_->answer(pool.cmd, player);
        reply["success"] = "true";
        reply["errcode"] = 0;
        reply["slUseSoulStar"] = static_cast<Json::Int64>(price);
        reply["slChargeStamina"] = static_cast<Json::Int64>(count);
        const Json::Value info = world_->answer("loadplayerinfo", player);
        for (const char* field : {"slPVEStaminaChargeMax", "slPVPStaminaChargeMax"})
            if (info[field].isIntegral()) reply[field] = info[field];
        return reply;
    }

 private:
    std::shared_ptr<GameWorld> world_;
    // One mutex for both pools, because both spend the same balance.
    std::mutex mutex_;
};

}  // namespace

void installStaminaScripts(GameServer& server, std::shared_ptr<GameWorld> world) {
    auto shop = std::make_shared<StaminaShop>(world);
    // The handlers keep the pointer, not a copy, which works because both pools are constants that
    // live as long as the program.
    for (const Pool* pool : {&kPvePool, &kPvpPool})
        server.on("qap_shop.php", pool->cmd, withKey(world, [shop, pool](const GameRequest& request) {
                      return shop->charge(*pool, request);
                  }));
}

}  // namespace devserver
