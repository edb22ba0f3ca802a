#pragma once
// The shop exchange house's card choice ("SHOP_EXCHANGEHOUSE_CARDSELECT", screen 72): the
// shared card choice (ExchangeCardSelectScreen) on exchange list 1, back to the exchange house.
// GL thread only.

#include "game/zq/ui/shop/ExchangeCardSelectScreen.h"
#include "manager/MiddleDialogRegistry.h"

class ZQShopExchangeCardSelectMiddleDialog : public ExchangeCardSelectScreen {
 public:
    static constexpr const char* kLayout = "ZQShop_ExchangeCardSelectMiddleDialog.xml";
    static constexpr int kGuide = 572;

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQShopExchangeCardSelectMiddleDialog"; }

 private:
    explicit ZQShopExchangeCardSelectMiddleDialog(MiddleDialogArgs&& args);
};
