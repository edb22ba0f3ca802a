/*
 * Works out one facility row of the upgrade screen and its texts. rowOf fills a Row, leaving early
 * with the defaults when there are no level rows or no further step; titleText and conditionText
 * then read that Row alone, so they need no table or guild figures.
 */
#include "game/zq/ui/guild/GuildUpgradeRules.h"

#include "game/zq/ui/kit/ScreenKit.h"
#include "platform/SafeFormat.h"

namespace guildupgrade {

Row rowOf(const _ST_GUILDUPGRADE& upgrade, int level, const Levels& levels, int goods, int position) {
    Row row;
    row.level = level;
    row.hasRows = !upgrade.levels.empty();
    if (!row.hasRows) {
        row.atMax = true;
        return row;
    }
    const int rows = static_cast<int>(upgrade.levels.size());
    row.atMax = level < 0 || level >= rows;
    // The current level is the index of the next step: with 5 rows, level 4 takes the last one,
    // while level 5 is the maximum and shows that same row. A negative level counts as the maximum
    // too, which keeps the index in range.
    row.item = upgrade.levels[static_cast<std::size_t>(row.atMax ? rows - 1 : level)];
    if (row.atMax) return row;
    row.cost = row.item.conditionGoods;
    row.costShort = goods < row.cost;
    const std::pair<const char*, std::pair<int, int>> asked[] = {
        {"strUpgrade1", {row.item.guildLevelCondition, levels[kGuildUpgradeGuild]}},
        {"strUpgrade2", {row.item.conditionPolitics, levels[kGuildUpgradePolitics]}},
        {"strUpgrade3", {row.item.conditionMission, levels[kGuildUpgradeMission]}},
        {"strUpgrade4", {row.item.conditionBarter, levels[kGuildUpgradeBarter]}},
        {"strUpgrade7", {row.item.conditionCastle, levels[kGuildUpgradeCastle]}},
    };
    for (const auto& [key, values] : asked) {
        // A condition of 0 or less is not asked. The others are listed whether met or not: 3 asked
        // with 2 held still shows, but clears conditionsMet.
        if (values.first <= 0) continue;
        row.conditions.emplace_back(key, values.first);
        if (values.second < values.first) row.conditionsMet = false;
    }
    row.showButton = position == 1 || position == 2;
    row.buttonEnabled = row.showButton && !row.costShort && row.conditionsMet;
    return row;
}

std::string titleText(const std::string& title, const Row& row) {
    const std::string& format = screenkit::text("LevelString");
    if (row.atMax) return SafeFormat::format("%s (%s)", title, SafeFormat::format(format, row.level));
    return SafeFormat::format("%s (%s > %s)", title, SafeFormat::format(format, row.level),
                              SafeFormat::format(format, row.level + 1));
}

std::string conditionText(const Row& row) {
    std::string text;
    for (const auto& [key, value] : row.conditions) {
        if (!text.empty()) text += ", ";
        text += SafeFormat::format("%s %d", screenkit::text(key), value);
    }
    return text;
}

}  // namespace guildupgrade
