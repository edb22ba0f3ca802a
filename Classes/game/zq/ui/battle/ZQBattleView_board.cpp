// The board's presentation steps of the battle view: the idle hint box with its blinking block and
// hand, the match indicators, the cascade's bursts, new special blocks and falls, the recolour
// of blocks, the board cover and the move window's bar.

#include "engine/Node.h"
#include "engine/Trace.h"
#include "game/zq/ui/battle/ZQBattleBoardView.h"
#include "game/zq/ui/battle/ZQBattleView.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/StringManager.h"
#include "uicontrol/BaseCounter.h"

namespace {

// The cover picture is one small tile; it is stretched over the 630 by 450 board.
constexpr float kCoverScaleX = 7.61f;
constexpr float kCoverScaleY = 5.45f;
// The move window's bar in the board part's node 2000, and its resting height.
constexpr int kMoveWindowBar = 401;
constexpr float kMoveWindowBarScaleY = 0.2f;

}  // namespace

void ZQBattleView::setBoard(ZQBattleBoardView* board) {
    board_ = board;
    engine::Node* boardNode = board ? board->board() : nullptr;
    hint_.build(boardNode);
    engine::Node* part = boardNode ? boardNode->parent() : nullptr;
    engine::Node* cover = part ? part->childByTag(kBoardCoverTag) : nullptr;
    if (cover) cover->setScale(kCoverScaleX, kCoverScaleY);
    const std::string locale =
        locale_.empty() ? StringManager::getStringManager()->getStringValue("Locale") : locale_;
    effects_.build(board, cover, [this](int number, float delay) { PlaySound(number, delay); }, locale);
    EnablePuzzle(false, 0.001f);
    if (BaseCounter* bar = moveWindowBar()) {
        bar->setVisible(false);
        bar->setScaleY(kMoveWindowBarScaleY);
    }
}

BaseCounter* ZQBattleView::moveWindowBar() const {
    engine::Node* part = team_.boardPart();
    engine::Node* holder = part ? part->childByTag(ZQBattleTeamView::kHPNode) : nullptr;
    return screenkit::child<BaseCounter>(holder, kMoveWindowBar);
}

void ZQBattleView::MoveWindow(float seconds) {
    BaseCounter* bar = moveWindowBar();
    if (!bar) {
        traceMissingOnce("move window bar");
        return;
    }
    if (seconds <= 0.0f) {
        bar->stop();
        bar->setVisible(false);
        return;
    }
    // The bar empties from 100 to 0 over the window.
    bar->setVisible(true);
    bar->setDuration(seconds);
    bar->start(100, 0, 100, 0.0f);
}

void ZQBattleView::ShowSolutionIndicator(const PuzzleHint& hint) {
    hint_.show(hint, board_ ? board_->block(hint.fromRow, hint.fromColumn) : nullptr);
}

void ZQBattleView::HideSolutionIndicator() {
    hint_.hide();
}

float ZQBattleView::SquareIndicator(const PuzzleSolution&) {
    // The square marks follow the board's own marks frame by frame (the board view); showing
    // them takes no time.
    return 0.0f;
}

float ZQBattleView::MatchIndicator(const PuzzleSolution& solution, bool) {
    return effects_.matchIndicator(solution);
}

float ZQBattleView::RemoveBlocks(const PuzzlePassReport& pass) {
    return effects_.removeBlocks(pass);
}

float ZQBattleView::ReplaceSpecialBlocks(const PuzzlePassReport& pass) {
    return effects_.replaceSpecialBlocks(pass);
}

float ZQBattleView::DropBlocks(const PuzzlePassReport& pass) {
    return effects_.dropBlocks(pass);
}

float ZQBattleView::SpecialBlockDestroyLength(const _ST_PUZZLE_NODE&) {
    return effects_.specialBlockDestroyLength();
}

float ZQBattleView::ChangeBlock(float delay, const std::vector<PuzzleBlockChange>& changes, int effect) {
    return effects_.changeBlock(delay, changes, effect);
}

void ZQBattleView::EnablePuzzle(bool enabled, float delay) {
    effects_.enablePuzzle(enabled, delay);
}
