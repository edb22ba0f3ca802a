/*
 * Supplies the shared item slot screen with the settings for material cards, and a factory that
 * builds the screen and hands it over; the base class does the rest.
 */
#include "game/zq/ui/team/ZQTeamSlotTreasureMiddleDialog.h"

#include "uicontrol/BakeCardRecords.h"

namespace {

const TeamItemSlotScreen::Kind kKind{_ST_BAKE_ITEMCARD::kMaterial, "strNotiTreasureMaterial", "X %d", false};

}  // namespace

ZQTeamSlotTreasureMiddleDialog::ZQTeamSlotTreasureMiddleDialog(MiddleDialogArgs&& args) : TeamItemSlotScreen(std::move(args), kKind) {}

DefaultDialog* ZQTeamSlotTreasureMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQTeamSlotTreasureMiddleDialog(std::move(args)));
}
