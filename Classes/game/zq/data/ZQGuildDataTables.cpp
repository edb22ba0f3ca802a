// The guild master tables: area-code names, politics tasks with their texts and lines, missions
// with their texts, and upgrades with their level rows and texts. In every file the root holds one
// element ("Info", "AreaCodeName" for the area codes) whose child elements are the rows, whatever
// their names. Numbers are 32-bit; a missing attribute leaves the field at its default.
#include <algorithm>
#include <map>
#include <utility>

#include "game/zq/data/DataTableFiles.h"
#include "game/zq/data/MasterTableXml.h"
#include "game/zq/data/ZQGuildData.h"

namespace {

using X = MasterTableXml;

// Sets field from attribute name when the row has it.
void readInto(pugi::xml_node row, const char* name, std::int32_t& field) {
    // The presence test is what preserves the record's own default; reading unconditionally would
    // overwrite it for an absent attribute.
    if (X::has(row, name)) field = X::integer(row, name);
}
void readText(pugi::xml_node row, const char* name, std::string& field) {
    if (X::has(row, name)) field = X::text(row, name);
}

// The title and text of each id of a script file ("wstrTitle", "wstrContext"); the first row of
// an id wins.
struct Texts {
    std::map<std::int32_t, std::pair<std::string, std::string>> byId;
};
// Reads a whole script file into owned strings, so the result outlives the document, which is
// closed on return. The loaders call it before they walk their main table, because each row is
// joined to its text as it is read.
Texts readTexts(const DataTableFile& file, const char* root, const char* idName) {
    Texts texts;
    auto document = X::open(file);
    X::forEachRow(X::element(document.get(), root, "Info"), [&](pugi::xml_node row) {
        // A text row without a title or context gives a single space, and applyTexts copies that
        // space over the record's own default.
        std::pair<std::string, std::string> entry{" ", " "};
        readText(row, "wstrTitle", entry.first);
        readText(row, "wstrContext", entry.second);
        texts.byId.emplace(X::integer(row, idName), std::move(entry));
    });
    return texts;
}

// Serves both politics and missions, since it needs no more than the members id, title and text.
// The record's id must already be read, as it is the lookup key; an id without texts leaves the
// record's defaults in place.
template <class Record>
void applyTexts(const Texts& texts, Record& record) {
    auto it = texts.byId.find(record.id);
    if (it == texts.byId.end()) return;
    record.title = it->second.first;
    record.text = it->second.second;
}

}  // namespace

// The five loaders do not read each other's tables, so their order is free. Each one rebuilds its
// table from empty, so a repeated call replaces the rows instead of adding to them.
void ZQGuildData::initXmlData() {
    loadAreaCodes();
    loadPolitics();
    loadPoliticsLines();
    loadMissions();
    loadUpgrades();
}

void ZQGuildData::loadAreaCodes() {
    m_vecAreaCodeName.clear();
    auto document = X::open(DataTableFiles::kGuildAreaCodeName);
    X::forEachRow(X::element(document.get(), "ZQ_GuildAreaCodeName", "AreaCodeName"), [&](pugi::xml_node row) {
        // A name's position in the vector is its lookup index, so the file's row order matters. A
        // row without the attribute takes no index: of three rows where the second has no name,
        // the third gets index 1.
        if (X::has(row, "CodeName")) m_vecAreaCodeName.push_back(X::text(row, "CodeName"));
    });
    DataTableFiles::reportLoaded("guild_area_codes", DataTableFiles::kGuildAreaCodeName, m_vecAreaCodeName.size());
}

void ZQGuildData::loadPolitics() {
    m_mapPolitics.clear();
    const Texts texts = readTexts(DataTableFiles::kGuildPoliticsScript, "GuildPolitics", "slPoliticID");
    auto document = X::open(DataTableFiles::kGuildPolitics);
    X::forEachRow(X::element(document.get(), "GuildPolitics", "Info"), [&](pugi::xml_node row) {
        _ST_GUILDPOLITICS politics;
        readInto(row, "slPoliticID", politics.id);
        readInto(row, "ssWorkRewardGuild", politics.workRewardGuild);
        readInto(row, "ssWorkRewardPlayer", politics.workRewardPlayer);
        readInto(row, "ssRewardRenown", politics.rewardRenown);
        readInto(row, "ucWorkPercent", politics.workPercent);
        readInto(row, "slWorkSecond", politics.workSeconds);
        readInto(row, "ucConditionPoliticsLevelMin", politics.levelMin);
        readInto(row, "ucConditionPoliticsLevelMax", politics.levelMax);
        readInto(row, "ssPoliticsContributions", politics.contributions);
        readInto(row, "ssClearRewardPlayer", politics.clearRewardPlayer);
        readInto(row, "ucPoliticsType", politics.type);
        readInto(row, "ucGuildLevelCondition", politics.guildLevelCondition);
        applyTexts(texts, politics);
        // The first row of an id is kept, as emplace ignores a later duplicate. Moving the record
        // leaves its integer id intact, so the key is still right.
        m_mapPolitics.emplace(politics.id, std::move(politics));
    });
    DataTableFiles::reportLoaded("guild_politics", DataTableFiles::kGuildPolitics, m_mapPolitics.size());
}

