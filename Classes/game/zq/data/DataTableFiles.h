#pragma once
// Where every master data table is read from: one entry per file, so the folder of each file is
// decided here and nowhere else (MasterTableXml opens what this resolves). A table comes from
// one of three places:
//   - Pack: the resource pack ("ZQ.dat"), by its path inside the pack;
//   - Writable: the writable folder, by its path below it (files the first run installs from the
//     app's assets, or that patches replace);
//   - Localised: the writable folder, with the "%s" of the path replaced by the string table's
//     "Locale" value.
// Tables that do not depend on the language are in the pack, their texts in the language
// folders. Three files have a copy in more than one place; the entries below say which copy is
// read: the locale table (the installed copy in the writable folder, which the first run copies
// from the assets), the story table and the optional archive list (both in the writable folder,
// where the option screen's downloads and the patches keep them current).
//
// GL thread only (the language comes from the string table).

#include <cstddef>
#include <string>

enum class DataTableSource { Pack, Writable, Localised };

struct DataTableFile {
    // The path; a numbered family (the card level tables) holds one "%d" for the number, a
    // localised table one "%s" for the language.
    const char* path;
    DataTableSource source;
};

// Where the bytes of one table are, resolved.
struct DataTableLocation {
    // The entry name inside the pack, or the path the engine's file access reads.
    std::string name;
    bool fromPack = false;
    // The file's full path, as the unreadable-file message names it.
    std::string shownPath;
    // The path would leave its folder (the language value is data): the table counts as
    // unreadable, and nothing is read.
    bool refused = false;
};

