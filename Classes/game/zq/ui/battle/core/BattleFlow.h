#pragma once
// The puzzle battle's flow, engine-free: the state machine with the step of every state (the
// start, the player's phase, the board's matching and cascade, the party's attack, the enemies'
// phase, the turn update, the stage changes, the win and the defeat), the frame driver, the
// move window and drag input on board units, and the snapshot of the whole battle with its
// resume. The battle layer owns one and forwards to it; the simulator runs one headless.
//
// It talks to the outside through two interfaces: the presenter (everything shown, each call
// answering how long it takes; the flow waits that long) and the host (save points, the result
// report, the retry popup, the skill counters kept process-wide). Draws come from the battle
// generator only. A battle is a pure function of its set-up, its seed and its input: the same
// inputs give the same steps.
//
// GL thread only. The presenter, the host and the generator outlive the flow.

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <json/value.h>

#include "game/zq/BattleMemorySource.h"
#include "game/zq/data/BattleSnapshot.h"
#include "game/zq/data/ZQUserRankingData.h"
#include "game/zq/ui/battle/core/BattleCombat.h"
#include "game/zq/ui/battle/core/BattlePresenter.h"
#include "game/zq/ui/battle/core/BattleSetup.h"
#include "game/zq/ui/battle/core/BattleSkillChecks.h"
#include "game/zq/ui/battle/core/BattleStateMachine.h"
#include "game/zq/ui/battle/core/BuffIconSlots.h"
#include "game/zq/ui/battle/core/MultiClearStep.h"
#include "game/zq/ui/battle/core/PuzzleAutoPlay.h"
#include "game/zq/ui/battle/core/PuzzleBoard.h"
#include "game/zq/ui/battle/core/PuzzleCascade.h"
#include "game/zq/ui/battle/core/PuzzleGeometry.h"
#include "game/zq/ui/battle/core/PuzzleHint.h"
#include "game/zq/ui/battle/core/PuzzleTutorial.h"
#include "game/zq/ui/battle/core/SkillBattleHost.h"
#include "game/zq/ui/battle/core/ZQBattleSkill.h"

class BattleFlow;

// What the flow asks of the world around the battle.
class BattleFlowHost {
 public:
    virtual ~BattleFlowHost() = default;
    // A save point: the memory snapshot first (the flow's SaveMemoryPuzzle, SaveMemorySkillBuff
    // and collectBattleMemory), then the file. The flow has finished the step's changes.
    virtual void SaveBattlePoint(BattleFlow& flow) = 0;
    // The won battle's report (state 25) and the continue popup (state 27).
    virtual void callback_ResultBattle() = 0;
    virtual void ShowRetryPopup() = 0;
    // The process-wide instance counters of activated skills and functions.
    virtual int& skillUniqueCounter() = 0;
    virtual int& funcUniqueCounter() = 0;
    // The record the ranking zone's score is counted in: the game's, so that the report sends what
    // the battle scored. Null (the default): the flow counts in a record of its own. It must
    // outlive the flow.
    virtual ZQUserRankingData* rankingScore() { return nullptr; }
    // Seen cards: marks the card of an enemy (its status record id) as seen and answers whether
    // it had never been seen before; the marks are kept by saveSeenCards. By default every
    // enemy counts as seen.
    virtual bool noteEnemySeen(int) { return false; }
    virtual void saveSeenCards() {}
};

// How a resume went.
struct BattleResume {
    bool ok = false;
    std::string reason;
    // The state the battle was entered in (1, 21 or 25).
    int enteredState = 0;
};

class BattleFlow final : public BattleStateOwner, public SkillBattleHost, public CombatHost {
 public:
    static constexpr int kSlots = 5;
    // Frames longer than this are taken as this long, so one stalled frame cannot run the move
    // window or a wait out in a single step beyond what a second of play would.
    static constexpr float kMaxFrameSeconds = 1.0f;

    BattleFlow(const BattleSetup& setup, BattleRandom& random, BattlePresenter& presenter, BattleFlowHost& host);
    ~BattleFlow() override;
    BattleFlow(const BattleFlow&) = delete;
    BattleFlow& operator=(const BattleFlow&) = delete;

