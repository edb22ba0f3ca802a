/*
 * Drives the battle's state machine with a scripted owner in place of a real battle and checks the
 * order of the calls between them. Entering a state runs the owner's step, which sets a wait and
 * answers the next id; Execute counts the wait down and, when it has run out, asks the owner to
 * move on. The owner then calls ChangeState on the same machine, so a change can start inside a
 * frame or even inside another state's entry. Input and the two closing states, 23 and 26, follow
 * rules of their own.
 */
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/zq/ui/battle/core/BattleStateMachine.h"

namespace {

// An owner whose steps answer scripted next ids and waits, and which records every call.
class ScriptedOwner : public BattleStateOwner {
 public:
    // Takes a reference to the pointer, not its value, because the machine needs its owner first
    // and does not exist yet.
    explicit ScriptedOwner(C_StateMachine*& machine) : machine_(machine) {}

    std::map<int, int> next;
    std::map<int, float> waits;
    // A state whose step moves the machine itself to another state.
    std::map<int, int> movesFromStep;
    std::vector<std::string> calls;
    int battleState = 0;
    float wait = 0.0f;

    int RunStateStep(int id) override {
        calls.push_back("step " + std::to_string(id));
        // Set before any nested move, so a wait given by the inner state's step is not overwritten
        // when this one returns. An id with no scripted wait gets 0, and one with no next id
        // answers 0.
        wait = waits.count(id) ? waits[id] : 0.0f;
        if (movesFromStep.count(id)) callback_StateMove(movesFromStep[id]);
        return next.count(id) ? next[id] : 0;
    }
    float DecreaseWaitSecond(float dt) override {
        wait -= dt;
        return wait;
    }
    void SetBattleState(int id) override { battleState = id; }
    void callback_StateMove(int id) override {
        calls.push_back("move " + std::to_string(id));
        // An id without a state object is still recorded as a move but leaves the machine where it
        // is; the result and defeat test relies on this with 25 and 27.
        if (C_State* state = BattleStateForId(id)) machine_->ChangeState(state);
    }
    void EndState(int id) override { calls.push_back("end " + std::to_string(id)); }
    void EnterWaitInput() override { calls.push_back("enter 6"); }
    void ExecuteWaitInput(float) override { calls.push_back("frame 6"); }
    void ExitWaitInput() override { calls.push_back("exit 6"); }

 private:
    C_StateMachine*& machine_;
};

struct MachineFixture : ::testing::Test {
    // Declaration order matters: the owner binds to pointer and the machine is built on the owner.
    // SetUp then fills pointer before a test can trigger a move.
    C_StateMachine* pointer = nullptr;
    ScriptedOwner owner{pointer};
    C_StateMachine machine{owner};
    void SetUp() override { pointer = &machine; }
};

TEST_F(MachineFixture, StatesExistForTheStepIdsOnly) {
    // Runs past both ends and over the gap at 25, so a state added or lost at an edge is noticed.
    for (int id = -1; id <= 37; ++id) {
        const bool step = (id >= 1 && id <= 24) || id == 26;
        EXPECT_EQ(BattleStateForId(id) != nullptr, step) << id;
        if (step) {
            EXPECT_EQ(BattleStateForId(id)->Id(), id);
        }
    }
    EXPECT_EQ(C_ZQGameStateWaitInput::GetInstance(), BattleStateForId(6));
    EXPECT_EQ(C_ZQGameStateFailBattle::GetInstance(), BattleStateForId(26));
}

TEST_F(MachineFixture, NullStateIsIgnored) {
    machine.ChangeState(nullptr);
    EXPECT_EQ(machine.CurrentState(), nullptr);
    EXPECT_TRUE(owner.calls.empty());
}

TEST_F(MachineFixture, WaitOfZeroMovesOnAtTheFirstFrameWithTime) {
    owner.next[1] = 2;
    owner.next[2] = 3;
    machine.ChangeState(BattleStateForId(1));
    // The wait is already 0 here, so only the zero frame time holds the machine back.
    machine.CurrentState()->Execute(machine, 0.0f);
    EXPECT_EQ(machine.CurrentId(), 1) << "a frame without time moves nothing";
    machine.CurrentState()->Execute(machine, 1.0f / 60.0f);
    EXPECT_EQ(machine.CurrentId(), 2);
    EXPECT_EQ(owner.battleState, 2) << "leaving records the next id";
}

TEST_F(MachineFixture, WaitCountsDownAcrossFrames) {
    owner.next[9] = 10;
    // Three frames of 1/60 use 0.05 of the 0.06 seconds and leave 0.01; the fourth takes the wait
    // below zero and moves on.
    owner.waits[9] = 0.06f;
    machine.ChangeState(BattleStateForId(9));
    for (int frame = 0; frame < 3; ++frame) {
        machine.CurrentState()->Execute(machine, 1.0f / 60.0f);
        EXPECT_EQ(machine.CurrentId(), 9) << frame;
    }
    machine.CurrentState()->Execute(machine, 1.0f / 60.0f);
    EXPECT_EQ(machine.CurrentId(), 10);
}

TEST_F(MachineFixture, ExitRunsTheEndCallAfterRecordingTheState) {
    owner.next[20] = 21;
    machine.ChangeState(BattleStateForId(20));
    // Drops state 20's own entry step, so the first call left is the move that ends it.
    owner.calls.clear();
    machine.CurrentState()->Execute(machine, 0.1f);
    ASSERT_GE(owner.calls.size(), 3u);
    EXPECT_EQ(owner.calls[0], "move 21");
    EXPECT_EQ(owner.calls[1], "end 20");
    EXPECT_EQ(owner.calls[2], "step 21");
}

TEST_F(MachineFixture, ReenteringWaitInputRunsItsExitAndEntry) {
    owner.next[6] = 6;
    machine.ChangeState(BattleStateForId(6));
    owner.calls.clear();
    machine.ChangeState(BattleStateForId(6));
    // Changing to the current state is not skipped. There is no "move 6" because the test calls
    // ChangeState directly instead of going through the owner.
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"exit 6", "step 6", "enter 6"}));
    EXPECT_EQ(machine.PreviousState(), BattleStateForId(6));
}

