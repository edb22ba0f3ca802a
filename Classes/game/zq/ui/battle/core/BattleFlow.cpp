#include "game/zq/ui/battle/core/BattleFlow.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <json/writer.h>

#include "game/zq/data/MultiClearRate.h"
#include "game/zq/ui/battle/core/BattleRandomPosition.h"
#include "game/zq/ui/battle/core/PuzzleHint.h"
#include "game/zq/ui/battle/core/SkillTargetList.h"
#include "game/zq/ui/battle/core/SnapshotRanges.h"

namespace {

bool validLimitIndex(int index) {
    return index >= 0 && index < puzzle::kColours;
}

int clampInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The first party member's card decides the multi-clear voice pair.
bool maleLeader(const BattleSetup& setup) {
    const std::optional<SkillMemberRecord>& leader = setup.party[0];
    return leader && leader->id > 0 && leader->genderCode == 1;
}

}  // namespace

int BattleSetup::totalHP() const {
    long long sum = 0;
    for (const auto& member : party) {
        if (member && member->element > 0) sum += member->maxHP;
    }
    return clampInt(sum);
}

std::string BattleSetup::stageLineName() const {
    if (!map.known || map.name.find_first_not_of(' ') == std::string::npos) return std::to_string(mapId);
    return map.name;
}

BattleFlow::BattleFlow(const BattleSetup& setup, BattleRandom& random, BattlePresenter& presenter,
                       BattleFlowHost& host)
    : setup_(setup),
      config_(setup.config),
      random_(random),
      presenter_(presenter),
      cascadeTiming_(presenter),
      host_(host),
      machine_(*this),
      combat_(skill_, *this),
      board_(random),
      cascade_(board_, &cascadeTiming_) {
    skill_.SetBattleHost(this);
    skill_.SetSecretPlanList(setup_.secretPlans);
    icons_.InitIconTag();
    combat_.SetIncompatibleRates(config_.incompatibleRates);
    board_.settings().comboRate = config_.comboRate;
    board_.settings().nextComboPercents = config_.nextComboPercents;
    board_.settings().comboBonuses = config_.comboBonuses;
    windowLength_ = config_.moveWindow;
    rankingZone_ = setup_.zone == kRankingZone;
    if (ZQUserRankingData* record = host_.rankingScore()) ranking_ = record;
    if (setup_.rankingPoints) ranking_->setPointTable(*setup_.rankingPoints);
    for (const _ST_SKILL& definition : setup_.skills) {
        _ST_SKILL copy = definition;
        skill_.InitSkillData(copy);
    }
}

BattleFlow::~BattleFlow() = default;

// ---------------------------------------------------------------- set-up

void BattleFlow::setupParty() {
    for (int slot = 0; slot < kSlots; ++slot) {
        skill_.SetupMyTeamMember(slot);
        skill_.ResetAvatarAttributeByIndex(slot, true);
    }
    // The activation records of the party's skills whose definitions are known: the leader's bond
    // (skill 1) and leader skill (skill 2), the friend's leader skill, every member's active skill.
    for (int slot = 0; slot < kSlots; ++slot) {
        _ST_SKILL_ATTRIBUTE& state = *skill_.GetMyTeamAttribute(slot);
        if (state.memberId <= 0) continue;
        auto record = [&](int id, int& number) {
            const _ST_SKILL* definition = id > 0 ? skill_.GetAvatarSkillByID(id) : nullptr;
            if (!definition) return;
            _ST_SKILL_DATA data;
            data.Set(*definition, state.memberId, state.element, slot, 0);
            skill_.InitSkillData(data);
            number = data.skillNumber;
        };
        if (slot == 0) {
            record(state.skill1Id, state.skill1Number);
            record(state.skill2Id, state.skill2Number);
        }
        if (slot == 4) record(state.skill2Id, state.skill2Number);
        record(state.skill3Id, state.skill3Number);
    }
}

void BattleFlow::InitView() {
    leaving_ = false;
    stageTime_ = 0.0f;
    freshStart_ = true;
    skillRequest_ = false;
    inputLock_ = false;
    savePending_ = true;
    stageTimerRunning_ = false;
    stageCleared_ = false;
    stageIndex_ = 0;
    turn_ = 0;
    stageTurn_ = 0;
    stageBanner_ = 1;
    resumed_ = false;
    tutorialBattle_ = false;
    tutorialStep_ = 0;
    permitted_ = tutorial::PermittedMove{};
    tutorialPopups_.clear();
    tutorialTimerAction_ = 0;
    tutorialTimer_ = 0.0f;
    board_.tutorialBattle = false;
    board_.tutorialRefillIndex = 0;
    combat_.comboMultiplier = config_.comboRate;
    combat_.multiClearMultiplier = 1.0f;
    combat_.healPoints = 0;
    strategy_ = setup_.secretPlan;
    const int noLimits[puzzle::kColours] = {-1, -1, -1, -1, -1, -1};
    const int noSpecialLimits[puzzle::kColours] = {0, 0, 0, 0, 0, 0};
    board_.setLimits(noLimits, noSpecialLimits);

    setupParty();
    const int total = setup_.totalHP();
    partyHP_ = setup_.partyHP > 0 ? std::min(setup_.partyHP, total) : total;

    setBlockRandomTable(stageKind(0));
    board_.FillPuzzle();
    board_.ResetMove();

    presenter_.EnablePuzzle(false, 0.001f);
    ranking_->Clear();
    shownClockSeconds_ = -1;
    if (rankingZone_) redrawScore(0.0f, false);
    presenter_.PlayMusic("ZQ/Sound/ZQ_BATTLE_01.mp3", 0.5f, true);
    battleState_ = E_BATTLE_STATE_PREPARE_BATTLE;
    if (setup_.zone != kTutorialZone) savePoint();
    callback_StateMove(battleState_);
}

void BattleFlow::restoreEnemies(const BattleRunningSnapshot& s) {
    // A snapshot of state 1 was taken before the first stage was set up: no enemy yet.
    const _ST_BATTLE_STAGE* stage = s.battleState == E_BATTLE_STATE_PREPARE_BATTLE ? nullptr : currentStage();
    const int count = stage ? static_cast<int>(std::min<std::size_t>(stage->enemies.size(), kSlots)) : 0;
    skill_.SetEnemyCount(count);
    for (int slot = 0; slot < kSlots; ++slot) {
        skill_.SetupEnemyMember(slot);
        if (slot >= count) continue;
        skill_.ResetEnemyAttributeByIndex(slot, true);
        if (s.enemyStates[static_cast<std::size_t>(slot)]) {
            Json::Value saved;
            s.enemyStates[static_cast<std::size_t>(slot)]->GetJson(saved);
            skill_.GetEnemyAttribute(slot)->SetJson(saved);
        }
    }
}

