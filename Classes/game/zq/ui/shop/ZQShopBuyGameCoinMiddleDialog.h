#pragma once
// The shop's game money ("SHOP_BUYGAMECOIN", screen 62): the "gamemoney" offers
// (ShopOfferMiddleDialog), bought with "buy_gamemoney_soulstar".
//
// The reply goes the whole ladder, maintenance included, and every refusal shows "ErrorCode" with
// its code, 0 included. A success sets both balances to the reply's figures as given ("slSoulCount"
// the soul stars, "slGameMoney" the game money: the server's count, never one worked out here),
// and the top bar's counters 401 and 402 count from the old balances to them in 0.3 s; no popup.
// Trace: "shop_money_bought" (premium, money, before each). GL thread only.

#include "game/zq/ui/shop/ShopOfferMiddleDialog.h"
#include "manager/MiddleDialogRegistry.h"

class ZQShopBuyGameCoinMiddleDialog : public ShopOfferMiddleDialog {
 public:
    static constexpr const char* kLayout = "ZQShop_BuyGameCoinMiddleDialog.xml";

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQShopBuyGameCoinMiddleDialog"; }

    void res_buy_gamemoney_soulstar(CCHttpData* reply);

 private:
    explicit ZQShopBuyGameCoinMiddleDialog(MiddleDialogArgs&& args);
    void send(const ZQUserCommonData& profile) override;
};
