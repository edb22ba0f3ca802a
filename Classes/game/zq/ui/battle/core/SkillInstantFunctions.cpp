// Instant skill functions: what a fired function does at once to the chosen members, the party
// HP, the strategy points and the board, and the lasting record it leaves on each member it
// changed so that the change survives the next rebuild.

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

#include "game/zq/data/SkillNameTables.h"
#include "game/zq/ui/battle/core/SkillBattleHost.h"
#include "game/zq/ui/battle/core/SkillTargetList.h"
#include "game/zq/ui/battle/core/ZQBattleSkill.h"

namespace {

// The amount type for which HealPointSkillAni takes the summed amounts as the new party HP instead
// of adding them to the old.
constexpr int kAssign = 3;

// Amount lists run parallel to the slot lists, and a slot without an amount of its own gets 0.
float amountAt(const std::vector<float>& amounts, std::size_t index) {
    return index < amounts.size() ? amounts[index] : 0.0f;
}

float firstAmount(const _ST_SKILL_FUNC& function) {
    return function.amounts.empty() ? 0.0f : function.amounts.front();
}

// The second amount of a drain: how much of the drained HP the drainer gains.
float drainRate(const _ST_SKILL_FUNC& function) {
    // Without a second amount the drainer gains all of it. With 0.5, a drain of 40 gives 20.
    return function.amounts.size() >= 2 ? function.amounts[1] : 1.0f;
}

// Takes a long long so that callers can add two ints without overflow before the limits apply. If
// low is above high, low wins, because it is applied last.
int clampInt(long long value, int low, int high) {
    return static_cast<int>(std::max<long long>(low, std::min<long long>(high, value)));
}

}  // namespace

void ZQBattleSkill::SetBattleHost(SkillBattleHost* host) {
    // One object fills both roles: host_ for acting on the battle and layer_ for reading it. Both
    // are plain pointers, so the host must outlive its use here or be replaced first. With null,
    // ActiveSkillFunc does nothing.
    host_ = host;
    layer_ = host;
}

_ST_SKILL_ATTRIBUTE* ZQBattleSkill::ownerState(bool ownerIsEnemy, int slot) {
    return ownerIsEnemy ? GetEnemyAttribute(slot) : GetMyTeamAttribute(slot);
}

int ZQBattleSkill::teamShare(const _ST_SKILL_ATTRIBUTE& member) const {
    // A member's part of the party HP gauge, by its part of the party maximum. With a maximum of
    // 300 out of 1000 and 500 HP on the gauge the share is 150. Multiplying first, in long long,
    // keeps the precision and avoids overflow.
    const long long teamMax = GetMyeamMaxHP();
    if (teamMax <= 0 || !layer_) return 0;
    return static_cast<int>(static_cast<long long>(member.maxHP) * layer_->teamHealPoints() / teamMax);
}

void ZQBattleSkill::recordEffect(_ST_SKILL_FUNC& function, _ST_SKILL_ATTRIBUTE& member, float amount) {
    // A duration of 1 leaves no record. Otherwise the amount as given is stored, not the value it
    // led to, together with the stage, the turn and the member it was applied to.
    if (function.duration == 1 || !layer_) return;
    _ST_APPLY_SKILL effect;
    effect.Set(function, amount, layer_->stageIndex(), layer_->turn(), member.enemy, member.memberId, member.element,
               member.slotIndex);
    member.lastingEffects.push_back(std::move(effect));
}

void ZQBattleSkill::recordStageEffect(_ST_SKILL_FUNC& function, float amount) {
    // The same rule for effects that belong to no member: they go into stageEffects_ on the party
    // side, with member id, element and slot all 0.
    if (function.duration == 1 || !layer_) return;
    _ST_APPLY_SKILL effect;
    effect.Set(function, amount, layer_->stageIndex(), layer_->turn(), false, 0, 0, 0);
    stageEffects_.push_back(std::move(effect));
}

// The function's effect on the party HP gauge.
static float partyGaugeEffect(SkillBattleHost& host, const _ST_SKILL_FUNC& function, float delay) {
    // A sequence of 0 means there is none, and the function's icon picks the effect instead.
    if (function.sequence != 0) return host.PlayEffect_Sequence(delay, function.sequence);
    return host.PlayEffect_7(delay, function.icon);
}

