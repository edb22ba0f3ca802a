/*
 * Keeps the fixed table of screens and turns a layout name or number into a row, and a row into a
 * built dialog. The constructor indexes the table once by name and once by number, and both
 * indexes point at the static rows. Creators installed at run time are kept apart, keyed by screen
 * number, so the table itself never changes. create asks creatorOf for the function to call, which
 * falls back to the placeholder when nothing is installed for the row.
 */
#include "manager/MiddleDialogRegistry.h"

#include "manager/MiddleDialogPlaceholder.h"
#include "uicontrol/BaseDialog.h"

namespace {

// Every main-menu screen: layout name, screen number, class, bottom-aligned. Numbers 25, 59, 73,
// 83, 90, 103 and 145 are not assigned.
const MiddleDialogEntry kScreens[] = {
    {"MAIN", 1, "ZQMainMiddleDialog", false},
    {"MAIN_SNSINVITE", 2, "ZQMainSNSInviteMiddleDialog", false},
    {"MAIN_JHVSNSINVITE", 3, "ZQJHVMainSNSInviteMiddleDialog", false},
    {"BATTLEMAP", 4, "ZQMovingMapMiddleDialog", false},
    {"BATTLE_FULLSTORY", 5, "ZQBattleFullStoryMiddleDialog", false},
    {"BATTLE_SCENARIO", 6, "ZQBattleScenarioMiddleDialog", false},
    {"BATTLE_TALK", 7, "ZQBattleTalkMiddleDialog", false},
    {"BATTLE_FIELD", 8, "ZQBattleFieldMiddleDialog", true},
    {"BATTLE_ZONE", 9, "ZQBattleZoneMiddleDialog", true},
    {"BATTLE_EXCHANGE_ZONE", 10, "ZQBattleExchangeZoneMiddleDialog", true},
    {"BATTLE_EXCHANGE_ZONE_CARDSELECT", 11, "ZQBattleExchangeZoneCardSelectMiddleDialog", false},
    {"BATTLE_MAPINFO", 12, "ZQBattleMapInfoMiddleDialog", false},
    {"BATTLE_SELECTREINFORCEMENT", 13, "ZQBattleSelectReinforcementMiddleDialog", true},
    {"BATTLE_REINFORCEMENTINFO", 14, "ZQBattleReinforcementInfoMiddleDialog", false},
    {"BATTLE_START", 15, "ZQBattleStartMiddleDialog", false},
    {"BATTLE_RESULT", 16, "ZQBattleResultMiddleDialog", false},
    {"BATTLE_RANKINGZONE", 17, "ZQBattleRankingZoneMiddleDialog", false},
    {"BATTLE_RANKINGLIST", 18, "ZQBattleRankingListMiddleDialog", false},
    {"BATTLE_DAILYMISSION", 19, "ZQBattleDailyMissionMiddleDialog", true},
    {"BATTLE_DAILYMISSION_TODAY", 20, "ZQBattleDailyMissionTodayMiddleDialog", false},
    {"BATTLE_DAILYMISSION_3TRY", 21, "ZQBattleDailyMission3TryMiddleDialog", false},
    {"BATTLE_DAILYMISSION_RANK_N_CLEAR", 22, "ZQBattleDailyMissionRankNClearMiddleDialog", false},
    {"BATTLE_DAILYMISSION_ATTEND", 23, "ZQBattleDailyMissionAttendMiddleDialog", false},
    {"BATTLE_DAILYMISSION_1ON1", 24, "ZQBattleDailyMission1On1MiddleDialog", false},
    {"TEAM", 26, "ZQTeamMiddleDialog", true},
    {"TEAM_UNITORGANIZATION", 27, "ZQTeamUnitOrganizationMiddleDialog", false},
    {"TEAM_UNITORGANIZATION_CARDSELECT", 28, "ZQTeamUnitOrganizationCardSelectMiddleDialog", false},
    {"TEAM_COMBINE", 29, "ZQTeamCombineMiddleDialog", false},
    {"TEAM_COMBINE_CARDSELECT", 30, "ZQTeamCombineCardSelectMiddleDialog", false},
    {"TEAM_EVOLUTION", 31, "ZQTeamEvolutionMiddleDialog", false},
    {"TEAM_EVOLUTION_CARDSELECT", 32, "ZQTeamEvolutionCardSelectMiddleDialog", false},
    {"TEAM_SELLLIST", 33, "ZQTeamSellListMiddleDialog", true},
    {"TEAM_SELLCARD", 34, "ZQTeamSellCardMiddleDialog", false},
    {"TEAM_SELLSECRETPLAN", 35, "ZQTeamSellSecretPlanMiddleDialog", false},
    {"TEAM_SLOTLIST", 36, "ZQTeamSlotListMiddleDialog", true},
    {"TEAM_SLOTCARD", 37, "ZQTeamSlotCardMiddleDialog", false},
    {"TEAM_SLOTSECRETPLAN", 38, "ZQTeamSlotSecretPlanMiddleDialog", false},
    {"TEAM_SLOTTREASURE", 39, "ZQTeamSlotTreasureMiddleDialog", false},
    {"TEAM_TABLELIST", 40, "ZQTeamTableListMiddleDialog", true},
    {"TEAM_TABLECARD", 41, "ZQTeamTableCardMiddleDialog", false},
    {"TEAM_TABLETREASURECARD", 42, "ZQTeamTableTreasureCardMiddleDialog", false},
    {"TEAM_HISTORYLIBRARY", 43, "ZQTeamHistoryLibraryMiddleDialog", false},
    {"TEAM_HISTORYLIBRARYCHECKING", 44, "ZQTeamHistoryLibraryCheckingMiddleDialog", false},
    {"TEAM_TABLESECRETPLANCARD", 45, "ZQTeamTableSecretPlanCardMiddleDialog", false},
    {"TEAM_ACHIEVEMENT", 46, "ZQTeamAchievementDialog", true},
    {"TEAM_ACHIEVEMENT_PAIREDCARD", 47, "ZQTeamAchievementPairedCardDialog", true},
    {"TEAM_ACHIEVEMENT_STORY", 48, "ZQTeamAchievementStoryDialog", true},
    {"TEAM_ACHIEVEMENT_IDIOM", 49, "ZQTeamAchievementIdiomDialog", true},
    {"TEAM_ACHIEVEMENT_CHRONICLE", 50, "ZQTeamAchievementChronicleDialog", true},
    {"TEAM_ACHIEVEMENT_PAIREDCARD_ITEM", 51, "ZQTeamAchievementPairedCardItemDialog", false},
    {"TEAM_ACHIEVEMENT_STORY_ITEM", 52, "ZQTeamAchievementStoryItemDialog", false},
    {"TEAM_ACHIEVEMENT_IDIOM_ITEM", 53, "ZQTeamAchievementIdiomItemDialog", false},
    {"TEAM_ACHIEVEMENT_CHRONICLE_ITEM", 54, "ZQTeamAchievementChronicleItemDialog", false},
    {"TEAM_ACHIEVEMENT_PAIREDCARD_VIEW", 55, "ZQTeamAchievementPairedCardViewDialog", false},
    {"TEAM_ACHIEVEMENT_STORY_TALK", 56, "ZQTeamAchievementStoryTalkDialog", false},
    {"TEAM_ACHIEVEMENT_IDIOM_TALK", 57, "ZQTeamAchievementIdiomTalkDialog", false},
    {"TEAM_ACHIEVEMENT_CHRONICLE_VIEW", 58, "ZQTeamAchievementChronicleViewDialog", false},
    {"SHOP", 60, "ZQShopMiddleDialog", true},
    {"SHOP_BUYRAZIDERADE", 61, "ZQShopBuyRazideRadeMiddleDialog", true},
    {"SHOP_BUYGAMECOIN", 62, "ZQShopBuyGameCoinMiddleDialog", true},
    {"SHOP_EXPANTIONSLOT", 63, "ZQShopExpansionSlotMiddleDialog", true},
    {"SHOP_RECOVERPVEENERGY", 64, "ZQShopRecoverPvEEnergyMiddleDialog", false},
    {"SHOP_RECOVERPVPENERGY", 65, "ZQShopRecoverPvPEnergyMiddleDialog", false},
    {"SHOP_RECOVERLIST", 66, "ZQShopRecoverListMiddleDialog", true},
    {"SHOP_GAMBLE", 67, "ZQShopGambleMiddleDialog", false},
    {"SHOP_GAMBLE_VIEW", 68, "ZQShopGambleViewMiddleDialog", false},
    {"SHOP_SERIALNUMBER", 69, "ZQShopSerialNumberMiddleDialog", false},
    {"SHOP_BUYPAKAGEITEM", 70, "ZQShopBuyPackageItemMiddleDialog", true},
    {"SHOP_EXCHANGEHOUSE", 71, "ZQShopExchangeHouseMiddleDialog", true},
    {"SHOP_EXCHANGEHOUSE_CARDSELECT", 72, "ZQShopExchangeCardSelectMiddleDialog", false},
    {"SOCIAL", 74, "ZQSocialMiddleDialog", true},
    {"SOCIAL_FRIENDLIST", 75, "ZQSocialFriendListMiddleDialog", false},
    {"SOCIAL_SEARCHFRIEND", 76, "ZQSocialSearchFriendMiddleDialog", false},
    {"SOCIAL_SEARCHFRIEND_LIST", 77, "ZQSocialSearchFriendListMiddleDialog", true},
    {"SOCIAL_INVITELIST", 78, "ZQSocialInviteListMiddleDialog", true},
    {"SOCIAL_INVITEGUILD", 79, "ZQSocialInviteGuildMiddleDialog", true},
    {"SOCIAL_MAILBOX", 80, "ZQSocialMailboxMiddleDialog", false},
    {"SOCIAL_MAILBOX_SENDMESSAGE", 81, "ZQSocialSendMessageMiddleDialog", false},
    {"COMMON_FRIENDINFO", 82, "ZQFriendInfoMiddleDialog", false},
    {"ETC", 84, "ZQETCMiddleDialog", true},
    {"ETC_HELPLIST", 85, "ZQETCHelpListMiddleDialog", true},
    {"ETC_HELPCONTENTS", 86, "ZQETCHelpContentsMiddleDialog", false},
    {"ETC_NOTICE", 87, "ZQETCNoticeMiddleDialog", false},
    {"ETC_OPTION", 88, "ZQETCOptionMiddleDialog", false},
    {"ETC_MEMBERCENTER", 89, "ZQETCMembercenterMiddleDialog", false},
    {"PVP_MAIN", 91, "ZQPVPMainMiddleDialog", false},
    {"PVP_TOURNAMENT_LISTMENU", 92, "ZQPVPTournamentListMenuMiddleDialog", true},
    {"PVP_TOURNAMENT_SELECTMATERIAL", 93, "ZQPVPTournamentSelectMaterialMiddleDialog", false},
    {"PVP_TOURNAMENT_ENEMYLIST", 94, "ZQPVPTournamentEnemyListMiddleDialog", true},
    {"PVP_SINGLECOMBAT_LISTMENU", 95, "ZQPVPSingleCombatListMenuMiddleDialog", true},
    {"PVP_SINGLECOMBAT_ENEMYLIST", 96, "ZQPVPSingleCombatEnemyListMiddleDialog", true},
    {"PVP_INFO_LISTMENU", 97, "ZQPVPInfoListMenuMiddleDialog", true},
    {"PVP_INFO_RECORDLIST", 98, "ZQPVPInfoRecordListMiddleDialog", true},
    {"PVP_INFO_SINGLECOMBAT_RANKING", 99, "ZQPVPInfoSingleCombatRankingMiddleDialog", true},
    {"PVP_RESULT", 100, "ZQPVPResultMiddleDialog", false},
    {"PVP_BATTLELOG", 101, "ZQPVPBattleLogMiddleDialog", false},
    {"ETC_TREASURERESULT", 102, "ZQETCTreasureResultMiddleDialog", false},
    {"TUTORIAL_SELECTAVATAR", 104, "ZQTutorialSelelctAvatarMiddleDialog", false},
    {"TUTORIAL_TEAMNAMING", 105, "ZQTutorialTeamNamingMiddleDialog", false},
    {"GUILD_MAIN", 106, "ZQGuildMainMiddleDialog", false},
    {"GUILD_CREATE", 107, "ZQGuildCreateMiddleDialog", false},
    {"GUILD_SELECTLOCAL", 108, "ZQGuildSelectLocalMiddleDialog", true},
    {"GUILD_INFO", 109, "ZQGuildInfoMiddleDialog", false},
    {"GUILD_NAMING", 110, "ZQGuildNamingMiddleDialog", false},
    {"GUILD_GREETINGSETTING", 111, "ZQGuildGreetingSettingMiddleDialog", false},
    {"GUILD_SEARCHNSIGNUP", 112, "ZQGuildSearchNSignUpMiddleDialog", false},
    {"GUILD_MENU_HOMEWORK", 113, "ZQGuildMenuHomeworkMiddleDialog", true},
    {"GUILD_MENU_MISSION", 114, "ZQGuildMenuMissionMiddleDialog", true},
    {"GUILD_MENU_TRADEHOUSE", 115, "ZQGuildMenuTradeHouseMiddleDialog", true},
    {"GUILD_MENU_TRADEHOUSE_VIEW", 116, "ZQGuildMenuTradeHouseViewMiddleDialog", false},
    {"GUILD_MENU_EXCHANGE_HOUSE_GATE", 117, "ZQGuildMenuExchangeHouseGateMiddleDialog", false},
    {"GUILD_MENU_EXCHANGE_HOUSE", 118, "ZQGuildMenuExchangeHouseMiddleDialog", true},
    {"GUILD_MENU_BATTLE", 119, "ZQGuildMenuBattleMiddleDialog", false},
    {"GUILD_MENU_BATTLE_ATTACK", 120, "ZQGuildMenuBattleAttackMiddleDialog", true},
    {"GUILD_MENU_BATTLE_DEFENCE", 121, "ZQGuildMenuBattleDefenceMiddleDialog", false},
    {"GUILD_MENU_BATTLE_DEFENCE_ALLIANCE", 122, "ZQGuildMenuBattleDefenceAllianceMiddleDialog", true},
    {"GUILD_MENU_BATTLE_GUILD_LIST", 123, "ZQGuildMenuBattleGuildListMiddleDialog", true},
    {"GUILD_MENU_BATTLE_ENTER", 124, "ZQGuildMenuBattleEnterMiddleDialog", false},
    {"GUILD_MENU_BATTLE_RESULT", 125, "ZQGuildMenuBattleResultMiddleDialog", false},
    {"GUILD_MENU_BATTLE_REWARD", 126, "ZQGuildMenuBattleRewardMiddleDialog", false},
    {"GUILD_MENU_BATTLE_RECORDLIST", 127, "ZQGuildMenuBattleRecordListMiddleDialog", true},
    {"GUILD_MENU_ALLIANCEMENU", 128, "ZQGuildMenuAllianceMenuMiddleDialog", true},
    {"GUILD_MENU_ALLIANCEINVITE", 129, "ZQGuildMenuAllianceInviteMiddleDialog", true},
    {"GUILD_MENU_ALLIANCELIST", 130, "ZQGuildMenuAllianceListMiddleDialog", true},
    {"GUILD_MENU_ALLIANCEREQUEST", 131, "ZQGuildMenuAllianceRequestMiddleDialog", true},
    {"GUILD_MENU_UPGRADE", 132, "ZQGuildMenuUpgradeMiddleDialog", true},
    {"GUILD_MENU_NEWS_N_RANK", 133, "ZQGuildMenuNewsNRankMiddleDialog", true},
    {"GUILD_MENU_NEWSLIST", 134, "ZQGuildMenuNewsListMiddleDialog", true},
    {"GUILD_MENU_RANK_LASTWEEK", 135, "ZQGuildMenuRankLastWeekMiddleDialog", true},
    {"GUILD_MENU_RANK_LASTWEEK_LIST", 136, "ZQGuildMenuRankLastWeekListMiddleDialog", true},
    {"GUILD_MENU_RANK", 137, "ZQGuildMenuRankMiddleDialog", false},
    {"GUILD_MENU_BOARD", 138, "ZQGuildMenuBoardMiddleDialog", true},
    {"GUILD_MENU_BOARD_VIEW", 139, "ZQGuildMenuBoardViewMiddleDialog", false},
    {"GUILD_MENU_BOARD_REPLYLIST", 140, "ZQGuildMenuBoardReplyListMiddleDialog", false},
    {"GUILD_MENU_MANAGE", 141, "ZQGuildMenuManageMiddleDialog", false},
    {"GUILD_MENU_MANAGE_ALLIANCE", 142, "ZQGuildMenuManageAllianceMiddleDialog", true},
    {"GUILD_MENU_MANAGE_SELELCTPOSITION", 143, "ZQGuildMenuManageSelectPositionMiddleDialog", true},
    {"GUILD_MENU_MANAGE_DISTRIBUTION", 144, "ZQGuildMenuManageDistributionMiddleDialog", false},
    {"COMMON_BOAST", 146, "ZQBoastMiddleDialog", true},
};

}  // namespace

