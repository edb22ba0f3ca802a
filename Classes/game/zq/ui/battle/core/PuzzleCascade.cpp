/*
 * Clears matched blocks off the board and refills it, pass after pass, until a search finds
 * nothing or the pass limit is reached. Within a pass the order matters: removal empties cells by
 * setting colour 0, new special blocks are then written into some of those cells, and the drop
 * closes the gaps that remain. The solution keeps its own copies of the matched cells, so later
 * steps can still read colours the board has lost. Nothing here waits: times are offsets from the
 * start of the pass, carried by a running start t and a latestEnd that only grows.
 */
#include "game/zq/ui/battle/core/PuzzleCascade.h"

#include <algorithm>

namespace {

using puzzle::kColumns;
using puzzle::kRows;

// Relies on the column, row and cross kinds being consecutive values.
bool isSpecialKind(int kind) { return kind >= E_PUZZLE_BOMB_COLUMN && kind <= E_PUZZLE_BOMB_CROSS; }

int orbLevelOf(int comboCount) { return comboCount <= 1 ? 0 : comboCount <= 4 ? 1 : 2; }

}  // namespace

float PuzzleCascadeTiming::specialBlockDestroyLength(const _ST_PUZZLE_NODE&) { return 0.0f; }
float PuzzleCascadeTiming::runRemoved(const PuzzleRunRemoval&, float start, float&) { return start; }
void PuzzleCascadeTiming::assertion(const std::string&, const std::string&) {}

// The board and a given timing object are borrowed, so both must outlive the cascade.
PuzzleCascade::PuzzleCascade(PuzzleBoard& board, PuzzleCascadeTiming* timing)
    : board_(board), timing_(timing != nullptr ? timing : &defaultTiming_) {}

float PuzzleCascade::RemoveBlock(int row, int column, float t, float& latestEnd, bool squareFlag,
                                 int& outsideCells, PuzzleRemovalCause cause) {
    if (row < 0 || row >= kRows || column < 0 || column >= kColumns) {
        timing_->assertion("RemoveBlock", "cell (" + std::to_string(row) + ", " + std::to_string(column) +
                                              ") is off the board");
        return t;
    }
    _ST_PUZZLE_NODE& cell = board_.cell(row, column);
    // Runs that cross share a cell, and explosions may reach a cell before its run does; whoever
    // comes second finds it empty and records nothing.
    if (cell.colour == 0) return t;
    if (squareFlag) cause = PuzzleRemovalCause::Square;
    if (isSpecialKind(cell.kind)) {
        // The effect plays first, so the lines start at t + length. The cause is passed on so that
        // the block's own record still says why it went.
        const float length = timing_->specialBlockDestroyLength(cell);
        t = ExplosionBomb(row, column, cell.kind, t + length, latestEnd, outsideCells, cause);
        // The explosion's first step took the block itself, orb and all; it goes only once.
        if (cell.colour == 0) return t;
    }
    // The record is filled before the cell is wiped below, because colour, kind and square mark
    // are all lost there.
    PuzzleBlockRemoval removal;
    removal.row = row;
    removal.column = column;
    removal.colour = cell.colour;
    removal.kind = cell.kind;
    removal.time = t;
    removal.cause = cause;
    removal.squareColumn = cell.squareColumn;
    removal.squareRow = cell.squareRow;
    // Membership comes from the solution, not from the cells, so it stays valid while the board is
    // being emptied.
    removal.outside = !board_.IsContainSolution(row, column);
    if (removal.outside) ++outsideCells;
    if (report_ != nullptr) report_->removals.push_back(removal);
    latestEnd = std::max(latestEnd, t);
    cell.squareColumn = cell.squareRow = -1;
    cell.colour = E_PUZZLE_NODE_EMPTY;
    cell.kind = E_PUZZLE_BOMB_NONE;
    return t;
}