    // A fresh battle: the set-up, the first save point (outside the tutorial zone), state 1.
    void InitView();
    // A resumed battle from a decoded running snapshot: everything restored, then state 1 (a
    // snapshot of state 1), 25 (the result was due: it is sent again) or 21.
    BattleResume Resume(const Json::Value& running);
    // Resume in two halves: everything restored (nothing entered yet, so the restored battle can
    // be looked at), then the state the restore chose entered.
    BattleResume Restore(const Json::Value& running);

    // The frame driver: the stage clock, then the current state's frame step. A negative or NaN
    // dt counts as 0, one above kMaxFrameSeconds as that.
    void FrameMove(float dt);

    // ---- The machine.
    void callback_StateMove(int id) override;
    int CheckBattleResult(int enemiesBefore, float& wait, int next, bool keepNext);
    int CurrentStateId() const { return machine_.CurrentId(); }
    int NextStateId() const { return machine_.NextId(); }
    int GetCurrentBattleState() const { return battleState_; }
    void SetWaitState(float seconds) { wait_ = seconds; }
    float WaitSeconds() const { return wait_; }
    int GetCurEnemyCount() const;
    bool IsStageClear() const { return GetCurEnemyCount() == 0; }
    bool GetStageClear() const { return stageCleared_; }
    int GetStageCount() const { return stageIndex_; }
    void SetStageCount(int index) { stageIndex_ = index; }
    bool ResultSent() const { return resultSent_; }
    bool RetryShown() const { return retryShown_; }

    // ---- Continue after a defeat (BattleContinue.cpp). Both are for the continue popup's
    // answers, while the defeat left no state running; anything else is refused (false).
    // The party's full HP: the sum of the maximum HP of the members present (element above 0).
    int FullPartyHP() const;
    // A continue the server granted: the battle music again, the party at full HP (the counter
    // running up with sound 9), the skills' lasting effects applied, a save point holding the
    // restored HP, the stage clock of the ranking zone running, every living enemy's exhausted
    // skill and attack countdowns (below 1) refilled and redrawn, the buff icons redrawn; then
    // the turn update (state 20). While it lasts into the next stage a filling skill gauge plays
    // no ready effect.
    bool ContinueBattle();
    // The continue of a zone that charges nothing: music and full HP only, straight to waiting
    // for input (state 6); no save point, no countdown changes.
    bool FreeContinue();
    bool NoReadyEffect() const { return noReadyEffect_; }
    bool StageTimerRunning() const { return stageTimerRunning_; }
    bool RankingZone() const { return rankingZone_; }
    // The ranking zone's score as the battle counted it (the host's record, or the flow's own),
    // and its total.
    const ZQUserRankingData& rankingScore() const { return *ranking_; }
    int RankingTotal() const { return ranking_->SumRankingData(); }
    float stageTime() const { return stageTime_; }

