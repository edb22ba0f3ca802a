#include "game/zq/ui/battle/core/PuzzleMatch.h"

// The pass works on 35-bit sets, one per colour, bit row * 7 + column. Row-major order is bit
// order, so "the first cell in row-major order" is the lowest set bit, and a horizontal run (left
// to right) or a vertical run (bottom to top) lists its cells in rising bit order.

namespace {

using CellSet = std::uint64_t;
using puzzle::kColumns;
using puzzle::kRows;

constexpr CellSet kAllCells = (CellSet{1} << puzzle::kCells) - 1;

constexpr CellSet cellsWhere(int minColumn, int maxColumn, int maxRow) {
    CellSet set = 0;
    for (int r = 0; r <= maxRow; ++r)
        for (int c = minColumn; c <= maxColumn; ++c) set |= CellSet{1} << (r * kColumns + c);
    return set;
}

constexpr CellSet kColumn0 = cellsWhere(0, 0, kRows - 1);
constexpr CellSet kColumn6 = cellsWhere(6, 6, kRows - 1);
constexpr CellSet kRunStartsAlongRow = cellsWhere(0, kColumns - 3, kRows - 1);
constexpr CellSet kSquareCorners = cellsWhere(0, kColumns - 2, kRows - 2);

inline int lowestCell(CellSet set) { return __builtin_ctzll(set); }
inline int cellCount(CellSet set) { return __builtin_popcountll(set); }

// The cells 4-adjacent to some cell of the set.
inline CellSet neighbours(CellSet set) {
    return ((set & ~kColumn6) << 1) | ((set & ~kColumn0) >> 1) | ((set << kColumns) & kAllCells) |
           (set >> kColumns);
}

struct ColourSets {
    CellSet byColour[puzzle::kColours + 1] = {0};  // [0] unused
    CellSet special = 0;                          // cells with a special kind
};

// Colours outside 1..6 cannot reach a board (the snapshot reader refuses them); they are treated
// as empty cells here and in the reference pass alike.
ColourSets colourSets(const PuzzleGrid& grid) {
    ColourSets sets;
    const _ST_PUZZLE_NODE* cell = &grid.cells[0][0];
    for (int i = 0; i < puzzle::kCells; ++i, ++cell) {
        const unsigned colour = static_cast<unsigned>(cell->colour);
        if (colour - 1u < static_cast<unsigned>(puzzle::kColours)) sets.byColour[colour] |= CellSet{1} << i;
        if (cell->kind != 0) sets.special |= CellSet{1} << i;
    }
    return sets;
}

CellSet floodFill(CellSet seed, CellSet within) {
    CellSet group = seed;
    for (;;) {
        const CellSet grown = (group | neighbours(group)) & within;
        if (grown == group) return group;
        group = grown;
    }
}

struct RunInProgress {
    _ST_REMOVE_GROUP run;
    CellSet cells = 0;
    bool holdsSpecial = false;
};

// A scanned stretch of n cells starting at bit `first`, stepping by `step` (1 along a row, 7 up a
// column), turned into a run. Runs of 5 or more make a line-clear block on the middle cell (the
// one left of, or below, the middle of an even run) unless a cell of the run is special already.
void makeRun(const PuzzleGrid& grid, int first, int n, bool alongRow, CellSet special, RunInProgress& out) {
    _ST_REMOVE_GROUP& run = out.run;
    run.clear();
    run.kind = E_PUZZLE_BOMB_NONE;
    run.specialColumn = -1;
    run.specialRow = -1;
    run.direction = alongRow ? E_NODE_DIRECTION_ROW : E_NODE_DIRECTION_COLUMN;
    const int step = alongRow ? 1 : kColumns;
    CellSet cells = 0;
    for (int k = 0, bit = first; k < n; ++k, bit += step) {
        run.push_back(grid.cells[bit / kColumns][bit % kColumns]);
        cells |= CellSet{1} << bit;
    }
    out.cells = cells;
    out.holdsSpecial = (cells & special) != 0;
    if (n >= 5 && !out.holdsSpecial) {
        const int row = first / kColumns;
        const int column = first % kColumns;
        const int offset = n - 1 - n / 2;
        if (alongRow) {
            run.kind = E_PUZZLE_BOMB_ROW;
            run.specialRow = row;
            run.specialColumn = column + offset;
        } else {
            run.kind = E_PUZZLE_BOMB_COLUMN;
            run.specialRow = row + offset;
            run.specialColumn = column;
        }
    }
}

// The runs of one group in scan order (rows upward, left to right; then columns left to right,
// bottom to top), put together into clusters: a later run that shares a cell with an earlier one
// joins its cluster; two such runs of 4 or more with no special cell between them make a cross
// clear on the later run, at the first shared cell. A cluster lists the joined runs first and the
// run that started it last.
void clusterGroup(const PuzzleGrid& grid, CellSet group, CellSet special, PuzzleSolution& solution) {
    RunInProgress runs[puzzle::kMaxRuns];
    int count = 0;

    CellSet triples = group & (group >> 1) & (group >> 2) & kRunStartsAlongRow;
    CellSet members = triples | (triples << 1) | (triples << 2);
    while (members != 0 && count < puzzle::kMaxRuns) {
        const int first = lowestCell(members);
        const int column = first % kColumns;
        int n = 1;
        while (column + n < kColumns && (members >> (first + n) & 1u)) ++n;
        members &= ~(((CellSet{1} << n) - 1) << first);
        makeRun(grid, first, n, true, special, runs[count++]);
    }

    triples = group & (group >> kColumns) & (group >> (2 * kColumns));
    members = triples | (triples << kColumns) | (triples << (2 * kColumns));
    for (int column = 0; members != 0 && column < kColumns; ++column) {
        CellSet inColumn = members & (kColumn0 << column);
        while (inColumn != 0 && count < puzzle::kMaxRuns) {
            const int first = lowestCell(inColumn);
            int n = 0;
            for (int bit = first; bit < puzzle::kCells && (inColumn >> bit & 1u); bit += kColumns) {
                inColumn &= ~(CellSet{1} << bit);
                ++n;
            }
            makeRun(grid, first, n, false, special, runs[count++]);
        }
        members &= ~(kColumn0 << column);
    }

    bool taken[puzzle::kMaxRuns] = {false};
    for (int i = 0; i < count; ++i) {
        if (taken[i]) continue;
        taken[i] = true;
        RunInProgress& r = runs[i];
        for (int j = i + 1; j < count; ++j) {
            RunInProgress& s = runs[j];
            if (taken[j]) continue;
            const CellSet shared = r.cells & s.cells;
            if (shared == 0) continue;
            if (!r.holdsSpecial && !s.holdsSpecial && r.run.size() >= 4 && s.run.size() >= 4 &&
                r.run.kind != E_PUZZLE_BOMB_CROSS) {
                r.run.kind = E_PUZZLE_BOMB_NONE;
                r.run.specialColumn = 0;
                r.run.specialRow = 0;
                const int crossing = lowestCell(shared);
                s.run.kind = E_PUZZLE_BOMB_CROSS;
                s.run.specialRow = crossing / kColumns;
                s.run.specialColumn = crossing % kColumns;
            }
            taken[j] = true;
            solution.addRun(s.run);
        }
        solution.addRun(r.run);
        solution.closeCluster();
    }
}

void findGroupsAndRuns(const PuzzleGrid& grid, const ColourSets& sets, PuzzleGroups& groups,
                       PuzzleSolution& solution) {
    groups.clear();
    solution.clear();
    // Only cells with a neighbour of their own colour can be in a group of two or more.
    CellSet paired[puzzle::kColours + 1] = {0};
    CellSet pending = 0;
    for (int colour = 1; colour <= puzzle::kColours; ++colour) {
        const CellSet set = sets.byColour[colour];
        paired[colour] = set & neighbours(set);
        pending |= paired[colour];
    }
    while (pending != 0) {
        const int first = lowestCell(pending);
        const int colour = grid.cells[first / kColumns][first % kColumns].colour;
        const CellSet group = floodFill(CellSet{1} << first, paired[colour]);
        pending &= ~group;
        groups.add(group, colour);
        if (cellCount(group) >= 3) clusterGroup(grid, group, sets.special, solution);
    }
}

}  // namespace

