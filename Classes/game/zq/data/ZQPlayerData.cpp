/*
 * Loads three keyed tables from XML and answers lookups by experience, level, points or rank id.
 * Each loader carries one record through its rows, so an omitted number is inherited from the row
 * above. The experience lookups only yield a level number; the level lookups turn such a number
 * into a record. Before initXmData has run, the lookups give their fallback results.
 */
#include "game/zq/data/ZQPlayerData.h"

#include <cstdint>

#include "engine/Trace.h"
#include "game/zq/data/MasterTableXml.h"

namespace {

using X = MasterTableXml;

// Reads attribute name into value when present, so that an absent number keeps what the row
// before held: the data files leave out a number that does not change from one row to the next.
void readKept(pugi::xml_node row, const char* name, std::int32_t& value) {
    if (X::has(row, name)) value = X::integer(row, name);
}

// Walks the whole map in ascending level order and lets each later match overwrite the earlier
// one, so the highest level reached wins. With accrued totals 0, 100 and 250 for levels 1, 2 and
// 3, exp 120 gives 2 and exp 250 gives 3. There is no early stop, so the result does not rely on
// the totals rising with the level.
template <class Table>
int levelByExp(const Table& table, int exp) {
    int level = 1;
    for (const auto& entry : table) {
        if (entry.second.accruedExp <= exp) level = entry.second.level;
    }
    return level;
}

}  // namespace

void ZQPlayerData::initXmData() {
    loadPlayerLevels();
    loadBattleLevels();
    loadRanks();
    engine::trace::emit("player_level_tables_loaded", {{"levels", m_mapPlayerLevel.size()},
                                                       {"battleLevels", m_mapBattleLevel.size()},
                                                       {"ranks", m_mapRank.size()}});
}

void ZQPlayerData::loadPlayerLevels() {
    m_mapPlayerLevel.clear();
    auto document = X::open(DataTableFiles::kPlayerLevel);
    _ST_ZQ_PLAYER_LEVEL row{};
    row.level = 0;
    X::forEachRow(X::element(document.get(), "PlayerLevel", "Level"), [&](pugi::xml_node element) {
        readKept(element, "ID", row.level);
        readKept(element, "slAccrueExp", row.accruedExp);
        readKept(element, "slNeedExp", row.neededExp);
        readKept(element, "ssCost", row.costLimit);
        // The three capacities share one reading that starts at 0 on every row: an absent one
        // repeats the capacity read before it in the same row.
        std::int32_t capacity = 0;
        readKept(element, "ssStaminaMax", capacity);
        // Keeps the low 16 bits, so 40000 is stored as -25536. The variable capacity itself keeps
        // the full number for the attributes that follow.
        row.staminaMax = static_cast<std::int16_t>(static_cast<std::uint16_t>(capacity));
        // A row with ssStaminaMax 50 and no ssFriendMax gets 50 for both. A row with none of the
        // three gets 0, unlike the numbers above, which come from the previous row.
        readKept(element, "ssFriendMax", capacity);
        row.friendMax = static_cast<std::int16_t>(static_cast<std::uint16_t>(capacity));
        readKept(element, "ZQ_HIDDEN", capacity);
        row.hiddenCard = static_cast<std::int16_t>(static_cast<std::uint16_t>(capacity));
        // A key already present is left alone. A row without "ID" still has the previous level and
        // is therefore not stored, yet the numbers it did supply carry on into the next row.
        m_mapPlayerLevel.emplace(row.level, row);
    });
}

