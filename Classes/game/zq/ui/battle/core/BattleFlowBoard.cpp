// The battle flow's board steps: the drop and refill, the solution search, the square and
// multi-clear steps, the removal, the combo and the party's attack.

#include <algorithm>
#include <vector>

#include "game/zq/ui/battle/core/BattleFlow.h"
#include "game/zq/data/MultiClearRate.h"

namespace {

// The first party member's card decides the multi-clear voice pair.
bool maleLeader(const BattleSetup& setup) {
    const std::optional<SkillMemberRecord>& leader = setup.party[0];
    return leader && leader->id > 0 && leader->genderCode == 1;
}

}  // namespace

// Drops and refills with the pass_ that REMOVE_BLOCK opened and REPLACE_SPECIALBLOCK was handed,
// so nothing may reset pass_ between those steps. It closes the cascade loop by sending the flow
// back to the search.
int BattleFlow::MOVING_BLOCK() {
    cascade_.DropAndRefill(pass_);
    SetWaitState(presenter_.DropBlocks(pass_));
    return E_BATTLE_STATE_FIND_SOLUTION;
}

// Leaves its finding in board_.currentSolution(), which the next steps read again rather than
// receive as an argument, so the board must not be searched again before REMOVE_BLOCK has copied
// it.
int BattleFlow::FIND_SOLUTION() {
    board_.FindSolution();
    SetWaitState(0.0f);
    return E_BATTLE_STATE_DISPLAY_SQUARE_INDICATOR;
}

// The way out of the cascade: with an empty solution, or once the pass limit is reached, the flow
// goes on to the attack instead of another removal.
int BattleFlow::DISPLAY_SQUARE_INDICATOR() {
    const PuzzleSolution& solution = board_.currentSolution();
    // A cascade that keeps refilling runs stops after a bounded number of passes; the next move's
    // search clears what is left.
    if (!solution.empty() && passesThisMove_ < PuzzleCascade::kMaxPasses) {
        SetWaitState(presenter_.SquareIndicator(solution));
        return E_BATTLE_STATE_DISPLAY_INDICATOR;
    }
    SetWaitState(0.0f);
    // With no combo there is nothing to multiply, so the combo step is skipped and the party
    // attacks directly.
    return board_.comboCount > 0 ? E_BATTLE_STATE_APPLY_COMBO : E_BATTLE_STATE_MYTEAM_ATTACK;
}

int BattleFlow::DISPLAY_INDICATOR() {
    const PuzzleSolution& solution = board_.currentSolution();
    if (solution.empty()) {
        SetWaitState(0.0f);
        return board_.comboCount > 0 ? E_BATTLE_STATE_APPLY_COMBO : E_BATTLE_STATE_MYTEAM_ATTACK;
    }
    // A pass with a single cluster goes straight to the removal; two or more clusters take the
    // detour through DISPLAY_MULTI.
    const bool multi = solution.clusterCount() > 1;
    SetWaitState(presenter_.MatchIndicator(solution, multi));
    return multi ? E_BATTLE_STATE_DISPLAY_MULTI : E_BATTLE_STATE_REMOVE_BLOCK;
}

int BattleFlow::DISPLAY_MULTI() {
    // Set to the neutral 1.0 first, so that both the early return for a zero rate and a step that
    // is not shown leave it there.
    board_.multiClearMultiplier = 1.0f;
    if (board_.multiClearRate == 0.0f) {
        SetWaitState(0.0f);
        return E_BATTLE_STATE_REMOVE_BLOCK;
    }
    const int clusters = board_.currentSolution().clusterCount();
    // The step is chosen from the cluster count, but the rate is looked up by step.rateClusters,
    // which need not equal clusters. In dailyMission and rankingPoint a negative value means there
    // is nothing to count, and the ranking point does not depend on shown().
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

// Removes the current solution and books what it yields. The report starts empty for each pass,
// and the combo count is read before the removal because the ranking loop below numbers this
// pass's clusters from it.
int BattleFlow::REMOVE_BLOCK() {
    pass_ = PuzzlePassReport{};
    pass_.solution = board_.currentSolution();
    pass_.comboCountBefore = board_.comboCount;
    const float wait = cascade_.RemoveSolutionBlocks(pass_);
    ++passesThisMove_;
    // Points of the removed runs, and one block's worth for each block cleared outside them.
    combat_.multiClearMultiplier = board_.multiClearMultiplier;
    // The pass's multiplier is already in combat_ when the booking starts. Orbs and score of a run
    // are both timed to run.start, so the score moves along with the run it belongs to.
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
            // With a count of 0 before the pass and three clusters, combo runs 0, 1, 2: the first
            // is skipped and the others pass 0 and 1. If a later pass starts from 3, its first
            // cluster passes 2.
            const int combo = pass_.comboCountBefore + k;
            if (combo <= 0) continue;
            ranking_->SetComboPoint(combo - 1);
            redrawScore(0.0f, true);
        }
    }
    for (const PuzzleBlockRemoval& removal : pass_.removals) {
        // Blocks inside a run were already booked by the run loop, so counting them here would pay
        // twice. A colour of 0 or less feeds nobody. Each remaining block counts as one cell with
        // no square bonus.
        if (!removal.outside || removal.colour <= 0) continue;
        const std::vector<MemberOrb> fed = combat_.BookClearedRun(removal.colour, 1, 0);
        // Cells are 90 units apart with the first centre at 50, so column 2, row 3 gives (230,
        // 320).
        const BoardPoint centre{static_cast<float>(removal.column) * 90.0f + 50.0f,
                                static_cast<float>(removal.row) * 90.0f + 50.0f};
        presenter_.FindAvatarAttackOrbMove(centre, removal.colour, 1, fed, combat_.healPoints, strategy_, removal.time);
    }
    // The longer of the two times is taken, so the next step does not start while either is still
    // running.
    SetWaitState(std::max(wait, presenter_.RemoveBlocks(pass_)));
    return E_BATTLE_STATE_REPLACE_SPECIALBLOCK;
}

int BattleFlow::REPLACE_SPECIALBLOCK() {
    cascade_.ReplaceSpecialBlocks(pass_);
    SetWaitState(presenter_.ReplaceSpecialBlocks(pass_));
    return E_BATTLE_STATE_MOVING_BLOCK;
}

// Healing is really changed by the combo here, while the attack figures are only shown: the
// multiplied value goes to the counter and is not written back to the member.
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
        // Runs before the damage and the attack rate are read, so a change it makes to the member
        // is part of the shown numbers.
        skill_.CheckTriggerSkill(member, nullptr, false, nullptr);
        const int from = member->currentSkillDamage;
        // For example 200 damage at an attack rate of 1.5 and a combo multiplier of 1.25 counts up
        // from 200 to 375; a fraction is cut off, not rounded.
        const int to = TruncToInt(static_cast<double>(static_cast<float>(from) * member->attackRate *
                                                      combat_.comboMultiplier));
        presenter_.ComboCounter(slot, from, to);
        shown = true;
    }
    SetWaitState(shown ? 0.4f : 0.0f);
    const int combo = board_.comboCount;
    // The checks build on each other: a combo of 5 raises counters 3, 4 and 5, a combo of 3 raises
    // only counter 3.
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
    // Remembers who was alive before the attack, so that an enemy that was already dead is not
    // scored again as a kill. Both loops stop at kSlots, the size of this array.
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
        // At full health the points are not spent, but they are zeroed below in either case, so
        // healing does not carry over into the next turn.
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
