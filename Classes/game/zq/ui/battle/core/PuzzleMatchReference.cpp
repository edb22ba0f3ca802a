/*
 * Runs a matching pass with cell lists, recursion and a map, and fills the same PuzzleMatch as the
 * bit-set pass. FindPuzzleMatchesReference clears the square marks, flood-fills a working copy
 * into groups, searches the groups for runs and clusters, then for squares, and last packs the
 * lists into the fixed-size results. The order in which groups, runs and clusters come out is part
 * of the result, because the equality operators compare them by index.
 */
#include "game/zq/ui/battle/core/PuzzleMatchReference.h"

#include <algorithm>
#include <map>

namespace {

using puzzle::kColumns;
using puzzle::kRows;

using CellList = std::vector<_ST_PUZZLE_NODE>;

bool isColour(int colour) { return colour >= 1 && colour <= puzzle::kColours; }

// A scanned stretch turned into a run; stretches shorter than three are dropped.
void AddLinearGroup(std::vector<_ST_REMOVE_GROUP>& runs, const CellList& stretch, int row, int column,
                    int direction) {
    // Along the scan direction, row or column names the cell just past the stretch, not its last
    // cell; the other coordinate is the line being scanned.
    const int n = static_cast<int>(stretch.size());
    if (n < 3) return;
    _ST_REMOVE_GROUP run;
    run.kind = E_PUZZLE_BOMB_NONE;
    run.specialColumn = -1;
    run.specialRow = -1;
    run.direction = direction;
    for (const _ST_PUZZLE_NODE& cell : stretch) run.push_back(cell);
    if (n >= 5) {
        bool holdsSpecial = false;
        for (const _ST_PUZZLE_NODE& cell : stretch) holdsSpecial = holdsSpecial || cell.kind != 0;
        if (!holdsSpecial) {
            if (direction == E_NODE_DIRECTION_ROW) {
                run.specialRow = row;
                // Columns 1 to 5 arrive with column 6 and give 6 - 2 - 1 = 3, the middle. Columns
                // 0 to 5 also arrive with 6 but give 6 - 3 - 1 = 2, the left one of the two middle
                // cells.
                run.specialColumn = column - n / 2 - 1;
                run.kind = E_PUZZLE_BOMB_ROW;
            } else {
                run.specialRow = row - n / 2 - 1;
                run.specialColumn = column;
                run.kind = E_PUZZLE_BOMB_COLUMN;
            }
        }
    }
    runs.push_back(run);
}

bool holdsSpecialCell(const _ST_REMOVE_GROUP& run) {
    for (const _ST_PUZZLE_NODE& cell : run)
        if (cell.kind != 0) return true;
    return false;
}

// The run search inside one group: appends its clusters to the result.
void FindSolutionInGroup(std::vector<std::vector<_ST_REMOVE_GROUP>>& result, const CellList& group) {
    // Holds this group's cells alone. Another group of the same colour can reach into the bounding
    // box, and its runs would otherwise be reported once for each group.
    PuzzleGrid local;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) local.at(r, c).colour = 0;
    int lowRow = kRows, highRow = -1, leftColumn = kColumns, rightColumn = -1;
    for (const _ST_PUZZLE_NODE& cell : group) {
        local.at(cell.row, cell.column) = cell;
        lowRow = std::min(lowRow, cell.row);
        highRow = std::max(highRow, cell.row);
        leftColumn = std::min(leftColumn, cell.column);
        rightColumn = std::max(rightColumn, cell.column);
    }

