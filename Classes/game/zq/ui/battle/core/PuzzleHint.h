#pragma once
// The idle hint's search: one row or column rotation that brings a block next to, or between,
// two blocks of its colour. It looks at no cascade, square or special block; it runs on a board
// that holds no run (after the cascade), so a block's own cell never counts as a target.

#include "game/zq/ui/battle/core/PuzzleNode.h"

// The hint: colour 0 when there is none.
struct PuzzleHint {
    int colour = 0;
    int fromRow = 0;
    int fromColumn = 0;
    int toRow = 0;
    int toColumn = 0;
    bool operator==(const PuzzleHint& o) const {
        return colour == o.colour && fromRow == o.fromRow && fromColumn == o.fromColumn && toRow == o.toRow &&
               toColumn == o.toColumn;
    }
};

// The first hit in this order: column moves (each block, columns outer and rows inner, tried on
// every target row against the pair around it, the pair to its right and the pair to its left),
// then row moves (each block, rows outer and columns inner, tried on every target column against
// the pair around it, above it and below it).
PuzzleHint FindSolutionIndicator(const PuzzleGrid& grid);
