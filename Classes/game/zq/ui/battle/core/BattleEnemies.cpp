/*
 * Prepares a stage's enemies for battle and answers their placement, turn and element questions.
 * StageEnemySkillIds gathers the ids a stage needs and LoadEnemySkills registers their
 * definitions, which must happen before InitStageEnemy looks them up to activate skills.
 * InitStageEnemy then fills the engine's enemy states, draws first attack turns and, on a fresh
 * stage, has AdjustEnemyAttackTurn soften an opening round that could defeat the party. Shared
 * state lives in ZQBattleSkill and the stage record; the functions keep nothing between calls.
 */
#include "game/zq/ui/battle/core/BattleEnemies.h"

#include <algorithm>

#include "game/zq/data/SkillDefinition.h"
#include "game/zq/ui/battle/core/BattleRandom.h"
#include "game/zq/ui/battle/core/BattleSkillQuery.h"
#include "game/zq/ui/battle/core/ZQBattleSkill.h"

namespace {

// Matches the five-element arrays of the layout, options and result, so a stage listing more
// enemies is cut to this many before those arrays are indexed.
constexpr int kSlots = 5;

// Activates an enemy's skill as its own set-up record; answers the record's instance number.
int activateEnemySkill(ZQBattleSkill& battle, const _ST_SKILL& skill, const _ST_SKILL_ATTRIBUTE& state, int slot) {
    _ST_SKILL_DATA data;
    data.Set(skill, state.memberId, state.element, slot, 0);
    battle.InitSkillData(data);
    // The caller keeps this number in the enemy's state; a resumed stage finds the activation
    // record by it through GetSkillData.
    return data.skillNumber;
}

}  // namespace

// A mean below 2 takes no random draw and any other mean takes exactly one, so changing the
// branches shifts every later draw from the same generator.
int GetEnemyAct(int smallest, int largest, int cap, BattleRandom& random) {
    // The sum is widened so two large intervals cannot overflow. Integer division drops the half:
    // 2 and 5 give 3, not 3.5, so the branch for up to 3 only meets exactly 3.
    const float d = static_cast<float>((static_cast<long long>(smallest) + largest) / 2);
    int turn;
    if (d < 2.0f) {
        turn = 1;
    } else if (d == 2.0f) {
        turn = random.below(100) < 66 ? 2 : 1;
    } else if (d <= 3.0f) {
        turn = random.below(100) <= 59 ? 2 : 3;
    } else {
        turn = random.below(100) <= 59 ? 3 : 2;
    }
    return std::min(cap, turn);
}

// The floor applies to heights under about 356: a height of 500 gives 90, while 300 would give 54
// and is raised to 64.
float GetEnemyBasePosition(float topY, float fieldY) { return std::max(64.0f, (topY - fieldY) * 0.18f); }

EnemyLayout EnemyReposition(const ZQBattleSkill& battle) {
    EnemyLayout layout;
    int n = 0;
    for (int slot = 0; slot < battle.GetEnemyCount(); ++slot) {
        const _ST_SKILL_ATTRIBUTE* enemy = battle.GetEnemyAttribute(slot);
        layout.living[static_cast<std::size_t>(slot)] = enemy != nullptr && enemy->HP != 0;
        if (layout.living[static_cast<std::size_t>(slot)]) ++n;
    }
    if (n == 4) {
        layout.scale = 0.8f;
        layout.gap = 20.0f;
    } else if (n == 5) {
        layout.scale = 0.66f;
        layout.gap = 16.0f;
    }
    const float a = layout.scale;
    const float g = layout.gap;
    const float width = 171.0f * a;
    // Centres the whole row. Four enemies are 136.8 wide with gaps of 20, 607.2 in all, which
    // leaves 16.4 on each side.
    const float left = (640.0f - (g * static_cast<float>(n - 1) + width * static_cast<float>(n))) * 0.5f;
    int k = 0;
    for (int slot = 0; slot < kSlots; ++slot) {
        if (!layout.living[static_cast<std::size_t>(slot)]) continue;
        // x is the centre of the view. It counts living enemies rather than slots, so a dead one
        // leaves no hole: four living stand at 84.8, 241.6, 398.4 and 555.2.
        layout.x[static_cast<std::size_t>(slot)] =
            left - width * 0.5f + width * static_cast<float>(k + 1) + static_cast<float>(k) * g;
        ++k;
    }
    return layout;
}

WeakHint ShowWeakText(int memberElement, int enemyElement) {
    WeakHint hint;
    if (memberElement <= 0) return hint;
    // Elements 1 to 4 form a ring in which each has the advantage over the next and 4 over 1. The
    // other test finds the one before: member 1 is weak against 4. Equal or opposite elements show
    // nothing.
    if (enemyElement == memberElement % 4 + 1) {
        hint.entry = memberElement - 1;
        hint.visible = true;
    } else if (enemyElement == (memberElement + 2) % 4 + 1) {
        hint.entry = 4;
        hint.visible = true;
    }
    return hint;
}

