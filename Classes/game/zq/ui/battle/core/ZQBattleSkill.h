#pragma once
// ZQBattleSkill: everything the battle knows about skills. The definitions read from the skill
// tables (four tables by kind), the live state of the five party members and the up to five
// enemies of the current stage, the activated skills and the activated functions that still
// repeat (four tables by kind), and the lasting effects on the stage.
//
// A skill's kind (id / 10000) picks its tables everywhere: up to 8 the party's, 9 and 10 the
// strategy cards', 11 to 18 the enemies', above 18 the stage's.
//
// Engine-free: the battle around it is read through BattleSkillQuery (set with SetBattleLayer
// before anything else; without one, set-up values read as absent, names as empty texts and
// every battle counter as 0). Random draws come from the query's battle generator.
//
// Tables are ordered maps so that every walk (snapshots, turn updates) runs in ascending id
// order. Pointers returned into the tables stay valid until the entry is replaced or erased.
// Owned by the battle layer; GL thread only.

#include <functional>
#include <array>
#include <map>
#include <utility>
#include <vector>

#include "game/zq/data/LiveSkillRecords.h"
#include "game/zq/data/SkillDefinition.h"
#include "game/zq/ui/battle/core/BattleSkillQuery.h"

class SkillBattleHost;
struct _ST_TARGET_LIST;

// The table group a skill kind belongs to.
enum class SkillTableKind { MyTeam, SecretPlan, Enemy, Stage };
SkillTableKind skillTableOfKind(int kind);

// The owner element of an activated stage skill and of an activated strategy card.
constexpr int kStageSkillOwnerElement = 100;
constexpr int kSecretPlanOwnerElement = 200;

class ZQBattleSkill {
 public:
    static constexpr int kSlotCount = 5;

    using SkillTable = std::map<int, _ST_SKILL>;
    using FunctionTable = std::map<int, _ST_SKILL_FUNC>;
    using SkillDataTable = std::map<int, _ST_SKILL_DATA>;

    ZQBattleSkill();
    virtual ~ZQBattleSkill();
    ZQBattleSkill(const ZQBattleSkill&) = delete;
    ZQBattleSkill& operator=(const ZQBattleSkill&) = delete;

    void SetBattleLayer(BattleSkillQuery* layer) { layer_ = layer; }
    BattleSkillQuery* GetBattleLayer() const { return layer_; }
    // The battle host for the dynamics (instant functions, lasting effects, triggers, turn
    // updates); also becomes the battle layer. Without a host the dynamics change nothing and
    // take no time.
    void SetBattleHost(SkillBattleHost* host);
    SkillBattleHost* GetBattleHost() const { return host_; }

    // The running delay in seconds that instant functions schedule their animations after.
    float GetDelay() const { return delay_; }
    void SetDelay(float seconds) { delay_ = seconds; }

    // Member states of slot 0 to 4; null for any other slot.
    _ST_SKILL_ATTRIBUTE* GetMyTeamAttribute(int slot);
    _ST_SKILL_ATTRIBUTE* GetEnemyAttribute(int slot);
    const _ST_SKILL_ATTRIBUTE* GetMyTeamAttribute(int slot) const;
    const _ST_SKILL_ATTRIBUTE* GetEnemyAttribute(int slot) const;

    // The enemies of the current stage (written by the layer when it sets up a stage); slots at
    // and past it are not looked at. Kept within 0 to 5.
    int GetEnemyCount() const { return enemyCount_; }
    void SetEnemyCount(int count);

    // Empties the four activated-function tables, the stage's lasting effects and the
    // strategy-card list; the definitions and the activated skills stay.
    void Clear();

    // Full reset of a slot's state and removal of every lasting effect on it.
    void SetupMyTeamMember(int slot);
    void SetupEnemyMember(int slot);
    // Resets a party slot from its member record (a slot without a card is left alone): always
    // the skill turn maximum, HP maximum, RP, AP, DP, AGP, rates 1.0, flags off, attack turn
    // maximum 0; with full also the identity, the skills (instance numbers 0), skill turn = its
    // maximum, HP = its maximum, attack turn 0 and the spare int 0. The previous HP is taken
    // first.
    void ResetAvatarAttributeByIndex(int slot, bool full);
    // The same for enemy slot of the stage (a slot whose element is 0 or less is left alone): the
    // enemy flag on, the attack turn maximum from the record; with full the attack turn = its
    // maximum and the spare int the record's further counter.
    void ResetEnemyAttributeByIndex(int slot, bool full);

