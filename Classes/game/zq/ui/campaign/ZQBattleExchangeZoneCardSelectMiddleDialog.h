#pragma once
// An exchange zone's card choice ("BATTLE_EXCHANGE_ZONE_CARDSELECT"): the shared card choice
// (ExchangeCardSelectScreen) on exchange list 4, back to the zone's map list. GL thread only.

#include "game/zq/ui/shop/ExchangeCardSelectScreen.h"
#include "manager/MiddleDialogRegistry.h"

class ZQBattleExchangeZoneCardSelectMiddleDialog : public ExchangeCardSelectScreen {
 public:
    static constexpr const char* kLayout = "ZQBattle_ExchangeZoneCardSelectMiddleDialog.xml";

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQBattleExchangeZoneCardSelectMiddleDialog"; }

 private:
    explicit ZQBattleExchangeZoneCardSelectMiddleDialog(MiddleDialogArgs&& args);
};
