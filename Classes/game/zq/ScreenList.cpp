#include "game/zq/ScreenList.h"

#include "game/zq/ui/campaign/ZQBattleDailyMission1On1MiddleDialog.h"
#include "game/zq/ui/campaign/ZQBattleDailyMission3TryMiddleDialog.h"
#include "game/zq/ui/campaign/ZQBattleDailyMissionAttendMiddleDialog.h"
#include "game/zq/ui/campaign/ZQBattleDailyMissionMiddleDialog.h"
#include "game/zq/ui/campaign/ZQBattleDailyMissionRankNClearMiddleDialog.h"
#include "game/zq/ui/campaign/ZQBattleDailyMissionTodayMiddleDialog.h"
#include "manager/MiddleDialogRegistry.h"

void installScreens() {
    // One line a screen, e.g.
    //   registry.install("ZQMainMiddleDialog", &ZQMainMiddleDialog::create);
    // No screen class is built yet: every screen is the placeholder.
    [[maybe_unused]] MiddleDialogRegistry& registry = MiddleDialogRegistry::instance();
    static_cast<void>(registry.install("ZQBattleDailyMissionMiddleDialog", &ZQBattleDailyMissionMiddleDialog::create));
    static_cast<void>(
        registry.install("ZQBattleDailyMissionTodayMiddleDialog", &ZQBattleDailyMissionTodayMiddleDialog::create));
    static_cast<void>(
        registry.install("ZQBattleDailyMission1On1MiddleDialog", &ZQBattleDailyMission1On1MiddleDialog::create));
    static_cast<void>(
        registry.install("ZQBattleDailyMission3TryMiddleDialog", &ZQBattleDailyMission3TryMiddleDialog::create));
    static_cast<void>(
        registry.install("ZQBattleDailyMissionAttendMiddleDialog", &ZQBattleDailyMissionAttendMiddleDialog::create));
    static_cast<void>(registry.install("ZQBattleDailyMissionRankNClearMiddleDialog",
                                       &ZQBattleDailyMissionRankNClearMiddleDialog::create));
}