    std::vector<_ST_REMOVE_GROUP> runs;
    // Row runs are collected before column runs, so where two cross, the row run starts the
    // cluster and the column run joins it.
    for (int r = lowRow; r <= highRow; ++r) {
        CellList stretch;
        int colour = 0;
        for (int c = leftColumn; c <= rightColumn; ++c) {
            const _ST_PUZZLE_NODE& cell = local.at(r, c);
            if (cell.colour != colour) {
                if (colour != 0) AddLinearGroup(runs, stretch, r, c, E_NODE_DIRECTION_ROW);
                stretch.clear();
                colour = cell.colour;
            }
            if (colour != 0) stretch.push_back(cell);
        }
        // A stretch that reaches the edge of the box meets no colour change, so it is closed here,
        // with rightColumn + 1 keeping the one-past-the-end rule.
        if (colour != 0) AddLinearGroup(runs, stretch, r, rightColumn + 1, E_NODE_DIRECTION_ROW);
    }
    for (int c = leftColumn; c <= rightColumn; ++c) {
        CellList stretch;
        int colour = 0;
        for (int r = lowRow; r <= highRow; ++r) {
            const _ST_PUZZLE_NODE& cell = local.at(r, c);
            if (cell.colour != colour) {
                if (colour != 0) AddLinearGroup(runs, stretch, r, c, E_NODE_DIRECTION_COLUMN);
                stretch.clear();
                colour = cell.colour;
            }
            if (colour != 0) stretch.push_back(cell);
        }
        if (colour != 0) AddLinearGroup(runs, stretch, highRow + 1, c, E_NODE_DIRECTION_COLUMN);
    }

    std::vector<bool> special;
    for (const _ST_REMOVE_GROUP& run : runs) special.push_back(holdsSpecialCell(run));
    std::vector<bool> taken(runs.size(), false);
    // Later runs are compared with the starting run only, not with those that joined. In an H
    // lying on its side, the lower row takes the column into its cluster and the upper row forms a
    // cluster of its own, so their shared cell is in both.
    for (size_t i = 0; i < runs.size(); ++i) {
        if (taken[i]) continue;
        taken[i] = true;
        std::vector<_ST_REMOVE_GROUP> cluster;
        _ST_REMOVE_GROUP& r = runs[i];
        for (size_t j = i + 1; j < runs.size(); ++j) {
            if (taken[j]) continue;
            _ST_REMOVE_GROUP& s = runs[j];
            bool shares = false;
            int sharedRow = 0, sharedColumn = 0;
            // A row run and a column run meet in one cell at most, and two runs of the same
            // direction in none, so the first hit is the crossing.
            for (const _ST_PUZZLE_NODE& sc : s) {
                for (const _ST_PUZZLE_NODE& rc : r) {
                    if (sc.row == rc.row && sc.column == rc.column) {
                        shares = true;
                        sharedRow = sc.row;
                        sharedColumn = sc.column;
                        break;
                    }
                }
                if (shares) break;
            }
            if (!shares) continue;
            // A row of 5 crossing a column of 4 at (2, 3) loses its line clear, and the column
            // gets the cross clear at (2, 3). If either is only 3 long, they still join but both
            // keep their kinds.
            if (!special[i] && !special[j] && r.size() >= 4 && s.size() >= 4 && r.kind != E_PUZZLE_BOMB_CROSS) {
                r.kind = E_PUZZLE_BOMB_NONE;
                r.specialColumn = 0;
                r.specialRow = 0;
                s.kind = E_PUZZLE_BOMB_CROSS;
                s.specialRow = sharedRow;
                s.specialColumn = sharedColumn;
            }
            taken[j] = true;
            cluster.push_back(s);
        }
        // Copied after the loop, because a crossing may have rewritten this run's kind and special
        // cell.
        cluster.push_back(r);
        result.push_back(cluster);
    }
}

