#pragma once
// What a facility row of the guild upgrade screen shows and allows, worked out from the upgrade
// table and the guild's figures: the level row of the next step, the cost against the guild's
// goods, the level conditions and whether the player's position may raise it. Plain values; the
// texts through the string table (GL thread, as the table is the game's).

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "game/zq/data/GuildRecords.h"

namespace guildupgrade {

// The facilities' current levels, by upgrade kind (kGuildUpgradeGuild .. kGuildUpgradeCastle).
using Levels = std::array<int, kGuildUpgradeCount>;

struct Row {
    // False for an upgrade without level rows: the row shows its title and level and no button.
    bool hasRows = false;
    // The facility's level is not below the number of rows: the last row is shown, no cost, no
    // button.
    bool atMax = false;
    int level = 0;
    // The step's level row (the row of the current level, or the last one at the maximum).
    _ST_GUILDUPGRADEITEM item;
    int cost = 0;
    bool costShort = false;
    // The step's conditions above 0 in showing order: the string key and the level asked.
    std::vector<std::pair<std::string, int>> conditions;
    bool conditionsMet = true;
    // Masters and sub-masters see the button; it is enabled when goods and conditions allow.
    bool showButton = false;
    bool buttonEnabled = false;
};

// Row of upgrade for a facility at level, with the guild's goods, its facilities' levels and the
// player's guild position.
Row rowOf(const _ST_GUILDUPGRADE& upgrade, int level, const Levels& levels, int goods, int position);

// "%s (%s > %s)" of the title and the two levels, or "%s (%s)" at the maximum (and without rows).
std::string titleText(const std::string& title, const Row& row);
// The conditions as "%s %d" of their texts, joined by ", ".
std::string conditionText(const Row& row);

}  // namespace guildupgrade
