/*
 * Drives BattleFlow frame by frame and compares the states it enters, as the presenter recorded
 * them, with the expected order: the opening 1 to 6, a turn from 10 to 20 and back to 6, a win
 * through 23 and 25, a defeat through 26 and 27. InitView has to come before the first frame.
 * After that runUntil both advances time and drags a block whenever input is awaited, so tests
 * about the move window or the frame length call FrameMove themselves. The host's counters show
 * whether a result or a retry was sent, and how often.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BattleFlowFixture.h"

namespace {

using battletest::Battle;
using battletest::enemy;
using battletest::smallSetup;
using battletest::stage;

// Limits n to the trace's length, so a trace that stopped early gives a shorter list and a failed
// comparison with both lists printed, not a read past the end.
std::vector<int> prefix(const std::vector<int>& states, std::size_t n) {
    return std::vector<int>(states.begin(), states.begin() + static_cast<long>(std::min(n, states.size())));
}

TEST(BattleFlow, FreshBattleSavesOnceBeforeItsFirstFrameAndRunsTheOpening) {
    Battle battle(smallSetup());
    battle.flow.InitView();
    // No frame has run yet, so this save comes from InitView itself.
    EXPECT_EQ(battle.host.saves.size(), 1u);
    EXPECT_EQ(battle.host.saves[0].state, 1);
    EXPECT_EQ(battle.flow.CurrentStateId(), 1);
    ASSERT_TRUE(battle.runToState(E_BATTLE_STATE_WAIT_INPUT));
    EXPECT_EQ(battle.presenter.states, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(battle.flow.turn(), 1);
    // The leader-skill step and the first entry to 6 are save points too.
    ASSERT_EQ(battle.host.saves.size(), 3u);
    EXPECT_EQ(battle.host.saves[1].state, 5);
    EXPECT_EQ(battle.host.saves[2].state, 6);
}

TEST(BattleFlow, TurnRunsThroughMatchingAttackAndEnemyPhase) {
    Battle battle(smallSetup());
    battle.flow.InitView();
    ASSERT_TRUE(battle.runToState(E_BATTLE_STATE_WAIT_INPUT));
    // Needs both conditions, because state 6 already holds when the call starts, in turn 1. The
    // drag that starts the turn is made by runUntil.
    ASSERT_TRUE(battle.runUntil([&] { return battle.flow.turn() == 2 && battle.flow.CurrentStateId() == 6; }));
    const std::vector<int>& s = battle.presenter.states;
    // Skips the six states of the opening, 1 to 6, and leaves what was entered from the first move
    // on.
    std::vector<int> turn(s.begin() + 6, s.end());
    ASSERT_GE(turn.size(), 4u);
    EXPECT_EQ(turn.front(), 10) << "the closed window starts matching";
    EXPECT_EQ(turn.back(), 6);
    // Whatever the board did, the turn ends with the party's attack, the enemies and the update.
    const std::vector<int> tail(turn.end() - 5, turn.end());
    EXPECT_EQ(tail, (std::vector<int>{17, 18, 19, 20, 6}));
}

// The drags come from hints on the board, so the seed decides the input as well as the draws, and
// one seed must repeat the whole battle.
TEST(BattleFlow, SameSeedAndInputGiveTheSameTraceAndAnotherSeedAnother) {
    auto play = [](long seed) {
        Battle battle(smallSetup(), seed);
        battle.flow.InitView();
        EXPECT_TRUE(battle.runToEnd());
        return std::make_pair(battle.presenter.states, battle.host.saves.back().digest);
    };
    EXPECT_EQ(play(7), play(7));
    // Compares only the digests, since two different battles can well pass through the same state
    // ids.
    EXPECT_NE(play(7).second, play(8).second);
}

TEST(BattleFlow, BattleEndsInAWinThatSendsTheResultOnce) {
    Battle battle(smallSetup());
    battle.flow.InitView();
    ASSERT_TRUE(battle.runToEnd());
    EXPECT_EQ(battle.host.results, 1);
    EXPECT_EQ(battle.presenter.states.back(), 25);
    EXPECT_EQ(battle.host.saves.back().state, 23) << "the result step is a save point";
    // Two more seconds of frames after the end: the flow has to stay in its last step with no next
    // state waiting.
    for (int frame = 0; frame < 120; ++frame) battle.flow.FrameMove(1.0f / 60.0f);
    EXPECT_EQ(battle.host.results, 1) << "later frames send nothing again";
    EXPECT_EQ(battle.flow.NextStateId(), 0);
}

TEST(BattleFlow, StrongEnemiesEndInADefeatThatOpensTheRetryOnce) {
    BattleSetup setup = smallSetup();
    // Replaced before the Battle is built from the setup. The enemy has 900000 HP where the usual
    // one has 900, and hits for 5000 on an interval of one turn, so the party falls long before it
    // could win.
    setup.stages[0] = stage(0, {enemy(1, 1, 900000, 5000, 1)});
    Battle battle(setup);
    battle.flow.InitView();
    ASSERT_TRUE(battle.runToEnd());
    EXPECT_EQ(battle.host.retries, 1);
    EXPECT_EQ(battle.host.results, 0);
    const std::vector<int>& s = battle.presenter.states;
    ASSERT_GE(s.size(), 3u);
    // The defeat leaves straight from 19, the enemies' step, without the turn update 20 that
    // follows it in an ordinary turn. The last save is made in 26, before 27 opens the retry.
    EXPECT_EQ((std::vector<int>(s.end() - 3, s.end())), (std::vector<int>{19, 26, 27}));
    EXPECT_EQ(battle.host.saves.back().state, 26);
}

TEST(BattleFlow, CallbackStateMoveOfTheDirectIds) {
    Battle battle(smallSetup());
    battle.flow.InitView();
    ASSERT_TRUE(battle.runToState(E_BATTLE_STATE_WAIT_INPUT));
    battle.flow.callback_StateMove(25);
    EXPECT_EQ(battle.host.results, 1);
    EXPECT_EQ(battle.flow.CurrentStateId(), 6) << "25 sends the result without a state change";
    battle.flow.callback_StateMove(27);
    EXPECT_EQ(battle.host.retries, 1);
    EXPECT_EQ(battle.flow.CurrentStateId(), 6) << "27 only opens the retry";
    // The number of entries is kept as well as the state: entering 6 again would leave
    // CurrentStateId unchanged but add to the trace.
    const std::size_t entered = battle.presenter.states.size();
    for (int id : {0, 28, 29, 36, -1, 1000}) battle.flow.callback_StateMove(id);
    EXPECT_EQ(battle.flow.CurrentStateId(), 6);
    EXPECT_EQ(battle.presenter.states.size(), entered) << "0, 28 and the replay's ids do nothing";
}

// One row of the table: a battle set up by zone and stage kinds, then altered by hand, with the
// arguments for CheckBattleResult and the state it should return.
struct ResultCase {
    const char* name;
    int zone;
    std::vector<int> kinds;  // one stage per kind
    int stageIndex;
    int livingAfter;  // enemies left alive (of two)
    int partyHP;      // -1: unchanged
    // The state the calling step would go to by itself. It is returned as it stands while an enemy
    // and the party both live.
    int next;
    // Makes a cleared stage go on to next and not to the turn update: with next 4 the answer is 4,
    // not 20. The ranking zone's 24 still comes first.
    bool keepNext;
    int expected;
};

// The rows also fix which rule wins. Cleared enemies are looked at before the party's HP, so a
// party at 0 with no enemy left gets 20, while the same party facing a living enemy gets 26. A
// first stage of kind 2 ends the battle with 23 though two more stages follow.
TEST(BattleFlow, CheckBattleResultTable) {
    const std::vector<ResultCase> cases = {
        {"living enemy, party alive: the step's next", 1, {0, 0}, 0, 1, -1, 6, false, 6},
        {"living enemy, party at 0: defeat even when 6 was next", 1, {0, 0}, 0, 1, 0, 6, false, 26},
        {"last enemy killed in state 3 keeps 4", 1, {0, 0}, 0, 0, -1, 4, true, 4},
        {"last enemy killed in state 5 goes to the turn update", 1, {0, 0}, 0, 0, -1, 6, false, 20},
        {"ranking zone always goes to its result", kRankingZone, {0, 0}, 0, 0, -1, 4, true, 24},
        {"last stage won", 1, {0, 0}, 1, 0, -1, 6, false, 23},
        {"stage 0 of 3 of kind 2 ends the battle", 1, {2, 0, 0}, 0, 0, -1, 6, false, 23},
        {"dead party with no enemy left still wins the stage", 1, {0, 0}, 0, 0, 0, 6, false, 20},
    };
    for (const ResultCase& c : cases) {
        BattleSetup setup = smallSetup();
        setup.zone = c.zone;
        setup.stages.clear();
        for (int kind : c.kinds) setup.stages.push_back(stage(kind, {enemy(1, 1, 900), enemy(2, 2, 900)}));
        Battle battle(setup);
        battle.flow.InitView();
        ASSERT_TRUE(battle.runToState(E_BATTLE_STATE_WAIT_INPUT)) << c.name;
        battle.flow.SetStageCount(c.stageIndex);
        // Kills the enemies from slot livingAfter up: 1 kills only slot 1, and 0 kills both.
        for (int slot = c.livingAfter; slot < 2; ++slot) battle.flow.skill().GetEnemyAttribute(slot)->HP = 0;
        if (c.partyHP >= 0) battle.flow.SetPartyHP(c.partyHP);
        float wait = 0.0f;
        EXPECT_EQ(battle.flow.CheckBattleResult(2, wait, c.next, c.keepNext), c.expected) << c.name;
        // The flag follows the enemies alone, so it is set even in the row where the party is at
        // 0.
        EXPECT_EQ(battle.flow.GetStageClear(), c.livingAfter == 0) << c.name;
    }
}

TEST(BattleFlow, StageWithEveryEnemyDeadOnArrival) {
    // Of another kind than 0 the battle is won at once, without a turn.
    BattleSetup boss = smallSetup();
    boss.stages[0] = stage(1, {enemy(1, 1, 900)});
    // Only HP is set to 0 and maxHP stays 900: the enemy is there, but already beaten.
    boss.stages[0].stage.enemies[0].HP = 0;
    Battle won(boss);
    won.flow.InitView();
    ASSERT_TRUE(won.runToEnd());
    // From 2 the battle goes straight to 23, so no input state is reached and no drag is needed.
    EXPECT_EQ(won.presenter.states, (std::vector<int>{1, 2, 23, 25}));
    EXPECT_EQ(won.host.results, 1);

    // Of kind 0 (or with no enemy at all) the stage is cleared and the next stage comes.
    for (bool empty : {false, true}) {
        BattleSetup plain = smallSetup();
        plain.stages[0] = stage(0, empty ? std::vector<_ST_BATTLE_ENEMY>{} : std::vector{enemy(1, 1, 900)});
        if (!empty) plain.stages[0].stage.enemies[0].HP = 0;
        Battle next(plain);
        next.flow.InitView();
        // State 6 alone isn't enough to stop on, since it could belong to stage 0. The stage index
        // shows that the flow has moved on.
        ASSERT_TRUE(next.runUntil([&] { return next.flow.stageIndex() == 1 && next.flow.CurrentStateId() == 6; }))
            << empty;
        EXPECT_EQ(prefix(next.presenter.states, 9), (std::vector<int>{1, 2, 3, 4, 5, 20, 21, 22, 6})) << empty;
    }
}

// The defeat is found in state 3, before the leader-skill step and the first input, so the steps
// for a turn never run without a member.
TEST(BattleFlow, EmptyPartyFallsAtOnceWithoutACrash) {
    BattleSetup setup = smallSetup();
    for (auto& slot : setup.party) slot.reset();
    Battle battle(setup);
    battle.flow.InitView();
    ASSERT_TRUE(battle.runToEnd());
    EXPECT_EQ(battle.host.retries, 1);
    EXPECT_EQ(battle.presenter.states, (std::vector<int>{1, 2, 3, 26, 27}));
}

TEST(BattleFlow, FramesOfNoNegativeNanOrHugeLengthAreSafe) {
    Battle battle(smallSetup());
    battle.flow.InitView();
    ASSERT_TRUE(battle.runToState(E_BATTLE_STATE_WAIT_INPUT));
    // The drag opens the window, whose remaining time then measures how much time each frame was
    // counted for.
    ASSERT_TRUE(battle.flow.DragBlock(0, 0, 0, 1));
    ASSERT_TRUE(battle.flow.MoveWindowOpen());
    for (float dt : {0.0f, -1.0f, -1e30f, std::numeric_limits<float>::quiet_NaN()}) {
        for (int i = 0; i < 10; ++i) battle.flow.FrameMove(dt);
        EXPECT_TRUE(battle.flow.MoveWindowOpen()) << dt;
        // This also catches a NaN that reached the timer, because NaN compares equal to nothing.
        EXPECT_FLOAT_EQ(battle.flow.MoveWindowRemaining(), 3.0f) << "no time passed for " << dt;
    }
    // A huge frame counts as one second: the three-second window needs three of them.
    battle.flow.FrameMove(std::numeric_limits<float>::infinity());
    battle.flow.FrameMove(1e30f);
    EXPECT_TRUE(battle.flow.MoveWindowOpen());
    battle.flow.FrameMove(1e30f);
    EXPECT_FALSE(battle.flow.MoveWindowOpen());
    EXPECT_EQ(battle.flow.CurrentStateId(), E_BATTLE_STATE_FIND_SOLUTION);
}

TEST(BattleFlow, MoveWindowOpensAtTheFirstDragAndTakesSeveralMoves) {
    Battle battle(smallSetup());
    battle.flow.InitView();
    ASSERT_TRUE(battle.runToState(E_BATTLE_STATE_WAIT_INPUT));
    // Ten seconds, more than three times the window's length. FrameMove is called directly because
    // runUntil would make a drag.
    for (int frame = 0; frame < 600; ++frame) battle.flow.FrameMove(1.0f / 60.0f);
    EXPECT_EQ(battle.flow.CurrentStateId(), 6) << "waiting before the first drag takes no window";
    // A copy and not a reference, since the drag shifts the row and another block would then stand
    // in this cell.
    const _ST_PUZZLE_NODE block = battle.flow.board().cell(2, 1);
    ASSERT_TRUE(battle.flow.DragBlock(2, 1, 2, 5));
    EXPECT_TRUE(battle.flow.MoveWindowOpen());
    EXPECT_EQ(battle.flow.board().cell(2, 5).colour, block.colour) << "the row turned right by 4";
    // One second passes, which leaves two of the three for the second move, this time along a
    // column.
    for (int frame = 0; frame < 60; ++frame) battle.flow.FrameMove(1.0f / 60.0f);
    const _ST_PUZZLE_NODE other = battle.flow.board().cell(0, 3);
    ASSERT_TRUE(battle.flow.DragBlock(0, 3, 3, 3));
    EXPECT_EQ(battle.flow.board().cell(3, 3).colour, other.colour) << "a second move in the same window";
    // 200 frames are about 3.3 seconds, enough for a whole window, and the limit makes a window
    // that never closes fail the test, not hang it.
    for (int frame = 0; frame < 200 && battle.flow.CurrentStateId() == 6; ++frame) {
        battle.flow.FrameMove(1.0f / 60.0f);
    }
    EXPECT_NE(battle.flow.CurrentStateId(), 6);
}

TEST(BattleFlow, TouchesAreRefusedOutsideTheInputState) {
    Battle battle(smallSetup());
    battle.flow.InitView();
    EXPECT_EQ(battle.flow.CurrentStateId(), 1);
    // A straight move on the board, so only the state can be the reason for the refusal.
    EXPECT_FALSE(battle.flow.DragBlock(2, 1, 2, 3));
    EXPECT_FALSE(battle.flow.MoveWindowOpen());
    ASSERT_TRUE(battle.runToState(E_BATTLE_STATE_WAIT_INPUT));
    EXPECT_FALSE(battle.flow.DragBlock(2, 1, 3, 3)) << "a move along neither a row nor a column";
    EXPECT_FALSE(battle.flow.DragBlock(2, 1, 2, 9)) << "a move off the board";
    // A refused drag must not start the three seconds, or the player would lose time without
    // having moved anything.
    EXPECT_FALSE(battle.flow.MoveWindowOpen());
}

}  // namespace

namespace {

// A skill that changes one colour's limit (or its special blocks' limit) leaves every other limit
// as it was; an index outside the colours changes nothing.
TEST(BattleFlow, SettingOneBlockLimitKeepsTheOthers) {
    // The limits exist as soon as the battle is built, so neither InitView nor a frame is needed.
    Battle b(smallSetup());
    std::vector<int> limits, specials;
    for (int i = 0; i < puzzle::kColours; ++i) {
        limits.push_back(b.flow.blockLimit(i));
        specials.push_back(b.flow.specialBlockLimit(i));
    }
    b.flow.setBlockLimit(1, limits[1] + 3);
    b.flow.setSpecialBlockLimit(2, specials[2] + 2);
    // -1 and kColours are the indices just outside the valid 0 to kColours - 1. If one were
    // wrapped or clamped onto a colour, its 99 would show up in the comparison below.
    b.flow.setBlockLimit(-1, 99);
    b.flow.setSpecialBlockLimit(puzzle::kColours, 99);
    limits[1] += 3;
    specials[2] += 2;
    for (int i = 0; i < puzzle::kColours; ++i) {
        EXPECT_EQ(b.flow.blockLimit(i), limits[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(b.flow.specialBlockLimit(i), specials[static_cast<std::size_t>(i)]) << i;
    }
}

}  // namespace