void FindSquare(std::map<_SQUARE_GRID, int>& squares, PuzzleGrid& grid, const CellList& group) {
    if (group.size() < 4) return;
    int lowRow = kRows, highRow = -1, leftColumn = kColumns, rightColumn = -1;
    PuzzleGrid local;
    bool used[kRows][kColumns] = {{false}};
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) local.at(r, c).colour = 0;
    for (const _ST_PUZZLE_NODE& cell : group) {
        local.at(cell.row, cell.column) = cell;
        lowRow = std::min(lowRow, cell.row);
        highRow = std::max(highRow, cell.row);
        leftColumn = std::min(leftColumn, cell.column);
        rightColumn = std::max(rightColumn, cell.column);
    }
    if (highRow - lowRow < 1 || rightColumn - leftColumn < 1) return;
    // Stopping one short of the top row and right column keeps r + 1 and c + 1 inside the box.
    for (int r = lowRow; r < highRow; ++r) {
        for (int c = leftColumn; c < rightColumn; ++c) {
            const int colour = local.at(r, c).colour;
            if (used[r][c] || colour == 0) continue;
            if (local.at(r, c + 1).colour != colour || local.at(r + 1, c).colour != colour ||
                local.at(r + 1, c + 1).colour != colour)
                continue;
            const _SQUARE_GRID key{c, r};
            if (squares.count(key) != 0) continue;
            squares[key] = colour;
            for (int dr = 0; dr < 2; ++dr)
                for (int dc = 0; dc < 2; ++dc) {
                    used[r + dr][c + dc] = true;
                    // Squares may overlap at cells other than the later one's corner. With squares
                    // at (0, 1) and then (1, 0), cell (1, 1) belongs to both and keeps the mark of
                    // the second.
                    grid.at(r + dr, c + dc).squareColumn = c;
                    grid.at(r + dr, c + dc).squareRow = r;
                }
        }
    }
}

}  // namespace

// Flood fill that uses up the copy: each cell is set to 0 before its neighbours are visited, which
// ends the recursion.
void FindConnectedNode(PuzzleGrid& copy, int row, int column, std::vector<_ST_PUZZLE_NODE>& list) {
    const int colour = copy.at(row, column).colour;
    if (colour == 0) return;
    for (int c = column;; ++c) {
        _ST_PUZZLE_NODE& cell = copy.at(row, c);
        list.push_back(cell);
        list.back().colour = colour;
        cell.colour = 0;
        if (row > 0 && copy.at(row - 1, c).colour == colour) FindConnectedNode(copy, row - 1, c, list);
        if (row < kRows - 1 && copy.at(row + 1, c).colour == colour) FindConnectedNode(copy, row + 1, c, list);
        if (c > 0 && copy.at(row, c - 1).colour == colour) FindConnectedNode(copy, row, c - 1, list);
        // Read after the recursive calls, which may already have taken the right neighbour. A 2x2
        // block entered at (0, 0) is listed as (0, 0), (1, 0), (1, 1), (0, 1), and the outer loop
        // then stops here.
        if (c + 1 >= kColumns || copy.at(row, c + 1).colour != colour) break;
    }
}

void FindPuzzleMatchesReference(PuzzleGrid& grid, PuzzleMatch& match) {
    // Done before the grid is copied, so the cells stored in the runs carry cleared marks.
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) grid.at(r, c).squareColumn = grid.at(r, c).squareRow = -1;

    std::vector<CellList> connectedGroups;
    std::vector<CellList> squareCandidates;
    PuzzleGrid copy = grid;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            if (!isColour(copy.at(r, c).colour)) copy.at(r, c).colour = 0;
    // Starting from the lowest cell in row-major order fixes the order of the groups and makes
    // that cell the front of its list.
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            if (copy.at(r, c).colour == 0) continue;
            CellList group;
            FindConnectedNode(copy, r, c, group);
            if (group.size() > 2) connectedGroups.push_back(group);
            // Pairs can hold neither a run nor a square, but match.groups lists them too.
            if (group.size() > 1) squareCandidates.push_back(group);
        }
    }

    std::vector<std::vector<_ST_REMOVE_GROUP>> clusters;
    for (const CellList& group : connectedGroups) FindSolutionInGroup(clusters, group);

    std::map<_SQUARE_GRID, int> squares;
    for (const CellList& group : squareCandidates) FindSquare(squares, grid, group);

    match.groups.clear();
    for (const CellList& group : squareCandidates) {
        std::uint64_t set = 0;
        for (const _ST_PUZZLE_NODE& cell : group) set |= puzzle::cellBit(cell.row, cell.column);
        match.groups.add(set, group.front().colour);
    }
    match.solution.clear();
    for (const std::vector<_ST_REMOVE_GROUP>& cluster : clusters) {
        for (const _ST_REMOVE_GROUP& run : cluster) match.solution.addRun(run);
        match.solution.closeCluster();
    }
    match.squares.clear();
    // The map yields keys by column, then row, so each insert lands at the end of the square map.
    for (const auto& square : squares) match.squares.insert(square.first, square.second);
}
