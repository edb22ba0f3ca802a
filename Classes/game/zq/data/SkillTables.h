#pragma once
// The game's four skill tables, each read from the resource pack once, on first use, and served
// from its index afterwards: the card skills, the enemy skills, the stage skills and the
// strategy-card skills. The battle and the card tables look skills up here.
//
// A table that cannot be read stays empty (after the missing-file message box) until reset(),
// so a missing file is reported once, not at every lookup. Call reset() when the resource pack
// has changed (after patching, or when the data tables are read again).
//
// Process-wide; GL thread only.

#include <string>

#include "game/zq/data/DataTableFiles.h"
#include "game/zq/data/SkillTable.h"

class SkillTables {
 public:
    static constexpr const char* kAvatarSkillPath = DataTableFiles::kAvatarSkill.path;
    static constexpr const char* kEnemySkillPath = DataTableFiles::kEnemySkill.path;
    static constexpr const char* kMapSkillPath = DataTableFiles::kMapSkill.path;
    static constexpr const char* kHiddenCardSkillPath = DataTableFiles::kHiddenCardSkill.path;

    static SkillTables& shared();

    SkillTables();
    SkillTables(const SkillTables&) = delete;
    SkillTables& operator=(const SkillTables&) = delete;

    // Each table, read on first use.
    const SkillTable& avatarSkills() { return loaded(avatar_); }
    const SkillTable& enemySkills() { return loaded(enemy_); }
    const SkillTable& mapSkills() { return loaded(map_); }
    const SkillTable& hiddenCardSkills() { return loaded(hiddenCard_); }

    // Forgets every table; each is read again at its next use.
    void reset();

 private:
    struct Entry {
        DataTableFile file;
        SkillTable table;
        bool loaded = false;
    };
    const SkillTable& loaded(Entry& entry);

    Entry avatar_;
    Entry enemy_;
    Entry map_;
    Entry hiddenCard_;
};
