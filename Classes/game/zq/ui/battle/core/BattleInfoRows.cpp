/*
 * Builds the list of rows that describes what is in effect in a battle: active stage, strategy,
 * party and enemy functions, then a stage skill still waiting for its turn, then the enemies
 * defeated. Build walks the icon slots and looks up the function behind each tag. A small
 * collector puts a header row before the first row of each section. Headers and contents share one
 * row type, so what a field means depends on the row's kind. The flow's data is only read, and the
 * finished list is handed to the caller.
 */
#include "game/zq/ui/battle/core/BattleInfoRows.h"

#include <map>

#include "game/zq/ui/battle/core/BattleSetup.h"
#include "game/zq/ui/battle/core/BuffIconSlots.h"
#include "game/zq/ui/battle/core/ZQBattleSkill.h"

namespace BattleInfoRows {

namespace {

// Trigger condition types of a stage skill that fires on a turn.
constexpr int kTurnCondition = 101;
constexpr int kStageTurnCondition = 103;

// Collects the rows and remembers which sections have a header. Stage and turn are fixed at
// construction and stamped on the rows that add makes.
class Rows {
 public:
    Rows(int stage, int turn) : stage_(stage), turn_(turn) {}

    // Adds the section's header the first time and does nothing afterwards, so callers may ask for
    // it freely.
    void header(int section, bool temporary = false) {
        if (seen_[section]) return;
        seen_[section] = true;
        _ST_APPLY_SKILL row;
        row.skillKind = section;
        // The list is empty just for the first header, which gets 1. All later headers get 0.
        row.casterValueA = rows_.empty() ? 1 : 0;
        row.casterValueB = turn_;
        row.temporary = temporary ? 1 : 0;
        rows_.push_back(row);
    }
    void add(int section, const _ST_SKILL_FUNC& function, float amount) {
        header(section);
        _ST_APPLY_SKILL row;
        row.Set(function, amount, stage_, turn_, function.enemy, function.ownerId, 0, function.ownerSlot);
        rows_.push_back(row);
    }
    void push(const _ST_APPLY_SKILL& row) { rows_.push_back(row); }
    bool seen(int section) const {
        // Uses find because operator[] would insert an entry and cannot be called in a const
        // method.
        auto it = seen_.find(section);
        return it != seen_.end() && it->second;
    }
    // Moves the rows out, so this is the last call on the collector.
    std::vector<_ST_APPLY_SKILL> take() { return std::move(rows_); }

