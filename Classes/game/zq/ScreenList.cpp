#include "game/zq/ScreenList.h"

#include "engine/Log.h"
#include "game/zq/ui/campaign/ZQBattleDailyMission1On1MiddleDialog.h"
#include "game/zq/ui/campaign/ZQBattleDailyMission3TryMiddleDialog.h"
#include "game/zq/ui/campaign/ZQBattleDailyMissionAttendMiddleDialog.h"
#include "game/zq/ui/campaign/ZQBattleDailyMissionMiddleDialog.h"
#include "game/zq/ui/campaign/ZQBattleDailyMissionRankNClearMiddleDialog.h"
#include "game/zq/ui/campaign/ZQBattleDailyMissionTodayMiddleDialog.h"
#include "game/zq/ui/campaign/ZQBattleStartMiddleDialog.h"
#include "game/zq/ui/campaign/ZQBattleZoneMiddleDialog.h"
#include "game/zq/ui/home/ZQMainMiddleDialog.h"
#include "game/zq/ui/pvp/ZQPVPSingleCombatEnemyListMiddleDialog.h"
#include "game/zq/ui/shop/ZQShopBuyGameCoinMiddleDialog.h"
#include "game/zq/ui/shop/ZQShopBuyRazideRadeMiddleDialog.h"
#include "game/zq/ui/shop/ZQShopExpansionSlotMiddleDialog.h"
#include "game/zq/ui/shop/ZQShopRecoverListMiddleDialog.h"
#include "game/zq/ui/shop/ZQShopRecoverPvEEnergyMiddleDialog.h"
#include "game/zq/ui/shop/ZQShopRecoverPvPEnergyMiddleDialog.h"
#include "game/zq/ui/shop/ZQShopSerialNumberMiddleDialog.h"
#include "game/zq/ui/social/ZQSocialFriendListMiddleDialog.h"
#include "game/zq/ui/social/ZQSocialMiddleDialog.h"
#include "game/zq/ui/social/ZQSocialSendMessageMiddleDialog.h"
#include "game/zq/ui/team/ZQTeamCombineCardSelectMiddleDialog.h"
#include "game/zq/ui/team/ZQTeamCombineMiddleDialog.h"
#include "game/zq/ui/team/ZQTeamMiddleDialog.h"
#include "game/zq/ui/team/ZQTeamUnitOrganizationCardSelectMiddleDialog.h"
#include "game/zq/ui/team/ZQTeamUnitOrganizationMiddleDialog.h"
#include "game/zq/ui/team/ZQTutorialSelelctAvatarMiddleDialog.h"
#include "game/zq/ui/team/ZQTutorialTeamNamingMiddleDialog.h"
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
    // One line a screen; every screen not installed here is the placeholder.
    MiddleDialogRegistry& registry = MiddleDialogRegistry::instance();
    // Home.
    install(registry, "ZQMainMiddleDialog", &ZQMainMiddleDialog::create);
    // Campaign.
    install(registry, "ZQBattleStartMiddleDialog", &ZQBattleStartMiddleDialog::create);
    install(registry, "ZQBattleDailyMissionMiddleDialog", &ZQBattleDailyMissionMiddleDialog::create);
    install(registry, "ZQBattleDailyMissionTodayMiddleDialog", &ZQBattleDailyMissionTodayMiddleDialog::create);
    install(registry, "ZQBattleDailyMission1On1MiddleDialog", &ZQBattleDailyMission1On1MiddleDialog::create);
    install(registry, "ZQBattleDailyMission3TryMiddleDialog", &ZQBattleDailyMission3TryMiddleDialog::create);
    install(registry, "ZQBattleDailyMissionAttendMiddleDialog", &ZQBattleDailyMissionAttendMiddleDialog::create);
    install(registry, "ZQBattleDailyMissionRankNClearMiddleDialog", &ZQBattleDailyMissionRankNClearMiddleDialog::create);
    install(registry, "ZQBattleZoneMiddleDialog", &ZQBattleZoneMiddleDialog::create);
    // Shop.
    install(registry, "ZQShopBuyRazideRadeMiddleDialog", &ZQShopBuyRazideRadeMiddleDialog::create);
    install(registry, "ZQShopBuyGameCoinMiddleDialog", &ZQShopBuyGameCoinMiddleDialog::create);
    install(registry, "ZQShopExpansionSlotMiddleDialog", &ZQShopExpansionSlotMiddleDialog::create);
    install(registry, "ZQShopRecoverListMiddleDialog", &ZQShopRecoverListMiddleDialog::create);
    install(registry, "ZQShopRecoverPvEEnergyMiddleDialog", &ZQShopRecoverPvEEnergyMiddleDialog::create);
    install(registry, "ZQShopRecoverPvPEnergyMiddleDialog", &ZQShopRecoverPvPEnergyMiddleDialog::create);
    install(registry, "ZQShopSerialNumberMiddleDialog", &ZQShopSerialNumberMiddleDialog::create);
    // Team.
    install(registry, "ZQTeamMiddleDialog", &ZQTeamMiddleDialog::create);
    install(registry, "ZQTeamUnitOrganizationMiddleDialog", &ZQTeamUnitOrganizationMiddleDialog::create);
    install(registry, "ZQTeamUnitOrganizationCardSelectMiddleDialog", &ZQTeamUnitOrganizationCardSelectMiddleDialog::create);
    install(registry, "ZQTutorialSelelctAvatarMiddleDialog", &ZQTutorialSelelctAvatarMiddleDialog::create);
    install(registry, "ZQTutorialTeamNamingMiddleDialog", &ZQTutorialTeamNamingMiddleDialog::create);
    install(registry, "ZQTeamCombineMiddleDialog", &ZQTeamCombineMiddleDialog::create);
    install(registry, "ZQTeamCombineCardSelectMiddleDialog", &ZQTeamCombineCardSelectMiddleDialog::create);
    // Social.
    install(registry, "ZQSocialMiddleDialog", &ZQSocialMiddleDialog::create);
    install(registry, "ZQSocialFriendListMiddleDialog", &ZQSocialFriendListMiddleDialog::create);
    install(registry, "ZQSocialSendMessageMiddleDialog", &ZQSocialSendMessageMiddleDialog::create);
    // PVP.
    install(registry, "ZQPVPSingleCombatEnemyListMiddleDialog", &ZQPVPSingleCombatEnemyListMiddleDialog::create);
}