    // ---- Input (board units). A touch is refused (false) unless the battle waits for input and
    // no lock is set. simulated marks auto-play's own touches: they leave auto-play on.
    bool TouchBegan(BoardPoint point, bool simulated = false);
    void TouchMoved(BoardPoint point, BoardPoint previous);
    void TouchEnded(BoardPoint point);
    // One whole drag of the block at (row, column) to (toRow, toColumn) along its row or column,
    // as a finger would make it; false when it was refused or moved nothing.
    bool DragBlock(int row, int column, int toRow, int toColumn, bool simulated = false);
    bool MoveWindowOpen() const { return windowRemaining_ > 0.0f; }
    // The drag in progress, for the view: whether a finger is down, the touched cell (none when
    // the touch found no block), the axis decided (E_MOVETYPE_NONE within 15 units), where the
    // drag began and where the finger is, in board units.
    bool dragging() const { return !idle_; }
    BoardCell dragCell() const { return dragCell_; }
    int dragAxis() const { return dragAxis_; }
    BoardPoint dragStart() const { return dragStart_; }
    BoardPoint dragPoint() const { return dragPoint_; }
    float MoveWindowRemaining() const { return windowRemaining_; }
    void TimeOutPuzzleMovingTimeInput();
    // The idle hint. After more than kIdleHintSeconds in state 6 with no move, on a normal board,
    // with no lock, each frame searches the board for a one-move run and shows it; a board with
    // none gives up until the next applied move. A drag, the window's end and a skill hide it
    // (and stop the search until the next move); a recolour of the hinted block hides it.
    static constexpr float kIdleHintSeconds = 4.0f;
    // Stores hint as the layer's hint and shows it (the tutorial's fixed hints come here too).
    void ShowSolutionIndicator(const PuzzleHint& hint);
    // Takes the hint away; done marks the idle spell's search as finished. Idle time restarts.
    void HideSolutionIndicator(bool done);
    const PuzzleHint& solutionHint() const { return hint_; }
    bool hintDone() const { return hintDone_; }
    float idleTime() const { return idleTime_; }
    // No tutorial battle, or the first tutorial map once its script left the board free.
    bool normalBoard() const;
    // A tap on the enemy in slot while the battle waits for input with no lock: the enemy becomes
    // the target, or, when it already was, every choice is cleared; the marks are redrawn. A
    // tutorial battle takes only the first enemy on map 50003 at step 0, which also moves its
    // script on. False when refused.
    bool TargetEnemy(int slot);
    // Whether a long touch on an enemy may open its information popup (the same conditions).
    bool EnemyInfoAllowed() const;
    // Whether a tap on a portrait (party slots 0 to 4, the strategy-card view 6) may open its
    // information now: only while the battle waits for a move with no move window running and the
    // input free; in a tutorial battle only the strategy card at map 50004's step 2.
    bool PortraitInfoAllowed(int index) const;
    // Switches auto-play on or off (never on in a tutorial battle).
    void SetAutoPlay(bool on);
    bool AutoPlayOn() const { return config_.autoPlayMode && config_.autoPlayUser; }
    // Whether a function of a skill about to be used would stack with a like one in force: a
    // function of the party's activated table of this kind (not of skill kind 5 or 7) sharing a
    // target with it and with a first amount of the same sign, or a lasting effect of this kind
    // with such an amount on one of its targets (its enemies when toEnemies, else its members).
    bool HaveSameSkillGroup(_ST_SKILL_FUNC& function, int kind, bool toEnemies, float amount);
    // Whether a living enemy carries a lasting effect of this function kind (not of skill kind 5
    // or 7).
    bool HaveSameSkill_Func(int kind) const;
    // The auto-play step of state 6: the turn's plan carried out as simulated touches, one step a
    // frame. When the plan is used up (or was empty) before any move opened the window, the idle
    // hint's move (else row 0 by one) is dragged the same way, so a battle under auto-play never
    // stands waiting for a touch.
    void AutoPlay(float dt);
    const PuzzleAutoPlay& planner() const { return planner_; }

    // The battle dialog's buttons (every press plays the button sound first): 3115 auto-play on,
    // re-entering the input state at once outside a tutorial battle so that it plays this turn;
    // 3116 auto-play off; 51104 the quit popup; 51105 the skill info popup while the battle waits
    // for input with no lock. Any other tag does nothing more.
    static constexpr int kButtonAutoPlayOn = 3115;
    static constexpr int kButtonAutoPlayOff = 3116;
    static constexpr int kButtonQuit = 51104;
    static constexpr int kButtonSkillInfo = 51105;
    void menu_Callback(int tag);

