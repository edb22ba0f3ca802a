#pragma once
// The two JSON snapshots of a PVE battle and their coding for the resume documents.
//
//   - The set-up snapshot: the battle as the dungeon-enter reply set it up (money, experience,
//     the five party members, the map position, every stage with its enemies).
//   - The running snapshot: the battle at its last save point, keyed by the decimal texts of
//     the snapshot codes (E_BATTLE_DATA_STRING).
//
// Both are stored as compact JSON, zlib-compressed and Base64-coded. The readers here turn a
// stored text into a plain record and check it whole before anything is handed on: every
// container has the type it must have, arrays are bounded, board cells are codes 0 to 24, the
// battle state is 1 to 27, the stage index is below the stage count, a stage has at most five
// enemies. A text that fails any check is refused with a reason, so a bad snapshot can never
// put the battle in a state it cannot run from. Pure code over values: no engine, no tables,
// no singletons; safe on any thread for distinct values.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <json/value.h>

#include "game/zq/BattleMemorySource.h"
#include "game/zq/data/BattleRecords.h"
#include "game/zq/data/LiveSkillRecords.h"
#include "game/zq/data/SkillDefinition.h"

// The codes of the running snapshot.
enum E_BATTLE_DATA_STRING : int {
    E_BATTLE_DATA_PARTY_FUNCTIONS = 101,
    E_BATTLE_DATA_ENEMY_FUNCTIONS = 102,
    E_BATTLE_DATA_STAGE_FUNCTIONS = 103,
    E_BATTLE_DATA_PARTY_STATES = 104,
    E_BATTLE_DATA_ENEMY_STATES = 105,
    E_BATTLE_DATA_STAGE_EFFECTS = 106,
    E_BATTLE_DATA_STAGES = 107,
    E_BATTLE_DATA_SETUP_SKILLS = 108,
    E_BATTLE_DATA_ENEMY_HP = 109,
    E_BATTLE_DATA_STRATEGY_FUNCTIONS = 110,
    E_BATTLE_DATA_CURRENT_HP = 121,
    E_BATTLE_DATA_TOTAL_HP = 122,
    E_BATTLE_DATA_SECRET_PLAN = 123,
    E_BATTLE_DATA_SKILL_UNIQUE = 126,
    E_BATTLE_DATA_FUNC_UNIQUE = 127,
    E_BATTLE_DATA_LIMIT_BLOCK = 128,
    E_BATTLE_DATA_LIMIT_SPECIAL_BLOCK = 129,
    E_BATTLE_DATA_AUTO_PLAY = 132,
    E_BATTLE_DATA_AUTO_PLAY_USER = 133,
    E_BATTLE_DATA_AUTO_AI_LEVEL = 134,
    E_BATTLE_DATA_AUTO_USE_SKILL = 135,
    E_BATTLE_DATA_AUTO_HP = 136,
    E_BATTLE_DATA_CURRENT_STAGE = 151,
    E_BATTLE_DATA_BATTLE_STATE = 152,
    E_BATTLE_DATA_TUTORIAL_BATTLE = 153,
    E_BATTLE_DATA_TUTORIAL_STEP = 154,
    E_BATTLE_DATA_TUTORIAL_REFILL = 155,
    E_BATTLE_DATA_BOARD = 156,
    E_BATTLE_DATA_ALLOWED_ROW = 157,
    E_BATTLE_DATA_ALLOWED_COLUMN = 158,
    E_BATTLE_DATA_MOVE_FROM_ROW = 159,
    E_BATTLE_DATA_MOVE_FROM_COLUMN = 160,
    E_BATTLE_DATA_MOVE_TO_ROW = 161,
    E_BATTLE_DATA_MOVE_TO_COLUMN = 162,
    E_BATTLE_DATA_TURN = 163,
    E_BATTLE_DATA_STAGE_TURN = 164,
    // The battle generator's position (its 48-bit state as decimal text); a snapshot without it
    // resumes with the generator as it stands.
    E_BATTLE_DATA_RANDOM_POSITION = 165,
    // The board's multi-clear rate (a real: 0 before the battle's first turn ended, else what the
    // last turn's update or a skill set); a snapshot without it resumes with the rate unset.
    E_BATTLE_DATA_MULTI_CLEAR_RATE = 166,
    // The buff icon slots taken (an icon stays in its slot until the bar drops it, after its skill
    // ended); a snapshot without them takes again the slots the restored skills hold.
    E_BATTLE_DATA_ICON_SLOTS = 167,
    // The ranking zone's stage clock in seconds with its fraction (the score keeps whole seconds);
    // a snapshot without it goes on from the score's whole seconds.
    E_BATTLE_DATA_STAGE_SECONDS = 168,
    // Whether that clock ran (it starts with the first turn's update); without it, it runs.
    E_BATTLE_DATA_STAGE_CLOCK_RUNNING = 169,
    E_BATTLE_DATA_SCORE = 201,
    E_BATTLE_DATA_DAILY_MISSION_FIRST = 214,
};

// The set-up snapshot's contents.
struct BattleSetupSnapshot {
    int expBuff = 0;           // "eb"
    int gameMoneyBuff = 0;     // "gmb"
    int clearMapMoney = 0;     // "cm"
    int bonusMoney = 0;        // "bm"
    int clearMapExp = 0;       // "ce"
    int continuePrice = 0;     // "rdb"
    int friendUnique = 0;      // "fu"
    int battleField = 0;       // "CurBattleFieldNum"
    int battleZone = 0;        // "CurBattleZoneNum"
    int mapId = 0;             // "CurMapID"
    int friendPoints = 0;      // "gfp"
    // Written: the five slots. Read: the members of the non-null elements in order, at most five
    // (a null element takes no slot).
    std::vector<_ST_BATTLE_AVATAR> members;
    // "BattleStages": the stages, each with its enemies up to the first null one.
    bool hasStages = false;
    std::vector<_ST_BATTLE_STAGE> stages;
};