bool CheckAttackAndSkillTurn(const _ST_SKILL_ATTRIBUTE& enemy, const ZQBattleSkill& battle) {
    // Unequal counters settle it without a skill lookup; an unknown skill likewise leaves the
    // normal strike in place.
    if (enemy.skillTurns != enemy.attackTurns) return true;
    const _ST_SKILL* skill = battle.GetEnemySkillByID(enemy.skill3Id);
    if (skill == nullptr) return true;
    for (const _ST_SKILL_FUNC& function : skill->functions) {
        if (function.functionType >= 100 && function.functionType <= 109 && function.when == 0 &&
            function.triggers.empty()) {
            return false;
        }
    }
    return true;
}

int AdjustEnemyAttackTurn(ZQBattleSkill& battle, int stageIndex, int stageKind, int partyHP) {
    const long long threshold = stageKind != 0 ? battle.GetMyeamMaxHP() : partyHP;
    long long firstTurnAttack = 0;
    std::vector<int> candidates;
    for (int slot = 0; slot < battle.GetEnemyCount(); ++slot) {
        const _ST_SKILL_ATTRIBUTE* enemy = battle.GetEnemyAttribute(slot);
        if (enemy == nullptr || enemy->HP <= 0 || enemy->attackTurns != 1) continue;
        firstTurnAttack += enemy->AP;
        // An enemy whose longest interval is 1 adds to the expected damage but cannot be the one
        // that waits.
        if (enemy->maxAttackTurns > 1) candidates.push_back(slot);
    }
    if (firstTurnAttack < threshold || candidates.empty()) return -1;

    auto power = [&](int slot) { return battle.GetEnemyAttribute(slot)->AP; };
    int chosen = -1;
    if (stageIndex == 0) {
        chosen = candidates.front();
        for (int slot : candidates) {
            // The strict comparison keeps the lowest slot on a tie, here and in the search for the
            // strongest.
            if (power(slot) < power(chosen)) chosen = slot;
        }
    } else if (stageKind == 0) {
        chosen = candidates.front();
        for (int slot : candidates) {
            if (power(slot) > power(chosen)) chosen = slot;
        }
    } else {
        // The runner-up: the best before the final best took its place.
        int best = -1;
        int bestPower = 0;
        int previous = -1;
        for (int slot : candidates) {
            // Slot order matters: powers 50, 30, 80 choose the 50, but 80, 50, 30 never replace
            // the first best, so the 80 itself waits. Powers of 0 or less are never picked, which
            // can leave no choice at all.
            if (power(slot) > bestPower) {
                previous = best;
                best = slot;
                bestPower = power(slot);
            }
        }
        chosen = previous >= 0 ? previous : best;
    }
    if (chosen < 0) return -1;

    _ST_SKILL_ATTRIBUTE& enemy = *battle.GetEnemyAttribute(chosen);
    enemy.attackTurns += 1;
    if (enemy.maxSkillTurns > 0) {
        // The skill countdown moves with the delayed attack. With attack turns now 2, a skill
        // maximum of 5 and an attack maximum of 3 it becomes 4; it never drops below 1.
        enemy.skillTurns = std::max(enemy.attackTurns + enemy.maxSkillTurns - enemy.maxAttackTurns, 1);
    }
    return chosen;
}

std::set<int> StageEnemySkillIds(const _ST_BATTLE_STAGE& stage, bool enemyLeaderSkill) {
    std::set<int> ids;
    const std::size_t count = std::min<std::size_t>(stage.enemies.size(), kSlots);
    for (std::size_t slot = 0; slot < count; ++slot) {
        const _ST_BATTLE_ENEMY& enemy = stage.enemies[slot];
        if (enemy.HP <= 0) continue;
        if (enemy.skillId > 0) ids.insert(enemy.skillId);
        if (slot == 0 && enemy.leaderSkillId > 0 && enemyLeaderSkill) ids.insert(enemy.leaderSkillId);
    }
    return ids;
}

std::set<int> LoadEnemySkills(pugi::xml_node skillList, std::set<int> wanted, ZQBattleSkill& battle) {
    std::set<int> found;
    // Each id found leaves wanted, so reading stops once all are found, and a repeated id keeps
    // its first definition. Ids absent from the table are simply missing from the answer.
    for (pugi::xml_node element = skillList.first_child(); element && !wanted.empty();
         element = element.next_sibling()) {
        if (element.type() != pugi::node_element) continue;
        _ST_SKILL skill;
        // A missing attribute reads as 0, and names are case-sensitive, so an older element falls
        // through to the second test.
        if (element.attribute("id").as_int() != 0) {
            skill.Set(element);
        } else if (element.attribute("ID").as_int() != 0) {
            skill.SetVer1(element, true, false);
        } else {
            continue;
        }
        if (wanted.erase(skill.id) == 0) continue;
        battle.InitSkillData(skill);
        found.insert(skill.id);
    }
    return found;
}

bool RecordStageSkillTurns(const ZQBattleSkill& battle, _ST_BATTLE_STAGE& stage, int slot) {
    if (slot < 0 || slot >= static_cast<int>(stage.enemies.size())) return false;
    _ST_BATTLE_ENEMY& enemy = stage.enemies[static_cast<std::size_t>(slot)];
    const _ST_SKILL* skill = enemy.skillId >= 1 ? battle.GetEnemySkillByID(enemy.skillId) : nullptr;
    if (!skill || skill->skillTurns < 1) return false;
    enemy.maxSkillTurns = skill->skillTurns;
    return true;
}

