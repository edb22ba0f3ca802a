#pragma once
// The checks a skill must pass before the player (or auto-play) may fire it by hand: whether one
// of its functions would stack with a group already in force, whether any lasting effect of a
// function kind sits on a living enemy, and whether the skill has a function that can act now
// (one that needs targets must find some). The checks that select targets draw from the battle
// generator exactly as target selection does, so calling one is part of the battle's course.
//
// Engine-free; GL thread only.

#include "game/zq/data/SkillDefinition.h"

class ZQBattleSkill;

// The stacking rule of signs: an amount in force of 0 or more matches a new amount above 0; a
// negative one matches a negative amount.
bool SameSkillAmountSign(float inForce, float amount);

// True when function (with its owner set) would stack with a function already in force: a
// function of the party's activated table of this kind, of a skill kind other than 5 and 7,
// sharing a team or enemy target with it and with a first amount of the same sign; or one of its
// own targets that holds a member (its enemies when toEnemies, else its team members) carrying a
// lasting effect of this kind, of a skill kind other than 5 and 7, whose amount has the same sign.
bool HaveSameSkillGroup(ZQBattleSkill& skill, const _ST_SKILL_FUNC& function, int kind, bool toEnemies,
                        float amount);

// True when a living enemy carries a lasting effect of this function kind whose skill kind is
// neither 5 nor 7.
bool HaveSameSkill_Func(const ZQBattleSkill& skill, int kind);

// What stops a skill from being fired by hand.
enum class SkillRefusal {
    None,
    AttackTurnGroup,  // a kind-32 function would stack while the group-check switch is on
    AttackGroup,      // a kind-11 function would stack
    NoTarget,         // no function can act now
    NotNow,           // a "SkillTurn" effect is in force, or the skill's triggers do not hold
};

struct SkillCheck {
    SkillRefusal refusal = SkillRefusal::None;
    // The skill id of the function that stacks (for the message's text).
    int functionSkillId = 0;
};

// The whole check of a skill about to be fired: the kind-32 group check while groupCheck is on,
// the kind-11 group check, then (unless skipTargets, as in a tutorial battle) the search for a
// usable function from the last to the first, then the "SkillTurn" effects and the skill's
// triggers (tested on member, which may be null). ownerSlot is the caster's team slot, -1 for a
// strategy card.
SkillCheck CheckSkillUse(ZQBattleSkill& skill, const _ST_SKILL& definition, int ownerSlot, bool groupCheck,
                         bool skipTargets);

// The usable-function search alone (see CheckSkillUse).
bool HasUsableFunction(ZQBattleSkill& skill, const _ST_SKILL& definition, int ownerSlot);

// A strategy card as state 8 plays it: its id, Cost, skill id and skill definition (from the
// strategy card tables).
struct SecretPlanCardRecord {
    int cardId = 0;
    int cost = 0;
    int skillId = 0;
    _ST_SKILL skill;
};