// Entry point of the instant functions; the result is the time they add to delay. The handlers use
// host_ without a test and share delay_, so they must be reached through here, where the host is
// checked and delay_ is set. A function whose when is not 0 is not run now but handed to
// AddstSkill.
float ZQBattleSkill::ActiveSkillFunc(float delay, _ST_SKILL_FUNC& function, _ST_TARGET_LIST& targets) {
    if (!host_) return 0.0f;
    if (function.when != 0) {
        AddstSkill(function, targets);
        return 0.0f;
    }
    // A type 101 function with triggers attacks at once only if they hold now; otherwise it goes
    // to AddstSkill. They are tested without a member and for owner slot 0, and the side comes
    // from the sign of the first trigger's first value.
    if (function.functionType == 101 && !function.triggers.empty() && host_->checkTrigger()) {
        const _ST_TARGET& first = function.triggers.front();
        const bool ownerIsEnemy = !first.values.empty() && first.values.front() < 0.0f;
        // Starts at 0 on each call and is dropped afterwards, so a CountSum among these triggers
        // does not add up over several calls.
        int passes = 0;
        if (!CheckTrigger(function.triggers, ownerIsEnemy, 0, nullptr, passes)) {
            AddstSkill(function, targets);
            return 0.0f;
        }
    }
    delay_ = delay;
    switch (function.functionType) {
        // These types have nothing to do at once, so the added time is 0.
        case 0:
        case 121:
        case 122: break;
        case 1: MaxHealPointSkillAni(function, targets); break;
        case 2: HealPointSkillAni(function, targets); break;
        case 3: TeamHealPointSkillAni(function); break;
        case 31: EnemyMaxTurnPointSkillAni(function, targets); break;
        case 32: EnemyTurnPointSkillAni(function, targets); break;
        case 33: SkillMaxPointSkillAni(function, targets); break;
        case 34:
        case 35: SkillPointSkillAni(function, targets); break;
        case 37: RemoveSkill(function, targets); break;
        case 41:
        case 44: ChangeBlockSkill(function, targets); break;
        case 42: ChangeLimitsBlock(function, targets); break;
        case 43: ChangeLimitsSpecialBlock(function, targets); break;
        case 45:
            partyGaugeEffect(*host_, function, delay_);
            host_->addMoveWindow(firstAmount(function));
            break;
        case 51: AddSecretPlanCostSkill(function); break;
        case 101:
        case 102: AttackImmediatelySkill(function, targets); break;
        case 111: VampireSkill(function, targets); break;
        case 131: ResurrectionSkill(function, targets); break;
        case 132: SelfDestructSkill(function, targets); break;
        case 133: SummonsSkill(function, targets); break;
        // A type without a handler of its own is passed to AddstSkill, so a new instant type needs
        // a case above to act immediately.
        default: AddstSkill(function, targets); break;
    }
    // Handlers move delay_ as an absolute time; the caller gets only the part added since the
    // start.
    return delay_ - delay;
}