BattleResume BattleFlow::Restore(const Json::Value& running) {
    BattleResume result;
    if (setup_.stages.empty()) {
        result.reason = "the battle has no stage";
        return result;
    }
    std::optional<BattleRunningSnapshot> decoded =
        BattleSnapshot::readRunning(running, setup_.stageCount(), &result.reason);
    if (!decoded || !SnapshotRanges::check(running, *decoded, &result.reason)) return result;
    const BattleRunningSnapshot& s = *decoded;
    // Draws go on from where the snapshot's battle stood (an older snapshot carries no position).
    BattleRandomPosition::restore(running, random_);

    leaving_ = false;
    stageTime_ = 0.0f;
    skillRequest_ = false;
    inputLock_ = false;
    savePending_ = true;
    stageCleared_ = false;
    resumed_ = true;
    combat_.comboMultiplier = config_.comboRate;
    combat_.multiClearMultiplier = 1.0f;

    host_.skillUniqueCounter() = s.skillUnique;
    host_.funcUniqueCounter() = s.funcUnique;
    config_.autoPlayMode = s.autoPlay;
    config_.autoPlayUser = s.autoPlayUser;
    config_.autoAiLevel = s.autoAiLevel;
    config_.autoUseSkill = s.autoUseSkill;
    config_.autoHP = s.autoHP;
    planner_.SetAutoPlay(s.autoPlay && s.autoPlayUser, s.carried.tutorialBattle, true, s.autoPlay);
    turn_ = s.carried.turn;
    stageTurn_ = s.carried.stageTurn;
    tutorialBattle_ = s.carried.tutorialBattle;
    tutorialStep_ = s.carried.tutorialStep;
    board_.tutorialBattle = s.carried.tutorialBattle;
    board_.tutorialRefillIndex = s.carried.tutorialRefill;
    permitted_.allowedRow = s.carried.allowedRow;
    permitted_.allowedColumn = s.carried.allowedColumn;
    permitted_.fromRow = s.carried.moveFromRow;
    permitted_.fromColumn = s.carried.moveFromColumn;
    permitted_.toRow = s.carried.moveToRow;
    permitted_.toColumn = s.carried.moveToColumn;
    tutorialPopups_.clear();
    tutorialTimerAction_ = 0;
    tutorialTimer_ = 0.0f;
    strategy_ = s.totalSecretPlan;
    partyHP_ = s.currentHP;
    stageIndex_ = s.currentStage;
    battleState_ = s.battleState;
    if (s.hasScore) ranking_->SetRankingData(s.score);
    shownClockSeconds_ = -1;
    if (rankingZone_) {
        // The clock goes on from the stage time the score kept.
        stageTime_ = static_cast<float>(std::max(0, ranking_->counter(ZQUserRankingData::kStageTime)));
        redrawScore(0.0f, false);
    }
    std::copy(s.dailyMissions.begin(), s.dailyMissions.end(), dailyMissions_.begin());

    for (int r = 0; r < puzzle::kRows; ++r) {
        for (int c = 0; c < puzzle::kColumns; ++c) {
            const BattleSnapshot::Cell cell = BattleSnapshot::unpackCell(s.board[r][c]);
            _ST_PUZZLE_NODE& node = board_.cell(r, c);
            node = _ST_PUZZLE_NODE{};
            node.colour = cell.colour;
            node.kind = cell.kind;
            node.row = r;
            node.column = c;
        }
    }
    board_.RemoveSquareBox();
    board_.ResetMove();
    // A list shorter than six leaves the missing slots as they are.
    int limits[puzzle::kColours];
    int specialLimits[puzzle::kColours];
    for (int i = 0; i < puzzle::kColours; ++i) {
        limits[i] = board_.blockLimit(i);
        specialLimits[i] = board_.specialBlockLimit(i);
    }
    if (s.limitBlocks) {
        for (std::size_t i = 0; i < s.limitBlocks->size() && i < 6; ++i) limits[i] = (*s.limitBlocks)[i];
    }
    if (s.specialLimitBlocks) {
        for (std::size_t i = 0; i < s.specialLimitBlocks->size() && i < 6; ++i) {
            specialLimits[i] = (*s.specialLimitBlocks)[i];
        }
    }
    board_.setLimits(limits, specialLimits);

    for (std::size_t i = 0; i < s.stageValues.size() && i < setup_.stages.size(); ++i) {
        if (!s.stageValues[i]) continue;
        _ST_BATTLE_STAGE& stage = setup_.stages[i].stage;
        stage.stageSkillId = s.stageValues[i]->stageSkillId;
        stage.stageSkillNumber = s.stageValues[i]->stageSkillNumber;
        stage.stageValue1 = s.stageValues[i]->stageValue1;
        stage.stageValue2 = s.stageValues[i]->stageValue2;
    }

    // Party: identity from the set-up, everything the snapshot holds from the snapshot.
    for (int slot = 0; slot < kSlots; ++slot) {
        skill_.SetupMyTeamMember(slot);
        skill_.ResetAvatarAttributeByIndex(slot, true);
        if (s.partyStates[static_cast<std::size_t>(slot)] && skill_.GetMyTeamAttribute(slot)->memberId > 0) {
            Json::Value saved;
            s.partyStates[static_cast<std::size_t>(slot)]->GetJson(saved);
            skill_.GetMyTeamAttribute(slot)->SetJson(saved);
        }
    }
    restoreEnemies(s);
    skill_.SetMyTeamActivatedSkill(s.partyFunctions);
    skill_.SetEnemyActivatedSkill(s.enemyFunctions);
    skill_.SetSecretPlanActivatedSkill(s.strategyFunctions);
    skill_.SetStageActivatedSkill(s.stageFunctions);
    skill_.SetStageSkillVecData(s.stageEffects);
    if (s.hasSetupSkills) skill_.SetMapSkillData(s.setupSkills);

    // A snapshot of state 1 starts the battle again; one taken when the result was due sends the
    // result again; every other resumes by preparing the saved stage again, without its banner.
    freshStart_ = s.battleState == E_BATTLE_STATE_PREPARE_BATTLE;
    presenter_.EnablePuzzle(false, 0.001f);
    presenter_.PlayMusic(stageKind(stageIndex_) != 0 ? "ZQ/Sound/ZQ_BOSS_01.mp3" : "ZQ/Sound/ZQ_BATTLE_01.mp3", 0.5f,
                         true);
    result.ok = true;
    if (s.battleState == E_BATTLE_STATE_PREPARE_BATTLE) {
        result.enteredState = E_BATTLE_STATE_PREPARE_BATTLE;
    } else if (s.battleState == E_BATTLE_STATE_RESULT_BATTLE || s.battleState == E_BATTLE_STATE_SEND_RESULT) {
        result.enteredState = E_BATTLE_STATE_SEND_RESULT;
    } else {
        result.enteredState = E_BATTLE_STATE_PREPARE_STAGE;
        stageBanner_ = 0;
    }
    return result;
}

BattleResume BattleFlow::Resume(const Json::Value& running) {
    BattleResume result = Restore(running);
    if (result.ok) callback_StateMove(result.enteredState);
    return result;
}

// ---------------------------------------------------------------- machine

void BattleFlow::callback_StateMove(int id) {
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
    if (C_State* state = BattleStateForId(id)) machine_.ChangeState(state);
}

float BattleFlow::DecreaseWaitSecond(float dt) {
    wait_ -= dt;
    return wait_;
}

void BattleFlow::FrameMove(float dt) {
    if (!(dt > 0.0f)) dt = 0.0f;  // also NaN
    dt = std::min(dt, kMaxFrameSeconds);
    clock_ += dt;
    if (rankingZone_ && stageTimerRunning_) {
        stageTime_ += dt;
        const int seconds = TruncToInt(static_cast<double>(stageTime_));
        ranking_->SetStageTime(seconds);
        if (seconds != shownClockSeconds_) {
            shownClockSeconds_ = seconds;
            presenter_.SetStageClock(seconds);
        }
    }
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
    return !tutorialBattle_ || (setup_.mapId == kFirstTutorialMap && tutorialStep_ > 3);
}

void BattleFlow::ShowSolutionIndicator(const PuzzleHint& hint) {
    hint_ = hint;
    presenter_.ShowSolutionIndicator(hint);
}

void BattleFlow::HideSolutionIndicator(bool done) {
    hintDone_ = done;
    idleTime_ = 0.0f;
    hint_.colour = 0;
    presenter_.HideSolutionIndicator();
}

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
    if (combat_.touchTarget >= 0) combat_.targetKilled = true;
    return std::max(t, end);
}

int BattleFlow::CheckBattleResult(int enemiesBefore, float& wait, int next, bool keepNext) {
    const int living = GetCurEnemyCount();
    if (living != enemiesBefore) wait = enemyReposition(wait);
    if (living > 0) return partyHP_ < 1 ? E_BATTLE_STATE_FAIL_BATTLE : next;
    stageCleared_ = true;
    combat_.stageCleared = true;
    if (rankingZone_) return E_BATTLE_STATE_RANKING_RESULT;
    if (stageIndex_ == setup_.stageCount() - 1) return E_BATTLE_STATE_RESULT_BATTLE;
    if (stageKind(stageIndex_) != 0) return E_BATTLE_STATE_RESULT_BATTLE;
    if (keepNext) return next;
    return E_BATTLE_STATE_UPDATE_TURN;
}

int BattleFlow::RunStateStep(int id) {
    presenter_.StateEntered(id, turn_, stageIndex_);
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
    windowNotStarted_ = true;
    presenter_.EnablePuzzle(true, 0.0f);
}

