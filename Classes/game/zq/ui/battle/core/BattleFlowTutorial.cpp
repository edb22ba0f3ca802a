// The battle flow's tutorial battles: the fixed board, the restricted drag and the script.

#include <algorithm>

#include "game/zq/ui/battle/core/BattleFlow.h"

namespace {

// Restricted drags decide their axis sooner than ordinary ones, and tick at most this often.
constexpr float kRestrictedAxisUnits = 5.0f;
constexpr double kTickSeconds = 0.149;
constexpr int kTickSound = 6;
constexpr int kNextButtonSound = 19;

enum TutorialTimer { kNoTimer = 0, kTimerSkill = 1, kTimerNext = 2 };

}  // namespace

bool BattleFlow::tutorialRestricted() const {
    return !normalBoard();
}

bool BattleFlow::tutorialGateClosed() const {
    return tutorialBattle_ && tutorial::TouchGateClosed(setup_.mapId, tutorialStep_);
}

// Gives the button id of the newest popup. 0 means that no popup is open or that the open one has
// no next button.
int BattleFlow::TutorialNextButton() const {
    return tutorialPopups_.empty() ? 0 : tutorialPopups_.back();
}

// Starts a tutorial board, and also serves PostMovePuzzleRestrict to put the board back after an
// unfinished drag. Auto-play is looked at only while the tutorial flag is still off, so putting
// the board back leaves it alone.
void BattleFlow::SetupTutorialPuzzle(const tutorial::FixedBoard& colours) {
    // Auto-play switched on by the battle's set-up does not play a tutorial battle.
    if (!tutorialBattle_ && AutoPlayOn()) SetAutoPlay(false);
    tutorialBattle_ = true;
    // The board carries its own copy of the flag. The two are set together here and cleared
    // together in the script.
    board_.tutorialBattle = true;
    for (int r = 0; r < puzzle::kRows; ++r) {
        for (int c = 0; c < puzzle::kColumns; ++c) {
            _ST_PUZZLE_NODE& node = board_.cell(r, c);
            // Resets the whole node first, so that only the colour is taken from the fixed board
            // and nothing of the previous block remains.
            node = _ST_PUZZLE_NODE{};
            node.colour = colours[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            node.row = r;
            node.column = c;
        }
    }
}

void BattleFlow::EnableMovingPuzzleBlock(int fromRow, int fromColumn, int toRow, int toColumn) {
    permitted_ = tutorial::EnableMovingPuzzleBlock(fromRow, fromColumn, toRow, toColumn);
}

// Looks up the move for the current map and step. A step without a move shows nothing, so callers
// need no check of their own.
void BattleFlow::showTutorialHint() {
    const std::optional<tutorial::Move> move = tutorial::MoveAt(setup_.mapId, tutorialStep_);
    if (!move) return;
    PuzzleHint hint;
    hint.colour = 4;
    hint.fromRow = move->fromRow;
    hint.fromColumn = move->fromColumn;
    hint.toRow = move->toRow;
    hint.toColumn = move->toColumn;
    ShowSolutionIndicator(hint);
}

// Runs the actions in order, in one go. tutorialPopups_ mirrors the popups on screen and holds the
// next button id of each, so every case that opens, changes or closes a popup must update both the
// list and the presenter.
void BattleFlow::runTutorialScript(tutorial::Script script) {
    using tutorial::Op;
    for (const tutorial::Action& action : script) {
        switch (action.op) {
            case Op::Popup:
            case Op::PopupNoNext: {
                const bool withNext = action.op == Op::Popup;
                // Speech popups share one floor: a new one takes the place of the one open.
                presenter_.ShowTutorialPopup(action.a, action.b, withNext);
                tutorialPopups_.assign(1, withNext ? tutorial::kFirstNextButton : 0);
                break;
            }
            case Op::Next:
                // Without an open popup there is no button to change, and back() on an empty
                // vector would be undefined.
                if (!tutorialPopups_.empty()) {
                    tutorialPopups_.back() = action.a;
                    presenter_.SetTutorialNextButton(action.a);
                }
                break;
            case Op::Close:
                if (!tutorialPopups_.empty()) {
                    tutorialPopups_.pop_back();
                    presenter_.CloseTutorialPopup();
                }
                break;
            case Op::Hint:
                showTutorialHint();
                break;
            // Ends the tutorial on screen as well as in the flags: the box and the newest popup go
            // too. ClearFlag below drops the two flags and leaves the screen as it is.
            case Op::End:
                presenter_.RemoveTutorialBox();
                if (!tutorialPopups_.empty()) {
                    tutorialPopups_.pop_back();
                    presenter_.CloseTutorialPopup();
                }
                tutorialBattle_ = false;
                board_.tutorialBattle = false;
                break;
            case Op::ClearFlag:
                tutorialBattle_ = false;
                board_.tutorialBattle = false;
                break;
            case Op::Arrow:
                presenter_.ShowTutorialArrow(action.a);
                break;
            case Op::HideArrow:
                presenter_.HideTutorialArrow();
                break;
            case Op::Box:
                presenter_.ShowTutorialBox(action.a);
                break;
            case Op::Circles: {
                std::vector<int> slots;
                // Collects the slots that hold a member, so the circles skip empty places in the
                // party.
                for (int slot = 0; slot < kSlots; ++slot) {
                    const _ST_SKILL_ATTRIBUTE* member = skill_.GetMyTeamAttribute(slot);
                    if (member && member->memberId > 0) slots.push_back(slot);
                }
                presenter_.ShowTutorialCircles(slots);
                break;
            }
            case Op::RemoveCircles:
                presenter_.RemoveTutorialCircles();
                break;
            case Op::RotateParts:
                presenter_.RotateTutorialPopupParts();
                break;
            // Only arms the timer. SkillLater and NextAfterBox share one action and one countdown,
            // so arming either replaces a wait still running.
            case Op::SkillLater:
                tutorialTimerAction_ = kTimerSkill;
                tutorialTimer_ = tutorial::kSkillStepDelay;
                break;
            case Op::NextAfterBox:
                tutorialTimerAction_ = kTimerNext;
                tutorialTimer_ = tutorial::kStrategyBoxFades;
                break;
        }
    }
}

// Answers a press on a popup's next button. The sound and the voice stop come before the tutorial
// check, so they also happen when the tutorial has already ended.
void BattleFlow::callback_TutorialPopup(int tag) {
    presenter_.PlaySound(kNextButtonSound, 0.0f);
    presenter_.StopTutorialVoice();
    if (!tutorialBattle_) return;
    // The last three digits are the button id, so a tag of 2105 means button 105. Ids outside the
    // known range are dropped before the script lookup.
    const int id = tag % 1000;
    if (id < tutorial::kFirstNextButton || id > tutorial::kLastNextButton) return;
    runTutorialScript(tutorial::ButtonAction(setup_.mapId, id));
}

void BattleFlow::callback_TutorialNext() {
    if (setup_.mapId != tutorial::kLastMap || !tutorialBattle_) return;
    presenter_.PlayTutorialVoice(tutorial::TutorialNumber(setup_.mapId), 4);
    presenter_.ShowTutorialPopupParts();
    if (!tutorialPopups_.empty()) {
        // The list and the presenter get the same id, so TutorialNextButton agrees with what is on
        // screen.
        tutorialPopups_.back() = 108;
        presenter_.SetTutorialNextButton(108);
    }
}

// Carries on from step 2, which TutorialSkillUsed sets. Raising the step makes a repeated call
// fail the guard, so input is not reopened twice.
void BattleFlow::callback_TutorialSkill() {
    if (setup_.mapId != 50002 || !tutorialBattle_ || tutorialStep_ != 2) return;
    tutorialStep_ = 3;
    callback_StateMove(E_BATTLE_STATE_WAIT_INPUT);
}

void BattleFlow::TutorialSkillUsed() {
    if (setup_.mapId != 50002 || !tutorialBattle_ || tutorialStep_ != 1) return;
    presenter_.HideTutorialArrow();
    tutorialStep_ = 2;
}

// Works for the first target alone: once the step is 1, later choices return at the guard.
void BattleFlow::TutorialTargetChosen() {
    if (setup_.mapId != 50003 || !tutorialBattle_ || tutorialStep_ != 0) return;
    presenter_.HideTutorialArrow();
    tutorialStep_ = 1;
    callback_StateMove(E_BATTLE_STATE_WAIT_INPUT);
}

void BattleFlow::TutorialStrategyCardUsed() {
    if (setup_.mapId != tutorial::kLastMap || !tutorialBattle_ || tutorialStep_ != 2) return;
    presenter_.RemoveTutorialBox();
    tutorialStep_ = 3;
}

// ---------------------------------------------------------------- the restricted drag

void BattleFlow::playTick() {
    presenter_.PlaySound(kTickSound, 0.0f);
    tickTime_ = clock_;
}

// Tells which cell the block of the given home cell stands on during the drag. Blocks off the
// dragged line are taken at their own centre, and a cell off the board gives the default
// BoardCell.
BoardCell BattleFlow::standingCell(int row, int column) const {
    if (!puzzle::onBoard(row, column)) return {};
    BoardPoint at = PuzzleBlockCentre(row, column);
    if (dragAxis_ == E_MOVETYPE_ROW && row == dragCell_.row) {
        // Adds the finger's travel since the touch began, not its position, so every block of the
        // row shifts by the same distance. A block pushed past one edge comes back in at the
        // other.
        at.x = WrapDragCoordinate(dragPoint_.x - dragStart_.x + at.x, puzzle::kBoardWidth);
    } else if (dragAxis_ == E_MOVETYPE_COLUMN && column == dragCell_.column) {
        at.y = WrapDragCoordinate(dragPoint_.y - dragStart_.y + at.y, puzzle::kBoardHeight);
    }
    return ConvertPixelToGrid(at, true);
}

// Begins a restricted drag. It returns true on every path, so the touch counts as taken even when
// nothing may move. In those cases dragCell_ is off the board, which makes the move and release
// handlers return early.
bool BattleFlow::PreMovePuzzleRestrict(BoardPoint point) {
    idle_ = false;
    dragRestricted_ = true;
    dragSimulated_ = false;
    dragAxis_ = E_MOVETYPE_NONE;
    dragStart_ = point;
    dragPoint_ = point;
    dragCell_ = ConvertPixelToGrid(point, false);
    if (!dragCell_.onBoard()) return true;
    // A negative permitted row or column allows any. With row 2 permitted and no column, a touch
    // in row 3 is turned away and one in row 2 passes at any column.
    if ((permitted_.allowedRow >= 0 && permitted_.allowedRow != dragCell_.row) ||
        (permitted_.allowedColumn >= 0 && permitted_.allowedColumn != dragCell_.column)) {
        // Another line than the permitted one: the touch is taken, nothing moves.
        dragCell_ = BoardCell{};
        return true;
    }
    dragHome_ = PuzzleBlockCentre(dragCell_.row, dragCell_.column);
    playTick();
    // Keeps the colours as they were before the drag, for PostMovePuzzleRestrict to restore on an
    // early release.
    for (int r = 0; r < puzzle::kRows; ++r) {
        for (int c = 0; c < puzzle::kColumns; ++c) {
            boardBeforeDrag_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = board_.cell(r, c).colour;
        }
    }
    HideSolutionIndicator(false);
    return true;
}

// Follows the finger: it settles the axis once, then tests whether the permitted move has been
// reached. The block array itself is not changed until PostMovePuzzleRestrict.
void BattleFlow::MovingPuzzleRestrict(BoardPoint point, BoardPoint previous) {
    if (tutorialGateClosed() || !dragCell_.onBoard()) return;
    dragPoint_ = point;
    if (clock_ - tickTime_ > kTickSeconds) playTick();
    if (dragAxis_ == E_MOVETYPE_NONE) {
        const int axis = DecideDragAxis(dragStart_, point, previous, kRestrictedAxisUnits);
        const bool free = !permitted_.restricted();
        // Under a restriction an axis is accepted only along the permitted line. Otherwise it
        // stays undecided and the next movement is judged again, so a start in the wrong direction
        // does not spoil the drag.
        if (axis == E_MOVETYPE_ROW && (free || permitted_.allowedRow == dragCell_.row)) dragAxis_ = axis;
        if (axis == E_MOVETYPE_COLUMN && (free || permitted_.allowedColumn == dragCell_.column)) dragAxis_ = axis;
    }
    // Without a restriction there is no target cell to reach, so such a drag does not end here.
    if (dragAxis_ == E_MOVETYPE_NONE || !permitted_.restricted()) return;
    // For a move from column 1 to column 3 of row 2, this holds once the block that began in
    // column 1 stands on column 3, wherever in the row the finger took hold.
    if (standingCell(permitted_.fromRow, permitted_.fromColumn) == BoardCell{permitted_.toRow, permitted_.toColumn}) {
        // The block stands where the script asks: the drag ends by itself.
        idle_ = true;
        dragRestricted_ = false;
        PostMovePuzzleRestrict(point, true);
    }
}

// Finishes a restricted drag. When done is false the old board and the hint come back and the step
// stays. When done is true the move is made on the board, the step rises and the match search
// starts.
void BattleFlow::PostMovePuzzleRestrict(BoardPoint point, bool done) {
    (void)point;
    if (tutorialGateClosed() || !dragCell_.onBoard()) return;
    if (setup_.mapId == tutorial::kFirstMap && tutorialStep_ == 5) return;
    if (!done) {
        // Released elsewhere: the whole board as it was before the drag, and the hint again.
        SetupTutorialPuzzle(boardBeforeDrag_);
        dragCell_ = BoardCell{};
        dragAxis_ = E_MOVETYPE_NONE;
        showTutorialHint();
        return;
    }
    if (dragAxis_ == E_MOVETYPE_NONE || machine_.CurrentId() != E_BATTLE_STATE_WAIT_INPUT) return;
    // With a restriction the permitted move is made; without one, the player's own.
    BoardCell from{permitted_.fromRow, permitted_.fromColumn};
    BoardCell to{permitted_.toRow, permitted_.toColumn};
    if (!permitted_.restricted()) {
        from = dragCell_;
        to = standingCell(dragCell_.row, dragCell_.column);
        if (!to.onBoard()) return;
    }
    dragCell_ = from;
    ++tutorialStep_;
    // Asked with the step already raised, so the restriction set here is the one for the next
    // drag. If there is none, -1 in both fields opens every line.
    if (const std::optional<tutorial::Move> next = tutorial::PermittedMoveAfter(setup_.mapId, tutorialStep_)) {
        EnableMovingPuzzleBlock(next->fromRow, next->fromColumn, next->toRow, next->toColumn);
    } else {
        permitted_.allowedRow = -1;
        permitted_.allowedColumn = -1;
    }
    board_.MovePuzzleArray(from.row, from.column, to.row, to.column);
    dragAxis_ = E_MOVETYPE_NONE;
    // A block that ends in its own cell changed nothing, so there is no match to look for.
    if (from == to) return;
    // A tutorial move opens no move window: the board is matched at once.
    windowNotStarted_ = false;
    resetMoveValues();
    callback_StateMove(E_BATTLE_STATE_FIND_SOLUTION);
}
