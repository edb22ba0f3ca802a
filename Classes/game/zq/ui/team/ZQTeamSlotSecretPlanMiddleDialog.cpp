/*
 * Sets up the shared TeamItemSlotScreen for strategy cards: what is particular to this inventory
 * is the kKind record given to the base constructor, and the behaviour is inherited.
 */
#include "game/zq/ui/team/ZQTeamSlotSecretPlanMiddleDialog.h"

#include "uicontrol/BakeCardRecords.h"

namespace {

const TeamItemSlotScreen::Kind kKind{_ST_BAKE_ITEMCARD::kStrategy, "strNotiSecretCardSlot", "x%d", true};

}  // namespace

ZQTeamSlotSecretPlanMiddleDialog::ZQTeamSlotSecretPlanMiddleDialog(MiddleDialogArgs&& args) : TeamItemSlotScreen(std::move(args), kKind) {}

DefaultDialog* ZQTeamSlotSecretPlanMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQTeamSlotSecretPlanMiddleDialog(std::move(args)));
}
