/*
 * Keeps the puzzle grid of a battle: draws colours for it, lets blocks fall and refills the gaps,
 * turns a row or column for a drag, and gathers what the match search finds over a move. Colours 1
 * to 6 are blocks and 0 is an empty cell, so clearing means writing 0 and then calling
 * PutIntoEmptySpace. Random colours come from one table of cumulative thresholds, which per-colour
 * limits and the combo settings can override during a refill. Within a move, each FindSolution
 * call banks the previous solution before searching again, and ResetMove empties that bank.
 */
#include "game/zq/ui/battle/core/PuzzleBoard.h"

#include <climits>
#include <cstddef>

namespace {

using puzzle::kColours;
using puzzle::kColumns;
using puzzle::kRows;

// An index past the end reads the last entry, so the last value of a table holds for every higher
// combo count; a negative index reads the first, and an empty table gives zero.
template <typename T>
T tableEntry(const std::vector<T>& table, int index) {
    if (table.empty()) return T{};
    if (index < 0) index = 0;
    return static_cast<std::size_t>(index) < table.size() ? table[static_cast<std::size_t>(index)] : table.back();
}

// The sum is formed in 64 bits and then clamped, because overflow of a signed int is undefined.
int saturatingAdd(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
}

// Off-board positions count as a different colour, which lets callers probe neighbours at the
// edges without checks of their own.
bool sameColour(const PuzzleGrid& grid, int row, int column, int colour) {
    return puzzle::onBoard(row, column) && grid.at(row, column).colour == colour;
}

// The colour a draw r (1..100) gives under the thresholds.
int colourOfDraw(const int thresholds[kColours], int r) {
    // The first threshold at or above r wins. With thresholds 20, 0, 50, a draw of 20 gives colour
    // 1 and 21 gives colour 3; the 0 never matches because r starts at 1. The sixth threshold is
    // not read, as colour 6 takes whatever the first five leave.
    for (int k = 1; k <= 5; ++k)
        if (r <= thresholds[k - 1]) return k;
    return 6;
}

}  // namespace

const int PuzzleBoard::kTutorialRefill[12] = {3, 1, 4, 4, 1, 4, 1, 2, 1, 2, 4, 3};
constexpr int PuzzleBoard::kDefaultThresholds[puzzle::kColours];

int PuzzleComboSettings::nextComboPercent(int comboCount) const { return tableEntry(nextComboPercents, comboCount); }
float PuzzleComboSettings::comboBonus(int comboCount) const { return tableEntry(comboBonuses, comboCount); }

PuzzleBoard::PuzzleBoard(BattleRandom& random) : random_(random) {
    SetBlockRandomTable(kDefaultThresholds);
    for (int i = 0; i < kColours; ++i) {
        blockLimits_[i] = -1;
        specialBlockLimits_[i] = 0;
    }
}

// Checks the whole table before storing, so a refused one leaves the old thresholds and weights in
// place. Nonzero entries must lie within 100 and not fall from left to right; a zero switches its
// colour off and is skipped in that comparison. At least one entry must be nonzero.
bool PuzzleBoard::SetBlockRandomTable(const int thresholds[puzzle::kColours]) {
    bool anyColour = false;
    int highest = 0;
    for (int k = 0; k < kColours; ++k) {
        const int t = thresholds[k];
        if (t < 0 || t > 100) return false;
        if (t == 0) continue;
        if (t < highest) return false;
        highest = t;
        anyColour = true;
    }
    if (!anyColour) return false;
    for (int k = 0; k < kColours; ++k) thresholds_[k] = thresholds[k];
    weights_[0] = thresholds_[0];
    for (int k = 1; k < kColours; ++k) weights_[k] = thresholds_[k] <= 0 ? 0 : thresholds_[k] - thresholds_[k - 1];
    return true;
}

int PuzzleBoard::DrawColour() { return colourOfDraw(thresholds_, static_cast<int>(random_.below(100)) + 1); }

// Draws again among the colours without a positive limit, keeping their relative odds. With shares
// 20, 20, 20, 20, 10, 10 and colour 1 limited, the total is 80; a pick of 25 passes colour 1
// (share 0), drops to 5 after colour 2 and lands on colour 3.
int PuzzleBoard::GetRandomBlock(int drawnColour) {
    int shares[kColours + 1] = {0};
    for (int r = 1; r <= 100; ++r) ++shares[colourOfDraw(thresholds_, r)];
    int total = 0;
    for (int k = 1; k <= kColours; ++k) {
        if (blockLimits_[k - 1] > 0) shares[k] = 0;
        total += shares[k];
    }
    // With every drawable colour limited, the first draw stands and no further random number is
    // used.
    if (total == 0) return drawnColour;
    int pick = static_cast<int>(random_.below(total));
    for (int k = 1; k <= kColours; ++k) {
        if (pick < shares[k]) return k;
        pick -= shares[k];
    }
    return drawnColour;
}

