// The battle flow's helpers shared by its phases: stages, save points, the score, daily
// missions, the buff icons and the dispel, skill activation and the board limits' countdown.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "game/zq/ui/battle/core/BattleFlow.h"
#include "game/zq/ui/battle/core/SkillTargetList.h"

// An index outside the list gives 0, the same answer as a stage without a boss value, so callers
// need no check of their own.
int BattleFlow::stageKind(int index) const {
    if (index < 0 || index >= setup_.stageCount()) return 0;
    return setup_.stages[static_cast<std::size_t>(index)].stage.boss;
}

// The pointer leads into setup_.stages and holds only as long as that list is not resized. It is
// null outside the list, which callers must test.
const _ST_BATTLE_STAGE* BattleFlow::currentStage() const {
    if (stageIndex_ < 0 || stageIndex_ >= setup_.stageCount()) return nullptr;
    return &setup_.stages[static_cast<std::size_t>(stageIndex_)].stage;
}

void BattleFlow::setBlockRandomTable(int kind) {
    if (setup_.colourTables.empty()) return;
    // A boss stage uses the second table if there is one, otherwise the first. With no tables at
    // all the board keeps the one it has.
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

// Uses ranking_ without testing the zone, so callers have to make sure that a ranking battle is
// running.
void BattleFlow::redrawScore(float delay, bool sound) {
    const int total = ranking_->SumRankingData();
    // In the ranking zone the coin counter holds the score.
    combat_.gainCoins = total;
    presenter_.SetRankingData(total, delay, sound);
}

// Does nothing outside the ranking zone, which lets MYTEAM_ATTACK call it for each kill without
// asking.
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
        // The host is asked only for a positive id. Slots beyond the stage's list stay false.
        fresh[slot] = enemyId > 0 && host_.noteEnemySeen(enemyId);
    }
    return fresh;
}

void BattleFlow::addDailyMission(int counter) {
    if (counter < 0 || counter >= static_cast<int>(dailyMissions_.size())) return;
    std::int32_t& value = dailyMissions_[static_cast<std::size_t>(counter)];
    // Stops at the largest value, because a signed overflow would be undefined. A counter number
    // outside the list is ignored.
    if (value < std::numeric_limits<std::int32_t>::max()) ++value;
}

// The order of the tables sets the order of the icons. The result points into the engine's tables,
// so it must be used up before they change.
std::vector<const _ST_SKILL_FUNC*> BattleFlow::functionsWithIcons() {
    std::vector<const _ST_SKILL_FUNC*> functions;
    const ZQBattleSkill::FunctionTable* tables[] = {&skill_.GetStageActivatedSkill(),
                                                    &skill_.GetSecretPlanActivatedSkill(),
                                                    &skill_.GetMyTeamActivatedSkill(),
                                                    &skill_.GetEnemyActivatedSkill()};
    for (const ZQBattleSkill::FunctionTable* table : tables)
        for (const auto& entry : *table)
            if (entry.second.buffIconTag > 0) functions.push_back(&entry.second);
    return functions;
}

void BattleFlow::retakeIconSlot(const _ST_SKILL_FUNC& function) {
    icons_.SetBuffIconTag(function.buffIconTag, function.retentionKind, function.duration, function.enemy,
                          function.skillId, function.ownerSlot, function.casterValueB, stageIndex_);
}

// Picks which functions get an icon. On resuming, those with kind 1 and amount 1 are left out, as
// they fire only once.
std::vector<const _ST_SKILL_FUNC*> BattleFlow::functionsShown(bool resumed) {
    std::vector<const _ST_SKILL_FUNC*> shown;
    for (const _ST_SKILL_FUNC* function : functionsWithIcons()) {
        if (resumed && function->retentionKind == 1 && function->retentionAmount == 1) continue;
        const bool negativeTarget = !function->targets.empty() && !function->targets[0].values.empty() &&
                                    function->targets[0].values[0] < 0;
        // A function of kind 1 whose first target value is negative is hidden while its amount is
        // below 3: an amount of 2 is hidden, 3 is shown. The tests for empty lists above must come
        // before the indexing.
        if (function->retentionKind == 1 && negativeTarget && function->retentionAmount < 3) continue;
        shown.push_back(function);
    }
    return shown;
}

