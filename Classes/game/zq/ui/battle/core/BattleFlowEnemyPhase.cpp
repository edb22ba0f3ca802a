// The battle flow's enemy phase: enemy skills and attacks, the turn update, targeting, the
// stage's end, the result and the ranking result, and the defeat.

#include <algorithm>
#include <vector>

#include "game/zq/ui/battle/core/BattleFlow.h"

// The enemy count is taken before any skill acts, so that CheckBattleResult gets the number from
// the start of the phase. The time t runs through the whole step, and each effect starts where the
// one before it ended.
int BattleFlow::ENEMY_ACTIVATE_SKILL() {
    const int before = GetCurEnemyCount();
    float t = skill_.ApplySkill2(0.0f);
    icons_.removeList.clear();
    icons_.runOutList.clear();
    skill_.UpdateApplyEnemySkill(true);
    CreateBuff();
    skill_.ApplyEnemySkill(false);
    for (int slot = 0; slot < skill_.GetEnemyCount(); ++slot) {
        _ST_SKILL_ATTRIBUTE* enemy = skill_.GetEnemyAttribute(slot);
        // Living enemies with a timed skill count down before the trigger check below. A counter
        // at 1 reaches 0 here and is refilled to its maximum at the end of ENEMY_ATTACK, so it is
        // seen at 0 in between.
        if (enemy->HP > 0 && enemy->skill3Id > 0 && enemy->maxSkillTurns > 0) enemy->skillTurns -= 1;
    }
    for (_ST_SKILL_FUNC& function : skill_.UpdateTurnEnemy()) {
        // The result of SkillInvoker replaces t, whereas the results of the banner, of activate
        // and of ShowSkillFuncEffect are added to it. Mixing the two up would shift everything
        // that follows.
        if (function.icon > 0) t = presenter_.SkillInvoker(true, function.ownerSlot, function.icon, t + 0.6f);
        t += ShowSkillFuncEffect(function, t);
    }
    std::vector<_ST_SKILL_DATA> fired;
    skill_.UpdateTriggerEnemySkill(fired);
    for (_ST_SKILL_DATA& record : fired) {
        t += 0.6f;
        t += presenter_.EnemySkillBanner(record.ownerSlot, record.skillId, t);
        t = presenter_.SkillInvoker(true, record.ownerSlot, record.icon, t);
        presenter_.PlaySound(5017, t);
        // The fired list holds copies, so the engine's own record is looked up by number and
        // activated. If it is not found, the banner has still played but no effect follows.
        if (_ST_SKILL_DATA* live = skill_.GetSkillData(record.skillNumber)) t += activate(*live, t, true);
        const _ST_SKILL_ATTRIBUTE* owner = skill_.GetEnemyAttribute(record.ownerSlot);
        if (owner && owner->maxSkillTurns != 0) {
            t = presenter_.SetEnemySkillGauge(record.ownerSlot, 0, owner->maxSkillTurns, t);
        }
    }
    const int next = CheckBattleResult(before, t, E_BATTLE_STATE_ENEMY_ATTACK, false);
    SetWaitState(t);
    return next;
}

