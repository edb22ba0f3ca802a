// The busiest frames of a battle on screen: the move window has just closed on a board holding
// several clusters at once (one running through a row-clear block), so the frames play the bursts
// of every cleared block, the thunder of the line, the combo banners and the orbs of the runs
// (argument: the removal state), then the party's orbs to the enemies and the numbers (argument:
// the party's attack state), while the flow, the board's sprites and the square marks are drawn. Such a frame should cost under 4 ms of game work on one core (a quarter of a 60 Hz
// frame). The scene is the sample battle of map 5 with the built sample assets (layout, motions,
// pictures), as zq-host run --battle plays it.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <json/json.h>

#include "engine/Director.h"
#include "engine/FileSystem.h"
#include "engine/GLView.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "game/zq/SkillUniqueCounters.h"
#include "game/zq/data/BattleSetupJson.h"
#include "game/zq/ui/battle/ZQBattleLayer.h"
#include "game/zq/ui/battle/ZQBattleView.h"
#include "manager/ActionManager.h"

namespace {

constexpr float kFrame = 1.0f / 60;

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

void frames(int n) {
    for (int i = 0; i < n; ++i) engine::Director::instance().mainLoop(kFrame);
}

// A battle on screen brought to the first frames of a big cascade.
class BusyBattle {
 public:
    BusyBattle() {
        engine::FileSystem::instance().setWritableRoot(std::string(ZQ_BINARY_DIR) + "/resources/assets/");
        engine::GLView::shared().setFrameSize(640, 960);
        engine::GLView::shared().setDesignResolutionSize(640, 960, engine::ResolutionPolicy::FixedWidth);
        engine::Director::instance().setGLView(&engine::GLView::shared());
        ZQ::ActionManager* motions = ZQ::ActionManager::getActionManager();
        // Without its effects the battle measured would not be the one the game runs: say so.
        for (const char* effects : {ZQBattleView::kPuzzleEffects, ZQBattleView::kBattleEffects})
            if (!motions->LoadXML(effects)) std::fprintf(stderr, "battle_frame: %s did not load\n", effects);
        setup_ = sampleSetup(5);
    }
    ~BusyBattle() {
        layer_.reset();
        scene_.reset();
        engine::Director::instance().end();
        ZQ::ActionManager::getActionManager()->reset();
        engine::AutoreleasePool::current().drain();
    }

    // A fresh battle waiting for input, its board set so that the closing window clears four
    // clusters (one through a row-clear block), then the frames up to the state given: the
    // removal (the bursts, the thunder and the orbs of the runs) or the party's attack (the orbs
    // to the enemies and the numbers), and two frames into it.
    bool reset(int moment) {
        layer_.reset();
        engine::Director::instance().end();
        CSkillUnique::Instance() = 0;
        CFuncUnique::Instance() = 0;
        scene_ = engine::RefPtr<engine::Scene>(engine::Scene::create());
        engine::Director::instance().runWithScene(scene_.get());
        layer_ = engine::RefPtr<ZQBattleLayer>(ZQBattleLayer::create(setup_, 11));
        if (!layer_) return false;
        scene_->addChild(layer_.get());
        if (!layer_->InitView()) return false;
        BattleFlow& flow = *layer_->flow();
        for (int i = 0; i < 2000 && flow.CurrentStateId() != E_BATTLE_STATE_WAIT_INPUT; ++i) frames(1);
        if (flow.CurrentStateId() != E_BATTLE_STATE_WAIT_INPUT) return false;
        PuzzleBoard& board = flow.board();
        auto set = [&board](int r, int c, int colour, int kind = 0) {
            board.cell(r, c).colour = colour;
            board.cell(r, c).kind = kind;
        };
        for (int r = 0; r < puzzle::kRows; ++r)
            for (int c = 0; c < puzzle::kColumns; ++c) set(r, c, (c + 2 * r) % 6 + 1);
        for (int c = 0; c < 5; ++c) set(0, c, 1, c == 2 ? E_PUZZLE_BOMB_ROW : 0);
        for (int c = 0; c < 3; ++c) set(2, c, 2);
        for (int r = 2; r < 5; ++r) set(r, 6, 3);
        for (int c = 3; c < 6; ++c) set(4, c, 4);
        flow.TimeOutPuzzleMovingTimeInput();
        for (int i = 0; i < 3000 && flow.CurrentStateId() != moment; ++i) frames(1);
        if (flow.CurrentStateId() != moment) return false;
        frames(2);
        return true;
    }

    std::size_t boardNodes() const {
        const engine::Node* board = layer_ ? layer_->boardView()->board() : nullptr;
        return board ? board->childCount() : 0;
    }

 private:
    BattleSetup setup_;
    engine::RefPtr<engine::Scene> scene_;
    engine::RefPtr<ZQBattleLayer> layer_;
};

void BM_BusiestBattleFrame(benchmark::State& state) {
    const int moment = static_cast<int>(state.range(0));
    BusyBattle battle;
    if (!battle.reset(moment)) {
        state.SkipWithError("the battle did not reach its cascade");
        return;
    }
    std::size_t nodes = battle.boardNodes();
    int played = 0;
    for (auto _ : state) {
        engine::Director::instance().mainLoop(kFrame);
        // The bursts run about a third of a second; then the same moment is set up again.
        if (++played == 12) {
            state.PauseTiming();
            played = 0;
            if (!battle.reset(moment)) state.SkipWithError("the battle did not reach its cascade");
            nodes = std::max(nodes, battle.boardNodes());
            state.ResumeTiming();
        }
    }
    state.counters["board_nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_BusiestBattleFrame)
    ->Arg(E_BATTLE_STATE_REMOVE_BLOCK)
    ->Arg(E_BATTLE_STATE_MYTEAM_ATTACK)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
