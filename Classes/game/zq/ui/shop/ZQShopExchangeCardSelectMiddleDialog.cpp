/*
 * Sets up the shared card choice screen for the exchange house: the constructor passes it the
 * list, the exchange house layout and the guide number, and create hands the finished screen over.
 */
#include "game/zq/ui/shop/ZQShopExchangeCardSelectMiddleDialog.h"

#include "game/zq/ui/shop/ShopScreen.h"
#include "game/zq/ui/shop/ZQShopExchangeHouseMiddleDialog.h"

ZQShopExchangeCardSelectMiddleDialog::ZQShopExchangeCardSelectMiddleDialog(MiddleDialogArgs&& args)
    : ExchangeCardSelectScreen(std::move(args), nsExchangeHouse::kExchangeHouse,
                               ZQShopExchangeHouseMiddleDialog::kLayout, kGuide) {}

DefaultDialog* ZQShopExchangeCardSelectMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQShopExchangeCardSelectMiddleDialog(std::move(args)));
}
