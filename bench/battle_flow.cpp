// The battle flow: one save point (the whole snapshot of a battle in its input state, written as
// the resume documents keep it) should take under 2 ms; one whole sample battle with the presenter
// that shows nothing should take under 1 ms (1,000 battles a second on one core).

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include <json/json.h>

#include "game/zq/SkillUniqueCounters.h"
#include "game/zq/data/BattleSetupJson.h"
#include "game/zq/data/BattleSnapshot.h"
#include "game/zq/ui/battle/EngineBattleRandom.h"
#include "game/zq/ui/battle/core/BattleFlow.h"
#include "game/zq/ui/battle/core/NullBattlePresenter.h"
#include "game/zq/ui/battle/core/PuzzleHint.h"

namespace {

// Tells playTo() when to stop: the result and the retry popup both set done, so either outcome
// ends the loop. Save requests do nothing, which keeps storage out of the battle timing.
class QuietHost : public BattleFlowHost {
 public:
    void SaveBattlePoint(BattleFlow&) override {}
    void callback_ResultBattle() override { done = true; }
    void ShowRetryPopup() override { done = true; }
    // The flow gets references to the shared counters and counts in them directly; this host does
    // not reset them between battles.
    int& skillUniqueCounter() override { return CSkillUnique::Instance(); }
    int& funcUniqueCounter() override { return CFuncUnique::Instance(); }
    bool done = false;
};

// Falls back to a default BattleSetup when the reader accepts nothing from the parsed document.
BattleSetup sampleSetup(int map) {
    std::ifstream in(std::string(ZQ_SOURCE_DIR) + "/tools/samples/battle-map-" + std::to_string(map) + ".json");
    std::stringstream text;
    text << in.rdbuf();
    Json::CharReaderBuilder builder;
    Json::Value root;
    std::string errors;
    Json::parseFromStream(builder, text, &root, &errors);
    std::optional<BattleSetup> setup = BattleSetupJson::read(root);
    return setup ? *setup : BattleSetup{};
}

// Tries the hinted drag first. With no hint (colour 0), or when the flow refuses the drag, it
// tries to drag the top-left block one column along.
void move(BattleFlow& flow) {
    const PuzzleHint hint = FindSolutionIndicator(flow.board().grid());
    if (hint.colour != 0 && flow.DragBlock(hint.fromRow, hint.fromColumn, hint.toRow, hint.toColumn)) return;
    flow.DragBlock(0, 0, 0, 1);
}

// Plays until the battle waits for input in turn `turn` (or ends).
void playTo(BattleFlow& flow, QuietHost& host, int turn) {
    // The frame limit bounds a battle that never ends: 1,000,000 steps of 1/30 s are about 33,333
    // s of battle time.
    for (long frame = 0; frame < 1000000 && !host.done; ++frame) {
        if (flow.CurrentStateId() == E_BATTLE_STATE_WAIT_INPUT) {
            // Tested before any drag, so the caller gets the flow waiting for input with no move
            // made by this loop in that turn.
            if (flow.turn() >= turn) return;
            // While the move window is open no second drag is made; the frames below just let time
            // pass.
            if (!flow.MoveWindowOpen()) move(flow);
        }
        flow.FrameMove(1.0f / 30.0f);
    }
}

void BM_SavePoint(benchmark::State& state) {
    const BattleSetup setup = sampleSetup(6);
    EngineBattleRandom random(7);
    NullBattlePresenter presenter;
    QuietHost host;
    BattleFlow flow(setup, random, presenter, host);
    flow.InitView();
    // Played outside the timed loop with a fixed seed, so each pass encodes the same battle at
    // turn 4.
    playTo(flow, host, 4);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string stored = BattleSnapshot::encode(flow.Snapshot());
        bytes = stored.size();
        benchmark::DoNotOptimize(stored.data());
    }
    state.counters["stored_bytes"] = static_cast<double>(bytes);
}

void BM_SampleBattle(benchmark::State& state) {
    const BattleSetup setup = sampleSetup(static_cast<int>(state.range(0)));
    long seed = 1;
    for (auto _ : state) {
        // Each pass plays another seed, counting up from 1; building the flow is part of the time.
        EngineBattleRandom random(seed++);
        NullBattlePresenter presenter;
        QuietHost host;
        BattleFlow flow(setup, random, presenter, host);
        flow.InitView();
        // Turn 1000 is only a limit, for a battle in which neither ending callback has come by
        // then.
        playTo(flow, host, 1000);
        benchmark::DoNotOptimize(flow.turn());
    }
    state.counters["battles_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_SavePoint)->Unit(benchmark::kMicrosecond);
// The arguments are sample map numbers: 5 reads battle-map-5.json.
BENCHMARK(BM_SampleBattle)->Arg(5)->Arg(6)->Arg(7)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