void ZQPlayerData::loadBattleLevels() {
    m_mapBattleLevel.clear();
    // The level names are only needed while the battle levels are read.
    std::map<int, std::string> names;
    auto script = X::open(DataTableFiles::kBattleLevelScript);
    X::forEachRow(X::element(script.get(), "CardScript"), [&names](pugi::xml_node element) {
        names.emplace(X::integer(element, "ID"), X::text(element, "Level"));
    });

    auto document = X::open(DataTableFiles::kBattleLevel);
    _ST_ZQ_PLAYER_BATTLE_LEVEL row;
    X::forEachRow(X::element(document.get(), "ZQ_BattleLevel"), [&](pugi::xml_node element) {
        readKept(element, "ID", row.level);
        readKept(element, "Grade", row.grade);
        readKept(element, "slAccrueExp", row.accruedExp);
        readKept(element, "slNeedExp", row.neededExp);
        readKept(element, "BonusBattleExp", row.bonusBattleExp);
        readKept(element, "ZQ_BATTLE_StaminaMax", row.staminaMax);
        readKept(element, "Rival", row.rivals);
        // The name is the one field not inherited: without this, a row lacking slLevel, or naming
        // an unknown script id, would show the name of the row before it.
        row.name.clear();
        if (X::has(element, "slLevel")) {
            auto name = names.find(X::integer(element, "slLevel"));
            if (name != names.end()) row.name = name->second;
        }
        m_mapBattleLevel.emplace(row.level, row);
    });
}

void ZQPlayerData::loadRanks() {
    m_mapRank.clear();
    auto document = X::open(DataTableFiles::kRankTable);
    _ST_ZQ_PLAYER_TEAM_RANKTABLE row;
    X::forEachRow(X::element(document.get(), "ZQ_RankTable"), [&](pugi::xml_node element) {
        readKept(element, "ID", row.id);
        readKept(element, "MinToTal", row.minTotal);
        readKept(element, "MaxToTal", row.maxTotal);
        // Assigned on every row, so a missing name does not repeat the previous rank's, while the
        // id and both bounds do carry over.
        row.name = X::text(element, "Name");
        m_mapRank.emplace(row.id, row);
    });
}

int ZQPlayerData::getPlayerLevelbyEXP(int exp) const {
    return levelByExp(m_mapPlayerLevel, exp);
}

int ZQPlayerData::getPlayerBttleLevelbyEXP(int exp) const {
    return levelByExp(m_mapBattleLevel, exp);
}

// Works in two steps, experience to level and level to row. Experience below every row gives level
// 1, so row 1 is returned if the table has it and the empty record otherwise.
_ST_ZQ_PLAYER_BATTLE_LEVEL ZQPlayerData::getPlayerBttleLevelInfobyEXP(int exp) const {
    return getPlayerBattleLevelInfobyLevel(getPlayerBttleLevelbyEXP(exp));
}

// An unknown level yields a reference to the shared empty member, so the caller always has a
// record to read and needs no null check.
const _ST_ZQ_PLAYER_LEVEL& ZQPlayerData::getPlayerLevelInfobyLevel(int level) const {
    auto it = m_mapPlayerLevel.find(level);
    return it == m_mapPlayerLevel.end() ? m_emptyLevel : it->second;
}

const _ST_ZQ_PLAYER_BATTLE_LEVEL& ZQPlayerData::getPlayerBattleLevelInfobyLevel(int level) const {
    auto it = m_mapBattleLevel.find(level);
    return it == m_mapBattleLevel.end() ? m_emptyBattleLevel : it->second;
}

// Both bounds are inclusive and the lowest matching id wins. With ranks 0 to 99 and 100 to 199,
// 100 points give the second name; 500 points match nothing and give the last rank's name, as
// would -1.
std::string ZQPlayerData::getPlayerTeamRankbyPoint(int points) const {
    for (const auto& entry : m_mapRank) {
        if (entry.second.minTotal <= points && points <= entry.second.maxTotal) return entry.second.name;
    }
    return m_mapRank.empty() ? std::string() : m_mapRank.rbegin()->second.name;
}

std::string ZQPlayerData::getPlayerTeamRankbyIndex(int id) const {
    auto it = m_mapRank.find(id);
    return it == m_mapRank.end() ? std::string("F") : it->second.name;
}
