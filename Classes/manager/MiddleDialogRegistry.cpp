#include "manager/MiddleDialogRegistry.h"

#include "manager/MiddleDialogPlaceholder.h"

namespace {

// Every main-menu screen: layout name, screen number, class, bottom-aligned, creator. A screen's
// subsystem replaces the placeholder creator of its rows with its own class's creator. Numbers
// 25, 59, 73, 83, 90, 103 and 145 are not assigned.
const MiddleDialogEntry kScreens[] = {
    {"MAIN", 1, "ZQMainMiddleDialog", false, &MiddleDialogPlaceholder::create},
    {"MAIN_SNSINVITE", 2, "ZQMainSNSInviteMiddleDialog", false, &MiddleDialogPlaceholder::create},
    {"MAIN_JHVSNSINVITE", 3, "ZQJHVMainSNSInviteMiddleDialog", false, &MiddleDialogPlaceholder::create},
    {"BATTLEMAP", 4, "ZQMovingMapMiddleDialog", false, &MiddleDialogPlaceholder::create},
    {"BATTLE_FULLSTORY", 5, "ZQBattleFullStoryMiddleDialog", false, &MiddleDialogPlaceholder::create},
    {"BATTLE_SCENARIO", 6, "ZQBattleScenarioMiddleDialog", false, &MiddleDialogPlaceholder::create},
    {"BATTLE_TALK", 7, "ZQBattleTalkMiddleDialog", false, &MiddleDialogPlaceholder::create},
    {"BATTLE_FIELD", 8, "ZQBattleFieldMiddleDialog", true, &MiddleDialogPlaceholder::create},
    {"BATTLE_ZONE", 9, "ZQBattleZoneMiddleDialog", true, &MiddleDialogPlaceholder::create},
    {"BATTLE_EXCHANGE_ZONE", 10, "ZQBattleExchangeZoneMiddleDialog", true, &MiddleDialogPlaceholder::create},
    {"BATTLE_EXCHANGE_ZONE_CARDSELECT", 11, "ZQBattleExchangeZoneCardSelectMiddleDialog", false,
     &MiddleDialogPlaceholder::create},
    {"BATTLE_MAPINFO", 12, "ZQBattleMapInfoMiddleDialog", false, &MiddleDialogPlaceholder::create},
    {"BATTLE_SELECTREINFORCEMENT", 13, "ZQBattleSelectReinforcementMiddleDialog", true,
     &MiddleDialogPlaceholder::create},
    {"BATTLE_REINFORCEMENTINFO", 14, "ZQBattleReinforcementInfoMiddleDialog", false,
     &MiddleDialogPlaceholder::create},
    {"BATTLE_START", 15, "ZQBattleStartMiddleDialog", false, &MiddleDialogPlaceholder::create},
    {"BATTLE_RESULT", 16, "ZQBattleResultMiddleDialog", false, &MiddleDialogPlaceholder::create},
    {"BATTLE_RANKINGZONE", 17, "ZQBattleRankingZoneMiddleDialog", false, &MiddleDialogPlaceholder::create},
    {"BATTLE_RANKINGLIST", 18, "ZQBattleRankingListMiddleDialog", false, &MiddleDialogPlaceholder::create},
    {"BATTLE_DAILYMISSION", 19, "ZQBattleDailyMissionMiddleDialog", true, &MiddleDialogPlaceholder::create},
    {"BATTLE_DAILYMISSION_TODAY", 20, "ZQBattleDailyMissionTodayMiddleDialog", false,
     &MiddleDialogPlaceholder::create},
    {"BATTLE_DAILYMISSION_3TRY", 21, "ZQBattleDailyMission3TryMiddleDialog", false,
     &MiddleDialogPlaceholder::create},
    {"BATTLE_DAILYMISSION_RANK_N_CLEAR", 22, "ZQBattleDailyMissionRankNClearMiddleDialog", false,
     &MiddleDialogPlaceholder::create},
    {"BATTLE_DAILYMISSION_ATTEND", 23, "ZQBattleDailyMissionAttendMiddleDialog", false,
     &MiddleDialogPlaceholder::create},
    {"BATTLE_DAILYMISSION_1ON1", 24, "ZQBattleDailyMission1On1MiddleDialog", false,
     &MiddleDialogPlaceholder::create},
    {"TEAM", 26, "ZQTeamMiddleDialog", true, &MiddleDialogPlaceholder::create},
    {"TEAM_UNITORGANIZATION", 27, "ZQTeamUnitOrganizationMiddleDialog", false,
     &MiddleDialogPlaceholder::create},
    {"TEAM_UNITORGANIZATION_CARDSELECT", 28, "ZQTeamUnitOrganizationCardSelectMiddleDialog", false,
     &MiddleDialogPlaceholder::create},
    {"TEAM_COMBINE", 29, "ZQTeamCombineMiddleDialog", false, &MiddleDialogPlaceholder::create},
    {"TEAM_COMBINE_CARDSELECT", 30, "ZQTeamCombineCardSelectMiddleDialog", false,
     &MiddleDialogPlaceholder::create},
    {"TEAM_EVOLUTION", 31, "ZQTeamEvolutionMiddleDialog", false, &MiddleDialogPlaceholder::create},
    {"TEAM_EVOLUTION_CARDSELECT", 32, "ZQTeamEvolutionCardSelectMiddleDialog", false,
     &MiddleDialogPlaceholder::create},
    {"TEAM_SELLLIST", 33, "ZQTeamSellListMiddleDialog", true, &MiddleDialogPlaceholder::create},
    {"TEAM_SELLCARD", 34, "ZQTeamSellCardMiddleDialog", false, &MiddleDialogPlaceholder::create},
    {"TEAM_SELLSECRETPLAN", 35, "ZQTeamSellSecretPlanMiddleDialog", false, &MiddleDialogPlaceholder::create},
    {"TEAM_SLOTLIST", 36, "ZQTeamSlotListMiddleDialog", true, &MiddleDialogPlaceholder::create},
    {"TEAM_SLOTCARD", 37, "ZQTeamSlotCardMiddleDialog", false, &MiddleDialogPlaceholder::create},
    {"TEAM_SLOTSECRETPLAN", 38, "ZQTeamSlotSecretPlanMiddleDialog", false, &MiddleDialogPlaceholder::create},
    {"TEAM_SLOTTREASURE", 39, "ZQTeamSlotTreasureMiddleDialog", false, &MiddleDialogPlaceholder::create},
    {"TEAM_TABLELIST", 40, "ZQTeamTableListMiddleDialog", true, &MiddleDialogPlaceholder::create},
    {"TEAM_TABLECARD", 41, "ZQTeamTableCardMiddleDialog", false, &MiddleDialogPlaceholder::create},
    {"TEAM_TABLETREASURECARD", 42, "ZQTeamTableTreasureCardMiddleDialog", false,
     &MiddleDialogPlaceholder::create},
    {"TEAM_HISTORYLIBRARY", 43, "ZQTeamHistoryLibraryMiddleDialog", false, &MiddleDialogPlaceholder::create},
    {"TEAM_HISTORYLIBRARYCHECKING", 44, "ZQTeamHistoryLibraryCheckingMiddleDialog", false,
     &MiddleDialogPlaceholder::create},
    {"TEAM_TABLESECRETPLANCARD", 45, "ZQTeamTableSecretPlanCardMiddleDialog", false,
     &MiddleDialogPlaceholder::create},
    {"TEAM_ACHIEVEMENT", 46, "ZQTeamAchievementDialog", true, &MiddleDialogPlaceholder::create},
    {"TEAM_ACHIEVEMENT_PAIREDCARD", 47, "ZQTeamAchievementPairedCardDialog", true,
     &MiddleDialogPlaceholder::create},
    {"TEAM_ACHIEVEMENT_STORY", 48, "ZQTeamAchievementStoryDialog", true, &MiddleDialogPlaceholder::create},
    {"TEAM_ACHIEVEMENT_IDIOM", 49, "ZQTeamAchievementIdiomDialog", true, &MiddleDialogPlaceholder::create},
    {"TEAM_ACHIEVEMENT_CHRONICLE", 50, "ZQTeamAchievementChronicleDialog", true,
     &MiddleDialogPlaceholder::create},
    {"TEAM_ACHIEVEMENT_PAIREDCARD_ITEM", 51, "ZQTeamAchievementPairedCardItemDialog", false,
     &MiddleDialogPlaceholder::create},
    {"TEAM_ACHIEVEMENT_STORY_ITEM", 52, "ZQTeamAchievementStoryItemDialog", false,
     &MiddleDialogPlaceholder::create},
    {"TEAM_ACHIEVEMENT_IDIOM_ITEM", 53, "ZQTeamAchievementIdiomItemDialog", false,
     &MiddleDialogPlaceholder::create},
    {"TEAM_ACHIEVEMENT_CHRONICLE_ITEM", 54, "ZQTeamAchievementChronicleItemDialog", false,
     &MiddleDialogPlaceholder::create},
    {"TEAM_ACHIEVEMENT_PAIREDCARD_VIEW", 55, "ZQTeamAchievementPairedCardViewDialog", false,
     &MiddleDialogPlaceholder::create},
    {"TEAM_ACHIEVEMENT_STORY_TALK", 56, "ZQTeamAchievementStoryTalkDialog", false,
     &MiddleDialogPlaceholder::create},
    {"TEAM_ACHIEVEMENT_IDIOM_TALK", 57, "ZQTeamAchievementIdiomTalkDialog", false,
     &MiddleDialogPlaceholder::create},
    {"TEAM_ACHIEVEMENT_CHRONICLE_VIEW", 58, "ZQTeamAchievementChronicleViewDialog", false,
     &MiddleDialogPlaceholder::create},
    {"SHOP", 60, "ZQShopMiddleDialog", true, &MiddleDialogPlaceholder::create},
    {"SHOP_BUYRAZIDERADE", 61, "ZQShopBuyRazideRadeMiddleDialog", true, &MiddleDialogPlaceholder::create},
    {"SHOP_BUYGAMECOIN", 62, "ZQShopBuyGameCoinMiddleDialog", true, &MiddleDialogPlaceholder::create},
    {"SHOP_EXPANTIONSLOT", 63, "ZQShopExpansionSlotMiddleDialog", true, &MiddleDialogPlaceholder::create},
    {"SHOP_RECOVERPVEENERGY", 64, "ZQShopRecoverPvEEnergyMiddleDialog", false,
     &MiddleDialogPlaceholder::create},
    {"SHOP_RECOVERPVPENERGY", 65, "ZQShopRecoverPvPEnergyMiddleDialog", false,
     &MiddleDialogPlaceholder::create},
    {"SHOP_RECOVERLIST", 66, "ZQShopRecoverListMiddleDialog", true, &MiddleDialogPlaceholder::create},
    {"SHOP_GAMBLE", 67, "ZQShopGambleMiddleDialog", false, &MiddleDialogPlaceholder::create},
    {"SHOP_GAMBLE_VIEW", 68, "ZQShopGambleViewMiddleDialog", false, &MiddleDialogPlaceholder::create},
    {"SHOP_SERIALNUMBER", 69, "ZQShopSerialNumberMiddleDialog", false, &MiddleDialogPlaceholder::create},
    {"SHOP_BUYPAKAGEITEM", 70, "ZQShopBuyPackageItemMiddleDialog", true, &MiddleDialogPlaceholder::create},
    {"SHOP_EXCHANGEHOUSE", 71, "ZQShopExchangeHouseMiddleDialog", true, &MiddleDialogPlaceholder::create},
    {"SHOP_EXCHANGEHOUSE_CARDSELECT", 72, "ZQShopExchangeCardSelectMiddleDialog", false,
     &MiddleDialogPlaceholder::create},
    {"SOCIAL", 74, "ZQSocialMiddleDialog", true, &MiddleDialogPlaceholder::create},
    {"SOCIAL_FRIENDLIST", 75, "ZQSocialFriendListMiddleDialog", false, &MiddleDialogPlaceholder::create},
    {"SOCIAL_SEARCHFRIEND", 76, "ZQSocialSearchFriendMiddleDialog", false, &MiddleDialogPlaceholder::create},
    {"SOCIAL_SEARCHFRIEND_LIST", 77, "ZQSocialSearchFriendListMiddleDialog", true,
     &MiddleDialogPlaceholder::create},
    {"SOCIAL_INVITELIST", 78, "ZQSocialInviteListMiddleDialog", true, &MiddleDialogPlaceholder::create},
    {"SOCIAL_INVITEGUILD", 79, "ZQSocialInviteGuildMiddleDialog", true, &MiddleDialogPlaceholder::create},
    {"SOCIAL_MAILBOX", 80, "ZQSocialMailboxMiddleDialog", false, &MiddleDialogPlaceholder::create},
    {"SOCIAL_MAILBOX_SENDMESSAGE", 81, "ZQSocialSendMessageMiddleDialog", false,
     &MiddleDialogPlaceholder::create},
    {"COMMON_FRIENDINFO", 82, "ZQFriendInfoMiddleDialog", false, &MiddleDialogPlaceholder::create},
    {"ETC", 84, "ZQETCMiddleDialog", true, &MiddleDialogPlaceholder::create},
    {"ETC_HELPLIST", 85, "ZQETCHelpListMiddleDialog", true, &MiddleDialogPlaceholder::create},
    {"ETC_HELPCONTENTS", 86, "ZQETCHelpContentsMiddleDialog", false, &MiddleDialogPlaceholder::create},
    {"ETC_NOTICE", 87, "ZQETCNoticeMiddleDialog", false, &MiddleDialogPlaceholder::create},
    {"ETC_OPTION", 88, "ZQETCOptionMiddleDialog", false, &MiddleDialogPlaceholder::create},
    {"ETC_MEMBERCENTER", 89, "ZQETCMembercenterMiddleDialog", false, &MiddleDialogPlaceholder::create},
    {"PVP_MAIN", 91, "ZQPVPMainMiddleDialog", false, &MiddleDialogPlaceholder::create},
    {"PVP_TOURNAMENT_LISTMENU", 92, "ZQPVPTournamentListMenuMiddleDialog", true,
     &MiddleDialogPlaceholder::create},
    {"PVP_TOURNAMENT_SELECTMATERIAL", 93, "ZQPVPTournamentSelectMaterialMiddleDialog", false,
     &MiddleDialogPlaceholder::create},
    {"PVP_TOURNAMENT_ENEMYLIST", 94, "ZQPVPTournamentEnemyListMiddleDialog", true,
     &MiddleDialogPlaceholder::create},
    {"PVP_SINGLECOMBAT_LISTMENU", 95, "ZQPVPSingleCombatListMenuMiddleDialog", true,
     &MiddleDialogPlaceholder::create},
    {"PVP_SINGLECOMBAT_ENEMYLIST", 96, "ZQPVPSingleCombatEnemyListMiddleDialog", true,
     &MiddleDialogPlaceholder::create},
    {"PVP_INFO_LISTMENU", 97, "ZQPVPInfoListMenuMiddleDialog", true, &MiddleDialogPlaceholder::create},
    {"PVP_INFO_RECORDLIST", 98, "ZQPVPInfoRecordListMiddleDialog", true, &MiddleDialogPlaceholder::create},
    {"PVP_INFO_SINGLECOMBAT_RANKING", 99, "ZQPVPInfoSingleCombatRankingMiddleDialog", true,
     &MiddleDialogPlaceholder::create},
    {"PVP_RESULT", 100, "ZQPVPResultMiddleDialog", false, &MiddleDialogPlaceholder::create},
    {"PVP_BATTLELOG", 101, "ZQPVPBattleLogMiddleDialog", false, &MiddleDialogPlaceholder::create},
    {"ETC_TREASURERESULT", 102, "ZQETCTreasureResultMiddleDialog", false, &MiddleDialogPlaceholder::create},
    {"TUTORIAL_SELECTAVATAR", 104, "ZQTutorialSelelctAvatarMiddleDialog", false,
     &MiddleDialogPlaceholder::create},
    {"TUTORIAL_TEAMNAMING", 105, "ZQTutorialTeamNamingMiddleDialog", false, &MiddleDialogPlaceholder::create},
    {"GUILD_MAIN", 106, "ZQGuildMainMiddleDialog", false, &MiddleDialogPlaceholder::create},
    {"GUILD_CREATE", 107, "ZQGuildCreateMiddleDialog", false, &MiddleDialogPlaceholder::create},
    {"GUILD_SELECTLOCAL", 108, "ZQGuildSelectLocalMiddleDialog", true, &MiddleDialogPlaceholder::create},
    {"GUILD_INFO", 109, "ZQGuildInfoMiddleDialog", false, &MiddleDialogPlaceholder::create},
    {"GUILD_NAMING", 110, "ZQGuildNamingMiddleDialog", false, &MiddleDialogPlaceholder::create},
    {"GUILD_GREETINGSETTING", 111, "ZQGuildGreetingSettingMiddleDialog", false,
     &MiddleDialogPlaceholder::create},
    {"GUILD_SEARCHNSIGNUP", 112, "ZQGuildSearchNSignUpMiddleDialog", false, &MiddleDialogPlaceholder::create},
    {"GUILD_MENU_HOMEWORK", 113, "ZQGuildMenuHomeworkMiddleDialog", true, &MiddleDialogPlaceholder::create},
    {"GUILD_MENU_MISSION", 114, "ZQGuildMenuMissionMiddleDialog", true, &MiddleDialogPlaceholder::create},
    {"GUILD_MENU_TRADEHOUSE", 115, "ZQGuildMenuTradeHouseMiddleDialog", true,
     &MiddleDialogPlaceholder::create},
    {"GUILD_MENU_TRADEHOUSE_VIEW", 116, "ZQGuildMenuTradeHouseViewMiddleDialog", false,
     &MiddleDialogPlaceholder::create},
    {"GUILD_MENU_EXCHANGE_HOUSE_GATE", 117, "ZQGuildMenuExchangeHouseGateMiddleDialog", false,
     &MiddleDialogPlaceholder::create},
    {"GUILD_MENU_EXCHANGE_HOUSE", 118, "ZQGuildMenuExchangeHouseMiddleDialog", true,
     &MiddleDialogPlaceholder::create},
    {"GUILD_MENU_BATTLE", 119, "ZQGuildMenuBattleMiddleDialog", false, &MiddleDialogPlaceholder::create},
    {"GUILD_MENU_BATTLE_ATTACK", 120, "ZQGuildMenuBattleAttackMiddleDialog", true,
     &MiddleDialogPlaceholder::create},
    {"GUILD_MENU_BATTLE_DEFENCE", 121, "ZQGuildMenuBattleDefenceMiddleDialog", false,
     &MiddleDialogPlaceholder::create},
    {"GUILD_MENU_BATTLE_DEFENCE_ALLIANCE", 122, "ZQGuildMenuBattleDefenceAllianceMiddleDialog", true,
     &MiddleDialogPlaceholder::create},
    {"GUILD_MENU_BATTLE_GUILD_LIST", 123, "ZQGuildMenuBattleGuildListMiddleDialog", true,
     &MiddleDialogPlaceholder::create},
    {"GUILD_MENU_BATTLE_ENTER", 124, "ZQGuildMenuBattleEnterMiddleDialog", false,
     &MiddleDialogPlaceholder::create},
    {"GUILD_MENU_BATTLE_RESULT", 125, "ZQGuildMenuBattleResultMiddleDialog", false,
     &MiddleDialogPlaceholder::create},
    {"GUILD_MENU_BATTLE_REWARD", 126, "ZQGuildMenuBattleRewardMiddleDialog", false,
     &MiddleDialogPlaceholder::create},
    {"GUILD_MENU_BATTLE_RECORDLIST", 127, "ZQGuildMenuBattleRecordListMiddleDialog", true,
     &MiddleDialogPlaceholder::create},
    {"GUILD_MENU_ALLIANCEMENU", 128, "ZQGuildMenuAllianceMenuMiddleDialog", true,
     &MiddleDialogPlaceholder::create},
    {"GUILD_MENU_ALLIANCEINVITE", 129, "ZQGuildMenuAllianceInviteMiddleDialog", true,
     &MiddleDialogPlaceholder::create},
    {"GUILD_MENU_ALLIANCELIST", 130, "ZQGuildMenuAllianceListMiddleDialog", true,
     &MiddleDialogPlaceholder::create},
    {"GUILD_MENU_ALLIANCEREQUEST", 131, "ZQGuildMenuAllianceRequestMiddleDialog", true,
     &MiddleDialogPlaceholder::create},
    {"GUILD_MENU_UPGRADE", 132, "ZQGuildMenuUpgradeMiddleDialog", true, &MiddleDialogPlaceholder::create},
    {"GUILD_MENU_NEWS_N_RANK", 133, "ZQGuildMenuNewsNRankMiddleDialog", true,
     &MiddleDialogPlaceholder::create},
    {"GUILD_MENU_NEWSLIST", 134, "ZQGuildMenuNewsListMiddleDialog", true, &MiddleDialogPlaceholder::create},
    {"GUILD_MENU_RANK_LASTWEEK", 135, "ZQGuildMenuRankLastWeekMiddleDialog", true,
     &MiddleDialogPlaceholder::create},
    {"GUILD_MENU_RANK_LASTWEEK_LIST", 136, "ZQGuildMenuRankLastWeekListMiddleDialog", true,
     &MiddleDialogPlaceholder::create},
    {"GUILD_MENU_RANK", 137, "ZQGuildMenuRankMiddleDialog", false, &MiddleDialogPlaceholder::create},
    {"GUILD_MENU_BOARD", 138, "ZQGuildMenuBoardMiddleDialog", true, &MiddleDialogPlaceholder::create},
    {"GUILD_MENU_BOARD_VIEW", 139, "ZQGuildMenuBoardViewMiddleDialog", false,
     &MiddleDialogPlaceholder::create},
    {"GUILD_MENU_BOARD_REPLYLIST", 140, "ZQGuildMenuBoardReplyListMiddleDialog", false,
     &MiddleDialogPlaceholder::create},
    {"GUILD_MENU_MANAGE", 141, "ZQGuildMenuManageMiddleDialog", false, &MiddleDialogPlaceholder::create},
    {"GUILD_MENU_MANAGE_ALLIANCE", 142, "ZQGuildMenuManageAllianceMiddleDialog", true,
     &MiddleDialogPlaceholder::create},
    {"GUILD_MENU_MANAGE_SELELCTPOSITION", 143, "ZQGuildMenuManageSelectPositionMiddleDialog", true,
     &MiddleDialogPlaceholder::create},
    {"GUILD_MENU_MANAGE_DISTRIBUTION", 144, "ZQGuildMenuManageDistributionMiddleDialog", false,
     &MiddleDialogPlaceholder::create},
    {"COMMON_BOAST", 146, "ZQBoastMiddleDialog", true, &MiddleDialogPlaceholder::create},
};

}  // namespace

