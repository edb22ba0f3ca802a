#pragma once
// Readable text of skill records for the skill tools and trace lines: every code with its name
// from the skill data's name tables, so a printed skill reads like the data file it came from.
// Pure functions; any thread.

#include <string>

#include "game/zq/data/SkillDefinition.h"
#include "game/zq/ui/battle/core/SkillTargetList.h"

// "HP(24) <=(5) 50" ; a condition without values prints none; compared values below the values
// held are told ("[compares 1 of 2]").
std::string describeCondition(const _ST_TARGET& condition);
// The skill and each function on lines of their own (ends with a newline).
std::string describeSkill(const _ST_SKILL& skill);
// "team 0=10,1=20 | enemies 2=10 | blocks" (the amounts only where the selection gave some).
std::string describeTargets(const _ST_TARGET_LIST& targets);