// Party members share one HP gauge, so their changes are summed and the gauge is set once after
// the loop. Enemies have HP of their own and are updated one by one.
void ZQBattleSkill::MaxHealPointSkillAni(_ST_SKILL_FUNC& function, _ST_TARGET_LIST& targets) {
    if (!targets.myTeam.empty()) {
        const int teamMax = GetMyeamMaxHP();
        const int teamHP = host_->teamHealPoints();
        long long oldSum = 0;
        long long newSum = 0;
        for (std::size_t i = 0; i < targets.myTeam.size(); ++i) {
            _ST_SKILL_ATTRIBUTE* member = GetMyTeamAttribute(targets.myTeam[i]);
            if (!member) continue;
            const float x = amountAt(targets.myTeamAmounts, i);
            oldSum += member->maxHP;
            // The share is taken against the team as it was before this function changed it.
            const int share = teamMax > 0
                                  ? static_cast<int>(static_cast<long long>(member->maxHP) * teamHP / teamMax)
                                  : 0;
            UpdateSkillFunctionValueMax(share, member->maxHP, function.amountType, x,
                                        function.amountFunctionType, *member, false, nullptr);
            // Keeps every maximum at 1 or more, also when the function would take it to 0 or
            // below.
            member->maxHP = std::max(member->maxHP, 1);
            newSum += member->maxHP;
            recordEffect(function, *member, x);
        }
        const long long gain = newSum - oldSum;
        const long long newMax = static_cast<long long>(teamMax) + gain;
        // A higher maximum raises the gauge by the same amount, and a lower one only caps it. At
        // 600 of 1000, a gain of 100 gives 700 of 1100. A loss of 100 leaves 600, while a gauge at
        // 950 is cut to 900.
        long long newHP = gain > 0 ? teamHP + gain : teamHP;
        newHP = std::min(newHP, newMax);
        const int hp = clampInt(newHP, INT_MIN, INT_MAX);
        host_->setTeamHealPoints(hp);
        host_->RunTeamHPCounter(teamHP, hp, delay_);
    }
    for (std::size_t i = 0; i < targets.enemies.size(); ++i) {
        _ST_SKILL_ATTRIBUTE* enemy = GetEnemyAttribute(targets.enemies[i]);
        if (!enemy) continue;
        const float x = amountAt(targets.enemyAmounts, i);
        const int oldMax = enemy->maxHP;
        const int oldHP = enemy->HP;
        UpdateSkillFunctionValueMax(enemy->HP, enemy->maxHP, function.amountType, x, function.amountFunctionType,
                                    *enemy, false, nullptr);
        enemy->maxHP = std::max(enemy->maxHP, 1);
        // HP is worked out again from the value saved before the update and follows the maximum
        // both ways, unlike the party gauge. With 450 of 500, a maximum of 600 gives 550 HP and
        // one of 400 gives 350.
        enemy->HP = clampInt(static_cast<long long>(oldHP) + enemy->maxHP - oldMax, INT_MIN, enemy->maxHP);
        recordEffect(function, *enemy, x);
        host_->RunEnemyHPGauge(targets.enemies[i], oldHP, enemy->HP, delay_);
    }
}

void ZQBattleSkill::HealPointSkillAni(_ST_SKILL_FUNC& function, _ST_TARGET_LIST& targets) {
    if (!targets.myTeam.empty()) {
        const int teamMax = GetMyeamMaxHP();
        const int teamHP = host_->teamHealPoints();
        // How full the gauge is before the function acts. Every member is calculated with this
        // same ratio, so the order of the targets does not change it.
        const float ratio = teamMax > 0 ? static_cast<float>(teamHP) / static_cast<float>(teamMax) : 0.0f;
        int sum = 0;
        for (std::size_t i = 0; i < targets.myTeam.size(); ++i) {
            _ST_SKILL_ATTRIBUTE* member = GetMyTeamAttribute(targets.myTeam[i]);
            if (!member) continue;
            const float x = amountAt(targets.myTeamAmounts, i);
            UpdateSkillFunctionValueDiff(sum, ratio, member->maxHP, function.amountType, x,
                                         function.amountFunctionType, *member, false, nullptr);
            recordEffect(function, *member, x);
        }
        // For the assigning type the sum over the chosen members is the new gauge value. For
        // others it is added: 400 HP and a sum of 150 give 550, then held between 0 and the party
        // maximum.
        long long hp = function.amountType == kAssign ? sum : static_cast<long long>(teamHP) + sum;
        const int newHP = clampInt(hp, 0, std::max(teamMax, 0));
        host_->setTeamHealPoints(newHP);
        partyGaugeEffect(*host_, function, delay_);
        host_->RunTeamHPCounter(teamHP, newHP, delay_);
    }
    for (std::size_t i = 0; i < targets.enemies.size(); ++i) {
        _ST_SKILL_ATTRIBUTE* enemy = GetEnemyAttribute(targets.enemies[i]);
        if (!enemy) continue;
        const float x = amountAt(targets.enemyAmounts, i);
        const int oldHP = enemy->HP;
        UpdateSkillFunctionValue(enemy->HP, enemy->maxHP, function.amountType, x, function.amountFunctionType, *enemy,
                                 false, nullptr);
        // Held to the enemy's own range before the gauge runs, so the animation ends on the value
        // that is really stored.
        enemy->HP = std::max(0, std::min(enemy->HP, enemy->maxHP));
        recordEffect(function, *enemy, x);
        host_->RunEnemyHPGauge(targets.enemies[i], oldHP, enemy->HP, delay_);
    }
}

// Works on the gauge as a whole: it uses just the first amount, looks at no member and leaves no
// lasting record.
void ZQBattleSkill::TeamHealPointSkillAni(_ST_SKILL_FUNC& function) {
    const int teamHP = host_->teamHealPoints();
    int hp = teamHP;
    UpdateSkillFunctionValue(hp, GetMyeamMaxHP(), function.amountType, firstAmount(function));
    hp = std::max(hp, 0);
    host_->setTeamHealPoints(hp);
    partyGaugeEffect(*host_, function, delay_);
    host_->RunTeamHPCounter(teamHP, hp, delay_);
}

