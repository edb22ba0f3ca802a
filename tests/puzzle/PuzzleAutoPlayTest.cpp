// The auto-play planner: scores, the level draw, the colour order, the closest lone blocks, the
// plans it makes on small boards and the simulated drag that carries a plan out.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PuzzleTestSupport.h"
#include "game/zq/ui/battle/EngineBattleRandom.h"
#include "game/zq/ui/battle/core/PuzzleAutoPlay.h"
#include "game/zq/ui/battle/core/PuzzleBoard.h"

using puzzle_test::gridFromRows;
using puzzle_test::ScriptedRandom;

namespace {

_ST_AUTO_NODE nodeFrom(const std::vector<std::string>& rows) {
    _ST_AUTO_NODE node;
    node.setData(gridFromRows(rows));
    node.calculateScore();
    return node;
}

const std::vector<int> kFireFirst = {1, 2, 3, 4, 5, 6};

}  // namespace

TEST(PuzzleAutoPlayScore, CountsRunsAndNearRunsOnRowsAndColumns) {
    // "x" is a background in which no line holds a stretch or a one-cell gap of any colour.
    struct Case {
        std::vector<std::string> rows;
        int runs;
        int near;
    };
    const Case cases[] = {
        {{"xxxxxxx", "xxxxxxx", "xxxxxxx", "xxxxxxx", "xxxxxxx"}, 0, 0},
        {{"111xxxx", "xxxxxxx", "xxxxxxx", "xxxxxxx", "xxxxxxx"}, 1, 0},
        {{"xxxx111", "xxxxxxx", "xxxxxxx", "xxxxxxx", "xxxxxxx"}, 1, 0},  // the run at the row's end
        {{"1111111", "xxxxxxx", "xxxxxxx", "xxxxxxx", "xxxxxxx"}, 1, 0},
        {{"11xxxxx", "xxxxxxx", "xxxxxxx", "xxxxxxx", "xxxxxxx"}, 0, 1},
        {{"1x1xxxx", "xxxxxxx", "xxxxxxx", "xxxxxxx", "xxxxxxx"}, 0, 1},  // one-cell gap
        // Two runs around one odd cell: both runs and the gap between them count.
        {{"111x111", "xxxxxxx", "xxxxxxx", "xxxxxxx", "xxxxxxx"}, 2, 1},
        {{"1xxxxxx", "1xxxxxx", "1xxxxxx", "xxxxxxx", "xxxxxxx"}, 1, 0},  // along a column
        {{"xxxxxxx", "xxxxxxx", "xxxxxx1", "xxxxxx1", "xxxxxx1"}, 1, 0},  // column end
        {{"111xxxx", "1xxxxxx", "xxxxxxx", "xxxxxxx", "xxxxxxx"}, 1, 1},  // a row run and a column pair
        {{"..11...", ".......", ".......", ".......", "......."}, 0, 1},  // empty cells never count
    };
    for (const Case& c : cases) {
        const _ST_AUTO_NODE node = nodeFrom(c.rows);
        EXPECT_EQ(node.runs, c.runs) << c.rows[0] << "/" << c.rows[1];
        EXPECT_EQ(node.near, c.near) << c.rows[0] << "/" << c.rows[1];
        EXPECT_EQ(node.value(), 100 * c.runs + c.near);
    }
}

