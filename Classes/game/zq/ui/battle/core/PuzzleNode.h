#pragma once
// The battle board's cells: the 5-by-7 grid of coloured blocks the player slides. Row 0 is the
// bottom row and column 0 the leftmost; every loop over the board runs rows outer and columns
// inner unless it says otherwise. Plain data, engine-free.

#include <cstdint>

// Block colour of a cell. 1 to 4 are the attack colours (the card elements).
enum TAG_E_PUZZLE_NODE : int {
    E_PUZZLE_NODE_EMPTY = 0,  // removed and not refilled yet
    E_PUZZLE_NODE_FIRE = 1,
    E_PUZZLE_NODE_WIND = 2,
    E_PUZZLE_NODE_LAND = 3,
    E_PUZZLE_NODE_WATER = 4,
    E_PUZZLE_NODE_HEAL = 5,
    E_PUZZLE_NODE_STRATEGY = 6,
};

// Special kind carried on top of a colour. A special block matches like a plain block of its
// colour; when removed it clears its line(s) outward from itself.
enum TAG_E_PUZZLE_BOMB : int {
    E_PUZZLE_BOMB_NONE = 0,
    E_PUZZLE_BOMB_COLUMN = 1,  // made by a run of 5 or more along a column
    E_PUZZLE_BOMB_ROW = 2,     // made by a run of 5 or more along a row
    E_PUZZLE_BOMB_CROSS = 3,   // made by two crossing runs of 4 or more
    // Only ever written into a removal group by the long-run direction; never reaches a cell.
    E_PUZZLE_BOMB_LONG = 4,
};

// The axis of a drag.
enum TAG_E_MOVETYPE : int {
    E_MOVETYPE_NONE = 0,
    E_MOVETYPE_ROW = 1,     // a horizontal drag turns a row
    E_MOVETYPE_COLUMN = 2,  // a vertical drag turns a column
};

namespace puzzle {
constexpr int kRows = 5;
constexpr int kColumns = 7;
constexpr int kCells = kRows * kColumns;
constexpr int kColours = 6;  // colours 1..6; arrays indexed "colour - 1" have this size

inline bool onBoard(int row, int column) {
    return row >= 0 && row < kRows && column >= 0 && column < kColumns;
}
}  // namespace puzzle

// One cell. The row and column fields always repeat the cell's own position after any operation
// that moves records; lists of cells (runs, groups) hold copies.
struct _ST_PUZZLE_NODE {
    int colour = 0;         // TAG_E_PUZZLE_NODE
    int kind = 0;           // TAG_E_PUZZLE_BOMB
    int squareColumn = -1;  // left column of the marked 2x2 square holding the block, -1 when none
    int squareRow = -1;     // bottom row of that square, -1 when none
    int row = 0;
    int column = 0;

    bool operator==(const _ST_PUZZLE_NODE& o) const {
        return colour == o.colour && kind == o.kind && squareColumn == o.squareColumn &&
               squareRow == o.squareRow && row == o.row && column == o.column;
    }
    bool operator!=(const _ST_PUZZLE_NODE& o) const { return !(*this == o); }
};

// The 35 cells, held by value.
struct PuzzleGrid {
    _ST_PUZZLE_NODE cells[puzzle::kRows][puzzle::kColumns];

    PuzzleGrid() {
        for (int r = 0; r < puzzle::kRows; ++r)
            for (int c = 0; c < puzzle::kColumns; ++c) {
                cells[r][c].row = r;
                cells[r][c].column = c;
            }
    }
    _ST_PUZZLE_NODE& at(int row, int column) { return cells[row][column]; }
    const _ST_PUZZLE_NODE& at(int row, int column) const { return cells[row][column]; }
    bool operator==(const PuzzleGrid& o) const {
        for (int r = 0; r < puzzle::kRows; ++r)
            for (int c = 0; c < puzzle::kColumns; ++c)
                if (cells[r][c] != o.cells[r][c]) return false;
        return true;
    }
    bool operator!=(const PuzzleGrid& o) const { return !(*this == o); }
};