    // ---- The tutorial battles (maps 50001 to 50004 of the tutorial zone). While the tutorial
    // battle flag is set (and, on map 50001, up to step 3) drags are restricted: only the
    // permitted move's row or column moves, the drag ends by itself once the block stands where
    // the script asks, a drag released elsewhere puts the whole board back, and the moves of
    // steps that wait for a skill, a target or a strategy card are refused. The script's popups,
    // hints, arrows and boxes run through the presenter; its next buttons come back here.
    bool tutorialBattle() const { return tutorialBattle_; }
    int tutorialStep() const { return tutorialStep_; }
    const tutorial::PermittedMove& permittedMove() const { return permitted_; }
    // The next button of the top speech popup (its tag without the thousands), 0 when no popup
    // with a next button is open.
    int TutorialNextButton() const;
    // Whether a scripted wait runs (the pause after the skill, the strategy box's fades).
    bool TutorialTimerRunning() const { return tutorialTimerAction_ != 0; }
    // Lays out a board of plain blocks of the given colours and sets the tutorial battle flag.
    void SetupTutorialPuzzle(const tutorial::FixedBoard& colours);
    void EnableMovingPuzzleBlock(int fromRow, int fromColumn, int toRow, int toColumn);
    // The speech popup's next button (the pressed tag; the thousands are dropped).
    void callback_TutorialPopup(int tag);
    // Map 50004: the strategy box has faded; the waiting popup's parts and its next button 108.
    void callback_TutorialNext();
    // Map 50002: the pause after the skill is over; step 3 opens.
    void callback_TutorialSkill();
    // What the script waits for from the rest of the battle: the skill used on map 50002 at step
    // 1, the enemy chosen as target on map 50003 at step 0, the strategy card used on map 50004
    // at step 2. Any other time they do nothing.
    void TutorialSkillUsed();
    void TutorialTargetChosen();
    void TutorialStrategyCardUsed();

    // ---- Skills fired by hand (BattleFlowSkills.cpp).
    // What a touch on a member's skill button comes to.
    enum class SkillButton { Refused, AlreadyOpen, RefusedWithMessage, Opened };
    // The skill button of team slot: refused while a move runs, outside state 6 or under the
    // input lock, in a tutorial battle (on the skill tutorial's map at step 1, every slot but 1),
    // for a locked member or one whose skill has no definition; refused with a message when the
    // skill checks say so (check tells why); already open while the skill popup is; else the
    // skill request is opened for slot.
    SkillButton TouchSkillButton(int slot, SkillCheck& check);
    bool SkillRequestOpen() const { return skillRequest_; }
    int SkillRequestSlot() const { return skillRequestSlot_; }
    // The skill popup's cancel: the request closed, its slot -1.
    void CancelSkillRequest();
    // The skill popup's use: the member's gauge reloaded and redrawn and, when it has an active
    // skill, state 7 fires it (the skill tutorial moves to step 2). The request is closed either
    // way. False when nothing was fired.
    bool UseSkillRequest();
    // The skill checks of a strategy card's skill (owned by no member).
    SkillCheck CheckSecretPlanSkill(const _ST_SKILL& skill);
    // State 8 fires the card (consumed on the server already, or played in a tutorial).
    void PlaySecretPlanCard(const SecretPlanCardRecord& card);
    // A card whose use was accepted is paid: one of it fewer in the strategy-card list, its Cost
    // taken from the points (the apply-more points count towards it). Answers the points left;
    // PlaySecretPlanCard then fires it.
    int PaySecretPlanCard(const SecretPlanCardRecord& card);
    // The board's cover, as the skill requests need it.
    void EnablePuzzle(bool enabled) { presenter_.EnablePuzzle(enabled, 0.0f); }
    void setTutorialStep(int step) { tutorialStep_ = step; }
    void setInputLock(bool on) { inputLock_ = on; }

    // ---- Snapshot.
    // What GameContext::SaveMemoryScene writes itself (BattleSnapshot::writeMemory).
    BattleMemory collectBattleMemory() const;
    // The board (156) and the skill state (101 to 108, 110) under their codes.
    void SaveMemoryPuzzle(Json::Value& root) const;
    void SaveMemorySkillBuff(Json::Value& root) const;
    // The whole running snapshot of the battle as it stands.
    Json::Value Snapshot();
    // A hash of the whole snapshot (16 hex digits): equal for equal battles.
    std::string Digest();

