/*
 * Draws the battle's puzzle board from the flow's state, anew at each call, without changing that
 * state. build makes the nodes under a parent; draw then copies the grid into the block sprites,
 * settles the square marks and the indicators, and last moves the dragged line off its resting
 * places. The strings kept beside the sprites remember which picture each one shows, so a texture
 * is looked up only when the wanted picture changes. Effects may run on the same sprites, which is
 * why draw leaves a falling sprite's position and an emptied cell's picture alone.
 */
#include "game/zq/ui/battle/ZQBattleBoardView.h"

#include <algorithm>

#include "engine/FileSystem.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "game/zq/ui/battle/ZQBattleView.h"
#include "game/zq/ui/battle/core/BattleFlow.h"
#include "manager/ActionManager.h"

namespace {

// Numbers the cells row by row for both blocks_ and images_: with seven columns, row 2, column 3
// gives 2 * 7 + 3 = 17. It checks no bounds, so callers pass cells of the board.
constexpr int index(int row, int column) {
    return row * puzzle::kColumns + column;
}

// Shows image on sprite (its whole picture); false when the picture cannot be loaded.
bool setImage(engine::Sprite* sprite, const std::string& image) {
    if (image.empty()) return false;
    engine::Texture* texture =
        engine::TextureCache::instance().addImage(engine::FileSystem::instance().writableRoot() + image);
    if (!texture) return false;
    sprite->setTexture(texture);
    // The rectangle is set along with the texture, so a picture of another size than the last one
    // is still shown whole.
    sprite->setTextureRect(engine::Rect(engine::Vec2(0, 0), texture->contentSize()));
    return true;
}

// Keeps sprite showing image, shown being what it shows: true once it does. A picture that cannot
// be loaded is remembered (shown holds it after a '!'), so it is not looked for again every frame
// until the image changes.
bool keepImage(engine::Sprite* sprite, std::string& shown, const std::string& image) {
    if (image == shown) return true;
    if (!shown.empty() && shown[0] == '!' && shown.compare(1, std::string::npos, image) == 0) return false;
    if (!setImage(sprite, image)) {
        // The old picture's name is given up here. If a.png is showing and b.png fails, shown
        // becomes "!b.png": the next request for b.png stops at the test above, while a.png would
        // go through setImage again.
        shown = "!" + image;
        return false;
    }
    shown = image;
    return true;
}

}  // namespace

bool ZQBattleBoardView::build(engine::Node* parent) {
    if (!parent) return false;
    engine::Node* board = engine::Node::create();
    board->setTag(kBoardTag);
    parent->addChild(board, kBoardDepth);
    board_ = board;
    for (int row = 0; row < puzzle::kRows; ++row) {
        for (int column = 0; column < puzzle::kColumns; ++column) {
            engine::Sprite* sprite = engine::Sprite::create();
            const BoardPoint centre = PuzzleBlockCentre(row, column);
            sprite->setPosition(centre.x, centre.y);
            // Stays hidden until draw finds a picture for the cell.
            sprite->setVisible(false);
            board->addChild(sprite);
            blocks_[static_cast<std::size_t>(index(row, column))] = sprite;
        }
    }
    engine::Sprite* ghost = engine::Sprite::create();
    ghost->setVisible(false);
    board->addChild(ghost);
    ghost_ = ghost;
    engine::Node* squares = engine::Node::create();
    // Depth 1 puts the square effects over the blocks, which are added at the default depth.
    board->addChild(squares, 1, kSquaresTag);
    squares_ = squares;
    marks_.clear();
    // Under the blocks, so the blocks show through where the picture is opaque.
    engine::Sprite* rowIndicator = engine::Sprite::create();
    rowIndicator->setVisible(false);
    board->addChild(rowIndicator, -1, kRowIndicatorTag);
    rowIndicator_ = rowIndicator;
    engine::Sprite* columnIndicator = engine::Sprite::create();
    columnIndicator->setVisible(false);
    board->addChild(columnIndicator, -1, kColumnIndicatorTag);
    columnIndicator_ = columnIndicator;
    return true;
}

// Null for a cell off the board and also once the sprite itself is gone, so callers test the
// result.
engine::Sprite* ZQBattleBoardView::block(int row, int column) const {
    if (!puzzle::onBoard(row, column)) return nullptr;
    return blocks_[static_cast<std::size_t>(index(row, column))].get();
}

// Without a board node the answer is a default BoardPoint, which a caller cannot tell from a real
// point.
BoardPoint ZQBattleBoardView::toBoardUnits(const engine::Vec2& glPoint) const {
    engine::Node* board = board_.get();
    if (!board) return {};
    const engine::Vec2 local = board->convertToNodeSpace(glPoint);
    return {local.x, local.y};
}

