// The battle flow's state machine: the frame step and its waits, the state moves, the battle's
// end check and the wait for input.

#include <algorithm>

#include "game/zq/ui/battle/core/BattleFlow.h"
#include "game/zq/ui/battle/core/PuzzleHint.h"

void BattleFlow::callback_StateMove(int id) {
    // This request and the retry popup are handled here without ChangeState, so the machine keeps
    // its current state while the host takes over.
    if (id == E_BATTLE_STATE_SEND_RESULT) {
        presenter_.StateEntered(id, turn_, stageIndex_);
        resultSent_ = true;
        host_.callback_ResultBattle();
        return;
    }
    if (id == E_BATTLE_STATE_RETRY_POPUP) {
        presenter_.StateEntered(id, turn_, stageIndex_);
        retryShown_ = true;
        host_.ShowRetryPopup();
        return;
    }
    // An id without a state object is ignored.
    if (C_State* state = BattleStateForId(id)) machine_.ChangeState(state);
}

float BattleFlow::DecreaseWaitSecond(float dt) {
    wait_ -= dt;
    return wait_;
}

void BattleFlow::FrameMove(float dt) {
    if (!(dt > 0.0f)) dt = 0.0f;  // also NaN
    // After a long pause, clocks and waits advance by no more than kMaxFrameSeconds.
    dt = std::min(dt, kMaxFrameSeconds);
    clock_ += dt;
    if (rankingZone_ && stageTimerRunning_) {
        stageTime_ += dt;
        // The presenter is called only when the whole second changes: going from 12.98 to 13.01
        // draws 13, and further frames draw nothing until 14.
        const int seconds = TruncToInt(static_cast<double>(stageTime_));
        ranking_->SetStageTime(seconds);
        if (seconds != shownClockSeconds_) {
            shownClockSeconds_ = seconds;
            presenter_.SetStageClock(seconds);
        }
    }
    // The test stands below the clocks, so they go on counting while the battle is being left.
    if (leaving_) return;
    C_State* state = machine_.CurrentState();
    if (!state || machine_.NextId() == 0) return;
    if (normalBoard() && machine_.NextId() == E_BATTLE_STATE_WAIT_INPUT && !inputLock_ && !hintDone_ &&
        idleTime_ > kIdleHintSeconds) {
        const PuzzleHint found = FindSolutionIndicator(board_.grid());
        if (found.colour == 0) {
            // Nothing to show on this board: no more searching until a move changes it.
            hint_ = found;
            idleTime_ = 0.0f;
            hintDone_ = true;
        } else {
            ShowSolutionIndicator(found);
        }
    }
    state->Execute(machine_, dt);
}

bool BattleFlow::normalBoard() const {
    // In a tutorial, hints stay off, except on the first map once its step is past 3.
    return !tutorialBattle_ || (setup_.mapId == kFirstTutorialMap && tutorialStep_ > 3);
}

void BattleFlow::ShowSolutionIndicator(const PuzzleHint& hint) {
    hint_ = hint;
    presenter_.ShowSolutionIndicator(hint);
}

void BattleFlow::HideSolutionIndicator(bool done) {
    // True stops the search in FrameMove until something clears the flag, such as a landed drag;
    // false allows a new one once the idle time has passed again. Colour 0 stands for no hint.
    hintDone_ = done;
    idleTime_ = 0.0f;
    hint_.colour = 0;
    presenter_.HideSolutionIndicator();
}

// Dead enemies keep their slots, so the slot count is not the living count: HP of 120, 0 and 40
// gives 2.
int BattleFlow::GetCurEnemyCount() const {
    int living = 0;
    for (int slot = 0; slot < skill_.GetEnemyCount(); ++slot) {
        const _ST_SKILL_ATTRIBUTE* enemy = skill_.GetEnemyAttribute(slot);
        if (enemy && enemy->HP > 0) ++living;
    }
    return living;
}

float BattleFlow::enemyReposition(float t) {
    const EnemyLayout layout = ::EnemyReposition(skill_);
    const float end = presenter_.EnemyReposition(layout, t);
    // With a target chosen by touch, this flag makes EndState show the targetting again, since the
    // enemies have just been rearranged.
    if (combat_.touchTarget >= 0) combat_.targetKilled = true;
    return std::max(t, end);
}

// Picks the state after a step that may have hurt either side. The caller counts the living
// enemies beforehand; a different count now rearranges them and may lengthen wait, so SetWaitState
// has to come after this call.
int BattleFlow::CheckBattleResult(int enemiesBefore, float& wait, int next, bool keepNext) {
    const int living = GetCurEnemyCount();
    if (living != enemiesBefore) wait = enemyReposition(wait);
    // The party's HP is looked at only while an enemy lives, so if both sides fall in the same
    // step the stage counts as cleared.
    if (living > 0) return partyHP_ < 1 ? E_BATTLE_STATE_FAIL_BATTLE : next;
    stageCleared_ = true;
    combat_.stageCleared = true;
    if (rankingZone_) return E_BATTLE_STATE_RANKING_RESULT;
    // stageIndex_ starts at 0: in a battle of three stages, index 2 is the last and leads to the
    // result.
    if (stageIndex_ == setup_.stageCount() - 1) return E_BATTLE_STATE_RESULT_BATTLE;
    if (stageKind(stageIndex_) != 0) return E_BATTLE_STATE_RESULT_BATTLE;
    // STAGE1_SKILL asks for this, so that the event and leader steps still run after a clear.
    // stageCleared_ is set all the same.
    if (keepNext) return next;
    return E_BATTLE_STATE_UPDATE_TURN;
}