void BattleFlow::ExecuteWaitInput(float dt) {
    idleTime_ += dt;
    if (tutorialTimerAction_ != 0) {
        tutorialTimer_ -= dt;
        if (tutorialTimer_ <= 0.0f) {
            const int action = tutorialTimerAction_;
            tutorialTimerAction_ = 0;
            if (action == 1) callback_TutorialSkill();
            if (action == 2) callback_TutorialNext();
            return;
        }
    }
    AutoPlay(dt);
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

// ---------------------------------------------------------------- helpers

int BattleFlow::stageKind(int index) const {
    if (index < 0 || index >= setup_.stageCount()) return 0;
    return setup_.stages[static_cast<std::size_t>(index)].stage.boss;
}

const _ST_BATTLE_STAGE* BattleFlow::currentStage() const {
    if (stageIndex_ < 0 || stageIndex_ >= setup_.stageCount()) return nullptr;
    return &setup_.stages[static_cast<std::size_t>(stageIndex_)].stage;
}

void BattleFlow::setBlockRandomTable(int kind) {
    if (setup_.colourTables.empty()) return;
    const std::size_t entry = kind != 0 && setup_.colourTables.size() > 1 ? 1 : 0;
    board_.SetBlockRandomTable(setup_.colourTables[entry].data());
}

void BattleFlow::clearAvatarAttackCounter() {
    combat_.ClearBlockDamage();
    skill_.ClearDamage();
}

void BattleFlow::savePoint() {
    host_.SaveBattlePoint(*this);
}

void BattleFlow::redrawScore(float delay, bool sound) {
    const int total = ranking_->SumRankingData();
    // In the ranking zone the coin counter holds the score.
    combat_.gainCoins = total;
    presenter_.SetRankingData(total, delay, sound);
}

void BattleFlow::rankingEnemyKilled(float delay) {
    if (!rankingZone_) return;
    ranking_->SetEnemyClearPoint();
    redrawScore(delay, true);
}

std::array<bool, BattleFlow::kSlots> BattleFlow::noteStageEnemiesSeen(const _ST_BATTLE_STAGE& stage) {
    std::array<bool, kSlots> fresh{};
    const std::size_t count = std::min<std::size_t>(stage.enemies.size(), kSlots);
    for (std::size_t slot = 0; slot < count; ++slot) {
        const int enemyId = stage.enemies[slot].enemyId;
        fresh[slot] = enemyId > 0 && host_.noteEnemySeen(enemyId);
    }
    return fresh;
}

void BattleFlow::addDailyMission(int counter) {
    if (counter < 0 || counter >= static_cast<int>(dailyMissions_.size())) return;
    std::int32_t& value = dailyMissions_[static_cast<std::size_t>(counter)];
    if (value < std::numeric_limits<std::int32_t>::max()) ++value;
}

std::vector<BuffIconPlacement> BattleFlow::RebuildBuffIcons(bool resumed) {
    std::vector<BuffIconPlacement> icons;
    const ZQBattleSkill::FunctionTable* tables[] = {&skill_.GetStageActivatedSkill(),
                                                    &skill_.GetSecretPlanActivatedSkill(),
                                                    &skill_.GetMyTeamActivatedSkill(),
                                                    &skill_.GetEnemyActivatedSkill()};
    for (const ZQBattleSkill::FunctionTable* table : tables) {
        for (const auto& entry : *table) {
            const _ST_SKILL_FUNC& function = entry.second;
            if (function.buffIconTag <= 0) continue;
            if (resumed && function.retentionKind == 1 && function.retentionAmount == 1) continue;
            const bool negativeTarget = !function.targets.empty() && !function.targets[0].values.empty() &&
                                        function.targets[0].values[0] < 0;
            if (function.retentionKind == 1 && negativeTarget && function.retentionAmount < 3) continue;
            icons_.SetBuffIconTag(function.buffIconTag, function.retentionKind, function.duration, function.enemy,
                                  function.skillId, function.ownerSlot, function.casterValueB, stageIndex_);
            icons.push_back({function.buffIconTag, function.icon, function.retentionKind > 0 && function.duration == 1});
        }
    }
    return icons;
}

void BattleFlow::callback_RemoveSkill(int, float delay) {
    skill_.ApplySkill(true);
    presenter_.RedrawBuffIcons(RebuildBuffIcons(false), delay);
}

float BattleFlow::activate(_ST_SKILL_DATA& record, float t, bool enemy) {
    const int tag = icons_.MakeBuffIconTag(record.retentionKind, record.retentionAmount, enemy, record.skillId,
                                           record.ownerSlot, stageIndex_, turn_);
    skill_.SetDelay(t);
    _ST_SKILL* fired = skill_.ActivateSkill(record, stageIndex_, turn_, tag);
    if (!fired) return 0.0f;
    return ShowSkillEffect(*fired, t);
}

float BattleFlow::ShowSkillEffect(_ST_SKILL& skill, float delay) {
    if (partyHP_ == 0) return 0.0f;
    float t = delay;
    for (_ST_SKILL_FUNC& function : skill.functions) t += ShowSkillFuncEffect(function, t);
    return t - delay;
}

float BattleFlow::ShowSkillFuncEffect(_ST_SKILL_FUNC& function, float delay) {
    float t = delay;
    _ST_TARGET_LIST targets;
    targets.GetTarget(function, skill_);
    const int enemies = std::min(skill_.GetEnemyCount(), kSlots);
    std::array<bool, kSlots> deadBefore{};
    for (int slot = 0; slot < enemies; ++slot) deadBefore[static_cast<std::size_t>(slot)] = skill_.GetEnemyAttribute(slot)->HP < 1;
    // A death the skill engine already handed over while carrying the function out is not
    // handed over (and its drop not counted) a second time.
    skillDeathShown_.fill(false);

    if (function.sequence != 0) t += presenter_.PlayEffect_Sequence(t, function.sequence);
    t += skill_.RouteSkillFunction(t, function, targets);
    presenter_.SkillFunctionPlayed(function, targets, t);
    if (!(function.functionType >= 100 && function.functionType <= 109) && function.effect > 0)
        t += presenter_.ShowActiveSkillEffect(targets, function.effect, t);

    // Enemies this function killed (a self-destruct shows its own end).
    if (function.functionType != kSelfDestructFunction) {
        const bool refresh = (function.retentionKind == -1 && function.retentionAmount >= 0) ||
                             (function.retentionKind > 0 && function.retentionAmount > 0);
        bool died = false;
        bool boss = false;
        bool dropped = false;
        for (int slot = 0; slot < enemies; ++slot) {
            _ST_SKILL_ATTRIBUTE* enemy = skill_.GetEnemyAttribute(slot);
            if (enemy->memberId <= 0 && enemy->element <= 0) continue;
            if (enemy->HP < 1 && !deadBefore[static_cast<std::size_t>(slot)] &&
                !skillDeathShown_[static_cast<std::size_t>(slot)]) {
                const SkillDeathResult death = EnemySkillDeath(slot, t);
                died = true;
                boss = boss || death.boss;
                dropped = dropped || death.dropped;
                if (slot == combat_.touchTarget) {
                    combat_.SetTargettingRect(slot, true);
                    combat_.targetKilled = true;
                } else if (combat_.targettingOrder[static_cast<std::size_t>(slot)] > 0) {
                    combat_.dropFromTargetting(slot);
                }
            }
            if (refresh) {
                for (const _ST_APPLY_SKILL& effect : enemy->lastingEffects) {
                    if (effect.buffIconTag != 0) icons_.refreshList.push_back(effect.buffIconTag);
                }
            }
        }
        if (died) t += 1.5f;
        if (boss) t += 1.0f;
        if (dropped) t += 1.0f;
    }

    // A function that fires once frees its icon slot; one kept shows its icon.
    if (function.icon > 0) {
        if (function.retentionKind == 1 && function.retentionAmount == 1) {
            if (function.buffIconTag != 0) icons_.RemoveIconTag(function.buffIconTag);
        } else if (function.buffIconTag != 0) {
            t += presenter_.ShowSkillFuncEffect(function, t);
        }
    }
    return t - delay;
}

float BattleFlow::activateRecord(int number, float t, bool enemy) {
    _ST_SKILL_DATA* record = number > 0 ? skill_.GetSkillData(number) : nullptr;
    return record ? activate(*record, t, enemy) : 0.0f;
}

void BattleFlow::countDownBoardLimits() {
    int limits[puzzle::kColours];
    int specialLimits[puzzle::kColours];
    for (int i = 0; i < puzzle::kColours; ++i) {
        specialLimits[i] = std::max(0, board_.specialBlockLimit(i) - 1);
        const int limit = board_.blockLimit(i);
        limits[i] = limit > 0 ? limit - 1 : -1;
        if (limits[i] == 0) limits[i] = -1;
    }
    board_.setLimits(limits, specialLimits);
}

void BattleFlow::resetMoveValues() {
    board_.ResetMove();
    board_.comboMultiplier = config_.comboRate;
    combat_.comboMultiplier = config_.comboRate;
    combat_.multiClearMultiplier = 1.0f;
    combat_.advantagedHits = 0;
    clearAvatarAttackCounter();
    passesThisMove_ = 0;
}

// ---------------------------------------------------------------- player phase

int BattleFlow::PREPARE_BATTLE() {
    if (setup_.zone == kTutorialZone) {
        board_.RemoveSquareBox();
        board_.tutorialRefillIndex = 0;
        tutorialStep_ = 0;
        if (const tutorial::FixedBoard* fixed = tutorial::FixedBoardOf(setup_.mapId)) {
            const tutorial::Move first = *tutorial::MoveAt(setup_.mapId, 0);
            EnableMovingPuzzleBlock(first.fromRow, first.fromColumn, first.toRow, first.toColumn);
            SetupTutorialPuzzle(*fixed);
        }
    }
    float t = 0.0f;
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
    savePending_ = true;
    setBlockRandomTable(stageKind(stageIndex_));
    clearAvatarAttackCounter();

    float t = 0.0f;
    float extra = 0.0f;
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
        if (!setupResult.allDead) {
            AdjustEnemyAttackTurn(skill_, stageIndex_, stage->boss, partyHP_);
        }
        const std::array<bool, kSlots> fresh = noteStageEnemiesSeen(*stage);
        for (int slot = 0; slot < skill_.GetEnemyCount(); ++slot) {
            const _ST_SKILL_ATTRIBUTE* enemy = skill_.GetEnemyAttribute(slot);
            if (enemy->HP > 0) {
                t = presenter_.ShowEnemyCreate(slot, t, extra, fresh[static_cast<std::size_t>(slot)], enemy->memberId);
            }
        }
        host_.saveSeenCards();
    } else {
        skill_.SetEnemyCount(0);
    }
    if (GetCurEnemyCount() == 0) {
        SetWaitState(0.0f);
        if (stageKind(stageIndex_) != 0) return E_BATTLE_STATE_RESULT_BATTLE;
    } else {
        SetWaitState(t + extra + 0.25f);
    }
    presenter_.StageLabel(stageIndex_ + 1, setup_.stageCount());
    return E_BATTLE_STATE_STAGE1_SKILL;
}

