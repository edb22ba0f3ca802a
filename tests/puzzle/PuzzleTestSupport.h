#pragma once
// Boards written as text, top row (row 4) first, one character per cell: a colour digit 1..6,
// "." for an empty cell, or "x" for a background of colours 2..6 in which no two neighbours
// share a colour (2 + (row + 2 x column) mod 5); and a generator that plays back given values.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/zq/ui/battle/core/BattleRandom.h"
#include "game/zq/ui/battle/core/PuzzleBoard.h"
#include "game/zq/ui/battle/core/PuzzleNode.h"

namespace puzzle_test {

inline PuzzleGrid gridFromRows(const std::vector<std::string>& rows) {
    PuzzleGrid grid;
    EXPECT_EQ(rows.size(), static_cast<size_t>(puzzle::kRows));
    for (int i = 0; i < puzzle::kRows && i < static_cast<int>(rows.size()); ++i) {
        const int r = puzzle::kRows - 1 - i;
        EXPECT_EQ(rows[i].size(), static_cast<size_t>(puzzle::kColumns)) << rows[i];
        for (int c = 0; c < puzzle::kColumns && c < static_cast<int>(rows[i].size()); ++c) {
            const char ch = rows[i][c];
            grid.at(r, c).colour = ch >= '1' && ch <= '6' ? ch - '0' : ch == 'x' ? 2 + (r + 2 * c) % 5 : 0;
        }
    }
    return grid;
}

inline std::string rowsText(const PuzzleGrid& grid) {
    std::string text;
    for (int r = puzzle::kRows - 1; r >= 0; --r) {
        for (int c = 0; c < puzzle::kColumns; ++c) {
            const int colour = grid.at(r, c).colour;
            text += colour == 0 ? '.' : static_cast<char>('0' + colour);
        }
        text += '\n';
    }
    return text;
}

inline void setBoard(PuzzleBoard& board, const std::vector<std::string>& rows) { board.grid() = gridFromRows(rows); }

// Plays back the given values in turn, then repeats the last one for ever (a stuck generator).
class ScriptedRandom : public BattleRandom {
 public:
    explicit ScriptedRandom(std::vector<long> values) : values_(std::move(values)) {}
    long next() override {
        ++draws_;
        if (values_.empty()) return 0;
        const long value = values_[index_ < values_.size() ? index_ : values_.size() - 1];
        if (index_ < values_.size()) ++index_;
        return value;
    }
    int draws() const { return draws_; }

 private:
    std::vector<long> values_;
    size_t index_ = 0;
    int draws_ = 0;
};

}  // namespace puzzle_test