    // ---- Read access for tests, tools and the view.
    const PuzzleBoard& board() const { return board_; }
    PuzzleBoard& board() { return board_; }
    ZQBattleSkill& skill() { return skill_; }
    const ZQBattleSkill& skill() const { return skill_; }
    BattleCombat& combat() { return combat_; }
    int partyHP() const { return partyHP_; }
    void SetPartyHP(int hp) { partyHP_ = hp; }
    int turn() const override { return turn_; }
    int stageIndex() const override { return stageIndex_; }
    // The stage the battle data keeps as current: the stage index, except that clearing the last
    // stage moves the index past it and the record stays on it.
    int CurrentStageRecord() const { return std::clamp(stageIndex_, 0, std::max(0, setup_.stageCount() - 1)); }
    int stageTurn() const override { return stageTurn_; }
    const BattleSetup& setup() const { return setup_; }
    // The battle's own copy of the six daily-mission counters (0 triple, 1 quad and 2 five-or-more
    // clears at once; 3, 4 and 5 moves of at least 3, 4 and 5 combos). The layer copies the
    // process-wide counters in when the battle is built and back when it is left; each count
    // saturates at the int range.
    const std::array<std::int32_t, 6>& dailyMissions() const { return dailyMissions_; }
    void setDailyMissions(const std::array<std::int32_t, 6>& counters) { dailyMissions_ = counters; }
    bool inputLocked() const { return inputLock_; }
    // Not 0 while a stage is entered with its entry presentation (0 when resuming into a stage).
    int stageBannerCounter() const { return stageBanner_; }

    // ---- BattleStateOwner.
    int RunStateStep(int id) override;
    float DecreaseWaitSecond(float dt) override;
    void SetBattleState(int id) override { battleState_ = id; }
    void EndState(int id) override;
    void EnterWaitInput() override;
    void ExecuteWaitInput(float dt) override;
    void ExitWaitInput() override;

    // ---- The steps; each answers the next state and sets the wait.
    int PREPARE_BATTLE();
    int PREPARE_STAGE1();
    int STAGE1_SKILL();
    int EVENT_BUFF();
    int LEADER_SKILL();
    int WAIT_INPUT();
    int ACTIVATE_SKILL();
    int SECRETPLAN_SKILL();
    int MOVING_BLOCK();
    int FIND_SOLUTION();
    int DISPLAY_SQUARE_INDICATOR();
    int DISPLAY_INDICATOR();
    int DISPLAY_MULTI();
    int REMOVE_BLOCK();
    int REPLACE_SPECIALBLOCK();
    int APPLY_COMBO();
    int MYTEAM_ATTACK();
    int ENEMY_ACTIVATE_SKILL();
    int ENEMY_ATTACK();
    int UPDATE_TURN();
    int PREPARE_STAGE();
    int STAGE_SKILL();
    int RESULT_BATTLE();
    int RANKING_RESULT();
    int FAIL_BATTLE();

    // ---- BattleSkillQuery / SkillBattleHost / CombatHost.
    BattleRandom& battleRandom() override { return random_; }
    std::optional<SkillMemberRecord> teamMemberRecord(int slot) const override;
    std::optional<SkillMemberRecord> stageEnemyRecord(int slot) const override;
    SkillTexts skillTexts(SkillNameSource, int) const override { return {}; }
    int attackEnemySlot(int teamSlot) const override;
    int advantagedHitCount() const override { return combat_.advantagedHits; }
    std::vector<int>& allAttackColours() override { return allAttack_; }
    int teamHealPoints() const override { return partyHP_; }
    int blockCount(int colour) const override;
    int specialBlockCount(int kind) const override;
    int clearBlockCount(int colour) const override;
    int comboCount() const override { return board_.comboCount; }
    int multiComboCount() const override { return board_.largestClusterCount(); }
    int attackPointSum(int slot) const override;
    int longestRun(int index) const override;
    int strategyPoints() const override { return strategy_; }
    int strategyAddMore() const override { return strategyAdd_; }
    int strategyApplyMore() const override { return strategyApply_; }
    void removeIconTag(int iconTag) override { icons_.RemoveIconTag(iconTag); }