// The values the battle layer takes back on a resume (codes 153 to 164).
struct BattleCarriedValues {
    std::int32_t turn = 0;               // 163
    std::int32_t stageTurn = 0;          // 164
    bool tutorialBattle = false;         // 153
    std::int32_t tutorialStep = 0;       // 154
    std::uint16_t tutorialRefill = 0;    // 155
    std::int8_t allowedRow = 0;          // 157
    std::int8_t allowedColumn = 0;       // 158
    std::int32_t moveFromRow = 0;        // 159
    std::int32_t moveFromColumn = 0;     // 160
    std::int32_t moveToRow = 0;          // 161
    std::int32_t moveToColumn = 0;       // 162

    friend bool operator==(const BattleCarriedValues& a, const BattleCarriedValues& b);
};

// The running snapshot's contents.
struct BattleRunningSnapshot {
    static constexpr int kRows = 5;
    static constexpr int kColumns = 7;
    static constexpr int kSlots = 5;
    static constexpr int kLimitSlots = 6;
    static constexpr int kDailyMissions = 6;

    struct StageValues {
        std::int32_t stageSkillId = 0;      // "63"
        std::int32_t stageSkillNumber = 0;  // "62"
        std::int32_t stageValue1 = 0;       // "58"
        std::int32_t stageValue2 = 0;       // "22"
    };

    int skillUnique = 0;
    int funcUnique = 0;
    bool autoPlay = false;
    bool autoPlayUser = false;
    int autoAiLevel = 0;
    bool autoUseSkill = false;
    int autoHP = 0;
    BattleCarriedValues carried;
    int totalSecretPlan = 0;
    int currentHP = 0;
    int totalHP = 0;
    int currentStage = 0;
    int battleState = 0;
    // Packed cells, row 0 first.
    std::array<std::array<int, kColumns>, kRows> board{};
    // Skill states of the slots whose element is not null (the member fields are filled when
    // the snapshot is applied).
    std::array<std::optional<_ST_SKILL_ATTRIBUTE>, kSlots> partyStates;
    std::array<std::optional<_ST_SKILL_ATTRIBUTE>, kSlots> enemyStates;
    // Activated functions by instance.
    std::map<int, _ST_SKILL_FUNC> partyFunctions;
    std::map<int, _ST_SKILL_FUNC> enemyFunctions;
    std::map<int, _ST_SKILL_FUNC> strategyFunctions;
    std::map<int, _ST_SKILL_FUNC> stageFunctions;
    bool hasStageEffects = false;
    std::vector<_ST_APPLY_SKILL> stageEffects;
    // By stage index; none for a null element.
    std::vector<std::optional<StageValues>> stageValues;
    bool hasSetupSkills = false;
    std::map<int, _ST_SKILL_DATA> setupSkills;
    bool hasScore = false;
    _ST_BATTLE_RANKING score;
    // Present lists of "128" and "129", at most six values each.
    std::optional<std::vector<std::int32_t>> limitBlocks;
    std::optional<std::vector<std::int32_t>> specialLimitBlocks;
    std::array<std::int32_t, kDailyMissions> dailyMissions{};
};

namespace BattleSnapshot {

// The longest array a snapshot may hold where no slot count bounds it.
constexpr std::size_t kMaxArrayEntries = 4096;
// The most stages a battle can have (the stage count is an 8-bit value).
constexpr std::size_t kMaxStages = 255;
constexpr int kMaxEnemies = 5;
constexpr int kMaxCellCode = 24;
constexpr int kFirstBattleState = 1;
constexpr int kLastBattleState = 27;

// The board cell of colour c and special kind k packed as one integer: c + 6 k for a colour of
// 1 to 6 and a kind of 1 to 3, c for any other kind, 0 for a colour outside 1 to 6.
int packCell(int colour, int kind);
// The colour and kind of a packed cell: 1 to 6 plain, 7 to 12 column, 13 to 18 row, 19 to 24
// cross. 0 and anything outside 1 to 24 is an empty cell (colour 0, kind 0).
struct Cell {
    int colour = 0;
    int kind = 0;
};
Cell unpackCell(int value);

// Compact JSON, zlib, Base64 and back. decode answers none when the text is no Base64, no
// complete zlib stream within the inflation cap, or no JSON object.
std::string encode(const Json::Value& snapshot);
std::optional<Json::Value> decode(std::string_view stored, std::string* why = nullptr);

// The set-up snapshot as JSON, and read back (checked as above).
Json::Value writeSetup(const BattleSetupSnapshot& setup);
std::optional<BattleSetupSnapshot> readSetup(const Json::Value& root, std::string* why = nullptr);

// Writes the values a save point takes from the battle's memory record, under their codes (score
// 201 with 202 to 213, enemies 109, party HP 121 and 122, stage and state 151 and 152, 123, the
// skill counters 126 and 127, auto-play 132 to 136, the carried values 153 to 164 without 156,
// the six limits of 128 and 129, the daily missions 214 to 219), replacing what root held there.
void writeMemory(const BattleMemory& memory, int skillUnique, int funcUnique, Json::Value& root);

// The running snapshot read back and checked; stageCount is the number of stages of the battle
// it belongs to (the current stage must be below it).
std::optional<BattleRunningSnapshot> readRunning(const Json::Value& root, int stageCount,
                                                 std::string* why = nullptr);

}  // namespace BattleSnapshot
