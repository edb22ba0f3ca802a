#include "game/zq/ui/battle/core/PuzzleGeometry.h"

#include <cmath>

#include "game/zq/ui/battle/core/PuzzleNode.h"

BoardCell ConvertPixelToGrid(BoardPoint point, bool wrap) {
    float x = point.x;
    float y = point.y;
    if (!std::isfinite(x) || !std::isfinite(y)) return {};
    if (wrap) {
        if (x < puzzle::kTouchLeft) x += puzzle::kBoardWidth;
        if (x > puzzle::kTouchRight) x -= puzzle::kBoardWidth;
        if (y < puzzle::kTouchBottom) y += puzzle::kBoardHeight;
        if (y > puzzle::kTouchTop) y -= puzzle::kBoardHeight;
    } else if (x < puzzle::kTouchLeft || x > puzzle::kTouchRight || y < puzzle::kTouchBottom ||
               y > puzzle::kTouchTop) {
        return {};
    }
    // First cell in row-major order whose closed rectangle holds the point: on a shared edge the
    // lower row and the left column win because they come first.
    for (int r = 0; r < puzzle::kRows; ++r) {
        const float bottom = 5.0f + puzzle::kCellSize * static_cast<float>(r);
        if (y < bottom || y > bottom + puzzle::kCellSize) continue;
        for (int c = 0; c < puzzle::kColumns; ++c) {
            const float left = 5.0f + puzzle::kCellSize * static_cast<float>(c);
            if (x >= left && x <= left + puzzle::kCellSize) return {r, c};
        }
    }
    return {};
}

BoardPoint PuzzleBlockCentre(int row, int column) {
    return {50.0f + puzzle::kCellSize * static_cast<float>(column),
            50.0f + puzzle::kCellSize * static_cast<float>(row)};
}

float WrapDragCoordinate(float value, float span) {
    if (!std::isfinite(value) || !(span > 0.0f)) return 0.0f;
    // Within a few spans the stepwise rule gives the exact values a short drag expects; beyond
    // that one exact remainder brings the value within a span first.
    if (value < -8.0f * span || value > 8.0f * span) value = std::fmod(value, span);
    while (value < 0.0f) value += span;
    while (value > span) value -= span;
    return value;
}

int DecideDragAxis(BoardPoint start, BoardPoint point, BoardPoint previous, float threshold) {
    const double dx = static_cast<double>(point.x) - start.x;
    const double dy = static_cast<double>(point.y) - start.y;
    if (!(std::sqrt(dx * dx + dy * dy) > static_cast<double>(threshold))) return E_MOVETYPE_NONE;
    const float stepX = std::fabs(point.x - previous.x);
    const float stepY = std::fabs(point.y - previous.y);
    return stepX > stepY ? E_MOVETYPE_ROW : E_MOVETYPE_COLUMN;
}

std::string PuzzleBlockImageName(int colour, int kind) {
    static const char kKindDigits[] = {'1', '7', '5', '6'};
    if (colour < 1 || colour > puzzle::kColours || kind < 0 || kind > 3) return {};
    std::string name = "ZQ/Image/ZQ_UI_battle_block";
    name += kKindDigits[kind];
    name += static_cast<char>('0' + colour);
    name += ".png";
    return name;
}
