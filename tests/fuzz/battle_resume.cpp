// Any stored text resumes a battle or is refused, without a crash or a hang: the text is decoded
// as the resume documents keep it (or read as a JSON object through the shared reader), handed to the battle flow's
// restore over a fixed small battle, and a battle that resumes is played on for a few seconds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include <json/value.h>

#include "game/zq/SkillUniqueCounters.h"
#include "game/zq/data/BattleSnapshot.h"
#include "game/zq/ui/battle/core/BattleFlow.h"
#include "game/zq/ui/battle/core/NullBattlePresenter.h"
#include "game/zq/ui/battle/EngineBattleRandom.h"
#include "platform/JsonRead.h"

namespace {

class QuietHost : public BattleFlowHost {
 public:
    void SaveBattlePoint(BattleFlow&) override {}
    void callback_ResultBattle() override {}
    void ShowRetryPopup() override {}
    int& skillUniqueCounter() override { return CSkillUnique::Instance(); }
    int& funcUniqueCounter() override { return CFuncUnique::Instance(); }
};

BattleSetup setup() {
    BattleSetup s;
    s.mapId = 5;
    for (int slot = 0; slot < 4; ++slot) {
        SkillMemberRecord m;
        m.id = 100 + slot;
        m.element = slot + 1;
        m.maxHP = 1000;
        m.AP = 300;
        s.party[static_cast<std::size_t>(slot)] = m;
    }
    for (int kind : {0, 1}) {
        BattleStageSetup stage;
        stage.stage.boss = static_cast<std::uint8_t>(kind);
        _ST_BATTLE_ENEMY e;
        e.enemyId = 1;
        e.element = 2;
        e.maxHP = e.HP = 800;
        e.attack = 90;
        e.attackTurns = 2;
        stage.stage.enemies.push_back(e);
        stage.attackIntervals[0] = {2, 2};
        s.stages.push_back(stage);
    }
    s.colourTables.push_back({30, 55, 75, 90, 100, 100});
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<Json::Value> root = BattleSnapshot::decode(text);
    if (!root) root = JsonRead::parseObject(text);
    if (!root) return 0;
    EngineBattleRandom random(7);
    NullBattlePresenter presenter;
    QuietHost host;
    BattleFlow flow(setup(), random, presenter, host);
    const BattleResume resumed = flow.Resume(*root);
    if (!resumed.ok) {
        if (flow.CurrentStateId() != 0) std::abort();
        return 0;
    }
    for (int frame = 0; frame < 600; ++frame) {
        if (flow.CurrentStateId() == E_BATTLE_STATE_WAIT_INPUT && !flow.MoveWindowOpen()) flow.DragBlock(0, 0, 0, 1);
        flow.FrameMove(1.0f / 60.0f);
    }
    return 0;
}