// The registry is built on the first call and lives until the program ends, so row pointers and
// references taken from it can be kept.
MiddleDialogRegistry& MiddleDialogRegistry::instance() {
    static MiddleDialogRegistry registry;
    return registry;
}

// The name keys are views of string literals and the values are addresses of static rows, so
// nothing is copied and nothing can dangle.
MiddleDialogRegistry::MiddleDialogRegistry() {
    for (const MiddleDialogEntry& entry : kScreens) {
        // emplace keeps the first row for a key and silently ignores a later one. A new row must
        // therefore have a name and a number of its own, or lookups will not find it.
        byName_.emplace(entry.layoutName, &entry);
        byNumber_.emplace(entry.number, &entry);
    }
}

// Works from the number alone and does not ask whether a row exists. Both ends of each range
// count: 58 is Team, 59 has no tab and 60 is Shop. Screens 1 to 3, 91 to 102, 104, 105 and 146 are
// in the table but get None. A new screen numbered outside these ranges also gets None until a
// range is widened.
MiddleDialogTab MiddleDialogRegistry::tabOf(int number) {
    if (number >= 4 && number <= 24) return MiddleDialogTab::Campaign;
    if (number >= 26 && number <= 58) return MiddleDialogTab::Team;
    if (number >= 60 && number <= 72) return MiddleDialogTab::Shop;
    if (number >= 74 && number <= 82) return MiddleDialogTab::Social;
    if (number >= 84 && number <= 89) return MiddleDialogTab::Other;
    // Guild is tested last because the tests follow the numbers, while the enumeration follows the
    // bar. The ranges do not overlap, so the order of the tests does not change the result.
    if (number >= 106 && number <= 144) return MiddleDialogTab::Guild;
    return MiddleDialogTab::None;
}