int BattleFlow::STAGE1_SKILL() {
    skill_.ClearStageActivatedSkill();
    const int before = GetCurEnemyCount();
    float t = 0.0f;
    const _ST_BATTLE_STAGE* stage = currentStage();
    if (stage && stage->stageSkillNumber > 0) t += presenter_.StartMapSkillEffect(t, stage->stageSkillId);
    std::vector<_ST_SKILL_DATA> fired;
    skill_.UpdateTriggerStageSkill(fired, stage ? stage->stageSkillNumber : 0);
    for (_ST_SKILL_DATA& record : fired) {
        if (_ST_SKILL_DATA* live = skill_.GetSkillData(record.skillNumber)) t += activate(*live, t, false);
    }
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
        const float e = presenter_.StartLeaderSkillEffect(bondPlayed ? c : d, 0, leader.skill2Id, bondPlayed);
        if (t == 0.0f) t = d + e;
        t += activateRecord(leader.skill2Number, t, false);
    }
    const _ST_SKILL_ATTRIBUTE& friendCard = *skill_.GetMyTeamAttribute(4);
    if (config_.useFriendsLeaderSkill && friendCard.skill2Id > 0 && skill_.GetSkillData(friendCard.skill2Number)) {
        t = presenter_.SkillInvoker(false, 4, 0, t + 0.6f);
        t += presenter_.StartLeaderSkillEffect(t, 4, friendCard.skill2Id, false);
        t += activateRecord(friendCard.skill2Number, t, false);
    }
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
    if (savePending_) {
        savePoint();
        savePending_ = false;
        hintDone_ = false;
    }
    idleTime_ = 0.0f;
    autoFallbackMade_ = false;
    if (AutoPlayOn() && !tutorialBattle_) {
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
        skill_.InitSkillData(definition);
        _ST_SKILL_DATA record;
        record.Set(definition, 0, static_cast<std::int16_t>(kSecretPlanOwnerElement), 0, 0);
        skill_.InitSkillData(record);
        t += activateRecord(record.skillNumber, t, false);
    }
    secretPlanCard_ = SecretPlanCardRecord();
    HideSolutionIndicator(true);
    savePending_ = true;
    const int next = CheckBattleResult(before, t, E_BATTLE_STATE_WAIT_INPUT, false);
    SetWaitState(t);
    return next;
}

// ---------------------------------------------------------------- board

int BattleFlow::MOVING_BLOCK() {
    cascade_.DropAndRefill(pass_);
    SetWaitState(presenter_.DropBlocks(pass_));
    return E_BATTLE_STATE_FIND_SOLUTION;
}

int BattleFlow::FIND_SOLUTION() {
    board_.FindSolution();
    SetWaitState(0.0f);
    return E_BATTLE_STATE_DISPLAY_SQUARE_INDICATOR;
}

int BattleFlow::DISPLAY_SQUARE_INDICATOR() {
    const PuzzleSolution& solution = board_.currentSolution();
    // A cascade that keeps refilling runs stops after a bounded number of passes; the next move's
    // search clears what is left.
    if (!solution.empty() && passesThisMove_ < PuzzleCascade::kMaxPasses) {
        SetWaitState(presenter_.SquareIndicator(solution));
        return E_BATTLE_STATE_DISPLAY_INDICATOR;
    }
    SetWaitState(0.0f);
    return board_.comboCount > 0 ? E_BATTLE_STATE_APPLY_COMBO : E_BATTLE_STATE_MYTEAM_ATTACK;
}

int BattleFlow::DISPLAY_INDICATOR() {
    const PuzzleSolution& solution = board_.currentSolution();
    if (solution.empty()) {
        SetWaitState(0.0f);
        return board_.comboCount > 0 ? E_BATTLE_STATE_APPLY_COMBO : E_BATTLE_STATE_MYTEAM_ATTACK;
    }
    const bool multi = solution.clusterCount() > 1;
    SetWaitState(presenter_.MatchIndicator(solution, multi));
    return multi ? E_BATTLE_STATE_DISPLAY_MULTI : E_BATTLE_STATE_REMOVE_BLOCK;
}

int BattleFlow::DISPLAY_MULTI() {
    board_.multiClearMultiplier = 1.0f;
    if (board_.multiClearRate == 0.0f) {
        SetWaitState(0.0f);
        return E_BATTLE_STATE_REMOVE_BLOCK;
    }
    const int clusters = board_.currentSolution().clusterCount();
    const MultiClearStep step = MultiClearStepOf(clusters, config_.multiClearSteps);
    if (step.shown()) {
        board_.multiClearMultiplier = MultiClearRateOf(config_.multiClearRates, config_.multiClearSteps,
                                                       step.rateClusters);
        if (step.dailyMission >= 0) addDailyMission(step.dailyMission);
    }
    const float wait = presenter_.ShowMultiClear(step, clusters, maleLeader(setup_), board_.multiClearMultiplier);
    if (rankingZone_ && step.rankingPoint >= 0) {
        ranking_->SetMultiClearPoint(step.rankingPoint);
        redrawScore(wait, true);
    }
    SetWaitState(wait);
    return E_BATTLE_STATE_REMOVE_BLOCK;
}

int BattleFlow::REMOVE_BLOCK() {
    pass_ = PuzzlePassReport{};
    pass_.solution = board_.currentSolution();
    pass_.comboCountBefore = board_.comboCount;
    const float wait = cascade_.RemoveSolutionBlocks(pass_);
    ++passesThisMove_;
    // Points of the removed runs, and one block's worth for each block cleared outside them.
    combat_.multiClearMultiplier = board_.multiClearMultiplier;
    for (const PuzzleRunRemoval& run : pass_.runs) {
        const std::vector<MemberOrb> fed = combat_.BookClearedRun(run.colour, run.cells, run.squareBonus);
        presenter_.FindAvatarAttackOrbMove(run.centre, run.colour, run.cells, fed, combat_.healPoints, strategy_,
                                           run.start);
        if (rankingZone_) {
            ranking_->SetBlockPoint(run.cells);
            redrawScore(run.start, true);
        }
    }
    if (rankingZone_) {
        // A combo point for each cluster cleared after the move's first (the combo count before
        // the cluster, less one).
        for (int k = 0; k < pass_.solution.clusterCount(); ++k) {
            const int combo = pass_.comboCountBefore + k;
            if (combo <= 0) continue;
            ranking_->SetComboPoint(combo - 1);
            redrawScore(0.0f, true);
        }
    }
    for (const PuzzleBlockRemoval& removal : pass_.removals) {
        if (!removal.outside || removal.colour <= 0) continue;
        const std::vector<MemberOrb> fed = combat_.BookClearedRun(removal.colour, 1, 0);
        const BoardPoint centre{static_cast<float>(removal.column) * 90.0f + 50.0f,
                                static_cast<float>(removal.row) * 90.0f + 50.0f};
        presenter_.FindAvatarAttackOrbMove(centre, removal.colour, 1, fed, combat_.healPoints, strategy_, removal.time);
    }
    SetWaitState(std::max(wait, presenter_.RemoveBlocks(pass_)));
    return E_BATTLE_STATE_REPLACE_SPECIALBLOCK;
}

