#pragma once
// Auto-play, data side: the switch, the per-turn level draw, the greedy planner over board copies
// and the simulated drag steps that carry a plan out. The planner expands one node list colour by
// colour (in an order that favours the party's needs), keeping only the best child after each
// colour, and stops as soon as a candidate board holds `level` runs of three. The view replays the
// touch steps through its ordinary touch handlers; every step is marked as simulated, so a real
// touch is told apart by that mark and never by its id. Engine-free, GL thread only.

#include <array>
#include <cstdint>
#include <vector>

#include "game/zq/ui/battle/core/BattleRandom.h"
#include "game/zq/ui/battle/core/PuzzleGeometry.h"
#include "game/zq/ui/battle/core/PuzzleNode.h"

// One planned move: the drag starts on the block at the from cell and ends where it lands;
// exactly one of column and row changes.
struct _ST_AUTO_PATH {
    int fromColumn = 0;
    int fromRow = 0;
    int toColumn = 0;
    int toRow = 0;
    bool operator==(const _ST_AUTO_PATH& o) const {
        return fromColumn == o.fromColumn && fromRow == o.fromRow && toColumn == o.toColumn && toRow == o.toRow;
    }
};

struct _ST_AUTO_CELL {
    std::int8_t colour = 0;
    std::int8_t kind = 0;
    std::int8_t lock = 0;  // 1: part of a run the search formed; its row and column no longer move
};

struct _ST_AUTO_LINE {
    std::uint8_t fixed = 0;  // 1 for rows, 0 for columns
    std::uint8_t lock = 0;
    int index = 0;
};

// One candidate board, copied by value.
struct _ST_AUTO_NODE {
    _ST_AUTO_CELL cells[puzzle::kRows][puzzle::kColumns];
    _ST_AUTO_LINE rows[puzzle::kRows];
    _ST_AUTO_LINE columns[puzzle::kColumns];
    int depth = 0;
    int distance = 0;
    int runs = 0;
    int near = 0;
    std::vector<_ST_AUTO_PATH> path;

    // From the real board: colours and kinds, nothing locked.
    void setData(const PuzzleGrid& grid);
    // From a parent plus one move: row `row` turned right by columnShift, or column `column`
    // turned up by rowShift (row 0 is the bottom). Locks and path are copied, depth + 1,
    // distance + the absolute shifts, runs and near 0.
    void setData(const _ST_AUTO_NODE& parent, int columnShift, int rowShift, int column, int row);
    // Counts runs of 3 or more and near runs (a stretch of two, or one odd stretch between two of
    // one colour) along every row and column.
    void calculateScore();
    // Locks the stretch of colour through (row, column) along the column / along the row.
    void setLockRow(int column, int row, int colour);
    void setLockCol(int column, int row, int colour);

    bool rowLocked(int row) const;
    bool columnLocked(int column) const;
    // The sort value: larger first.
    int value() const { return 100 * runs + near; }
};

struct _ST_KEY {
    int first = 0;
    int second = 0;
};

// One colour on one line: its block count, its stretches of two or more (length, first index)
// and its gaps (colour, index of the odd cell between two stretches of the colour).
struct _ST_ELEMENT {
    int fixed = 1;
    int colour = 0;
    int count = 0;
    std::vector<_ST_KEY> stretches;
    std::vector<_ST_KEY> gaps;
};

struct AutoPosition {
    int row = 0;
    int column = 0;
    bool operator==(const AutoPosition& o) const { return row == o.row && column == o.column; }
};

// Picks the three positions closest together (each position's two nearest others by
// row-plus-column distance, ties in list order, and the smallest sum of the two); they leave
// `positions`, the rest stay ordered by their sums. Fewer than three: nothing taken, empty result.
std::vector<AutoPosition> GetMinBlock(std::vector<AutoPosition>& positions);

// What the colour order reads of the battle.
struct AutoPlayParty {
    int currentHeal = 0;  // present healing points of the party
    int totalHeal = 0;
    int hpThreshold = 50;  // below this percent heal comes first
    struct Enemy {
        int hp = 0;
        int element = 0;
    };
    std::vector<Enemy> enemies;
    std::vector<int> memberElements;  // one per party member, 0 for none
};

// The enemy element each attack element is strong against (fire, wind, land, water in turn).
int AutoFavouredEnemyElement(int element);
// Colours in planning order: the four elements by weight (equal weights in element order), heal
// first when the party's healing points are below the threshold, else after them, strategy last.
std::vector<int> AutoColourOrder(const AutoPlayParty& party);

