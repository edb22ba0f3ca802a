/*
 * Runs the numbered states of the battle and of the replay, using one shared object per id.
 * Entering a state runs the owner's step and stores the next id it answers in the machine; each
 * frame then counts the owner's wait down, and once it is below 0 the owner is asked to move to
 * that stored id. State 6 is the exception: its frames go to the owner's input handling and no
 * wait is counted. As the objects hold nothing but their id and kind, whatever changes during a
 * battle must stay in the machine or its owner.
 */
#include "game/zq/ui/battle/core/BattleStateMachine.h"

void C_StateMachine::ChangeState(C_State* state) {
    if (!state) return;
    previous_ = current_;
    if (current_) current_->Exit(*this);
    // Set before Enter, so a change made from inside that Enter finds the new state as the current
    // one and leaves it properly. When the outer Enter returns, current_ may therefore already be
    // another state.
    current_ = state;
    current_->Enter(*this);
}

namespace {

// How a state moves on once its wait has run out.
enum class StateKind {
    Step,       // to the recorded next id, every time the wait runs out
    WaitInput,  // never by itself: state 6 is left by input, skills or a re-entry from outside
    Final,      // once: to the next id, which is then cleared (the result and the defeat)
};

// A battle state whose kind decides what happens after entry. The battle state is recorded on
// leaving for the other kinds, but already on entry for state 6.
class BattleStepState final : public C_State {
 public:
    BattleStepState(int id, StateKind kind) : id_(id), kind_(kind) {}

    int Id() const override { return id_; }

    void Enter(C_StateMachine& machine) override {
        BattleStateOwner& owner = machine.Owner();
        // The answer is stored only after the step returns. If step 6 moves the machine to 7,
        // state 7 is entered and records its own next id first, and then the answer of 6 lands in
        // entry 6.
        machine.SetNextIdOf(id_, owner.RunStateStep(id_));
        if (kind_ == StateKind::WaitInput) {
            // Runs even when the step has already moved the machine on (auto-play's skill use):
            // the battle state then reads 6 until the state moved to records its own.
            owner.SetBattleState(machine.NextIdOf(id_));
            owner.EnterWaitInput();
        }
    }

    void Execute(C_StateMachine& machine, float dt) override {
        BattleStateOwner& owner = machine.Owner();
        if (kind_ == StateKind::WaitInput) {
            owner.ExecuteWaitInput(dt);
            return;
        }
        // Compared after subtracting: a wait of 0 moves on at the first frame with time in it.
        if (owner.DecreaseWaitSecond(dt) >= 0.0f) return;
        // Read before the callback, because the callback can change states and a re-entry of this
        // one would store a new next id.
        const int next = machine.NextIdOf(id_);
        if (kind_ == StateKind::Final) {
            owner.callback_StateMove(next);
            owner.SetBattleState(next);
            // Cleared last, since an Exit run by the callback still reads the stored id. If the
            // machine rests here afterwards, later frames pass 0 to the callback instead of
            // repeating the move.
            machine.SetNextIdOf(id_, 0);
            return;
        }
        owner.callback_StateMove(next);
    }

    void Exit(C_StateMachine& machine) override {
        BattleStateOwner& owner = machine.Owner();
        if (kind_ == StateKind::WaitInput) {
            owner.ExitWaitInput();
            return;
        }
        // Records the next id the step stored, not the state actually being moved to, so the two
        // differ when a change comes from elsewhere.
        owner.SetBattleState(machine.NextIdOf(id_));
        owner.EndState(id_);
    }

 private:
    int id_;
    StateKind kind_;
};

// The table is built on the first call and lasts for the whole program, so the pointers stay valid
// and can be compared. It is searched by id because 25 is absent and a plain index would be wrong
// for 26.
C_State* stateOf(int id) {
    static BattleStepState states[] = {
        {1, StateKind::Step},       {2, StateKind::Step},  {3, StateKind::Step},  {4, StateKind::Step},
        {5, StateKind::Step},       {6, StateKind::WaitInput}, {7, StateKind::Step},  {8, StateKind::Step},
        {9, StateKind::Step},       {10, StateKind::Step}, {11, StateKind::Step}, {12, StateKind::Step},
        {13, StateKind::Step},      {14, StateKind::Step}, {15, StateKind::Step}, {16, StateKind::Step},
        {17, StateKind::Step},      {18, StateKind::Step}, {19, StateKind::Step}, {20, StateKind::Step},
        {21, StateKind::Step},      {22, StateKind::Step}, {23, StateKind::Final}, {24, StateKind::Step},
        {26, StateKind::Final},
    };
    for (BattleStepState& state : states) {
        if (state.Id() == id) return &state;
    }
    return nullptr;
}

// A replay state: its step runs on entry; it moves on once the wait has fallen below 0.
class PvpStepState final : public C_State {
 public:
    explicit PvpStepState(int id) : id_(id) {}
    int Id() const override { return id_; }
    void Enter(C_StateMachine& machine) override { machine.SetNextIdOf(id_, machine.Owner().RunStateStep(id_)); }
    void Execute(C_StateMachine& machine, float dt) override {
        BattleStateOwner& owner = machine.Owner();
        if (owner.DecreaseWaitSecond(dt) >= 0.0f) return;
        owner.callback_StateMove(machine.NextIdOf(id_));
        // Only state 33 forgets its next id, and only after the move was asked for; the other
        // replay states keep theirs until their next entry.
        if (id_ == E_BATTLE_STATE_WAIT_ACTION) machine.SetNextIdOf(id_, 0);
    }
    // Unlike a battle state, a replay state neither records a battle state nor makes an end call
    // when left.
    void Exit(C_StateMachine&) override {}