    // Current attack value, damage dealt and damage taken of all ten slots back to 0.
    void ClearDamage();
    // Sums of HP / max HP over the stage's enemy slots with an element, and of max HP over the
    // party slots with an element. Summed in 64 bits and kept within the int range.
    int GetEnemyHP() const;
    int GetEnemyMaxHP() const;
    int GetMyeamMaxHP() const;

    // Names the skill (its table's texts for its kind) and stores a copy under its id in the
    // table of its kind, replacing an older one.
    void InitSkillData(_ST_SKILL& skill);
    SkillTable& GetSkill(const _ST_SKILL& skill);
    const _ST_SKILL* GetAvatarSkillByID(int id) const;
    const _ST_SKILL* GetSecretPlanSkillByID(int id) const;
    const _ST_SKILL* GetEnemySkillByID(int id) const;
    const _ST_SKILL* GetStageSkillByID(int id) const;
    // The definition an effect comes from (by its skill kind and id); null when absent.
    const _ST_SKILL* GetSkillByID(const _ST_APPLY_SKILL& effect) const;
    // The activated-function table of the effect's skill kind.
    FunctionTable& GetActivatedSkill(const _ST_APPLY_SKILL& effect);
    FunctionTable& GetActivatedFunctions(int skillKind);

    // Stores a copy of an activated skill under its instance number (replacing).
    void InitSkillData(const _ST_SKILL_DATA& data);
    _ST_SKILL_DATA* GetSkillData(int instanceId);

    // Fires an activated skill: keeps the icon tag, gives every function of its definition a new
    // instance number (the icon tag on the first only) and the record's owner, and keeps a copy of
    // each in the activated-function table of its kind, except a function that fires only once
    // (retention kind 1, amount below 2) of a skill whose trigger count is not -1: its icon is
    // removed and its icon tag cleared. A definition that is missing is stored empty (the skill
    // fires without functions). Returns the definition, or null when the record's instance
    // number is below 1.
    _ST_SKILL* ActivateSkill(_ST_SKILL_DATA& data, int stage, int turn, int iconTag);

    // Conditions as triggers, on an optional member: every condition's hit index is cleared
    // before it is tested; all must hold ("Count" ends the list). When they do, passes grows by
    // 1 and the answer is whether the list has a condition (an empty list counts a pass and gives
    // false).
    bool CheckTrigger(std::vector<_ST_TARGET>& conditions, bool ownerIsEnemy, int ownerIndex,
                      _ST_SKILL_ATTRIBUTE* member, int& passes);

    // ---- Amount arithmetic. A value V changes by an amount type and amount x: "Add" V + x, "Mul"
    // V + cur * x, "Assign" x, "MulMax" V + max * x, any other type leaves V. With an amount
    // function the change is F * x (F read from other when useOther and other is given, else from
    // member): "Assign" sets it, every other type adds it. Integer values take each change
    // truncated toward zero (kept within the int range); rates are not truncated.
    float GetAmountFunctionValue(const _ST_SKILL_ATTRIBUTE& member, int kind) const;
    // A current value: "Mul" uses the value itself, "MulMax" maximum.
    static void UpdateSkillFunctionValue(int& value, int maximum, int amountType, float x);
    void UpdateSkillFunctionValue(int& value, int maximum, int amountType, float x, int amountFunction,
                                  const _ST_SKILL_ATTRIBUTE& member, bool useOther,
                                  const _ST_SKILL_ATTRIBUTE* other) const;
    // A maximum: "Mul" uses current, "MulMax" the maximum itself.
    void UpdateSkillFunctionValueMax(int current, int& maximum, int amountType, float x, int amountFunction,
                                     const _ST_SKILL_ATTRIBUTE& member, bool useOther,
                                     const _ST_SKILL_ATTRIBUTE* other) const;
    // A team member's HP: "Mul" uses maximum * ratio, "MulMax" maximum.
    void UpdateSkillFunctionValue(int& value, float ratio, int maximum, int amountType, float x, int amountFunction,
                                  const _ST_SKILL_ATTRIBUTE& member, bool useOther,
                                  const _ST_SKILL_ATTRIBUTE* other) const;
    // The same, but every type adds its change ("Assign" included).
    void UpdateSkillFunctionValueDiff(int& value, float ratio, int maximum, int amountType, float x,
                                      int amountFunction, const _ST_SKILL_ATTRIBUTE& member, bool useOther,
                                      const _ST_SKILL_ATTRIBUTE* other) const;
    // A rate: "Mul" and "MulMax" use base.
    void UpdateSkillFunctionValue(float& value, float base, int amountType, float x, int amountFunction,
                                  const _ST_SKILL_ATTRIBUTE& member, bool useOther,
                                  const _ST_SKILL_ATTRIBUTE* other) const;