// Tells whether placing this colour here would make three in a line. The cell's present content is
// not read, so the test works before the colour is written.
bool PuzzleBoard::CompletesRun(int row, int column, int colour) const {
    // Along the row: the block itself, then up to two to the right; one to the left either
    // completes a run with the one beyond it or adds to the count.
    int count = 1;
    if (sameColour(grid_, row, column + 1, colour)) {
        ++count;
        if (sameColour(grid_, row, column + 2, colour)) ++count;
    }
    if (sameColour(grid_, row, column - 1, colour)) {
        if (sameColour(grid_, row, column - 2, colour)) return true;
        ++count;
    }
    if (count >= 3) return true;
    // Along the column, the cells above in place of the right and below in place of the left.
    count = 1;
    if (sameColour(grid_, row + 1, column, colour)) {
        ++count;
        if (sameColour(grid_, row + 2, column, colour)) ++count;
    }
    if (sameColour(grid_, row - 1, column, colour)) {
        if (sameColour(grid_, row - 2, column, colour)) return true;
        ++count;
    }
    return count >= 3;
}

void PuzzleBoard::SetPuzzleBlockRandomly(int row, int column) {
    if (!puzzle::onBoard(row, column)) return;
    int colour = DrawColour();
    if (blockLimits_[colour - 1] > 0) colour = GetRandomBlock(colour);
    // Drawn even when no run threatens. As p is 0 to 99, a percent of 0 never steers the colour
    // away from a run and 100 does so whenever a candidate exists.
    const int p = static_cast<int>(random_.below(100));
    if (p < settings_.nextComboPercent(comboCount) && CompletesRun(row, column, colour)) {
        static const int kSteps[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
        int candidates[kColours];
        int n = 0;
        for (int k = 1; k <= kColours; ++k) {
            if (weights_[k - 1] == 0) continue;
            bool differs = true;
            // A run through this cell needs a direct neighbour of its colour, so differing from
            // all four is enough to prevent one. The pick among candidates is even, not weighted
            // by the thresholds; if none is left, the run is allowed.
            for (const auto& step : kSteps) differs = differs && !sameColour(grid_, row + step[0], column + step[1], k);
            if (differs) candidates[n++] = k;
        }
        if (n > 0) colour = candidates[random_.below(n)];
    }
    grid_.at(row, column).colour = colour;
}

void PuzzleBoard::RefillCell(int row, int column) {
    _ST_PUZZLE_NODE& cell = grid_.at(row, column);
    cell.kind = E_PUZZLE_BOMB_NONE;
    cell.row = row;
    cell.column = column;
    // The first twelve refills of a tutorial battle follow the fixed list and use no random
    // numbers. The index advances per cell, so the result depends on the order in which
    // PutIntoEmptySpace visits the gaps.
    if (tutorialBattle && tutorialRefillIndex <= 11) {
        cell.colour = kTutorialRefill[tutorialRefillIndex++];
        return;
    }
    SetPuzzleBlockRandomly(row, column);
}

// Works upwards from the bottom row, pulling down the nearest block above each gap. A four-cell
// column reading 2, 0, 0, 3 from the bottom becomes 2, 3 and two refills. Going upwards keeps the
// blocks in order and means that once one cell needs a refill, all above it do too.
void PuzzleBoard::PutIntoEmptySpace() {
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            if (grid_.at(r, c).colour != 0) continue;
            int source = r + 1;
            while (source < kRows && grid_.at(source, c).colour == 0) ++source;
            if (source < kRows) {
                _ST_PUZZLE_NODE& from = grid_.at(source, c);
                grid_.at(r, c) = from;
                // The copy brought the source's position along, so it has to be overwritten with
                // the new one.
                grid_.at(r, c).row = r;
                grid_.at(r, c).column = c;
                // The emptied source keeps its own position, so every cell always names itself.
                from.colour = 0;
                from.kind = 0;
                from.squareColumn = from.squareRow = -1;
            } else {
                RefillCell(r, c);
            }
        }
    }
}

