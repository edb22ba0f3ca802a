/*
 * Has the flow write its board or its skill state as JSON members, then copies each member into
 * the backup under its key turned back into an integer code.
 */
#include "game/zq/ui/battle/BattleFlowMemory.h"

#include <cstdlib>

#include "game/zq/data/ZQBackUpGameData.h"
#include "game/zq/ui/battle/core/BattleFlow.h"

namespace {

// The keys are the decimal codes the flow wrote.
void store(const Json::Value& values, ZQBackUpGameData& backup) {
    for (const std::string& key : values.getMemberNames()) backup.SetBackUpData(std::atoi(key.c_str()), values[key]);
}

}  // namespace

void BattleFlowMemory::SaveMemoryPuzzle() {
    // Each save starts from an empty object, so only what this call wrote reaches the backup.
    Json::Value values(Json::objectValue);
    flow_.SaveMemoryPuzzle(values);
    store(values, backup_);
}

void BattleFlowMemory::SaveMemorySkillBuff() {
    Json::Value values(Json::objectValue);
    flow_.SaveMemorySkillBuff(values);
    store(values, backup_);
}

BattleMemory BattleFlowMemory::collectBattleMemory() {
    return flow_.collectBattleMemory();
}
