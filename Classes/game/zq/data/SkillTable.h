#pragma once
// One skill table indexed by skill id: the table is read once and every lookup afterwards is a
// map lookup, where a walk of the file per lookup would parse the whole table for each card of a
// popup or a battle.
//
// The skill elements are the children of the element "SkillList" (the document's root element,
// or a child of it). Each element is read in the current format when its "id" is a nonzero
// number, otherwise in the older format under its "ID"; an element with neither (or with a zero
// id) is skipped. The first element with an id wins, as a walk of the file finds it.
//
// GL thread only. Lookups never fail: an id that is not in the table gives the shared empty
// skill (no functions).

#include <cstddef>
#include <string>
#include <unordered_map>

#include "game/zq/data/DataTableFiles.h"
#include "game/zq/data/SkillDefinition.h"

class SkillTable {
 public:
    // isEnemy and isStage are the older format's flags for this table (the enemy and the stage
    // tables); the card and strategy-card tables pass neither.
    explicit SkillTable(bool isEnemy = false, bool isStage = false) : isEnemy_(isEnemy), isStage_(isStage) {}

    // Empties the index and reads the document. A document without "SkillList" leaves the table
    // empty; the answer says whether the skill list was found.
    bool build(const pugi::xml_document& document);

    // Empties the index and reads the table file (through MasterTableXml, which shows the
    // unreadable-file message box). Emits "skill_table_loaded" (path, ok, skills). False when
    // the file is missing, does not parse or has no skill list.
    bool load(const DataTableFile& file);

    void clear() { skills_.clear(); }

    // The skill with that id, or null.
    const _ST_SKILL* find(int id) const;
    // The skill with that id, or the shared empty skill.
    const _ST_SKILL& get(int id) const;
    static const _ST_SKILL& emptySkill();

    std::size_t size() const { return skills_.size(); }
    bool isEnemyTable() const { return isEnemy_; }
    bool isStageTable() const { return isStage_; }

 private:
    bool isEnemy_;
    bool isStage_;
    std::unordered_map<int, _ST_SKILL> skills_;
};
