/*
 * Fills the middle dialog registry with the functions that build the game's screens, pairing class
 * names with creators. installScreens walks a flat list, and each entry goes through the local
 * install helper, which offers the pair to the registry and logs a warning when it is refused. The
 * name is a string checked at run time, the creator is checked by the compiler, so a misspelt name
 * shows up only as that warning. Some achievement and PVP names share one class. The registry
 * singleton is the shared state, so this has to run before screens are asked for by name.
 */
#include "game/zq/ScreenList.h"

#include "engine/Log.h"
#include "game/zq/ui/campaign/ZQBattleDailyMission1On1MiddleDialog.h"
#include "game/zq/ui/campaign/ZQBattleDailyMission3TryMiddleDialog.h"
#include "game/zq/ui/campaign/ZQBattleDailyMissionAttendMiddleDialog.h"
#include "game/zq/ui/campaign/ZQBattleDailyMissionMiddleDialog.h"
#include "game/zq/ui/campaign/ZQBattleDailyMissionRankNClearMiddleDialog.h"
#include "game/zq/ui/campaign/ZQBattleDailyMissionTodayMiddleDialog.h"
#include "game/zq/ui/campaign/ZQBattleFullStoryMiddleDialog.h"
#include "game/zq/ui/campaign/ZQBattleMapInfoMiddleDialog.h"
#include "game/zq/ui/campaign/ZQBattleRankingListMiddleDialog.h"
#include "game/zq/ui/campaign/ZQBattleRankingZoneMiddleDialog.h"
#include "game/zq/ui/campaign/ZQBattleReinforcementInfoMiddleDialog.h"
#include "game/zq/ui/campaign/ZQBattleResultMiddleDialog.h"
#include "game/zq/ui/campaign/ZQBattleScenarioMiddleDialog.h"
#include "game/zq/ui/campaign/ZQBattleSelectReinforcementMiddleDialog.h"
#include "game/zq/ui/campaign/ZQBattleStartMiddleDialog.h"
#include "game/zq/ui/campaign/ZQBattleTalkMiddleDialog.h"
#include "game/zq/ui/campaign/ZQBattleZoneMiddleDialog.h"
#include "game/zq/ui/campaign/ZQBattleExchangeZoneCardSelectMiddleDialog.h"
#include "game/zq/ui/campaign/ZQBattleExchangeZoneMiddleDialog.h"
#include "game/zq/ui/campaign/ZQBattleFieldMiddleDialog.h"
#include "game/zq/ui/campaign/ZQMovingMapMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildCreateMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildGreetingSettingMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildInfoMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildMainMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildMenuAllianceMenuMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildMenuBoardMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildMenuBoardReplyListMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildMenuBoardViewMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildMenuNewsListMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildMenuRankLastWeekListMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildMenuRankLastWeekMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildMenuRankMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildMenuHomeworkMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildMenuMissionMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildMenuBattleRecordListMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildMenuBattleResultMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildMenuBattleRewardMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildMenuBattleDefenceAllianceMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildMenuBattleDefenceMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildMenuManageAllianceMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildMenuManageDistributionMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildMenuManageMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildMenuManageSelectPositionMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildMenuAllianceInviteMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildMenuAllianceListMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildMenuAllianceRequestMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildSearchNSignUpMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildMenuBattleGuildListMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildNamingMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildSelectLocalMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildMenuTradeHouseMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildMenuTradeHouseViewMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildMenuExchangeHouseGateMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildMenuExchangeHouseMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildMenuUpgradeMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildMenuNewsNRankMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildMenuBattleMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildMenuBattleAttackMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildMenuBattleEnterMiddleDialog.h"
#include "game/zq/ui/home/ZQJHVMainSNSInviteMiddleDialog.h"
#include "game/zq/ui/home/ZQMainMiddleDialog.h"
#include "game/zq/ui/home/ZQMainSNSInviteMiddleDialog.h"
#include "game/zq/ui/pvp/ZQPVPBattleLogMiddleDialog.h"
#include "game/zq/ui/pvp/ZQPVPInfoRecordListMiddleDialog.h"
#include "game/zq/ui/pvp/ZQPVPInfoSingleCombatRankingMiddleDialog.h"
#include "game/zq/ui/pvp/ZQPVPListMenuMiddleDialog.h"
#include "game/zq/ui/pvp/ZQPVPMainMiddleDialog.h"
#include "game/zq/ui/pvp/ZQPVPResultMiddleDialog.h"
#include "game/zq/ui/pvp/ZQPVPSingleCombatEnemyListMiddleDialog.h"
#include "game/zq/ui/pvp/ZQPVPTournamentEnemyListMiddleDialog.h"
#include "game/zq/ui/pvp/ZQPVPTournamentSelectMaterialMiddleDialog.h"
#include "game/zq/ui/settings/ZQETCHelpContentsMiddleDialog.h"
#include "game/zq/ui/settings/ZQETCHelpListMiddleDialog.h"
#include "game/zq/ui/settings/ZQETCMembercenterMiddleDialog.h"
#include "game/zq/ui/settings/ZQETCTreasureResultMiddleDialog.h"
#include "game/zq/ui/settings/ZQETCMiddleDialog.h"
#include "game/zq/ui/settings/ZQETCNoticeMiddleDialog.h"
#include "game/zq/ui/settings/ZQETCOptionMiddleDialog.h"
#include "game/zq/ui/shop/ZQShopBuyGameCoinMiddleDialog.h"
#include "game/zq/ui/shop/ZQShopBuyRazideRadeMiddleDialog.h"
#include "game/zq/ui/shop/ZQShopExpansionSlotMiddleDialog.h"
#include "game/zq/ui/shop/ZQShopRecoverListMiddleDialog.h"
#include "game/zq/ui/shop/ZQShopRecoverPvEEnergyMiddleDialog.h"
#include "game/zq/ui/shop/ZQShopRecoverPvPEnergyMiddleDialog.h"
#include "game/zq/ui/shop/ZQShopSerialNumberMiddleDialog.h"
#include "game/zq/ui/shop/ZQShopMiddleDialog.h"
#include "game/zq/ui/shop/ZQShopGambleMiddleDialog.h"
#include "game/zq/ui/shop/ZQShopExchangeCardSelectMiddleDialog.h"
#include "game/zq/ui/shop/ZQShopExchangeHouseMiddleDialog.h"
#include "game/zq/ui/shop/ZQShopGambleViewMiddleDialog.h"
#include "game/zq/ui/shop/ZQShopBuyPackageItemMiddleDialog.h"
#include "game/zq/ui/social/ZQBoastMiddleDialog.h"
#include "game/zq/ui/social/ZQFriendInfoMiddleDialog.h"
#include "game/zq/ui/social/ZQSocialFriendListMiddleDialog.h"
#include "game/zq/ui/social/ZQSocialInviteGuildMiddleDialog.h"
#include "game/zq/ui/social/ZQSocialMiddleDialog.h"
#include "game/zq/ui/social/ZQSocialInviteListMiddleDialog.h"
#include "game/zq/ui/social/ZQSocialSearchFriendListMiddleDialog.h"
#include "game/zq/ui/social/ZQSocialSearchFriendMiddleDialog.h"
#include "game/zq/ui/social/ZQSocialSendMessageMiddleDialog.h"
#include "game/zq/ui/social/ZQSocialMailboxMiddleDialog.h"
#include "game/zq/ui/team/AchievementFamilies.h"
#include "game/zq/ui/team/ZQTeamAchievementDialog.h"
#include "game/zq/ui/team/ZQTeamAchievementItemDialog.h"
#include "game/zq/ui/team/ZQTeamAchievementListDialog.h"
#include "game/zq/ui/team/ZQTeamAchievementTalkDialog.h"
#include "game/zq/ui/team/ZQTeamAchievementViewDialog.h"
#include "game/zq/ui/team/ZQTeamCombineCardSelectMiddleDialog.h"
#include "game/zq/ui/team/ZQTeamCombineMiddleDialog.h"
#include "game/zq/ui/team/ZQTeamEvolutionCardSelectMiddleDialog.h"
#include "game/zq/ui/team/ZQTeamEvolutionMiddleDialog.h"
#include "game/zq/ui/team/ZQTeamHistoryLibraryCheckingMiddleDialog.h"
#include "game/zq/ui/team/ZQTeamHistoryLibraryMiddleDialog.h"
#include "game/zq/ui/team/ZQTeamMiddleDialog.h"
#include "game/zq/ui/team/ZQTeamSellCardMiddleDialog.h"
#include "game/zq/ui/team/ZQTeamSellListMiddleDialog.h"
#include "game/zq/ui/team/ZQTeamSellSecretPlanMiddleDialog.h"
#include "game/zq/ui/team/ZQTeamSlotCardMiddleDialog.h"
#include "game/zq/ui/team/ZQTeamSlotListMiddleDialog.h"
#include "game/zq/ui/team/ZQTeamSlotSecretPlanMiddleDialog.h"
#include "game/zq/ui/team/ZQTeamSlotTreasureMiddleDialog.h"
#include "game/zq/ui/team/ZQTeamTableCardMiddleDialog.h"
#include "game/zq/ui/team/ZQTeamTableListMiddleDialog.h"
#include "game/zq/ui/team/ZQTeamTableSecretPlanCardMiddleDialog.h"
#include "game/zq/ui/team/ZQTeamTableTreasureCardMiddleDialog.h"
#include "game/zq/ui/team/ZQTeamUnitOrganizationCardSelectMiddleDialog.h"
#include "game/zq/ui/team/ZQTeamUnitOrganizationMiddleDialog.h"
#include "game/zq/ui/team/ZQTutorialSelelctAvatarMiddleDialog.h"
#include "game/zq/ui/team/ZQTutorialTeamNamingMiddleDialog.h"
#include "manager/MiddleDialogRegistry.h"

