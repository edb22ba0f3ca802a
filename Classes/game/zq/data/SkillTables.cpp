#include "game/zq/data/SkillTables.h"

SkillTables& SkillTables::shared() {
    static SkillTables tables;
    return tables;
}

SkillTables::SkillTables()
    : avatar_{kAvatarSkillPath, SkillTable(false, false)},
      enemy_{kEnemySkillPath, SkillTable(true, false)},
      map_{kMapSkillPath, SkillTable(false, true)},
      hiddenCard_{kHiddenCardSkillPath, SkillTable(false, false)} {}

const SkillTable& SkillTables::loaded(Entry& entry) {
    if (!entry.loaded) {
        entry.loaded = true;
        entry.table.loadFromPack(entry.path);
    }
    return entry.table;
}

void SkillTables::reset() {
    for (Entry* entry : {&avatar_, &enemy_, &map_, &hiddenCard_}) {
        entry->table.clear();
        entry->loaded = false;
    }
}