std::vector<BuffIconPlacement> BattleFlow::placementsOf(const std::vector<const _ST_SKILL_FUNC*>& functions) {
    std::vector<BuffIconPlacement> icons;
    for (const _ST_SKILL_FUNC* f : functions)
        icons.push_back({f->buffIconTag, f->icon, f->retentionKind > 0 && f->duration == 1});
    return icons;
}

// The slots are retaken and the placements built from the same list, so the drawn icons match the
// tags that are held.
std::vector<BuffIconPlacement> BattleFlow::RebuildBuffIcons(bool resumed) {
    const std::vector<const _ST_SKILL_FUNC*> shown = functionsShown(resumed);
    for (const _ST_SKILL_FUNC* function : shown) retakeIconSlot(*function);
    return placementsOf(shown);
}

void BattleFlow::callback_RemoveSkill(int, float delay) {
    // The effects are applied before the rebuild, which reads the function tables as they stand
    // afterwards.
    skill_.ApplySkill(true);
    presenter_.RedrawBuffIcons(RebuildBuffIcons(false), delay);
}

// Returns how long the effect takes, not when it ends, so callers add it to their time. A skill
// that does not fire takes 0. The icon tag is made first because the activation needs it.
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
    // Functions play one after another: from a delay of 2.0, lengths of 0.5 and 1.0 start at 2.0
    // and 2.5, and the result is 1.5. A party at 0 health shows nothing.
    for (_ST_SKILL_FUNC& function : skill.functions) t += ShowSkillFuncEffect(function, t);
    return t - delay;
}

// Carries out one function and returns its length. Targets and the list of the dead are taken
// before the routing, since the function itself may kill enemies and deaths are found by comparing
// before with after.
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
            // A slot with neither a member id nor an element is empty, and its health of 0 must
            // not count as a death.
            if (enemy->memberId <= 0 && enemy->element <= 0) continue;
            if (enemy->HP < 1 && !deadBefore[static_cast<std::size_t>(slot)] &&
                !skillDeathShown_[static_cast<std::size_t>(slot)]) {
                const SkillDeathResult death = EnemySkillDeath(slot, t);
                died = true;
                boss = boss || death.boss;
                dropped = dropped || death.dropped;
                // Losing the touched target resets the targeting and raises targetKilled; any
                // other enemy in the order is merely taken out of it.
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
        // Each pause is added once, however many enemies fell: two ordinary deaths add 1.5, a boss
        // that drops something adds 3.5.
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

// A number of 0 or less, or one without a record, takes no time and does nothing.
float BattleFlow::activateRecord(int number, float t, bool enemy) {
    _ST_SKILL_DATA* record = number > 0 ? skill_.GetSkillData(number) : nullptr;
    return record ? activate(*record, t, enemy) : 0.0f;
}

void BattleFlow::countDownBoardLimits() {
    int limits[puzzle::kColours];
    int specialLimits[puzzle::kColours];
    for (int i = 0; i < puzzle::kColours; ++i) {
        // The two limits end differently: a special limit stops at 0, while a block limit jumps to
        // -1 when it runs out and never rests at 0. So 3 becomes 2, and 1, 0 and -1 all become -1.
        specialLimits[i] = std::max(0, board_.specialBlockLimit(i) - 1);
        const int limit = board_.blockLimit(i);
        limits[i] = limit > 0 ? limit - 1 : -1;
        if (limits[i] == 0) limits[i] = -1;
    }
    board_.setLimits(limits, specialLimits);
}

// The multipliers are set after ResetMove, so the configured combo rate is what stays on the board
// and in combat_. Zeroing the pass count gives the next move its full number of cascade passes.
void BattleFlow::resetMoveValues() {
    board_.ResetMove();
    board_.comboMultiplier = config_.comboRate;
    combat_.comboMultiplier = config_.comboRate;
    combat_.multiClearMultiplier = 1.0f;
    combat_.advantagedHits = 0;
    clearAvatarAttackCounter();
    passesThisMove_ = 0;
}