// Brings sprite and its remembered picture name in line with cell; used for the blocks and for the
// ghost, each with its own name string. Only picture and visibility are touched, so a fade running
// on the sprite goes on undisturbed.
void ZQBattleBoardView::show(engine::Sprite* sprite, std::string& shown, const _ST_PUZZLE_NODE& cell) {
    // An emptied cell keeps its picture while the removal fades it out.
    if (cell.colour == E_PUZZLE_NODE_EMPTY) return;
    const std::string image = PuzzleBlockImageName(cell.colour, cell.kind);
    if (image.empty() || !keepImage(sprite, shown, image)) {
        sprite->setVisible(false);
        return;
    }
    sprite->setVisible(true);
}

// Works in two passes: first every block gets its picture and resting place, then the dragged
// line, if there is one, is placed over that. When a drag ends, the first pass alone brings the
// line home.
void ZQBattleBoardView::draw(const BattleFlow& flow) {
    if (!board_.get()) return;
    const PuzzleGrid& grid = flow.board().grid();
    for (int row = 0; row < puzzle::kRows; ++row) {
        for (int column = 0; column < puzzle::kColumns; ++column) {
            engine::Sprite* sprite = block(row, column);
            if (!sprite) continue;
            show(sprite, images_[static_cast<std::size_t>(index(row, column))], grid.cells[row][column]);
            // Tested after show, so a falling sprite still gets the picture of its new cell while
            // the fall alone decides where it stands.
            if (sprite->actionByTag(kFallTag)) continue;
            const BoardPoint centre = PuzzleBlockCentre(row, column);
            sprite->setPosition(centre.x, centre.y);
        }
    }
    drawSquareMarks(flow.board().squareMap());
    drawIndicators(flow);
    engine::Sprite* ghost = ghost_.get();
    // Hidden before the drag is looked at, so each early return below leaves no ghost from the
    // frame before.
    if (ghost) ghost->setVisible(false);

    const BoardCell cell = flow.dragCell();
    const int axis = flow.dragAxis();
    if (!flow.dragging() || !cell.onBoard() || axis == E_MOVETYPE_NONE) return;
    const bool row = axis == E_MOVETYPE_ROW;
    const float span = row ? puzzle::kBoardWidth : puzzle::kBoardHeight;
    // Only the movement along the chosen axis counts; the finger's drift across it is dropped.
    const float offset = row ? flow.dragPoint().x - flow.dragStart().x : flow.dragPoint().y - flow.dragStart().y;
    const int count = row ? puzzle::kColumns : puzzle::kRows;
    // Starting at span means a sprite qualifies only when it is less than a whole board length
    // outside. ghostRow stays -1 until one is chosen, and the test after the loop then leaves the
    // ghost hidden.
    float ghostOutside = span;
    float ghostAt = 0.0f;
    int ghostRow = -1;
    int ghostColumn = -1;
    for (int i = 0; i < count; ++i) {
        const int r = row ? cell.row : i;
        const int c = row ? i : cell.column;
        engine::Sprite* sprite = block(r, c);
        if (!sprite) continue;
        const BoardPoint centre = PuzzleBlockCentre(r, c);
        // The board runs from 5 to 5 + span along the axis; a sprite is kept on it, wrapped.
        const float home = row ? centre.x : centre.y;
        // The 5 is taken off before wrapping and put back after, as the wrap counts from 0. With a
        // span of 630, a home of 50 and an offset of -60, raw is -10, the wrap turns -15 into 615
        // and the sprite stands at 620; its ghost would stand at -10, which is 15 outside.
        const float at = 5.0f + WrapDragCoordinate(home + offset - 5.0f, span);
        if (row) {
            sprite->setPosition(at, centre.y);
        } else {
            sprite->setPosition(centre.x, at);
        }
        // A sprite that wrapped still shows where the finger took it, beyond the edge, as a
        // ghost: the one nearest the board, so the line reads as a ring.
        const float raw = home + offset;
        if (raw != at && sprite->isVisible()) {
            const float outside = raw > 5.0f + span ? raw - (5.0f + span) : 5.0f - raw;
            if (outside < ghostOutside) {
                ghostOutside = outside;
                ghostAt = raw;
                ghostRow = r;
                ghostColumn = c;
            }
        }
    }
    if (!ghost || ghostRow < 0) return;
    // For an emptied cell show returns at once, so the ghost stays hidden as set above.
    show(ghost, ghostImage_, grid.cells[ghostRow][ghostColumn]);
    const BoardPoint centre = PuzzleBlockCentre(ghostRow, ghostColumn);
    if (row) {
        ghost->setPosition(ghostAt, centre.y);
    } else {
        ghost->setPosition(centre.x, ghostAt);
    }
}