int BattleFlow::RunStateStep(int id) {
    presenter_.StateEntered(id, turn_, stageIndex_);
    // Each step returns the id of the state to follow. The numbers must agree with the
    // E_BATTLE_STATE_ values used elsewhere, so renumbering that enum means changing them too. An
    // id without a step, such as 25, gives 0.
    switch (id) {
        case 1: return PREPARE_BATTLE();
        case 2: return PREPARE_STAGE1();
        case 3: return STAGE1_SKILL();
        case 4: return EVENT_BUFF();
        case 5: return LEADER_SKILL();
        case 6: return WAIT_INPUT();
        case 7: return ACTIVATE_SKILL();
        case 8: return SECRETPLAN_SKILL();
        case 9: return MOVING_BLOCK();
        case 10: return FIND_SOLUTION();
        case 11: return DISPLAY_SQUARE_INDICATOR();
        case 12: return DISPLAY_INDICATOR();
        case 13: return DISPLAY_MULTI();
        case 14: return REMOVE_BLOCK();
        case 15: return REPLACE_SPECIALBLOCK();
        case 16: return APPLY_COMBO();
        case 17: return MYTEAM_ATTACK();
        case 18: return ENEMY_ACTIVATE_SKILL();
        case 19: return ENEMY_ATTACK();
        case 20: return UPDATE_TURN();
        case 21: return PREPARE_STAGE();
        case 22: return STAGE_SKILL();
        case 23: return RESULT_BATTLE();
        case 24: return RANKING_RESULT();
        case 26: return FAIL_BATTLE();
        default: return 0;
    }
}

void BattleFlow::EndState(int id) {
    switch (id) {
        case E_BATTLE_STATE_PREPARE_BATTLE:
            stageIndex_ = 0;
            break;
        case E_BATTLE_STATE_ACTIVATE_SKILL:
        case E_BATTLE_STATE_SECRETPLAN_SKILL:
            skill_.ApplySkill(true);
            skillRequestId_ = 0;
            skillRequest_ = false;
            presenter_.ShowTargetting(combat_.targettingOrder);
            combat_.targetKilled = false;
            // The board stays disabled after a clear, because no move should be made on a finished
            // stage.
            if (!stageCleared_) presenter_.EnablePuzzle(true, 0.0f);
            break;
        case E_BATTLE_STATE_MYTEAM_ATTACK:
            if (combat_.targetKilled) presenter_.ShowTargetting(combat_.targettingOrder);
            combat_.targetKilled = false;
            break;
        case E_BATTLE_STATE_ENEMY_ACTIVATE_SKILL:
            skillRequestId_ = 0;
            if (combat_.targetKilled) presenter_.ShowTargetting(combat_.targettingOrder);
            combat_.targetKilled = false;
            if (!stageCleared_) presenter_.EnablePuzzle(true, 0.0f);
            break;
        case E_BATTLE_STATE_RANKING_RESULT:
            // The stage clock reads 00:00 until the next stage starts it.
            shownClockSeconds_ = 0;
            presenter_.SetStageClock(0);
            break;
        case E_BATTLE_STATE_UPDATE_TURN:
            skill_.ApplyStageSkill(true);
            stageTimerRunning_ = rankingZone_;
            // The index moves on here, after UPDATE_TURN has run, so that step still sees the
            // cleared stage as the current one.
            if (stageCleared_) {
                skill_.ClearEnemyActivatedSkill();
                stageIndex_ += 1;
            }
            break;
        default:
            break;
    }
}

void BattleFlow::EnterWaitInput() {
    // Applies once after a resume: the stage clock held until now goes back to its earlier state,
    // and runs only in the ranking zone.
    if (clockHeldForResume_) {
        clockHeldForResume_ = false;
        stageTimerRunning_ = rankingZone_ && clockRunsAfterResume_;
    }
    windowNotStarted_ = true;
    presenter_.EnablePuzzle(true, 0.0f);
}

void BattleFlow::ExecuteWaitInput(float dt) {
    idleTime_ += dt;
    if (tutorialTimerAction_ != 0) {
        tutorialTimer_ -= dt;
        if (tutorialTimer_ <= 0.0f) {
            const int action = tutorialTimerAction_;
            // Cleared before the callback, so an action that the callback sets is kept and this
            // one does not repeat.
            tutorialTimerAction_ = 0;
            if (action == 1) callback_TutorialSkill();
            if (action == 2) callback_TutorialNext();
            return;
        }
    }
    // Runs before the countdown, so a window opened by a simulated drag already loses this frame's
    // time.
    AutoPlay(dt);
    // The remaining time is 0 until a drag opens the window, so waiting before the first move
    // costs nothing. Once it runs out it is set to 0, and the timeout fires once.
    if (windowRemaining_ > 0.0f) {
        windowRemaining_ -= dt;
        if (windowRemaining_ <= 0.0f) {
            windowRemaining_ = 0.0f;
            TimeOutPuzzleMovingTimeInput();
        }
    }
}

void BattleFlow::ExitWaitInput() {
    windowNotStarted_ = false;
}
