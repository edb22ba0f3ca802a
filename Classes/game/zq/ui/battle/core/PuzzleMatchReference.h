#pragma once
// The matching pass written cell by cell, step for step as the rules read: a flood fill of each
// group over a copy of the board, a local grid per group scanned into stretches, runs kept in
// lists and squares marked with a used flag per cell. It is the yardstick of FindPuzzleMatches
// (tests compare the two on many boards; the benchmark runs both), not something the battle
// calls.

#include <vector>

#include "game/zq/ui/battle/core/PuzzleMatch.h"

// The flood fill of one group: starting at (row, column), walks right along the row while the
// cell has the group's colour, taking each cell into the list and clearing its colour in the copy,
// and branches below, above and to the left into cells of that colour.
void FindConnectedNode(PuzzleGrid& copy, int row, int column, std::vector<_ST_PUZZLE_NODE>& list);

// The same results as FindPuzzleMatches, found the plain way.
void FindPuzzleMatchesReference(PuzzleGrid& grid, PuzzleMatch& match);
