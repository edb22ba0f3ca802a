/*
 * Holds the battle's skill state: the members of both sides, the skill definitions, the live skill
 * records and the activated functions. Members are reset from records that the layer supplies, and
 * a full reset also refills HP and turns. InitSkillData stores definitions and records first;
 * ActivateSkill then stamps the owner on a definition's functions and copies those that last into
 * the activated table. The definition and activated tables are both chosen from the skill kind
 * through skillTableOfKind, so the two stay in step.
 */
#include "game/zq/ui/battle/core/ZQBattleSkill.h"

#include <climits>

#include "game/zq/data/SkillXmlAttributes.h"

namespace {

// Sums are built in long long and cut to the int range here, so large HP totals stop at INT_MAX
// instead of overflowing.
int clampToInt(long long value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

bool validSlot(int slot) {
    return slot >= 0 && slot < ZQBattleSkill::kSlotCount;
}

// The values every reset sets, party and enemy alike.
void resetCombatValues(_ST_SKILL_ATTRIBUTE& state, const SkillMemberRecord& record, bool enemy) {
    // Takes HP as it stands at this moment. In a full reset resetIdentity refills HP only
    // afterwards, so this is the HP from before the refill.
    state.furtherValue = state.HP;
    state.maxSkillTurns = record.maxSkillTurn;
    state.maxHP = record.maxHP;
    state.RP = record.RP;
    state.AP = record.AP;
    state.DP = record.DP;
    state.AGP = record.AGP;
    state.attackRate = 1.0f;
    state.damageRate = 1.0f;
    state.enemy = enemy;
    state.locked = false;
    state.neutralized = false;
    state.invincible = false;
    state.elementAttack = false;
    state.counterAttack = false;
    state.evasion = false;
    state.passiveAttack = false;
    state.maxAttackTurns = enemy ? record.maxAttackTurn : 0;
}

void resetIdentity(_ST_SKILL_ATTRIBUTE& state, const SkillMemberRecord& record, int slot) {
    state.memberId = record.id;
    state.element = clampToInt16(record.element);
    state.type = clampToInt16(record.type);
    state.rank = clampToInt16(record.rank);
    state.level = record.level;
    // Widened before adding 1, so that the largest int does not overflow ahead of the clamp.
    state.gender = clampToInt16(static_cast<long long>(record.genderCode) + 1);
    state.country = clampToInt16(record.country);
    state.slotIndex = static_cast<std::int16_t>(slot);
    // Skill turns and HP are filled from the maxima, which resetCombatValues must have set
    // beforehand.
    state.skillTurns = state.maxSkillTurns;
    state.HP = state.maxHP;
}

}  // namespace

// The tests build on each other: kinds up to 8 belong to the party, 9 and 10 to the secret plans,
// 11 to 18 to the enemies, and 19 upwards to the stage.
SkillTableKind skillTableOfKind(int kind) {
    if (kind <= 8) return SkillTableKind::MyTeam;
    if (kind <= 10) return SkillTableKind::SecretPlan;
    if (kind > 18) return SkillTableKind::Stage;
    return SkillTableKind::Enemy;
}

ZQBattleSkill::ZQBattleSkill() = default;
ZQBattleSkill::~ZQBattleSkill() = default;

_ST_SKILL_ATTRIBUTE* ZQBattleSkill::GetMyTeamAttribute(int slot) {
    return validSlot(slot) ? &team_[static_cast<std::size_t>(slot)] : nullptr;
}
_ST_SKILL_ATTRIBUTE* ZQBattleSkill::GetEnemyAttribute(int slot) {
    return validSlot(slot) ? &enemies_[static_cast<std::size_t>(slot)] : nullptr;
}
const _ST_SKILL_ATTRIBUTE* ZQBattleSkill::GetMyTeamAttribute(int slot) const {
    return validSlot(slot) ? &team_[static_cast<std::size_t>(slot)] : nullptr;
}
const _ST_SKILL_ATTRIBUTE* ZQBattleSkill::GetEnemyAttribute(int slot) const {
    return validSlot(slot) ? &enemies_[static_cast<std::size_t>(slot)] : nullptr;
}

void ZQBattleSkill::SetEnemyCount(int count) {
    // Loops over the enemies index the slot array up to this count, so it must stay within 0 and
    // kSlotCount.
    enemyCount_ = count < 0 ? 0 : count > kSlotCount ? kSlotCount : count;
}

// Empties the activated functions, stage effects and secret plans. Skill definitions, live skill
// records and the members' states are kept.
void ZQBattleSkill::Clear() {
    stageFunctions_.clear();
    enemyFunctions_.clear();
    myTeamFunctions_.clear();
    secretPlanFunctions_.clear();
    stageEffects_.clear();
    secretPlans_.clear();
}

// The lasting effects are cleared even when the reset found no record and left the other values
// alone.
void ZQBattleSkill::SetupMyTeamMember(int slot) {
    if (!validSlot(slot)) return;
    ResetAvatarAttributeByIndex(slot, true);
    team_[static_cast<std::size_t>(slot)].lastingEffects.clear();
}

void ZQBattleSkill::SetupEnemyMember(int slot) {
    if (!validSlot(slot)) return;
    ResetEnemyAttributeByIndex(slot, true);
    enemies_[static_cast<std::size_t>(slot)].lastingEffects.clear();
}

// Without full, only the combat values are set again, and HP, remaining turns and skill numbers
// are kept. A missing layer or a record without a positive id leaves the state untouched.
void ZQBattleSkill::ResetAvatarAttributeByIndex(int slot, bool full) {
    if (!validSlot(slot) || !layer_) return;
    const std::optional<SkillMemberRecord> record = layer_->teamMemberRecord(slot);
    if (!record || record->id <= 0) return;
    _ST_SKILL_ATTRIBUTE& state = team_[static_cast<std::size_t>(slot)];
    resetCombatValues(state, *record, false);
    if (!full) return;
    resetIdentity(state, *record, slot);
    // A card's bond skill is its skill 1, its leader skill skill 2, its active skill skill 3.
    state.skill1Id = record->bondSkillId;
    state.skill2Id = record->leaderSkillId;
    state.skill3Id = record->activeSkillId;
    state.skill1Number = 0;
    state.skill2Number = 0;
    state.skill3Number = 0;
    state.attackTurns = 0;
    state.selectionValue = 0;
}

void ZQBattleSkill::ResetEnemyAttributeByIndex(int slot, bool full) {
    if (!validSlot(slot) || !layer_) return;
    const std::optional<SkillMemberRecord> record = layer_->stageEnemyRecord(slot);
    // For an enemy a positive element marks a filled slot, where a party card is recognised by its
    // id.
    if (!record || record->element <= 0) return;
    _ST_SKILL_ATTRIBUTE& state = enemies_[static_cast<std::size_t>(slot)];
    resetCombatValues(state, *record, true);
    if (!full) return;
    resetIdentity(state, *record, slot);
    // An enemy's leader skill is its skill 1 and its own skill skill 3; it has no skill 2.
    state.skill1Id = record->leaderSkillId;
    state.skill2Id = 0;
    state.skill3Id = record->activeSkillId;
    state.skill1Number = 0;
    state.skill2Number = 0;
    state.skill3Number = 0;
    // An enemy starts with its full attack countdown, while a party member starts at 0.
    state.attackTurns = state.maxAttackTurns;
    state.selectionValue = record->furtherCounter;
}

void ZQBattleSkill::ClearDamage() {
    for (auto* side : {&team_, &enemies_}) {
        for (_ST_SKILL_ATTRIBUTE& state : *side) {
            state.currentSkillDamage = 0;
            state.skillDamage = 0;
            state.skillDamaged = 0;
        }
    }
}

int ZQBattleSkill::GetEnemyHP() const {
    long long sum = 0;
    for (int slot = 0; slot < enemyCount_; ++slot) {
        const _ST_SKILL_ATTRIBUTE& state = enemies_[static_cast<std::size_t>(slot)];
        // Slots with no element are empty and may hold leftover HP, so they are not added.
        if (state.element > 0) sum += state.HP;
    }
    return clampToInt(sum);
}

int ZQBattleSkill::GetEnemyMaxHP() const {
    long long sum = 0;
    for (int slot = 0; slot < enemyCount_; ++slot) {
        const _ST_SKILL_ATTRIBUTE& state = enemies_[static_cast<std::size_t>(slot)];
        if (state.element > 0) sum += state.maxHP;
    }
    return clampToInt(sum);
}

int ZQBattleSkill::GetMyeamMaxHP() const {
    long long sum = 0;
    for (const _ST_SKILL_ATTRIBUTE& state : team_) {
        if (state.element > 0) sum += state.maxHP;
    }
    return clampToInt(sum);
}

ZQBattleSkill::SkillTable& ZQBattleSkill::definitionTable(int kind) {
    switch (skillTableOfKind(kind)) {
        case SkillTableKind::MyTeam: return myTeamSkills_;
        case SkillTableKind::SecretPlan: return secretPlanSkills_;
        case SkillTableKind::Enemy: return enemySkills_;
        case SkillTableKind::Stage: break;
    }
    // The stage case leaves the switch to end here, so a table is returned on every path.
    return stageSkills_;
}

const ZQBattleSkill::SkillTable& ZQBattleSkill::definitionTable(int kind) const {
    // The cast lets both overloads share one choice of table; the call only picks a reference, and
    // the result is const again.
    return const_cast<ZQBattleSkill*>(this)->definitionTable(kind);
}

ZQBattleSkill::FunctionTable& ZQBattleSkill::GetActivatedFunctions(int skillKind) {
    switch (skillTableOfKind(skillKind)) {
        case SkillTableKind::MyTeam: return myTeamFunctions_;
        case SkillTableKind::SecretPlan: return secretPlanFunctions_;
        case SkillTableKind::Enemy: return enemyFunctions_;
        case SkillTableKind::Stage: break;
    }
    return stageFunctions_;
}

// Completes the definition with its name and script before storing a copy under its id, replacing
// an earlier one. Without a layer the texts it came with are kept.
void ZQBattleSkill::InitSkillData(_ST_SKILL& skill) {
    if (layer_) {
        SkillTexts texts;
        switch (skillTableOfKind(skill.kind)) {
            case SkillTableKind::MyTeam:
                texts = layer_->skillTexts(SkillNameSource::AvatarSkill, skill.id);
                break;
            case SkillTableKind::SecretPlan: {
                // Strategy-card skills are numbered after their card in two ranges.
                const int cardId = skill.id > 109999 ? skill.id - 107000 : skill.id - 3000;
                // Skill 110005 becomes card 3005, and skill 3005 becomes card 5.
                texts = layer_->skillTexts(SkillNameSource::SecretPlanCard, cardId);
                break;
            }
            case SkillTableKind::Enemy:
                texts = layer_->skillTexts(SkillNameSource::EnemySkill, skill.id);
                break;
            case SkillTableKind::Stage:
                texts = layer_->skillTexts(SkillNameSource::MapSkill, skill.id);
                break;
        }
        skill.name = std::move(texts.name);
        skill.script = std::move(texts.script);
    }
    definitionTable(skill.kind)[skill.id] = skill;
}

ZQBattleSkill::SkillTable& ZQBattleSkill::GetSkill(const _ST_SKILL& skill) {
    return definitionTable(skill.kind);
}

namespace {
const _ST_SKILL* findIn(const ZQBattleSkill::SkillTable& table, int id) {
    const auto found = table.find(id);
    return found == table.end() ? nullptr : &found->second;
}
}  // namespace

const _ST_SKILL* ZQBattleSkill::GetAvatarSkillByID(int id) const {
    return findIn(myTeamSkills_, id);
}
const _ST_SKILL* ZQBattleSkill::GetSecretPlanSkillByID(int id) const {
    return findIn(secretPlanSkills_, id);
}
const _ST_SKILL* ZQBattleSkill::GetEnemySkillByID(int id) const {
    return findIn(enemySkills_, id);
}
const _ST_SKILL* ZQBattleSkill::GetStageSkillByID(int id) const {
    return findIn(stageSkills_, id);
}

const _ST_SKILL* ZQBattleSkill::GetSkillByID(const _ST_APPLY_SKILL& effect) const {
    return findIn(definitionTable(effect.skillKind), effect.skillId);
}

ZQBattleSkill::FunctionTable& ZQBattleSkill::GetActivatedSkill(const _ST_APPLY_SKILL& effect) {
    return GetActivatedFunctions(effect.skillKind);
}

// A record is stored under its skill number, so a later one with the same number replaces it.
void ZQBattleSkill::InitSkillData(const _ST_SKILL_DATA& data) {
    skillData_[data.skillNumber] = data;
}

// Returns the stored record itself, not a copy, so changes such as counting down its triggers
// last. Null means the number is unknown.
_ST_SKILL_DATA* ZQBattleSkill::GetSkillData(int instanceId) {
    const auto found = skillData_.find(instanceId);
    return found == skillData_.end() ? nullptr : &found->second;
}

// Makes a skill's functions ready for use by the owner named in data. The owner and turn details
// are written into the stored definition, so it carries those of its latest activation. Returns
// null only for a skill number below 1.
_ST_SKILL* ZQBattleSkill::ActivateSkill(_ST_SKILL_DATA& data, int stage, int turn, int iconTag) {
    if (data.skillNumber < 1) return nullptr;
    data.buffIconTag = iconTag;

    SkillTable& table = definitionTable(data.skillKind);
    auto found = table.find(data.skillId);
    // An unknown skill gets an empty definition that stays in the table, so the caller receives a
    // valid skill without functions.
    if (found == table.end()) {
        _ST_SKILL empty;
        empty.id = data.skillId;
        empty.kind = data.skillKind;
        found = table.emplace(data.skillId, std::move(empty)).first;
    }
    _ST_SKILL& skill = found->second;
    FunctionTable& activated = GetActivatedFunctions(data.skillKind);

    bool firstFunction = true;
    for (_ST_SKILL_FUNC& function : skill.functions) {
        // Only the first function carries the icon tag, so a skill with several functions shows
        // one icon.
        function.SetAvatarInfo(stage, turn, firstFunction ? iconTag : 0);
        firstFunction = false;
        function.enemy = data.enemy;
        function.ownerId = data.ownerId;
        function.ownerElement = data.ownerElement;
        function.ownerSlot = data.ownerSlot;

        // A function that fires only once is not kept (and loses its icon) unless its skill
        // triggers without limit.
        const bool firesOnce = function.retentionKind == 1 && function.retentionAmount < 2;
        // With retention kind 1 and amount 1, a skill whose triggerCount is 3 does not keep the
        // function, while one with -1 does.
        if (firesOnce && data.triggerCount != -1) {
            if (layer_ && function.buffIconTag != 0) layer_->removeIconTag(function.buffIconTag);
            function.buffIconTag = 0;
            continue;
        }
        // A copy is stored, so later changes to the definition do not reach it. Activating the
        // same function instance again replaces the entry.
        activated[function.functionInstance] = function;
    }
    return &skill;
}
