// The battle board: one full matching pass (groups, runs, clusters, squares) over random boards,
// next to the cell-by-cell reference pass on the same boards; the idle hint search on settled
// boards; and whole cascades after a run-making move. The pass should reach at least a million a
// second and three times the reference; "per_pass", "per_search" and "per_cascade" give the time
// of one.

#include <benchmark/benchmark.h>

#include <vector>

#include "game/zq/ui/battle/EngineBattleRandom.h"
#include "game/zq/ui/battle/core/PuzzleBoard.h"
#include "game/zq/ui/battle/core/PuzzleCascade.h"
#include "game/zq/ui/battle/core/PuzzleHint.h"
#include "game/zq/ui/battle/core/PuzzleMatch.h"
#include "game/zq/ui/battle/core/PuzzleMatchReference.h"

namespace {

constexpr int kBoards = 1024;

// Boards drawn from the default colour table, runs and all (what a search meets after a move).
std::vector<PuzzleGrid> randomBoards() {
    EngineBattleRandom random(20240601);
    PuzzleBoard board(random);
    std::vector<PuzzleGrid> boards;
    for (int i = 0; i < kBoards; ++i) {
        for (int r = 0; r < puzzle::kRows; ++r)
            for (int c = 0; c < puzzle::kColumns; ++c) board.cell(r, c).colour = board.DrawColour();
        boards.push_back(board.grid());
    }
    return boards;
}

struct SettledBoard {
    PuzzleGrid grid;
    PuzzleHint move;
};

// First fills that have a run-making move.
std::vector<SettledBoard> settledBoards() {
    std::vector<SettledBoard> boards;
    for (long seed = 1; static_cast<int>(boards.size()) < kBoards; ++seed) {
        EngineBattleRandom random(seed);
        PuzzleBoard board(random);
        board.FillPuzzle();
        const PuzzleHint hint = FindSolutionIndicator(board.grid());
        if (hint.colour != 0) boards.push_back({board.grid(), hint});
    }
    return boards;
}

template <void (*Pass)(PuzzleGrid&, PuzzleMatch&)>
void matchPass(benchmark::State& state) {
    std::vector<PuzzleGrid> boards = randomBoards();
    PuzzleMatch match;
    size_t i = 0;
    long clusters = 0;
    for (auto _ : state) {
        PuzzleGrid& grid = boards[i++ & (kBoards - 1)];
        Pass(grid, match);
        clusters += match.solution.clusterCount();
        benchmark::DoNotOptimize(match);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["per_pass"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["clusters_per_pass"] = static_cast<double>(clusters) / static_cast<double>(state.iterations());
}

void BM_MatchPass(benchmark::State& state) { matchPass<FindPuzzleMatches>(state); }
void BM_MatchPassReference(benchmark::State& state) { matchPass<FindPuzzleMatchesReference>(state); }

void BM_HintSearch(benchmark::State& state) {
    const std::vector<SettledBoard> boards = settledBoards();
    size_t i = 0;
    for (auto _ : state) {
        const PuzzleHint hint = FindSolutionIndicator(boards[i++ & (kBoards - 1)].grid);
        benchmark::DoNotOptimize(hint);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["per_search"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A move that makes a run, then passes until the board holds none, refills steered by a
// next-combo table.
void BM_FullCascade(benchmark::State& state) {
    const std::vector<SettledBoard> boards = settledBoards();
    EngineBattleRandom random(77);
    PuzzleBoard board(random);
    board.settings().nextComboPercents = {0, 20, 40, 60, 80};
    PuzzleCascade cascade(board);
    size_t i = 0;
    long passes = 0;
    for (auto _ : state) {
        const SettledBoard& start = boards[i++ & (kBoards - 1)];
        board.grid() = start.grid;
        board.MovePuzzleArray(start.move.fromRow, start.move.fromColumn, start.move.toRow, start.move.toColumn);
        board.ResetMove();
        passes += cascade.RunCascade().passes;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["per_cascade"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["passes_per_cascade"] = static_cast<double>(passes) / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_MatchPass);
BENCHMARK(BM_MatchPassReference);
BENCHMARK(BM_HintSearch);
BENCHMARK(BM_FullCascade);
BENCHMARK_MAIN();
