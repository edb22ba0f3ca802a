#include "game/zq/ScreenList.h"

#include "manager/MiddleDialogRegistry.h"

void installScreens() {
    // One line a screen, e.g.
    //   registry.install("ZQMainMiddleDialog", &ZQMainMiddleDialog::create);
    // No screen class is built yet: every screen is the placeholder.
    [[maybe_unused]] MiddleDialogRegistry& registry = MiddleDialogRegistry::instance();
}