void ZQBattleSkill::EnemyMaxTurnPointSkillAni(_ST_SKILL_FUNC& function, _ST_TARGET_LIST& targets) {
    for (std::size_t i = 0; i < targets.enemies.size(); ++i) {
        _ST_SKILL_ATTRIBUTE* enemy = GetEnemyAttribute(targets.enemies[i]);
        if (!enemy) continue;
        const float x = amountAt(targets.enemyAmounts, i);
        UpdateSkillFunctionValueMax(enemy->attackTurns, enemy->maxAttackTurns, function.amountType, x,
                                    function.amountFunctionType, *enemy, false, nullptr);
        enemy->maxAttackTurns = std::max(enemy->maxAttackTurns, 1);
        recordEffect(function, *enemy, x);
        // The returned time becomes the start for the next enemy, so the buff effects follow one
        // another and the function's total time grows with the targets.
        delay_ = host_->ShowSkillBuff(targets.enemies[i], delay_, "deBuffEffect1");
    }
}

void ZQBattleSkill::EnemyTurnPointSkillAni(_ST_SKILL_FUNC& function, _ST_TARGET_LIST& targets) {
    for (std::size_t i = 0; i < targets.enemies.size(); ++i) {
        _ST_SKILL_ATTRIBUTE* enemy = GetEnemyAttribute(targets.enemies[i]);
        if (!enemy) continue;
        const float x = amountAt(targets.enemyAmounts, i);
        UpdateSkillFunctionValue(enemy->attackTurns, enemy->maxAttackTurns, function.amountType, x,
                                 function.amountFunctionType, *enemy, false, nullptr);
        // The count is kept at 1 or more, so the function cannot by itself bring an enemy to 0
        // turns.
        enemy->attackTurns = std::max(enemy->attackTurns, 1);
        recordEffect(function, *enemy, x);
        // Uses delay_ before ShowSkillBuff moves it on, so the new number is timed with the start
        // of this enemy's effect.
        host_->SetEnemyAttackTurnCount(targets.enemies[i], enemy->attackTurns, delay_);
        delay_ = host_->ShowSkillBuff(targets.enemies[i], delay_, "deBuffEffect1");
    }
}

void ZQBattleSkill::SkillMaxPointSkillAni(_ST_SKILL_FUNC& function, _ST_TARGET_LIST& targets) {
    for (std::size_t i = 0; i < targets.myTeam.size(); ++i) {
        _ST_SKILL_ATTRIBUTE* member = GetMyTeamAttribute(targets.myTeam[i]);
        if (!member) continue;
        const float x = amountAt(targets.myTeamAmounts, i);
        UpdateSkillFunctionValueMax(member->skillTurns, member->maxSkillTurns, function.amountType, x,
                                    function.amountFunctionType, *member, false, nullptr);
        member->maxSkillTurns = std::max(member->maxSkillTurns, 1);
        recordEffect(function, *member, x);
        // Party gauges are refreshed after a new maximum; the enemy loop below changes the numbers
        // and asks the host for nothing.
        host_->SetAvatarSkillGauge(targets.myTeam[i], member->skillTurns, delay_);
    }
    for (std::size_t i = 0; i < targets.enemies.size(); ++i) {
        _ST_SKILL_ATTRIBUTE* enemy = GetEnemyAttribute(targets.enemies[i]);
        if (!enemy) continue;
        const float x = amountAt(targets.enemyAmounts, i);
        UpdateSkillFunctionValueMax(enemy->skillTurns, enemy->maxSkillTurns, function.amountType, x,
                                    function.amountFunctionType, *enemy, false, nullptr);
        enemy->maxSkillTurns = std::max(enemy->maxSkillTurns, 1);
        recordEffect(function, *enemy, x);
    }
}

