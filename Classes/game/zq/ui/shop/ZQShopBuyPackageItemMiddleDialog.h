#pragma once
// The package items ("SHOP_BUYPAKAGEITEM", screen 70): bundles sold for soul stars one after the
// other, each once. Fed the body of the price list reply, the packages are its "aProbilityList"
// entries of "PACKAGE_SOULSTAR" (with "ucType" and "slNeedPoint"), in order; a body that is not a
// JSON object goes to the debug report and leaves the list empty. Row r shows
// "ZQ/<Locale>/Image/ZQ_Package_<r + 1>.png", its price (300) and, with p the player's purchased
// package, the buy button 105 on row p + 1 alone and the bought mark 201 on rows up to p.
//
// Row 0 is refused while the soul stars bought so far ("slSumPurchasedCash") are below the
// purchase condition ("slBuyPackageItemCondition"); a confirmed buy (106) is refused before it is
// sent when the balance is below the price (its yes, 108, leads to the purchase screen). The
// answer of "buy_package_soulstar" goes the ladder without the maintenance test: 13042 with the
// server's balance takes it (back to the shop menu, 107); success lowers the balance by
// "ssUsedSoulStar", moves p on and the buy button to the next row.
//
// Trace: "package_list" (packages, purchased, sum, condition), "package_buy" (row, price, sent),
// "package_bought" (purchased, premium). GL thread only.

#include <string>
#include <vector>

#include <json/value.h>

#include "game/zq/data/GambleRecords.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;

class ZQShopBuyPackageItemMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr const char* kLayout = "ZQShop_BuyPakageItemMiddleDialog.xml";

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQShopBuyPackageItemMiddleDialog"; }

    // The packages of a price list reply, in order.
    static std::vector<_ST_GAMBLE_INFO> packagesOf(const Json::Value& reply);

    void updateData(const std::string& parameter) override;
    void menuCallback(engine::Ref* sender) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int number) override;
    void menuPopupCallback(engine::Ref* sender);
    void res_buy_package_soulstar(CCHttpData* reply);

    const std::vector<_ST_GAMBLE_INFO>& packages() const { return m_vecPackages; }

 private:
    explicit ZQShopBuyPackageItemMiddleDialog(MiddleDialogArgs&& args);
    engine::Node* popupParent();
    void choose(int row);
    void buy();
    void redrawList();

    std::vector<_ST_GAMBLE_INFO> m_vecPackages;
    int m_nPurchaseSum = 0;
    int m_nPurchaseCondition = 0;
    int m_nChosen = 0;
    bool m_bWaiting = false;
};
