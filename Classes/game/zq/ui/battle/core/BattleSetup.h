#pragma once
// The plain set-up of one puzzle battle: the map, the party of five, the stages with their
// enemies, the colour tables and the battle configuration. The battle layer fills it from the
// game data (the battle data, the map and enemy tables, the battle configuration); the simulator
// and the tests read it from a set-up file (BattleSetupJson). Plain values, copied whole.

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/zq/data/BattleRecords.h"
#include "game/zq/data/SkillDefinition.h"
#include "game/zq/data/ZQUserRankingData.h"
#include "game/zq/ui/battle/core/BattleSkillQuery.h"
#include "game/zq/ui/battle/core/PuzzleNode.h"

// The zone of the tutorial maps and of the ranking maps.
constexpr int kTutorialZone = 0;
constexpr int kRankingZone = 1001;
// The tutorial map that teaches the strategy cards.
constexpr int kStrategyTutorialMap = 50004;

struct BattleConfiguration {
    float comboRate = 1.0f;
    std::array<float, 4> incompatibleRates{{1.0f, 1.0f, 1.0f, 1.0f}};
    std::vector<int> nextComboPercents{0};
    std::vector<float> comboBonuses{0.0f};
    bool useFriendsLeaderSkill = true;
    bool skipAvatarTurn = false;
    bool enemyLeaderSkill = false;
    bool checkTrigger = true;
    bool autoPlayMode = false;
    bool autoPlayUser = false;
    bool autoUseSkill = false;
    int autoAiLevel = 0;
    // Below this percent of the party's HP auto-play plans heal first.
    int autoHP = 50;
    // The auto-play level row of the battle settings (id, 0, six cumulative percents ending at
    // 100); none: level 3 every turn.
    std::optional<std::array<int, 8>> autoLevels;
    // Seconds of the move window.
    float moveWindow = 3.0f;
    // The damage rates of 1 to multiClearSteps clusters cleared in one fall (entry n - 1), and the
    // number of multi-clear effect steps (5, or 6 for the multi-clear effect).
    std::vector<float> multiClearRates{1.0f, 1.2f, 1.4f, 1.6f, 2.0f};
    int multiClearSteps = 5;
};

// The map's record as the battle shows it: its name (the stage line), its field picture and how
// the picture is placed (position type 1, 2 or another), and its premium-reward flag (the boss's
// glow goes with the boss). known is false when the map's record was not found: no field picture,
// and the stage line shows the map id.
struct BattleMapSetup {
    bool known = false;
    std::string name;
    std::string image;
    int positionType = 0;
    bool premiumReward = false;
};

// A strategy card's row as the battle plays it: its Cost in strategy points and its skill.
struct BattleStrategyCard {
    int cardId = 0;
    int cost = 0;
    int skillId = 0;
};

struct BattleStageSetup {
    _ST_BATTLE_STAGE stage;
    // The smallest and largest attack interval of each enemy's status record.
    std::array<std::pair<int, int>, 5> attackIntervals{};
};

struct BattleSetup {
    static constexpr int kSlots = 5;
    int mapId = 0;
    int zone = 1;
    // Party slots 0 (the leader) to 4 (the friend's card); none for an empty slot.
    std::array<std::optional<SkillMemberRecord>, kSlots> party;
    std::vector<BattleStageSetup> stages;
    // Colour thresholds (cumulative percents of colours 1 to 6): entry 0 for ordinary stages,
    // entry 1 (when given) for the stages of another kind.
    std::vector<std::array<int, puzzle::kColours>> colourTables;
    // The party's HP at the start; 0 or less means the party's total.
    int partyHP = 0;
    int secretPlan = 0;
    // The strategy cards the party brings, as (card id, count), in rising card id order.
    std::vector<std::pair<int, int>> secretPlans;
    // The rows of the cards secretPlans names, for a battle played without the game's card table
    // (a set-up file); the game's set-up reads its table when a card is played and leaves this
    // empty.
    std::vector<BattleStrategyCard> strategyCards;
    // The battle's least strategy points: on the strategy-card tutorial map its card's Cost, and
    // the battle's points start at no less than that less 6 (fresh or resumed). 0: no least.
    int minSecretPlan = 0;
    BattleConfiguration config;
    // The skills the battle knows (card, strategy-card, enemy and stage skills), registered with
    // the skill engine before anything is set up. A set-up file gives them as skill-table
    // elements; skillElements keeps that text so that the set-up can be written back.
    std::vector<_ST_SKILL> skills;
    std::vector<std::string> skillElements;
    // The ranking zone's point table; none: the score record keeps the table it has (the game's).
    std::optional<_ST_RANKING_POINT> rankingPoints;
    BattleMapSetup map;

    int stageCount() const { return static_cast<int>(stages.size()); }
    // The sum of the members' maximum HP (64-bit sum kept within the int range).
    int totalHP() const;
    // The map as the stage line names it: its record's name, or its id when the record is unknown
    // or names nothing.
    std::string stageLineName() const;
    // The row of a strategy card of strategyCards; nullptr when it has none.
    const BattleStrategyCard* strategyCard(int cardId) const;
};
