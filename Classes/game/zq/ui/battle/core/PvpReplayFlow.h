#pragma once
// The replay of a server-decided PVP or guild-war fight, engine-free: the replay's states 29 to 36
// on the battle's state machine, each with its step (the ready effect, the bond and leader
// skills, the start of each round with the next-card rotation, the cut-ins and special actions,
// the fighters' actions, the result and the resting state), the frame driver and the skip.
//
// The outcome is the server's: the flow only decides what to show of the records and how long
// to wait, and writes back nothing but the HP of a round's two fighters. It reads the fight
// through PvpFightData and shows it through the presenter (BattlePvpPresenter's calls, the
// stage's sounds and music). The attack variants of middle records are looks only and come from
// the presentation's own stream, never from the battle generator.
//
// Bad data never crashes or hangs it: a round without an opener is skipped (its stored result
// still counts), an empty round or a side without cards ends as the records allow, and every
// motion is looked up through the presenter, which answers 0 for what is missing.
//
// GL thread only. The fight data, the presenter and the stream outlive the flow.

#include <cstddef>
#include <string>
#include <vector>

#include "game/zq/ui/battle/core/BattlePresenter.h"
#include "game/zq/ui/battle/core/BattleRandom.h"
#include "game/zq/ui/battle/core/BattleStateMachine.h"
#include "game/zq/ui/battle/core/PvpFightData.h"

// Action kinds by record id.
struct PvpAction {
    static constexpr int kOpener = 0;
    static constexpr int kEvasion = 6;
    static constexpr int kCritical = 7;
    static constexpr int kMyBond = 1001;
    static constexpr int kMyLeader = 1002;
    static constexpr int kEnemyBond = 1003;
    static constexpr int kEnemyLeader = 1004;
    static bool isCutIn(int id) { return (id >= 1 && id <= 5) || id == 9; }
    static bool isSpecial(int id) { return id >= 11 && id <= 999; }
    static bool isSelfEffect(int id) { return id == 1011 || id == 1021; }
    // A special action's motion file: the common file below 21, else its own file, an even id
    // sharing the file of the odd id below it.
    static std::string specialFile(int id);
    // The odd ids whose own motion files a fight needs (its special actions above 20), each
    // once, in ascending order.
    static std::vector<int> specialFileIds(const PvpFightData& fight);
};

class PvpReplayFlow final : public BattleStateOwner {
 public:
    PvpReplayFlow(PvpFightData& fight, BattlePresenter& presenter, BattleRandom& cosmetic);
    PvpReplayFlow(const PvpReplayFlow&) = delete;
    PvpReplayFlow& operator=(const PvpReplayFlow&) = delete;

    // Counts both sides' cards, starts the music and enters state 29.
    void Start();
    // One frame: the current state's Execute while its next id is not 0 and no skip stopped it.
    void FrameMove(float dt);
    // The skip: the machine stops where it is, every slot stops, every round counts as played
    // and the result shows at once (with the card that was fighting).
    void Skip();

    // BattleStateOwner: the steps of 29 to 36, the wait and callBackEndStateMove.
    int RunStateStep(int id) override;
    float DecreaseWaitSecond(float dt) override;
    void SetBattleState(int) override {}
    // Ids 29 to 36 change to that state; any other id does nothing.
    void callback_StateMove(int id) override;
    void EndState(int) override {}
    void EnterWaitInput() override {}
    void ExecuteWaitInput(float) override {}
    void ExitWaitInput() override {}
    void callBackEndStateMove(int id) { callback_StateMove(id); }
    void SetWaitState(float seconds) { wait_ = seconds; }

    int PREPARE_PVP();
    int SKILL_LEADER();
    int PREPARE_STAGE();
    int PVP_CUT_IN();
    int PVP_ACTION();
    int RESULT_PVP();
    int WAIT_ACTION();

    // What the flow holds, for the view, the simulator and the tests.
    const C_StateMachine& machine() const { return machine_; }
    float wait() const { return wait_; }
    int roundIndex() const { return round_; }
    int rounds() const { return rounds_; }
    int myCardsLeft() const { return myLeft_; }
    int enemyCardsLeft() const { return enemyLeft_; }
    int myCardTotal() const { return myTotal_; }
    int enemyCardTotal() const { return enemyTotal_; }
    int myHP() const { return myHP_; }
    int enemyHP() const { return enemyHP_; }
    // Rounds skipped because their records held no opener.
    int skippedRounds() const { return skipped_; }
    bool stopped() const { return stopped_; }
    // The records of the current round not yet played.
    std::size_t recordsLeft() const { return records_.size() - head_; }
    // The fighting slot of a side (1000 to 4000; 0 with no card left).
    int fightingSlot(bool mine) const;

 private:
    _ST_BATTLE_AVATAR fighter(bool mine) const;
    void loadRound(int round);
    const _ST_PVP_BATTLE_HISTORY* headRecord() const;
    // The loser of the round being played has one card less; the next round follows.
    int endRound();
    float skillEffect(const _ST_PVP_BATTLE_HISTORY& record, bool leader, float delay, bool paired);
    // Plays the first or second side's bond and leader pair at the head; adds its time to t.
    void skillPair(int bondId, int leaderId, float& t);
    float rotateCards(bool mine);
    float cutIn(const _ST_PVP_BATTLE_HISTORY& record);
    // One side's walk of PVP_ACTION over the working records: the parts' sequences, and the
    // longest of them answered.
    float actionWalk(bool mine, std::vector<PvpPartSequence>& parts);
    float motionLength(const std::string& name, int node);

    PvpFightData& fight_;
    BattlePresenter& presenter_;
    BattleRandom& cosmetic_;
    C_StateMachine machine_;
    float wait_ = 0.0f;
    int rounds_ = 0;
    int round_ = 0;
    int myLeft_ = 0;
    int enemyLeft_ = 0;
    int myTotal_ = 0;
    int enemyTotal_ = 0;
    int myHP_ = 0;
    int enemyHP_ = 0;
    int skipped_ = 0;
    bool stopped_ = false;
    // The working records: the round's records, played from head_ on (the list shrinks only
    // from its head, so nothing is copied per step).
    std::vector<_ST_PVP_BATTLE_HISTORY> records_;
    std::size_t head_ = 0;
};