// Example: a row block at column 3 of a full row of 7, started at 0, clears itself at 0, columns 2
// and 4 at 0.05, 1 and 5 at 0.10, 0 and 6 at 0.15, and returns 0.20. Steps 4 to 6 lie off the
// board and add no time.
float PuzzleCascade::ExplosionBomb(int row, int column, int kind, float t, float& latestEnd, int& outsideCells,
                                   PuzzleRemovalCause selfCause) {
    if (!puzzle::onBoard(row, column)) {
        timing_->assertion("ExplosionBomb", "cell (" + std::to_string(row) + ", " + std::to_string(column) +
                                                ") is off the board");
        return t;
    }
    // This must come before any hit: step 0 sends this same cell through RemoveBlock, which would
    // start the explosion again without end if the kind were still set.
    board_.cell(row, column).kind = E_PUZZLE_BOMB_NONE;
    // One cell of a step, when it is on the board and coloured; the block itself (step 0) goes
    // for the reason the special block went, every other cell as part of the explosion.
    auto hit = [&](int r, int c) -> bool {
        if (!puzzle::onBoard(r, c) || board_.cell(r, c).colour == 0) return false;
        const PuzzleRemovalCause cause = (r == row && c == column) ? selfCause : PuzzleRemovalCause::Explosion;
        const bool self = r == row && c == column;
        // The time a chained special block returns goes into latestEnd and not into t, so it
        // cannot delay the rest of this line.
        const float end = RemoveBlock(r, c, t, latestEnd, false, outsideCells, cause);
        latestEnd = std::max(latestEnd, end);
        // The block's own record names the kind that went off.
        if (self && report_ != nullptr && !report_->removals.empty()) report_->removals.back().kind = kind;
        return true;
    };
    const bool alongRow = kind == E_PUZZLE_BOMB_ROW || kind == E_PUZZLE_BOMB_CROSS;
    const bool alongColumn = kind == E_PUZZLE_BOMB_COLUMN || kind == E_PUZZLE_BOMB_CROSS;
    // A cross uses the longer row reach; its extra column steps fall off the board and hit returns
    // false for them.
    const int reach = alongRow ? kColumns : kRows;
    for (int k = 0; k < reach; ++k) {
        bool removed = false;
        // The single | keeps every hit running. A short-circuiting "removed || hit(...)" would
        // leave blocks standing once one side had been cleared.
        if (alongRow) removed = hit(row, column - k) | removed;
        if (alongColumn) removed = hit(row - k, column) | removed;
        if (alongRow) removed = hit(row, column + k) | removed;
        if (alongColumn) removed = hit(row + k, column) | removed;
        if (removed) t += kExplosionStep;
    }
    return t;
}

float PuzzleCascade::RemoveSolutionBlocks(PuzzlePassReport& report) {
    report_ = &report;
    const PuzzleSolution& solution = board_.currentSolution();
    float t = 0.0f;
    float latestEnd = 0.0f;
    for (int k = 0; k < solution.clusterCount(); ++k) {
        const PuzzleCluster cluster = solution.cluster(k);
        // The first cluster of a move adds no bonus. The count carries on across passes, so with
        // three clusters the second adds the bonus for 1 and the third the bonus for 2.
        if (board_.comboCount > 0) board_.comboMultiplier += board_.settings().comboBonus(board_.comboCount);
        for (int i = 0; i < cluster.size(); ++i) {
            const _ST_REMOVE_GROUP& run = cluster[i];
            PuzzleRunRemoval record;
            record.cluster = k;
            record.run = i;
            record.sound = 27 + std::min(k, 8);
            record.start = t;

            // The squares the run's cells are marked in, read before the cells go.
            std::vector<_SQUARE_GRID> keys;
            for (const _ST_PUZZLE_NODE& copy : run) {
                const _ST_PUZZLE_NODE& cell = board_.cell(copy.row, copy.column);
                if (cell.squareColumn < 0 || cell.squareRow < 0) continue;
                const _SQUARE_GRID key{cell.squareColumn, cell.squareRow};
                if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
            }

            int lowRow = kRows, highRow = -1, lowColumn = kColumns, highColumn = -1;
            for (const _ST_PUZZLE_NODE& copy : run) {
                RemoveBlock(copy.row, copy.column, t, latestEnd, false, report.outsideCells);
                lowRow = std::min(lowRow, copy.row);
                highRow = std::max(highRow, copy.row);
                lowColumn = std::min(lowColumn, copy.column);
                highColumn = std::max(highColumn, copy.column);
            }
            // Colour and length come from the solution's copies, so a run whose shared cell went
            // with an earlier run still reports its full length.
            record.colour = run.size() > 0 ? run[0].colour : 0;
            record.cells = run.size();

            for (const _SQUARE_GRID& key : keys) {
                PuzzleSquareClear clear;
                clear.key = key;
                // The square's colour has to be looked up before ClearSquare drops the key from
                // the map.
                const int at = board_.squareMap().find(key);
                clear.colour = at >= 0 ? board_.squareMap().square(at).colour : record.colour;
                bool allInSolution = true;
                for (int dr = 0; dr < 2; ++dr)
                    for (int dc = 0; dc < 2; ++dc) {
                        const int r = key.row + dr;
                        const int c = key.column + dc;
                        // The run's own cells have lost their marks by now, so clear.cells counts
                        // just the remainder: a square with two cells in the run gives at most 2.
                        if (!puzzle::onBoard(r, c) || board_.cell(r, c).squareColumn == -1) continue;
                        if (board_.cell(r, c).colour != 0) {
                            RemoveBlock(r, c, t, latestEnd, true, report.outsideCells);
                            ++clear.cells;
                            allInSolution = allInSolution && board_.IsContainSolution(r, c);
                        }
                        board_.cell(r, c).squareColumn = board_.cell(r, c).squareRow = -1;
                    }
                board_.ClearSquare(key);
                // The rest of the square had already gone, for example in an explosion, so there
                // is no clear to report and no bonus.
                if (clear.cells == 0) continue;
                clear.bonus = allInSolution;
                if (allInSolution) record.squareBonus += 2;
                clear.time = latestEnd;
                report.squares.push_back(clear);
            }

            // Read before the count is raised below, so the third cluster of a move is the first
            // to reach level 1 and the sixth the first to reach level 2.
            record.orbLevel = orbLevelOf(board_.comboCount);
            // Low plus high times 45 is the midpoint at 90 units a cell: columns 2 to 4 in row 1
            // give (320, 140).
            record.centre = {static_cast<float>((lowColumn + highColumn) * 45 + 50),
                             static_cast<float>((lowRow + highRow) * 45 + 50)};
            report.runs.push_back(record);
            t = timing_->runRemoved(record, t, latestEnd);
        }
        ++board_.comboCount;
    }
    report_ = nullptr;
    report.removalEnd = std::max(t, latestEnd);
    return report.removalEnd;
}

