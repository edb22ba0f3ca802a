// The battle flow's player phase: preparing the battle and the stage, the event and leader
// skills, the wait for a move and the skills fired by hand or by a strategy card.

#include <cstdint>
#include <vector>

#include "game/zq/ui/battle/core/BattleFlow.h"

int BattleFlow::PREPARE_BATTLE() {
    if (setup_.zone == kTutorialZone) {
        board_.RemoveSquareBox();
        board_.tutorialRefillIndex = 0;
        tutorialStep_ = 0;
        if (const tutorial::FixedBoard* fixed = tutorial::FixedBoardOf(setup_.mapId)) {
            // The result is used without a check, so every map with a fixed board must also have a
            // move at step 0.
            const tutorial::Move first = *tutorial::MoveAt(setup_.mapId, 0);
            EnableMovingPuzzleBlock(first.fromRow, first.fromColumn, first.toRow, first.toColumn);
            SetupTutorialPuzzle(*fixed);
        }
    }
    float t = 0.0f;
    // A resumed battle skips the opening, so t stays 0 and the next state follows without a wait.
    if (!resumed_) {
        presenter_.PlaySound(39, 0.0f);
        t = presenter_.BattleStart(stageIndex_ + 1, setup_.stageCount());
    }
    SetWaitState(t);
    return E_BATTLE_STATE_PREPARE_STAGE1;
}

int BattleFlow::PREPARE_STAGE1() {
    combat_.stageCleared = false;
    turn_ = 1;
    stageTurn_ = 1;
    // Makes the next WAIT_INPUT take a save point and allow hints again.
    savePending_ = true;
    setBlockRandomTable(stageKind(stageIndex_));
    clearAvatarAttackCounter();

    float t = 0.0f;
    float extra = 0.0f;
    // The pointer is null when the index is past the last stage; the else branch then sets the
    // enemy count to 0.
    if (_ST_BATTLE_STAGE* stage = stageIndex_ < setup_.stageCount()
                                      ? &setup_.stages[static_cast<std::size_t>(stageIndex_)].stage
                                      : nullptr) {
        StageSetupOptions options;
        options.stageIndex = stageIndex_;
        options.mapId = setup_.mapId;
        options.enemyLeaderSkill = config_.enemyLeaderSkill;
        options.attackIntervals = setup_.stages[static_cast<std::size_t>(stageIndex_)].attackIntervals;
        clearTargetting();
        const StageSetupResult setupResult = InitStageEnemy(skill_, *stage, options, partyHP_);
        // Attack turns are adjusted only when the setup left at least one enemy alive.
        if (!setupResult.allDead) {
            AdjustEnemyAttackTurn(skill_, stageIndex_, stage->boss, partyHP_);
        }
        const std::array<bool, kSlots> fresh = noteStageEnemiesSeen(*stage);
        for (int slot = 0; slot < skill_.GetEnemyCount(); ++slot) {
            const _ST_SKILL_ATTRIBUTE* enemy = skill_.GetEnemyAttribute(slot);
            if (enemy->HP > 0) {
                // Each appearance starts at the time returned by the one before, so living enemies
                // come in one after another and empty slots add no delay. extra is assigned
                // nowhere else here, so a value other than 0 has to come from this call.
                t = presenter_.ShowEnemyCreate(slot, t, extra, fresh[static_cast<std::size_t>(slot)], enemy->memberId);
            }
        }
        host_.saveSeenCards();
    } else {
        skill_.SetEnemyCount(0);
    }
    // An empty stage of non-zero kind goes straight to the result. For kind 0 the skill steps
    // still run, and LEADER_SKILL's check then finds nobody alive and moves the battle on.
    if (GetCurEnemyCount() == 0) {
        SetWaitState(0.0f);
        if (stageKind(stageIndex_) != 0) return E_BATTLE_STATE_RESULT_BATTLE;
    } else {
        // With t at 1.5 and extra at 0.5, the wait is 2.25 seconds.
        SetWaitState(t + extra + 0.25f);
    }
    presenter_.StageLabel(stageIndex_ + 1, setup_.stageCount());
    return E_BATTLE_STATE_STAGE1_SKILL;
}

