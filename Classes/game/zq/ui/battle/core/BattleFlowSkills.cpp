// The battle flow's skills fired by hand: the skill button's checks and request, and the
// strategy card handed to state 8.

#include "game/zq/ui/battle/core/BattleFlow.h"

namespace {

// The tutorial map whose first step lets only slot 1's skill be used.
constexpr int kSkillTutorialMap = 50002;

}  // namespace

// Resets the caller's check first, so a plain refusal leaves it at its default. Only
// RefusedWithMessage comes with a refusal reason filled in by CheckSkillUse. Opened records the
// slot for UseSkillRequest or CancelSkillRequest to finish, and nothing fires here.
BattleFlow::SkillButton BattleFlow::TouchSkillButton(int slot, SkillCheck& check) {
    check = SkillCheck();
    if (windowRemaining_ > 0.0f || machine_.CurrentId() != E_BATTLE_STATE_WAIT_INPUT || inputLock_)
        return SkillButton::Refused;
    // On this map at step 1, slot 1 goes on to the ordinary checks. At any other step, or on
    // another map, a running tutorial battle refuses every slot.
    if (setup_.mapId == kSkillTutorialMap && tutorialStep_ == 1) {
        if (slot != 1) return SkillButton::Refused;
    } else if (tutorialBattle_) {
        return SkillButton::Refused;
    }
    // A second touch leaves the open request and its slot as they are, even when it comes from
    // another slot.
    if (skillRequest_) return SkillButton::AlreadyOpen;
    _ST_SKILL_ATTRIBUTE* member = skill_.GetMyTeamAttribute(slot);
    if (!member || member->locked) return SkillButton::Refused;
    const _ST_SKILL* definition = skill_.GetAvatarSkillByID(member->skill3Id);
    if (!definition) return SkillButton::Refused;
    check = CheckSkillUse(skill_, *definition, slot, skill_.GetAttackTurnNoOver(), tutorialBattle_);
    if (check.refusal != SkillRefusal::None) return SkillButton::RefusedWithMessage;
    skillRequest_ = true;
    skillRequestSlot_ = slot;
    return SkillButton::Opened;
}

void BattleFlow::CancelSkillRequest() {
    skillRequestSlot_ = -1;
    skillRequest_ = false;
}

// Fires the request that TouchSkillButton opened and returns whether a state move was asked for.
// The request flag is cleared on every path. skillRequestSlot_ keeps its value, and
// CancelSkillRequest is what puts it back to -1.
bool BattleFlow::UseSkillRequest() {
    bool fired = false;
    if (_ST_SKILL_ATTRIBUTE* member = skillRequestSlot_ >= 0 ? skill_.GetMyTeamAttribute(skillRequestSlot_) : nullptr) {
        member->skillTurns = member->maxSkillTurns;
        presenter_.SetAvatarSkillGauge(skillRequestSlot_, member->skillTurns, 0.0f);
        if (member->skill3Id > 0) {
            skillRequestId_ = member->skill3Id;
            presenter_.EnablePuzzle(false, 0.0f);
            // Moves the tutorial from step 1 to 2 before the state change is asked for, so the new
            // state finds the later step.
            TutorialSkillUsed();
            skillRequest_ = false;
            callback_StateMove(E_BATTLE_STATE_ACTIVATE_SKILL);
            fired = true;
        }
    }
    skillRequest_ = false;
    return fired;
}

// Runs the same test as the skill button, with -1 where a party slot would stand.
SkillCheck BattleFlow::CheckSecretPlanSkill(const _ST_SKILL& skill) {
    return CheckSkillUse(skill_, skill, -1, skill_.GetAttackTurnNoOver(), tutorialBattle_);
}

int BattleFlow::PaySecretPlanCard(const SecretPlanCardRecord& card) {
    std::vector<std::pair<int, int>> cards = skill_.GetSecretPlanList();
    for (auto it = cards.begin(); it != cards.end(); ++it) {
        if (it->first != card.cardId) continue;
        // The count drops first and an entry that reaches 0 goes: 3 becomes 2 and stays, 1 becomes
        // 0 and is erased. The break below must follow, because the erase invalidates the
        // iterator.
        if (--it->second < 1) cards.erase(it);
        break;
    }
    skill_.SetSecretPlanList(cards);
    // With 5 points, 2 to apply and a cost of 3, the new total is 4.
    strategy_ = strategy_ + strategyApply_ - card.cost;
    return strategy_;
}

void BattleFlow::PlaySecretPlanCard(const SecretPlanCardRecord& card) {
    // Stored before the state move, so the card is in place when that state starts.
    secretPlanCard_ = card;
    callback_StateMove(E_BATTLE_STATE_SECRETPLAN_SKILL);
}
