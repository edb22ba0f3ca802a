/*
 * Binds the shared recovery screen to the PVE pool: the base class receives kPool, and this class
 * adds only the request and the entry point for its reply. send names this object as the receiver,
 * and the reply passes through res_set_charge_pve_energy to the base's answer.
 */
#include "game/zq/ui/shop/ZQShopRecoverPvEEnergyMiddleDialog.h"

#include <utility>

#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/shop/ShopScreen.h"
#include "manager/NetworkManager.h"
#include "network/CCAsyncHttp.h"

namespace {

// The values fill Pool's fields by position, so a change in the order of those fields must be
// repeated here. Being a namespace constant, it outlives every dialog built on it.
constexpr ShopRecoverEnergyMiddleDialog::Pool kPool{true,
                                                    "pve",
                                                    "set_charge_energy",
                                                    "strNotiRecoverPVE",
                                                    "ShopRecoverPVE",
                                                    "shopRecoverPveError",
                                                    "shopRecoverPveResult",
                                                    403};

}  // namespace

ZQShopRecoverPvEEnergyMiddleDialog::ZQShopRecoverPvEEnergyMiddleDialog(MiddleDialogArgs&& args)
    : ShopRecoverEnergyMiddleDialog(std::move(args), kPool) {}

DefaultDialog* ZQShopRecoverPvEEnergyMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQShopRecoverPvEEnergyMiddleDialog(std::move(args)));
}

void ZQShopRecoverPvEEnergyMiddleDialog::send(const ZQUserCommonData& profile, short amount) {
    NetworkManager::getNetworkManager()->req_set_charge_energy(
        this, httpreply_selector(ZQShopRecoverPvEEnergyMiddleDialog::res_set_charge_pve_energy), profile.GetPlayerUniqueNumber(),
        profile.GetSecurityKey(), amount, 0);
}

// Exists because the request needs a member of this class as its selector; the judging of the
// reply is left to answer.
void ZQShopRecoverPvEEnergyMiddleDialog::res_set_charge_pve_energy(CCHttpData* reply) {
    answer(reply);
}
