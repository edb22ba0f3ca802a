// The flow's half of a continue after a defeat: what the battle does once the player has paid
// for a continue (or the zone gives one free). The popups and the server exchange are the
// battle layer's; the flow only restores the battle and moves it on.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "game/zq/ui/battle/core/BattleFlow.h"

int BattleFlow::FullPartyHP() const {
    std::int64_t sum = 0;
    for (int slot = 0; slot < kSlots; ++slot) {
        const _ST_SKILL_ATTRIBUTE* member = skill_.GetMyTeamAttribute(slot);
        if (member && member->element > 0 && member->maxHP > 0) sum += member->maxHP;
    }
    return static_cast<int>(std::min<std::int64_t>(sum, std::numeric_limits<int>::max()));
}

bool BattleFlow::restoreParty() {
    // Only the answer to the defeat's popup may continue: a second answer (a reply that arrives
    // twice, a press after the popup went) finds the battle running and changes nothing.
    if (!retryShown_ || battleState_ != E_BATTLE_STATE_RETRY_POPUP) return false;
    retryShown_ = false;
    const _ST_BATTLE_STAGE* stage = currentStage();
    const bool boss = stage && stage->boss != 0;
    presenter_.PlayMusic(boss ? "ZQ/Sound/ZQ_BOSS_01.mp3" : "ZQ/Sound/ZQ_BATTLE_01.mp3", 0.5f, true);
    const int full = FullPartyHP();
    partyHP_ = full;
    presenter_.RunTeamHPCounter(0, full, 0.0f);
    presenter_.PlaySound(9, 0.0f);
    return true;
}

void BattleFlow::moveOnFromDefeat(int id) {
    // The defeat state, left at last, records the state it leaves for, as every step does; its
    // next id was cleared when it showed the popup, and a battle state of 0 would be saved.
    machine_.SetNextIdOf(E_BATTLE_STATE_FAIL_BATTLE, id);
    callback_StateMove(id);
}

bool BattleFlow::ContinueBattle() {
    if (!restoreParty()) return false;
    noReadyEffect_ = true;
    skill_.ApplySkill(true);
    stageTimerRunning_ = rankingZone_;
    for (int slot = 0; slot < std::min(skill_.GetEnemyCount(), kSlots); ++slot) {
        _ST_SKILL_ATTRIBUTE* enemy = skill_.GetEnemyAttribute(slot);
        if (!enemy || enemy->HP <= 0) continue;
        if (enemy->skill3Id > 0 && enemy->maxSkillTurns > 0) {
            if (enemy->skillTurns < 1) enemy->skillTurns = enemy->maxSkillTurns;
            presenter_.SetEnemySkillGauge(slot, enemy->skillTurns, enemy->maxSkillTurns, 0.0f);
        }
        if (enemy->attackTurns < 1) enemy->attackTurns = enemy->maxAttackTurns;
        presenter_.SetEnemyAttackTurnCount(slot, enemy->attackTurns, 0.0f);
    }
    presenter_.CreateBuff(std::vector<int>(), std::vector<int>());
    // The save point holds the whole continued battle (the restored party and the refilled
    // countdowns): a kill right after paying resumes at the turn update, never at the defeat.
    battleState_ = E_BATTLE_STATE_UPDATE_TURN;
    savePoint();
    moveOnFromDefeat(E_BATTLE_STATE_UPDATE_TURN);
    return true;
}

bool BattleFlow::FreeContinue() {
    if (!restoreParty()) return false;
    moveOnFromDefeat(E_BATTLE_STATE_WAIT_INPUT);
    return true;
}