// Runs after the removal, which would otherwise take the new blocks, and before the drop, so that
// they fall with their column.
void PuzzleCascade::ReplaceSpecialBlocks(PuzzlePassReport& report) {
    const PuzzleSolution& solution = board_.currentSolution();
    for (int i = 0; i < solution.runCount(); ++i) {
        const _ST_REMOVE_GROUP& run = solution.run(i);
        if (!isSpecialKind(run.kind)) continue;
        for (const _ST_PUZZLE_NODE& copy : run) {
            if (copy.row != run.specialRow || copy.column != run.specialColumn) continue;
            if (copy.colour < 1 || copy.colour > puzzle::kColours) break;
            _ST_PUZZLE_NODE& cell = board_.cell(copy.row, copy.column);
            cell.colour = copy.colour;
            // A positive limit withholds only the special kind; the cell still gets a plain block
            // of the run's colour.
            cell.kind = board_.specialBlockLimit(copy.colour - 1) > 0 ? E_PUZZLE_BOMB_NONE : run.kind;
            cell.row = copy.row;
            cell.column = copy.column;
            report.specials.push_back({copy.row, copy.column, cell.colour, cell.kind, run.kind});
            break;
        }
    }
}

// Example: rows 0 to 4 holding A, empty, empty, B, C. B falls from 3 to 1, C from 4 to 2, and rows
// 3 and 4 are refilled with ranks 0 and 1. Columns and rows are taken in ascending order, which
// also fixes the order in which refill colours are handed out.
void PuzzleCascade::DropAndRefill(PuzzlePassReport& report) {
    for (int c = 0; c < kColumns; ++c) {
        int empty = 0;
        for (int r = 0; r < kRows; ++r) empty += board_.cell(r, c).colour == 0;
        if (empty == 0) continue;
        // Blocks fall onto the lowest free rows in order; a fallen block loses its square mark.
        // The cells they left keep their old colours until the refill overwrites them.
        int destination = 0;
        // The destination never passes the source, so a block is always read before its cell can
        // be overwritten.
        for (int source = 0; source < kRows; ++source) {
            _ST_PUZZLE_NODE& from = board_.cell(source, c);
            if (from.colour == 0) continue;
            if (source != destination) {
                from.squareColumn = from.squareRow = -1;
                _ST_PUZZLE_NODE& to = board_.cell(destination, c);
                to.colour = from.colour;
                to.kind = from.kind;
                to.squareColumn = to.squareRow = -1;
                report.falls.push_back({c, source, destination});
            }
            ++destination;
        }
        // Exactly the top "empty" rows are refilled, including cells that still show the colour of
        // a block that fell.
        for (int r = kRows - empty, rank = 0; r < kRows; ++r, ++rank) {
            board_.RefillCell(r, c);
            board_.cell(r, c).squareColumn = board_.cell(r, c).squareRow = -1;
            report.refills.push_back({r, c, board_.cell(r, c).colour, rank});
        }
    }
}

bool PuzzleCascade::RunPass(PuzzlePassReport& report) {
    // Each search also folds the previous solution into the accumulated one, so the final search
    // that finds nothing still matters: it folds in the last clusters removed.
    board_.FindSolution();
    report.solution = board_.currentSolution();
    if (report.solution.empty()) return false;
    // Taken before the removal, which raises the count once per cluster.
    report.comboCountBefore = board_.comboCount;
    RemoveSolutionBlocks(report);
    ReplaceSpecialBlocks(report);
    DropAndRefill(report);
    return true;
}

PuzzleCascadeOutcome PuzzleCascade::RunCascade(std::vector<PuzzlePassReport>* reports) {
    PuzzleCascadeOutcome outcome;
    while (outcome.passes < kMaxPasses) {
        // A fresh report for each pass; the one from the search that found nothing is not
        // appended, so the number added equals outcome.passes.
        PuzzlePassReport report;
        if (!RunPass(report)) {
            outcome.settled = true;
            return outcome;
        }
        ++outcome.passes;
        if (reports != nullptr) reports->push_back(std::move(report));
    }
    // Reached only at the pass limit, with settled still false.
    return outcome;
}