std::uint64_t _ST_REMOVE_GROUP::cellSet() const {
    std::uint64_t set = 0;
    for (const _ST_PUZZLE_NODE& cell : *this)
        if (puzzle::onBoard(cell.row, cell.column)) set |= puzzle::cellBit(cell.row, cell.column);
    return set;
}

bool _ST_REMOVE_GROUP::operator==(const _ST_REMOVE_GROUP& o) const {
    if (kind != o.kind || specialColumn != o.specialColumn || specialRow != o.specialRow ||
        direction != o.direction || count_ != o.count_)
        return false;
    for (int i = 0; i < count_; ++i)
        if (cells_[i] != o.cells_[i]) return false;
    return true;
}

bool PuzzleSolution::contains(int row, int column) const {
    for (int i = 0; i < runCount_; ++i)
        if (runs_[i].contains(row, column)) return true;
    return false;
}

bool PuzzleSolution::operator==(const PuzzleSolution& o) const {
    if (runCount_ != o.runCount_ || clusterCount_ != o.clusterCount_) return false;
    for (int k = 0; k <= clusterCount_; ++k)
        if (clusterStart_[k] != o.clusterStart_[k]) return false;
    for (int i = 0; i < runCount_; ++i)
        if (runs_[i] != o.runs_[i]) return false;
    return true;
}

