#pragma once
// Matching: the search of a board for runs (three or more blocks of one colour along a row or a
// column), their clusters (runs that cross are cleared as one unit), the special blocks long and
// crossing runs make, and the 2x2 squares of one colour that are marked on the board.
//
// One pass (FindPuzzleMatches) finds the one-colour connected groups, the runs inside each
// group, the clusters and the squares, and writes the square marks into the cells. It keeps all
// of its results in fixed storage so that planners can run it on many boards per turn; the same
// rules written cell by cell, the way one would state them, are in PuzzleMatchReference.h, and
// the two must agree on every board.

#include <cstdint>

#include "game/zq/ui/battle/core/PuzzleNode.h"

// How a run was found.
enum TAG_E_NODE_DIRECTION : int {
    E_NODE_DIRECTION_COLUMN = 0,  // along a column (a vertical run)
    E_NODE_DIRECTION_ROW = 1,     // along a row (a horizontal run)
    E_NODE_DIRECTION_CELL = 2,    // a given cell, no kind
    E_NODE_DIRECTION_LONG = 3,    // kept only when at least 5 long, with kind 4
};

namespace puzzle {
// Bounds of one pass on a 5x7 board: a row holds at most two runs and a column one (17 runs);
// a group has at least two cells (17 groups); a square's lower-left cell is in rows 0-3 and
// columns 0-5 (24 squares).
constexpr int kMaxRuns = 17;
constexpr int kMaxGroups = 17;
constexpr int kMaxSquares = 24;
constexpr int kMaxRunLength = 7;

// Cell (row, column) as bit row * 7 + column of a 35-bit set.
inline std::uint64_t cellBit(int row, int column) {
    return std::uint64_t{1} << (row * kColumns + column);
}
}  // namespace puzzle

// One run: the cells it clears and the special block it leaves.
class _ST_REMOVE_GROUP {
 public:
    int kind = 0;            // TAG_E_PUZZLE_BOMB this run creates when cleared; 0 none
    int specialColumn = -1;  // the cell that becomes the special block; -1 when none
    int specialRow = -1;
    int direction = E_NODE_DIRECTION_ROW;  // TAG_E_NODE_DIRECTION it was found along

    // The run's cells in scan order (left to right, or bottom to top), copies of the board's.
    int size() const { return count_; }
    const _ST_PUZZLE_NODE& operator[](int i) const { return cells_[i]; }
    const _ST_PUZZLE_NODE* begin() const { return cells_; }
    const _ST_PUZZLE_NODE* end() const { return cells_ + count_; }
    // Appends a cell; a run never holds more than a row's width.
    void push_back(const _ST_PUZZLE_NODE& cell) {
        if (count_ < puzzle::kMaxRunLength) cells_[count_++] = cell;
    }
    void clear() { count_ = 0; }
    // The cells as a 35-bit set.
    std::uint64_t cellSet() const;
    bool contains(int row, int column) const { return (cellSet() & puzzle::cellBit(row, column)) != 0; }

    bool operator==(const _ST_REMOVE_GROUP& o) const;
    bool operator!=(const _ST_REMOVE_GROUP& o) const { return !(*this == o); }

 private:
    int count_ = 0;
    _ST_PUZZLE_NODE cells_[puzzle::kMaxRunLength];
};

// A cluster: runs cleared as one unit, a view into a PuzzleSolution.
struct PuzzleCluster {
    const _ST_REMOVE_GROUP* first = nullptr;
    int count = 0;
    int size() const { return count; }
    const _ST_REMOVE_GROUP& operator[](int i) const { return first[i]; }
    const _ST_REMOVE_GROUP* begin() const { return first; }
    const _ST_REMOVE_GROUP* end() const { return first + count; }
};

// The clusters one search found, in order; each cluster's runs are stored together.
class PuzzleSolution {
 public:
    int clusterCount() const { return clusterCount_; }
    PuzzleCluster cluster(int k) const { return {runs_ + clusterStart_[k], clusterStart_[k + 1] - clusterStart_[k]}; }
    int runCount() const { return runCount_; }
    const _ST_REMOVE_GROUP& run(int i) const { return runs_[i]; }
    bool empty() const { return clusterCount_ == 0; }
    void clear() { runCount_ = clusterCount_ = 0; }

