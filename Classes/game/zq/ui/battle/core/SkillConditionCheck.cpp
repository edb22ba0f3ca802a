// The meaning of every condition type when it is tested on one battle member, for target
// selection (CheckTargetType) and as a trigger (ZQBattleSkill::CheckTrigger). Both share one
// judge; the trigger form differs where a member may be missing and where a side total is
// compared without a side test.

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/zq/data/SkillNameTables.h"
#include "game/zq/ui/battle/core/BattleRandom.h"
#include "game/zq/ui/battle/core/BattleSkillQuery.h"
#include "game/zq/ui/battle/core/SkillTargetList.h"
#include "game/zq/ui/battle/core/ZQBattleSkill.h"

namespace {

// Selection is judged for one given member, since CheckTargetType turns a null one away. Trigger
// may run with no member at all, so each row of judge that reads one must be covered by
// needsMember or test for null itself.
enum class Use { Selection, Trigger };

// The marks one test of a list keeps: which signs of "Random" were tested so far.
struct Marks {
    // Both marks start clear for every list test. The Random row sets one by the sign of its
    // value, and the CountSum row reads them in its selection form, so a Random counts only when
    // it stands before the CountSum.
    bool randomNegative = false;
    bool randomNonNegative = false;
};

// Counters given to the judge: selection's matched/needed pair, or the trigger's passes.
struct Counters {
    // Selection fills matched and needed, the trigger form fills passes, and the others stay null.
    // The CountSum row follows the pointers of its own form without a test, so a new caller of
    // judge must set them.
    int* matched = nullptr;
    int* needed = nullptr;
    int* passes = nullptr;
};

// A condition without values reads as 0, which picks a side further down: All then accepts both
// sides, Random and the team HP rows mean the party, and Count counts the enemies.
float firstValue(const _ST_TARGET& condition) {
    return condition.values.empty() ? 0.0f : condition.values[0];
}

// Flags are compared as 1 for off and 2 for on, so a condition value of 0 stands for neither
// state.
float flagValue(bool flag) {
    return flag ? 2.0f : 1.0f;
}

// The division is done in floats, so 50 of 200 gives 25 instead of an integer 0. A whole of 0
// gives 0 percent and avoids the division.
float percent(long long part, long long whole) {
    if (whole == 0) return 0.0f;
    return static_cast<float>(part) / static_cast<float>(whole) * 100.0f;
}

// The three values of a Turn_M / Turn_T condition as ints; false when it has fewer than three.
bool threeInts(const _ST_TARGET& condition, int& a, int& b, int& c) {
    // Three values must be both held and declared in count. On false a, b and c are left as they
    // were, so callers must not use them.
    if (condition.values.size() < 3 || condition.count < 3) return false;
    a = skillTruncate(condition.values[0]);
    b = skillTruncate(condition.values[1]);
    c = skillTruncate(condition.values[2]);
    return true;
}

// Turns t at or after a, every b turns, at offset c.
bool everyNthTurn(const _ST_TARGET& condition, int t) {
    // With the values 3, 2, 0 this holds on turns 3, 5, 7 and so on; with 3, 2, 1 on turns 4, 6,
    // 8. A b of 0 is refused before the remainder is taken, and the difference is widened so that
    // it cannot overflow.
    int a = 0, b = 0, c = 0;
    if (!threeInts(condition, a, b, c) || b == 0) return false;
    if (t < a) return false;
    const long long since = static_cast<long long>(t) - a;
    return since % b == c;
}

// Blocks of a turns each, every b-th block at offset c: ((t + a - 1) / a - 1) in floats, truncated.
bool everyNthTurnBlock(const _ST_TARGET& condition, int t) {
    // With a = 3, turns 1 to 3 give block 0 and turns 4 to 6 give block 1: turn 4 is 6 / 3 - 1 =
    // 1, turn 6 is 8 / 3 - 1 = 1.67, cut to 1. With b = 2 and c = 1 the condition then holds on
    // turns 4 to 6 and 10 to 12.
    int a = 0, b = 0, c = 0;
    if (!threeInts(condition, a, b, c) || a == 0 || b == 0) return false;
    const float block = static_cast<float>(static_cast<long long>(t) + a - 1) / static_cast<float>(a) - 1.0f;
    return static_cast<long long>(skillTruncate(block)) % b == c;
}

// One is added to a draw below 100, so the roll counts from 1 and not from 0. Without a battle
// layer there is no random source and the roll is fixed at 1.
int rollPercent(ZQBattleSkill& battle) {
    BattleSkillQuery* layer = battle.GetBattleLayer();
    if (!layer) return 1;
    return static_cast<int>(layer->battleRandom().below(100)) + 1;
}

// Every lasting effect on the member has a value that matches (none passes).
template <class Field>
bool everyEffect(_ST_TARGET& condition, const _ST_SKILL_ATTRIBUTE& member, Field field) {
    // One effect that does not match fails the whole test. A member with effects of skill 7 and
    // skill 9 therefore fails a condition that accepts only 7.
    for (const _ST_APPLY_SKILL& effect : member.lastingEffects) {
        if (!condition.CheckValue(static_cast<float>(field(effect)), member.enemy)) return false;
    }
    return true;
}

// Lists the types whose row in judge follows the member pointer unchecked. A new row that does so
// has to be added here, or a trigger tested without a member would follow a null pointer. Types 1,
// 6, 21, 22, 85 and 91 are left out because they deal with a missing member themselves.
bool needsMember(int type) {
    switch (type) {
        case 2: case 3: case 4: case 7:
        case 11: case 12: case 13: case 14: case 15: case 16:
        case 23: case 24: case 25: case 26: case 27: case 28: case 29: case 30:
        case 32: case 33: case 34: case 35: case 36: case 37: case 38:
        case 41: case 42: case 43: case 44:
        case 51: case 52: case 53: case 54: case 55: case 56: case 57: case 58:
        case 66: case 81: case 82: case 83: case 92:
        case 5:
            return true;
        default:
            return false;
    }
}

bool judge(std::vector<_ST_TARGET>& list, std::size_t index, Use use, bool ownerIsEnemy, int ownerIndex,
           _ST_SKILL_ATTRIBUTE* member, ZQBattleSkill& battle, Marks& marks, Counters counters);

// Sub-selections open inside sub-selections when "Count" follows "Count"; each level tests every
// member again, so the work grows tenfold per level. Data never needs more than a few; a deeper
// one does not hold, so no skill text can stall the battle.
constexpr int kMaxCountDepth = 3;
// Counts the judgeCount calls now open. It has to live outside the call because the nesting passes
// through GetTarget2, which is not handed a depth. It is a plain int without locking, so
// conditions must be judged on one thread.
int countDepth = 0;

// Lowers the depth again on every way out of judgeCount. Copying is disabled because a second
// destructor run would lower it twice.
struct CountDepthGuard {
    CountDepthGuard() { ++countDepth; }
    ~CountDepthGuard() { --countDepth; }
    CountDepthGuard(const CountDepthGuard&) = delete;
    CountDepthGuard& operator=(const CountDepthGuard&) = delete;
};

// "Count": the rest of the list as a sub-selection, counting one side of it.
bool judgeCount(std::vector<_ST_TARGET>& list, std::size_t index, Use use, bool ownerIsEnemy, int ownerIndex,
                ZQBattleSkill& battle) {
    // Tested before the guard is made, so a refused call leaves the depth alone. Three levels may
    // be open at once; a fourth answers false.
    if (countDepth >= kMaxCountDepth) return false;
    const CountDepthGuard guard;
    _ST_TARGET& condition = list[index];
    const float first = firstValue(condition);
    _ST_SKILL_FUNC sub;
    // Everything behind the Count is copied into a temporary function, so the sub-selection works
    // on its own records. This is also why both list loops stop at a Count: what follows it has
    // been used up here.
    sub.targets.assign(list.begin() + static_cast<std::ptrdiff_t>(index) + 1, list.end());
    // A trigger takes the owner's side of the sub-selection from the sign of the value, with 0 or
    // less meaning enemy; a selection keeps the real owner's side. The side counted further down
    // depends on the sign in both forms.
    sub.enemy = use == Use::Trigger ? first <= 0.0f : ownerIsEnemy;
    sub.ownerSlot = ownerIndex;
    _ST_TARGET_LIST chosen;
    chosen.GetTarget2(sub, battle);
    const bool countParty = first > 0.0f;
    const std::size_t n = countParty ? chosen.myTeam.size() : chosen.enemies.size();
    return condition.CheckValue(static_cast<float>(n), !countParty);
}

bool judge(std::vector<_ST_TARGET>& list, std::size_t index, Use use, bool ownerIsEnemy, int ownerIndex,
           _ST_SKILL_ATTRIBUTE* member, ZQBattleSkill& battle, Marks& marks, Counters counters) {
    _ST_TARGET& c = list[index];
    BattleSkillQuery* layer = battle.GetBattleLayer();
    const bool trigger = use == Use::Trigger;
    // Only the trigger form can get here without a member. Failing now lets the rows listed in
    // needsMember read it without a test.
    if (trigger && !member && needsMember(c.type)) return false;
    // From here on a member is given wherever a row reads one.
    const bool side = member && member->enemy;
    // The helper same hands CheckValue the member's side, while any hands it false, which suits
    // numbers that belong to the battle and not to a member. The helper counter reads 0 without a
    // layer, so such a condition is still compared, against 0.
    auto same = [&](float x) { return c.CheckValue(x, side); };
    auto any = [&](float x) { return c.CheckValue(x, false); };
    auto counter = [&](int (BattleSkillQuery::*read)() const) { return layer ? (layer->*read)() : 0; };
    const float first = firstValue(c);

    switch (c.type) {
        // Type 0 is no obstacle in a trigger, but in a selection it rejects every member.
        case 0:
            return trigger;
        case 1:  // All
            if (!member) return first == 0.0f;
            if (first < 0.0f) return member->enemy;
            if (first > 0.0f) return !member->enemy;
            return true;
        case 2: return same(static_cast<float>(member->memberId));
        case 3: return same(static_cast<float>(member->slotIndex + 1));
        // Slots are stored from 0 and compared from 1, so the member in slot 0 is tested as 1.
        case 4: return member->enemy == ownerIsEnemy && member->slotIndex == ownerIndex;
        case 5:  // Targetting
            return member->enemy && !ownerIsEnemy && layer && member->slotIndex == layer->attackEnemySlot(ownerIndex);
        case 6: {  // Random
            const bool enemies = first < 0.0f;
            (enemies ? marks.randomNegative : marks.randomNonNegative) = true;
            // In a selection the sign also filters by side: a value below 0 rolls for enemies
            // only, others for party members only. A trigger rolls whichever member it was given,
            // or none.
            if (!trigger && (!member || member->enemy != enemies)) return false;
            return c.CheckValue(static_cast<float>(rollPercent(battle)), enemies);
        }
        case 7: return member->enemy == ownerIsEnemy && member->slotIndex != ownerIndex;
        case 11: return same(member->rank);
        case 12: return same(static_cast<float>(member->level));
        case 13: return same(member->type);
        case 14: return same(member->country);
        case 15: return same(member->element);
        case 16: return same(member->gender);
        case 21:    // MaxTeamHP
        case 22:    // TeamHP
        case 91: {  // TeamHP_P
            const bool enemies = first < 0.0f;
            // In a selection the side total can only pick members of that same side. A trigger
            // skips this and compares the total alone.
            if (!trigger && (!member || member->enemy != enemies)) return false;
            float x = 0.0f;
            if (c.type == 21) {
                x = static_cast<float>(enemies ? battle.GetEnemyMaxHP() : battle.GetMyeamMaxHP());
            } else if (c.type == 22) {
                x = static_cast<float>(enemies ? battle.GetEnemyHP() : counter(&BattleSkillQuery::teamHealPoints));
            } else {
                // The party's current HP comes from the layer's gauge, the enemies' from their
                // summed total. A gauge of 300 against a maximum of 1200 compares as 25.
                x = enemies ? percent(battle.GetEnemyHP(), battle.GetEnemyMaxHP())
                            : percent(counter(&BattleSkillQuery::teamHealPoints), battle.GetMyeamMaxHP());
            }
            return c.CheckValue(x, enemies);
        }
        case 23: return same(static_cast<float>(member->maxHP));
        case 24: return same(static_cast<float>(member->HP));
        case 25: return same(static_cast<float>(member->RP));
        case 26: return same(static_cast<float>(member->AP));
        case 27: return same(static_cast<float>(member->DP));
        case 28: return same(static_cast<float>(member->AGP));
        case 29: return same(member->attackRate);
        case 30: return same(member->damageRate);
        case 31: return any(static_cast<float>(counter(&BattleSkillQuery::advantagedHitCount)));
        case 32: return same(flagValue(member->locked));
        case 33: return same(flagValue(member->neutralized));
        case 34: return same(flagValue(member->invincible));
        case 35: return same(flagValue(member->elementAttack));
        case 36: return same(flagValue(member->counterAttack));
        case 37: return same(flagValue(member->evasion));
        case 38: return same(flagValue(member->passiveAttack));
        case 39: return any(layer ? static_cast<float>(layer->allAttackColours().size()) : 0.0f);
        case 41: return same(static_cast<float>(member->maxAttackTurns));
        case 42: return same(static_cast<float>(member->attackTurns));
        case 43: return same(static_cast<float>(member->maxSkillTurns));
        case 44: return same(static_cast<float>(member->skillTurns));
        case 51: return everyEffect(c, *member, [](const _ST_APPLY_SKILL& e) { return e.skillId; });
        case 52: return everyEffect(c, *member, [](const _ST_APPLY_SKILL& e) { return e.skillKind; });
        case 53: return everyEffect(c, *member, [](const _ST_APPLY_SKILL& e) { return e.functionType; });
        case 54: return same(static_cast<float>(member->lastingEffects.size()));
        case 55: return everyEffect(c, *member, [](const _ST_APPLY_SKILL& e) { return e.functionOwnerId; });
        case 56: return same(static_cast<float>(member->currentSkillDamage));
        case 57: return same(static_cast<float>(member->skillDamage));
        case 58: return same(static_cast<float>(member->skillDamaged));
        case 61:    // BlockElement
        case 62:    // SpecialBlock
        case 67: {  // ClearElement
            if (!layer) return false;
            const int last = c.type == 62 ? 4 : 6;
            // The value compared is the code and not how many there are: the row holds at the
            // first code that has a count above 0 and matches. Type 62 has codes 1 to 4, the other
            // two 1 to 6.
            for (int code = 1; code <= last; ++code) {
                const int n = c.type == 61   ? layer->blockCount(code)
                              : c.type == 62 ? layer->specialBlockCount(code)
                                             : layer->clearBlockCount(code);
                if (n > 0 && any(static_cast<float>(code))) return true;
            }
            return false;
        }
        case 63: return any(static_cast<float>(counter(&BattleSkillQuery::comboCount)));
        case 64: return any(static_cast<float>(counter(&BattleSkillQuery::multiComboCount)));
        case 65: {
            long long sum = 0;
            for (int slot = 0; layer && slot < ZQBattleSkill::kSlotCount; ++slot) sum += layer->attackPointSum(slot);
            return any(static_cast<float>(sum));
        }
        case 66:  // BlockDamageIndex
            return any(static_cast<float>(member->slotIndex + 1)) && layer &&
                   layer->attackPointSum(member->slotIndex) != 0;
        case 68:    // MaxBlockCount: (slot, threshold) pairs
        case 69: {  // MaxElementCount: (colour, threshold) pairs
            if (!layer) return false;
            bool passed = false;
            // Only values that are both held and declared are read, and a negative count reads as
            // 0. The loop needs a full pair, so a left-over odd value is ignored.
            const std::size_t n = std::min(c.values.size(), static_cast<std::size_t>(c.count < 0 ? 0 : c.count));
            for (std::size_t i = 0; i + 1 < n; i += 2) {
                const int at = skillTruncate(c.values[i]);
                // The values 1, 5, 2, 4 test the longest run for 1 against 5 and then the one for
                // 2 against 4. The loop goes on after a pass because each passing pair also adds a
                // colour to the layer's list. Testing this row therefore changes the battle, and a
                // type 39 condition tested later sees the longer list.
                if (!c.CheckValue(static_cast<float>(layer->longestRun(at)), c.values[i + 1])) continue;
                if (c.type == 69) {
                    layer->allAttackColours().push_back(at);
                } else if (const _ST_SKILL_ATTRIBUTE* slot = battle.GetMyTeamAttribute(at)) {
                    layer->allAttackColours().push_back(slot->element);
                }
                passed = true;
            }
            return passed;
        }
        case 71: return any(static_cast<float>(counter(&BattleSkillQuery::strategyPoints)));
        case 72: return any(static_cast<float>(counter(&BattleSkillQuery::strategyAddMore)));
        case 73: return any(static_cast<float>(counter(&BattleSkillQuery::strategyApplyMore)));
        case 81: return member->HP >= 1;
        // Compares directly with the first value and takes no account of the condition's operator.
        case 82: return static_cast<float>(member->HP) > first;
        case 83: return member->HP < 1;
        case 84: return judgeCount(list, index, use, ownerIsEnemy, ownerIndex, battle);
        case 85: {  // CountSum
            const int wanted = skillTruncate(first);
            // In a trigger, passes rises once per full success, so a value of 2 lets the list
            // succeed twice for as long as the caller keeps the counter.
            if (trigger) return *counters.passes < wanted;
            // In a selection, needed becomes the wanted number only if a Random for this member's
            // side came earlier in the list. With 2 wanted, members pass while matched is 0 or 1
            // and the third fails. Without that Random needed is 0, which a count starting at 0 is
            // never below.
            const bool seen = side ? marks.randomNegative : marks.randomNonNegative;
            *counters.needed = seen ? wanted : 0;
            return *counters.matched < *counters.needed;
        }
        case 92: return same(percent(member->HP, member->maxHP));
        case 101: return any(static_cast<float>(counter(&BattleSkillQuery::turn)));
        case 102: return any(static_cast<float>(counter(&BattleSkillQuery::stageIndex)));
        case 103: return any(static_cast<float>(counter(&BattleSkillQuery::stageTurn)));
        case 104: return everyNthTurn(c, counter(&BattleSkillQuery::turn));
        case 105: return everyNthTurn(c, counter(&BattleSkillQuery::stageTurn));
        case 106: return everyNthTurnBlock(c, counter(&BattleSkillQuery::turn));
        case 107: return everyNthTurnBlock(c, counter(&BattleSkillQuery::stageTurn));
        default:
            return false;
    }
}

// Must stay equal to the judge row that calls judgeCount, since both loops below stop on it.
constexpr int kCount = 84;

}  // namespace

