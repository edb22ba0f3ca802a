#pragma once
// The board's pictures: one sprite per cell showing its block ("ZQ/Image/ZQ_UI_battle_block<kind><colour>.png"),
// standing at the cell's centre in board units (one board unit is one design point; the board
// node's origin is the board's origin), and, while a row or column is dragged, that line's seven
// (or five) sprites following the finger along the axis, wrapped over the board, with a ghost
// of the sprite crossing an edge standing on the far side beyond the board (x beyond 630, y beyond
// 450, or below 0), so the line reads as a ring. The board model is the flow's; this only draws
// it, once a frame (draw). A cell without a block, or a block whose picture is missing, shows
// nothing. Holds its nodes weakly: once the board part is gone, draw does nothing. GL thread only.

#include <array>
#include <string>

#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "game/zq/ui/battle/core/PuzzleGeometry.h"
#include "game/zq/ui/battle/core/PuzzleNode.h"

class BattleFlow;
namespace engine {
class Node;
class Sprite;
}  // namespace engine

class ZQBattleBoardView {
 public:
    // The board node's tag in the board part, and its depth (over the board picture, under the cover).
    static constexpr int kBoardTag = 9000;
    static constexpr int kBoardDepth = 10;

    ZQBattleBoardView() = default;
    ZQBattleBoardView(const ZQBattleBoardView&) = delete;
    ZQBattleBoardView& operator=(const ZQBattleBoardView&) = delete;

    // Makes the board node in parent with the 35 block sprites and the ghost; false without a parent.
    bool build(engine::Node* parent);
    // Shows the flow's board and drag as they stand.
    void draw(const BattleFlow& flow);

    // A point in GL design space in board units (its place in the board node).
    BoardPoint toBoardUnits(const engine::Vec2& glPoint) const;

    engine::Node* board() const { return board_.get(); }
    engine::Sprite* block(int row, int column) const;
    engine::Sprite* ghost() const { return ghost_.get(); }

 private:
    void show(engine::Sprite* sprite, std::string& shown, const _ST_PUZZLE_NODE& cell);

    engine::WeakRef<engine::Node> board_;
    std::array<engine::WeakRef<engine::Sprite>, puzzle::kRows * puzzle::kColumns> blocks_;
    std::array<std::string, puzzle::kRows * puzzle::kColumns> images_;
    engine::WeakRef<engine::Sprite> ghost_;
    std::string ghostImage_;
};
