#pragma once
// The shop's PVE stamina recovery ("SHOP_RECOVERPVEENERGY", screen 64): ShopRecoverEnergyMiddleDialog
// on the PVE pool, bought with "set_charge_energy" and counted on the top bar's counter 403.
// GL thread only.

#include "game/zq/ui/shop/ShopRecoverEnergyMiddleDialog.h"
#include "manager/MiddleDialogRegistry.h"

class ZQShopRecoverPvEEnergyMiddleDialog : public ShopRecoverEnergyMiddleDialog {
 public:
    static constexpr const char* kLayout = "ZQShop_RecoverPvEEnergyMiddleDialog.xml";

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQShopRecoverPvEEnergyMiddleDialog"; }

    void res_set_charge_pve_energy(CCHttpData* reply);

 private:
    explicit ZQShopRecoverPvEEnergyMiddleDialog(MiddleDialogArgs&& args);
    void send(const ZQUserCommonData& profile, short amount) override;
};