// Draws a full board, then clears and refills runs until none remain or the round limit is hit.
// The first draw ignores limits and combo settings, while the refills go through RefillCell and
// obey them.
PuzzleFillOutcome PuzzleBoard::FillPuzzle() {
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            _ST_PUZZLE_NODE& cell = grid_.at(r, c);
            cell = _ST_PUZZLE_NODE{};
            cell.row = r;
            cell.column = c;
            cell.colour = DrawColour();
        }
    PuzzleFillOutcome outcome;
    PuzzleSolution runs;
    while (outcome.rounds < kMaxFillRounds) {
        FindPuzzleRuns(grid_, runs);
        if (runs.empty()) {
            outcome.settled = true;
            return outcome;
        }
        ++outcome.rounds;
        for (int i = 0; i < runs.runCount(); ++i)
            for (const _ST_PUZZLE_NODE& cell : runs.run(i)) grid_.at(cell.row, cell.column).colour = 0;
        PutIntoEmptySpace();
    }
    // The last permitted round ended with a refill that has not been searched yet, so settled
    // needs one more look.
    FindPuzzleRuns(grid_, runs);
    outcome.settled = runs.empty();
    return outcome;
}

bool PuzzleBoard::ChangeLimitsBlock(int index, int amount) {
    if (index < 0 || index >= kColours) return false;
    // The value -1 means no limit was set, so the first amount replaces it instead of being added:
    // -1 changed by 2 gives 2, and a later -2 gives 0, which frees the colour again.
    blockLimits_[index] = blockLimits_[index] == -1 ? amount : saturatingAdd(blockLimits_[index], amount);
    return true;
}

bool PuzzleBoard::ChangeLimitsSpecialBlock(int index, int amount) {
    if (index < 0 || index >= kColours) return false;
    specialBlockLimits_[index] = saturatingAdd(specialBlockLimits_[index], amount);
    return true;
}

void PuzzleBoard::setLimits(const int blockLimits[puzzle::kColours], const int specialBlockLimits[puzzle::kColours]) {
    for (int i = 0; i < kColours; ++i) {
        blockLimits_[i] = blockLimits[i];
        specialBlockLimits_[i] = specialBlockLimits[i];
    }
}

// Adds to the caller's counts without clearing them, so they must start at zero. The index is the
// colour itself; slot 0 stays untouched.
void PuzzleBoard::GetBlockCount(int counts[7]) const {
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            const int colour = grid_.at(r, c).colour;
            if (colour >= 1 && colour <= kColours) ++counts[colour];
        }
}

void PuzzleBoard::GetSpecialBlockCount(int counts[7]) const {
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            const _ST_PUZZLE_NODE& cell = grid_.at(r, c);
            // Counts by kind, not by colour. Empty cells are skipped because clearing a block may
            // zero its colour and leave its kind behind.
            if (cell.colour != 0 && cell.kind >= 1 && cell.kind <= 3) ++counts[cell.kind];
        }
}

// Counts one per banked cluster, whatever its size, under the colour of its first block. The
// solution still in match_ is not included until the next FindSolution banks it.
void PuzzleBoard::GetClearBlockCount(int counts[7]) const {
    for (const std::vector<_ST_REMOVE_GROUP>& cluster : accumulated_) {
        if (cluster.empty() || cluster.front().size() == 0) continue;
        const int colour = cluster.front()[0].colour;
        if (colour >= 1 && colour <= kColours) ++counts[colour];
    }
}

// Lists the changes without touching the board; ApplyBlockChange carries out each one. A target of
// -1 draws a colour per block, and a block that draws its own colour is left out, so its kind
// stays as well.
std::vector<PuzzleBlockChange> PuzzleBoard::ChangeBlock(int fromColour, int toColour, int kind) {
    std::vector<PuzzleBlockChange> changes;
    const bool validTo = toColour == -1 || (toColour >= 1 && toColour <= kColours);
    if (fromColour < 1 || fromColour > kColours || !validTo || kind < 0 || kind > 3) return changes;
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r) {
            if (grid_.at(r, c).colour != fromColour) continue;
            const int colour = toColour == -1 ? DrawColour() : toColour;
            if (colour == fromColour) continue;
            changes.push_back({r, c, fromColour, colour, kind});
        }
    return changes;
}

void PuzzleBoard::ApplyBlockChange(const PuzzleBlockChange& change) {
    if (!puzzle::onBoard(change.row, change.column)) return;
    _ST_PUZZLE_NODE& cell = grid_.at(change.row, change.column);
    cell.colour = change.colour;
    cell.kind = change.kind;
}

