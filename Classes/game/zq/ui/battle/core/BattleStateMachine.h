#pragma once
// The battle's state machine: numbered states, each entered once (its step runs at once and
// answers the next state and the wait), stepped every frame (the wait counts down) and left.
//
// The states are stateless singletons shared by every battle; what one battle's machine knows of
// its current state (the next id its step returned) lives in the machine record, so two battles
// in one process (the simulator's bench, a test that compares a resumed battle with the one that
// saved it) can never see each other's next ids. The owner (BattleStateOwner) runs the steps.
//
// Ids 29 to 36 are the replay's (PvpReplayFlow); the battle never enters them. GL thread only.

enum TAG_E_BATTLE_STATE : int {
    E_BATTLE_STATE_NONE = 0,
    E_BATTLE_STATE_PREPARE_BATTLE = 1,
    E_BATTLE_STATE_PREPARE_STAGE1 = 2,
    E_BATTLE_STATE_STAGE1_SKILL = 3,
    E_BATTLE_STATE_EVENT_BUFF = 4,
    E_BATTLE_STATE_LEADER_SKILL = 5,
    E_BATTLE_STATE_WAIT_INPUT = 6,
    E_BATTLE_STATE_ACTIVATE_SKILL = 7,
    E_BATTLE_STATE_SECRETPLAN_SKILL = 8,
    E_BATTLE_STATE_MOVING_BLOCK = 9,
    E_BATTLE_STATE_FIND_SOLUTION = 10,
    E_BATTLE_STATE_DISPLAY_SQUARE_INDICATOR = 11,
    E_BATTLE_STATE_DISPLAY_INDICATOR = 12,
    E_BATTLE_STATE_DISPLAY_MULTI = 13,
    E_BATTLE_STATE_REMOVE_BLOCK = 14,
    E_BATTLE_STATE_REPLACE_SPECIALBLOCK = 15,
    E_BATTLE_STATE_APPLY_COMBO = 16,
    E_BATTLE_STATE_MYTEAM_ATTACK = 17,
    E_BATTLE_STATE_ENEMY_ACTIVATE_SKILL = 18,
    E_BATTLE_STATE_ENEMY_ATTACK = 19,
    E_BATTLE_STATE_UPDATE_TURN = 20,
    E_BATTLE_STATE_PREPARE_STAGE = 21,
    E_BATTLE_STATE_STAGE_SKILL = 22,
    E_BATTLE_STATE_RESULT_BATTLE = 23,
    E_BATTLE_STATE_RANKING_RESULT = 24,
    E_BATTLE_STATE_SEND_RESULT = 25,
    E_BATTLE_STATE_FAIL_BATTLE = 26,
    E_BATTLE_STATE_RETRY_POPUP = 27,
    E_BATTLE_STATE_PREPARE_PVP = 29,
    E_BATTLE_STATE_SKILL_LEADER = 30,
    E_BATTLE_STATE_PVP_PREPARE_STAGE = 31,
    E_BATTLE_STATE_PVP_ACTION = 32,
    E_BATTLE_STATE_WAIT_ACTION = 33,
    E_BATTLE_STATE_CLEAN = 34,
    E_BATTLE_STATE_RESULT_PVP = 35,
    E_BATTLE_STATE_PVP_CUT_IN = 36,
};

// What the states ask of the battle that owns the machine.
class BattleStateOwner {
 public:
    virtual ~BattleStateOwner() = default;
    // Runs the step method of state id (1 to 24, 26) and answers the next id; the step sets the
    // wait itself.
    virtual int RunStateStep(int id) = 0;
    // Subtracts dt from the wait and answers what is left.
    virtual float DecreaseWaitSecond(float dt) = 0;
    virtual void SetBattleState(int id) = 0;
    // Moves the battle to id (the owner's callback_StateMove).
    virtual void callback_StateMove(int id) = 0;
    // The end call of a state being left, after the battle state was recorded (state 1 resets the
    // stage index, 7 and 8 end the skill, ...); nothing for most states.
    virtual void EndState(int id) = 0;
    // State 6's extra entry work after its step (window-not-started flag, board uncovered), its
    // frame work (idle time, auto-play, move window) and its exit (flag cleared).
    virtual void EnterWaitInput() = 0;
    virtual void ExecuteWaitInput(float dt) = 0;
    virtual void ExitWaitInput() = 0;
};

class C_StateMachine;

// One state. Enter, Execute and Exit work on the machine they are given (its owner and its
// record of the next id).
class C_State {
 public:
    virtual ~C_State() = default;
    virtual int Id() const = 0;
    virtual void Enter(C_StateMachine& machine) = 0;
    virtual void Execute(C_StateMachine& machine, float dt) = 0;
    virtual void Exit(C_StateMachine& machine) = 0;
};

// The machine record: current state, previous state, owner, and for each state the next id its
// last entry recorded (0 before any entry and once a result or defeat state has moved on), kept
// per state as the shared state objects would keep it: a step that moves the machine on from
// inside its own entry cannot overwrite the next id of the state it moved to.
class C_StateMachine {
 public:
    explicit C_StateMachine(BattleStateOwner& owner) : owner_(owner) {}
    C_StateMachine(const C_StateMachine&) = delete;
    C_StateMachine& operator=(const C_StateMachine&) = delete;