TEST(PuzzleAutoPlayNode, MovesTurnOneLineAndLocksBarLaterMoves) {
    _ST_AUTO_NODE root = nodeFrom({"1234561", "xxxxxxx", "xxxxxxx", "xxxxxxx", "2xxxxxx"});
    _ST_AUTO_NODE right;
    right.setData(root, 2, 0, 0, 4);  // the top row turned right by two
    EXPECT_EQ(right.cells[4][0].colour, 6);
    EXPECT_EQ(right.cells[4][1].colour, 1);
    EXPECT_EQ(right.cells[4][2].colour, 1);
    EXPECT_EQ(right.depth, 1);
    EXPECT_EQ(right.distance, 2);
    _ST_AUTO_NODE up;
    up.setData(right, 0, -1, 0, 0);  // column 0 turned down by one: the top takes row 0's block
    EXPECT_EQ(up.cells[4][0].colour, 2);
    EXPECT_EQ(up.cells[3][0].colour, 6);
    EXPECT_EQ(up.depth, 2);
    EXPECT_EQ(up.distance, 3);

    _ST_AUTO_NODE locked = nodeFrom({"xx111xx", "xxxxxxx", "xxxxxxx", "xxxxxxx", "xxxxxxx"});
    locked.setLockCol(3, 4, 1);
    EXPECT_TRUE(locked.rowLocked(4));
    EXPECT_TRUE(locked.columnLocked(2) && locked.columnLocked(3) && locked.columnLocked(4));
    EXPECT_FALSE(locked.columnLocked(1) || locked.columnLocked(5) || locked.rowLocked(3));
}

TEST(PuzzleAutoPlayLevel, DrawsFromTheRowAndFallsBackWithoutOne) {
    const std::array<int, 8> row = {7, 0, 10, 30, 60, 80, 95, 100};
    struct Case {
        long draw;
        int level;
    };
    for (const Case c : {Case{0, 1}, Case{9, 1}, Case{10, 2}, Case{59, 3}, Case{94, 5}, Case{95, 6}, Case{199, 6}}) {
        ScriptedRandom random({c.draw});
        PuzzleAutoPlay autoPlay;
        autoPlay.InitAutoPlay(&row, random);
        EXPECT_EQ(autoPlay.level(), c.level) << c.draw;
        EXPECT_EQ(random.draws(), 1);
    }
    // A missing level row: the default level, and no draw taken from the battle's generator.
    ScriptedRandom random({0});
    PuzzleAutoPlay autoPlay;
    autoPlay.setLevel(6);
    autoPlay.InitAutoPlay(nullptr, random);
    EXPECT_EQ(autoPlay.level(), PuzzleAutoPlay::kDefaultLevel);
    EXPECT_EQ(random.draws(), 0);
}

