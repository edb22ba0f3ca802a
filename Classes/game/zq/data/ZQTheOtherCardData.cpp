/*
 * Loads the script, material, treasure and strategy card tables from XML into maps by id and
 * answers lookups from them. initXmlData must run before the lookups find anything; each section
 * clears its map, opens its file and turns every row into a record. The record lookups share
 * findOr, which falls back to an empty member record. Treasure cards also keep a count per map,
 * which has to change together with the treasure table, both on loading and when
 * replaceTreasureCardTable swaps the table. Strategy card skills are not kept here but read from
 * the shared skill tables.
 */
#include "game/zq/data/ZQTheOtherCardData.h"

#include "engine/Trace.h"
#include "game/zq/data/MasterTableXml.h"
#include "game/zq/data/SkillTables.h"
#include "manager/StringManager.h"
#include "platform/SafeFormat.h"

namespace {

using X = MasterTableXml;

// Returns a reference, so the fallback must outlive the call: callers pass a member record, since
// a temporary would leave the reference dangling.
template <class Record>
const Record& findOr(const std::map<int, Record>& table, int id, const Record& empty) {
    auto it = table.find(id);
    return it == table.end() ? empty : it->second;
}

}  // namespace

void ZQTheOtherCardData::initXmlData() {
    SkillTables::shared().reset();
    m_mapScript.clear();
    auto scripts = X::open(DataTableFiles::kCardScript);
    X::forEachRow(X::element(scripts.get(), "CardScript"), [this](pugi::xml_node row) {
        _ST_AVATAR_SCRIPT script;
        script.id = X::integer(row, "ID");
        script.name = X::text(row, "wstrCardName");
        script.displayName = X::text(row, "wstrCardDisplayName");
        script.cardClass = X::text(row, "Class");
        script.history = X::text(row, "wstrCardHistory");
        // emplace leaves an existing entry alone, which is what makes the first row of an id win;
        // assigning through the index operator would let the last one win. The other three tables
        // rely on the same thing.
        m_mapScript.emplace(script.id, std::move(script));
    });

    m_mapMaterial.clear();
    auto materials = X::open(DataTableFiles::kMaterialCardInfo);
    X::forEachRow(X::element(materials.get(), "MaterialCardInfo"), [this](pugi::xml_node row) {
        _ST_MATERIALCARD_INFO card;
        card.id = X::integer(row, "ID");
        card.image = X::text(row, "CardImg");
        card.type = X::integer(row, "Type");
        card.treasureId = X::integer(row, "Treasure");
        card.scriptId = X::integer(row, "CardScript");
        m_mapMaterial.emplace(card.id, std::move(card));
    });

    m_mapTreasure.clear();
    m_mapTreasureCountByMap.clear();
    auto treasures = X::open(DataTableFiles::kTreasureCardInfo);
    X::forEachRow(X::element(treasures.get(), "TreasureCardInfo"), [this](pugi::xml_node row) {
        _ST_TREASURECARD_INFO card;
        card.id = X::integer(row, "ID");
        card.image = X::text(row, "CardImg");
        card.type = X::integer(row, "Type");
        // The attributes count from 1 and the array from 0: Material1 goes to materials[0] and
        // Material5 to materials[4].
        for (int i = 0; i < 5; ++i) {
            const std::string name = "Material" + std::to_string(i + 1);
            card.materials[i] = X::integer(row, name.c_str());
        }
        card.scriptId = X::integer(row, "CardScript");
        card.openMap = X::integer(row, "OpenMap");
        card.openArea = X::text(row, "OpenArea");
        card.coolTime = X::integer(row, "CoolTime", 1);
        card.grade = X::integer(row, "Grade");
        card.allowPvpLevel = X::integer(row, "AllowPVPLv");
        card.nextEnableTime = X::integer(row, "NextEnableTime");
        // Counted before emplace decides whether the row is kept. Two rows with id 4001 that both
        // open map 3 give a count of 2 for that map but a single card in the table.
        ++m_mapTreasureCountByMap[card.openMap];
        m_mapTreasure.emplace(card.id, std::move(card));
    });

    m_mapSecretPlan.clear();
    auto strategies = X::open(DataTableFiles::kHiddenCardInfo);
    X::forEachRow(X::element(strategies.get(), "HiddenCardInfo"), [this](pugi::xml_node row) {
        _ST_SECRETPLANCARD_INFO card;
        card.id = X::integer(row, "ID");
        card.image = X::text(row, "CardImg");
        card.type = X::integer(row, "Type");
        card.cost = X::integer(row, "Cost");
        card.skillId = X::integer(row, "SkillID");
        card.scriptId = X::integer(row, "CardScript");
        card.sellPrice = X::integer(row, "SellMoney");
        m_mapSecretPlan.emplace(card.id, std::move(card));
    });

    // The figures are map sizes, so rows dropped as duplicates are not in them.
    engine::trace::emit("other_card_tables_loaded", {{"scripts", m_mapScript.size()},
                                                     {"materials", m_mapMaterial.size()},
                                                     {"treasures", m_mapTreasure.size()},
                                                     {"strategies", m_mapSecretPlan.size()}});
}

const _ST_AVATAR_SCRIPT& ZQTheOtherCardData::getZQCardScriptbyID(int id) const {
    return findOr(m_mapScript, id, m_emptyScript);
}
const _ST_MATERIALCARD_INFO& ZQTheOtherCardData::getZQMaterialCardInfobyID(int id) const {
    return findOr(m_mapMaterial, id, m_emptyMaterial);
}
const _ST_TREASURECARD_INFO& ZQTheOtherCardData::getZQTreasureCardInfobyID(int id) const {
    return findOr(m_mapTreasure, id, m_emptyTreasure);
}
const _ST_SECRETPLANCARD_INFO& ZQTheOtherCardData::getZQSecretPlanCardInfobyID(int id) const {
    return findOr(m_mapSecretPlan, id, m_emptySecretPlan);
}

// Uses find because the index operator would insert a zero entry for every map asked about, and
// cannot be called on a const map.
int ZQTheOtherCardData::getTreasureCountbyMap(int mapId) const {
    auto it = m_mapTreasureCountByMap.find(mapId);
    return it == m_mapTreasureCountByMap.end() ? 0 : it->second;
}

// The type is looked up first and then becomes part of the text key: a card of type 2 reads
// "strHiddenCardType2".
std::string ZQTheOtherCardData::getZQSecretPlanCardTypeByID(int id) const {
    auto it = m_mapSecretPlan.find(id);
    if (it == m_mapSecretPlan.end()) return "?";
    return StringManager::getStringManager()->getStringValue(
        SafeFormat::format("strHiddenCardType%d", it->second.type));
}

// Expects the skillId of a strategy card's record, not the card's own id; m_mapSecretPlan is not
// consulted.
_ST_SKILL ZQTheOtherCardData::getSecretplanCardSkillbyID(int skillId, int) const {
    return SkillTables::shared().hiddenCardSkills().get(skillId);
}

// The old records are destroyed here, so references and iterators into the previous treasure table
// end with this call. The counts are rebuilt from the new map, where an id occurs once, so unlike
// after initXmlData they match the number of cards held.
void ZQTheOtherCardData::replaceTreasureCardTable(std::map<int, _ST_TREASURECARD_INFO> table) {
    m_mapTreasure = std::move(table);
    m_mapTreasureCountByMap.clear();
    for (const auto& [id, card] : m_mapTreasure) ++m_mapTreasureCountByMap[card.openMap];
}
