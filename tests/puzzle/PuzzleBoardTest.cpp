// The board model: colour table and draws, first fill, settling fill, cell refill and its
// steering, limits, counters, the recolour, row and column rotation, geometry and square marks.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "PuzzleTestSupport.h"
#include "game/zq/ui/battle/EngineBattleRandom.h"
#include "game/zq/ui/battle/core/PuzzleBoard.h"
#include "game/zq/ui/battle/core/PuzzleGeometry.h"

namespace {

using puzzle_test::rowsText;
using puzzle_test::ScriptedRandom;
using puzzle_test::setBoard;

// Searches into a local solution, so the check leaves the board's accumulated solution and
// counters as they were.
bool hasRun(const PuzzleGrid& grid) {
    PuzzleSolution runs;
    FindPuzzleRuns(grid, runs);
    return !runs.empty();
}

TEST(PuzzleBoard, DefaultTableDrawsEveryColourByItsThresholds) {
    EngineBattleRandom random(5);
    PuzzleBoard board(random);
    // A weight is the step from one threshold to the next: the first five rise by 17 up to 85,
    // which leaves 100 - 85 = 15 for colour 6.
    const int expectedWeights[] = {17, 17, 17, 17, 17, 15};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(board.weights()[k], expectedWeights[k]);
    // Draw r = value % 100 + 1 gives the first colour whose threshold r does not pass.
    const struct {
        // The pairs sit on both sides of the thresholds: value 84 gives r = 85, which does not
        // pass 85 and stays colour 5, while 85 gives r = 86 and colour 6. Value 100 wraps round to
        // r = 1, so colour 1 again.
        long value;
        int colour;
    } draws[] = {{0, 1}, {16, 1}, {17, 2}, {33, 2}, {34, 3}, {84, 5}, {85, 6}, {99, 6}, {100, 1}};
    for (const auto& d : draws) {
        ScriptedRandom scripted({d.value});
        PuzzleBoard b(scripted);
        EXPECT_EQ(b.DrawColour(), d.colour) << d.value;
    }
}

TEST(PuzzleBoard, ThresholdsOfLandAndHealOnlyDrawAndSteerToThoseTwo) {
    EngineBattleRandom random(11);
    PuzzleBoard board(random);
    // A threshold that does not rise gives its colour no share. r starts at 1, so it passes both
    // zeros; r up to 50 stops at colour 3 before colour 4 is looked at, and 51 to 100 stops at
    // colour 5 before colour 6.
    const int table[] = {0, 0, 50, 50, 100, 100};
    ASSERT_TRUE(board.SetBlockRandomTable(table));
    const int weights[] = {0, 0, 50, 0, 50, 0};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(board.weights()[k], weights[k]);
    std::set<int> drawn;
    for (int i = 0; i < 2000; ++i) drawn.insert(board.DrawColour());
    EXPECT_EQ(drawn, (std::set<int>{3, 5}));

    // Steering always on: a recolour picks only colours of non-zero weight, never fire.
    board.settings().nextComboPercents = {100};
    const PuzzleFillOutcome outcome = board.FillPuzzle();
    EXPECT_TRUE(outcome.settled) << outcome.rounds;
    for (int round = 0; round < 200; ++round) {
        // Colour 0 marks a cell as empty. With the bottom row emptied, each column drops by one
        // and the top row takes seven new blocks, so the rounds replace the whole board many times
        // over.
        for (int c = 0; c < puzzle::kColumns; ++c) board.cell(0, c).colour = 0;
        board.PutIntoEmptySpace();
        for (int r = 0; r < puzzle::kRows; ++r)
            for (int c = 0; c < puzzle::kColumns; ++c) {
                const int colour = board.cell(r, c).colour;
                ASSERT_TRUE(colour == 3 || colour == 5) << rowsText(board.grid());
            }
    }
}

TEST(PuzzleBoard, UnusableTablesAreRefusedAndThePreviousTableStays) {
    EngineBattleRandom random(1);
    PuzzleBoard board(random);
    const int good[] = {10, 20, 30, 40, 50, 100};
    ASSERT_TRUE(board.SetBlockRandomTable(good));
    const int bad[][6] = {
        {0, 0, 0, 0, 0, 0},          // every colour removed
        {50, 30, 60, 70, 80, 100},   // falls
        {17, 34, 51, 68, 85, 101},   // above 100
        {-1, 34, 51, 68, 85, 100},   // negative
        {17, 0, 10, 68, 85, 100},    // falls past a removed colour
    };
    for (const auto& table : bad) {
        EXPECT_FALSE(board.SetBlockRandomTable(table)) << table[0] << "," << table[1];
        // A refusal must leave no partial write. Some of these tables only go wrong at a later
        // entry, so copying thresholds while checking them would already have overwritten the good
        // ones.
        for (int k = 0; k < 6; ++k) EXPECT_EQ(board.thresholds()[k], good[k]);
    }
    // A zero after a positive threshold removes that colour and does not count as a fall. The next
    // threshold is compared with the last one in use, here 51 with 17, so r from 18 to 51 goes to
    // colour 3.
    const int removedWind[] = {17, 0, 51, 68, 85, 100};
    EXPECT_TRUE(board.SetBlockRandomTable(removedWind));
    EXPECT_EQ(board.weights()[1], 0);
}

TEST(PuzzleBoard, FirstFillNeverOpensWithARunAndRepeatsForASeed) {
    for (long seed = 0; seed < 300; ++seed) {
        EngineBattleRandom random(seed);
        PuzzleBoard board(random);
        const PuzzleFillOutcome outcome = board.FillPuzzle();
        // Settled means the fill reached a board without runs before its round limit. It is
        // asserted first because a fill that gave up may still hold runs.
        ASSERT_TRUE(outcome.settled) << seed;
        ASSERT_FALSE(hasRun(board.grid())) << seed << "\n" << rowsText(board.grid());
        for (int r = 0; r < puzzle::kRows; ++r)
            for (int c = 0; c < puzzle::kColumns; ++c) {
                const _ST_PUZZLE_NODE& cell = board.cell(r, c);
                ASSERT_TRUE(cell.colour >= 1 && cell.colour <= 6);
                ASSERT_EQ(cell.kind, 0);
                // Each node stores its own position, which has to agree with its place in the
                // grid; code that moves nodes must write these two fields again.
                ASSERT_EQ(cell.row, r);
                ASSERT_EQ(cell.column, c);
            }
        // A second board with its own generator and the same seed must give an equal grid, so the
        // fill may depend on nothing but the draws and the settings.
        EngineBattleRandom again(seed);
        PuzzleBoard second(again);
        second.FillPuzzle();
        ASSERT_TRUE(board.grid() == second.grid()) << seed;
    }
}

TEST(PuzzleBoard, FirstFillEndsWhenNoBoardWithoutRunsCanBeDrawn) {
    // A generator stuck on one value (as a clock that stands still would give) draws fire for
    // every cell; a one-colour table can never avoid runs either. Both fills end.
    ScriptedRandom stuck({0});
    PuzzleBoard board(stuck);
    const PuzzleFillOutcome outcome = board.FillPuzzle();
    EXPECT_FALSE(outcome.settled);
    // The round limit is what ends the fill here: each redraw gives the same solid board, so
    // waiting for one without runs would loop for ever.
    EXPECT_EQ(outcome.rounds, PuzzleBoard::kMaxFillRounds);

    EngineBattleRandom random(3);
    PuzzleBoard single(random);
    // Every r from 1 to 100 passes the five zeros and stops at the last threshold, so colour 6
    // fills the board whatever the seed.
    const int strategyOnly[] = {0, 0, 0, 0, 0, 100};
    ASSERT_TRUE(single.SetBlockRandomTable(strategyOnly));
    EXPECT_FALSE(single.FillPuzzle().settled);
}

TEST(PuzzleBoard, CompletesRunLooksAtTwoCellsEachWayOnTheBoardOnly) {
    EngineBattleRandom random(1);
    PuzzleBoard board(random);
    // The cell asked about is left empty in each case: CompletesRun judges a colour that is about
    // to be placed, from the neighbours alone. Two matching neighbours must lie on one line and
    // touch the cell or each other without a gap.
    struct Case {
        std::vector<std::string> rows;
        int row, column;
        bool completes;
    };
    const std::vector<Case> cases = {
        {{"xxxxxxx", "xxxxxxx", "xxxxxxx", "xxxxxxx", ".11xxxx"}, 0, 0, true},   // two to the right
        {{"xxxxxxx", "xxxxxxx", "xxxxxxx", "xxxxxxx", "1.1xxxx"}, 0, 1, true},   // one each side
        {{"xxxxxxx", "xxxxxxx", "xxxxxxx", "xxxxxxx", "xxxx11."}, 0, 6, true},   // edge: left only
        {{"xxxxxxx", "xxxxxxx", "xxxxxxx", "xxxxxxx", "xxxxx1."}, 0, 6, false},  // one is not enough
        {{"xxxxxxx", "xxxxxxx", "1xxxxxx", "1xxxxxx", ".xxxxxx"}, 0, 0, true},   // two above
        {{"xxxxxxx", "1xxxxxx", "xxxxxxx", "1xxxxxx", ".xxxxxx"}, 0, 0, false},  // gap above
        {{".xxxxxx", "1xxxxxx", "1xxxxxx", "xxxxxxx", "xxxxxxx"}, 4, 0, true},   // two below
        {{"xxxxxxx", "xxxxxxx", "1xxxxxx", ".xxxxxx", "1xxxxxx"}, 1, 0, true},   // one above, one below
        {{"xxxxxxx", "xxxxxxx", "xxxxxxx", "1xxxxxx", ".1xxxxx"}, 0, 0, false},  // corner: one each way
    };
    for (const Case& c : cases) {
        setBoard(board, c.rows);
        EXPECT_EQ(board.CompletesRun(c.row, c.column, 1), c.completes) << rowsText(board.grid());
    }
}

TEST(PuzzleBoard, RefillSteersAwayFromARunOnlyByTheNextComboChance) {
    // The draw gives fire (value 0), which would complete the run with (0,1) and (0,2).
    const std::vector<std::string> rows = {"xxxxxxx", "xxxxxxx", "xxxxxxx", "xxxxxxx", ".11xxxx"};
    {
        // The draws are used in order: the colour, then the chance p, then the pick among the
        // other colours. When p fails the test the third is not taken, hence two draws. A change
        // in this order shifts every later result of the same seed.
        ScriptedRandom scripted({0, 99, 0});  // p = 99: not below 50, the colour stays
        PuzzleBoard board(scripted);
        board.settings().nextComboPercents = {0, 50};
        board.comboCount = 1;
        setBoard(board, rows);
        board.SetPuzzleBlockRandomly(0, 0);
        EXPECT_EQ(board.cell(0, 0).colour, 1);
        EXPECT_EQ(scripted.draws(), 2);
    }
    {
        ScriptedRandom scripted({0, 10, 0});  // p = 10: steered, to the first candidate colour
        PuzzleBoard board(scripted);
        board.settings().nextComboPercents = {0, 50};
        // The percent is looked up by combo count, and a count beyond the table must be held to
        // the last index. Here 7 reads entry 1, which is 50, and p = 10 is below it.
        board.comboCount = 7;  // past the table's end: its last entry
        setBoard(board, rows);
        board.SetPuzzleBlockRandomly(0, 0);
        // Neighbours: (0,1) fire and (1,0) whose background colour is 3.
        EXPECT_EQ(board.cell(0, 0).colour, 2);
        // Colour, chance and pick make three draws. The pick of 0 takes the lowest colour left
        // once the neighbours' 1 and 3 are ruled out, which is 2.
        EXPECT_EQ(scripted.draws(), 3);
    }
    {
        // The comparison is strict, so even the lowest p, 0, is not below a percent of 0 and the
        // run is allowed to form.
        ScriptedRandom scripted({0, 0, 0});  // at combo count 0 the percent is 0: never steered
        PuzzleBoard board(scripted);
        setBoard(board, rows);
        board.SetPuzzleBlockRandomly(0, 0);
        EXPECT_EQ(board.cell(0, 0).colour, 1);
    }
}

TEST(PuzzleBoard, BlockLimitsReplaceALimitedColourAndAlwaysEnd) {
    {
        ScriptedRandom scripted({0, 0, 0});
        PuzzleBoard board(scripted);
        // Limits are indexed from 0 while colours count from 1, so index 0 limits colour 1. With
        // all six limited there is nothing to switch to, and a search for a free colour that kept
        // redrawing would never end.
        for (int i = 0; i < 6; ++i) board.ChangeLimitsBlock(i, 3);
        EXPECT_EQ(board.GetRandomBlock(1), 1) << "no colour allowed: the drawn one stays";
        board.SetPuzzleBlockRandomly(0, 0);
        EXPECT_EQ(board.cell(0, 0).colour, 1);
    }
    {
        // Fire limited: the replacement is drawn among the others in the table's proportions
        // (a pick of 0 is the first share, wind).
        ScriptedRandom scripted({0, 0, 99});
        PuzzleBoard board(scripted);
        board.ChangeLimitsBlock(0, 2);
        board.SetPuzzleBlockRandomly(0, 0);
        EXPECT_EQ(board.cell(0, 0).colour, 2);
    }
    EngineBattleRandom random(8);
    PuzzleBoard board(random);
    // Indices 2 and 3 limit colours 3 and 4. Replacing a drawn 3 must therefore avoid the other
    // limited colour as well as 3 itself.
    board.ChangeLimitsBlock(2, 1);
    board.ChangeLimitsBlock(3, 1);
    for (int i = 0; i < 500; ++i) {
        const int colour = board.GetRandomBlock(3);
        ASSERT_TRUE(colour != 3 && colour != 4 && colour >= 1 && colour <= 6) << colour;
    }
}

TEST(PuzzleBoard, LimitChangesSetAddAndRefuseIndicesOffTheColours) {
    EngineBattleRandom random(1);
    PuzzleBoard board(random);
    // -1 stands for no limit. The first change has to set the value instead of adding to it, or 2
    // would become 1; later changes add, so 2 and 2 make 4.
    EXPECT_EQ(board.blockLimit(0), -1);
    EXPECT_TRUE(board.ChangeLimitsBlock(0, 2));
    EXPECT_EQ(board.blockLimit(0), 2);
    EXPECT_TRUE(board.ChangeLimitsBlock(0, 2));
    EXPECT_EQ(board.blockLimit(0), 4);
    EXPECT_TRUE(board.ChangeLimitsSpecialBlock(5, 3));
    EXPECT_TRUE(board.ChangeLimitsSpecialBlock(5, 3));
    EXPECT_EQ(board.specialBlockLimit(5), 6);
    // Six colours give the indices 0 to 5, so both 6 and -1 fall outside the limits and must be
    // refused before they are used as an index.
    EXPECT_FALSE(board.ChangeLimitsBlock(6, 1));
    EXPECT_FALSE(board.ChangeLimitsBlock(-1, 1));
    EXPECT_FALSE(board.ChangeLimitsSpecialBlock(6, 1));
    board.ChangeLimitsSpecialBlock(1, std::numeric_limits<int>::max());
    // The sum is held at the largest int. Adding 5 directly would overflow a signed int, which is
    // undefined behaviour in C++.
    board.ChangeLimitsSpecialBlock(1, 5);
    EXPECT_EQ(board.specialBlockLimit(1), std::numeric_limits<int>::max()) << "no overflow";
}

TEST(PuzzleBoard, SettlingFillDropsBlocksAndRefillsFromTheTutorialSequenceFirst) {
    EngineBattleRandom random(4);
    PuzzleBoard board(random);
    board.tutorialBattle = true;
    setBoard(board, {".......", ".......", "1......", ".......", "......."});
    // The kind is set on the block before it falls. The settling fill has to move the whole node,
    // since moving the colour alone would leave the bomb behind at row 2.
    board.cell(2, 0).kind = E_PUZZLE_BOMB_ROW;
    board.PutIntoEmptySpace();
    EXPECT_EQ(board.cell(0, 0).colour, 1) << "the block fell to the bottom with its kind";
    EXPECT_EQ(board.cell(0, 0).kind, E_PUZZLE_BOMB_ROW);
    // Refilled in column order, rows upward: the twelve tutorial colours, then random ones.
    std::vector<int> filled;
    // Reads the cells in the order they were refilled, leaving out (0,0), which holds the fallen
    // block. Column 0 takes the first four tutorial colours, column 1 the next five and column 2
    // the last three.
    for (int c = 0; c < puzzle::kColumns; ++c)
        for (int r = 0; r < puzzle::kRows; ++r)
            if (!(c == 0 && r == 0)) filled.push_back(board.cell(r, c).colour);
    const std::vector<int> tutorial = {3, 1, 4, 4, 1, 4, 1, 2, 1, 2, 4, 3};
    EXPECT_EQ(std::vector<int>(filled.begin(), filled.begin() + 12), tutorial);
    // The index counts the tutorial colours used and stops at the end of the sequence; the other
    // 22 of the 34 refilled cells come from the generator.
    EXPECT_EQ(board.tutorialRefillIndex, 12);
    for (int r = 0; r < puzzle::kRows; ++r)
        for (int c = 0; c < puzzle::kColumns; ++c) {
            // Falling blocks bring their old row with them, so the positions have to be written
            // again after the drop.
            EXPECT_EQ(board.cell(r, c).row, r);
            EXPECT_EQ(board.cell(r, c).column, c);
            EXPECT_NE(board.cell(r, c).colour, 0);
        }
}

TEST(PuzzleBoard, CountersCountBlocksSpecialsAndAccumulatedClusters) {
    EngineBattleRandom random(1);
    PuzzleBoard board(random);
    setBoard(board, {"xxxxxxx", "xxxxxxx", "xxxxxxx", "555xxxx", "111...."});
    board.cell(4, 6).kind = E_PUZZLE_BOMB_CROSS;
    int blocks[7] = {0};
    board.GetBlockCount(blocks);
    EXPECT_EQ(blocks[0], 0) << "empty cells are not counted";
    EXPECT_EQ(blocks[1], 3);
    int total = 0;
    for (int colour = 1; colour <= 6; ++colour) total += blocks[colour];
    EXPECT_EQ(total, 35 - 4);
    int specials[7] = {0};
    board.GetSpecialBlockCount(specials);
    EXPECT_EQ(specials[3], 1);

    // A search holds its runs as the current solution, and the next search folds them into the
    // accumulated one. The clear counts read only the accumulated part, so they lag one search
    // behind.
    board.FindSolution();  // finds the two runs
    int cleared[7] = {0};
    board.GetClearBlockCount(cleared);
    EXPECT_EQ(cleared[1] + cleared[5], 0) << "only clusters folded in by a later search count";
    // The board has not changed, so this call finds the same runs again, but it first adds the two
    // earlier ones to the total. The counts are per cluster: three blocks of colour 1 in one run
    // count as 1, not 3.
    board.FindSolution();
    board.GetClearBlockCount(cleared);
    EXPECT_EQ(cleared[1], 1);
    EXPECT_EQ(cleared[5], 1);
    EXPECT_EQ(board.largestClusterCount(), 2);
    board.settings().comboRate = 1.25f;
    board.comboCount = 3;
    board.multiClearMultiplier = 2.0f;
    // Starts a new move: the accumulated clusters, their largest count and the combo count are
    // cleared. The combo multiplier goes back to the configured rate, not to 1, while the
    // multi-clear multiplier does go back to 1.
    board.ResetMove();
    EXPECT_TRUE(board.accumulatedSolution().empty());
    EXPECT_EQ(board.largestClusterCount(), 0);
    EXPECT_EQ(board.comboCount, 0);
    EXPECT_EQ(board.comboMultiplier, 1.25f);
    EXPECT_EQ(board.multiClearMultiplier, 1.0f);
}

TEST(PuzzleBoard, RecolourChangesOneColourInColumnOrderAndRefusesBadValues) {
    EngineBattleRandom random(1);
    PuzzleBoard board(random);
    setBoard(board, {"xxxxxx1", "xxxxxxx", "x1xxxxx", "xxxxxxx", "1xxxxxx"});
    // Only lists the changes; the cells keep their colours until ApplyBlockChange is called for
    // each entry. A caller that drops an entry leaves that block as it was.
    const std::vector<PuzzleBlockChange> changes = board.ChangeBlock(1, 4, E_PUZZLE_BOMB_ROW);
    ASSERT_EQ(changes.size(), 3u);
    // The order follows the column and not the row: the blocks sit in rows 0, 2 and 4 from left to
    // right, and the one at column 6 comes last although it is in the top row.
    EXPECT_EQ(changes[0].column, 0);
    EXPECT_EQ(changes[1].column, 1);
    EXPECT_EQ(changes[2].column, 6);
    EXPECT_EQ(board.cell(0, 0).colour, 1) << "the data changes only when each change is applied";
    for (const PuzzleBlockChange& change : changes) board.ApplyBlockChange(change);
    EXPECT_EQ(board.cell(2, 1).colour, 4);
    EXPECT_EQ(board.cell(2, 1).kind, E_PUZZLE_BOMB_ROW);

    EXPECT_TRUE(board.ChangeBlock(4, 4, 0).empty()) << "a target equal to the source changes nothing";
    // Each call breaks one rule: 7 is no colour, a source of 0 would match empty cells, and 5 is
    // no block kind. An empty list means there is nothing to apply.
    EXPECT_TRUE(board.ChangeBlock(4, 7, 0).empty());
    EXPECT_TRUE(board.ChangeBlock(0, 3, 0).empty());
    EXPECT_TRUE(board.ChangeBlock(4, 3, 5).empty());
    // A target of -1 lets the board choose the colours, and the source colour must not come back.
    // The blocks recoloured above are now colour 4, so the list has entries to check.
    for (const PuzzleBlockChange& change : board.ChangeBlock(4, -1, 0)) EXPECT_NE(change.colour, 4);
}

TEST(PuzzleBoard, MovesTurnOneRowOrColumnAndWrapAroundTheEdge) {
    EngineBattleRandom random(1);
    PuzzleBoard board(random);
    setBoard(board, {"xxxxxxx", "xxxxxxx", "1234561", "xxxxxxx", "xxxxxxx"});
    board.cell(2, 1).squareColumn = 1;  // a mark travels with its block
    board.cell(2, 1).squareRow = 2;
    // A full copy, used both to undo each move and as the reference for where every block came
    // from.
    PuzzleGrid before = board.grid();

    EXPECT_EQ(board.MovePuzzleArray(2, 1, 2, 5), PuzzleMoveResult::Row);  // right by 4
    for (int c = 0; c < 7; ++c) {
        // The whole row turns by the drag distance, 5 - 1 = 4, and wraps at seven: the block at
        // column 1 lands at 5, the one at column 4 at (4 + 4) % 7 = 1.
        EXPECT_EQ(board.cell(2, (c + 4) % 7).colour, before.at(2, c).colour);
        EXPECT_EQ(board.cell(2, c).column, c);
        EXPECT_EQ(board.cell(2, c).row, 2);
    }
    // The mark still reads 1 although the block now stands in column 5. It names the square the
    // block belongs to, so a move rewrites row and column but must leave the mark alone.
    EXPECT_EQ(board.cell(2, 5).squareColumn, 1);

    board.grid() = before;
    // The distance is 0 - 1 = -1. It has to be brought into 0 to 6 before it is used as an offset,
    // because % keeps the negative sign in C++.
    EXPECT_EQ(board.MovePuzzleArray(2, 1, 2, 0), PuzzleMoveResult::Row);  // six to the right = left by 1
    for (int c = 0; c < 7; ++c) EXPECT_EQ(board.cell(2, c).colour, before.at(2, (c + 1) % 7).colour);

    board.grid() = before;
    EXPECT_EQ(board.MovePuzzleArray(0, 3, 3, 3), PuzzleMoveResult::Column);  // up by 3
    for (int r = 0; r < 5; ++r) {
        // Columns wrap at five, not seven: the block in row 3 lands in (3 + 3) % 5 = row 1.
        EXPECT_EQ(board.cell((r + 3) % 5, 3).colour, before.at(r, 3).colour);
        EXPECT_EQ(board.cell(r, 3).row, r);
    }

    board.grid() = before;
    EXPECT_EQ(board.MovePuzzleArray(2, 2, 2, 2), PuzzleMoveResult::SameCell);
    // A move must stay on one line, so a change of both row and column is refused, as is any cell
    // off the board. The grid comparison below shows that none of these calls wrote anything.
    EXPECT_EQ(board.MovePuzzleArray(2, 2, 3, 3), PuzzleMoveResult::Refused);
    EXPECT_EQ(board.MovePuzzleArray(-1, 2, 2, 2), PuzzleMoveResult::Refused);
    EXPECT_EQ(board.MovePuzzleArray(2, 2, 2, 7), PuzzleMoveResult::Refused);
    EXPECT_TRUE(board.grid() == before);
}

TEST(PuzzleBoard, ADragCarriesOffTheSquaresItsRowOrColumnCrosses) {
    EngineBattleRandom random(1);
    PuzzleBoard board(random);
    // Two squares share row 1: colour 1 covers rows 0 and 1 in columns 0 and 1, colour 2 covers
    // rows 1 and 2 in columns 4 and 5. Column 3 runs between them and touches neither.
    setBoard(board, {"xxxxxxx", "xxxxxxx", "xxxx22x", "11xx22x", "11xxxxx"});
    board.FindSolution();
    ASSERT_EQ(board.squareMap().size(), 2);
    EXPECT_TRUE(board.RemoveSquareBox(E_MOVETYPE_COLUMN, -1, 3).empty());
    // The axis decides which index is read, and the other is passed as -1. Turning row 1 pulls one
    // half out of both squares, so both keys are returned and leave the map.
    const std::vector<_SQUARE_GRID> keys = board.RemoveSquareBox(E_MOVETYPE_ROW, 1, -1);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_TRUE(board.squareMap().empty());
    // Neither (0,0) nor (2,5) lies in the dragged row. Clearing only row 1 would leave them
    // pointing at squares that are no longer in the map.
    EXPECT_EQ(board.cell(0, 0).squareColumn, -1) << "the partner cells lose the mark too";
    EXPECT_EQ(board.cell(2, 5).squareColumn, -1);
}

TEST(PuzzleGeometry, PointsFindTheirCellEdgesGoLowAndLeft) {
    struct Case {
        float x, y;
        bool wrap;
        int row, column;
    };
    // Comparisons with NaN are false, so a check that only rejects values below or above the
    // limits would let it through to the conversion to an index.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Cells are 90 units wide and own their upper edge: column 0 ends at 95 and column 6 at 95 + 6
    // * 90 = 635. Wrapping shifts by a full board, 630 across and 450 up, so 2 becomes 632 in
    // column 6.
    const Case cases[] = {
        {50, 50, false, 0, 0},
        {95, 95, false, 0, 0},      // the corner shared by four cells
        {95.01f, 95.01f, false, 1, 1},
        {635, 455, false, 4, 6},
        {7.9f, 50, false, -1, -1},  // left of the touch area
        {50, 455.1f, false, -1, -1},
        {2, 50, true, 0, 6},        // wrapped in from the left: 632
        {640, 460, true, 0, 0},     // wrapped back: 10, 10
        {nan, 50, false, -1, -1},
        {50, nan, true, -1, -1},
        {1e30f, 50, true, -1, -1},
        {-inf, 50, true, -1, -1},
    };
    for (const Case& c : cases) {
        const BoardCell cell = ConvertPixelToGrid({c.x, c.y}, c.wrap);
        EXPECT_EQ(cell.row, c.row) << c.x << "," << c.y;
        EXPECT_EQ(cell.column, c.column) << c.x << "," << c.y;
    }
}

TEST(PuzzleGeometry, DraggedCoordinatesWrapOntoTheBoardAndNeverLoopLong) {
    const struct {
        float in, out;
    } cases[] = {{-10, 620}, {0, 0}, {630, 630}, {640, 10}, {1270, 10}, {-1260, 0}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(WrapDragCoordinate(c.in, 630), c.out) << c.in;
    // At this size neighbouring floats lie much further apart than 630, so subtracting one board
    // at a time would not change the value and the loop would never end. Only the range is
    // checked, not an exact remainder.
    const float far = WrapDragCoordinate(3e38f, 630);
    EXPECT_TRUE(far >= 0 && far <= 630);
    EXPECT_EQ(WrapDragCoordinate(std::numeric_limits<float>::quiet_NaN(), 450), 0);
    EXPECT_EQ(WrapDragCoordinate(-std::numeric_limits<float>::infinity(), 450), 0);
}

TEST(PuzzleGeometry, ADragDecidesItsAxisPastFifteenUnitsByItsLastStep) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The drag starts at (100, 100). In the first diagonal case the offsets are 10 and 13, so
    // neither passes 15 alone, but the distance is about 16.4. The last step, (1, 12), then gives
    // the column. Only the size of a step matters, so moving down also gives a column.
    const struct {
        BoardPoint point, previous;
        int axis;
    } cases[] = {
        {{115, 100}, {110, 100}, E_MOVETYPE_NONE},     // exactly 15
        {{115.01f, 100}, {110, 100}, E_MOVETYPE_ROW},  // just past, sideways
        {{110, 113}, {109, 101}, E_MOVETYPE_COLUMN},   // diagonal start, last step upward
        {{113, 110}, {101, 109}, E_MOVETYPE_ROW},      // diagonal start, last step sideways
        {{100, 80}, {100, 90}, E_MOVETYPE_COLUMN},     // downward
        {{nan, 100}, {100, 100}, E_MOVETYPE_NONE},
    };
    for (const auto& c : cases) EXPECT_EQ(DecideDragAxis({100, 100}, c.point, c.previous), c.axis) << c.point.x;
}

TEST(PuzzleGeometry, BlockImagesNameKindAndColour) {
    // The number ends in the colour, and the digit before it follows the kind: 1 for a plain
    // block, 5 for a row bomb, 7 for a column bomb and 6 for a cross.
    EXPECT_EQ(PuzzleBlockImageName(1, 0), "ZQ/Image/ZQ_UI_battle_block11.png");
    EXPECT_EQ(PuzzleBlockImageName(4, E_PUZZLE_BOMB_ROW), "ZQ/Image/ZQ_UI_battle_block54.png");
    EXPECT_EQ(PuzzleBlockImageName(6, E_PUZZLE_BOMB_COLUMN), "ZQ/Image/ZQ_UI_battle_block76.png");
    EXPECT_EQ(PuzzleBlockImageName(2, E_PUZZLE_BOMB_CROSS), "ZQ/Image/ZQ_UI_battle_block62.png");
    EXPECT_EQ(PuzzleBlockImageName(0, 0), "");
    EXPECT_EQ(PuzzleBlockImageName(3, 4), "");
    // The arguments are row then column, but x comes from the column: 3 * 90 + 50 = 320 and 2 * 90
    // + 50 = 230.
    const BoardPoint centre = PuzzleBlockCentre(2, 3);
    EXPECT_EQ(centre.x, 320);
    EXPECT_EQ(centre.y, 230);
}

}  // namespace