    bool checkTrigger() const override { return config_.checkTrigger; }
    void setTeamHealPoints(int value) override { partyHP_ = value; }
    void setStrategyPoints(int value) override { strategy_ = value; }
    void setStrategyAddMore(int value) override { strategyAdd_ = value; }
    void setStrategyApplyMore(int value) override { strategyApply_ = value; }
    int blockLimit(int index) const override;
    int specialBlockLimit(int index) const override;
    void setBlockLimit(int index, int value) override;
    void setSpecialBlockLimit(int index, int value) override;
    void SetMutilClearRate(float rate) override { board_.SetMutilClearRate(rate); }
    void addMoveWindow(float seconds) override;
    int stageSummonId(int) const override { return 0; }
    BuffIconSlots& buffIcons() override { return icons_; }
    void CreateBuff() override;
    float PlayEffect_Sequence(float delay, int number) override { return presenter_.PlayEffect_Sequence(delay, number); }
    // Plays a fired skill function by function (nothing while the party has no HP), and one
    // function: its targets chosen, its sequence effect, the skill engine carrying it out, its
    // effect on the targets, the enemies it killed handed to their death (1.5 s, +1 for the boss
    // of a boss stage, +1 for a drop) and out of the targeting, then its icon. Each answers the
    // time it adds after delay.
    float ShowSkillEffect(_ST_SKILL& skill, float delay);
    float ShowSkillFuncEffect(_ST_SKILL_FUNC& function, float delay);
    // The function kind that destroys its owner (its end is shown by the destruction itself).
    static constexpr int kSelfDestructFunction = 132;
    float PlayEffect_7(float delay, int number) override { return presenter_.PlayEffect_7(delay, number); }
    float RunTeamHPCounter(int from, int to, float delay) override { return presenter_.RunTeamHPCounter(from, to, delay); }
    void SetTeamHPCounter(int teamMax, int hp) override { presenter_.SetTeamHPCounter(teamMax, hp); }
    float RunEnemyHPGauge(int slot, int from, int to, float delay) override {
        return presenter_.RunEnemyHPGauge(slot, from, to, delay);
    }
    float ShowSkillBuff(int enemySlot, float delay, const char* effectName) override {
        return presenter_.ShowSkillBuff(enemySlot, delay, effectName);
    }
    void SetEnemyAttackTurnCount(int slot, int value, float delay) override {
        presenter_.SetEnemyAttackTurnCount(slot, value, delay);
    }
    float SetAvatarSkillGauge(int slot, int counter, float delay) override {
        return presenter_.SetAvatarSkillGauge(slot, counter, delay);
    }
    float SetEnemySkillGauge(int slot, int turn, int maxTurn, float delay) override {
        return presenter_.SetEnemySkillGauge(slot, turn, maxTurn, delay);
    }
    void ShowEnemySkillGauge(int slot, int on) override { presenter_.ShowEnemySkillGauge(slot, on); }
    void ShowEnemyAttackTurn(int slot, bool on) override { presenter_.ShowEnemyAttackTurn(slot, on); }
    float ShowActiveSkillEffectTrigger(const _ST_TARGET_LIST& targets, int number, float delay) override {
        return presenter_.ShowActiveSkillEffectTrigger(targets, number, delay);
    }
    float ChangeBlock(float delay, int fromColour, int toColour, int kind, int effect) override;
    void ChangeLimitsBlock(int index, int amount) override { board_.ChangeLimitsBlock(index, amount); }
    void ChangeLimitsSpecialBlock(int index, int amount) override { board_.ChangeLimitsSpecialBlock(index, amount); }
    void SetTotalSecretPlanAni(int points, float delay) override;
    float AttackAvatarBySkill(int ownerSlot, const _ST_TARGET_LIST& targets, int amountType, float delay) override;
    float AttackEnemyBySkill(int skillId, int ownerSlot, int enemySlot, int damage, float delay) override;
    void PlaySkillSound(float delay, int index) override { presenter_.PlaySkillSound(delay, index); }
    float ResurrectionSkill(int slot, float delay, bool bySkill) override;
    float SelfDestructSkill(int slot, float delay, bool bySkill) override;
    float SummonsSkill(int slot, int enemyId, float delay, bool bySkill) override;
    SkillDeathResult EnemySkillDeath(int slot, float delay) override;
    // The end of a dispel: the lasting effects left are applied again (the stats the dispelled
    // effects gave are gone), the icon slots are written again from the four tables of functions
    // in force and the presenter redraws the bar after delay. enemySlot -1: the party lost effects.
    void callback_RemoveSkill(int enemySlot, float delay) override;
    // The bar's icons written again from the tables of functions in force (stage, strategy cards,
    // party, enemies, in that order): each function with an icon tag takes its slot again, except
    // (on a resume) one that fires once, and a once-only function aimed at an enemy of fewer than
    // three turns. Answers the icons in bar order.
    std::vector<BuffIconPlacement> RebuildBuffIcons(bool resumed);
    // The activated functions that hold an icon slot, in the order the bar is rebuilt.
    std::vector<const _ST_SKILL_FUNC*> functionsWithIcons();
    // Of those, the ones the bar shows (a resumed bar leaves out the one-turn icons), and how.
    std::vector<const _ST_SKILL_FUNC*> functionsShown(bool resumed);
    static std::vector<BuffIconPlacement> placementsOf(const std::vector<const _ST_SKILL_FUNC*>& functions);
    // Takes the icon slot function holds again, with its expiry.
    void retakeIconSlot(const _ST_SKILL_FUNC& function);

