// Any board (colours off 1..6 and special kinds included) gives the same matching results from
// the fast pass and the cell-by-cell reference; a cascade on it, with draws taken from the rest
// of the input, ends and leaves every cell naming its own position with a colour of the board.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "game/zq/ui/battle/core/BattleRandom.h"
#include "game/zq/ui/battle/core/PuzzleBoard.h"
#include "game/zq/ui/battle/core/PuzzleCascade.h"
#include "game/zq/ui/battle/core/PuzzleHint.h"
#include "game/zq/ui/battle/core/PuzzleMatchReference.h"

namespace {

class BytesRandom : public BattleRandom {
 public:
    BytesRandom(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    long next() override {
        if (size_ == 0) return 0;
        const long value = data_[at_ % size_] * 131 + static_cast<long>(at_);
        ++at_;
        return value & 0x7FFFFFFF;
    }

 private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < puzzle::kCells) return 0;
    PuzzleGrid grid;
    for (int i = 0; i < puzzle::kCells; ++i) {
        _ST_PUZZLE_NODE& cell = grid.cells[i / puzzle::kColumns][i % puzzle::kColumns];
        cell.colour = data[i] & 7;
        cell.kind = (data[i] >> 3) % 5;
        cell.squareColumn = cell.squareRow = (data[i] >> 6) - 1;
    }
    PuzzleGrid fastGrid = grid, slowGrid = grid;
    PuzzleMatch fast, slow;
    FindPuzzleMatches(fastGrid, fast);
    FindPuzzleMatchesReference(slowGrid, slow);
    if (!(fast.groups == slow.groups) || fast.solution != slow.solution || !(fast.squares == slow.squares) ||
        fastGrid != slowGrid)
        std::abort();
    FindSolutionIndicator(grid);

    BytesRandom random(data + puzzle::kCells, size - puzzle::kCells);
    PuzzleBoard board(random);
    board.settings().nextComboPercents = {0, 50, 100};
    for (int r = 0; r < puzzle::kRows; ++r)
        for (int c = 0; c < puzzle::kColumns; ++c) {
            _ST_PUZZLE_NODE cell = grid.at(r, c);
            if (cell.colour > 6) cell.colour = 0;  // the snapshot reader refuses such colours
            board.cell(r, c) = cell;
        }
    PuzzleCascade cascade(board);
    cascade.RunCascade();
    for (int r = 0; r < puzzle::kRows; ++r)
        for (int c = 0; c < puzzle::kColumns; ++c) {
            const _ST_PUZZLE_NODE& cell = board.cell(r, c);
            if (cell.row != r || cell.column != c || cell.colour < 0 || cell.colour > 6) std::abort();
        }
    return 0;
}
