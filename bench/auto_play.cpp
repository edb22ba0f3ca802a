// The auto-play planner: one planning step (one turn) on settled random boards, at the usual
// level 3 and at level 6, which no board reaches, so every colour is expanded twice. A turn
// should take under 2 ms; "per_turn" gives the time of one, "moves_per_turn" the plan length.

#include <benchmark/benchmark.h>

#include <vector>

#include "game/zq/ui/battle/EngineBattleRandom.h"
#include "game/zq/ui/battle/core/PuzzleAutoPlay.h"
#include "game/zq/ui/battle/core/PuzzleBoard.h"

namespace {

constexpr int kBoards = 256;

std::vector<PuzzleGrid> settledBoards() {
    std::vector<PuzzleGrid> boards;
    EngineBattleRandom random(20240717);
    PuzzleBoard board(random);
    for (int i = 0; i < kBoards; ++i) {
        board.FillPuzzle();
        boards.push_back(board.grid());
    }
    return boards;
}

void BM_AutoPlayTurn(benchmark::State& state) {
    const std::vector<PuzzleGrid> boards = settledBoards();
    const std::vector<int> order = {1, 2, 3, 4, 5, 6};
    PuzzleAutoPlay autoPlay;
    size_t i = 0;
    long moves = 0;
    for (auto _ : state) {
        autoPlay.setLevel(static_cast<int>(state.range(0)));
        autoPlay.FindAutoPlay(boards[i++ % kBoards], order);
        moves += static_cast<long>(autoPlay.plannedMoves().size());
        benchmark::DoNotOptimize(autoPlay.plannedMoves().data());
    }
    state.counters["per_turn"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["moves_per_turn"] = static_cast<double>(moves) / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_AutoPlayTurn)->Arg(3)->Arg(6);

BENCHMARK_MAIN();
