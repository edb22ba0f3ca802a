#include "game/zq/ScreenList.h"

#include "game/zq/ui/team/ZQTeamMiddleDialog.h"
#include "game/zq/ui/team/ZQTeamUnitOrganizationCardSelectMiddleDialog.h"
#include "game/zq/ui/team/ZQTeamUnitOrganizationMiddleDialog.h"
#include "game/zq/ui/team/ZQTutorialSelelctAvatarMiddleDialog.h"
#include "game/zq/ui/team/ZQTutorialTeamNamingMiddleDialog.h"
#include "manager/MiddleDialogRegistry.h"

void installScreens() {
    // One line a screen (every class named here has a row in the table, so none is refused).
    MiddleDialogRegistry& registry = MiddleDialogRegistry::instance();
    static_cast<void>(registry.install("ZQTeamMiddleDialog", &ZQTeamMiddleDialog::create));
    static_cast<void>(registry.install("ZQTeamUnitOrganizationMiddleDialog", &ZQTeamUnitOrganizationMiddleDialog::create));
    static_cast<void>(registry.install("ZQTeamUnitOrganizationCardSelectMiddleDialog",
                                       &ZQTeamUnitOrganizationCardSelectMiddleDialog::create));
    static_cast<void>(registry.install("ZQTutorialSelelctAvatarMiddleDialog", &ZQTutorialSelelctAvatarMiddleDialog::create));
    static_cast<void>(registry.install("ZQTutorialTeamNamingMiddleDialog", &ZQTutorialTeamNamingMiddleDialog::create));
}
