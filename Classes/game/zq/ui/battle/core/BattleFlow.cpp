#include "game/zq/ui/battle/core/BattleFlow.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/zq/ui/battle/core/BattleRandomPosition.h"
#include "game/zq/ui/battle/core/SnapshotRanges.h"

namespace {

int clampInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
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

const BattleStrategyCard* BattleSetup::strategyCard(int cardId) const {
    for (const BattleStrategyCard& card : strategyCards)
        if (card.cardId == cardId) return &card;
    return nullptr;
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

void BattleFlow::raiseTutorialStrategyPoints() {
    // The strategy-card tutorial's card must be playable: the points start at its Cost less 6.
    if (setup_.mapId == kStrategyTutorialMap && setup_.minSecretPlan > 0)
        strategy_ = std::max(strategy_, setup_.minSecretPlan - 6);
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
    raiseTutorialStrategyPoints();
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
    // The clock stays still until the battle stands as saved; then it runs when it ran then.
    const Json::Value& clockRan = running[std::to_string(E_BATTLE_DATA_STAGE_CLOCK_RUNNING)];
    clockHeldForResume_ = rankingZone_;
    clockRunsAfterResume_ = !clockRan.isBool() || clockRan.asBool();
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
    // The points as saved: the strategy tutorial's start raise is in them already, and raising
    // them again would hand back a card's cost already spent.
    strategy_ = s.totalSecretPlan;
    partyHP_ = s.currentHP;
    stageIndex_ = s.currentStage;
    battleState_ = s.battleState;
    if (s.hasScore) ranking_->SetRankingData(s.score);
    shownClockSeconds_ = -1;
    if (rankingZone_) {
        // The clock goes on from the stage time the score kept.
        stageTime_ = static_cast<float>(std::max(0, ranking_->counter(ZQUserRankingData::kStageTime)));
        // With its fraction when the snapshot kept it, within the second the score holds.
        const Json::Value& seconds = running[std::to_string(E_BATTLE_DATA_STAGE_SECONDS)];
        if (seconds.isNumeric() && std::isfinite(seconds.asDouble()) && seconds.asDouble() >= stageTime_ &&
            seconds.asDouble() < stageTime_ + 1.0)
            stageTime_ = seconds.asFloat();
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
    // The multi-clear rate the saved battle had (a turn's update sets it, a skill may change it):
    // without it the first move after a resume would lose its multi-clear bonus.
    const Json::Value& rate = running[std::to_string(E_BATTLE_DATA_MULTI_CLEAR_RATE)];
    if (rate.isNumeric() && std::isfinite(rate.asDouble()) && rate.asDouble() >= 0.0 && rate.asDouble() <= 100.0)
        board_.SetMutilClearRate(rate.asFloat());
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

    // The stages built so far hold their enemies' skill turn counts, as the uninterrupted battle's
    // do (they were recorded after the set-up was saved); an enemy's values reset from them.
    if (s.battleState != E_BATTLE_STATE_PREPARE_BATTLE) {
        for (int i = 0; i <= stageIndex_ && i < setup_.stageCount(); ++i) {
            _ST_BATTLE_STAGE& stage = setup_.stages[static_cast<std::size_t>(i)].stage;
            for (int slot = 0; slot < kSlots; ++slot) RecordStageSkillTurns(skill_, stage, slot);
        }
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
    // The icon slots stand as saved, so the next skill gets the slot the uninterrupted battle gives
    // it (without them, the slots the restored skills hold are taken again); the bar shows the
    // restored icons.
    icons_.InitIconTag();
    if (!icons_.restore(running[std::to_string(E_BATTLE_DATA_ICON_SLOTS)]))
        for (const _ST_SKILL_FUNC* function : functionsWithIcons()) retakeIconSlot(*function);
    presenter_.RedrawBuffIcons(placementsOf(functionsShown(true)), 0.0f);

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
