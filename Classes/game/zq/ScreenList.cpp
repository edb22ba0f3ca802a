#include "game/zq/ScreenList.h"

#include "engine/Log.h"
#include "game/zq/ui/shop/ZQShopBuyRazideRadeMiddleDialog.h"
#include "manager/MiddleDialogRegistry.h"

namespace {

// A class no row names stays unbuilt; the log says so instead of the screen silently being the
// placeholder.
void install(MiddleDialogRegistry& registry, const char* className, MiddleDialogCreator create) {
    if (!registry.install(className, create))
        engine::Log::print(engine::LogLevel::Warn, "ScreenList", "no screen row names %s", className);
}

}  // namespace

void installScreens() {
    // One line a screen, e.g.
    //   install(registry, "ZQMainMiddleDialog", &ZQMainMiddleDialog::create);
    // Every screen not installed here is the placeholder.
    MiddleDialogRegistry& registry = MiddleDialogRegistry::instance();
    install(registry, "ZQShopBuyRazideRadeMiddleDialog", &ZQShopBuyRazideRadeMiddleDialog::create);
}
