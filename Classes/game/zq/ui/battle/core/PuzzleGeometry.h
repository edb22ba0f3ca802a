#pragma once
// Board geometry in board units (the view converts them through the layout manager's scale
// factors before setting them on nodes). A cell is 90 by 90; cell (r, c) covers x from 5 + 90c to
// 95 + 90c and y from 5 + 90r to 95 + 90r, so the board is 630 by 450 from (5, 5).

#include <string>

namespace puzzle {
constexpr float kCellSize = 90.0f;
constexpr float kBoardWidth = 630.0f;   // the span a dragged row wraps over
constexpr float kBoardHeight = 450.0f;  // the span a dragged column wraps over
// The touch area.
constexpr float kTouchLeft = 8.0f;
constexpr float kTouchRight = 635.0f;
constexpr float kTouchBottom = 7.0f;
constexpr float kTouchTop = 455.0f;
}  // namespace puzzle

struct BoardPoint {
    float x = 0.0f;
    float y = 0.0f;
};

struct BoardCell {
    int row = -1;
    int column = -1;
    bool onBoard() const { return row >= 0 && column >= 0; }
    bool operator==(const BoardCell& o) const { return row == o.row && column == o.column; }
};

// The cell under a point, or (-1, -1). Without wrap, a point outside the touch area finds no cell.
// With wrap, x below 8 gains one board width and then x above 635 loses one (likewise y by one
// board height), which finds where a dragged block that crossed an edge landed. A point on the
// edge between two cells belongs to the lower row or the left column. NaN or huge coordinates
// find no cell.
BoardCell ConvertPixelToGrid(BoardPoint point, bool wrap);

// Where a block sprite of cell (row, column) stands: its centre (50 + 90c, 50 + 90r).
BoardPoint PuzzleBlockCentre(int row, int column);

// A dragged block's coordinate brought back onto the board: below 0 it gains span until it is
// not, above span it loses span until it is not (span itself stays). Non-finite values give 0 and
// far-off values are reduced in one step, so no drag can make this loop long.
float WrapDragCoordinate(float value, float span);

// The axis a drag decides once the finger is more than threshold units (15 for an ordinary drag,
// 5 for a tutorial's restricted one) from where it began: a row when the last step (previous to
// point) went further sideways than up or down, else a column; none within the threshold (also
// for NaN points).
int DecideDragAxis(BoardPoint start, BoardPoint point, BoardPoint previous, float threshold = 15.0f);

// The image of a block: "ZQ/Image/ZQ_UI_battle_block" + kind digit + colour digit + ".png", the
// kind digit being 1 for a plain block, 7 column clear, 5 row clear, 6 cross clear. Empty when
// the colour is not 1..6 or the kind not 0..3 (an empty cell keeps whatever image it had).
std::string PuzzleBlockImageName(int colour, int kind);