void ZQBattleSkill::SkillPointSkillAni(_ST_SKILL_FUNC& function, _ST_TARGET_LIST& targets) {
    for (std::size_t i = 0; i < targets.myTeam.size(); ++i) {
        _ST_SKILL_ATTRIBUTE* member = GetMyTeamAttribute(targets.myTeam[i]);
        // Members with a skill3Id of 0 or less are passed over entirely: no turn change, no record
        // and no gauge update.
        if (!member || member->skill3Id <= 0) continue;
        const float x = amountAt(targets.myTeamAmounts, i);
        UpdateSkillFunctionValue(member->skillTurns, member->maxSkillTurns, function.amountType, x,
                                 function.amountFunctionType, *member, false, nullptr);
        // Skill turns may reach 0, unlike attack turns, which stop at 1.
        member->skillTurns = std::max(member->skillTurns, 0);
        recordEffect(function, *member, x);
        host_->SetAvatarSkillGauge(targets.myTeam[i], member->skillTurns, delay_);
    }
    for (std::size_t i = 0; i < targets.enemies.size(); ++i) {
        _ST_SKILL_ATTRIBUTE* enemy = GetEnemyAttribute(targets.enemies[i]);
        if (!enemy || enemy->skill3Id <= 0) continue;
        const float x = amountAt(targets.enemyAmounts, i);
        UpdateSkillFunctionValue(enemy->skillTurns, enemy->maxSkillTurns, function.amountType, x,
                                 function.amountFunctionType, *enemy, false, nullptr);
        enemy->skillTurns = std::max(enemy->skillTurns, 0);
        recordEffect(function, *enemy, x);
        // The host is called only with a maximum other than 0. The record above has been made
        // either way.
        if (enemy->maxSkillTurns != 0) {
            delay_ = host_->SetEnemySkillGauge(targets.enemies[i], enemy->skillTurns, enemy->maxSkillTurns, delay_);
        }
    }
}

// The targets name casters, not holders. For each chosen slot, the effects it cast are taken from
// members of both sides. The host is told at the end, once all lists are final.
void ZQBattleSkill::RemoveSkill(_ST_SKILL_FUNC&, _ST_TARGET_LIST& targets) {
    std::array<bool, kSlotCount> enemyTouched{};
    bool teamTouched = false;
    // Removes from one list the effects cast by caster (side and slot), sparing the kinds
    // [keepLow, keepHigh] when keep is set; answers whether one of the first three went.
    auto dispel = [](std::vector<_ST_APPLY_SKILL>& list, bool casterEnemy, int caster, bool keep, int keepLow,
                     int keepHigh, bool& any) {
        bool firstThree = false;
        // Compacts the list in place and keeps the order. For effects cast by A, B, A with A as
        // the caster, B moves to place 0 and the size becomes 1. The test against i skips moving
        // an entry onto itself.
        std::size_t out = 0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const _ST_APPLY_SKILL& e = list[i];
            const bool spared = keep && e.skillKind >= keepLow && e.skillKind <= keepHigh;
            if (e.functionEnemy == casterEnemy && e.functionOwnerSlot == caster && !spared) {
                any = true;
                // Uses the place the effect had when this pass began, not the one after earlier
                // removals.
                if (i < 3) firstThree = true;
                continue;
            }
            if (out != i) list[out] = std::move(list[i]);
            ++out;
        }
        list.resize(out);
        return firstThree;
    };
    auto fromEveryone = [&](bool casterEnemy, int caster, float amount, int keepLow, int keepHigh) {
        // An amount that cuts to 0 spares the kinds from keepLow to keepHigh; any other amount
        // removes them too. The spared range is 5 to 8 for party casters and 15 to 18 for enemy
        // casters.
        const bool keep = skillTruncate(amount) == 0;
        for (int j = 0; j < kSlotCount; ++j) {
            _ST_SKILL_ATTRIBUTE& enemy = enemies_[static_cast<std::size_t>(j)];
            bool any = false;
            // Enemies must have an element above 0 and HP left, and they are reported only if one
            // of their first three effects went. Party members need just a non-zero element, and
            // any loss counts, because they are reported together.
            if (enemy.element > 0 && enemy.HP > 0 &&
                dispel(enemy.lastingEffects, casterEnemy, caster, keep, keepLow, keepHigh, any)) {
                enemyTouched[static_cast<std::size_t>(j)] = true;
            }
            _ST_SKILL_ATTRIBUTE& member = team_[static_cast<std::size_t>(j)];
            bool lost = false;
            if (member.element != 0) dispel(member.lastingEffects, casterEnemy, caster, keep, keepLow, keepHigh, lost);
            teamTouched = teamTouched || lost;
        }
    };
    for (std::size_t i = 0; i < targets.myTeam.size(); ++i) {
        fromEveryone(false, targets.myTeam[i], amountAt(targets.myTeamAmounts, i), 5, 8);
    }
    for (std::size_t i = 0; i < targets.enemies.size(); ++i) {
        fromEveryone(true, targets.enemies[i], amountAt(targets.enemyAmounts, i), 15, 18);
    }
    for (int j = 0; j < kSlotCount; ++j) {
        if (enemyTouched[static_cast<std::size_t>(j)]) host_->callback_RemoveSkill(j, delay_);
    }
    // Slot -1 stands for the whole party, told once however many members lost effects.
    if (teamTouched) host_->callback_RemoveSkill(-1, delay_);
}