// Works in two loops over one shared slot index: the first lets enemies strike while the party
// stands, the second picks up at the slot where the first stopped. Every living enemy's attack
// counter therefore falls exactly once.
int BattleFlow::ENEMY_ATTACK() {
    const int before = GetCurEnemyCount();
    float t = 0.0f;
    int hp = partyHP_;
    const int count = skill_.GetEnemyCount();
    int slot = 0;
    for (; slot < count && hp >= 1; ++slot) {
        _ST_SKILL_ATTRIBUTE* enemy = skill_.GetEnemyAttribute(slot);
        if (enemy->HP <= 0) continue;
        enemy->attackTurns -= 1;
        // Asked after the counter has fallen but before it is refilled, so the check sees the
        // lowered value.
        const bool attacks = CheckAttackAndSkillTurn(*enemy, skill_);
        if (enemy->attackTurns <= 0) {
            // With a maximum of 3, a counter of 1 falls to 0 and is refilled to 3 whether or not
            // the enemy may attack. A counter of 3 simply becomes 2 and is displayed.
            enemy->attackTurns = enemy->maxAttackTurns;
            if (attacks) {
                // An attacking enemy shows 0 for now; the refilled value travels in the record as
                // reloadedCounter.
                presenter_.EnemyAttackTurn(slot, 0);
                const int hpBefore = hp;
                hp = combat_.EnemyAttackResult(slot);
                // Written back after each hit, so the party's health is current when the next
                // enemy strikes. Hits are 1.2 apart: the third attacker gets a delay of 2.4.
                partyHP_ = hp;
                EnemyAttackRecord record;
                record.slot = slot;
                record.hpBefore = hpBefore;
                record.hpAfter = hp;
                record.reloadedCounter = enemy->attackTurns;
                record.element = enemy->element;
                record.delay = t;
                presenter_.EnemyAttack(record);
                t += 1.2f;
            } else {
                presenter_.EnemyAttackTurn(slot, enemy->attackTurns);
            }
        } else {
            presenter_.EnemyAttackTurn(slot, enemy->attackTurns);
        }
    }
    // The party fell before every enemy had its turn: the others still count down, unseen hits.
    for (; slot < count; ++slot) {
        _ST_SKILL_ATTRIBUTE* enemy = skill_.GetEnemyAttribute(slot);
        if (enemy->HP <= 0) continue;
        enemy->attackTurns -= 1;
        if (enemy->attackTurns <= 0) enemy->attackTurns = enemy->maxAttackTurns;
        presenter_.EnemyAttackTurn(slot, enemy->attackTurns);
    }
    // A separate pass over all living enemies, which also runs when the party has fallen, so the
    // skill counters are refilled and drawn in that case too.
    for (int j = 0; j < count; ++j) {
        _ST_SKILL_ATTRIBUTE* enemy = skill_.GetEnemyAttribute(j);
        if (enemy->HP <= 0) continue;
        if (enemy->skill3Id > 0 && enemy->maxSkillTurns > 0) {
            if (enemy->skillTurns < 1) enemy->skillTurns = enemy->maxSkillTurns;
            t = presenter_.SetEnemySkillGauge(j, enemy->skillTurns, enemy->maxSkillTurns, t);
            // An enemy with a timed skill shows its attack turn only if the check agrees; an enemy
            // without one always shows it.
            presenter_.ShowEnemyAttackTurn(j, CheckAttackAndSkillTurn(*enemy, skill_));
        } else {
            presenter_.ShowEnemyAttackTurn(j, true);
        }
    }
    const int next = CheckBattleResult(before, t, E_BATTLE_STATE_UPDATE_TURN, false);
    SetWaitState(t);
    return next;
}