namespace DataTableFiles {

// Card tables.
inline constexpr DataTableFile kAvatarInfo{"ZQ/data/AvatarInfo.xml", DataTableSource::Pack};
inline constexpr DataTableFile kHistoryLibraryInfo{"ZQ/data/ZQ_HistoryLibraryInfo.xml",
                                                   DataTableSource::Pack};
inline constexpr DataTableFile kSystemFriendList{"ZQ/data/ZQ_SystemFriendList.xml", DataTableSource::Pack};
inline constexpr DataTableFile kEnemyInfo{"ZQ/data/ZQ_EnemyInfo.xml", DataTableSource::Pack};
inline constexpr DataTableFile kAvatarEvolution{"ZQ/data/Avatar_Evolution.xml", DataTableSource::Pack};
inline constexpr DataTableFile kAvatarLevel{"ZQ/data/AvatarLevel_%d.xml", DataTableSource::Pack};
inline constexpr DataTableFile kShopGambleList{"ZQ/data/ZQ_ShopGambleList.xml", DataTableSource::Pack};
inline constexpr DataTableFile kCardInfoText{"ZQ/%s/data/CardInfoText.xml", DataTableSource::Localised};
inline constexpr DataTableFile kAvatarSkillName{"ZQ/%s/data/AvatarSkillName.xml", DataTableSource::Localised};
inline constexpr DataTableFile kEnemySkillName{"ZQ/%s/data/ZQEnemySkillName.xml", DataTableSource::Localised};

// Strategy, treasure and material cards.
inline constexpr DataTableFile kCardScript{"ZQ/%s/data/ZQ_Card_Script.xml", DataTableSource::Localised};
inline constexpr DataTableFile kMaterialCardInfo{"ZQ/data/ZQ_MaterialCardInfo.xml", DataTableSource::Pack};
inline constexpr DataTableFile kTreasureCardInfo{"ZQ/data/ZQ_TreasureCardInfo.xml", DataTableSource::Pack};
inline constexpr DataTableFile kHiddenCardInfo{"ZQ/data/ZQ_HiddenCardInfo.xml", DataTableSource::Pack};

// Player levels, battle levels and ranks.
inline constexpr DataTableFile kPlayerLevel{"ZQ/data/PlayerLevel.xml", DataTableSource::Pack};
inline constexpr DataTableFile kBattleLevel{"ZQ/data/ZQ_BattleLevel.xml", DataTableSource::Pack};
inline constexpr DataTableFile kBattleLevelScript{"ZQ/%s/data/ZQ_BattleLevel_Script.xml",
                                                  DataTableSource::Localised};
inline constexpr DataTableFile kRankTable{"ZQ/data/ZQ_RankTable.xml", DataTableSource::Pack};

// Skills.
inline constexpr DataTableFile kAvatarSkill{"ZQ/data/AvatarSkill.xml", DataTableSource::Pack};
inline constexpr DataTableFile kEnemySkill{"ZQ/data/EnemySkill.xml", DataTableSource::Pack};
inline constexpr DataTableFile kMapSkill{"ZQ/data/MapSkill.xml", DataTableSource::Pack};
inline constexpr DataTableFile kHiddenCardSkill{"ZQ/data/ZQ_HiddenCardSkill.xml", DataTableSource::Pack};

// Map, zone and stage tables.
inline constexpr DataTableFile kMapBlockRandomTable{"ZQ/data/MapBlockRandomTable.xml", DataTableSource::Pack};
inline constexpr DataTableFile kMapSkillName{"ZQ/%s/data/MapSkillName.xml", DataTableSource::Localised};
inline constexpr DataTableFile kStageInfo{"ZQ/data/ZQ_StageInfo.xml", DataTableSource::Pack};
inline constexpr DataTableFile kMapInfo{"ZQ/data/ZQ_MapInfo.xml", DataTableSource::Pack};
inline constexpr DataTableFile kFieldName{"ZQ/%s/data/ZQ_FieldName.xml", DataTableSource::Localised};
inline constexpr DataTableFile kZoneName{"ZQ/%s/data/ZQ_ZoneName.xml", DataTableSource::Localised};
inline constexpr DataTableFile kMapName{"ZQ/%s/data/NormalMapName.xml", DataTableSource::Localised};

// Achievements: each family's rows and their localised texts.
inline constexpr DataTableFile kAchievementChronicle{"ZQ/data/AchievementChronicle.xml",
                                                     DataTableSource::Pack};
inline constexpr DataTableFile kAchievementChronicleTitle{"ZQ/%s/data/AchievementChronicleTitle.xml",
                                                          DataTableSource::Localised};
inline constexpr DataTableFile kAchievementIdiom{"ZQ/data/AchievementIdiom.xml", DataTableSource::Pack};
inline constexpr DataTableFile kAchievementIdiomTitle{"ZQ/%s/data/AchievementIdiomTitle.xml",
                                                      DataTableSource::Localised};
inline constexpr DataTableFile kAchievementStory{"ZQ/data/AchievementStory.xml", DataTableSource::Pack};
inline constexpr DataTableFile kAchievementStoryTitle{"ZQ/%s/data/AchievementStoryTitle.xml",
                                                      DataTableSource::Localised};
inline constexpr DataTableFile kAchievementPairedCard{"ZQ/data/AchievementPairedCard.xml",
                                                      DataTableSource::Pack};
inline constexpr DataTableFile kAchievementPairedCardTitle{"ZQ/%s/data/AchievementPairedCardTitle.xml",
                                                           DataTableSource::Localised};

// Small tables.
inline constexpr DataTableFile kItemPurchase{"ZQ/data/ZQ_ItemPurchase.xml", DataTableSource::Pack};
inline constexpr DataTableFile kLocalizingInfo{"ZQ/data/LocalizingInfo.xml", DataTableSource::Writable};
inline constexpr DataTableFile kMessageInfo{"ZQ/data/MessageInfo.xml", DataTableSource::Pack};
inline constexpr DataTableFile kDailyLoginBonusInfo{"ZQ/data/DailyLoginBonusInfo.xml", DataTableSource::Pack};
inline constexpr DataTableFile kEventCouponName{"ZQ/%s/data/EventCouponName.xml", DataTableSource::Localised};
inline constexpr DataTableFile kCommunityURL{"ZQ/%s/data/CommunityURL.xml", DataTableSource::Localised};
inline constexpr DataTableFile kSoulStarUsePriceTable{"ZQ/data/SoulStarUsePriceTable.xml",
                                                      DataTableSource::Pack};

// Battle configuration and the ranking zone's point table.
inline constexpr DataTableFile kBattleInfo{"ZQ/data/ZQ_BattleInfo.xml", DataTableSource::Pack};
inline constexpr DataTableFile kRankingMapPoint{"ZQ/data/RankingMapPoint.xml", DataTableSource::Pack};

// Stories, download lists and local notification types.
inline constexpr DataTableFile kStoryInfo{"ZQ/data/ZQ_StoryInfo.xml", DataTableSource::Writable};
inline constexpr DataTableFile kZipFileDownloadList{"ZQ/%s/data/ZQZipFileDownloadList.xml",
                                                    DataTableSource::Localised};
inline constexpr DataTableFile kOptionZipFileDownloadList{"ZQ/data/ZQOptionZipFileDownloadList.xml",
                                                          DataTableSource::Writable};
inline constexpr DataTableFile kPushNotification{"ZQ/%s/data/PushNotification.xml",
                                                 DataTableSource::Localised};

// Guild master tables.
inline constexpr DataTableFile kGuildAreaCodeName{"ZQ/%s/data/ZQ_GuildAreaCodeName.xml",
                                                  DataTableSource::Localised};
inline constexpr DataTableFile kGuildPoliticsScript{"ZQ/%s/data/ZQ_GuildPoliticsScript.xml",
                                                    DataTableSource::Localised};
inline constexpr DataTableFile kGuildPolitics{"ZQ/data/ZQ_GuildPolitics.xml", DataTableSource::Pack};
inline constexpr DataTableFile kGuildPoliticsLines{"ZQ/%s/data/ZQ_GuildPoliticsLines.xml",
                                                   DataTableSource::Localised};
inline constexpr DataTableFile kGuildMissionsScript{"ZQ/%s/data/ZQ_GuildMissionsScript.xml",
                                                    DataTableSource::Localised};
inline constexpr DataTableFile kGuildMissions{"ZQ/data/ZQ_GuildMissions.xml", DataTableSource::Pack};
inline constexpr DataTableFile kGuildUpgradeText{"ZQ/%s/data/ZQ_GuildUpgradeText.xml",
                                                 DataTableSource::Localised};
inline constexpr DataTableFile kGuildUpgrade{"ZQ/data/ZQ_GuildUpgrade.xml", DataTableSource::Pack};

// The exchange houses' texts and pictures.
inline constexpr DataTableFile kExchangeInfo{"ZQ/%s/data/ZQ_ExchangeInfo.xml", DataTableSource::Localised};

// The first-run tutorial's teams and spoken lines, and the feature guides.
inline constexpr DataTableFile kTutorialTeamInfo{"ZQ/data/ZQ_TutorialTeamInfo.xml", DataTableSource::Pack};
inline constexpr DataTableFile kTutorialScript{"ZQ/%s/data/ZQ_TutorialScript.xml", DataTableSource::Localised};
inline constexpr DataTableFile kGuideInfo{"ZQ/%s/data/ZQ_GuideInfo.xml", DataTableSource::Localised};

// Where file is: the language (Localised) or number (a numbered family; ignored otherwise)
// filled in. A language value that would lead the path out of its folder gives a refused
// location.
DataTableLocation locate(const DataTableFile& file, int number = 0);

// The location of a table named by the reader's flags: the bytes come from the pack under name
// when fromPack is set, else from the file at the writable path plus name (fromWritable) or at
// name itself; the full path is the writable path plus name when fromWritable is set, else name.
DataTableLocation locate(const std::string& name, bool fromWritable, bool fromPack);

// The name with every "%s" replaced by value. Names in data tables that mention the language do
// so with "%s"; they are filled in as text, never used as formats.
std::string fillLocale(const std::string& name, const std::string& value);

// Emits the "data_table_loaded" trace event: the table's name, the file and the rows kept.
void reportLoaded(const char* table, const DataTableFile& file, std::size_t rows);

}  // namespace DataTableFiles