void ZQBattleSkill::ChangeBlockSkill(_ST_SKILL_FUNC& function, _ST_TARGET_LIST& targets) {
    for (std::size_t i = 0; i < targets.blocks.size(); ++i) {
        const int code = targets.blocks[i];
        const int amount = skillTruncate(amountAt(targets.blockAmounts, i));
        // Codes are packed in decimal: block 30 with amount 52 reaches the host as 3, 5 and 2. The
        // returned time starts the next change, so blocks change one after another.
        delay_ = host_->ChangeBlock(delay_, code / 10, amount / 10, amount % 10, function.effect);
    }
}

void ZQBattleSkill::ChangeLimitsBlock(_ST_SKILL_FUNC& function, _ST_TARGET_LIST& targets) {
    // One stage record is made for the function before the loop, even if no block qualifies. Its
    // amount is 0; the real amounts go to the host block by block.
    recordStageEffect(function, 0.0f);
    for (std::size_t i = 0; i < targets.blocks.size(); ++i) {
        // Blocks are numbered from 1 here and from 0 in the host, so block 3 goes out as 2.
        // Entries of 0 or less have no counterpart and are skipped.
        if (targets.blocks[i] > 0) {
            host_->ChangeLimitsBlock(targets.blocks[i] - 1, skillTruncate(amountAt(targets.blockAmounts, i)));
        }
    }
}

void ZQBattleSkill::ChangeLimitsSpecialBlock(_ST_SKILL_FUNC& function, _ST_TARGET_LIST& targets) {
    recordStageEffect(function, 0.0f);
    for (std::size_t i = 0; i < targets.blocks.size(); ++i) {
        // The same shift from 1-based to 0-based numbers as in ChangeLimitsBlock.
        if (targets.blocks[i] > 0) {
            host_->ChangeLimitsSpecialBlock(targets.blocks[i] - 1, skillTruncate(amountAt(targets.blockAmounts, i)));
        }
    }
}

// The layer applies the difference itself when its orb lands, so the points are changed in one
// place only: setting them here as well would count a cost skill twice.
void ZQBattleSkill::AddSecretPlanCostSkill(_ST_SKILL_FUNC& function) {
    const int old = host_->strategyPoints();
    int points = old;
    // Works on a copy, with the current points also standing in for the maximum. Only the
    // difference goes to the host, so 10 points that become 7 are sent as -3.
    UpdateSkillFunctionValue(points, old, function.amountType, firstAmount(function));
    recordStageEffect(function, firstAmount(function));
    host_->SetTotalSecretPlanAni(points - old, delay_);
}

void ZQBattleSkill::AttackImmediatelySkill(_ST_SKILL_FUNC& function, _ST_TARGET_LIST& targets) {
    const int owner = function.ownerSlot;
    // The slot is checked before it is used to fetch the attacker's record. Without a valid owner
    // no attack takes place.
    if (owner < 0 || owner >= kSlotCount) return;
    const std::optional<SkillMemberRecord> record =
        function.enemy ? host_->stageEnemyRecord(owner) : host_->teamMemberRecord(owner);
    // The attack power comes from the host's record of the attacker; with no record it is 0.
    const int AP = record ? record->AP : 0;
    // All attacks start at the same delay_, and the latest end is kept. Starting at 1.0 with hits
    // ending at 1.4 and 1.9, the function ends at 1.9.
    float latest = delay_;
    if (!targets.myTeam.empty()) {
        latest = std::max(latest, host_->AttackAvatarBySkill(owner, targets, function.amountType, delay_));
    }
    for (std::size_t i = 0; i < targets.enemies.size(); ++i) {
        const int slot = targets.enemies[i];
        const _ST_SKILL_ATTRIBUTE* enemy = GetEnemyAttribute(slot);
        // Empty slots and enemies already at 0 HP get no hit, though they may still be among the
        // targets.
        if (!enemy || enemy->element <= 0 || enemy->HP <= 0) continue;
        int damage = AP;
        UpdateSkillFunctionValue(damage, AP, function.amountType, amountAt(targets.enemyAmounts, i));
        host_->PlaySkillSound(delay_, 0);
        latest = std::max(latest, host_->AttackEnemyBySkill(function.skillId, owner, slot, damage, delay_));
    }
    delay_ = latest;
}