TEST_F(MachineFixture, WaitInputNeverLeavesByItself) {
    owner.next[6] = 6;
    machine.ChangeState(BattleStateForId(6));
    // With no wait scripted, an ordinary state would leave at the first of these frames.
    for (int frame = 0; frame < 100; ++frame) machine.CurrentState()->Execute(machine, 1.0f);
    EXPECT_EQ(machine.CurrentId(), 6);
    EXPECT_EQ(owner.battleState, 6);
}

TEST_F(MachineFixture, StepThatMovesTheMachineKeepsTheInnerStatesNextId) {
    // State 6's step moves to 7 (auto-play's skill) and still answers 6.
    owner.next[6] = 6;
    owner.next[7] = 6;
    owner.waits[7] = 0.5f;
    owner.movesFromStep[6] = 7;
    // State 7 is entered while state 6's entry is still running. The outer entry finishes last,
    // which is why the recorded battle state is 6 although the machine stands in 7.
    machine.ChangeState(BattleStateForId(6));
    EXPECT_EQ(machine.CurrentId(), 7);
    EXPECT_EQ(machine.NextId(), 6) << "state 7's own next id";
    EXPECT_EQ(owner.battleState, 6) << "state 6's entry still records its id after the nested change";
}

TEST_F(MachineFixture, ResultAndDefeatMoveOnOnceThenIdle) {
    // Neither 25 nor 27 has a state object, so the move is reported and the machine stays put.
    for (const auto& [state, after] : std::vector<std::pair<int, int>>{{23, 25}, {26, 27}}) {
        owner.calls.clear();
        owner.next[state] = after;
        owner.waits[state] = 0.2f;
        machine.ChangeState(BattleStateForId(state));
        // The 0.2 second wait ends after about 12 frames, so 60 frames leave ample room for a
        // wrong second move to show.
        for (int frame = 0; frame < 60; ++frame) {
            if (machine.NextId() == 0) break;  // the frame driver runs no step then
            machine.CurrentState()->Execute(machine, 1.0f / 60.0f);
        }
        int moves = 0;
        for (const std::string& call : owner.calls) moves += call == "move " + std::to_string(after);
        EXPECT_EQ(moves, 1) << state;
        EXPECT_EQ(machine.CurrentId(), state) << "the machine stays in the state";
        EXPECT_EQ(machine.NextId(), 0);
        EXPECT_EQ(owner.battleState, after);
    }
}

}  // namespace