    void setTeamHealPointsCombat(int value) { partyHP_ = value; }
    const _ST_BATTLE_STAGE* currentStage() const override;
    int rankGroup(int) const override { return 0; }
    bool CheckTriggerSkill(_ST_SKILL_ATTRIBUTE* first, _ST_SKILL_ATTRIBUTE* second, bool firstDefends,
                           std::vector<int>* applied) override {
        return skill_.CheckTriggerSkill(first, second, firstDefends, applied);
    }
    void CheckTriggerPost(_ST_SKILL_ATTRIBUTE* teamMember, _ST_SKILL_ATTRIBUTE* enemy, bool teamSide) override {
        skill_.CheckTriggerPost(teamMember, enemy, teamSide);
    }
    float FindAttackEnemyOrbMove(const _ST_ATTACKORB& hit, int attackerSlot, float delay, bool lockOn) override {
        return presenter_.AttackOrb(hit, attackerSlot, delay, lockOn);
    }

 private:
    // Activates a set-up record and shows its skill; answers the time it adds.
    float activate(_ST_SKILL_DATA& record, float t, bool enemy);
    // The stage's own skill: its map effect and the stage skills it triggers, played from t on
    // (t moves past them).
    void fireStageSkills(float& t);
    float activateRecord(int number, float t, bool enemy);
    void savePoint();
    // The ranking zone's score line drawn again after delay (sound 55 with it when sound).
    void redrawScore(float delay, bool sound);
    // A killed enemy's ranking points (ranking zone only), the score line redrawn after delay.
    void rankingEnemyKilled(float delay);
    void addDailyMission(int counter);
    // The enemies of the stage just set up, marked seen; whether each was new.
    std::array<bool, kSlots> noteStageEnemiesSeen(const _ST_BATTLE_STAGE& stage);
    void setBlockRandomTable(int stageKind);
    int stageKind(int index) const;
    void prepareStageCommon();
    // Every enemy choice cleared (a new stage) and the marks taken away.
    void clearTargetting();
    void clearAvatarAttackCounter();
    void countDownBoardLimits();
    float enemyReposition(float t);
    void resetMoveValues();
    void setupParty();
    void raiseTutorialStrategyPoints();
    bool autoUseSkill();
    void planAutoPlay();
    void restoreEnemies(const BattleRunningSnapshot& s);
    // The tutorial: whether the restricted handlers run, whether this step refuses touches, the
    // script's actions, the map's hint at the present step.
    bool tutorialRestricted() const;
    bool tutorialGateClosed() const;
    void runTutorialScript(tutorial::Script script);
    void showTutorialHint();
    bool PreMovePuzzleRestrict(BoardPoint point);
    void MovingPuzzleRestrict(BoardPoint point, BoardPoint previous);
    void PostMovePuzzleRestrict(BoardPoint point, bool done);
    // Where the block of a cell stands now, the drag counted in (wrapped over the board).
    BoardCell standingCell(int row, int column) const;
    void playTick();
    // The music and full HP of both continues; false when no defeat waits for an answer.
    bool restoreParty();
    void moveOnFromDefeat(int id);

