// The idle hint's search.

#include <gtest/gtest.h>

#include "PuzzleTestSupport.h"
#include "game/zq/ui/battle/core/PuzzleHint.h"

namespace {

using puzzle_test::gridFromRows;

TEST(PuzzleHint, FindsTheOneMoveThatMakesARun) {
    struct Case {
        std::vector<std::string> rows;
        PuzzleHint hint;
    };
    const Case cases[] = {
        // Column 2 turns so the fire block of row 3 lands beside the pair in row 0.
        {{"xxxxxxx", "xx1xxxx", "xxxxxxx", "xxxxxxx", "11xxxxx"}, {1, 3, 2, 0, 2}},
        // Between a pair: column 3's block lands on row 4 between (4,2) and (4,4).
        {{"xx1x1xx", "xxxxxxx", "xxxxxxx", "xxx1xxx", "xxxxxxx"}, {1, 1, 3, 4, 3}},
        // Only a row move works: row 2 turns so its fire block lands on column 4 above the pair.
        {{"xxxxxxx", "xxxxxxx", "1xxxxxx", "xxxx1xx", "xxxx1xx"}, {1, 2, 0, 2, 4}},
        // Row 3's block against the pair around it (rows 2 and 4) in column 6.
        {{"xxxxxx1", "1xxxxxx", "xxxxxx1", "xxxxxxx", "xxxxxxx"}, {1, 3, 0, 3, 6}},
        // No move makes a run.
        {{"xxxxxxx", "xxxxxxx", "xxxxxxx", "xxxxxxx", "xxxxxxx"}, {}},
        {{"1xxxxxx", "xxxxxxx", "xxxxxxx", "xxxxxxx", "xxxxxx1"}, {}},
    };
    for (const Case& c : cases) {
        const PuzzleHint hint = FindSolutionIndicator(gridFromRows(c.rows));
        EXPECT_TRUE(hint == c.hint) << hint.colour << " (" << hint.fromRow << "," << hint.fromColumn << ") > ("
                                    << hint.toRow << "," << hint.toColumn << ")";
    }
}

TEST(PuzzleHint, ColumnMovesAreTriedBeforeAnyRowMove) {
    // Block (0,0) could complete column 1 by a row move (pair (1,1),(2,1)); the column move of
    // block (4,5) onto row 0 beside (0,3),(0,4)... is found first because column moves come first.
    const PuzzleGrid grid = gridFromRows({"xxxxx1x", "xxxxxxx", "x1xxxxx", "x1xxxxx", "1xx11xx"});
    const PuzzleHint hint = FindSolutionIndicator(grid);
    EXPECT_EQ(hint.colour, 1);
    EXPECT_EQ(hint.fromColumn, hint.toColumn) << "a column move";
}

TEST(PuzzleHint, EmptyCellsAreNeverCandidates) {
    const PuzzleGrid grid = gridFromRows({"xxxxxxx", "xxxxxxx", "xxxxxxx", "xx.xxxx", "..xxxxx"});
    EXPECT_EQ(FindSolutionIndicator(grid).colour, 0);
}

}  // namespace