// Closes the turn: counters first, then lasting effects, then the health cap, the members' skill
// counters and the stage's own skills. turn_ goes on across stages, while STAGE_SKILL sets
// stageTurn_ back to 1.
int BattleFlow::UPDATE_TURN() {
    turn_ += 1;
    stageTurn_ += 1;
    icons_.removeList.clear();
    icons_.runOutList.clear();
    skill_.UpdateApplySkill();
    skill_.UpdateApplyEnemySkill(false);
    skill_.ApplyEnemySkill(false);
    CreateBuff();
    strategyAdd_ = 0;
    strategyApply_ = 0;
    skill_.ApplySkill(false);

    // The maximum is computed after the effects were applied again, since they may have changed
    // it. Health is only ever lowered here: 1200 under a maximum of 1000 runs down to 1000, while
    // 800 stays 800.
    const int max = TruncToInt(combat_.TeamMaxHealthTotal());
    const int capped = std::min(max, partyHP_);
    float t = 0.0f;
    if (capped != partyHP_) t = std::max(t, presenter_.RunTeamHPCounter(partyHP_, capped, 0.0f));
    partyHP_ = capped;
    windowLength_ = config_.moveWindow;

    // True when both solutions are empty, that is, when nothing was matched. With skipAvatarTurn
    // set, the members' skill counters then stand still for this turn.
    const bool cleared = board_.accumulatedSolution().empty() && board_.currentSolution().empty();
    if (!(config_.skipAvatarTurn && cleared)) {
        for (int slot = 0; slot < kSlots; ++slot) {
            _ST_SKILL_ATTRIBUTE* member = skill_.GetMyTeamAttribute(slot);
            if (member->memberId <= 0 || member->skill3Id <= 0 || member->skillTurns <= 0) continue;
            member->skillTurns = std::max(0, member->skillTurns - 1);
            // The gauges all start at 0.05 and run side by side, so the longest one counts and not
            // their sum.
            t = std::max(t, presenter_.SetAvatarSkillGauge(slot, member->skillTurns, 0.05f));
        }
    }
    // A stage cleared earlier leaves here, after the turn has been counted but before stage skills
    // and board limits are touched. STAGE_SKILL counts the limits down for the next stage.
    if (stageCleared_) {
        SetWaitState(t);
        return E_BATTLE_STATE_PREPARE_STAGE;
    }
    const int before = GetCurEnemyCount();
    std::vector<_ST_SKILL_DATA> fired;
    const _ST_BATTLE_STAGE* stage = currentStage();
    skill_.UpdateTriggerStageSkill(fired, stage ? stage->stageSkillNumber : 0);
    for (_ST_SKILL_DATA& record : fired) {
        if (_ST_SKILL_DATA* live = skill_.GetSkillData(record.skillNumber)) t += activate(*live, t, false);
    }
    for (_ST_SKILL_FUNC& function : skill_.UpdateTurnAvatar()) t += ShowSkillFuncEffect(function, t);
    countDownBoardLimits();
    for (_ST_SKILL_FUNC& function : skill_.UpdateTurnStage()) {
        if (function.icon > 0) presenter_.PlaySound(0, t);
        t += ShowSkillFuncEffect(function, t);
    }
    // The enemies are moved only if the effects above changed how many are left.
    if (GetCurEnemyCount() != before) t = enemyReposition(t);

    int next = E_BATTLE_STATE_WAIT_INPUT;
    // Defeat is tested before the clear, so a party that falls together with the last enemy has
    // lost.
    if (partyHP_ < 1) {
        next = E_BATTLE_STATE_FAIL_BATTLE;
    } else {
        stageCleared_ = IsStageClear();
        combat_.stageCleared = stageCleared_;
        if (stageCleared_) {
            // Cleared by a lasting effect: never through the ranking step.
            const bool last = stageIndex_ >= setup_.stageCount() - 1;
            // A stage whose boss value is not 0 leads to the result even if more stages are listed
            // after it.
            next = last || stageKind(stageIndex_) != 0 ? E_BATTLE_STATE_RESULT_BATTLE : E_BATTLE_STATE_PREPARE_STAGE;
        }
    }
    SetWaitState(t);
    return next;
}

void BattleFlow::clearTargetting() {
    combat_.InitTargetting();
    presenter_.ShowTargetting(combat_.targettingOrder);
}

bool BattleFlow::EnemyInfoAllowed() const {
    return machine_.CurrentId() == E_BATTLE_STATE_WAIT_INPUT && !inputLock_ && !tutorialBattle_;
}

// Unlike EnemyInfoAllowed this looks at the next state and requires that no window time is left.
// Index 6 is accepted in addition to the party slots, and it is the only one accepted on the
// strategy tutorial's step 2.
bool BattleFlow::PortraitInfoAllowed(int index) const {
    if (windowRemaining_ > 0.0f || machine_.NextId() != E_BATTLE_STATE_WAIT_INPUT || inputLock_) return false;
    if (setup_.mapId == kStrategyTutorialMap && tutorialBattle_ && tutorialStep_ == 2) return index == 6;
    if (tutorialBattle_) return false;
    return (index >= 0 && index < kSlots) || index == 6;
}