const MiddleDialogRegistry& MiddleDialogRegistry::instance() {
    static const MiddleDialogRegistry registry;
    return registry;
}

MiddleDialogRegistry::MiddleDialogRegistry() {
    for (const MiddleDialogEntry& entry : kScreens) {
        byName_.emplace(entry.layoutName, &entry);
        byNumber_.emplace(entry.number, &entry);
    }
}

MiddleDialogTab MiddleDialogRegistry::tabOf(int number) {
    if (number >= 4 && number <= 24) return MiddleDialogTab::Campaign;
    if (number >= 26 && number <= 58) return MiddleDialogTab::Team;
    if (number >= 60 && number <= 72) return MiddleDialogTab::Shop;
    if (number >= 74 && number <= 82) return MiddleDialogTab::Social;
    if (number >= 84 && number <= 89) return MiddleDialogTab::Other;
    if (number >= 106 && number <= 144) return MiddleDialogTab::Guild;
    return MiddleDialogTab::None;
}

const MiddleDialogEntry* MiddleDialogRegistry::findByName(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const MiddleDialogEntry* MiddleDialogRegistry::findByNumber(int number) const {
    auto it = byNumber_.find(number);
    return it == byNumber_.end() ? nullptr : it->second;
}

int MiddleDialogRegistry::numberForName(const char* name) const {
    if (!name) return 0;
    const MiddleDialogEntry* entry = findByName(name);
    return entry ? entry->number : 0;
}

std::size_t MiddleDialogRegistry::size() const {
    return sizeof(kScreens) / sizeof(kScreens[0]);
}

const MiddleDialogEntry& MiddleDialogRegistry::at(std::size_t index) const {
    return kScreens[index];
}

DefaultDialog* MiddleDialogRegistry::create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args) const {
    return entry.create ? entry.create(entry, std::move(args)) : nullptr;
}
