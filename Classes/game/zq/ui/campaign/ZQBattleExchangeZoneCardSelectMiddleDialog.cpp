/*
 * Sets up the shared card choice for the exchange zone: the constructor hands
 * ExchangeCardSelectScreen the zone's exchange list and the map list's layout, and create passes
 * the new screen on through handOverMiddleDialog.
 */
#include "game/zq/ui/campaign/ZQBattleExchangeZoneCardSelectMiddleDialog.h"

#include "game/zq/ui/campaign/ZQBattleExchangeZoneMiddleDialog.h"
#include "game/zq/ui/shop/ShopScreen.h"

ZQBattleExchangeZoneCardSelectMiddleDialog::ZQBattleExchangeZoneCardSelectMiddleDialog(MiddleDialogArgs&& args)
    : ExchangeCardSelectScreen(std::move(args), nsExchangeHouse::kExchangeZone, ZQBattleExchangeZoneMiddleDialog::kLayout,
                               0) {}

DefaultDialog* ZQBattleExchangeZoneCardSelectMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQBattleExchangeZoneCardSelectMiddleDialog(std::move(args)));
}