bool BattleFlow::TargetEnemy(int slot) {
    // The range is checked before the slot is used to fetch an enemy; a dead enemy is turned down
    // further below.
    if (machine_.CurrentId() != E_BATTLE_STATE_WAIT_INPUT || inputLock_ || slot < 0 ||
        slot >= skill_.GetEnemyCount())
        return false;
    if (tutorialBattle_) {
        // A tutorial battle takes only the tap its script waits for: the first enemy, on the
        // targeting lesson's first step.
        if (setup_.mapId != 50003 || tutorialStep_ != 0 || slot != 0) return false;
        TutorialTargetChosen();
    }
    const _ST_SKILL_ATTRIBUTE* enemy = skill_.GetEnemyAttribute(slot);
    if (!enemy || enemy->HP <= 0) return false;
    combat_.SetTargettingRect(slot, false);
    presenter_.ShowTargetting(combat_.targettingOrder);
    return true;
}

// The cleared flag exists both here and in combat_, and the two must be changed together, as
// UPDATE_TURN does as well.
void BattleFlow::prepareStageCommon() {
    board_.ResetMove();
    combat_.comboMultiplier = config_.comboRate;
    combat_.multiClearMultiplier = 1.0f;
    combat_.ClearBlockDamage();
    stageCleared_ = false;
    combat_.stageCleared = false;
    noReadyEffect_ = false;
}

int BattleFlow::PREPARE_STAGE() {
    prepareStageCommon();
    // A stage index not below the count cannot be prepared: the battle is over.
    if (stageIndex_ < 0 || stageIndex_ >= setup_.stageCount()) {
        SetWaitState(0.0f);
        return E_BATTLE_STATE_RESULT_BATTLE;
    }
    BattleStageSetup& entry = setup_.stages[static_cast<std::size_t>(stageIndex_)];
    setBlockRandomTable(entry.stage.boss);
    clearAvatarAttackCounter();

    float t = 0.0f;
    // The first stage gets no banner, and since the music change sits inside this branch, it does
    // not switch to the boss music here either.
    if (stageBanner_ != 0 && stageIndex_ > 0) {
        t = presenter_.StageBanner(stageIndex_, setup_.stageCount(), entry.stage.boss);
        if (entry.stage.boss >= 1 && entry.stage.boss <= 3) {
            presenter_.PlayMusic("ZQ/Sound/ZQ_BOSS_01.mp3", 0.5f, true);
        }
    }
    // The value at entry decides the steps below and is put back afterwards, because STAGE_SKILL
    // still needs resumed_ and is the one to clear it.
    const bool wasResumed = resumed_;
    StageSetupOptions options;
    options.stageIndex = stageIndex_;
    options.mapId = setup_.mapId;
    options.resumed = resumed_;
    options.enemyLeaderSkill = config_.enemyLeaderSkill;
    options.drawAttackTurns = !resumed_;
    options.attackIntervals = entry.attackIntervals;
    // The enemies' present states are copied before InitStageEnemy is handed the skill engine, so
    // they remain available whatever it writes there.
    for (int slot = 0; slot < kSlots; ++slot) {
        options.resumedStates[static_cast<std::size_t>(slot)] = *skill_.GetEnemyAttribute(slot);
    }
    clearTargetting();
    const std::array<bool, kSlots> fresh = noteStageEnemiesSeen(entry.stage);
    const StageSetupResult result = InitStageEnemy(skill_, entry.stage, options, partyHP_);
    int next = E_BATTLE_STATE_STAGE_SKILL;
    if (result.allDead) {
        // This path goes round STAGE_SKILL, which otherwise clears the flag, so it has to be
        // cleared here.
        resumed_ = false;
        next = E_BATTLE_STATE_UPDATE_TURN;
    } else {
        // Only a newly started stage has its attack turns adjusted; a resumed one keeps the turns
        // it had.
        if (!wasResumed) AdjustEnemyAttackTurn(skill_, stageIndex_, entry.stage.boss, partyHP_);
        resumed_ = wasResumed;
        float extra = 0.0f;
        for (int slot = 0; slot < skill_.GetEnemyCount(); ++slot) {
            const _ST_SKILL_ATTRIBUTE* enemy = skill_.GetEnemyAttribute(slot);
            if (enemy->HP > 0) {
                t = presenter_.ShowEnemyCreate(slot, t, extra, fresh[static_cast<std::size_t>(slot)], enemy->memberId);
            }
        }
        t += extra + 0.25f;
    }
    host_.saveSeenCards();
    stageBanner_ += 1;
    stageTimerRunning_ = rankingZone_ && !clockHeldForResume_;
    savePending_ = true;
    presenter_.StageLabel(stageIndex_ + 1, setup_.stageCount());
    // Comes last so that a fallen party overrides every state chosen above.
    if (partyHP_ < 1) next = E_BATTLE_STATE_FAIL_BATTLE;
    SetWaitState(t);
    return next;
}

