#pragma once
// The battle board as data: the cells, the colour table and its draws, the first fill, the
// settling fill and the cell refill with its steering away from new runs, the per-colour limits
// skills set, the block counters skill conditions read, the recolour behind colour-change
// skills, the row and column rotation of a move, and the matching state (the current and
// accumulated solutions and the square marks). The battle layer owns one and drives it from its
// states; it holds no presentation. GL thread only.
//
// Every draw comes from the battle's generator, which the battle seeds once; the board never
// seeds it, so no fill or refill depends on the clock.

#include <cstdint>
#include <vector>

#include "game/zq/ui/battle/core/BattleRandom.h"
#include "game/zq/ui/battle/core/PuzzleMatch.h"
#include "game/zq/ui/battle/core/PuzzleNode.h"

// The battle settings the board reads: the next-combo percents (the chance, by combo count,
// that a refilled block is steered away from completing a run), the base combo rate and the
// combo bonuses. Entry i of a table, or its last entry past the end; 0 for an empty table.
struct PuzzleComboSettings {
    std::vector<int> nextComboPercents{0};
    std::vector<float> comboBonuses{0.0f};
    float comboRate = 1.0f;

    int nextComboPercent(int comboCount) const;
    float comboBonus(int comboCount) const;
};

// One block a recolour changes.
struct PuzzleBlockChange {
    int row = 0;
    int column = 0;
    int fromColour = 0;
    int colour = 0;
    int kind = 0;
};

// How MovePuzzleArray treated a move.
enum class PuzzleMoveResult {
    Refused,   // different row and column, or a cell off the board: nothing moved
    SameCell,  // released where it started: nothing moved (the view renews the cell's mark)
    Row,       // the row turned
    Column,    // the column turned
};

// How the first fill ended.
struct PuzzleFillOutcome {
    int rounds = 0;        // removal rounds run
    bool settled = false;  // no run of three is left
};

class PuzzleBoard {
 public:
    // Refill colours of a tutorial battle, in fill order, before random refills take over.
    static const int kTutorialRefill[12];
    static constexpr int kDefaultThresholds[puzzle::kColours] = {17, 34, 51, 68, 85, 100};
    // First-fill rounds before the fill gives up on a table that cannot avoid runs (one colour).
    static constexpr int kMaxFillRounds = 1000;

    explicit PuzzleBoard(BattleRandom& random);
    PuzzleBoard(const PuzzleBoard&) = delete;
    PuzzleBoard& operator=(const PuzzleBoard&) = delete;

    PuzzleGrid& grid() { return grid_; }
    const PuzzleGrid& grid() const { return grid_; }
    _ST_PUZZLE_NODE& cell(int row, int column) { return grid_.cells[row][column]; }
    const _ST_PUZZLE_NODE& cell(int row, int column) const { return grid_.cells[row][column]; }

    PuzzleComboSettings& settings() { return settings_; }

    // Colour table. Thresholds are cumulative percents of colours 1..6: a draw r from 1 to 100
    // gives the first colour k from 1 to 5 with r not above threshold k, else 6, so a threshold
    // of 0 removes its colour. A table is taken only when every value is 0..100, the non-zero
    // values never fall and at least one is above 0; otherwise the previous table stays and the
    // result is false. Weights: weight 1 = threshold 1; weight k = 0 when threshold k is not
    // above 0, else threshold k - threshold k-1. Only whether a weight is 0 matters.
    bool SetBlockRandomTable(const int thresholds[puzzle::kColours]);
    const int* thresholds() const { return thresholds_; }
    const int* weights() const { return weights_; }

    // The colour draw (one draw).
    int DrawColour();
    // Gives cell (row, column) a colour: the colour draw, replaced through GetRandomBlock when
    // that colour's block limit is positive; then, with the next-combo percent of the current
    // combo count, steered to a colour that differs from its four neighbours when it would
    // complete a run with them as they stand. The kind is left alone.
    void SetPuzzleBlockRandomly(int row, int column);
    // The replacement for a drawn colour whose block limit is positive: one draw among the
    // colours the table can draw and whose limit is not positive, in the table's proportions
    // (what redrawing until an allowed colour came would give). When no colour is allowed the
    // drawn colour stays. Always ends.
    int GetRandomBlock(int drawnColour);
    // Whether colour at (row, column) completes a run of three with its neighbours as they stand.
    bool CompletesRun(int row, int column, int colour) const;
    // A refilled cell: kind 0 and the next tutorial colour (a tutorial battle while its refill
    // index is 11 or less) or SetPuzzleBlockRandomly.
    void RefillCell(int row, int column);