    // Building: runs are added to the open cluster, closeCluster ends it.
    void addRun(const _ST_REMOVE_GROUP& run) {
        if (runCount_ < puzzle::kMaxRuns) runs_[runCount_++] = run;
    }
    void closeCluster() {
        if (runCount_ > clusterStart_[clusterCount_]) clusterStart_[++clusterCount_] = runCount_;
    }

    // Whether any run holds the cell.
    bool contains(int row, int column) const;
    bool operator==(const PuzzleSolution& o) const;
    bool operator!=(const PuzzleSolution& o) const { return !(*this == o); }

 private:
    int runCount_ = 0;
    int clusterCount_ = 0;
    int clusterStart_[puzzle::kMaxRuns + 1] = {0};
    _ST_REMOVE_GROUP runs_[puzzle::kMaxRuns];
};

// The key of a marked square: its lower-left cell, ordered by column first, then by row.
struct _SQUARE_GRID {
    int column = 0;
    int row = 0;
    bool operator<(const _SQUARE_GRID& o) const { return column != o.column ? column < o.column : row < o.row; }
    bool operator==(const _SQUARE_GRID& o) const { return column == o.column && row == o.row; }
};

// A marked square: its colour and its centre (90 x column + 96, 90 x row + 96) in board units.
struct _ST_SQUARE_GROUP {
    int colour = 0;
    float centreX = 0.0f;
    float centreY = 0.0f;
    bool operator==(const _ST_SQUARE_GROUP& o) const {
        return colour == o.colour && centreX == o.centreX && centreY == o.centreY;
    }
};

// The marked squares in key order.
class PuzzleSquareMap {
 public:
    int size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const _SQUARE_GRID& key(int i) const { return keys_[i]; }
    const _ST_SQUARE_GROUP& square(int i) const { return squares_[i]; }
    // The index of a key, or -1.
    int find(_SQUARE_GRID key) const;
    // Adds a square unless its key is there; false when it was there.
    bool insert(_SQUARE_GRID key, int colour);
    bool erase(_SQUARE_GRID key);
    void clear() { count_ = 0; }
    bool operator==(const PuzzleSquareMap& o) const;

 private:
    int count_ = 0;
    _SQUARE_GRID keys_[puzzle::kMaxSquares];
    _ST_SQUARE_GROUP squares_[puzzle::kMaxSquares];
};

// The one-colour, 4-connected groups of two or more cells, ordered by their first cell in
// row-major order. Those of three or more cells are the connected groups the run search reads;
// all of them are the square candidates.
class PuzzleGroups {
 public:
    int size() const { return count_; }
    std::uint64_t cellSet(int i) const { return sets_[i]; }
    int colour(int i) const { return colours_[i]; }
    int cellCount(int i) const;
    // Groups of three or more cells.
    int connectedCount() const;
    void add(std::uint64_t cells, int colour) {
        if (count_ < puzzle::kMaxGroups) {
            sets_[count_] = cells;
            colours_[count_++] = colour;
        }
    }
    void clear() { count_ = 0; }
    bool operator==(const PuzzleGroups& o) const;

 private:
    int count_ = 0;
    std::uint64_t sets_[puzzle::kMaxGroups] = {0};
    int colours_[puzzle::kMaxGroups] = {0};
};

// What one matching pass found.
struct PuzzleMatch {
    PuzzleGroups groups;
    PuzzleSolution solution;
    PuzzleSquareMap squares;
};

// One matching pass over the grid: clears every cell's square mark, finds the groups, the runs
// and their clusters into match.solution and the squares into match.squares, and writes each
// square's key into its four cells. The run cells are copies taken after the marks were cleared.
void FindPuzzleMatches(PuzzleGrid& grid, PuzzleMatch& match);

// The runs only (no squares, cells' marks untouched), as the first fill uses them.
void FindPuzzleRuns(const PuzzleGrid& grid, PuzzleSolution& solution);
