#include "game/zq/ScreenList.h"

#include "game/zq/ui/team/ZQTeamCombineCardSelectMiddleDialog.h"
#include "game/zq/ui/team/ZQTeamCombineMiddleDialog.h"
#include "manager/MiddleDialogRegistry.h"

void installScreens() {
    // One line a screen, e.g.
    //   registry.install("ZQMainMiddleDialog", &ZQMainMiddleDialog::create);
    // No screen class is built yet: every screen is the placeholder.
    [[maybe_unused]] MiddleDialogRegistry& registry = MiddleDialogRegistry::instance();
    [[maybe_unused]] const bool combine = registry.install("ZQTeamCombineMiddleDialog", &ZQTeamCombineMiddleDialog::create);
    [[maybe_unused]] const bool combinePicker =
        registry.install("ZQTeamCombineCardSelectMiddleDialog", &ZQTeamCombineCardSelectMiddleDialog::create);
}