// t is both start time and result: each effect starts at the current t and adds its own length, so
// the caller gets the end of the whole chain.
void BattleFlow::fireStageSkills(float& t) {
    const _ST_BATTLE_STAGE* stage = currentStage();
    if (stage && stage->stageSkillNumber > 0) t += presenter_.StartMapSkillEffect(t, stage->stageSkillId);
    std::vector<_ST_SKILL_DATA> fired;
    skill_.UpdateTriggerStageSkill(fired, stage ? stage->stageSkillNumber : 0);
    for (_ST_SKILL_DATA& record : fired) {
        // fired holds copies, so the live record is looked up by number just before use, and one
        // that can no longer be found is skipped.
        if (_ST_SKILL_DATA* live = skill_.GetSkillData(record.skillNumber)) t += activate(*live, t, false);
    }
}

int BattleFlow::STAGE1_SKILL() {
    skill_.ClearStageActivatedSkill();
    const int before = GetCurEnemyCount();
    float t = 0.0f;
    fireStageSkills(t);
    // Passing true keeps EVENT_BUFF as the next state even when a stage skill killed the last
    // enemy, unless the ranking, the last stage or the stage kind calls for a result.
    const int next = CheckBattleResult(before, t, E_BATTLE_STATE_EVENT_BUFF, true);
    SetWaitState(t);
    return next;
}

int BattleFlow::EVENT_BUFF() {
    SetWaitState(0.0f);
    return E_BATTLE_STATE_LEADER_SKILL;
}

int BattleFlow::LEADER_SKILL() {
    const int before = GetCurEnemyCount();
    float t = 0.0f;
    // Slot 0 is the leader and slot 4 the friend's card. The effects are timed in sequence through
    // t, and a skill without a record is passed over with no delay.
    const _ST_SKILL_ATTRIBUTE& leader = *skill_.GetMyTeamAttribute(0);
    bool bondPlayed = false;
    float c = 0.0f;
    if (leader.skill1Id > 0 && skill_.GetSkillData(leader.skill1Number)) {
        c = presenter_.SkillInvoker(false, 0, 0, 0.6f);
        presenter_.PlaySound(5017, c);
        t = c + presenter_.StartLeaderSkillEffect(c, 0, leader.skill1Id, true);
        t += activateRecord(leader.skill1Number, t, false);
        bondPlayed = true;
    }
    if (leader.skill2Id > 0 && skill_.GetSkillData(leader.skill2Number)) {
        const float d = presenter_.SkillInvoker(false, 0, 0, 0.6f);
        // When the first skill has played, this effect shares its start time c instead of
        // following it. t is then already set, so the line below leaves it alone.
        const float e = presenter_.StartLeaderSkillEffect(bondPlayed ? c : d, 0, leader.skill2Id, bondPlayed);
        if (t == 0.0f) t = d + e;
        t += activateRecord(leader.skill2Number, t, false);
    }
    const _ST_SKILL_ATTRIBUTE& friendCard = *skill_.GetMyTeamAttribute(4);
    if (config_.useFriendsLeaderSkill && friendCard.skill2Id > 0 && skill_.GetSkillData(friendCard.skill2Number)) {
        // Assigned rather than added, because the call is given t + 0.6 and returns a point in
        // time, not a length.
        t = presenter_.SkillInvoker(false, 4, 0, t + 0.6f);
        t += presenter_.StartLeaderSkillEffect(t, 4, friendCard.skill2Id, false);
        t += activateRecord(friendCard.skill2Number, t, false);
    }
    // Cleared before savePoint, so the save is made with the flag already off.
    freshStart_ = false;
    savePoint();
    const int next = CheckBattleResult(before, t, E_BATTLE_STATE_WAIT_INPUT, false);
    SetWaitState(t);
    return next;
}

