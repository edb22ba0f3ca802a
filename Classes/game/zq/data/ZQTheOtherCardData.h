#pragma once
// The non-character card tables: strategy cards (2001..4000), treasure cards (4001..6000) with
// the number of treasure cards each map opens, material cards (6001..10000), and the localised
// scripts (names and texts) of all cards. Built by initXmlData; in each table the first row of an
// id wins, and a lookup of an unknown id gives the table's shared empty record. Lives by value in
// the game data aggregate; references returned stay valid until the next initXmlData. GL thread
// only.

#include <map>
#include <string>

#include "game/zq/data/OtherCardRecords.h"
#include "game/zq/data/SkillDefinition.h"

class ZQTheOtherCardData {
 public:
    ZQTheOtherCardData() = default;
    virtual ~ZQTheOtherCardData() = default;

    // Empties and reloads the four tables; an unreadable file leaves its table empty. Emits a
    // "other_card_tables_loaded" trace event with the row counts.
    void initXmlData();

    const _ST_AVATAR_SCRIPT& getZQCardScriptbyID(int id) const;
    const _ST_MATERIALCARD_INFO& getZQMaterialCardInfobyID(int id) const;
    const _ST_TREASURECARD_INFO& getZQTreasureCardInfobyID(int id) const;
    const _ST_SECRETPLANCARD_INFO& getZQSecretPlanCardInfobyID(int id) const;
    // The number of treasure rows whose "OpenMap" is mapId (every row counts, duplicates too).
    int getTreasureCountbyMap(int mapId) const;

    // The strategy card's type text: the string table's "strHiddenCardType<Type>"; "?" for an
    // id not in the table.
    std::string getZQSecretPlanCardTypeByID(int id) const;
    // The skill skillId of "ZQ/data/ZQ_HiddenCardSkill.xml" (the shared strategy-card skill
    // table), or an empty skill; the card id is not used.
    _ST_SKILL getSecretplanCardSkillbyID(int skillId, int cardId = 0) const;

    // Whether the treasure list was opened from the option menu (its back button returns there).
    bool getBackIsETCTreasureList() const { return m_bBackToOption; }
    void setBackIsETCTreasureList(bool flag) { m_bBackToOption = flag; }

    // Every row, by id (for the inventories).
    const std::map<int, _ST_SECRETPLANCARD_INFO>& secretPlanCardTable() const { return m_mapSecretPlan; }
    const std::map<int, _ST_TREASURECARD_INFO>& treasureCardTable() const { return m_mapTreasure; }
    const std::map<int, _ST_MATERIALCARD_INFO>& materialCardTable() const { return m_mapMaterial; }
    // The treasure table as the server's treasure list gives it (the counts by map follow); it
    // stands until the next initXmlData.
    void replaceTreasureCardTable(std::map<int, _ST_TREASURECARD_INFO> table);

 private:
    std::map<int, _ST_SECRETPLANCARD_INFO> m_mapSecretPlan;
    std::map<int, _ST_TREASURECARD_INFO> m_mapTreasure;
    std::map<int, int> m_mapTreasureCountByMap;
    std::map<int, _ST_MATERIALCARD_INFO> m_mapMaterial;
    std::map<int, _ST_AVATAR_SCRIPT> m_mapScript;
    bool m_bBackToOption = true;

    _ST_SECRETPLANCARD_INFO m_emptySecretPlan;
    _ST_TREASURECARD_INFO m_emptyTreasure;
    _ST_MATERIALCARD_INFO m_emptyMaterial;
    _ST_AVATAR_SCRIPT m_emptyScript;
};