int BattleFlow::REPLACE_SPECIALBLOCK() {
    cascade_.ReplaceSpecialBlocks(pass_);
    SetWaitState(presenter_.ReplaceSpecialBlocks(pass_));
    return E_BATTLE_STATE_MOVING_BLOCK;
}

int BattleFlow::APPLY_COMBO() {
    combat_.comboMultiplier = board_.comboMultiplier;
    bool shown = false;
    if (combat_.healPoints > 0) {
        combat_.ApplyComboToHealing();
        shown = true;
    }
    allAttack_.clear();
    for (int slot = 0; slot < kSlots; ++slot) {
        if (combat_.blockCount[static_cast<std::size_t>(slot)] == 0) continue;
        _ST_SKILL_ATTRIBUTE* member = skill_.GetMyTeamAttribute(slot);
        skill_.CheckTriggerSkill(member, nullptr, false, nullptr);
        const int from = member->currentSkillDamage;
        const int to = TruncToInt(static_cast<double>(static_cast<float>(from) * member->attackRate *
                                                      combat_.comboMultiplier));
        presenter_.ComboCounter(slot, from, to);
        shown = true;
    }
    SetWaitState(shown ? 0.4f : 0.0f);
    const int combo = board_.comboCount;
    if (combo > 2) addDailyMission(3);
    if (combo > 3) addDailyMission(4);
    if (combo > 4) addDailyMission(5);
    return E_BATTLE_STATE_MYTEAM_ATTACK;
}

int BattleFlow::MYTEAM_ATTACK() {
    combat_.targetKilled = false;
    savePending_ = true;
    presenter_.EnablePuzzle(false, 0.0f);
    const int before = GetCurEnemyCount();
    combat_.comboMultiplier = board_.comboMultiplier;
    std::array<bool, kSlots> aliveBefore{};
    for (int slot = 0; slot < std::min(skill_.GetEnemyCount(), kSlots); ++slot)
        aliveBefore[static_cast<std::size_t>(slot)] = skill_.GetEnemyAttribute(slot)->HP > 0;
    float t = combat_.AttackEnemies(allAttack_, 0.0f);
    for (int slot = 0; slot < std::min(skill_.GetEnemyCount(), kSlots); ++slot) {
        if (aliveBefore[static_cast<std::size_t>(slot)] && skill_.GetEnemyAttribute(slot)->HP < 1) rankingEnemyKilled(t);
    }
    float h = t;
    if (combat_.healPoints > 0) {
        const int hp = partyHP_;
        const int max = TruncToInt(combat_.TeamMaxHealthTotal());
        if (hp < max) {
            const int healed = combat_.SpendHealingPoints();
            h += presenter_.PartyHealthGauge(hp, healed, max, h);
            t = std::max(t, h);
        }
        combat_.healPoints = 0;
    }
    const int next = CheckBattleResult(before, t, E_BATTLE_STATE_ENEMY_ACTIVATE_SKILL, false);
    SetWaitState(t);
    return next;
}