TEST(PuzzleAutoPlayOrder, WeighsElementsAndPlacesHealAndStrategy) {
    AutoPlayParty party;
    party.currentHeal = 60;
    party.totalHeal = 100;
    party.hpThreshold = 50;
    party.memberElements = {1, 1, 3, 0, 2};
    party.enemies = {{100, AutoFavouredEnemyElement(1)}, {0, 4}, {50, 2}};
    // 1: two members with favoured enemies alive (20); 2: its own element alive (6);
    // 3: neither (4); 4: no member (3).
    EXPECT_EQ(AutoColourOrder(party), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    party.memberElements = {4, 3};
    party.enemies.clear();
    // Equal weights keep element order.
    EXPECT_EQ(AutoColourOrder(party), (std::vector<int>{3, 4, 1, 2, 5, 6}));
    party.currentHeal = 49;  // 49 % is below 50 %
    EXPECT_EQ(AutoColourOrder(party), (std::vector<int>{5, 3, 4, 1, 2, 6}));
    party.totalHeal = 0;  // no total: never below the threshold
    EXPECT_EQ(AutoColourOrder(party).front(), 3);
}

TEST(PuzzleAutoPlayMinBlock, TakesTheClosestThreeAndKeepsTheRestBySum) {
    std::vector<AutoPosition> positions = {{0, 0}, {0, 1}, {4, 6}, {1, 0}, {4, 5}, {3, 6}};
    EXPECT_EQ(GetMinBlock(positions), (std::vector<AutoPosition>{{0, 0}, {0, 1}, {1, 0}}));
    EXPECT_EQ(positions, (std::vector<AutoPosition>{{4, 6}, {4, 5}, {3, 6}}));
    std::vector<AutoPosition> two = {{0, 0}, {4, 6}};
    EXPECT_TRUE(GetMinBlock(two).empty());
    EXPECT_EQ(two.size(), 2u);
}

TEST(PuzzleAutoPlayPlan, PlansTheOnlyRowMoveThatMakesARun) {
    // Colour 1 stands as a pair in column 3 and one block in row 3: only turning row 3 left by two
    // completes a run.
    const PuzzleGrid grid = gridFromRows({"xxxxxxx", "xxxxx1x", "xxx1xxx", "xxx1xxx", "xxxxxxx"});
    PuzzleAutoPlay autoPlay;
    autoPlay.setLevel(1);
    autoPlay.FindAutoPlay(grid, kFireFirst);
    ASSERT_EQ(autoPlay.plannedMoves().size(), 1u);
    EXPECT_EQ(autoPlay.plannedMoves().back(), (_ST_AUTO_PATH{5, 3, 3, 3}));
    EXPECT_GE(autoPlay.plannedRuns(), 1);
    EXPECT_TRUE(autoPlay.autoMove());
}

TEST(PuzzleAutoPlayPlan, NoColourWithThreeBlocksGivesAnEmptyPlan) {
    const PuzzleGrid grid = gridFromRows({"12.....", "34.....", "56.....", "12.....", "3456..."});
    PuzzleAutoPlay autoPlay;
    autoPlay.FindAutoPlay(grid, kFireFirst);
    EXPECT_TRUE(autoPlay.plannedMoves().empty());
    ASSERT_TRUE(autoPlay.autoMove());
    SimulatedTouch touch;
    EXPECT_FALSE(autoPlay.AutoPlay(1.0f / 60, touch));
    EXPECT_FALSE(autoPlay.autoMove());
}

TEST(PuzzleAutoPlayPlan, GathersThreeLoneBlocksIntoARun) {
    // Lone blocks of colour 1 in the columns either side of the pivot at (2, 3).
    const _ST_AUTO_NODE node = nodeFrom({"xx1xxxx", "xxxxxxx", "xxx1xxx", "xxxxxxx", "xxxx1xx"});
    PuzzleAutoPlay autoPlay;
    autoPlay.setLevel(6);
    std::vector<_ST_AUTO_NODE> children;
    autoPlay.GetAutoNodeSub(node, children, 0, 1, {4, 2}, {2, 3}, {0, 4});
    bool gathered = false;
    for (const _ST_AUTO_NODE& child : children) {
        if (child.path.size() == 2 && child.cells[2][2].colour == 1 && child.cells[2][3].colour == 1 &&
            child.cells[2][4].colour == 1) {
            gathered = true;
            EXPECT_EQ(child.cells[2][3].lock, 1);
        }
    }
    EXPECT_TRUE(gathered);
}

// Planned moves replayed through the board's own rotation lead to the board the planner scored,
// and each is a drag along one line.
TEST(PuzzleAutoPlayPlan, PlansReplayOnTheRealBoard) {
    EngineBattleRandom random(77);
    PuzzleBoard board(random);
    for (int round = 0; round < 40; ++round) {
        board.FillPuzzle();
        PuzzleAutoPlay autoPlay;
        autoPlay.setLevel(1 + round % 6);
        autoPlay.FindAutoPlay(board.grid(), kFireFirst);
        std::vector<_ST_AUTO_PATH> moves = autoPlay.plannedMoves();
        for (auto it = moves.rbegin(); it != moves.rend(); ++it) {
            EXPECT_TRUE((it->fromColumn == it->toColumn) != (it->fromRow == it->toRow));
            EXPECT_NE(board.MovePuzzleArray(it->fromRow, it->fromColumn, it->toRow, it->toColumn),
                      PuzzleMoveResult::Refused);
        }
        _ST_AUTO_NODE after;
        after.setData(board.grid());
        after.calculateScore();
        EXPECT_EQ(after.runs, autoPlay.plannedRuns()) << "round " << round;
        EXPECT_EQ(after.near, autoPlay.plannedNear()) << "round " << round;
    }
}

TEST(PuzzleAutoPlayDrag, TwoColumnMoveTakesHalfASecond) {
    const PuzzleGrid grid = gridFromRows({"xxxxxxx", "xxxxx1x", "xxx1xxx", "xxx1xxx", "xxxxxxx"});
    PuzzleAutoPlay autoPlay;
    autoPlay.setLevel(1);
    autoPlay.FindAutoPlay(grid, kFireFirst);
    SimulatedTouch touch;
    ASSERT_TRUE(autoPlay.AutoPlay(0.05f, touch));
    EXPECT_EQ(touch.phase, SimulatedTouch::Began);
    EXPECT_TRUE(touch.simulated);
    EXPECT_EQ(touch.id, 1);
    const BoardPoint start = PuzzleBlockCentre(3, 5);
    const BoardPoint end = PuzzleBlockCentre(3, 3);
    EXPECT_FLOAT_EQ(touch.point.x, start.x);
    EXPECT_FLOAT_EQ(touch.point.y, start.y);
    EXPECT_TRUE(autoPlay.dragging());
    float elapsed = 0.0f;
    float lastX = start.x;
    for (int frame = 0; frame < 100; ++frame) {
        ASSERT_TRUE(autoPlay.AutoPlay(0.05f, touch));
        elapsed += 0.05f;
        EXPECT_FLOAT_EQ(touch.point.y, start.y);
        if (touch.phase == SimulatedTouch::Ended) break;
        EXPECT_EQ(touch.phase, SimulatedTouch::Moved);
        EXPECT_LT(touch.point.x, lastX);  // leftwards
        lastX = touch.point.x;
    }
    EXPECT_EQ(touch.phase, SimulatedTouch::Ended);
    EXPECT_NEAR(elapsed, 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(touch.point.x, end.x);
    EXPECT_FALSE(autoPlay.dragging());
    EXPECT_FALSE(autoPlay.AutoPlay(0.05f, touch));  // the plan is used up
    EXPECT_FALSE(autoPlay.autoMove());
}

TEST(PuzzleAutoPlaySwitch, OnlyOutsideTutorialsWhenEnabledAndOnlyRealTouchesTurnItOff) {
    struct Case {
        bool on, tutorial, enabled, mode;
        bool value, onButton, offButton;
    };
    const Case cases[] = {
        {true, false, true, true, true, false, true},    {false, false, true, true, false, true, false},
        {true, true, true, true, false, true, false},    {true, false, false, true, false, false, false},
        {true, false, true, false, false, true, false},
    };
    for (const Case& c : cases) {
        PuzzleAutoPlay autoPlay;
        const AutoPlaySwitch look = autoPlay.SetAutoPlay(c.on, c.tutorial, c.enabled, c.mode);
        EXPECT_EQ(look.value, c.value);
        EXPECT_EQ(autoPlay.autoPlay(), c.value);
        EXPECT_EQ(look.onButtonShown, c.onButton);
        EXPECT_EQ(look.offButtonShown, c.offButton);
        EXPECT_EQ(look.markShown, c.value);
    }
    PuzzleAutoPlay autoPlay;
    autoPlay.SetAutoPlay(true, false, true, true);
    autoPlay.setLevel(1);
    autoPlay.FindAutoPlay(gridFromRows({"xxxxxxx", "xxxxx1x", "xxx1xxx", "xxx1xxx", "xxxxxxx"}), kFireFirst);
    EXPECT_FALSE(autoPlay.OnTouchBegan(true));
    EXPECT_TRUE(autoPlay.autoPlay());
    EXPECT_TRUE(autoPlay.OnTouchBegan(false));
    EXPECT_FALSE(autoPlay.autoPlay());
    EXPECT_TRUE(autoPlay.plannedMoves().empty());
    EXPECT_FALSE(autoPlay.autoMove());
}