 private:
    int id_;
};

C_State* pvpStateOf(int id) {
    static PvpStepState states[] = {PvpStepState(29), PvpStepState(30), PvpStepState(31), PvpStepState(32),
                                    PvpStepState(33), PvpStepState(34), PvpStepState(35), PvpStepState(36)};
    // The index relies on the table running from 29 to 36 in order without gaps: id 33 is entry 4.
    return id >= 29 && id <= 36 ? &states[id - 29] : nullptr;
}

}  // namespace

C_State* BattleStateForId(int id) {
    return stateOf(id);
}

C_State* PvpStateForId(int id) {
    return pvpStateOf(id);
}

// Gives each named class the same object that the lookup by id answers. An id used here must also
// be in the table of stateOf, or GetInstance answers null.
#define ZQ_BATTLE_STATE_INSTANCE(Name, id) \
    C_State* Name::GetInstance() { return stateOf(id); }
ZQ_BATTLE_STATE_INSTANCE(C_ZQGameStatePrepareBattle, 1)
ZQ_BATTLE_STATE_INSTANCE(C_ZQGameStatePrepareStage1, 2)
ZQ_BATTLE_STATE_INSTANCE(C_ZQGameStateStage1Skill, 3)
ZQ_BATTLE_STATE_INSTANCE(C_ZQGameStateEventBuff, 4)
ZQ_BATTLE_STATE_INSTANCE(C_ZQGameStateLeaderSkill, 5)
ZQ_BATTLE_STATE_INSTANCE(C_ZQGameStateWaitInput, 6)
ZQ_BATTLE_STATE_INSTANCE(C_ZQGameStateActivateSkill, 7)
ZQ_BATTLE_STATE_INSTANCE(C_ZQGameStateSecretPlanSkill, 8)
ZQ_BATTLE_STATE_INSTANCE(C_ZQGameStateMovingBlock, 9)
ZQ_BATTLE_STATE_INSTANCE(C_ZQGameStateFindSolution, 10)
ZQ_BATTLE_STATE_INSTANCE(C_ZQGameStateDisplaySquareIndicator, 11)
ZQ_BATTLE_STATE_INSTANCE(C_ZQGameStateDisplayIndicator, 12)
ZQ_BATTLE_STATE_INSTANCE(C_ZQGameStateDisplayMulti, 13)
ZQ_BATTLE_STATE_INSTANCE(C_ZQGameStateRemoveBlock, 14)
ZQ_BATTLE_STATE_INSTANCE(C_ZQGameStateReplaceSpecialBlock, 15)
ZQ_BATTLE_STATE_INSTANCE(C_ZQGameStateApplyCombo, 16)
ZQ_BATTLE_STATE_INSTANCE(C_ZQGameStateMyTeamAttack, 17)
ZQ_BATTLE_STATE_INSTANCE(C_ZQGameStateEnemyAtivateSkill, 18)
ZQ_BATTLE_STATE_INSTANCE(C_ZQGameStateEnemyAttack, 19)
ZQ_BATTLE_STATE_INSTANCE(C_ZQGameStateUpdateTurn, 20)
ZQ_BATTLE_STATE_INSTANCE(C_ZQGameStatePrepareStage, 21)
ZQ_BATTLE_STATE_INSTANCE(C_ZQGameStateStageSkill, 22)
ZQ_BATTLE_STATE_INSTANCE(C_ZQGameStateResultBattle, 23)
ZQ_BATTLE_STATE_INSTANCE(C_ZQGameStateRankingResult, 24)
ZQ_BATTLE_STATE_INSTANCE(C_ZQGameStateFailBattle, 26)
#define ZQ_PVP_STATE_INSTANCE(Name, id) \
    C_State* Name::GetInstance() { return pvpStateOf(id); }
ZQ_PVP_STATE_INSTANCE(C_ZQPVPStatePreparePVP, 29)
ZQ_PVP_STATE_INSTANCE(C_ZQPVPStateSkillLeader, 30)
ZQ_PVP_STATE_INSTANCE(C_ZQPVPStatePrepareStage, 31)
ZQ_PVP_STATE_INSTANCE(C_ZQPVPStatePVPAction, 32)
ZQ_PVP_STATE_INSTANCE(C_ZQPVPStateWaitAction, 33)
ZQ_PVP_STATE_INSTANCE(C_ZQPVPStateCleanPVP, 34)
ZQ_PVP_STATE_INSTANCE(C_ZQPVPStateResultPVP, 35)
ZQ_PVP_STATE_INSTANCE(C_ZQPVPStateCutIn, 36)
#undef ZQ_PVP_STATE_INSTANCE
#undef ZQ_BATTLE_STATE_INSTANCE
