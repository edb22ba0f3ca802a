// The idle hint's timing in the flow: shown only after more than four idle seconds in the input
// state, taken away by a drag until the move applies, given up for the idle spell on a board
// without a one-move run, and taken away when a recolour changes the hinted block.

#include <gtest/gtest.h>

#include "BattleFlowFixture.h"

namespace {

using namespace battletest;

constexpr float kFrame = 1.0f / 60.0f;

// Frames without a move while the battle waits for input; false when it left state 6.
bool idle(Battle& battle, int frames) {
    for (int i = 0; i < frames; ++i) {
        if (battle.flow.CurrentStateId() != E_BATTLE_STATE_WAIT_INPUT) return false;
        battle.flow.FrameMove(kFrame);
    }
    return true;
}

// A board where no two cells of one colour are ever a pair for the search (colour steps by one
// along a row and by two along a column, over six colours), so no one-move run exists.
void boardWithoutHint(BattleFlow& flow) {
    for (int r = 0; r < puzzle::kRows; ++r) {
        for (int c = 0; c < puzzle::kColumns; ++c) {
            _ST_PUZZLE_NODE& cell = flow.board().cell(r, c);
            cell.colour = (c + 2 * r) % 6 + 1;
            cell.kind = 0;
        }
    }
}

TEST(BattleIdleHint, ShowsAfterFourIdleSecondsAndADragTakesItAwayUntilTheNextIdleSpell) {
    Battle battle(smallSetup());
    battle.flow.InitView();
    ASSERT_TRUE(battle.runToState(E_BATTLE_STATE_WAIT_INPUT));
    const PuzzleHint expected = FindSolutionIndicator(battle.flow.board().grid());
    ASSERT_NE(expected.colour, 0) << "the sample board has a one-move run";

    ASSERT_TRUE(idle(battle, 239));
    EXPECT_TRUE(battle.presenter.hintsShown.empty()) << "not within four seconds";
    ASSERT_TRUE(idle(battle, 3));
    ASSERT_FALSE(battle.presenter.hintsShown.empty());
    EXPECT_EQ(battle.presenter.hintsShown.front(), expected);
    EXPECT_EQ(battle.flow.solutionHint(), expected);

    // The drag's first touch takes the hint away and stops the search until the move applies.
    const int hiddenBefore = battle.presenter.hintsHidden;
    const BoardPoint from = PuzzleBlockCentre(expected.fromRow, expected.fromColumn);
    ASSERT_TRUE(battle.flow.TouchBegan(from));
    EXPECT_EQ(battle.presenter.hintsHidden, hiddenBefore + 1);
    EXPECT_TRUE(battle.flow.hintDone());
    EXPECT_EQ(battle.flow.solutionHint().colour, 0);
    const std::size_t shown = battle.presenter.hintsShown.size();
    battle.flow.TouchMoved(from, from);
    battle.flow.TouchEnded(from);  // a touch that went nowhere still lands: the spell restarts
    EXPECT_FALSE(battle.flow.hintDone());
    EXPECT_FLOAT_EQ(battle.flow.idleTime(), 0.0f);
    ASSERT_TRUE(idle(battle, 239));
    EXPECT_EQ(battle.presenter.hintsShown.size(), shown) << "another four seconds before the next hint";
    ASSERT_TRUE(idle(battle, 3));
    EXPECT_GT(battle.presenter.hintsShown.size(), shown);

    // A real move: the window's end hides the hint again and the battle leaves the input state.
    ASSERT_TRUE(battle.flow.DragBlock(expected.fromRow, expected.fromColumn, expected.toRow, expected.toColumn));
    const int hiddenAtMove = battle.presenter.hintsHidden;
    ASSERT_TRUE(battle.runUntil([&] { return battle.flow.CurrentStateId() != E_BATTLE_STATE_WAIT_INPUT; }));
    EXPECT_GT(battle.presenter.hintsHidden, hiddenAtMove) << "the window's end";
}

TEST(BattleIdleHint, BoardWithoutAOneMoveRunGivesUpForTheIdleSpell) {
    Battle battle(smallSetup());
    battle.flow.InitView();
    ASSERT_TRUE(battle.runToState(E_BATTLE_STATE_WAIT_INPUT));
    boardWithoutHint(battle.flow);
    ASSERT_EQ(FindSolutionIndicator(battle.flow.board().grid()).colour, 0);
    ASSERT_TRUE(idle(battle, 242));
    EXPECT_TRUE(battle.flow.hintDone());
    EXPECT_LT(battle.flow.idleTime(), 1.0f) << "the idle time restarted when the search gave up";
    ASSERT_TRUE(idle(battle, 600));
    EXPECT_TRUE(battle.presenter.hintsShown.empty());
    EXPECT_GT(battle.flow.idleTime(), 9.0f) << "no second search in the same spell";
}

TEST(BattleIdleHint, RecolourOfTheHintedBlockTakesTheHintAwayButLetsTheSearchRunAgain) {
    Battle battle(smallSetup());
    battle.flow.InitView();
    ASSERT_TRUE(battle.runToState(E_BATTLE_STATE_WAIT_INPUT));
    ASSERT_TRUE(idle(battle, 242));
    ASSERT_FALSE(battle.presenter.hintsShown.empty());
    const PuzzleHint hint = battle.flow.solutionHint();
    const int other = hint.colour % 4 + 1;
    const int hidden = battle.presenter.hintsHidden;

    // A recolour that misses the hinted block leaves the hint; one that changes it hides it.
    const int untouched = hint.colour == 6 ? 5 : 6;
    battle.flow.ChangeBlock(0.0f, untouched, untouched == 6 ? 5 : 6, 0, 0);
    EXPECT_EQ(battle.presenter.hintsHidden, hidden);
    battle.flow.ChangeBlock(0.0f, hint.colour, other, 0, 0);
    EXPECT_EQ(battle.presenter.hintsHidden, hidden + 1);
    EXPECT_FALSE(battle.flow.hintDone());
    EXPECT_FLOAT_EQ(battle.flow.idleTime(), 0.0f);
}

}  // namespace
