// The cascade: removal order, explosions and their timing, squares and their bonus, new special
// blocks under limits, the fall and refill of columns, the combo values, and whole cascades.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "PuzzleTestSupport.h"
#include "game/zq/ui/battle/EngineBattleRandom.h"
#include "game/zq/ui/battle/core/PuzzleCascade.h"
#include "game/zq/ui/battle/core/PuzzleHint.h"

namespace {

using puzzle_test::rowsText;
using puzzle_test::ScriptedRandom;
using puzzle_test::setBoard;

// Drives PuzzleCascade on boards written as text and checks what it leaves: the board, the
// returned times and the PuzzlePassReport. A test builds a board on a random source, sets rows,
// kinds or settings by hand, then calls a single step, one RunPass or a whole RunCascade. The
// cascade changes the board it was given, so the checks read that same board afterwards.
// RecordingTiming is passed where a test needs a known effect length or wants to see the
// assertions raised; the other tests pass no timing.
class RecordingTiming : public PuzzleCascadeTiming {
 public:
    // Added to the moment a special block is reached before it goes off: with 0.5, a block reached
    // at 1.0 goes at 1.5.
    float destroyLength = 0.0f;
    std::vector<std::string> assertions;
    float specialBlockDestroyLength(const _ST_PUZZLE_NODE&) override { return destroyLength; }
    // Collected instead of failing the test, because a removal off the board is expected to report
    // here. The function name goes first so that a test can match it as a prefix.
    void assertion(const std::string& function, const std::string& message) override {
        assertions.push_back(function + ": " + message);
    }
};

struct Removed {
    int row, column;
    float time;
};

// Keeps the report's own order; sorting here would hide a change in the order in which blocks go
// off.
std::vector<Removed> removedCells(const PuzzlePassReport& report) {
    std::vector<Removed> cells;
    for (const PuzzleBlockRemoval& removal : report.removals) cells.push_back({removal.row, removal.column, removal.time});
    return cells;
}

TEST(PuzzleCascade, ARowClearGoesOffOutwardAndASpecialOnItsLineGoesOffInTurn) {
    EngineBattleRandom random(1);
    PuzzleBoard board(random);
    setBoard(board, {"xxxxxxx", "xxxxxxx", "xxxxxxx", "xxxxxxx", "xxxxxxx"});
    board.cell(2, 3).kind = E_PUZZLE_BOMB_ROW;
    board.cell(2, 5).kind = E_PUZZLE_BOMB_COLUMN;
    RecordingTiming timing;
    timing.destroyLength = 0.5f;
    PuzzleCascade cascade(board, &timing);
    float latest = 0.0f;
    int outside = 0;
    // latest and outside are filled by the call. The returned 1.7 is the row's own end: (2,0) and
    // (2,6) lie three steps out and go at 1.65, and the end is one step later.
    const float end = cascade.RemoveBlock(2, 3, 1.0f, latest, false, outside);
    // The row: the block at 1.5 (after its 0.5 s effect), then a step of 0.05 s each way.
    EXPECT_NEAR(end, 1.5f + 4 * 0.05f, 1e-5);
    for (int c = 0; c < 7; ++c) EXPECT_EQ(board.cell(2, c).colour, 0) << c;
    // The column clear at (2,5) went off when the line reached it (1.6), after its own effect,
    // on a timeline of its own: the row kept its pace, and the latest end is the column's.
    for (int r = 0; r < 5; ++r) EXPECT_EQ(board.cell(r, 5).colour, 0) << r;
    // The column block is two steps from (2,3), so it is reached at 1.6 and goes off at 2.1. Rows
    // 0 and 4 follow at 2.2, and the end is one step more, 2.25. A caller that waited for the
    // returned 1.7 alone would go on too early.
    EXPECT_NEAR(latest, 2.1f + 3 * 0.05f, 1e-5);
    // Every block went once and, being in no run, sent one orb: 7 in the row, 4 more in column 5.
    EXPECT_EQ(outside, 11);
    // The kind must go with the colour, or the hole would still count as a special block.
    EXPECT_EQ(board.cell(2, 3).kind, 0);
    EXPECT_EQ(board.cell(2, 5).kind, 0);
}

TEST(PuzzleCascade, ExplosionTimesStepOutwardFromTheBlock) {
    EngineBattleRandom random(1);
    PuzzleBoard board(random);
    setBoard(board, {"xxxxxxx", "xxxxxxx", "11111xx", "xxxxxxx", "xxxxxxx"});
    board.cell(2, 1).kind = E_PUZZLE_BOMB_CROSS;  // the run of five holds a special: no new one
    // Without a timing there is no effect to wait for, so the times below are distance from the
    // cross alone.
    PuzzleCascade cascade(board);
    PuzzlePassReport report;
    ASSERT_TRUE(cascade.RunPass(report));
    // Run cells in order until the cross block at (2,1) goes off at 0: itself, then row and
    // column outward by 0.05 s; cells already gone are skipped.
    const std::vector<std::pair<std::pair<int, int>, float>> expected = {
        {{2, 0}, 0.0f},  {{2, 1}, 0.0f},  {{1, 1}, 0.05f}, {{2, 2}, 0.05f}, {{3, 1}, 0.05f},
        {{0, 1}, 0.10f}, {{2, 3}, 0.10f}, {{4, 1}, 0.10f}, {{2, 4}, 0.15f}, {{2, 5}, 0.20f},
        {{2, 6}, 0.25f},
    };
    // Order is compared as well as time. At equal distance the lower row comes first: at 0.10 that
    // gives (0,1), (2,3), (4,1).
    const std::vector<Removed> removed = removedCells(report);
    ASSERT_EQ(removed.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(removed[i].row, expected[i].first.first) << i;
        EXPECT_EQ(removed[i].column, expected[i].first.second) << i;
        EXPECT_NEAR(removed[i].time, expected[i].second, 1e-5) << i;
    }
    EXPECT_EQ(report.removals[1].kind, E_PUZZLE_BOMB_CROSS) << "the block's own record names what went off";
    EXPECT_TRUE(report.specials.empty());
    EXPECT_EQ(report.outsideCells, 6) << "the column cells and the two row cells past the run";
}

TEST(PuzzleCascade, RemovingACellOffTheBoardOrAnEmptyCellChangesNothing) {
    EngineBattleRandom random(1);
    PuzzleBoard board(random);
    setBoard(board, {"xxxxxxx", "xxxxxxx", "xxxxxxx", "xxxxxxx", ".xxxxxx"});
    const PuzzleGrid before = board.grid();
    RecordingTiming timing;
    PuzzleCascade cascade(board, &timing);
    float latest = 0.0f;
    int outside = 0;
    // Just past the top row and the last column, negative on either axis, and far out: the range
    // check has to come before the cell is read.
    const std::pair<int, int> cells[] = {{5, 0}, {0, 7}, {-1, 2}, {2, -1}, {1000000, 1000000}};
    for (const auto& cell : cells)
        EXPECT_EQ(cascade.RemoveBlock(cell.first, cell.second, 0.3f, latest, false, outside), 0.3f);
    EXPECT_EQ(timing.assertions.size(), 5u);
    EXPECT_EQ(timing.assertions.front().rfind("RemoveBlock: ", 0), 0u) << timing.assertions.front();
    // (0,0) is on the board but empty. The start time comes back unchanged and no orb is counted,
    // so a cell that is already gone neither lengthens a timeline nor pays twice.
    EXPECT_EQ(cascade.RemoveBlock(0, 0, 0.3f, latest, false, outside), 0.3f);
    EXPECT_EQ(outside, 0);
    EXPECT_TRUE(board.grid() == before);
}

TEST(PuzzleCascade, ATwoByThreeBlockGivesASquareBonusOfTwoAndTheComboGrows) {
    EngineBattleRandom random(1);
    PuzzleBoard board(random);
    board.settings().comboRate = 1.0f;
    board.settings().comboBonuses = {0.0f, 0.5f, 0.25f};
    // setBoard replaces the grid alone, so the settings and the move state prepared here outlast
    // it.
    board.ResetMove();
    setBoard(board, {"xxxxxxx", "xxxxxxx", "xxxxxxx", "111xxxx", "111xxxx"});
    PuzzleCascade cascade(board);
    PuzzlePassReport report;
    ASSERT_TRUE(cascade.RunPass(report));
    ASSERT_EQ(report.runs.size(), 2u);
    // The square covers columns 0 and 1 of both rows. Its cells (1,0) and (1,1) belong to the
    // second run, so they give the first run a bonus of 2 and count no further for the second.
    EXPECT_EQ(report.runs[0].squareBonus, 2) << "the square's other cells were in the solution";
    EXPECT_EQ(report.runs[1].squareBonus, 0);
    EXPECT_EQ(report.runs[0].sound, 27);
    EXPECT_EQ(report.runs[1].sound, 28);
    ASSERT_EQ(report.squares.size(), 1u);
    EXPECT_TRUE(report.squares[0].bonus);
    EXPECT_EQ(report.outsideCells, 0);
    EXPECT_EQ(report.removals.size(), 6u) << "each cell once";
    EXPECT_EQ(board.comboCount, 2);
    // 1.0 to start with plus 0.5, the entry at index 1, for the second cluster. The 0.25 at index
    // 2 stays unused with two clusters.
    EXPECT_FLOAT_EQ(board.comboMultiplier, 1.5f) << "the first cluster of a move adds nothing";
    EXPECT_EQ(report.runs[0].centre.x, 140.0f);
    EXPECT_EQ(report.runs[0].centre.y, 50.0f);
}

TEST(PuzzleCascade, ARunThroughASquareTakesItsOtherBlocksAsOutsideBlocksWithoutBonus) {
    EngineBattleRandom random(1);
    PuzzleBoard board(random);
    setBoard(board, {"xxxxxxx", "xxxxxxx", "xxxxxxx", "11xxxxx", "111xxxx"});
    PuzzleCascade cascade(board);
    PuzzlePassReport report;
    ASSERT_TRUE(cascade.RunPass(report));
    ASSERT_EQ(report.runs.size(), 1u);
    EXPECT_EQ(report.runs[0].squareBonus, 0);
    // (1,0) and (1,1) have the run's colour but are in no run, as row 1 holds just two of them.
    // The square takes them along, and because they were not in the solution they count as outside
    // cells instead of as a bonus.
    EXPECT_EQ(report.outsideCells, 2);
    int squareCells = 0;
    for (const PuzzleBlockRemoval& removal : report.removals)
        if (removal.cause == PuzzleRemovalCause::Square) {
            ++squareCells;
            EXPECT_EQ(removal.row, 1);
            EXPECT_TRUE(removal.outside);
        }
    EXPECT_EQ(squareCells, 2);
    // The marks are used up by the pass, so a later one cannot act on a square whose blocks are
    // gone.
    EXPECT_TRUE(board.squareMap().empty());
}

TEST(PuzzleCascade, ALongRunLeavesItsSpecialBlockUnlessItsColourIsLimited) {
    for (const bool limited : {false, true}) {
        EngineBattleRandom random(1);
        PuzzleBoard board(random);
        if (limited) board.ChangeLimitsSpecialBlock(0, 1);
        setBoard(board, {"xxxxxxx", "xxxxxxx", "xxxxxxx", "xxxxxxx", "11111xx"});
        PuzzleCascade cascade(board);
        PuzzlePassReport report;
        // The steps are called one by one, and their order matters: a solution must be found
        // before it can be removed, and the special block goes into a hole the removal made.
        // DropAndRefill is left out, so the other holes are still there to check.
        board.FindSolution();
        cascade.RemoveSolutionBlocks(report);
        cascade.ReplaceSpecialBlocks(report);
        ASSERT_EQ(report.specials.size(), 1u);
        // The request is the same with and without the limit, which takes effect when the block is
        // placed.
        EXPECT_EQ(report.specials[0].requestedKind, E_PUZZLE_BOMB_ROW);
        EXPECT_EQ(board.cell(0, 2).colour, 1);
        // A limited colour still leaves a block of colour 1 in the middle of the run, but a plain
        // one.
        EXPECT_EQ(board.cell(0, 2).kind, limited ? 0 : E_PUZZLE_BOMB_ROW) << limited;
        EXPECT_EQ(board.cell(0, 1).colour, 0);
    }
}

TEST(PuzzleCascade, ColumnsFallOntoTheirLowestFreeRowsAndRefillFromTheBottom) {
    EngineBattleRandom random(9);
    PuzzleBoard board(random);
    setBoard(board, {"xxx1xxx", "xxx.xxx", "xxx2xxx", "xxx.xxx", "xxx3xxx"});
    board.cell(2, 3).kind = E_PUZZLE_BOMB_ROW;
    // A mark set by hand on the top block, to see that it does not travel with the fall.
    board.cell(4, 3).squareColumn = board.cell(4, 3).squareRow = 3;
    PuzzleCascade cascade(board);
    PuzzlePassReport report;
    cascade.DropAndRefill(report);
    // The block in row 0 rests already and gives no record. The one in row 4 has two holes below
    // it, so it lands on 4 - 2 = 2.
    ASSERT_EQ(report.falls.size(), 2u);
    EXPECT_EQ(report.falls[0].fromRow, 2);
    EXPECT_EQ(report.falls[0].toRow, 1);
    EXPECT_EQ(report.falls[1].fromRow, 4);
    EXPECT_EQ(report.falls[1].toRow, 2);
    EXPECT_EQ(board.cell(1, 3).colour, 2);
    EXPECT_EQ(board.cell(1, 3).kind, E_PUZZLE_BOMB_ROW) << "a special block falls with its kind";
    EXPECT_EQ(board.cell(2, 3).colour, 1);
    EXPECT_EQ(board.cell(2, 3).squareColumn, -1) << "a fallen block loses its mark";
    ASSERT_EQ(report.refills.size(), 2u);
    // Three blocks now fill rows 0 to 2, so the new ones take 3 and 4. The rank numbers them from
    // the lowest up, starting at 0.
    EXPECT_EQ(report.refills[0].row, 3);
    EXPECT_EQ(report.refills[0].rank, 0);
    EXPECT_EQ(report.refills[1].row, 4);
    EXPECT_EQ(report.refills[1].rank, 1);
    for (int r = 0; r < 5; ++r) {
        EXPECT_NE(board.cell(r, 3).colour, 0);
        // A cell stores its own row, which has to be rewritten after a fall: the block from row 4
        // must now say 2.
        EXPECT_EQ(board.cell(r, 3).row, r);
    }
    EXPECT_EQ(board.cell(4, 3).kind, 0);
}

TEST(PuzzleCascade, WholeCascadesEndWithoutARunAndRepeatForASeed) {
    for (long seed = 1; seed <= 200; ++seed) {
        std::string firstRun;
        for (int attempt = 0; attempt < 2; ++attempt) {
            // Both attempts get a new generator and board. With a shared generator the second
            // attempt would start further along the sequence, and the results could differ for the
            // same seed.
            EngineBattleRandom random(seed);
            PuzzleBoard board(random);
            board.settings().nextComboPercents = {0, 20, 40, 60};
            ASSERT_TRUE(board.FillPuzzle().settled);
            const PuzzleHint hint = FindSolutionIndicator(board.grid());
            ASSERT_NE(hint.colour, 0) << seed;
            board.MovePuzzleArray(hint.fromRow, hint.fromColumn, hint.toRow, hint.toColumn);
            board.ResetMove();
            PuzzleCascade cascade(board);
            std::vector<PuzzlePassReport> passes;
            const PuzzleCascadeOutcome outcome = cascade.RunCascade(&passes);
            ASSERT_TRUE(outcome.settled) << seed;
            ASSERT_GE(outcome.passes, 1) << "the hinted move makes a run, seed " << seed;
            // Searches the final grid afresh, so the test does not rest on the cascade's own
            // settled flag.
            PuzzleSolution runs;
            FindPuzzleRuns(board.grid(), runs);
            ASSERT_TRUE(runs.empty()) << seed;
            // rowsText writes colours alone, so the comparison covers colours and the combo count
            // but not kinds.
            const std::string text = rowsText(board.grid()) + std::to_string(board.comboCount);
            if (attempt == 0)
                firstRun = text;
            else
                EXPECT_EQ(text, firstRun) << seed;
        }
    }
}

TEST(PuzzleCascade, ACascadeThatKeepsMakingRunsStopsAtItsBound) {
    ScriptedRandom stuck({0});  // every refill is fire
    PuzzleBoard board(stuck);
    // The board is full of colour 1 and the refills bring colour 1 again, so a pass leaves as many
    // runs as it found. Without the bound RunCascade would not return.
    setBoard(board, {"1111111", "1111111", "1111111", "1111111", "1111111"});
    PuzzleCascade cascade(board);
    const PuzzleCascadeOutcome outcome = cascade.RunCascade();
    EXPECT_FALSE(outcome.settled);
    EXPECT_EQ(outcome.passes, PuzzleCascade::kMaxPasses);
}

}  // namespace