int BattleFlow::WAIT_INPUT() {
    inputLock_ = false;
    combat_.turnStrategyPoints = 0;
    const bool tutorialOpening = tutorialBattle_;
    if (tutorialOpening) runTutorialScript(tutorial::OpeningAt(setup_.mapId, tutorialStep_));
    // Saving happens only after something asked for it, such as a new stage or a used skill, so
    // coming back here without a change does not save again.
    if (savePending_) {
        savePoint();
        savePending_ = false;
        hintDone_ = false;
    }
    idleTime_ = 0.0f;
    autoFallbackMade_ = false;
    if (AutoPlayOn() && !tutorialBattle_) {
        // A skill fired by autoUseSkill leads away to ACTIVATE_SKILL, so no moves are planned
        // then. Planning waits until no skill is ready or their automatic use is off.
        if (!(config_.autoUseSkill && autoUseSkill())) planAutoPlay();
    }
    SetWaitState(0.0f);
    return E_BATTLE_STATE_WAIT_INPUT;
}

int BattleFlow::ACTIVATE_SKILL() {
    presenter_.PlaySound(5016, 0.0f);
    presenter_.EnablePuzzle(false, 0.0f);
    const int before = GetCurEnemyCount();
    float t = 0.0f;
    _ST_SKILL_ATTRIBUTE* caster = skill_.GetMyTeamAttribute(skillRequestSlot_);
    // Without a caster or a record nothing is fired, t stays 0 and the flow goes back to waiting
    // for input.
    if (caster && skill_.GetSkillData(caster->skill3Number)) {
        t += presenter_.StartNormalSkillEffect(t, skillRequestSlot_, skillRequestId_);
        presenter_.PlaySound(0, 0.0f);
        const _ST_SKILL_DATA* record = skill_.GetSkillData(caster->skill3Number);
        if (record->sequence != 0) t += presenter_.PlayEffect_Sequence(t, record->sequence);
        t += activateRecord(caster->skill3Number, t, false);
        if (rankingZone_) {
            ranking_->SetUseSkillPoint();
            redrawScore(t, true);
        }
    }
    HideSolutionIndicator(true);
    // The hint has just been switched off; this flag makes WAIT_INPUT save and turn the search on
    // again for the board as the skill left it.
    savePending_ = true;
    const int next = CheckBattleResult(before, t, E_BATTLE_STATE_WAIT_INPUT, false);
    SetWaitState(t);
    return next;
}

int BattleFlow::SECRETPLAN_SKILL() {
    // The card reaches the battle once the server accepted its use (or a tutorial played it).
    presenter_.EnablePuzzle(false, 0.0f);
    const int before = GetCurEnemyCount();
    float t = 0.0f;
    if (secretPlanCard_.skillId > 0) {
        t += presenter_.StartSecretPlanSkillEffect(t, secretPlanCard_.cardId);
        _ST_SKILL definition = secretPlanCard_.skill;
        // The definition is registered first, then the record built from it. activateRecord
        // receives just a number, so both must be in skill_ before it is called.
        skill_.InitSkillData(definition);
        _ST_SKILL_DATA record;
        record.Set(definition, 0, static_cast<std::int16_t>(kSecretPlanOwnerElement), 0, 0);
        skill_.InitSkillData(record);
        t += activateRecord(record.skillNumber, t, false);
    }
    // The request is used up here, so the old card is not left behind for the next time this state
    // runs.
    secretPlanCard_ = SecretPlanCardRecord();
    HideSolutionIndicator(true);
    savePending_ = true;
    const int next = CheckBattleResult(before, t, E_BATTLE_STATE_WAIT_INPUT, false);
    SetWaitState(t);
    return next;
}