// All conditions must hold, and the first failure ends the test. An empty list accepts any member.
// The caller has to keep matched and needed across the members of one selection, because CountSum
// limits the choice through them.
bool CheckTargetType(std::vector<_ST_TARGET>& conditions, bool ownerIsEnemy, int ownerIndex,
                     _ST_SKILL_ATTRIBUTE* member, ZQBattleSkill& battle, int& matched, int& needed) {
    if (!member) return false;
    Marks marks;
    Counters counters;
    counters.matched = &matched;
    counters.needed = &needed;
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        if (!judge(conditions, i, Use::Selection, ownerIsEnemy, ownerIndex, member, battle, marks, counters)) {
            return false;
        }
        if (conditions[i].type == kCount) break;
    }
    // Raised only after the whole list held, so a member turned down by a later condition does not
    // use up a CountSum place.
    ++matched;
    return true;
}

bool ZQBattleSkill::CheckTrigger(std::vector<_ST_TARGET>& conditions, bool ownerIsEnemy, int ownerIndex,
                                 _ST_SKILL_ATTRIBUTE* member, int& passes) {
    Marks marks;
    Counters counters;
    counters.passes = &passes;
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        // Clears the index kept from an earlier test just before this condition is judged.
        // Conditions behind a failed one or behind a Count keep their old value.
        conditions[i].matchedIndex = -1;
        if (!judge(conditions, i, Use::Trigger, ownerIsEnemy, ownerIndex, member, *this, marks, counters)) {
            return false;
        }
        if (conditions[i].type == kCount) break;
    }
    ++passes;
    // An empty list answers false, unlike in CheckTargetType, where it accepts the member.
    return !conditions.empty();
}