// Both indicators show while no axis is chosen, since each is ruled out only by the other's axis.
void ZQBattleBoardView::drawIndicators(const BattleFlow& flow) {
    engine::Sprite* rowIndicator = rowIndicator_.get();
    engine::Sprite* columnIndicator = columnIndicator_.get();
    if (!rowIndicator || !columnIndicator) return;
    const BoardCell cell = flow.dragCell();
    const bool down = flow.dragging() && cell.onBoard();
    // The cell is read only when down holds, which keeps an off-board cell from being used as an
    // index.
    const int colour = down ? flow.board().cell(cell.row, cell.column).colour : 0;
    if (!down || colour == E_PUZZLE_NODE_EMPTY) {
        rowIndicator->setVisible(false);
        columnIndicator->setVisible(false);
        return;
    }
    const int axis = flow.dragAxis();
    const BoardPoint centre = PuzzleBlockCentre(cell.row, cell.column);
    const std::string digit = std::to_string(colour);
    auto place = [](engine::Sprite* sprite, std::string& shown, const std::string& image, bool visible, float x,
                    float y) {
        // An indicator ruled out by the axis still gets its picture and place, so it is ready if
        // the axis changes; one without a picture is hidden whatever the axis.
        if (!keepImage(sprite, shown, image)) {
            sprite->setVisible(false);
            return;
        }
        sprite->setPosition(x, y);
        sprite->setVisible(visible);
    };
    place(rowIndicator, rowIndicatorImage_, "ZQ/Image/ZQ_Battle_indicater" + digit + "_1.png",
          axis != E_MOVETYPE_COLUMN, 5.0f + puzzle::kBoardWidth / 2, centre.y);
    place(columnIndicator, columnIndicatorImage_, "ZQ/Image/ZQ_Battle_indicater" + digit + "_2.png",
          axis != E_MOVETYPE_ROW, centre.x, 5.0f + puzzle::kBoardHeight / 2);
}

// Matches marks_ to the squares in two steps, dropping first and adding second, so effects that
// are still wanted keep looping without a restart.
void ZQBattleBoardView::drawSquareMarks(const PuzzleSquareMap& squares) {
    engine::Node* container = squares_.get();
    if (!container) return;
    // Drop the marks the board no longer has (or whose effect went), keep the rest.
    std::vector<SquareMark> kept;
    kept.reserve(marks_.size());
    for (SquareMark& mark : marks_) {
        const int at = squares.find(mark.key);
        // A square that keeps its key but changes colour counts as gone: its effect is removed
        // here and one of the new colour is started below.
        const bool stays = at >= 0 && squares.square(at).colour == mark.colour;
        // A mark whose effect could not be made stays as it is: no second try every frame.
        if (stays && (mark.effect.get() || !mark.made)) {
            kept.push_back(std::move(mark));
        } else if (engine::Node* effect = mark.effect.get()) {
            effect->removeFromParent();
        }
    }
    marks_ = std::move(kept);
    // Each kept mark stands for a square still on the board, so equal counts mean that none is
    // missing and the search below can be skipped.
    if (static_cast<int>(marks_.size()) == squares.size()) return;
    for (int i = 0; i < squares.size(); ++i) {
        const _SQUARE_GRID key = squares.key(i);
        const bool shown = std::any_of(marks_.begin(), marks_.end(), [&](const SquareMark& m) { return m.key == key; });
        if (shown) continue;
        const _ST_SQUARE_GROUP& square = squares.square(i);
        float length = 0.0f;
        engine::Node* effect = ZQ::ActionManager::getActionManager()->startEffect(
            ZQBattleView::kPuzzleEffects, "ZQ_EFF_2SQUARE_" + std::to_string(square.colour) + "_LOOP", &length, false,
            false, 0.0f, true, 1.0f);
        // made separates an effect that never started, which is not tried again, from one that
        // started and has since gone, which is dropped above and started anew in the same call.
        SquareMark mark{key, square.colour, {}, effect != nullptr};
        if (effect) {
            effect->setPosition(square.centreX, square.centreY);
            // The tag numbers the square by its key, seven to a row: row 1, column 2 gives 9. The
            // depth grows with the number of children, so a later effect normally lies over the
            // earlier ones.
            container->addChild(effect, static_cast<int>(container->childCount()) + 100, key.column + 7 * key.row);
            mark.effect = effect;
        }
        marks_.push_back(std::move(mark));
    }
}
