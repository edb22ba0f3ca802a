#pragma once
// The development game server's paid stamina recovery (qap_shop.php), which charges the player's
// kept soul stars and adds to the kept stamina (PlayerHoldings):
//
//   - "set_charge_energy": "ssRecoverEnergy" points of PVE stamina ("ssStaminaNow");
//   - "pvp_set_charge_energy": the same of PVP stamina ("ssPVPStaminaNow").
//
// A point costs the price of paid action kPriceAction of the world's "get_raziderade_needs"
// answer (the price the client shows). A count below 1, or above the points the pool misses,
// answers errcode kBadField; a balance below the price answers kNotEnough; nothing changes then.
// Otherwise the answer is the world's answer of the command with "success" "true",
// "slUseSoulStar" (the soul stars taken), "slChargeStamina" (the points added) and the full-charge
// amounts of the player info answer ("slPVEStaminaChargeMax", "slPVPStaminaChargeMax") when it
// has them. Each command passes the identity check with the session's key (withKey).
// Thread-safe.

#include <memory>

#include "devserver/GameServer.h"
#include "devserver/world/GameWorld.h"

namespace devserver {

struct StaminaCodes {
    // The recovery costs more soul stars than the player has.
    static constexpr int kNotEnough = 11017;
    // The paid action whose price is one recovered point.
    static constexpr int kPriceAction = 5;
};

void installStaminaScripts(GameServer& server, std::shared_ptr<GameWorld> world);

}  // namespace devserver
