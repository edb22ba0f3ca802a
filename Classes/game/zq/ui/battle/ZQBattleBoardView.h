#pragma once
// The board's pictures: one sprite per cell showing its block ("ZQ/Image/ZQ_UI_battle_block<kind><colour>.png"),
// standing at the cell's centre in board units (one board unit is one design point; the board
// node's origin is the board's origin), and, while a row or column is dragged, that line's seven
// (or five) sprites following the finger along the axis, wrapped over the board, with a ghost
// of the sprite crossing an edge standing on the far side beyond the board (x beyond 630, y beyond
// 450, or below 0), so the line reads as a ring. The board model is the flow's; this only draws
// it, once a frame (draw). A cell emptied by a removal keeps its last picture (the removal fades
// it out); a block whose picture is missing shows nothing. A sprite running a fall (an action
// tagged kFallTag) is left where the fall has it.
//
// While a finger is down on a block, the row indicator ("ZQ/Image/ZQ_Battle_indicater<colour>_1.png")
// lies along its row and the column indicator ("..._2.png") along its column; once the drag
// chooses an axis only that one stays. The marked 2x2 squares of the board each show their
// looping effect "ZQ_EFF_2SQUARE_<colour>_LOOP" at the square's centre in the square container,
// made and dropped as the board's square marks come and go.
//
// Holds its nodes weakly: once the board part is gone, draw does nothing. GL thread only.

#include <array>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "game/zq/ui/battle/core/PuzzleGeometry.h"
#include "game/zq/ui/battle/core/PuzzleMatch.h"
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
    // Children of the board node.
    static constexpr int kSquaresTag = 3000;
    static constexpr int kRowIndicatorTag = 203;
    static constexpr int kColumnIndicatorTag = 204;
    // The tag of a block sprite's fall, which draw leaves alone.
    static constexpr int kFallTag = 7001;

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
    engine::Node* squares() const { return squares_.get(); }
    engine::Sprite* rowIndicator() const { return rowIndicator_.get(); }
    engine::Sprite* columnIndicator() const { return columnIndicator_.get(); }
    // The board's square marks drawn (with or without an effect).
    int squareMarkCount() const { return static_cast<int>(marks_.size()); }

 private:
    void show(engine::Sprite* sprite, std::string& shown, const _ST_PUZZLE_NODE& cell);
    void drawIndicators(const BattleFlow& flow);
    void drawSquareMarks(const PuzzleSquareMap& squares);

    struct SquareMark {
        _SQUARE_GRID key;
        int colour = 0;
        engine::WeakRef<engine::Node> effect;
        bool made = false;
    };

    engine::WeakRef<engine::Node> board_;
    std::array<engine::WeakRef<engine::Sprite>, puzzle::kRows * puzzle::kColumns> blocks_;
    std::array<std::string, puzzle::kRows * puzzle::kColumns> images_;
    engine::WeakRef<engine::Sprite> ghost_;
    std::string ghostImage_;
    engine::WeakRef<engine::Node> squares_;
    std::vector<SquareMark> marks_;
    engine::WeakRef<engine::Sprite> rowIndicator_;
    engine::WeakRef<engine::Sprite> columnIndicator_;
    std::string rowIndicatorImage_;
    std::string columnIndicatorImage_;
};
