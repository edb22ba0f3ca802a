/*
 * Pairs four skill files with their older-format flags and serves them through one shared object.
 * A table is read when first requested, and reset() makes that read happen again.
 */
#include "game/zq/data/SkillTables.h"

SkillTables& SkillTables::shared() {
    static SkillTables tables;
    return tables;
}

SkillTables::SkillTables()
    : avatar_{DataTableFiles::kAvatarSkill, SkillTable(false, false)},
      enemy_{DataTableFiles::kEnemySkill, SkillTable(true, false)},
      map_{DataTableFiles::kMapSkill, SkillTable(false, true)},
      hiddenCard_{DataTableFiles::kHiddenCardSkill, SkillTable(false, false)} {}

const SkillTable& SkillTables::loaded(Entry& entry) {
    if (!entry.loaded) {
        // Marked before the read, so a failed load also counts as done.
        entry.loaded = true;
        entry.table.load(entry.file);
    }
    return entry.table;
}

void SkillTables::reset() {
    for (Entry* entry : {&avatar_, &enemy_, &map_, &hiddenCard_}) {
        entry->table.clear();
        entry->loaded = false;
    }
}