// ---------------------------------------------------------------- enemy phase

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
        if (enemy->HP > 0 && enemy->skill3Id > 0 && enemy->maxSkillTurns > 0) enemy->skillTurns -= 1;
    }
    for (_ST_SKILL_FUNC& function : skill_.UpdateTurnEnemy()) {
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
        const bool attacks = CheckAttackAndSkillTurn(*enemy, skill_);
        if (enemy->attackTurns <= 0) {
            enemy->attackTurns = enemy->maxAttackTurns;
            if (attacks) {
                presenter_.EnemyAttackTurn(slot, 0);
                const int hpBefore = hp;
                hp = combat_.EnemyAttackResult(slot);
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
    for (int j = 0; j < count; ++j) {
        _ST_SKILL_ATTRIBUTE* enemy = skill_.GetEnemyAttribute(j);
        if (enemy->HP <= 0) continue;
        if (enemy->skill3Id > 0 && enemy->maxSkillTurns > 0) {
            if (enemy->skillTurns < 1) enemy->skillTurns = enemy->maxSkillTurns;
            t = presenter_.SetEnemySkillGauge(j, enemy->skillTurns, enemy->maxSkillTurns, t);
            presenter_.ShowEnemyAttackTurn(j, CheckAttackAndSkillTurn(*enemy, skill_));
        } else {
            presenter_.ShowEnemyAttackTurn(j, true);
        }
    }
    const int next = CheckBattleResult(before, t, E_BATTLE_STATE_UPDATE_TURN, false);
    SetWaitState(t);
    return next;
}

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

    const int max = TruncToInt(combat_.TeamMaxHealthTotal());
    const int capped = std::min(max, partyHP_);
    float t = 0.0f;
    if (capped != partyHP_) t = std::max(t, presenter_.RunTeamHPCounter(partyHP_, capped, 0.0f));
    partyHP_ = capped;
    windowLength_ = config_.moveWindow;

    const bool cleared = board_.accumulatedSolution().empty() && board_.currentSolution().empty();
    if (!(config_.skipAvatarTurn && cleared)) {
        for (int slot = 0; slot < kSlots; ++slot) {
            _ST_SKILL_ATTRIBUTE* member = skill_.GetMyTeamAttribute(slot);
            if (member->memberId <= 0 || member->skill3Id <= 0 || member->skillTurns <= 0) continue;
            member->skillTurns = std::max(0, member->skillTurns - 1);
            t = std::max(t, presenter_.SetAvatarSkillGauge(slot, member->skillTurns, 0.05f));
        }
    }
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
    if (GetCurEnemyCount() != before) t = enemyReposition(t);

    int next = E_BATTLE_STATE_WAIT_INPUT;
    if (partyHP_ < 1) {
        next = E_BATTLE_STATE_FAIL_BATTLE;
    } else {
        stageCleared_ = IsStageClear();
        combat_.stageCleared = stageCleared_;
        if (stageCleared_) {
            // Cleared by a lasting effect: never through the ranking step.
            const bool last = stageIndex_ >= setup_.stageCount() - 1;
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

bool BattleFlow::TargetEnemy(int slot) {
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
    if (stageBanner_ != 0 && stageIndex_ > 0) {
        t = presenter_.StageBanner(stageIndex_, setup_.stageCount(), entry.stage.boss);
        if (entry.stage.boss >= 1 && entry.stage.boss <= 3) {
            presenter_.PlayMusic("ZQ/Sound/ZQ_BOSS_01.mp3", 0.5f, true);
        }
    }
    const bool wasResumed = resumed_;
    StageSetupOptions options;
    options.stageIndex = stageIndex_;
    options.mapId = setup_.mapId;
    options.resumed = resumed_;
    options.enemyLeaderSkill = config_.enemyLeaderSkill;
    options.drawAttackTurns = !resumed_;
    options.attackIntervals = entry.attackIntervals;
    for (int slot = 0; slot < kSlots; ++slot) {
        options.resumedStates[static_cast<std::size_t>(slot)] = *skill_.GetEnemyAttribute(slot);
    }
    clearTargetting();
    const std::array<bool, kSlots> fresh = noteStageEnemiesSeen(entry.stage);
    const StageSetupResult result = InitStageEnemy(skill_, entry.stage, options, partyHP_);
    int next = E_BATTLE_STATE_STAGE_SKILL;
    if (result.allDead) {
        resumed_ = false;
        next = E_BATTLE_STATE_UPDATE_TURN;
    } else {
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
    stageTimerRunning_ = rankingZone_;
    savePending_ = true;
    presenter_.StageLabel(stageIndex_ + 1, setup_.stageCount());
    if (partyHP_ < 1) next = E_BATTLE_STATE_FAIL_BATTLE;
    SetWaitState(t);
    return next;
}

int BattleFlow::STAGE_SKILL() {
    const int before = GetCurEnemyCount();
    combat_.advantagedHits = 0;
    float t = 0.0f;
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
    if (!resumed_) {
        const _ST_BATTLE_STAGE* stage = currentStage();
        if (stage && stage->stageSkillNumber > 0) t += presenter_.StartMapSkillEffect(t, stage->stageSkillId);
        std::vector<_ST_SKILL_DATA> fired;
        skill_.UpdateTriggerStageSkill(fired, stage ? stage->stageSkillNumber : 0);
        for (_ST_SKILL_DATA& record : fired) {
            if (_ST_SKILL_DATA* live = skill_.GetSkillData(record.skillNumber)) t += activate(*live, t, false);
        }
    }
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

int BattleFlow::RANKING_RESULT() {
    stageTimerRunning_ = false;
    ranking_->SetClearStagePoint();
    redrawScore(0.0f, true);
    const int bonus = ranking_->SetClearStageTime(TruncToInt(static_cast<double>(stageTime_)));
    float t = presenter_.RankingTimeBonus(bonus);
    redrawScore(t, true);
    stageTime_ = 0.0f;
    int next = E_BATTLE_STATE_UPDATE_TURN;
    if (stageIndex_ >= setup_.stageCount() - 1) {
        ranking_->SetBattleClearPoint();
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
    stageTime_ = 0.0f;
    savePoint();
    presenter_.StopMusic();
    const float d = presenter_.BattleFail();
    presenter_.PlaySound(25, 0.0f);
    SetWaitState(d);
    return E_BATTLE_STATE_RETRY_POPUP;
}

// ---------------------------------------------------------------- input

bool BattleFlow::TouchBegan(BoardPoint point, bool simulated) {
    // A real touch takes the board back from auto-play; auto-play's own touches are marked.
    if (!simulated && AutoPlayOn()) SetAutoPlay(false);
    planner_.OnTouchBegan(simulated);
    if (inputLock_) return false;
    const bool waiting = machine_.CurrentId() == E_BATTLE_STATE_WAIT_INPUT;
    if (!idle_) {
        // A drag left without its end is dropped, not applied.
        if (waiting) idle_ = true;
        return false;
    }
    if (!waiting) return false;
    if (tutorialRestricted()) {
        if (tutorialGateClosed()) return false;
        return PreMovePuzzleRestrict(point);
    }
    dragRestricted_ = false;
    idle_ = false;
    dragSimulated_ = simulated;
    dragCell_ = ConvertPixelToGrid(point, false);
    dragAxis_ = E_MOVETYPE_NONE;
    dragStart_ = point;
    dragPoint_ = point;
    if (dragCell_.onBoard()) {
        dragHome_ = PuzzleBlockCentre(dragCell_.row, dragCell_.column);
        HideSolutionIndicator(true);
    }
    return true;
}

void BattleFlow::TouchMoved(BoardPoint point, BoardPoint previous) {
    if (machine_.CurrentId() != E_BATTLE_STATE_WAIT_INPUT || idle_ || inputLock_) return;
    if (dragRestricted_) {
        MovingPuzzleRestrict(point, previous);
        return;
    }
    if (!dragCell_.onBoard()) return;
    dragPoint_ = point;
    const float dx = point.x - dragStart_.x;
    const float dy = point.y - dragStart_.y;
    const bool beyond = std::sqrt(dx * dx + dy * dy) > 15.0f;
    if (dragAxis_ == E_MOVETYPE_NONE) {
        if (!beyond) return;
        dragAxis_ = DecideDragAxis(dragStart_, point, previous);
        if (dragAxis_ == E_MOVETYPE_NONE) return;
        if (windowNotStarted_) {
            windowNotStarted_ = false;
            windowRemaining_ = windowLength_;
            presenter_.MoveWindow(windowRemaining_);
        }
        board_.RemoveSquareBox(static_cast<TAG_E_MOVETYPE>(dragAxis_), dragCell_.row, dragCell_.column);
        return;
    }
    if (!beyond) dragAxis_ = E_MOVETYPE_NONE;
}

void BattleFlow::TouchEnded(BoardPoint point) {
    if (machine_.CurrentId() != E_BATTLE_STATE_WAIT_INPUT || idle_ || inputLock_) return;
    idle_ = true;
    if (dragRestricted_) {
        dragRestricted_ = false;
        if (tutorialGateClosed() || !dragCell_.onBoard()) return;
        const bool done = !permitted_.restricted() ||
                          standingCell(permitted_.fromRow, permitted_.fromColumn) ==
                              BoardCell{permitted_.toRow, permitted_.toColumn};
        PostMovePuzzleRestrict(point, done);
        return;
    }
    if (!dragCell_.onBoard()) return;
    (void)point;
    // Where the dragged block stands now: its home moved along the axis by the drag, wrapped.
    BoardPoint at = dragHome_;
    if (dragAxis_ == E_MOVETYPE_ROW) {
        at.x = WrapDragCoordinate(dragPoint_.x - dragStart_.x + dragHome_.x, puzzle::kBoardWidth);
    } else if (dragAxis_ == E_MOVETYPE_COLUMN) {
        at.y = WrapDragCoordinate(dragPoint_.y - dragStart_.y + dragHome_.y, puzzle::kBoardHeight);
    }
    const BoardCell landed = ConvertPixelToGrid(at, true);
    if (!landed.onBoard()) return;
    idleTime_ = 0.0f;
    hintDone_ = false;
    board_.MovePuzzleArray(dragCell_.row, dragCell_.column, landed.row, landed.column);
}

bool BattleFlow::DragBlock(int row, int column, int toRow, int toColumn, bool simulated) {
    if (!puzzle::onBoard(row, column) || !puzzle::onBoard(toRow, toColumn)) return false;
    if (row != toRow && column != toColumn) return false;
    if (row == toRow && column == toColumn) return false;
    const BoardPoint from = PuzzleBlockCentre(row, column);
    const BoardPoint to = PuzzleBlockCentre(toRow, toColumn);
    if (!TouchBegan(from, simulated)) return false;
    BoardPoint previous = from;
    const int steps = 8;
    for (int i = 1; i <= steps; ++i) {
        const float f = static_cast<float>(i) / steps;
        const BoardPoint point{from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f};
        TouchMoved(point, previous);
        previous = point;
    }
    TouchEnded(to);
    return true;
}

void BattleFlow::TimeOutPuzzleMovingTimeInput() {
    // Moves still planned when the window closes are not carried out.
    planner_.DropPlan();
    presenter_.MoveWindow(0.0f);
    windowRemaining_ = 0.0f;
    if (!idle_) TouchEnded(dragPoint_);
    // Past its scripted moves, map 50001 counts each ordinary move to the end of its script.
    if (tutorialBattle_ && setup_.mapId == tutorial::kFirstMap && tutorialStep_ > 3) ++tutorialStep_;
    resetMoveValues();
    callback_StateMove(E_BATTLE_STATE_FIND_SOLUTION);
    HideSolutionIndicator(true);
}

void BattleFlow::addMoveWindow(float seconds) {
    if (windowRemaining_ > 0.0f) {
        windowRemaining_ += seconds;
    } else {
        windowLength_ += seconds;
    }
}

void BattleFlow::SetAutoPlay(bool on) {
    const AutoPlaySwitch shown = planner_.SetAutoPlay(on, tutorialBattle_, true, on);
    config_.autoPlayMode = shown.value;
    config_.autoPlayUser = shown.value;
}

void BattleFlow::menu_Callback(int tag) {
    presenter_.PlaySound(19, 0.0f);
    switch (tag) {
        case kButtonAutoPlayOn:
            SetAutoPlay(true);
            if (!tutorialBattle_ && machine_.NextId() == E_BATTLE_STATE_WAIT_INPUT) {
                callback_StateMove(E_BATTLE_STATE_WAIT_INPUT);
            }
            break;
        case kButtonAutoPlayOff:
            SetAutoPlay(false);
            break;
        case kButtonQuit:
            presenter_.ShowQuitPopup(stageIndex_ + 1, setup_.stageCount());
            break;
        case kButtonSkillInfo:
            if (machine_.NextId() == E_BATTLE_STATE_WAIT_INPUT && !inputLock_) presenter_.ShowSkillInfoPopup();
            break;
        default:
            break;
    }
}

bool BattleFlow::autoUseSkill() {
    if (partyHP_ <= 0) return false;
    for (int slot = 0; slot < kSlots; ++slot) {
        _ST_SKILL_ATTRIBUTE& member = *skill_.GetMyTeamAttribute(slot);
        if (member.memberId <= 0 || member.HP <= 0 || member.skill3Id <= 0 || member.maxSkillTurns <= 0 ||
            member.skillTurns != 0 || member.locked) {
            continue;
        }
        const _ST_SKILL* skill = skill_.GetAvatarSkillByID(member.skill3Id);
        if (!skill || !skill_.GetSkillData(member.skill3Number)) continue;
        // The same checks as the player's skill button: no group already in force, a function
        // that can act now, no "SkillTurn" effect on an enemy and the skill's triggers holding.
        if (CheckSkillUse(skill_, *skill, slot, skill_.GetAttackTurnNoOver(), false).refusal != SkillRefusal::None)
            continue;
        presenter_.EnablePuzzle(false, 0.0f);
        skillRequest_ = true;
        skillRequestSlot_ = slot;
        skillRequestId_ = member.skill3Id;
        member.skillTurns = member.maxSkillTurns;
        presenter_.SetAvatarSkillGauge(slot, member.skillTurns, 0.0f);
        callback_StateMove(E_BATTLE_STATE_ACTIVATE_SKILL);
        return true;
    }
    return false;
}

bool BattleFlow::HaveSameSkillGroup(_ST_SKILL_FUNC& function, int kind, bool toEnemies, float amount) {
    return ::HaveSameSkillGroup(skill_, function, kind, toEnemies, amount);
}

bool BattleFlow::HaveSameSkill_Func(int kind) const {
    return ::HaveSameSkill_Func(skill_, kind);
}

void BattleFlow::planAutoPlay() {
    const std::array<int, 8>* row = config_.autoLevels ? &*config_.autoLevels : nullptr;
    planner_.InitAutoPlay(row, random_);
    AutoPlayParty party;
    party.currentHeal = partyHP_;
    party.totalHeal = setup_.totalHP();
    party.hpThreshold = config_.autoHP;
    for (int slot = 0; slot < skill_.GetEnemyCount(); ++slot) {
        const _ST_SKILL_ATTRIBUTE& enemy = *skill_.GetEnemyAttribute(slot);
        party.enemies.push_back({enemy.HP, enemy.element});
    }
    for (int slot = 0; slot < kSlots; ++slot) {
        const _ST_SKILL_ATTRIBUTE& member = *skill_.GetMyTeamAttribute(slot);
        party.memberElements.push_back(member.memberId > 0 ? member.element : 0);
    }
    planner_.FindAutoPlay(board_.grid(), AutoColourOrder(party));
}

void BattleFlow::AutoPlay(float dt) {
    if (!AutoPlayOn() || tutorialBattle_) return;
    SimulatedTouch touch;
    if (planner_.AutoPlay(dt, touch)) {
        switch (touch.phase) {
            case SimulatedTouch::Began:
                TouchBegan(touch.point, true);
                break;
            case SimulatedTouch::Moved:
                TouchMoved(touch.point, autoPoint_);
                break;
            case SimulatedTouch::Ended:
                TouchMoved(touch.point, autoPoint_);
                TouchEnded(touch.point);
                break;
        }
        autoPoint_ = touch.point;
        return;
    }
    if (planner_.autoMove() || !windowNotStarted_ || autoFallbackMade_ || !idle_) return;
    // The plan is used up and no move opened the window: one move of our own, still simulated.
    autoFallbackMade_ = true;
    const PuzzleHint hint = FindSolutionIndicator(board_.grid());
    if (hint.colour != 0 && DragBlock(hint.fromRow, hint.fromColumn, hint.toRow, hint.toColumn, true) &&
        windowRemaining_ > 0.0f) {
        return;
    }
    DragBlock(0, 0, 0, 1, true);
}

// ---------------------------------------------------------------- hosts

std::optional<SkillMemberRecord> BattleFlow::teamMemberRecord(int slot) const {
    if (slot < 0 || slot >= kSlots) return std::nullopt;
    return setup_.party[static_cast<std::size_t>(slot)];
}

std::optional<SkillMemberRecord> BattleFlow::stageEnemyRecord(int slot) const {
    const _ST_BATTLE_STAGE* stage = currentStage();
    if (!stage || slot < 0 || slot >= static_cast<int>(stage->enemies.size()) || slot >= kSlots) return std::nullopt;
    const _ST_BATTLE_ENEMY& enemy = stage->enemies[static_cast<std::size_t>(slot)];
    // HP 0 or below marks an empty slot (an enemy dead on arrival).
    if (enemy.element <= 0 || enemy.HP <= 0) return std::nullopt;
    SkillMemberRecord record;
    record.id = enemy.enemyId;
    record.element = enemy.element;
    record.rank = enemy.rank;
    record.level = enemy.level;
    record.maxSkillTurn = enemy.maxSkillTurns;
    record.maxHP = enemy.maxHP;
    record.RP = enemy.recovery;
    record.AP = enemy.attack;
    record.DP = enemy.defence;
    record.AGP = enemy.agility;
    record.maxAttackTurn = enemy.attackTurns;
    record.leaderSkillId = enemy.leaderSkillId;
    record.activeSkillId = enemy.skillId;
    record.furtherCounter = enemy.secondAttackTurns;
    return record;
}

int BattleFlow::attackEnemySlot(int teamSlot) const {
    const _ST_SKILL_ATTRIBUTE* member = skill_.GetMyTeamAttribute(teamSlot);
    if (!member || member->memberId <= 0) return -1;
    return const_cast<BattleCombat&>(combat_).FindAttackEnemy(*member);
}

int BattleFlow::blockCount(int colour) const {
    if (colour < 1 || colour > 6) return 0;
    int counts[7] = {};
    board_.GetBlockCount(counts);
    return counts[colour];
}

int BattleFlow::specialBlockCount(int kind) const {
    if (kind < 1 || kind > 4) return 0;
    int counts[7] = {};
    board_.GetSpecialBlockCount(counts);
    return counts[kind];
}

int BattleFlow::clearBlockCount(int colour) const {
    if (colour < 1 || colour > 6) return 0;
    int counts[7] = {};
    board_.GetClearBlockCount(counts);
    return counts[colour];
}

int BattleFlow::attackPointSum(int slot) const {
    if (slot < 0 || slot >= kSlots) return 0;
    return combat_.attackPointSum[static_cast<std::size_t>(slot)];
}

int BattleFlow::longestRun(int index) const {
    if (index < 0 || index >= BattleCombat::kColours) return 0;
    return combat_.longestAttackRun[static_cast<std::size_t>(index)];
}

int BattleFlow::blockLimit(int index) const {
    return validLimitIndex(index) ? board_.blockLimit(index) : 0;
}

int BattleFlow::specialBlockLimit(int index) const {
    return validLimitIndex(index) ? board_.specialBlockLimit(index) : 0;
}

void BattleFlow::setBlockLimit(int index, int value) {
    if (!validLimitIndex(index)) return;
    int limits[puzzle::kColours];
    int specialLimits[puzzle::kColours];
    for (int i = 0; i < puzzle::kColours; ++i) {
        limits[i] = board_.blockLimit(i);
        specialLimits[i] = board_.specialBlockLimit(i);
    }
    limits[index] = value;
    board_.setLimits(limits, specialLimits);
}

void BattleFlow::setSpecialBlockLimit(int index, int value) {
    if (!validLimitIndex(index)) return;
    int limits[puzzle::kColours];
    int specialLimits[puzzle::kColours];
    for (int i = 0; i < puzzle::kColours; ++i) {
        limits[i] = board_.blockLimit(i);
        specialLimits[i] = board_.specialBlockLimit(i);
    }
    specialLimits[index] = value;
    board_.setLimits(limits, specialLimits);
}

void BattleFlow::CreateBuff() {
    presenter_.CreateBuff(icons_.removeList, icons_.runOutList);
    for (int tag : icons_.removeList) icons_.RemoveIconTag(tag);
}

float BattleFlow::ChangeBlock(float delay, int fromColour, int toColour, int kind, int effect) {
    const std::vector<PuzzleBlockChange> changes = board_.ChangeBlock(fromColour, toColour, kind);
    for (const PuzzleBlockChange& change : changes) {
        board_.ApplyBlockChange(change);
        // The hinted block no longer has the hint's colour.
        if (hint_.colour != 0 && change.row == hint_.fromRow && change.column == hint_.fromColumn) {
            HideSolutionIndicator(false);
        }
    }
    return presenter_.ChangeBlock(delay, changes, effect);
}

void BattleFlow::SetTotalSecretPlanAni(int points, float delay) {
    strategy_ = std::clamp(strategy_ + points, 0, kTotalStrategyLimit);
    presenter_.SetTotalSecretPlanAni(points, delay);
}

float BattleFlow::AttackAvatarBySkill(int ownerSlot, const _ST_TARGET_LIST& targets, int amountType, float delay) {
    combat_.AttackAvatarBySkill(ownerSlot, targets, amountType);
    return presenter_.AttackAvatarBySkill(ownerSlot, targets, amountType, delay);
}

float BattleFlow::AttackEnemyBySkill(int skillId, int ownerSlot, int enemySlot, int damage, float delay) {
    const float end = combat_.AttackEnemyBySkill(skillId, ownerSlot, enemySlot, damage, delay);
    return std::max(end, presenter_.AttackEnemyBySkill(skillId, ownerSlot, enemySlot, damage, delay));
}

float BattleFlow::ResurrectionSkill(int slot, float delay, bool) {
    if (!::ResurrectionSkill(skill_, slot, true)) return 0.0f;
    return presenter_.EnemyChange(slot, delay, 0);
}

float BattleFlow::SelfDestructSkill(int slot, float delay, bool) {
    if (!::SelfDestructSkill(skill_, slot, true)) return 0.0f;
    return presenter_.EnemyChange(slot, delay, 0);
}

float BattleFlow::SummonsSkill(int slot, int enemyId, float delay, bool) {
    return presenter_.EnemyChange(slot, delay, enemyId);
}

SkillDeathResult BattleFlow::EnemySkillDeath(int slot, float delay) {
    SkillDeathResult result;
    const _ST_BATTLE_STAGE* stage = currentStage();
    if (stage && slot >= 0 && slot < static_cast<int>(stage->enemies.size())) {
        const _ST_BATTLE_ENEMY& enemy = stage->enemies[static_cast<std::size_t>(slot)];
        result.boss = stage->boss != 0 && enemy.bossMark != 0;
        _ST_ATTACKORB hit;
        FillDrop(enemy, hit);
        result.dropped = hit.dropKind != kDropNone;
        if (result.dropped) combat_.ReceiveDrop(hit);
    }
    if (slot >= 0 && slot < kSlots) skillDeathShown_[static_cast<std::size_t>(slot)] = true;
    presenter_.EnemySkillDeath(slot, delay);
    rankingEnemyKilled(delay);
    return result;
}

// ---------------------------------------------------------------- snapshot

void BattleFlow::SaveMemoryPuzzle(Json::Value& root) const {
    Json::Value board(Json::arrayValue);
    for (int r = 0; r < puzzle::kRows; ++r) {
        Json::Value row(Json::arrayValue);
        for (int c = 0; c < puzzle::kColumns; ++c) {
            const _ST_PUZZLE_NODE& cell = board_.cell(r, c);
            row.append(BattleSnapshot::packCell(cell.colour, cell.kind));
        }
        board.append(row);
    }
    root[std::to_string(E_BATTLE_DATA_BOARD)] = board;
    BattleRandomPosition::write(random_, root);
}

void BattleFlow::SaveMemorySkillBuff(Json::Value& root) const {
    ZQBattleSkill& skill = const_cast<ZQBattleSkill&>(skill_);
    auto functions = [&root](int code, const ZQBattleSkill::FunctionTable& table) {
        Json::Value list(Json::arrayValue);
        for (const auto& entry : table) {
            Json::Value item;
            entry.second.GetJson(item);
            list.append(item);
        }
        root[std::to_string(code)] = list;
    };
    functions(E_BATTLE_DATA_PARTY_FUNCTIONS, skill.GetMyTeamActivatedSkill());
    functions(E_BATTLE_DATA_ENEMY_FUNCTIONS, skill.GetEnemyActivatedSkill());
    functions(E_BATTLE_DATA_STAGE_FUNCTIONS, skill.GetStageActivatedSkill());
    functions(E_BATTLE_DATA_STRATEGY_FUNCTIONS, skill.GetSecretPlanActivatedSkill());

    // A slot without a member (or an enemy slot past the stage) is null.
    Json::Value party(Json::arrayValue);
    Json::Value enemies(Json::arrayValue);
    for (int slot = 0; slot < kSlots; ++slot) {
        const _ST_SKILL_ATTRIBUTE& member = *skill_.GetMyTeamAttribute(slot);
        Json::Value item;
        if (member.memberId > 0 && member.element > 0) member.GetJson(item);
        party.append(item);
        const _ST_SKILL_ATTRIBUTE& enemy = *skill_.GetEnemyAttribute(slot);
        Json::Value enemyItem;
        if (slot < skill_.GetEnemyCount() && enemy.element > 0) enemy.GetJson(enemyItem);
        enemies.append(enemyItem);
    }
    root[std::to_string(E_BATTLE_DATA_PARTY_STATES)] = party;
    root[std::to_string(E_BATTLE_DATA_ENEMY_STATES)] = enemies;

    Json::Value effects(Json::arrayValue);
    for (const _ST_APPLY_SKILL& effect : skill.GetStageSkillVecData()) {
        Json::Value item;
        effect.GetJson(item);
        effects.append(item);
    }
    root[std::to_string(E_BATTLE_DATA_STAGE_EFFECTS)] = effects;

    Json::Value stages(Json::arrayValue);
    for (const BattleStageSetup& entry : setup_.stages) {
        Json::Value item(Json::objectValue);
        item["63"] = entry.stage.stageSkillId;
        item["62"] = entry.stage.stageSkillNumber;
        item["58"] = entry.stage.stageValue1;
        item["22"] = entry.stage.stageValue2;
        stages.append(item);
    }
    root[std::to_string(E_BATTLE_DATA_STAGES)] = stages;

    Json::Value records(Json::arrayValue);
    for (const auto& entry : skill.GetMapSkillData()) {
        Json::Value item;
        entry.second.GetJson(item);
        records.append(item);
    }
    root[std::to_string(E_BATTLE_DATA_SETUP_SKILLS)] = records;
}

BattleMemory BattleFlow::collectBattleMemory() const {
    BattleMemory memory;
    const _ST_BATTLE_RANKING& score = ranking_->GetRankingData();
    std::copy(score.counters.begin(), score.counters.end(), memory.scoreCounters.begin());
    for (int slot = 0; slot < skill_.GetEnemyCount(); ++slot) {
        const _ST_SKILL_ATTRIBUTE& enemy = *skill_.GetEnemyAttribute(slot);
        BattleMemory::Enemy entry;
        entry.currentHP = enemy.HP;
        entry.maxHP = enemy.maxHP;
        entry.secondAttackTurn = enemy.furtherValue;
        memory.enemies.push_back(entry);
    }
    memory.partyCurrentHP = partyHP_;
    for (int slot = 0; slot < kSlots; ++slot) {
        const auto& member = setup_.party[static_cast<std::size_t>(slot)];
        if (member && member->element > 0) memory.party[static_cast<std::size_t>(slot)] = {member->id, member->maxHP};
    }
    memory.currentStage = std::clamp(stageIndex_, 0, std::max(0, setup_.stageCount() - 1));
    memory.battleState = battleState_;
    memory.totalSecretPlan = strategy_;
    memory.autoPlay = config_.autoPlayMode;
    memory.autoPlayChosenByUser = config_.autoPlayUser;
    memory.autoPlayLevel = config_.autoAiLevel;
    memory.autoPlayUsesSkills = config_.autoUseSkill;
    memory.autoPlayHPThreshold = config_.autoHP;
    memory.value163 = turn_;
    memory.value164 = stageTurn_;
    memory.value153 = tutorialBattle_;
    memory.value154 = tutorialStep_;
    memory.value155 = board_.tutorialRefillIndex;
    memory.value157 = static_cast<std::int8_t>(std::clamp(permitted_.allowedRow, -1, puzzle::kRows - 1));
    memory.value158 = static_cast<std::int8_t>(std::clamp(permitted_.allowedColumn, -1, puzzle::kColumns - 1));
    memory.value159 = permitted_.fromRow;
    memory.value160 = permitted_.fromColumn;
    memory.value161 = permitted_.toRow;
    memory.value162 = permitted_.toColumn;
    for (int i = 0; i < puzzle::kColours; ++i) {
        memory.limitBlockSlots[static_cast<std::size_t>(i)] = board_.blockLimit(i);
        memory.specialLimitBlockSlots[static_cast<std::size_t>(i)] = board_.specialBlockLimit(i);
    }
    memory.dailyMissionCounters = dailyMissions_;
    return memory;
}

Json::Value BattleFlow::Snapshot() {
    Json::Value root(Json::objectValue);
    SaveMemoryPuzzle(root);
    SaveMemorySkillBuff(root);
    BattleSnapshot::writeMemory(collectBattleMemory(), host_.skillUniqueCounter(), host_.funcUniqueCounter(), root);
    return root;
}

std::string BattleFlow::Digest() {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    const std::string text = Json::writeString(builder, Snapshot());
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char byte : text) {
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    static const char kHex[] = "0123456789abcdef";
    std::string digits(16, '0');
    for (int i = 15; i >= 0; --i) {
        digits[static_cast<std::size_t>(i)] = kHex[hash & 0xf];
        hash >>= 4;
    }
    return digits;
}
