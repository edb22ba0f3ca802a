#pragma once
// The rows of the battle-information popup: the skills in force, one row for each icon of the
// buff icon bar (in slot order), grouped under section headers in the order they first appear
// (stage skills, strategy cards, team skills, enemy skills), the stage skill that fires on a
// later turn when no stage row was shown, and the enemies defeated so far counted by enemy id.
//
// A header row has skill id 0, the section in its skill kind (19 stage, 9 strategy cards, 1
// team, 11 enemy, 100 defeated enemies) and 1 in its stage field (casterValueA) on the first
// header of the list, else 0; a defeated-enemy row has skill kind 200, the enemy id in its icon
// and the number defeated in its icon tag.
//
// Engine-free; GL thread only.

#include <vector>

#include "game/zq/data/LiveSkillRecords.h"

class BuffIconSlots;
class ZQBattleSkill;
struct BattleSetup;

namespace BattleInfoRows {

constexpr int kStageSection = 19;
constexpr int kStrategySection = 9;
constexpr int kTeamSection = 1;
constexpr int kEnemySection = 11;
constexpr int kDefeatedSection = 100;
constexpr int kDefeatedRow = 200;

std::vector<_ST_APPLY_SKILL> Build(ZQBattleSkill& skill, const BuffIconSlots& icons, const BattleSetup& setup,
                                   int stageIndex, int turn, int stageTurn);

}  // namespace BattleInfoRows
