#include "game/zq/ScreenList.h"

#include "game/zq/ui/campaign/ZQBattleStartMiddleDialog.h"
#include "manager/MiddleDialogRegistry.h"

void installScreens() {
    // One line a screen, e.g.
    //   registry.install("ZQMainMiddleDialog", &ZQMainMiddleDialog::create);
    MiddleDialogRegistry& registry = MiddleDialogRegistry::instance();
    (void)registry.install("ZQBattleStartMiddleDialog", &ZQBattleStartMiddleDialog::create);
}