    // ---- Instant functions. Sets the running delay to delay, acts by the function's kind on the
    // chosen members and answers how far the running delay moved. A function with a when, or an
    // "Attack" whose triggers do not hold, becomes a lasting effect instead (answer 0).
    float ActiveSkillFunc(float delay, _ST_SKILL_FUNC& function, _ST_TARGET_LIST& targets);
    void MaxHealPointSkillAni(_ST_SKILL_FUNC& function, _ST_TARGET_LIST& targets);
    void HealPointSkillAni(_ST_SKILL_FUNC& function, _ST_TARGET_LIST& targets);
    void TeamHealPointSkillAni(_ST_SKILL_FUNC& function);
    void EnemyMaxTurnPointSkillAni(_ST_SKILL_FUNC& function, _ST_TARGET_LIST& targets);
    void EnemyTurnPointSkillAni(_ST_SKILL_FUNC& function, _ST_TARGET_LIST& targets);
    void SkillMaxPointSkillAni(_ST_SKILL_FUNC& function, _ST_TARGET_LIST& targets);
    void SkillPointSkillAni(_ST_SKILL_FUNC& function, _ST_TARGET_LIST& targets);
    void RemoveSkill(_ST_SKILL_FUNC& function, _ST_TARGET_LIST& targets);
    void ChangeBlockSkill(_ST_SKILL_FUNC& function, _ST_TARGET_LIST& targets);
    void ChangeLimitsBlock(_ST_SKILL_FUNC& function, _ST_TARGET_LIST& targets);
    void ChangeLimitsSpecialBlock(_ST_SKILL_FUNC& function, _ST_TARGET_LIST& targets);
    void AddSecretPlanCostSkill(_ST_SKILL_FUNC& function);
    void AttackImmediatelySkill(_ST_SKILL_FUNC& function, _ST_TARGET_LIST& targets);
    void VampireSkill(_ST_SKILL_FUNC& function, _ST_TARGET_LIST& targets);
    void ResurrectionSkill(_ST_SKILL_FUNC& function, _ST_TARGET_LIST& targets);
    void SelfDestructSkill(_ST_SKILL_FUNC& function, _ST_TARGET_LIST& targets);
    void SummonsSkill(_ST_SKILL_FUNC& function, _ST_TARGET_LIST& targets);

    // ---- Lasting effects.
    void AddstSkill(_ST_SKILL_FUNC& function, _ST_TARGET_LIST& targets);
    void ApplySkillFunction(_ST_SKILL_ATTRIBUTE& member, _ST_APPLY_SKILL& effect, _ST_SKILL_ATTRIBUTE* other,
                            bool refresh);
    void ApplySkillTo(_ST_SKILL_ATTRIBUTE& member, bool refresh);
    void ApplySkill(bool refresh);
    void ApplyEnemySkill(bool refresh);
    void ApplyStageSkill(bool refresh);
    void UpdateApplySkill();
    void UpdateVecApplySkill(std::vector<_ST_APPLY_SKILL>& effects, int stage);
    void UpdateApplyEnemySkill(bool enemyStep);
    void UpdateVecApplySkillForEnemy(std::vector<_ST_APPLY_SKILL>& effects, int stage, bool enemyStep);
    std::vector<_ST_SKILL_FUNC> UpdateTurnAvatar();
    std::vector<_ST_SKILL_FUNC> UpdateTurnStage();
    void UpdateSkillFunc(FunctionTable& table, std::vector<_ST_SKILL_FUNC>& out, bool partyStates);
    int CountDownRetention(_ST_SKILL_FUNC& f, int stage, int counter, const std::function<void()>& fire);
    std::vector<_ST_SKILL_FUNC> UpdateTurnEnemy();
    void ClearEnemyActivatedSkill();
    void ClearStageActivatedSkill();

