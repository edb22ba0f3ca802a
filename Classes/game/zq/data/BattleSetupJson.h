#pragma once
// The battle set-up file the simulator and the tests read, and the set-up written back (a
// snapshot file carries the set-up it belongs to). A JSON object:
//   "map": map id, "zone": zone number (1001 the ranking zone, 0 the tutorial zone; default 1),
//   "partyHP": the party's HP at the start (default: the party's total), "secretPlan": points,
//   "minSecretPlan": the least points (the strategy-card tutorial's card Cost; the battle starts
//   with at least it less 6 on that map);
//   "party": up to five members, null for an empty slot: {"id", "element" 1 to 4, "level",
//            "maxHP", "AP", "DP", "RP", "AGP", "maxSkillTurn", "leaderSkill", "bondSkill",
//            "activeSkill", "gender" (the card table's gender code)};
//   "stages": one or more (at most 255): {"kind" 0 to 4, "enemies": up to five {"id",
//            "element" 1 to 7, "level", "rank", "maxHP", "HP" (default maxHP; 0 an enemy dead on
//            arrival), "attack", "defence", "agility", "turns" (attack interval, 1 to 99),
//            "minTurn", "maxTurn" (the status record's interval range, default turns), "skill",
//            "money"}};
//   "colourTables": one or two lists of six cumulative percents (ordinary, other kinds);
//   "config": {"comboRate", "rates" (four affinity rates), "nextComboPercents",
//            "comboBonuses", "friendLeaderSkill", "skipAvatarTurn", "enemyLeaderSkill",
//            "autoPlay", "autoUseSkill", "autoLevel", "autoHP" (percent below which auto-play
//            heals first), "autoLevels" (six cumulative percents of the auto-play levels 1 to 6,
//            ending at 100), "moveWindow", "multiClearRates" (the damage rates of 1, 2, ...
//            clusters at once), "multiClearSteps" (the multi-clear effect steps, 5 or 6)};
//   "mapRecord": the map's record {"name", "image" (the field picture), "positionType",
//            "premiumReward"}; none: the game's map table gives it (or the map is unknown);
//   "strategyCards": the strategy cards the party brings, {"id", "count" (default 1), "cost",
//            "skill" (its skill, one of "skills")};
//   "skills": the skills the battle knows, each the text of a skill-table element
//            ("<Skill id=... ><Function .../></Skill>", read as the skill tables read theirs);
//   "rankingPoints": the ranking zone's point table {"battleClear", "stageClear", "useSkill",
//            "killEnemy", "combo" (ten), "multi" (five), "blockCount", "specialBlock" (three),
//            "stageClearTime" ([minimum, maximum, points] ranges)}.
// Everything is checked before it is used: a set-up that fails is refused with the reason.

#include <optional>
#include <string>

#include <json/value.h>

#include "game/zq/ui/battle/core/BattleSetup.h"

namespace BattleSetupJson {

std::optional<BattleSetup> read(const Json::Value& root, std::string* why = nullptr);
Json::Value write(const BattleSetup& setup);

// A file holding one JSON object (a set-up or a snapshot file), read through the shared JSON
// reader; nullopt with the reason when it cannot be read or is no object.
std::optional<Json::Value> readJsonFile(const std::string& path, std::string& why);
// A set-up file: readJsonFile, then read.
std::optional<BattleSetup> readFile(const std::string& path, std::string& why);

}  // namespace BattleSetupJson