StageSetupResult InitStageEnemy(ZQBattleSkill& battle, _ST_BATTLE_STAGE& stage, const StageSetupOptions& options,
                                int partyHP) {
    StageSetupResult result;
    const int count = static_cast<int>(std::min<std::size_t>(stage.enemies.size(), kSlots));
    battle.SetEnemyCount(count);
    BattleSkillQuery* query = battle.GetBattleLayer();

    for (int slot = 0; slot < count; ++slot) {
        EnemySetup& view = result.enemies[static_cast<std::size_t>(slot)];
        _ST_SKILL_ATTRIBUTE& state = *battle.GetEnemyAttribute(slot);
        if (!options.resumed) {
            battle.SetupEnemyMember(slot);
            if (slot == 0 && state.skill1Id > 0 && options.enemyLeaderSkill) {
                if (const _ST_SKILL* leader = battle.GetEnemySkillByID(state.skill1Id)) {
                    state.skill1Number = activateEnemySkill(battle, *leader, state, slot);
                }
            }
            if (state.skill3Id >= 1) {
                view.skillIcon = true;
                if (const _ST_SKILL* skill = battle.GetEnemySkillByID(state.skill3Id)) {
                    state.skill3Number = activateEnemySkill(battle, *skill, state, slot);
                    // Without a turn count of at least 1 the skill keeps its icon but gets no
                    // countdown number.
                    if (RecordStageSkillTurns(battle, stage, slot)) {
                        state.maxSkillTurns = skill->skillTurns;
                        state.skillTurns = skill->skillTurns;
                        result.stageChanged = true;
                        view.skillTurnNumber = true;
                    }
                }
            }
        } else {
            // The saved state replaces the whole slot, including its skill record number, so
            // nothing is activated a second time.
            state = options.resumedStates[static_cast<std::size_t>(slot)];
            if (state.skill3Id < 1) {
                view.skillTurnNumber = state.maxSkillTurns > 0;
            } else {
                const _ST_SKILL_DATA* data = battle.GetSkillData(state.skill3Number);
                if (data != nullptr && data->triggerCount > 0) {
                    // A skill with a limited trigger count shows its icon and countdown only while
                    // triggers remain.
                    view.skillIcon = data->secondTriggerCount > 0;
                    view.skillTurnNumber = view.skillIcon && state.maxSkillTurns > 0;
                } else {
                    view.skillIcon = true;
                    view.skillTurnNumber = state.maxSkillTurns > 0;
                }
            }
        }

        if (state.HP <= 0) {
            // Drops what was set above for a dead enemy, so its view shows no icon or number.
            view = EnemySetup{};
            continue;
        }
        view.alive = true;
        result.allDead = false;
        if (options.drawAttackTurns) {
            if (options.mapId == kFirstTutorialMap) {
                state.attackTurns = 3;
            } else if (query != nullptr) {
                const auto& interval = options.attackIntervals[static_cast<std::size_t>(slot)];
                state.attackTurns = GetEnemyAct(interval.first, interval.second, state.maxAttackTurns,
                                                query->battleRandom());
            }
        }
        if (view.skillTurnNumber) {
            if (!options.resumed) {
                // Aligns the skill with the drawn attack turn: a skill maximum of 4, attack turn 1
                // and attack maximum 3 give 2. A resumed enemy keeps its saved countdown.
                state.skillTurns = std::max(state.maxSkillTurns + state.attackTurns - state.maxAttackTurns, 1);
            }
            // Compares both counters, so it has to follow the draw and the alignment.
            view.attackTurnMark = CheckAttackAndSkillTurn(state, battle);
        }
    }
    if (result.allDead) return result;

    for (int slot = count; slot < kSlots; ++slot) battle.GetEnemyAttribute(slot)->Clear();
    // Needs every enemy's first turn, hence after the loop. A resumed stage skips it, since its
    // saved counters would otherwise be delayed again.
    if (!options.resumed) result.adjusted = AdjustEnemyAttackTurn(battle, options.stageIndex, stage.boss, partyHP);
    return result;
}

bool ResurrectionSkill(ZQBattleSkill& battle, int slot, bool enabled) {
    _ST_SKILL_ATTRIBUTE* enemy = battle.GetEnemyAttribute(slot);
    if (!enabled || enemy == nullptr || enemy->HP >= 1) return false;
    battle.ResetEnemyAttributeByIndex(slot, false);
    enemy->lastingEffects.clear();
    // Follows the reset so that HP is filled from the maximum the reset leaves.
    enemy->HP = enemy->maxHP;
    return true;
}

bool SelfDestructSkill(ZQBattleSkill& battle, int slot, bool enabled) {
    _ST_SKILL_ATTRIBUTE* enemy = battle.GetEnemyAttribute(slot);
    if (!enabled || enemy == nullptr) return false;
    // Only HP changes here; effects and counters stay as they were.
    enemy->HP = 0;
    return true;
}
