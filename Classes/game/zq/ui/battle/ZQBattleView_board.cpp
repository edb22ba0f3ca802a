// The board's presentation steps of the battle view: the idle hint box with its blinking block
// and hand.

#include "game/zq/ui/battle/ZQBattleBoardView.h"
#include "game/zq/ui/battle/ZQBattleView.h"

void ZQBattleView::setBoard(ZQBattleBoardView* board) {
    board_ = board;
    hint_.build(board ? board->board() : nullptr);
}

void ZQBattleView::ShowSolutionIndicator(const PuzzleHint& hint) {
    hint_.show(hint, board_ ? board_->block(hint.fromRow, hint.fromColumn) : nullptr);
}

void ZQBattleView::HideSolutionIndicator() {
    hint_.hide();
}