    // Settles the board without animation: each column from the bottom up takes down the nearest
    // block above an empty cell, and cells with none above are refilled.
    void PutIntoEmptySpace();
    // The first fill of a battle: every cell drawn afresh, then runs removed and the board
    // settled until no run is left, at most kMaxFillRounds rounds. 2x2 squares may remain.
    PuzzleFillOutcome FillPuzzle();

    // Limits, index colour - 1 (0..5); an index off that range is refused (false).
    // Block limit: set to amount when unset (-1), else add amount.
    bool ChangeLimitsBlock(int index, int amount);
    // Special-block limit: add amount.
    bool ChangeLimitsSpecialBlock(int index, int amount);
    int blockLimit(int index) const { return blockLimits_[index]; }
    int specialBlockLimit(int index) const { return specialBlockLimits_[index]; }
    void setLimits(const int blockLimits[puzzle::kColours], const int specialBlockLimits[puzzle::kColours]);

    // Counters, arrays of 7 indexed by colour (or kind); each adds to what is there.
    void GetBlockCount(int counts[7]) const;         // blocks on the board by colour
    void GetSpecialBlockCount(int counts[7]) const;  // special blocks by kind
    void GetClearBlockCount(int counts[7]) const;    // accumulated clusters by first run's colour

    // The recolour of a colour-change skill, data side: for each column, each row from the
    // bottom, a block of fromColour takes toColour, or a colour draw when toColour is -1 (limits
    // not applied); a block that would keep its colour is left alone. Returns the changes in that
    // order for the view to play; ApplyBlockChange writes one at the middle of its animation.
    // A colour off 1..6 (toColour also -1) or a kind off 0..3 changes nothing.
    std::vector<PuzzleBlockChange> ChangeBlock(int fromColour, int toColour, int kind);
    void ApplyBlockChange(const PuzzleBlockChange& change);

    // The rotation of a move from (r0, c0) to (r1, c1): in one row, the cell at column
    // (c1 + j) mod 7 takes the old record of column (c0 + j) mod 7; in one column the same with
    // rows mod 5. Square marks travel with the records; row and column fields are rewritten.
    PuzzleMoveResult MovePuzzleArray(int r0, int c0, int r1, int c1);

    // Matching state. FindSolution folds the current solution into the accumulated one (and its
    // cluster count into the largest-cluster count), then runs one matching pass.
    void FindSolution();
    const PuzzleMatch& match() const { return match_; }
    const PuzzleSolution& currentSolution() const { return match_.solution; }
    const std::vector<std::vector<_ST_REMOVE_GROUP>>& accumulatedSolution() const { return accumulated_; }
    int largestClusterCount() const { return largestClusterCount_; }
    PuzzleSquareMap& squareMap() { return match_.squares; }
    const PuzzleSquareMap& squareMap() const { return match_.squares; }
    bool IsContainSolution(int row, int column) const { return match_.solution.contains(row, column); }
    // Drops every square mark.
    void RemoveSquareBox();
    // Drops the marks a drag carries along: the distinct squares found in the cells of the drag
    // row (row drag) or column (column drag); their cells lose the mark. Returns their keys.
    std::vector<_SQUARE_GRID> RemoveSquareBox(TAG_E_MOVETYPE axis, int dragRow, int dragColumn);
    // Clears one square: its key leaves the map and its cells that carry a mark lose it.
    void ClearSquare(_SQUARE_GRID key);

    // The cascade's running values of the move, reset (with the accumulated solution and the
    // largest-cluster count) when the move window closes and when the board is set up.
    int comboCount = 0;
    float comboMultiplier = 1.0f;
    float multiClearMultiplier = 1.0f;  // the current fall's multi-clear rate, 1.0 unless set
    void ResetMove();

    // Non-zero enables the multi-clear display and multiplier; set by the skill engine.
    float multiClearRate = 0.0f;
    void SetMutilClearRate(float rate) { multiClearRate = rate; }

    // Tutorial refills (the battle restores both on resume).
    bool tutorialBattle = false;
    std::uint16_t tutorialRefillIndex = 0;

    BattleRandom& random() { return random_; }

 private:
    BattleRandom& random_;
    PuzzleGrid grid_;
    PuzzleComboSettings settings_;
    int thresholds_[puzzle::kColours];
    int weights_[puzzle::kColours];
    int blockLimits_[puzzle::kColours];
    int specialBlockLimits_[puzzle::kColours];
    PuzzleMatch match_;
    std::vector<std::vector<_ST_REMOVE_GROUP>> accumulated_;
    int largestClusterCount_ = 0;
};
