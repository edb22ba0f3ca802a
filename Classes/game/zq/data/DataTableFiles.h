#pragma once
// Where the map, achievement, small, story, download-list and notification tables are read from:
// one entry per file, so the folder of each file is decided in one place. A table comes from one
// of three places:
//   - Pack: the resource pack ("ZQ.dat"), by its path inside the pack;
//   - Writable: the writable folder, by its path below it (files the first run installs from the
//     app's assets, or that patches replace);
//   - Localised: the writable folder, with the "%s" of the path replaced by the string table's
//     "Locale" value.
// Three files are described in two ways in the game's history; the entries below settle them:
// the locale table (the installed copy in the writable folder, which the first run copies from
// the assets), the story table and the optional archive list (both in the writable folder, where
// the option screen's downloads and the patches keep them current).
//
// open() never fails loudly twice: an unreadable file, or one that does not parse, shows the
// message box "can not get file data" with the file's full path once and gives null.
// GL thread only.

#include <cstddef>
#include <memory>
#include <string>

class TiXmlDocument;
class TiXmlElement;

enum class DataTableSource { Pack, Writable, Localised };

struct DataTableFile {
    const char* path;
    DataTableSource source;
};

namespace DataTableFiles {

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

// Stories, download lists and local notification types.
inline constexpr DataTableFile kStoryInfo{"ZQ/data/ZQ_StoryInfo.xml", DataTableSource::Writable};
inline constexpr DataTableFile kZipFileDownloadList{"ZQ/%s/data/ZQZipFileDownloadList.xml",
                                                    DataTableSource::Localised};
inline constexpr DataTableFile kOptionZipFileDownloadList{"ZQ/data/ZQOptionZipFileDownloadList.xml",
                                                          DataTableSource::Writable};
inline constexpr DataTableFile kPushNotification{"ZQ/%s/data/PushNotification.xml",
                                                 DataTableSource::Localised};

// The parsed file; null (after the message box) when it cannot be read or does not parse.
std::unique_ptr<TiXmlDocument> open(const DataTableFile& file);

// A floating-point attribute read as the C library's strtod reads a decimal text; 0 when absent,
// not a number, or not finite.
double realNumber(const TiXmlElement& row, const char* name);

// The name with every "%s" replaced by value. Names in data tables that mention the language do
// so with "%s"; they are filled in as text, never used as formats.
std::string fillLocale(const std::string& name, const std::string& value);

// Emits the "data_table_loaded" trace event: the table's name, the file and the rows kept.
void reportLoaded(const char* table, const DataTableFile& file, std::size_t rows);

}  // namespace DataTableFiles
