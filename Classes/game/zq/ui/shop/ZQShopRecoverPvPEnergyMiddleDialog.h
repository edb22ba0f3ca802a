#pragma once
// The shop's PVP stamina recovery ("SHOP_RECOVERPVPENERGY", screen 65): ShopRecoverEnergyMiddleDialog
// on the PVP pool, bought with "pvp_set_charge_energy" and counted on the top bar's counter 404.
// GL thread only.

#include "game/zq/ui/shop/ShopRecoverEnergyMiddleDialog.h"
#include "manager/MiddleDialogRegistry.h"

class ZQShopRecoverPvPEnergyMiddleDialog : public ShopRecoverEnergyMiddleDialog {
 public:
    static constexpr const char* kLayout = "ZQShop_RecoverPvPEnergyMiddleDialog.xml";

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQShopRecoverPvPEnergyMiddleDialog"; }

    void res_set_charge_pvp_energy(CCHttpData* reply);

 private:
    explicit ZQShopRecoverPvPEnergyMiddleDialog(MiddleDialogArgs&& args);
    void send(const ZQUserCommonData& profile, short amount) override;
};
