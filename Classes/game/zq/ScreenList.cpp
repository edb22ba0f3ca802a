#include "game/zq/ScreenList.h"

#include "game/zq/ui/home/ZQMainMiddleDialog.h"
#include "manager/MiddleDialogRegistry.h"

void installScreens() {
    // One line a screen, e.g.
    //   registry.install("ZQMainMiddleDialog", &ZQMainMiddleDialog::create);
    MiddleDialogRegistry& registry = MiddleDialogRegistry::instance();
    [[maybe_unused]] const bool home = registry.install("ZQMainMiddleDialog", &ZQMainMiddleDialog::create);
}