void ZQGuildData::loadPoliticsLines() {
    m_vecPoliticsLines.clear();
    auto document = X::open(DataTableFiles::kGuildPoliticsLines);
    X::forEachRow(X::element(document.get(), "GuildPoliticsLines", "Info"), [&](pugi::xml_node row) {
        _ST_GUILDPOLITICSLINE line;
        readInto(row, "ucPoliticsType", line.type);
        readText(row, "wstrContext", line.text);
        // A type may have several lines, so they stay in a flat list and getGuildPoliticsLine
        // filters by type at each draw.
        m_vecPoliticsLines.push_back(std::move(line));
    });
    DataTableFiles::reportLoaded("guild_politics_lines", DataTableFiles::kGuildPoliticsLines,
                                 m_vecPoliticsLines.size());
}

void ZQGuildData::loadMissions() {
    m_mapMissions.clear();
    const Texts texts = readTexts(DataTableFiles::kGuildMissionsScript, "GuildMissions", "slMissionID");
    auto document = X::open(DataTableFiles::kGuildMissions);
    X::forEachRow(X::element(document.get(), "GuildMissions", "Info"), [&](pugi::xml_node row) {
        _ST_GUILDMISSIONS mission;
        readInto(row, "slMissionID", mission.id);
        readInto(row, "ucMissionType", mission.type);
        readInto(row, "ssRewardGuild", mission.rewardGuild);
        readInto(row, "ssRewardPlayer", mission.rewardPlayer);
        readInto(row, "ssRewardRenown", mission.rewardRenown);
        readInto(row, "ssMissionContributions", mission.contributions);
        readInto(row, "slConditionMapID", mission.conditionMap);
        readInto(row, "ucConditionCount", mission.conditionCount);
        readInto(row, "ucConditionMissionLevelMin", mission.levelMin);
        readInto(row, "ucConditionMissionLevelMax", mission.levelMax);
        readInto(row, "ucGuildLevelCondition", mission.guildLevelCondition);
        applyTexts(texts, mission);
        // As with politics, a repeated mission id keeps its first row.
        m_mapMissions.emplace(mission.id, std::move(mission));
    });
    DataTableFiles::reportLoaded("guild_missions", DataTableFiles::kGuildMissions, m_mapMissions.size());
}

