/*
 * Binds the shared recovery screen to the PVP pool through kPool, leaving this class the sending
 * and receiving of one request. The reply to send arrives at res_set_charge_pvp_energy, which
 * forwards it to the base's answer.
 */
#include "game/zq/ui/shop/ZQShopRecoverPvPEnergyMiddleDialog.h"

#include <utility>

#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/shop/ShopScreen.h"
#include "manager/NetworkManager.h"
#include "network/CCAsyncHttp.h"

namespace {

// Filled by position, like any aggregate: the leading false, the command, the text keys and the
// counter must stay in the order of Pool's fields. It has static lifetime, so it is valid for as
// long as a dialog may use it.
constexpr ShopRecoverEnergyMiddleDialog::Pool kPool{false,
                                                    "pvp",
                                                    "pvp_set_charge_energy",
                                                    "strNotiRecoverPVP",
                                                    "ShopRecoverPVP",
                                                    "shopRecoverPvpError",
                                                    "shopRecoverPvpResult",
                                                    404};

}  // namespace

ZQShopRecoverPvPEnergyMiddleDialog::ZQShopRecoverPvPEnergyMiddleDialog(MiddleDialogArgs&& args)
    : ShopRecoverEnergyMiddleDialog(std::move(args), kPool) {}

DefaultDialog* ZQShopRecoverPvPEnergyMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQShopRecoverPvPEnergyMiddleDialog(std::move(args)));
}

void ZQShopRecoverPvPEnergyMiddleDialog::send(const ZQUserCommonData& profile, short amount) {
    NetworkManager::getNetworkManager()->req_pvp_set_charge_energy(
        this, httpreply_selector(ZQShopRecoverPvPEnergyMiddleDialog::res_set_charge_pvp_energy), profile.GetPlayerUniqueNumber(),
        profile.GetSecurityKey(), amount, 0);
}

// The typed target for the request's selector; it adds nothing of its own, so a change in how
// replies are handled belongs in answer.
void ZQShopRecoverPvPEnergyMiddleDialog::res_set_charge_pvp_energy(CCHttpData* reply) {
    answer(reply);
}