// Drains in either direction. Party targets cost the shared gauge HP once, whatever their number,
// and the enemy in the owner slot gains. Enemy targets are drained one by one and the party gauge
// gains the total. Each half uses the first amount of its own side.
void ZQBattleSkill::VampireSkill(_ST_SKILL_FUNC& function, _ST_TARGET_LIST& targets) {
    const int teamMax = GetMyeamMaxHP();
    if (!targets.myTeam.empty()) {
        const int old = host_->teamHealPoints();
        int hp = old;
        UpdateSkillFunctionValue(hp, teamMax, function.amountType, amountAt(targets.myTeamAmounts, 0));
        hp = std::max(0, std::min(hp, teamMax));
        host_->setTeamHealPoints(hp);
        _ST_SKILL_ATTRIBUTE* caster = GetEnemyAttribute(function.ownerSlot);
        if (caster) {
            const int before = caster->HP;
            // The gain follows what was really lost after clamping: a drain of 100 from a gauge
            // holding 60 counts as 60, times the rate.
            const double gain = std::fabs(static_cast<double>(hp) - old) * drainRate(function);
            caster->HP = clampInt(static_cast<long long>(before) + static_cast<long long>(gain), 0,
                                  std::max(caster->maxHP, 0));
            host_->RunEnemyHPGauge(function.ownerSlot, before, caster->HP, delay_);
        }
        partyGaugeEffect(*host_, function, delay_);
        host_->RunTeamHPCounter(old, hp, delay_);
    }
    if (!targets.enemies.empty()) {
        const float x = amountAt(targets.enemyAmounts, 0);
        double drained = 0.0;
        for (int slot : targets.enemies) {
            _ST_SKILL_ATTRIBUTE* enemy = GetEnemyAttribute(slot);
            if (!enemy) continue;
            const int before = enemy->HP;
            UpdateSkillFunctionValue(enemy->HP, enemy->maxHP, function.amountType, x);
            enemy->HP = std::max(0, std::min(enemy->HP, enemy->maxHP));
            // Adds up the real change of each enemy. Losses of 30 and 50 at a rate of 0.5 give the
            // party 40.
            drained += std::fabs(static_cast<double>(enemy->HP) - before);
            host_->RunEnemyHPGauge(slot, before, enemy->HP, delay_);
        }
        // Read again here because the first half may already have changed the gauge.
        const int old = host_->teamHealPoints();
        const int hp = clampInt(static_cast<long long>(old) + static_cast<long long>(drained * drainRate(function)), 0,
                                std::max(teamMax, 0));
        host_->setTeamHealPoints(hp);
        host_->RunTeamHPCounter(old, hp, delay_);
    }
}

void ZQBattleSkill::ResurrectionSkill(_ST_SKILL_FUNC&, _ST_TARGET_LIST& targets) {
    // The host's result is added to delay_ instead of replacing it, so it counts as a length of
    // time and the slots are handled in sequence.
    for (int slot : targets.enemies) delay_ += host_->ResurrectionSkill(slot, delay_, true);
}

void ZQBattleSkill::SelfDestructSkill(_ST_SKILL_FUNC&, _ST_TARGET_LIST& targets) {
    for (int slot : targets.enemies) delay_ += host_->SelfDestructSkill(slot, delay_, true);
}

void ZQBattleSkill::SummonsSkill(_ST_SKILL_FUNC& function, _ST_TARGET_LIST& targets) {
    for (std::size_t i = 0; i < targets.enemies.size(); ++i) {
        const int amount = skillTruncate(amountAt(targets.enemyAmounts, i));
        // An amount that cuts to 0 names no one, so the id comes from the stage data for the
        // owner's slot.
        const int id = amount != 0 ? amount : host_->stageSummonId(function.ownerSlot);
        delay_ += host_->SummonsSkill(targets.enemies[i], id, delay_, true);
    }
}