int BattleFlow::STAGE_SKILL() {
    const int before = GetCurEnemyCount();
    combat_.advantagedHits = 0;
    float t = 0.0f;
    // On resuming, the turn effects and stage skills are not run a second time and stageTurn_
    // keeps its value. The flag must stay set until both tests of it are done.
    if (!resumed_) {
        icons_.removeList.clear();
        icons_.runOutList.clear();
        skill_.ClearStageActivatedSkill();
        CreateBuff();
        stageTurn_ = 1;
        for (_ST_SKILL_FUNC& function : skill_.UpdateTurnEnemy()) t += ShowSkillFuncEffect(function, t);
        for (_ST_SKILL_FUNC& function : skill_.UpdateTurnAvatar()) t += ShowSkillFuncEffect(function, t);
    }
    countDownBoardLimits();
    if (!resumed_) fireStageSkills(t);
    resumed_ = false;
    int next = partyHP_ < 1 ? E_BATTLE_STATE_FAIL_BATTLE
                            : CheckBattleResult(before, t, E_BATTLE_STATE_WAIT_INPUT, false);
    SetWaitState(t);
    return next;
}

int BattleFlow::RESULT_BATTLE() {
    clearAvatarAttackCounter();
    const float d = presenter_.BattleClear();
    presenter_.PlaySound(24, 0.0f);
    presenter_.PlaySound(40, 0.0f);
    savePoint();
    SetWaitState(d);
    return E_BATTLE_STATE_SEND_RESULT;
}

// Adds the stage's points, then the time bonus, then the points for the battle if this was the
// last stage. Otherwise UPDATE_TURN follows, which passes a cleared stage on to PREPARE_STAGE.
int BattleFlow::RANKING_RESULT() {
    stageTimerRunning_ = false;
    ranking_->SetClearStagePoint();
    redrawScore(0.0f, true);
    // The time is cut to a whole number, so 12.9 counts as 12. It is reset only after the bonus
    // has been computed from it.
    const int bonus = ranking_->SetClearStageTime(TruncToInt(static_cast<double>(stageTime_)));
    float t = presenter_.RankingTimeBonus(bonus);
    redrawScore(t, true);
    stageTime_ = 0.0f;
    int next = E_BATTLE_STATE_UPDATE_TURN;
    if (stageIndex_ >= setup_.stageCount() - 1) {
        ranking_->SetBattleClearPoint();
        // The battle points are drawn 0.2 after the time bonus, and the wait is lengthened by the
        // same amount to cover them.
        redrawScore(t + 0.2f, true);
        savePoint();
        host_.saveSeenCards();
        t += 0.2f;
        next = E_BATTLE_STATE_RESULT_BATTLE;
    }
    SetWaitState(t);
    return next;
}

int BattleFlow::FAIL_BATTLE() {
    stageTimerRunning_ = false;
    // Zeroed before the save, so that the saved battle does not carry the lost stage's time.
    stageTime_ = 0.0f;
    savePoint();
    presenter_.StopMusic();
    const float d = presenter_.BattleFail();
    presenter_.PlaySound(25, 0.0f);
    SetWaitState(d);
    return E_BATTLE_STATE_RETRY_POPUP;
}
