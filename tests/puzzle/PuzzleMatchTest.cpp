// Matching: runs, clusters, the special blocks long and crossing runs make, and square marks; the
// fast pass against the cell-by-cell reference on many boards.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PuzzleTestSupport.h"
#include "game/zq/ui/battle/EngineBattleRandom.h"
#include "game/zq/ui/battle/core/PuzzleMatch.h"
#include "game/zq/ui/battle/core/PuzzleMatchReference.h"

namespace {

using puzzle_test::gridFromRows;
using puzzle_test::rowsText;

// Runs FindPuzzleMatches on small boards and checks the PuzzleMatch it fills: groups of touching
// blocks, runs gathered into clusters, and squares. The search also writes square marks into the
// grid, which is why matchOf takes the grid by plain reference and why some tests read it again
// after the call. The boards written by hand use colour 1 as the subject, on a background that
// makes no run of its own. The last test compares complete results, marked grid included, with
// FindPuzzleMatchesReference on 20000 random boards.
PuzzleMatch matchOf(PuzzleGrid& grid) {
    PuzzleMatch match;
    FindPuzzleMatches(grid, match);
    return match;
}

TEST(PuzzleMatch, LongHorizontalRunsMakeARowClearNearTheirMiddle) {
    struct Case {
        const char* row;
        int specialColumn;
    };
    // The expected column is the run's first column plus (length - 1) / 2 in whole numbers: six
    // from column 1 give 1 + 5 / 2 = 3.
    const Case cases[] = {
        {"11111xx", 2},  // five from column 0
        {"111111x", 2},  // six from column 0: the cell left of the middle
        {"1111111", 3},  // seven
        {"x11111x", 3},  // five from column 1
        {"x111111", 3},  // six from column 1
        {"xx11111", 4},  // five from column 2
    };
    for (const Case& c : cases) {
        // Text rows go from the top down, so the tested row is row 0, and that is the special row
        // expected below.
        PuzzleGrid grid = gridFromRows({"xxxxxxx", "xxxxxxx", "xxxxxxx", "xxxxxxx", c.row});
        const PuzzleMatch match = matchOf(grid);
        ASSERT_EQ(match.solution.clusterCount(), 1) << c.row;
        const _ST_REMOVE_GROUP& run = match.solution.run(0);
        EXPECT_EQ(run.kind, E_PUZZLE_BOMB_ROW) << c.row;
        EXPECT_EQ(run.specialRow, 0) << c.row;
        EXPECT_EQ(run.specialColumn, c.specialColumn) << c.row;
        EXPECT_EQ(run.direction, E_NODE_DIRECTION_ROW);
    }
}

TEST(PuzzleMatch, AVerticalRunOfFiveMakesAColumnClearAtRowTwo) {
    PuzzleGrid grid = gridFromRows({"1xxxxxx", "1xxxxxx", "1xxxxxx", "1xxxxxx", "1xxxxxx"});
    const PuzzleMatch match = matchOf(grid);
    ASSERT_EQ(match.solution.runCount(), 1);
    const _ST_REMOVE_GROUP& run = match.solution.run(0);
    EXPECT_EQ(run.direction, E_NODE_DIRECTION_COLUMN);
    EXPECT_EQ(run.kind, E_PUZZLE_BOMB_COLUMN);
    // Five is the full height of the board, so such a run spans rows 0 to 4 and its middle is row
    // 2.
    EXPECT_EQ(run.specialRow, 2);
    EXPECT_EQ(run.specialColumn, 0);
    ASSERT_EQ(run.size(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(run[i].row, i) << "cells bottom to top";
}

TEST(PuzzleMatch, ARunOfFiveHoldingASpecialBlockMakesNoNewOne) {
    PuzzleGrid grid = gridFromRows({"xxxxxxx", "xxxxxxx", "xxxxxxx", "xxxxxxx", "11111xx"});
    // Lies inside the run. The run is still found whole but earns nothing new: no kind, and -1 for
    // the place, where the same run without this block makes a row clear at column 2.
    grid.at(0, 3).kind = E_PUZZLE_BOMB_COLUMN;
    const PuzzleMatch match = matchOf(grid);
    ASSERT_EQ(match.solution.runCount(), 1);
    EXPECT_EQ(match.solution.run(0).kind, E_PUZZLE_BOMB_NONE);
    EXPECT_EQ(match.solution.run(0).specialColumn, -1);
}

TEST(PuzzleMatch, TwoCrossingRunsOfFourMakeACrossClearOnTheVerticalRun) {
    PuzzleGrid grid = gridFromRows({"xx1xxxx", "xx1xxxx", "1111xxx", "xx1xxxx", "xxxxxxx"});
    const PuzzleMatch match = matchOf(grid);
    // Row 2 is filled from column 0 to 3 and column 2 from row 1 to 4. They share (2,2), so they
    // form one cluster of two runs and not two clusters.
    ASSERT_EQ(match.solution.clusterCount(), 1);
    const PuzzleCluster cluster = match.solution.cluster(0);
    ASSERT_EQ(cluster.size(), 2);
    // The joined (vertical) run comes first and carries the cross at the crossing; the run that
    // started the cluster comes last with nothing.
    EXPECT_EQ(cluster[0].direction, E_NODE_DIRECTION_COLUMN);
    EXPECT_EQ(cluster[0].kind, E_PUZZLE_BOMB_CROSS);
    EXPECT_EQ(cluster[0].specialRow, 2);
    EXPECT_EQ(cluster[0].specialColumn, 2);
    EXPECT_EQ(cluster[1].direction, E_NODE_DIRECTION_ROW);
    EXPECT_EQ(cluster[1].kind, E_PUZZLE_BOMB_NONE);
}

TEST(PuzzleMatch, ShortCrossingRunsJoinWithoutASpecialBlock) {
    const std::vector<std::vector<std::string>> boards = {
        {"xxxxxxx", "xxxxxxx", "1xxxxxx", "1xxxxxx", "111xxxx"},  // L of 3 + 3
        {"xxxxxxx", "xx1xxxx", "x111xxx", "xx1xxxx", "xxxxxxx"},  // + of 3 + 3
        {"xxxxxxx", "xxxxxxx", "x1xxxxx", "x1xxxxx", "111xxxx"},  // T of 3 + 3
    };
    for (const auto& rows : boards) {
        PuzzleGrid grid = gridFromRows(rows);
        const PuzzleMatch match = matchOf(grid);
        ASSERT_EQ(match.solution.clusterCount(), 1) << rowsText(grid);
        // The two runs share a cell, (0,0) in the L, so they cover five cells between them. That
        // is as many as a straight run of five, yet no special block comes of it: the length of
        // the runs counts, not the number of cells covered.
        EXPECT_EQ(match.solution.cluster(0).size(), 2) << rowsText(grid);
        for (const _ST_REMOVE_GROUP& run : match.solution.cluster(0)) EXPECT_EQ(run.kind, E_PUZZLE_BOMB_NONE);
    }
}

TEST(PuzzleMatch, ABlockOfTwoByThreeGivesTwoClustersAndOneSquareAtItsLeftEnd) {
    PuzzleGrid grid = gridFromRows({"xxxxxxx", "xxxxxxx", "xxxxxxx", "111xxxx", "111xxxx"});
    const PuzzleMatch match = matchOf(grid);
    EXPECT_EQ(match.solution.clusterCount(), 2) << "two parallel runs share no cell";
    EXPECT_EQ(match.solution.runCount(), 2) << "the vertical stretches of two are no runs";
    ASSERT_EQ(match.squares.size(), 1);
    EXPECT_EQ(match.squares.key(0).column, 0);
    EXPECT_EQ(match.squares.key(0).row, 0);
    EXPECT_EQ(match.squares.square(0).colour, 1);
    EXPECT_EQ(match.squares.square(0).centreX, 96.0f);
    EXPECT_EQ(match.squares.square(0).centreY, 96.0f);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            // The square's corner is (0,0), and it covers columns 0 and 1. A square starting at
            // column 1 is not made, because its corner is already covered, so column 2 keeps -1.
            const bool marked = c < 2;
            EXPECT_EQ(grid.at(r, c).squareColumn, marked ? 0 : -1) << r << "," << c;
            EXPECT_EQ(grid.at(r, c).squareRow, marked ? 0 : -1) << r << "," << c;
        }
}

TEST(PuzzleMatch, SquaresAreMarkedOnlyFromCornersNoEarlierSquareCovers) {
    struct Case {
        std::vector<std::string> rows;
        std::vector<_SQUARE_GRID> keys;  // in key order
    };
    // A key is the column and row of the lower left corner, sorted by column first. In the 3x3 the
    // square at (0,0) covers the corners of the other three candidates; in the 2x4 column 2 is
    // uncovered, so a second square fits.
    const std::vector<Case> cases = {
        {{"xxxxxxx", "xxxxxxx", "111xxxx", "111xxxx", "111xxxx"}, {{0, 0}}},          // 3x3: one square
        {{"xxxxxxx", "xxxxxxx", "xxxxxxx", "1111xxx", "1111xxx"}, {{0, 0}, {2, 0}}},  // 2x4: two
        {{"xxxxxxx", "xxxxxxx", "xxxxxxx", "xx11xxx", "xx11xxx"}, {{2, 0}}},          // a lone 2x2
        // Squares sharing one cell: the later one's corner is not covered, so both are marked and
        // the shared cell keeps the later mark.
        {{"xxxxxxx", "xxxxxxx", "11xxxxx", "111xxxx", "x11xxxx"}, {{0, 1}, {1, 0}}},
    };
    for (const Case& c : cases) {
        PuzzleGrid grid = gridFromRows(c.rows);
        const PuzzleMatch match = matchOf(grid);
        ASSERT_EQ(match.squares.size(), static_cast<int>(c.keys.size())) << rowsText(grid);
        for (size_t i = 0; i < c.keys.size(); ++i) {
            EXPECT_EQ(match.squares.key(static_cast<int>(i)).column, c.keys[i].column);
            EXPECT_EQ(match.squares.key(static_cast<int>(i)).row, c.keys[i].row);
        }
    }
    // Searches the last case again, this time for the marks in the grid. The square from row 0 is
    // marked first and the one from row 1 second, which overwrites the shared cell (1,1) with
    // column 0, row 1. Marking thus goes up the rows, while the keys are sorted by column.
    PuzzleGrid diagonal = gridFromRows(cases[3].rows);
    matchOf(diagonal);
    EXPECT_EQ(diagonal.at(1, 1).squareColumn, 0);
    EXPECT_EQ(diagonal.at(1, 1).squareRow, 1);
}

TEST(PuzzleMatch, GroupsAreOrderedByTheirFirstCellAndSingleCellsAreNoGroups) {
    PuzzleGrid grid = gridFromRows({"xxxxxxx", "xxxxxxx", "xxxxxxx", "xxxxx11", "11xxxxx"});
    const PuzzleMatch match = matchOf(grid);
    ASSERT_EQ(match.groups.size(), 2);
    EXPECT_EQ(match.groups.colour(0), 1);
    // A group is a set of bits, one for a cell, so a missing or an extra cell would show in this
    // one comparison.
    EXPECT_EQ(match.groups.cellSet(0), puzzle::cellBit(0, 0) | puzzle::cellBit(0, 1));
    EXPECT_EQ(match.groups.colour(1), 1);
    EXPECT_EQ(match.groups.cellSet(1), puzzle::cellBit(1, 5) | puzzle::cellBit(1, 6));
    EXPECT_EQ(match.groups.connectedCount(), 0);
    // Two touching blocks make a group but are too short for a run, so there can be groups while
    // the solution is empty.
    EXPECT_TRUE(match.solution.empty());
}

TEST(PuzzleMatch, ASearchClearsOldSquareMarksAndCopiesRunCellsUnmarked) {
    PuzzleGrid grid = gridFromRows({"xxxxxxx", "xxxxxxx", "xxxxxxx", "111xxxx", "111xxxx"});
    // A leftover mark on a cell that is in no square. If the search only added marks, this one
    // would go on naming a square that does not exist.
    grid.at(4, 6).squareColumn = 5;
    grid.at(4, 6).squareRow = 3;
    const PuzzleMatch match = matchOf(grid);
    EXPECT_EQ(grid.at(4, 6).squareColumn, -1);
    // After this search the grid's cells (0,0), (0,1), (1,0) and (1,1) do carry marks, but their
    // copies in the runs do not. Code that needs the marks must read the grid.
    for (int i = 0; i < match.solution.runCount(); ++i)
        for (const _ST_PUZZLE_NODE& cell : match.solution.run(i)) EXPECT_EQ(cell.squareColumn, -1);
}

// Random boards with few colours and some special blocks give many runs, crossings, long runs
// and squares; the fast pass must find exactly what the reference finds, marks included.
TEST(PuzzleMatch, FastPassAgreesWithTheReferenceOnRandomBoards) {
    // A fixed seed, so a board that fails comes up again on the next run.
    EngineBattleRandom random(2024);
    int withRuns = 0, withCrosses = 0, withSquares = 0;
    for (int board = 0; board < 20000; ++board) {
        // Cycles through 2 to 6 colours: few colours give long runs and crossings, more give
        // sparser boards.
        const int colours = 2 + board % 5;
        PuzzleGrid grid;
        for (int r = 0; r < puzzle::kRows; ++r)
            for (int c = 0; c < puzzle::kColumns; ++c) {
                _ST_PUZZLE_NODE& cell = grid.at(r, c);
                cell.colour = static_cast<int>(random.below(colours + 1));  // 0 leaves a hole
                // Boards 0, 3, 6 and so on keep their holes. On the others a drawn 0 turns into
                // colour 1, which doubles its share: with 2 colours it gets two draws out of
                // three.
                if (cell.colour == 0 && board % 3 != 0) cell.colour = 1;
                // About one cell in twelve gets a kind from 1 to 3, so some long runs already hold
                // a special block and must make no new one.
                cell.kind = random.below(12) == 0 ? 1 + static_cast<int>(random.below(3)) : 0;
                // Old marks of -1, 0 or 1, which both searches have to clear before they set their
                // own.
                cell.squareColumn = static_cast<int>(random.below(3)) - 1;
                cell.squareRow = cell.squareColumn;
            }
        // Must be copied before the first search, because that search rewrites the marks in grid.
        PuzzleGrid reference = grid;
        PuzzleMatch fast, slow;
        FindPuzzleMatches(grid, fast);
        FindPuzzleMatchesReference(reference, slow);
        ASSERT_TRUE(fast.groups == slow.groups) << rowsText(grid);
        ASSERT_TRUE(fast.solution == slow.solution) << rowsText(grid);
        ASSERT_TRUE(fast.squares == slow.squares) << rowsText(grid);
        ASSERT_TRUE(grid == reference) << rowsText(grid);
        withRuns += !fast.solution.empty();
        withSquares += !fast.squares.empty();
        // Adds up runs that carry a cross, whereas the two counters above add at most one for a
        // board.
        for (int i = 0; i < fast.solution.runCount(); ++i) withCrosses += fast.solution.run(i).kind == E_PUZZLE_BOMB_CROSS;
    }
    // The boards reached what the comparison is for.
    EXPECT_GT(withRuns, 10000);
    EXPECT_GT(withCrosses, 100);
    EXPECT_GT(withSquares, 5000);
}

}  // namespace