    // A null state is ignored. Otherwise previous = current, the current one is left (when
    // there is one), the new one becomes current and is entered. Changing to the current state
    // leaves and re-enters it. A change made from inside an Enter completes before that Enter
    // goes on.
    void ChangeState(C_State* state);

    C_State* CurrentState() const { return current_; }
    C_State* PreviousState() const { return previous_; }
    int CurrentId() const { return current_ ? current_->Id() : 0; }
    BattleStateOwner& Owner() const { return owner_; }

    static constexpr int kIds = 37;
    // The next id the current state recorded (0 with no current state).
    int NextId() const { return NextIdOf(CurrentId()); }
    int NextIdOf(int id) const { return id > 0 && id < kIds ? nextIds_[id] : 0; }
    void SetNextIdOf(int id, int next) {
        if (id > 0 && id < kIds) nextIds_[id] = next;
    }

 private:
    BattleStateOwner& owner_;
    C_State* current_ = nullptr;
    C_State* previous_ = nullptr;
    int nextIds_[kIds] = {};
};

// The state singleton of an id (1 to 24 and 26); null for 25, 27 and every other id, which no
// state class stands for.
C_State* BattleStateForId(int id);
// The replay's state singleton of an id (29 to 36); null for every other id. Entering one runs
// the owner's step and records the next id; its Execute moves on once the wait has fallen below
// 0; state 33 then clears its next id, so the resting replay moves nowhere. 34 has no step.
C_State* PvpStateForId(int id);

// The states with their classes. Each GetInstance answers the one shared instance.
#define ZQ_BATTLE_STATE_CLASS(Name) \
    class Name final {              \
     public:                        \
        static C_State* GetInstance(); \
    };
ZQ_BATTLE_STATE_CLASS(C_ZQGameStatePrepareBattle)
ZQ_BATTLE_STATE_CLASS(C_ZQGameStatePrepareStage1)
ZQ_BATTLE_STATE_CLASS(C_ZQGameStateStage1Skill)
ZQ_BATTLE_STATE_CLASS(C_ZQGameStateEventBuff)
ZQ_BATTLE_STATE_CLASS(C_ZQGameStateLeaderSkill)
ZQ_BATTLE_STATE_CLASS(C_ZQGameStateWaitInput)
ZQ_BATTLE_STATE_CLASS(C_ZQGameStateActivateSkill)
ZQ_BATTLE_STATE_CLASS(C_ZQGameStateSecretPlanSkill)
ZQ_BATTLE_STATE_CLASS(C_ZQGameStateMovingBlock)
ZQ_BATTLE_STATE_CLASS(C_ZQGameStateFindSolution)
ZQ_BATTLE_STATE_CLASS(C_ZQGameStateDisplaySquareIndicator)
ZQ_BATTLE_STATE_CLASS(C_ZQGameStateDisplayIndicator)
ZQ_BATTLE_STATE_CLASS(C_ZQGameStateDisplayMulti)
ZQ_BATTLE_STATE_CLASS(C_ZQGameStateRemoveBlock)
ZQ_BATTLE_STATE_CLASS(C_ZQGameStateReplaceSpecialBlock)
ZQ_BATTLE_STATE_CLASS(C_ZQGameStateApplyCombo)
ZQ_BATTLE_STATE_CLASS(C_ZQGameStateMyTeamAttack)
ZQ_BATTLE_STATE_CLASS(C_ZQGameStateEnemyAtivateSkill)
ZQ_BATTLE_STATE_CLASS(C_ZQGameStateEnemyAttack)
ZQ_BATTLE_STATE_CLASS(C_ZQGameStateUpdateTurn)
ZQ_BATTLE_STATE_CLASS(C_ZQGameStatePrepareStage)
ZQ_BATTLE_STATE_CLASS(C_ZQGameStateStageSkill)
ZQ_BATTLE_STATE_CLASS(C_ZQGameStateResultBattle)
ZQ_BATTLE_STATE_CLASS(C_ZQGameStateRankingResult)
ZQ_BATTLE_STATE_CLASS(C_ZQGameStateFailBattle)
ZQ_BATTLE_STATE_CLASS(C_ZQPVPStatePreparePVP)
ZQ_BATTLE_STATE_CLASS(C_ZQPVPStateSkillLeader)
ZQ_BATTLE_STATE_CLASS(C_ZQPVPStatePrepareStage)
ZQ_BATTLE_STATE_CLASS(C_ZQPVPStatePVPAction)
ZQ_BATTLE_STATE_CLASS(C_ZQPVPStateWaitAction)
ZQ_BATTLE_STATE_CLASS(C_ZQPVPStateCleanPVP)
ZQ_BATTLE_STATE_CLASS(C_ZQPVPStateResultPVP)
ZQ_BATTLE_STATE_CLASS(C_ZQPVPStateCutIn)
#undef ZQ_BATTLE_STATE_CLASS