namespace {

// A class no row names stays unbuilt; the log says so instead of the screen silently being the
// placeholder.
void install(MiddleDialogRegistry& registry, const char* className, MiddleDialogCreator create) {
    // A false return means the registry did not take the name. Nothing is retried and the caller
    // goes on to the next pair, so one bad name costs one screen. If no row had the name
    // ZQMovingMapMiddleDialog, the message would read "no screen row names
    // ZQMovingMapMiddleDialog", which gives the exact string to search for.
    if (!registry.install(className, create))
        engine::Log::print(engine::LogLevel::Warn, "ScreenList", "no screen row names %s", className);
}

}  // namespace

// Returns nothing, so a refused name can be noticed only in the log. The names written out below
// are all different, so the groups can change places without changing which creator a name gets.
// To add a screen, include its header above and give its name here exactly as the registry's row
// spells it.
void installScreens() {
    // One line a screen; every screen not installed here is the placeholder.
    MiddleDialogRegistry& registry = MiddleDialogRegistry::instance();
    // Home.
    install(registry, "ZQMainMiddleDialog", &ZQMainMiddleDialog::create);
    // Campaign.
    install(registry, "ZQBattleStartMiddleDialog", &ZQBattleStartMiddleDialog::create);
    // The daily mission screens share a long prefix and differ only in the part before
    // MiddleDialog. Keep each string next to the class of the same name: swapping two creators
    // would still compile and log nothing, yet open the wrong screen.
    install(registry, "ZQBattleDailyMissionMiddleDialog", &ZQBattleDailyMissionMiddleDialog::create);
    install(registry, "ZQBattleDailyMissionTodayMiddleDialog", &ZQBattleDailyMissionTodayMiddleDialog::create);
    install(registry, "ZQBattleDailyMission1On1MiddleDialog", &ZQBattleDailyMission1On1MiddleDialog::create);
    install(registry, "ZQBattleDailyMission3TryMiddleDialog", &ZQBattleDailyMission3TryMiddleDialog::create);
    install(registry, "ZQBattleDailyMissionAttendMiddleDialog", &ZQBattleDailyMissionAttendMiddleDialog::create);
    install(registry, "ZQBattleDailyMissionRankNClearMiddleDialog", &ZQBattleDailyMissionRankNClearMiddleDialog::create);
    install(registry, "ZQBattleZoneMiddleDialog", &ZQBattleZoneMiddleDialog::create);
    install(registry, "ZQBattleFieldMiddleDialog", &ZQBattleFieldMiddleDialog::create);
    install(registry, "ZQBattleMapInfoMiddleDialog", &ZQBattleMapInfoMiddleDialog::create);
    install(registry, "ZQBattleSelectReinforcementMiddleDialog", &ZQBattleSelectReinforcementMiddleDialog::create);
    install(registry, "ZQBattleReinforcementInfoMiddleDialog", &ZQBattleReinforcementInfoMiddleDialog::create);
    // The name has no Battle in it, though the header sits in the campaign folder with the others.
    // The group follows the folder, not the prefix.
    install(registry, "ZQMovingMapMiddleDialog", &ZQMovingMapMiddleDialog::create);
    // A different class from ZQBattleZoneMiddleDialog above, although both names end alike; each
    // needs its own entry.
    install(registry, "ZQBattleRankingZoneMiddleDialog", &ZQBattleRankingZoneMiddleDialog::create);
    install(registry, "ZQBattleRankingListMiddleDialog", &ZQBattleRankingListMiddleDialog::create);
    // Four names in this function end in ResultMiddleDialog: this one, and one each in the PVP,
    // settings and guild war groups. They are separate entries, so a new creator here leaves the
    // other three as they are.
    install(registry, "ZQBattleResultMiddleDialog", &ZQBattleResultMiddleDialog::create);
    install(registry, "ZQBattleTalkMiddleDialog", &ZQBattleTalkMiddleDialog::create);
    install(registry, "ZQBattleScenarioMiddleDialog", &ZQBattleScenarioMiddleDialog::create);
    // The two exchange zone screens, whose headers also lie in the campaign folder, are not in
    // this group; they go in further down with the other exchange houses.
    install(registry, "ZQBattleFullStoryMiddleDialog", &ZQBattleFullStoryMiddleDialog::create);
    // Shop.
    install(registry, "ZQShopBuyRazideRadeMiddleDialog", &ZQShopBuyRazideRadeMiddleDialog::create);
    // Taking the address of create only hands over a function. This list constructs no dialog
    // itself, so a screen's own loading does not belong here.
    install(registry, "ZQShopBuyGameCoinMiddleDialog", &ZQShopBuyGameCoinMiddleDialog::create);
    install(registry, "ZQShopExpansionSlotMiddleDialog", &ZQShopExpansionSlotMiddleDialog::create);
    install(registry, "ZQShopRecoverListMiddleDialog", &ZQShopRecoverListMiddleDialog::create);
    // Spelled PvE, and PvP on the next line, with a small v, unlike the PVP screens further down.
    // The strings must keep the mixed case of the class names, since a name written with PVP is a
    // different string.
    install(registry, "ZQShopRecoverPvEEnergyMiddleDialog", &ZQShopRecoverPvEEnergyMiddleDialog::create);
    install(registry, "ZQShopRecoverPvPEnergyMiddleDialog", &ZQShopRecoverPvPEnergyMiddleDialog::create);
    install(registry, "ZQShopSerialNumberMiddleDialog", &ZQShopSerialNumberMiddleDialog::create);
    install(registry, "ZQShopMiddleDialog", &ZQShopMiddleDialog::create);
    install(registry, "ZQShopGambleMiddleDialog", &ZQShopGambleMiddleDialog::create);
    // A separate class from ZQShopGambleMiddleDialog. If a screen class had no static create of
    // its own but inherited one, a line like this would still compile and the name would build
    // whatever the base's create returns, so check that a new screen declares its own.
    install(registry, "ZQShopGambleViewMiddleDialog", &ZQShopGambleViewMiddleDialog::create);
    // The shop folder's two exchange screens are installed with the exchange houses below, not
    // here.
    install(registry, "ZQShopBuyPackageItemMiddleDialog", &ZQShopBuyPackageItemMiddleDialog::create);
    // Team.
    install(registry, "ZQTeamMiddleDialog", &ZQTeamMiddleDialog::create);
    install(registry, "ZQTeamUnitOrganizationMiddleDialog", &ZQTeamUnitOrganizationMiddleDialog::create);
    // Three names in this group contain CardSelect, each paired with its own class instead of one
    // shared picker. Replacing the creator of one does not touch the other two.
    install(registry, "ZQTeamUnitOrganizationCardSelectMiddleDialog", &ZQTeamUnitOrganizationCardSelectMiddleDialog::create);
    // Keep the spelling Selelct: the header, the class and the string all carry it. Changing the
    // string alone would ask the registry for another name, and changing the class name alone
    // would not compile.
    install(registry, "ZQTutorialSelelctAvatarMiddleDialog", &ZQTutorialSelelctAvatarMiddleDialog::create);
    install(registry, "ZQTutorialTeamNamingMiddleDialog", &ZQTutorialTeamNamingMiddleDialog::create);
    install(registry, "ZQTeamCombineMiddleDialog", &ZQTeamCombineMiddleDialog::create);
    install(registry, "ZQTeamCombineCardSelectMiddleDialog", &ZQTeamCombineCardSelectMiddleDialog::create);
    install(registry, "ZQTeamEvolutionMiddleDialog", &ZQTeamEvolutionMiddleDialog::create);
    install(registry, "ZQTeamEvolutionCardSelectMiddleDialog", &ZQTeamEvolutionCardSelectMiddleDialog::create);
    // The sell, slot and table screens follow one pattern, a list screen first and then one screen
    // for each kind of thing. Selling has card and secret plan entries; slot and table have
    // treasure as well.
    install(registry, "ZQTeamSellListMiddleDialog", &ZQTeamSellListMiddleDialog::create);
    install(registry, "ZQTeamSellCardMiddleDialog", &ZQTeamSellCardMiddleDialog::create);
    install(registry, "ZQTeamSellSecretPlanMiddleDialog", &ZQTeamSellSecretPlanMiddleDialog::create);
    install(registry, "ZQTeamSlotListMiddleDialog", &ZQTeamSlotListMiddleDialog::create);
    install(registry, "ZQTeamSlotCardMiddleDialog", &ZQTeamSlotCardMiddleDialog::create);
    install(registry, "ZQTeamSlotSecretPlanMiddleDialog", &ZQTeamSlotSecretPlanMiddleDialog::create);
    install(registry, "ZQTeamSlotTreasureMiddleDialog", &ZQTeamSlotTreasureMiddleDialog::create);
    install(registry, "ZQTeamTableListMiddleDialog", &ZQTeamTableListMiddleDialog::create);
    install(registry, "ZQTeamTableCardMiddleDialog", &ZQTeamTableCardMiddleDialog::create);
    // Table names put Card after SecretPlan and Treasure, and slot names do not:
    // ZQTeamTableSecretPlanCardMiddleDialog against ZQTeamSlotSecretPlanMiddleDialog. Copying a
    // slot line and changing only Slot to Table therefore gives a name that is not in this list.
    install(registry, "ZQTeamTableSecretPlanCardMiddleDialog", &ZQTeamTableSecretPlanCardMiddleDialog::create);
    install(registry, "ZQTeamTableTreasureCardMiddleDialog", &ZQTeamTableTreasureCardMiddleDialog::create);
    install(registry, "ZQTeamHistoryLibraryMiddleDialog", &ZQTeamHistoryLibraryMiddleDialog::create);
    install(registry, "ZQTeamHistoryLibraryCheckingMiddleDialog", &ZQTeamHistoryLibraryCheckingMiddleDialog::create);
    // Achievements: the menu, and one list and one item screen class serving the four families.
    install(registry, "ZQTeamAchievementDialog", &ZQTeamAchievementDialog::create);
    // The names come from the family table instead of literals, so a family added there gets its
    // two screens installed without an edit here. With four families the loop makes 4 x 2 = 8
    // install calls from just two creators.
    for (const AchievementFamilyScreens& family : achievementfamilies::kFamilies) {
        // Each family passes the same function, so the creator's address cannot tell which family
        // a dialog is for; only the registered name differs from one family to the next.
        install(registry, family.listClass, &ZQTeamAchievementListDialog::create);
        // List and item names are offered separately. If one is refused, the other still goes in,
        // and so do the families after it.
        install(registry, family.itemClass, &ZQTeamAchievementItemDialog::create);
    }
    // The registered name is not the C++ class here: the Story and Idiom names both build a
    // ZQTeamAchievementTalkDialog. Anyone looking for a class called
    // ZQTeamAchievementStoryTalkDialog should go on to that one.
    install(registry, "ZQTeamAchievementStoryTalkDialog", &ZQTeamAchievementTalkDialog::create);
    install(registry, "ZQTeamAchievementIdiomTalkDialog", &ZQTeamAchievementTalkDialog::create);
    // The same sharing again: the PairedCard and Chronicle names both build a
    // ZQTeamAchievementViewDialog, so a change to that class has to suit both screens.
    install(registry, "ZQTeamAchievementPairedCardViewDialog", &ZQTeamAchievementViewDialog::create);
    install(registry, "ZQTeamAchievementChronicleViewDialog", &ZQTeamAchievementViewDialog::create);
    // Social.
    install(registry, "ZQSocialMiddleDialog", &ZQSocialMiddleDialog::create);
    install(registry, "ZQSocialFriendListMiddleDialog", &ZQSocialFriendListMiddleDialog::create);
    install(registry, "ZQSocialSendMessageMiddleDialog", &ZQSocialSendMessageMiddleDialog::create);
    install(registry, "ZQSocialMailboxMiddleDialog", &ZQSocialMailboxMiddleDialog::create);
    // This name and ZQBoastMiddleDialog lack the Social part that the rest of the group has,
    // though their headers are in the social folder too.
    install(registry, "ZQFriendInfoMiddleDialog", &ZQFriendInfoMiddleDialog::create);
    install(registry, "ZQSocialSearchFriendMiddleDialog", &ZQSocialSearchFriendMiddleDialog::create);
    install(registry, "ZQSocialSearchFriendListMiddleDialog", &ZQSocialSearchFriendListMiddleDialog::create);
    // Easily confused with ZQSocialInviteGuildMiddleDialog, which is also in the social folder but
    // is installed with the guild lists.
    install(registry, "ZQSocialInviteListMiddleDialog", &ZQSocialInviteListMiddleDialog::create);
    install(registry, "ZQBoastMiddleDialog", &ZQBoastMiddleDialog::create);
    // PVP.
    install(registry, "ZQPVPSingleCombatEnemyListMiddleDialog", &ZQPVPSingleCombatEnemyListMiddleDialog::create);
    install(registry, "ZQPVPMainMiddleDialog", &ZQPVPMainMiddleDialog::create);
    // One class stands behind three names, this time through three factory functions instead of a
    // shared create. The function picked decides the variant, so each string must keep its own:
    // giving ZQPVPInfoListMenuMiddleDialog the createTournament function would compile and log
    // nothing, but call the wrong factory.
    install(registry, "ZQPVPSingleCombatListMenuMiddleDialog", &ZQPVPListMenuMiddleDialog::createSingleCombat);
    install(registry, "ZQPVPTournamentListMenuMiddleDialog", &ZQPVPListMenuMiddleDialog::createTournament);
    install(registry, "ZQPVPInfoListMenuMiddleDialog", &ZQPVPListMenuMiddleDialog::createInfo);
    // Unlike the list menus just above, the two enemy lists, single combat and tournament, are
    // separate classes with a create each.
    install(registry, "ZQPVPTournamentEnemyListMiddleDialog", &ZQPVPTournamentEnemyListMiddleDialog::create);
    install(registry, "ZQPVPTournamentSelectMaterialMiddleDialog", &ZQPVPTournamentSelectMaterialMiddleDialog::create);
    install(registry, "ZQPVPResultMiddleDialog", &ZQPVPResultMiddleDialog::create);
    install(registry, "ZQPVPBattleLogMiddleDialog", &ZQPVPBattleLogMiddleDialog::create);
    // The names with Info do not all lead to one class: ZQPVPInfoListMenuMiddleDialog is a variant
    // of the shared list menu, while the ranking and the record list have classes of their own.
    install(registry, "ZQPVPInfoSingleCombatRankingMiddleDialog", &ZQPVPInfoSingleCombatRankingMiddleDialog::create);
    install(registry, "ZQPVPInfoRecordListMiddleDialog", &ZQPVPInfoRecordListMiddleDialog::create);
    // Settings.
    install(registry, "ZQETCMiddleDialog", &ZQETCMiddleDialog::create);
    install(registry, "ZQETCHelpListMiddleDialog", &ZQETCHelpListMiddleDialog::create);
    install(registry, "ZQETCHelpContentsMiddleDialog", &ZQETCHelpContentsMiddleDialog::create);
    install(registry, "ZQETCNoticeMiddleDialog", &ZQETCNoticeMiddleDialog::create);
    install(registry, "ZQETCOptionMiddleDialog", &ZQETCOptionMiddleDialog::create);
    // Membercenter has a small c in both class and string; writing MemberCenter in the string
    // would name something else.
    install(registry, "ZQETCMembercenterMiddleDialog", &ZQETCMembercenterMiddleDialog::create);
    // Every name in this group starts with ZQETC, and the word settings occurs only in the folder,
    // so search for ZQETC to find these screens.
    install(registry, "ZQETCTreasureResultMiddleDialog", &ZQETCTreasureResultMiddleDialog::create);
    // Invitations.
    install(registry, "ZQMainSNSInviteMiddleDialog", &ZQMainSNSInviteMiddleDialog::create);
    // Both invitation screens are installed side by side under their own names. Nothing here
    // chooses between them; that is left to the code that asks the registry for one name or the
    // other.
    install(registry, "ZQJHVMainSNSInviteMiddleDialog", &ZQJHVMainSNSInviteMiddleDialog::create);
    // Guild.
    install(registry, "ZQGuildMainMiddleDialog", &ZQGuildMainMiddleDialog::create);
    install(registry, "ZQGuildCreateMiddleDialog", &ZQGuildCreateMiddleDialog::create);
    install(registry, "ZQGuildSelectLocalMiddleDialog", &ZQGuildSelectLocalMiddleDialog::create);
    install(registry, "ZQGuildInfoMiddleDialog", &ZQGuildInfoMiddleDialog::create);
    install(registry, "ZQGuildNamingMiddleDialog", &ZQGuildNamingMiddleDialog::create);
    install(registry, "ZQGuildGreetingSettingMiddleDialog", &ZQGuildGreetingSettingMiddleDialog::create);
    // This is the alliance menu alone. The alliance list, request and invite screens come in the
    // next group, each with its own class.
    install(registry, "ZQGuildMenuAllianceMenuMiddleDialog", &ZQGuildMenuAllianceMenuMiddleDialog::create);
    install(registry, "ZQGuildMenuHomeworkMiddleDialog", &ZQGuildMenuHomeworkMiddleDialog::create);
    install(registry, "ZQGuildMenuMissionMiddleDialog", &ZQGuildMenuMissionMiddleDialog::create);
    // Guild lists: invitations, members, join requests, inviting friends, search.
    install(registry, "ZQSocialInviteGuildMiddleDialog", &ZQSocialInviteGuildMiddleDialog::create);
    install(registry, "ZQGuildMenuAllianceListMiddleDialog", &ZQGuildMenuAllianceListMiddleDialog::create);
    install(registry, "ZQGuildMenuAllianceRequestMiddleDialog", &ZQGuildMenuAllianceRequestMiddleDialog::create);
    // The heading names the screens in line order, so this is the one for inviting friends, while
    // ZQSocialInviteGuildMiddleDialog at the top of the group is the one for invitations.
    install(registry, "ZQGuildMenuAllianceInviteMiddleDialog", &ZQGuildMenuAllianceInviteMiddleDialog::create);
    install(registry, "ZQGuildSearchNSignUpMiddleDialog", &ZQGuildSearchNSignUpMiddleDialog::create);
    // Guild war: the war menu, the battlefield and the war info.
    install(registry, "ZQGuildMenuBattleMiddleDialog", &ZQGuildMenuBattleMiddleDialog::create);
    install(registry, "ZQGuildMenuBattleAttackMiddleDialog", &ZQGuildMenuBattleAttackMiddleDialog::create);
    // By the order of the heading this is the war info, which the word Enter in its name does not
    // suggest; the battlefield is the Attack screen before it.
    install(registry, "ZQGuildMenuBattleEnterMiddleDialog", &ZQGuildMenuBattleEnterMiddleDialog::create);
    // Guild war: the enemy guilds and the declaration.
    install(registry, "ZQGuildMenuBattleGuildListMiddleDialog", &ZQGuildMenuBattleGuildListMiddleDialog::create);
    // Exchange houses.
    install(registry, "ZQShopExchangeHouseMiddleDialog", &ZQShopExchangeHouseMiddleDialog::create);
    // The four exchange screens come from two folders, shop and campaign, as two pairs of a main
    // screen and a card selection screen. The two card selections are separate classes, so a
    // creator changed for one has no effect on the other.
    install(registry, "ZQShopExchangeCardSelectMiddleDialog", &ZQShopExchangeCardSelectMiddleDialog::create);
    install(registry, "ZQBattleExchangeZoneMiddleDialog", &ZQBattleExchangeZoneMiddleDialog::create);
    // The guild's own exchange house is not in this group; its two screens are installed with the
    // guild trade house below.
    install(registry, "ZQBattleExchangeZoneCardSelectMiddleDialog", &ZQBattleExchangeZoneCardSelectMiddleDialog::create);
    // Guild board, news and rankings.
    install(registry, "ZQGuildMenuBoardMiddleDialog", &ZQGuildMenuBoardMiddleDialog::create);
    install(registry, "ZQGuildMenuBoardViewMiddleDialog", &ZQGuildMenuBoardViewMiddleDialog::create);
    install(registry, "ZQGuildMenuBoardReplyListMiddleDialog", &ZQGuildMenuBoardReplyListMiddleDialog::create);
    install(registry, "ZQGuildMenuNewsListMiddleDialog", &ZQGuildMenuNewsListMiddleDialog::create);
    install(registry, "ZQGuildMenuRankMiddleDialog", &ZQGuildMenuRankMiddleDialog::create);
    // RankLastWeek occurs twice, without List here and with it on the next line. Dropping List
    // from the next string would offer a second creator under this name and leave the list screen
    // without one.
    install(registry, "ZQGuildMenuRankLastWeekMiddleDialog", &ZQGuildMenuRankLastWeekMiddleDialog::create);
    install(registry, "ZQGuildMenuRankLastWeekListMiddleDialog", &ZQGuildMenuRankLastWeekListMiddleDialog::create);
    // Guild trade house, upgrades, exchange house and the news menu.
    install(registry, "ZQGuildMenuTradeHouseMiddleDialog", &ZQGuildMenuTradeHouseMiddleDialog::create);
    install(registry, "ZQGuildMenuTradeHouseViewMiddleDialog", &ZQGuildMenuTradeHouseViewMiddleDialog::create);
    // The gate and the exchange house itself are two entries. Installing them one after the other
    // sets no order for opening them; it only makes both available by name.
    install(registry, "ZQGuildMenuExchangeHouseGateMiddleDialog", &ZQGuildMenuExchangeHouseGateMiddleDialog::create);
    install(registry, "ZQGuildMenuExchangeHouseMiddleDialog", &ZQGuildMenuExchangeHouseMiddleDialog::create);
    install(registry, "ZQGuildMenuUpgradeMiddleDialog", &ZQGuildMenuUpgradeMiddleDialog::create);
    // Neither ZQGuildMenuNewsListMiddleDialog nor ZQGuildMenuRankMiddleDialog from the group
    // above, but a third class, which the heading calls the news menu.
    install(registry, "ZQGuildMenuNewsNRankMiddleDialog", &ZQGuildMenuNewsNRankMiddleDialog::create);
    // Guild war log, records and rewards.
    install(registry, "ZQGuildMenuBattleResultMiddleDialog", &ZQGuildMenuBattleResultMiddleDialog::create);
    // The heading's log, records and rewards follow the line order, so the Result screen is the
    // log and this one holds the records.
    install(registry, "ZQGuildMenuBattleRecordListMiddleDialog", &ZQGuildMenuBattleRecordListMiddleDialog::create);
    install(registry, "ZQGuildMenuBattleRewardMiddleDialog", &ZQGuildMenuBattleRewardMiddleDialog::create);
    // Guild management and the war defence.
    install(registry, "ZQGuildMenuManageMiddleDialog", &ZQGuildMenuManageMiddleDialog::create);
    install(registry, "ZQGuildMenuManageAllianceMiddleDialog", &ZQGuildMenuManageAllianceMiddleDialog::create);
    install(registry, "ZQGuildMenuManageSelectPositionMiddleDialog", &ZQGuildMenuManageSelectPositionMiddleDialog::create);
    install(registry, "ZQGuildMenuManageDistributionMiddleDialog", &ZQGuildMenuManageDistributionMiddleDialog::create);
    // The attack screen went in with the war menu above; this line and the next are the defence
    // side, kept with guild management.
    install(registry, "ZQGuildMenuBattleDefenceMiddleDialog", &ZQGuildMenuBattleDefenceMiddleDialog::create);
    // Alliance also occurs in ZQGuildMenuManageAllianceMiddleDialog a few lines up, which is a
    // separate class. Once this call returns, every pair in the list has been offered to the
    // registry, and a refused name has left its warning in the log.
    install(registry, "ZQGuildMenuBattleDefenceAllianceMiddleDialog", &ZQGuildMenuBattleDefenceAllianceMiddleDialog::create);
}
