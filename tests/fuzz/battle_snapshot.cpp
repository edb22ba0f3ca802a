// Any stored text or JSON document goes through both battle snapshot readers without a crash;
// whatever a reader accepts is within the ranges the battle relies on, and a set-up snapshot that
// reads writes back to one that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "game/zq/data/BattleSnapshot.h"
#include "platform/JsonRead.h"

namespace {

void checkSetup(const Json::Value& root) {
    std::optional<BattleSetupSnapshot> setup = BattleSnapshot::readSetup(root);
    if (!setup) return;
    if (setup->members.size() > 5 || setup->stages.size() > BattleSnapshot::kMaxStages) std::abort();
    for (const _ST_BATTLE_STAGE& stage : setup->stages) {
        if (stage.enemies.size() > static_cast<std::size_t>(BattleSnapshot::kMaxEnemies)) std::abort();
    }
    std::optional<BattleSetupSnapshot> again = BattleSnapshot::readSetup(BattleSnapshot::writeSetup(*setup));
    if (!again || again->members.size() != setup->members.size() || again->stages.size() != setup->stages.size()) {
        std::abort();
    }
}

void checkRunning(const Json::Value& root, int stageCount) {
    std::optional<BattleRunningSnapshot> running = BattleSnapshot::readRunning(root, stageCount);
    if (!running) return;
    if (running->currentStage < 0 || running->currentStage >= stageCount) std::abort();
    if (running->battleState < BattleSnapshot::kFirstBattleState ||
        running->battleState > BattleSnapshot::kLastBattleState) {
        std::abort();
    }
    for (const auto& row : running->board) {
        for (int cell : row) {
            if (cell < 0 || cell > BattleSnapshot::kMaxCellCode) std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const int stageCount = size == 0 ? 0 : data[0] % 8;
    // As a stored value: Base64, zlib, JSON.
    if (std::optional<Json::Value> root = BattleSnapshot::decode(text)) {
        checkSetup(*root);
        checkRunning(*root, stageCount);
    }
    // As the JSON inside, so the readers see documents the codec would rarely produce.
    if (std::optional<Json::Value> root = JsonRead::parseObject(text)) {
        checkSetup(*root);
        checkRunning(*root, stageCount);
    }
    return 0;
}