int PuzzleSquareMap::find(_SQUARE_GRID key) const {
    for (int i = 0; i < count_; ++i)
        if (keys_[i] == key) return i;
    return -1;
}

bool PuzzleSquareMap::insert(_SQUARE_GRID key, int colour) {
    if (count_ >= puzzle::kMaxSquares || find(key) >= 0) return false;
    int at = count_;
    while (at > 0 && key < keys_[at - 1]) {
        keys_[at] = keys_[at - 1];
        squares_[at] = squares_[at - 1];
        --at;
    }
    keys_[at] = key;
    squares_[at].colour = colour;
    squares_[at].centreX = 90.0f * static_cast<float>(key.column) + 96.0f;
    squares_[at].centreY = 90.0f * static_cast<float>(key.row) + 96.0f;
    ++count_;
    return true;
}

bool PuzzleSquareMap::erase(_SQUARE_GRID key) {
    const int at = find(key);
    if (at < 0) return false;
    for (int i = at; i + 1 < count_; ++i) {
        keys_[i] = keys_[i + 1];
        squares_[i] = squares_[i + 1];
    }
    --count_;
    return true;
}

bool PuzzleSquareMap::operator==(const PuzzleSquareMap& o) const {
    if (count_ != o.count_) return false;
    for (int i = 0; i < count_; ++i)
        if (!(keys_[i] == o.keys_[i]) || !(squares_[i] == o.squares_[i])) return false;
    return true;
}

int PuzzleGroups::cellCount(int i) const { return __builtin_popcountll(sets_[i]); }

int PuzzleGroups::connectedCount() const {
    int n = 0;
    for (int i = 0; i < count_; ++i) n += cellCount(i) >= 3;
    return n;
}

bool PuzzleGroups::operator==(const PuzzleGroups& o) const {
    if (count_ != o.count_) return false;
    for (int i = 0; i < count_; ++i)
        if (sets_[i] != o.sets_[i] || colours_[i] != o.colours_[i]) return false;
    return true;
}

void FindPuzzleMatches(PuzzleGrid& grid, PuzzleMatch& match) {
    _ST_PUZZLE_NODE* cell = &grid.cells[0][0];
    for (int i = 0; i < puzzle::kCells; ++i, ++cell) cell->squareColumn = cell->squareRow = -1;

    const ColourSets sets = colourSets(grid);
    findGroupsAndRuns(grid, sets, match.groups, match.solution);

    // Squares: scanning each colour's possible lower-left corners in row-major order, a corner
    // already covered by an earlier square of the pass is passed over; its other three cells are
    // not tested, so a 3x3 block gives one square and a 2x3 block one at its left or lower end.
    match.squares.clear();
    CellSet corners = 0;
    for (int colour = 1; colour <= puzzle::kColours; ++colour) {
        const CellSet set = sets.byColour[colour];
        corners |= set & (set >> 1) & (set >> kColumns) & (set >> (kColumns + 1)) & kSquareCorners;
    }
    CellSet covered = 0;
    while (corners != 0) {
        const int corner = lowestCell(corners);
        corners &= corners - 1;
        const CellSet bit = CellSet{1} << corner;
        if (covered & bit) continue;
        covered |= bit | (bit << 1) | (bit << kColumns) | (bit << (kColumns + 1));
        const int row = corner / kColumns;
        const int column = corner % kColumns;
        match.squares.insert({column, row}, grid.cells[row][column].colour);
        for (int dr = 0; dr < 2; ++dr)
            for (int dc = 0; dc < 2; ++dc) {
                grid.cells[row + dr][column + dc].squareColumn = column;
                grid.cells[row + dr][column + dc].squareRow = row;
            }
    }
}

void FindPuzzleRuns(const PuzzleGrid& grid, PuzzleSolution& solution) {
    PuzzleGroups groups;
    findGroupsAndRuns(grid, colourSets(grid), groups, solution);
}