 private:
    int stage_;
    int turn_;
    std::map<int, bool> seen_;
    std::vector<_ST_APPLY_SKILL> rows_;
};

float firstAmount(const _ST_SKILL_FUNC& function) {
    return function.amounts.empty() ? 0.0f : function.amounts.front();
}

// Returns the first function in table order that carries the tag and passes the test, or null. The
// pointer leads into the table itself, so it is good only while that entry stays there.
template <class Accept>
const _ST_SKILL_FUNC* findByTag(ZQBattleSkill::FunctionTable& table, int tag, Accept accept) {
    for (auto& [instance, function] : table) {
        (void)instance;
        if (function.buffIconTag == tag && accept(function)) return &function;
    }
    return nullptr;
}

}  // namespace

std::vector<_ST_APPLY_SKILL> Build(ZQBattleSkill& skill, const BuffIconSlots& icons, const BattleSetup& setup,
                                   int stageIndex, int turn, int stageTurn) {
    Rows rows(stageIndex, turn);
    // Slot 0 is not looked at. For each used slot the tables are tried in the order stage,
    // strategy, party, enemy, and the first match wins, so a slot gives one row at most. Sections
    // therefore appear in the order their first icon comes up.
    for (int tag = 1; tag < BuffIconSlots::kSlots; ++tag) {
        if (icons.code(tag) == 0) continue;
        if (const _ST_SKILL_FUNC* f = findByTag(skill.GetStageActivatedSkill(), tag,
                                                [](const _ST_SKILL_FUNC& x) { return x.skillKind == 19; })) {
            // A stage row shows the turns it still lasts, while the other sections show the
            // function's first amount.
            rows.add(kStageSection, *f, static_cast<float>(f->remainingRetention));
        } else if (const _ST_SKILL_FUNC* f = findByTag(skill.GetSecretPlanActivatedSkill(), tag,
                                                       [](const _ST_SKILL_FUNC& x) { return x.skillKind == 9; })) {
            rows.add(kStrategySection, *f, firstAmount(*f));
        } else if (const _ST_SKILL_FUNC* f = findByTag(skill.GetMyTeamActivatedSkill(), tag,
                                                       [](const _ST_SKILL_FUNC& x) { return !x.enemy; })) {
            rows.add(kTeamSection, *f, firstAmount(*f));
        } else if (const _ST_SKILL_FUNC* f = findByTag(skill.GetEnemyActivatedSkill(), tag,
                                                       [](const _ST_SKILL_FUNC& x) { return x.enemy; })) {
            rows.add(kEnemySection, *f, firstAmount(*f));
        }
    }

    // A stage skill that fires on a later turn, shown with the turns it still waits.
    const bool stageShown = rows.seen(kStageSection);
    // Skipped when an active stage function is already listed, so the section does not show both.
    // The index is checked before it is used on the stage list.
    if (!stageShown && stageIndex >= 0 && stageIndex < setup.stageCount()) {
        const _ST_BATTLE_STAGE& stage = setup.stages[static_cast<std::size_t>(stageIndex)].stage;
        const _ST_SKILL* definition = stage.stageSkillId > 0 ? skill.GetStageSkillByID(stage.stageSkillId) : nullptr;
        _ST_SKILL_DATA* record = stage.stageSkillNumber > 0 ? skill.GetSkillData(stage.stageSkillNumber) : nullptr;
        // Both the definition and the record are needed: the first gives the trigger, the second
        // fills the row. The emptiness tests protect the two [0] accesses below.
        if (definition && record && !definition->triggers.empty() && !definition->triggers[0].values.empty()) {
            const _ST_TARGET& first = definition->triggers[0];
            int left = 0;
            // Counts the current turn as well: a trigger on turn 5 shows 3 on turn 3 and 1 on turn
            // 5. On turn 6 the result is 0 and no row is added. Other trigger types leave left at
            // 0.
            if (first.type == kTurnCondition) left = static_cast<int>(first.values[0]) - turn + 1;
            if (first.type == kStageTurnCondition) left = static_cast<int>(first.values[0]) - stageTurn + 1;
            if (left > 0) {
                rows.header(kStageSection, true);
                _ST_APPLY_SKILL row;
                row.Set(*record, static_cast<float>(left), stageIndex, turn, false, 0, 0, 0);
                rows.push(row);
            }
        }
    }

    // The enemies defeated: all of the earlier stages, and those of this stage without HP.
    std::map<int, int> defeated;
    // The count is kept per enemy id across stages: two of id 7 in earlier stages and one of id 7
    // now without HP make a single row with 3. Entries without an id are not counted.
    for (int s = 0; s < stageIndex && s < setup.stageCount(); ++s) {
        for (const _ST_BATTLE_ENEMY& enemy : setup.stages[static_cast<std::size_t>(s)].stage.enemies)
            if (enemy.enemyId > 0) ++defeated[enemy.enemyId];
    }
    for (int slot = 0; slot < skill.GetEnemyCount(); ++slot) {
        const _ST_SKILL_ATTRIBUTE* enemy = skill.GetEnemyAttribute(slot);
        if (enemy && enemy->memberId > 0 && enemy->HP < 1) ++defeated[enemy->memberId];
    }
    if (!defeated.empty()) {
        rows.header(kDefeatedSection);
        for (const auto& [id, count] : defeated) {
            _ST_APPLY_SKILL row;
            row.skillKind = kDefeatedRow;
            // A defeated row reuses two general fields: icon holds the enemy id and buffIconTag
            // the count. The map gives the rows in ascending id order.
            row.icon = id;
            row.buffIconTag = count;
            rows.push(row);
        }
    }
    return rows.take();
}

}  // namespace BattleInfoRows