// The view is compared by its characters, so the caller's text need not be null-terminated or
// outlive the call. The row returned is static.
const MiddleDialogEntry* MiddleDialogRegistry::findByName(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

// An unassigned number such as 25 gives null, as does 0 or a number above 146, so callers must
// test the result before reading it.
const MiddleDialogEntry* MiddleDialogRegistry::findByNumber(int number) const {
    auto it = byNumber_.find(number);
    return it == byNumber_.end() ? nullptr : it->second;
}

int MiddleDialogRegistry::numberForName(const char* name) const {
    // This test has to come first, since building a string_view from a null pointer is undefined.
    if (!name) return 0;
    const MiddleDialogEntry* entry = findByName(name);
    // 0 can stand for "no such screen" because the rows start at 1. For example, "SHOP" gives 60,
    // while "shop" finds no row and gives 0.
    return entry ? entry->number : 0;
}

// This is the number of rows, 139, and not the highest screen number, 146, because seven numbers
// are unassigned. Loops over the table must use it together with at, not with findByNumber.
std::size_t MiddleDialogRegistry::size() const {
    return sizeof(kScreens) / sizeof(kScreens[0]);
}

// The index is a row's place in the table, counted from 0, and must be below size(). It is not the
// screen number: at(0) is screen 1, and at(24) is screen 26, because 25 is skipped.
const MiddleDialogEntry& MiddleDialogRegistry::at(std::size_t index) const {
    return kScreens[index];
}

// Searches the rows by class name and files the creator under the number of the first row that
// matches, where the scan ends. The scan is linear, which suits a call made once a screen at
// start. A false result means the name matches no row, for instance through a spelling that
// differs from the table's, and nothing has changed.
bool MiddleDialogRegistry::install(std::string_view className, MiddleDialogCreator create) {
    for (const MiddleDialogEntry& entry : kScreens) {
        // className is a string_view, so this compares the text and not the addresses of two
        // literals.
        if (className != entry.className) continue;
        if (create) {
            // Assignment replaces a creator installed earlier, so the last call for a class wins.
            installed_[entry.number] = create;
        } else {
            // Erasing instead of storing null keeps every stored creator callable, which creatorOf
            // relies on. Erasing a number that has no creator does nothing, and the call still
            // returns true because the class is known.
            installed_.erase(entry.number);
        }
        return true;
    }
    return false;
}

// The result is never null, so create can call it without a test. Only the entry's number is used
// for the lookup.
MiddleDialogCreator MiddleDialogRegistry::creatorOf(const MiddleDialogEntry& entry) const {
    auto it = installed_.find(entry.number);
    return it != installed_.end() ? it->second : &MiddleDialogPlaceholder::create;
}

bool MiddleDialogRegistry::isInstalled(const MiddleDialogEntry& entry) const {
    return installed_.count(entry.number) != 0;
}

// The move here only passes the arguments on as an rvalue; the document changes hands when the
// creator takes it. After the call the caller should treat its arguments as used up, whether a
// screen or null came back. A returned screen carries one reference that the caller must release
// or hand on.
DefaultDialog* MiddleDialogRegistry::create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args) const {
    return creatorOf(entry)(entry, std::move(args));
}

// Meant to wrap a freshly made screen, so that a creator can end in a single return. It calls init
// itself, so a screen passed in should not have been initialised already. Null passes straight
// through, and the placeholder's own create does the same steps without this helper.
DefaultDialog* handOverMiddleDialog(DefaultDialog* screen) {
    if (screen && !screen->init()) {
        // The creator's reference is the only one at this point, so releasing it frees the screen
        // and whatever it has taken over, and the caller gets null instead of a half-built dialog.
        screen->release();
        return nullptr;
    }
    return screen;
}