    // ---- Triggers.
    void UpdateTriggerEnemySkill(std::vector<_ST_SKILL_DATA>& out);
    void UpdateTriggerStageSkill(std::vector<_ST_SKILL_DATA>& out, int stageSkillInstance);
    bool CheckTriggerSkill(_ST_SKILL_ATTRIBUTE* first, _ST_SKILL_ATTRIBUTE* second, bool firstDefends,
                           std::vector<int>* applied);
    void CheckTriggerPost(_ST_SKILL_ATTRIBUTE* teamMember, _ST_SKILL_ATTRIBUTE* enemy, bool teamSide);
    float DirectSkill(_ST_SKILL_FUNC& function, _ST_TARGET_LIST& targets, float delay);
    void ApplySkillTo2(_ST_SKILL_ATTRIBUTE& member, _ST_SKILL_FUNC& function);
    void ApplySkillFunction2(_ST_SKILL_ATTRIBUTE& member, _ST_SKILL_FUNC& function, _ST_SKILL_ATTRIBUTE* other);
    float ApplySkill2(float delay);
    void ApplySkillTo2(_ST_SKILL_ATTRIBUTE& member, bool flag);
    void ApplySkillFunction2(_ST_SKILL_ATTRIBUTE& member, _ST_APPLY_SKILL& effect, _ST_SKILL_ATTRIBUTE* other,
                             bool flag);
    // Routes one function of a fired skill, with its built targets, to the instant, lasting or
    // triggered path by its skill kind; answers the time it adds.
    float RouteSkillFunction(float delay, _ST_SKILL_FUNC& function, _ST_TARGET_LIST& targets);

    SkillDataTable& GetMapSkillData() { return skillData_; }
    void SetMapSkillData(SkillDataTable table) { skillData_ = std::move(table); }
    FunctionTable& GetStageActivatedSkill() { return stageFunctions_; }
    FunctionTable& GetEnemyActivatedSkill() { return enemyFunctions_; }
    FunctionTable& GetMyTeamActivatedSkill() { return myTeamFunctions_; }
    FunctionTable& GetSecretPlanActivatedSkill() { return secretPlanFunctions_; }
    void SetStageActivatedSkill(FunctionTable table) { stageFunctions_ = std::move(table); }
    void SetEnemyActivatedSkill(FunctionTable table) { enemyFunctions_ = std::move(table); }
    void SetMyTeamActivatedSkill(FunctionTable table) { myTeamFunctions_ = std::move(table); }
    void SetSecretPlanActivatedSkill(FunctionTable table) { secretPlanFunctions_ = std::move(table); }
    std::vector<_ST_APPLY_SKILL>& GetStageSkillVecData() { return stageEffects_; }
    void SetStageSkillVecData(std::vector<_ST_APPLY_SKILL> effects) { stageEffects_ = std::move(effects); }
    // Strategy cards as (card id, count) pairs.
    std::vector<std::pair<int, int>> GetSecretPlanList() const { return secretPlans_; }
    void SetSecretPlanList(std::vector<std::pair<int, int>> list) { secretPlans_ = std::move(list); }

    int GetHealedTeamHP() const { return healedTeamHP_; }
    void SetHealedTeamHP(int value) { healedTeamHP_ = value; }
    bool GetAttackTurnNoOver() const { return attackTurnNoOver_; }
    void SetAttackTurnNoOver(bool on) { attackTurnNoOver_ = on; }

 private:
    SkillTable& definitionTable(int kind);
    const SkillTable& definitionTable(int kind) const;

    // The owner's state of a function or effect (enemy or team slot); null off range.
    _ST_SKILL_ATTRIBUTE* ownerState(bool ownerIsEnemy, int slot);
    void recordEffect(_ST_SKILL_FUNC& function, _ST_SKILL_ATTRIBUTE& member, float amount);
    void recordStageEffect(_ST_SKILL_FUNC& function, float amount);
    void partyHealFinished();
    int teamShare(const _ST_SKILL_ATTRIBUTE& member) const;
    void handleSkillDeaths(const std::array<bool, kSlotCount>& deadBefore, int retentionKind, int retentionAmount);
    const _ST_SKILL_FUNC* activatedFunction(const _ST_APPLY_SKILL& effect);

    BattleSkillQuery* layer_ = nullptr;
    SkillBattleHost* host_ = nullptr;
    float delay_ = 0.0f;
    std::array<_ST_SKILL_ATTRIBUTE, kSlotCount> team_;
    std::array<_ST_SKILL_ATTRIBUTE, kSlotCount> enemies_;
    SkillTable stageSkills_;
    SkillTable enemySkills_;
    SkillTable myTeamSkills_;
    SkillTable secretPlanSkills_;
    SkillDataTable skillData_;
    FunctionTable stageFunctions_;
    FunctionTable enemyFunctions_;
    FunctionTable myTeamFunctions_;
    FunctionTable secretPlanFunctions_;
    std::vector<_ST_APPLY_SKILL> stageEffects_;
    std::vector<std::pair<int, int>> secretPlans_;
    int enemyCount_ = 0;
    int healedTeamHP_ = 0;
    bool attackTurnNoOver_ = false;
};
