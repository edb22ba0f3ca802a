#pragma once
// The engine-free side of a stage's enemies: their skills read from the enemy skill table, their
// set-up on a fresh or resumed stage with the first attack turn, the turn adjustments that keep
// the party from being struck by everything at once, where the living enemies stand, the element
// hints of the member views, and the data side of resurrection and self-destruction. The battle
// layer shows what these decide. GL thread only.

#include <array>
#include <set>
#include <vector>

#include <pugixml.hpp>

#include "game/zq/data/BattleRecords.h"
#include "game/zq/data/LiveSkillRecords.h"

class BattleRandom;
class ZQBattleSkill;

// The tutorial map whose enemies all strike first on turn 3.
constexpr int kFirstTutorialMap = 50001;

// First attack turn of an enemy from its status record's smallest and largest attack intervals:
// the mean interval (truncated) below 2 gives 1; exactly 2 gives 2 in 66 draws of 100, else 1;
// up to 3 gives 2 in 60 of 100, else 3; above 3 gives 3 in 60 of 100, else 2. Never above cap.
int GetEnemyAct(int smallest, int largest, int cap, BattleRandom& random);

// y of the enemy row: 18 % of the height between the field part and the top part, at least 64.
float GetEnemyBasePosition(float topY, float fieldY);

// Where the living enemies of a stage stand: views of width 171 x scale with gaps centred on
// 640; five enemies at 0.66 with gaps of 16, four at 0.8 with 20, fewer at 1.0 with 24.
struct EnemyLayout {
    float scale = 1.0f;
    float gap = 24.0f;
    // x per slot; only the slots in living are placed.
    std::array<float, 5> x{};
    std::array<bool, 5> living{};
};
// Places every enemy below count whose HP is not 0, in slot order.
EnemyLayout EnemyReposition(const ZQBattleSkill& battle);

// The element hint a member of element memberElement shows against an enemy: the entry of its
// hint list and whether it shows. Advantage: entry element - 1; disadvantage: entry 4; else hidden.
struct WeakHint {
    int entry = 0;
    bool visible = false;
};
WeakHint ShowWeakText(int memberElement, int enemyElement);

// True when the enemy strikes normally on this turn; false when its skill counter meets its
// attack counter and its skill holds an untriggered attack function (kinds 100 to 109 with when
// 0 and no triggers), which then takes the attack's place.
bool CheckAttackAndSkillTurn(const _ST_SKILL_ATTRIBUTE& enemy, const ZQBattleSkill& battle);

// After a new stage's set-up: when the enemies that strike on the first turn could together take
// the threshold (the party HP; the party's max HP on a boss stage), one of them waits a turn more.
// Stage 0 spares the weakest such enemy, a later ordinary stage the strongest, a later boss stage
// the one that was strongest before the strongest. Answers the slot that waits, or -1.
int AdjustEnemyAttackTurn(ZQBattleSkill& battle, int stageIndex, int stageKind, int partyHP);

// Reads the wanted skill ids out of the enemy skill table's "SkillList" element (current-format
// elements carry "id", older ones "ID") into the skill engine; answers the ids found.
std::set<int> LoadEnemySkills(pugi::xml_node skillList, std::set<int> wanted, ZQBattleSkill& battle);

// The skill ids a stage's enemies need: the skill of every enemy present, and the leader skill
// of slot 0 when enemy leader skills are switched on.
std::set<int> StageEnemySkillIds(const _ST_BATTLE_STAGE& stage, bool enemyLeaderSkill);

// What the view of one enemy shows after the stage's set-up.
struct EnemySetup {
    bool alive = false;
    bool skillIcon = false;
    bool skillTurnNumber = false;
    bool attackTurnMark = true;
};

struct StageSetupOptions {
    int stageIndex = 0;
    int mapId = 0;
    bool resumed = false;
    bool enemyLeaderSkill = false;
    // The stage is entered with its banner: first attack turns are drawn.
    bool drawAttackTurns = true;
    // The resumed states, by slot (used when resumed).
    std::array<_ST_SKILL_ATTRIBUTE, 5> resumedStates;
    // The smallest and largest attack interval of each enemy's status record.
    std::array<std::pair<int, int>, 5> attackIntervals{};
};

struct StageSetupResult {
    std::array<EnemySetup, 5> enemies;
    // Every enemy of the stage is already dead (or there is none).
    bool allDead = true;
    // A skill's turn count was written into the stage: store it and save the starting data.
    bool stageChanged = false;
    // The enemy that waits a turn more (-1 none).
    int adjusted = -1;
};

// Sets up the current stage's enemies in the skill engine (whose battle query gives the stage's
// enemy records): fresh enemies from their records with their skills activated, or resumed ones
// from the saved states; first attack turns; slots past the stage cleared. stage is updated with
// the skill turn counts the skills give.
// Records in the stage's enemy of slot the skill turn count its skill gives (when at least one),
// as building the stage's enemies does: whether it did. A resumed battle records it again for the
// stages already built, whose set-up was saved before.
bool RecordStageSkillTurns(const ZQBattleSkill& battle, _ST_BATTLE_STAGE& stage, int slot);

StageSetupResult InitStageEnemy(ZQBattleSkill& battle, _ST_BATTLE_STAGE& stage, const StageSetupOptions& options,
                                int partyHP);

// Brings a dead enemy back from its stage record (identity kept, effects gone, HP full).
// Answers false (nothing done) unless enabled and the enemy's HP is below 1.
bool ResurrectionSkill(ZQBattleSkill& battle, int slot, bool enabled);
// The enemy destroys itself: HP 0, no drop, no ranking points. False unless enabled.
bool SelfDestructSkill(ZQBattleSkill& battle, int slot, bool enabled);
