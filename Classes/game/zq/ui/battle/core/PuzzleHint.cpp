#include "game/zq/ui/battle/core/PuzzleHint.h"

namespace {

using puzzle::kColumns;
using puzzle::kRows;

bool pairHas(const PuzzleGrid& grid, int colour, int r1, int c1, int r2, int c2) {
    return puzzle::onBoard(r1, c1) && puzzle::onBoard(r2, c2) && grid.at(r1, c1).colour == colour &&
           grid.at(r2, c2).colour == colour;
}

}  // namespace

PuzzleHint FindSolutionIndicator(const PuzzleGrid& grid) {
    // Column moves: the block's column turns and the block lands on row l, completing a run
    // along that row with two cells of the neighbouring columns (around it, to its right, to
    // its left: each tried on every row before the next).
    static const int kRowPairs[3][2] = {{-1, 1}, {1, 2}, {-1, -2}};
    for (int i = 0; i < kColumns; ++i)
        for (int j = 0; j < kRows; ++j) {
            const int k = grid.at(j, i).colour;
            if (k == 0) continue;
            for (const auto& pair : kRowPairs)
                for (int l = 0; l < kRows; ++l)
                    if (pairHas(grid, k, l, i + pair[0], l, i + pair[1])) return {k, j, i, l, i};
        }
    // Row moves: the block's row turns and the block lands on column m, completing a run along
    // that column with two cells of the neighbouring rows (around it, above it, below it).
    for (int j = 0; j < kRows; ++j)
        for (int c = 0; c < kColumns; ++c) {
            const int k = grid.at(j, c).colour;
            if (k == 0) continue;
            for (const auto& pair : kRowPairs)
                for (int m = 0; m < kColumns; ++m)
                    if (pairHas(grid, k, j + pair[0], m, j + pair[1], m)) return {k, j, c, j, m};
        }
    return {};
}