    // The cascade's effect lengths, as the presenter plays them.
    class CascadeTiming final : public PuzzleCascadeTiming {
     public:
        explicit CascadeTiming(BattlePresenter& presenter) : presenter_(presenter) {}
        float specialBlockDestroyLength(const _ST_PUZZLE_NODE& block) override {
            return presenter_.SpecialBlockDestroyLength(block);
        }

     private:
        BattlePresenter& presenter_;
    };

    BattleSetup setup_;
    BattleConfiguration config_;
    BattleRandom& random_;
    BattlePresenter& presenter_;
    CascadeTiming cascadeTiming_;
    BattleFlowHost& host_;
    C_StateMachine machine_;
    ZQBattleSkill skill_;
    BattleCombat combat_;
    PuzzleBoard board_;
    PuzzleCascade cascade_;
    BuffIconSlots icons_;
    PuzzlePassReport pass_;
    int passesThisMove_ = 0;

    float wait_ = 0.0f;
    int battleState_ = 1;
    bool leaving_ = false;
    bool freshStart_ = true;
    bool resumed_ = false;
    bool savePending_ = true;
    bool inputLock_ = false;
    bool skillRequest_ = false;
    int skillRequestSlot_ = 0;
    int skillRequestId_ = 0;
    // The strategy card state 8 plays.
    SecretPlanCardRecord secretPlanCard_;
    bool resultSent_ = false;
    bool retryShown_ = false;
    bool noReadyEffect_ = false;

    int stageIndex_ = 0;
    bool stageCleared_ = false;
    int turn_ = 0;
    int stageTurn_ = 0;
    int stageBanner_ = 1;
    bool rankingZone_ = false;
    bool stageTimerRunning_ = false;
    // A resumed ranking battle keeps its clock still until it stands where it was saved (the
    // stage prepared again, input awaited), so the time spent preparing it again is not counted.
    bool clockHeldForResume_ = false;
    bool clockRunsAfterResume_ = true;
    float stageTime_ = 0.0f;
    bool tutorialBattle_ = false;
    int tutorialStep_ = 0;
    tutorial::PermittedMove permitted_;
    tutorial::FixedBoard boardBeforeDrag_{};
    // The open speech popup's next button (0: none); empty when no speech popup is open.
    std::vector<int> tutorialPopups_;
    // A scripted wait: what runs when it is over (0 none, 1 the skill step, 2 the strategy box).
    float tutorialTimer_ = 0.0f;
    int tutorialTimerAction_ = 0;
    // The battle's own clock (the sum of frame times) and when the restricted drag last ticked.
    double clock_ = 0.0;
    double tickTime_ = -1.0;
    bool dragRestricted_ = false;

    int partyHP_ = 0;
    int strategy_ = 0;
    // Enemies handed to their skill death during the function being played.
    std::array<bool, kSlots> skillDeathShown_{};
    int strategyAdd_ = 0;
    int strategyApply_ = 0;
    std::vector<int> allAttack_;
    // The score of the ranking zone: the host's record, else ownRanking_.
    ZQUserRankingData ownRanking_;
    ZQUserRankingData* ranking_ = &ownRanking_;
    int shownClockSeconds_ = -1;
    std::array<std::int32_t, 6> dailyMissions_{};

    // Input and the move window.
    bool windowNotStarted_ = false;
    float windowRemaining_ = 0.0f;
    float windowLength_ = 3.0f;
    float idleTime_ = 0.0f;
    bool hintDone_ = false;
    PuzzleHint hint_;
    bool idle_ = true;
    bool dragSimulated_ = false;
    BoardCell dragCell_;
    int dragAxis_ = 0;
    BoardPoint dragStart_;
    BoardPoint dragHome_;
    BoardPoint dragPoint_;

    // Auto-play: the planner and the last point of its simulated drag.
    PuzzleAutoPlay planner_;
    BoardPoint autoPoint_;
    bool autoFallbackMade_ = false;
};