// One step of a simulated drag, in board units (y grows upwards; the view converts).
struct SimulatedTouch {
    enum Phase { Began, Moved, Ended };
    Phase phase = Began;
    BoardPoint point;
    int id = 1;
    bool simulated = true;
};

// The switch's look: button 115 (turn on) and 116 (turn off) and the auto-play mark.
struct AutoPlaySwitch {
    bool value = false;
    bool onButtonShown = false;
    bool offButtonShown = false;
    bool markShown = false;  // its children blink while shown
};

class PuzzleAutoPlay {
 public:
    static constexpr int kDefaultLevel = 3;
    static constexpr float kDragSpeed = 360.0f;  // board units a second, on each moving axis

    // The effective value is on only outside tutorial battles, with auto-play enabled in the
    // settings and the mode set. The caller stores the result as the player's switch.
    AutoPlaySwitch SetAutoPlay(bool on, bool tutorialBattle, bool enabled, bool mode);
    bool autoPlay() const { return autoPlay_; }
    // A touch began: one that is not auto-play's own switches auto-play off and drops the plan.
    // Returns whether auto-play was switched off.
    bool OnTouchBegan(bool simulated);

    // Draws this turn's level from an auto-play row (id, 0, then cumulative percents of levels 1
    // to 6 ending at 100): r in 0..99, the first level whose percent is above r. Without a row
    // the level is 3 and nothing is drawn.
    void InitAutoPlay(const std::array<int, 8>* row, BattleRandom& random);
    int level() const { return level_; }
    void setLevel(int level) { level_ = level; }

    // Plans the moves for the board and sets the auto-move flag. An empty plan (no colour with
    // three blocks) ends at the next AutoPlay step.
    void FindAutoPlay(const PuzzleGrid& grid, const std::vector<int>& colourOrder);
    // The planned moves, used from the back (the first move is last).
    const std::vector<_ST_AUTO_PATH>& plannedMoves() const { return planned_; }
    // Runs and near runs of the board the plan leads to.
    int plannedRuns() const { return plannedRuns_; }
    int plannedNear() const { return plannedNear_; }
    bool autoMove() const { return autoMove_; }
    bool dragging() const { return dragging_; }
    // The move window closed: moves still planned are not carried out.
    void DropPlan();

    // One frame of carrying the plan out: at most one touch step. Nothing while the auto-move flag
    // is clear; the flag clears when the plan is used up.
    bool AutoPlay(float dt, SimulatedTouch& out);

    // Search steps, public for the tests and the benchmark.
    int FindAutoPlaySub(std::vector<_ST_AUTO_NODE>& nodes, int colourIndex, int colour);
    int GetAutoNode(const _ST_AUTO_NODE& node, std::vector<_ST_AUTO_NODE>& children, int colourIndex, int colour);
    int GetAutoNodeSub(const _ST_AUTO_NODE& node, std::vector<_ST_AUTO_NODE>& children, int colourIndex, int colour,
                       const AutoPosition& a, const AutoPosition& b, const AutoPosition& c);
    void ClearAutoElement();
    void UpdateAutoElement(const _ST_AUTO_NODE& node);
    int boardCount(int colour) const { return boardCounts_[colour]; }

 private:
    // The child makers; each returns 1 when the child it made reached the level.
    int AddAutoNodePath(const _ST_AUTO_NODE& parent, std::vector<_ST_AUTO_NODE>& children, int columnShift,
                        int rowShift, int column, int row, int lockAlong, int colour, bool* made = nullptr);
    int AddAutoNodeByRowPath(const _ST_AUTO_NODE& parent, std::vector<_ST_AUTO_NODE>& children, int row,
                             int columnShift, int fromColumn, int rowShift, bool lock, int colour);
    int AddAutoNodeByColPath(const _ST_AUTO_NODE& parent, std::vector<_ST_AUTO_NODE>& children, int column,
                             int rowShift, int fromRow, int columnShift, bool lock, int colour);
    int reached(const _ST_AUTO_NODE& node) const { return node.runs >= level_ ? 1 : 0; }

    bool autoPlay_ = false;
    int level_ = kDefaultLevel;
    std::vector<_ST_AUTO_PATH> planned_;
    int plannedRuns_ = 0;
    int plannedNear_ = 0;
    bool autoMove_ = false;
    bool dragging_ = false;
    BoardPoint point_, start_, end_;
    float speedX_ = 0.0f;
    float speedY_ = 0.0f;
    double travelled_ = 0.0;
    double length_ = 0.0;

    int boardCounts_[7] = {};
    _ST_ELEMENT rowElements_[puzzle::kRows][7];
    _ST_ELEMENT columnElements_[puzzle::kColumns][7];
};