// Turns the line as a ring so that the block at the first cell lands on the second. From column 1
// to column 3 each block moves two to the right, and the one in the last column wraps round to
// column 1. Moves that are not along one line are refused.
PuzzleMoveResult PuzzleBoard::MovePuzzleArray(int r0, int c0, int r1, int c1) {
    if (!puzzle::onBoard(r0, c0) || !puzzle::onBoard(r1, c1)) return PuzzleMoveResult::Refused;
    if (r0 == r1 && c0 == c1) return PuzzleMoveResult::SameCell;
    if (r0 == r1) {
        _ST_PUZZLE_NODE old[kColumns];
        // A full copy is needed since the writes below overwrite cells that are still to be read.
        for (int c = 0; c < kColumns; ++c) old[c] = grid_.at(r0, c);
        for (int j = 0; j < kColumns; ++j) {
            _ST_PUZZLE_NODE& cell = grid_.at(r0, (c1 + j) % kColumns);
            cell = old[(c0 + j) % kColumns];
            cell.row = r0;
            cell.column = (c1 + j) % kColumns;
        }
        return PuzzleMoveResult::Row;
    }
    if (c0 == c1) {
        _ST_PUZZLE_NODE old[kRows];
        for (int r = 0; r < kRows; ++r) old[r] = grid_.at(r, c0);
        for (int i = 0; i < kRows; ++i) {
            _ST_PUZZLE_NODE& cell = grid_.at((r1 + i) % kRows, c0);
            cell = old[(r0 + i) % kRows];
            cell.row = (r1 + i) % kRows;
            cell.column = c0;
        }
        return PuzzleMoveResult::Column;
    }
    return PuzzleMoveResult::Refused;
}

void PuzzleBoard::FindSolution() {
    const PuzzleSolution& current = match_.solution;
    // This is the highest number of clusters found by one search, not the size of a cluster.
    if (current.clusterCount() > largestClusterCount_) largestClusterCount_ = current.clusterCount();
    for (int k = 0; k < current.clusterCount(); ++k) {
        const PuzzleCluster cluster = current.cluster(k);
        accumulated_.emplace_back(cluster.begin(), cluster.end());
    }
    // Overwrites match_, which is why the old clusters are copied out first.
    FindPuzzleMatches(grid_, match_);
}

void PuzzleBoard::RemoveSquareBox() {
    match_.squares.clear();
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            _ST_PUZZLE_NODE& cell = grid_.at(r, c);
            if (cell.colour != 0) cell.squareColumn = cell.squareRow = -1;
        }
}

// The key is the lowest row and column of a two-by-two square. It is taken by value, so it stays
// valid while its entry is erased.
void PuzzleBoard::ClearSquare(_SQUARE_GRID key) {
    match_.squares.erase(key);
    for (int dr = 0; dr < 2; ++dr)
        for (int dc = 0; dc < 2; ++dc) {
            if (!puzzle::onBoard(key.row + dr, key.column + dc)) continue;
            _ST_PUZZLE_NODE& cell = grid_.at(key.row + dr, key.column + dc);
            if (cell.squareColumn != -1) cell.squareColumn = cell.squareRow = -1;
        }
}

// Dissolves the squares touched by the dragged line and returns their keys. A square usually has
// two cells on that line, hence the duplicate check. An axis or index that fits no line gives an
// empty list.
std::vector<_SQUARE_GRID> PuzzleBoard::RemoveSquareBox(TAG_E_MOVETYPE axis, int dragRow, int dragColumn) {
    std::vector<_SQUARE_GRID> keys;
    auto collect = [&keys](const _ST_PUZZLE_NODE& cell) {
        if (cell.squareColumn < 0 || cell.squareRow < 0) return;
        const _SQUARE_GRID key{cell.squareColumn, cell.squareRow};
        for (const _SQUARE_GRID& k : keys)
            if (k == key) return;
        keys.push_back(key);
    };
    if (axis == E_MOVETYPE_ROW && dragRow >= 0 && dragRow < kRows) {
        for (int c = 0; c < kColumns; ++c) collect(grid_.at(dragRow, c));
    } else if (axis == E_MOVETYPE_COLUMN && dragColumn >= 0 && dragColumn < kColumns) {
        for (int r = 0; r < kRows; ++r) collect(grid_.at(r, dragColumn));
    }
    // Clearing waits until all keys are gathered, because ClearSquare resets marks on neighbouring
    // cells that might not have been read yet.
    for (const _SQUARE_GRID& key : keys) ClearSquare(key);
    return keys;
}

// Starts the totals of a new move; the grid, the limits and match_ are left as they are.
void PuzzleBoard::ResetMove() {
    comboCount = 0;
    comboMultiplier = settings_.comboRate;
    multiClearMultiplier = 1.0f;
    accumulated_.clear();
    largestClusterCount_ = 0;
}