// Joins two files: the texts are gathered first, by upgrade id and then by level number, and the
// upgrade rows pick theirs up while they are read. In both files the child elements of an upgrade
// row are its levels.
void ZQGuildData::loadUpgrades() {
    m_mapUpgrades.clear();
    std::map<std::int32_t, _GUILD_UPGRADE_SKILL_TEXT> texts;
    {
        // The inner scope releases the text document before the upgrade document is opened; the
        // entries hold their own strings.
        auto document = X::open(DataTableFiles::kGuildUpgradeText);
        X::forEachRow(X::element(document.get(), "GuildUpgradeText", "Info"), [&](pugi::xml_node row) {
            _GUILD_UPGRADE_SKILL_TEXT entry;
            readText(row, "wstrTitle", entry.title);
            readText(row, "wstrContext", entry.text);
            X::forEachRow(row, [&](pugi::xml_node levelRow) {
                _GUILD_UPGRADE_ACHIEVE_TEXT level;
                readText(levelRow, "wstrTitle", level.title);
                readText(levelRow, "wstrEffect", level.effect);
                // The first text of a level wins, and the same holds for an upgrade id below.
                entry.levels.emplace(X::integer(levelRow, "ucUpgradeLevel"), std::move(level));
            });
            texts.emplace(X::integer(row, "ucUpgradeID"), std::move(entry));
        });
    }

    auto document = X::open(DataTableFiles::kGuildUpgrade);
    X::forEachRow(X::element(document.get(), "GuildUpgrade", "Info"), [&](pugi::xml_node row) {
        _ST_GUILDUPGRADE upgrade;
        readInto(row, "ucUpgradeID", upgrade.id);
        // Looked up once per upgrade and reused for each level row below. The text map is not
        // changed in this walk, so the iterator stays valid.
        auto text = texts.find(upgrade.id);
        if (text != texts.end()) {
            upgrade.title = text->second.title;
            upgrade.text = text->second.text;
        }
        // Running total of this upgrade's castle counts, restarted at 0 for each upgrade. It has 8
        // bits, so the counts of one upgrade must add up to no more than 255.
        std::uint8_t castles = 0;
        X::forEachRow(row, [&](pugi::xml_node levelRow) {
            _ST_GUILDUPGRADEITEM item;
            readInto(levelRow, "ucUpgradeLevel", item.level);
            readInto(levelRow, "slConditionGoods", item.conditionGoods);
            readInto(levelRow, "ucGuildLevelCondition", item.guildLevelCondition);
            readInto(levelRow, "ucConditionPolitics", item.conditionPolitics);
            readInto(levelRow, "ucConditionMission", item.conditionMission);
            readInto(levelRow, "ucConditionBarter", item.conditionBarter);
            readInto(levelRow, "ucConditionBuff", item.conditionBuff);
            readInto(levelRow, "ucConditionDefence", item.conditionDefence);
            readInto(levelRow, "ucConditionCastle", item.conditionCastle);
            readInto(levelRow, "ucConditionTribute", item.conditionTribute);
            readInto(levelRow, "slGuildBattleProtectGoodsNum", item.protectGoods);
            // These position counts are stored as the row gives them and are summed by
            // getCountOfPosition, whereas the castle count below is summed here already.
            readInto(levelRow, "ucGuildMasterChangeNum", item.masterChange);
            readInto(levelRow, "ucGuildSubMasterChangeNum", item.subMasterChange);
            readInto(levelRow, "ucGuildPosition1ChangeNum", item.rank1Change);
            readInto(levelRow, "ucGuildPosition2ChangeNum", item.rank2Change);
            readInto(levelRow, "ucGuildPosition3ChangeNum", item.rank3Change);
            readInto(levelRow, "ucGuildMemberChangeNum", item.memberChange);
            // The file gives increments and the item stores the sum so far: rows with 1, 2 and 1
            // store 1, 3 and 4. That lets getCastleGateCount read a single row. A row without the
            // attribute keeps its default and leaves the total alone.
            if (X::has(levelRow, "ucGuildCastleChangeNum")) {
                castles = static_cast<std::uint8_t>(castles + X::integer(levelRow, "ucGuildCastleChangeNum"));
                item.castleCount = castles;
            }
            // Level texts are matched by level number, not by row position, so the two files may
            // list their levels in different orders. A level without a text keeps the item's
            // defaults.
            if (text != texts.end()) {
                auto level = text->second.levels.find(item.level);
                if (level != text->second.levels.end()) {
                    item.title = level->second.title;
                    item.effect = level->second.effect;
                }
            }
            // Rows keep the file's order, and getCastleGateCount picks by position without looking
            // at the level number, so the castle rows must be listed in ascending order from level
            // 1.
            upgrade.levels.push_back(std::move(item));
        });
        // A later upgrade row of the same id replaces the earlier one.
        m_mapUpgrades[upgrade.id] = std::move(upgrade);
    });
    DataTableFiles::reportLoaded("guild_upgrades", DataTableFiles::kGuildUpgrade, m_mapUpgrades.size());
}

std::string ZQGuildData::getAreaCodeNamebyIndex(int index) const {
    if (index < 0 || index >= getAreaCodeNameListSize()) return " ";
    return m_vecAreaCodeName[static_cast<std::size_t>(index)];
}

_ST_GUILDPOLITICSLINE ZQGuildData::getGuildPoliticsLine(int type) {
    // Pointers avoid copying the texts of lines that are not drawn; they stay valid because the
    // table is not changed before the chosen line is copied out.
    std::vector<const _ST_GUILDPOLITICSLINE*> lines;
    for (const _ST_GUILDPOLITICSLINE& line : m_vecPoliticsLines)
        if (line.type == type) lines.push_back(&line);
    // Returning before the draw keeps the random stream from advancing for a type without lines,
    // and below is not asked for a number out of zero.
    if (lines.empty()) return _ST_GUILDPOLITICSLINE();
    engine::Rand48& random = m_pRandom ? *m_pRandom : m_ownRandom;
    return *lines[static_cast<std::size_t>(random.below(static_cast<long>(lines.size())))];
}

_ST_GUILDUPGRADE ZQGuildData::getGuildUpgradeByUpgradeID(int id) const {
    auto it = m_mapUpgrades.find(id);
    return it == m_mapUpgrades.end() ? _ST_GUILDUPGRADE() : it->second;
}

std::int32_t ZQGuildData::getCastleGateCount(int castleLevel) const {
    constexpr int kCastleUpgrade = 5;
    auto it = m_mapUpgrades.find(kCastleUpgrade);
    // The level is checked before the cast to an unsigned type, where a negative level would turn
    // into a huge number and select the last row. The empty check keeps the subtraction below from
    // wrapping.
    if (castleLevel < 1 || it == m_mapUpgrades.end() || it->second.levels.empty()) return 0;
    const auto& rows = it->second.levels;
    // Levels past the table use its last row: with 3 rows, level 2 reads index 1 and level 7 reads
    // index 2.
    const std::size_t row = std::min<std::size_t>(static_cast<std::size_t>(castleLevel), rows.size()) - 1;
    return rows[row].castleCount;
}
