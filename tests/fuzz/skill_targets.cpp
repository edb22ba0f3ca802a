// Any text read as the targets and triggers of a function selects members of a small battle
// without a crash or a hang, and every slot it chooses is a slot of the battle, with one amount
// for each.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/zq/ui/battle/core/PlainBattleSkillQuery.h"
#include "game/zq/ui/battle/core/SkillTargetList.h"
#include "game/zq/ui/battle/core/ZQBattleSkill.h"

namespace {

// Slots and amounts are paired by index, so unequal lengths would leave a slot without its amount.
// The limit is exclusive: with 5, slots 0 to 4 pass and 5 aborts.
void checkSlots(const std::vector<int>& slots, const std::vector<float>& amounts, int limit) {
    if (slots.size() != amounts.size()) std::abort();
    for (int slot : slots) {
        if (slot < 0 || slot >= limit) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The first bar parts targets from triggers. Without one, substr(0, npos) takes the whole text
    // as targets and the triggers stay empty.
    const std::size_t bar = text.find('|');

    std::vector<long> draws;
    // Up to 64 input bytes double as the scripted draws, so the input steers the random choices as
    // well as the text.
    for (std::size_t i = 0; i < size && i < 64; ++i) draws.push_back(data[i]);
    ScriptedBattleRandom random(draws);
    PlainBattleSkillQuery query(random);
    for (int slot = 0; slot < 5; ++slot) {
        SkillMemberRecord record;
        record.id = 100 + slot;
        record.element = slot % 4 + 1;
        record.maxHP = 100 * slot;
        query.team[slot] = record;
        record.id = 200 + slot;
        // Only the id differs from the team record: slot 2 holds 102 and 202, both with element 3
        // and maximum HP 200. Slot 0 has a maximum HP of zero.
        query.enemies[slot] = record;
    }
    query.longestRuns[3] = 4;
    query.blocks[2] = 1;
    query.battleTurn = static_cast<int>(size);
    ZQBattleSkill engine;
    engine.SetBattleLayer(&query);
    // The remainder runs from 0 to 6, so the count asked for can be none or more than the five
    // enemies set up. The check below therefore uses the count the engine reports.
    engine.SetEnemyCount(static_cast<int>(size % 7));
    for (int slot = 0; slot < 5; ++slot) {
        engine.SetupMyTeamMember(slot);
        engine.SetupEnemyMember(slot);
    }

    _ST_SKILL_FUNC function;
    appendSkillConditions(text.substr(0, bar), function.targets);
    if (bar != std::string::npos) appendSkillConditions(text.substr(bar + 1), function.triggers);
    function.amounts = {1.0f, 2.0f};
    function.functionType = size % 2 ? 83 : 0;
    _ST_TARGET_LIST list;
    list.GetTarget(function, engine);
    checkSlots(list.myTeam, list.myTeamAmounts, 5);
    checkSlots(list.enemies, list.enemyAmounts, engine.GetEnemyCount());
    if (list.blocks.size() != list.blockAmounts.size()) std::abort();
    int passes = 0;
    // The result is not checked; the call only has to return for any trigger text.
    engine.CheckTrigger(function.triggers, false, 0, nullptr, passes);
    return 0;
}
