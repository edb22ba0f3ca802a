// The battle flow's input: touches and drags, the move window, the menu and auto-play.

#include <cmath>

#include "game/zq/ui/battle/core/BattleFlow.h"
#include "game/zq/ui/battle/core/PuzzleHint.h"

bool BattleFlow::TouchBegan(BoardPoint point, bool simulated) {
    // A real touch takes the board back from auto-play; auto-play's own touches are marked.
    if (!simulated && AutoPlayOn()) SetAutoPlay(false);
    // The planner hears of the touch before the checks below, so it also learns of touches that
    // are then refused.
    planner_.OnTouchBegan(simulated);
    if (inputLock_) return false;
    const bool waiting = machine_.CurrentId() == E_BATTLE_STATE_WAIT_INPUT;
    // idle_ is false while a drag is open. A touch arriving then closes that drag without moving
    // the board and is refused itself; the next touch can start a new drag.
    if (!idle_) {
        // A drag left without its end is dropped, not applied.
        if (waiting) idle_ = true;
        return false;
    }
    if (!waiting) return false;
    if (tutorialRestricted()) {
        if (tutorialGateClosed()) return false;
        return PreMovePuzzleRestrict(point);
    }
    dragRestricted_ = false;
    idle_ = false;
    dragSimulated_ = simulated;
    dragCell_ = ConvertPixelToGrid(point, false);
    dragAxis_ = E_MOVETYPE_NONE;
    dragStart_ = point;
    dragPoint_ = point;
    // A touch off the board still opens a drag and returns true, but TouchMoved and TouchEnded
    // then do nothing to the board for it.
    if (dragCell_.onBoard()) {
        dragHome_ = PuzzleBlockCentre(dragCell_.row, dragCell_.column);
        // Passing true sets hintDone_, which keeps FrameMove from searching for a hint during the
        // drag. TouchEnded clears it again after a landing.
        HideSolutionIndicator(true);
    }
    return true;
}

void BattleFlow::TouchMoved(BoardPoint point, BoardPoint previous) {
    if (machine_.CurrentId() != E_BATTLE_STATE_WAIT_INPUT || idle_ || inputLock_) return;
    if (dragRestricted_) {
        MovingPuzzleRestrict(point, previous);
        return;
    }
    if (!dragCell_.onBoard()) return;
    // Stored before the distance test, because TouchEnded works out the landing cell from
    // dragPoint_ and not from its own argument.
    dragPoint_ = point;
    const float dx = point.x - dragStart_.x;
    const float dy = point.y - dragStart_.y;
    // Distance is measured from where the drag began, not from the previous point. Offsets of 9
    // and 12 give exactly 15 and do not count; 10 and 12 give about 15.6 and do.
    const bool beyond = std::sqrt(dx * dx + dy * dy) > 15.0f;
    if (dragAxis_ == E_MOVETYPE_NONE) {
        if (!beyond) return;
        dragAxis_ = DecideDragAxis(dragStart_, point, previous);
        if (dragAxis_ == E_MOVETYPE_NONE) return;
        // The move window opens with the first drag that settles on an axis, not with the touch.
        // Later drags in the same window find the flag cleared and do not refill the time.
        if (windowNotStarted_) {
            windowNotStarted_ = false;
            windowRemaining_ = windowLength_;
            presenter_.MoveWindow(windowRemaining_);
        }
        board_.RemoveSquareBox(static_cast<TAG_E_MOVETYPE>(dragAxis_), dragCell_.row, dragCell_.column);
        return;
    }
    // Coming back near the start drops the axis, so the next longer move may choose the other one.
    // A drag released here keeps the block at its home position.
    if (!beyond) dragAxis_ = E_MOVETYPE_NONE;
}

void BattleFlow::TouchEnded(BoardPoint point) {
    if (machine_.CurrentId() != E_BATTLE_STATE_WAIT_INPUT || idle_ || inputLock_) return;
    // Set before the exits below, so a drag that ends without a move is closed as well.
    idle_ = true;
    if (dragRestricted_) {
        dragRestricted_ = false;
        if (tutorialGateClosed() || !dragCell_.onBoard()) return;
        // The move counts as done when no restriction is set, or when the block that began on the
        // permitted start cell now stands on the permitted target.
        const bool done = !permitted_.restricted() ||
                          standingCell(permitted_.fromRow, permitted_.fromColumn) ==
                              BoardCell{permitted_.toRow, permitted_.toColumn};
        PostMovePuzzleRestrict(point, done);
        return;
    }
    if (!dragCell_.onBoard()) return;
    (void)point;
    // Where the dragged block stands now: its home moved along the axis by the drag, wrapped.
    BoardPoint at = dragHome_;
    // Only the coordinate along the axis changes. With a start of 100, a last point of 160 and a
    // home of 110, the block stands at 170 before wrapping; where inside the block it was touched
    // does not matter.
    if (dragAxis_ == E_MOVETYPE_ROW) {
        at.x = WrapDragCoordinate(dragPoint_.x - dragStart_.x + dragHome_.x, puzzle::kBoardWidth);
    } else if (dragAxis_ == E_MOVETYPE_COLUMN) {
        at.y = WrapDragCoordinate(dragPoint_.y - dragStart_.y + dragHome_.y, puzzle::kBoardHeight);
    }
    const BoardCell landed = ConvertPixelToGrid(at, true);
    if (!landed.onBoard()) return;
    idleTime_ = 0.0f;
    hintDone_ = false;
    board_.MovePuzzleArray(dragCell_.row, dragCell_.column, landed.row, landed.column);
}

// Plays a whole drag through the three touch methods, so a scripted move obeys the same locks and
// tutorial rules as a finger. True means the touch was accepted, not that the block ended on the
// target cell.
bool BattleFlow::DragBlock(int row, int column, int toRow, int toColumn, bool simulated) {
    if (!puzzle::onBoard(row, column) || !puzzle::onBoard(toRow, toColumn)) return false;
    if (row != toRow && column != toColumn) return false;
    if (row == toRow && column == toColumn) return false;
    const BoardPoint from = PuzzleBlockCentre(row, column);
    const BoardPoint to = PuzzleBlockCentre(toRow, toColumn);
    if (!TouchBegan(from, simulated)) return false;
    BoardPoint previous = from;
    const int steps = 8;
    // The drag is cut into eight points, with f running from 0.125 to 1, so TouchMoved sees
    // gradual movement. Its last call leaves dragPoint_ at the target, which TouchEnded depends
    // on.
    for (int i = 1; i <= steps; ++i) {
        const float f = static_cast<float>(i) / steps;
        const BoardPoint point{from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f};
        TouchMoved(point, previous);
        previous = point;
    }
    TouchEnded(to);
    return true;
}

void BattleFlow::TimeOutPuzzleMovingTimeInput() {
    // Moves still planned when the window closes are not carried out.
    planner_.DropPlan();
    presenter_.MoveWindow(0.0f);
    windowRemaining_ = 0.0f;
    // An open drag is finished before the state move, because TouchEnded ignores calls outside
    // WAIT_INPUT and the move would be lost.
    if (!idle_) TouchEnded(dragPoint_);
    // Past its scripted moves, map 50001 counts each ordinary move to the end of its script.
    if (tutorialBattle_ && setup_.mapId == tutorial::kFirstMap && tutorialStep_ > 3) ++tutorialStep_;
    resetMoveValues();
    callback_StateMove(E_BATTLE_STATE_FIND_SOLUTION);
    // This comes after TouchEnded, which may have cleared hintDone_; it sets the flag again so
    // that no hint is searched for now.
    HideSolutionIndicator(true);
}

void BattleFlow::addMoveWindow(float seconds) {
    // An open window gains time at once; otherwise the length of later windows grows. With a
    // length of 5 and 2 left, adding 3 leaves 5 on the clock; with no window open, the length
    // becomes 8.
    if (windowRemaining_ > 0.0f) {
        windowRemaining_ += seconds;
    } else {
        windowLength_ += seconds;
    }
}

void BattleFlow::SetAutoPlay(bool on) {
    // The planner decides the final setting, so the stored value may differ from the one asked
    // for.
    const AutoPlaySwitch shown = planner_.SetAutoPlay(on, tutorialBattle_, true, on);
    config_.autoPlayMode = shown.value;
    config_.autoPlayUser = shown.value;
}

void BattleFlow::menu_Callback(int tag) {
    presenter_.PlaySound(19, 0.0f);
    switch (tag) {
        case kButtonAutoPlayOn:
            SetAutoPlay(true);
            // Moves are planned in WAIT_INPUT, so that state is asked for again when the player
            // switches auto-play on while already waiting.
            if (!tutorialBattle_ && machine_.NextId() == E_BATTLE_STATE_WAIT_INPUT) {
                callback_StateMove(E_BATTLE_STATE_WAIT_INPUT);
            }
            break;
        case kButtonAutoPlayOff:
            SetAutoPlay(false);
            break;
        case kButtonQuit:
            presenter_.ShowQuitPopup(stageIndex_ + 1, setup_.stageCount());
            break;
        case kButtonSkillInfo:
            if (machine_.NextId() == E_BATTLE_STATE_WAIT_INPUT && !inputLock_) presenter_.ShowSkillInfoPopup();
            break;
        default:
            break;
    }
}

bool BattleFlow::autoUseSkill() {
    if (partyHP_ <= 0) return false;
    for (int slot = 0; slot < kSlots; ++slot) {
        _ST_SKILL_ATTRIBUTE& member = *skill_.GetMyTeamAttribute(slot);
        // A skill is ready when skillTurns has reached 0; a maximum of 0 or less rules the member
        // out.
        if (member.memberId <= 0 || member.HP <= 0 || member.skill3Id <= 0 || member.maxSkillTurns <= 0 ||
            member.skillTurns != 0 || member.locked) {
            continue;
        }
        const _ST_SKILL* skill = skill_.GetAvatarSkillByID(member.skill3Id);
        if (!skill || !skill_.GetSkillData(member.skill3Number)) continue;
        // The same checks as the player's skill button: no group already in force, a function
        // that can act now, no "SkillTurn" effect on an enemy and the skill's triggers holding.
        if (CheckSkillUse(skill_, *skill, slot, skill_.GetAttackTurnNoOver(), false).refusal != SkillRefusal::None)
            continue;
        presenter_.EnablePuzzle(false, 0.0f);
        // ACTIVATE_SKILL reads the slot and id of this request, so they are set before the state
        // move. One skill is fired per call; when the battle returns to WAIT_INPUT, the search
        // starts again from slot 0.
        skillRequest_ = true;
        skillRequestSlot_ = slot;
        skillRequestId_ = member.skill3Id;
        // Refilled at once, so the same member no longer counts as ready on the next search.
        member.skillTurns = member.maxSkillTurns;
        presenter_.SetAvatarSkillGauge(slot, member.skillTurns, 0.0f);
        callback_StateMove(E_BATTLE_STATE_ACTIVATE_SKILL);
        return true;
    }
    return false;
}

bool BattleFlow::HaveSameSkillGroup(_ST_SKILL_FUNC& function, int kind, bool toEnemies, float amount) {
    return ::HaveSameSkillGroup(skill_, function, kind, toEnemies, amount);
}

bool BattleFlow::HaveSameSkill_Func(int kind) const {
    return ::HaveSameSkill_Func(skill_, kind);
}

void BattleFlow::planAutoPlay() {
    const std::array<int, 8>* row = config_.autoLevels ? &*config_.autoLevels : nullptr;
    planner_.InitAutoPlay(row, random_);
    AutoPlayParty party;
    party.currentHeal = partyHP_;
    party.totalHeal = setup_.totalHP();
    party.hpThreshold = config_.autoHP;
    for (int slot = 0; slot < skill_.GetEnemyCount(); ++slot) {
        const _ST_SKILL_ATTRIBUTE& enemy = *skill_.GetEnemyAttribute(slot);
        party.enemies.push_back({enemy.HP, enemy.element});
    }
    for (int slot = 0; slot < kSlots; ++slot) {
        const _ST_SKILL_ATTRIBUTE& member = *skill_.GetMyTeamAttribute(slot);
        // An empty slot is entered as element 0 so that the others keep their positions.
        party.memberElements.push_back(member.memberId > 0 ? member.element : 0);
    }
    planner_.FindAutoPlay(board_.grid(), AutoColourOrder(party));
}

void BattleFlow::AutoPlay(float dt) {
    if (!AutoPlayOn() || tutorialBattle_) return;
    SimulatedTouch touch;
    if (planner_.AutoPlay(dt, touch)) {
        switch (touch.phase) {
            case SimulatedTouch::Began:
                TouchBegan(touch.point, true);
                break;
            case SimulatedTouch::Moved:
                TouchMoved(touch.point, autoPoint_);
                break;
            case SimulatedTouch::Ended:
                // TouchEnded lands the block by dragPoint_, so the final point has to go through
                // TouchMoved first.
                TouchMoved(touch.point, autoPoint_);
                TouchEnded(touch.point);
                break;
        }
        autoPoint_ = touch.point;
        return;
    }
    // The fallback waits until the plan is finished, no window has opened and no drag is in
    // progress. WAIT_INPUT clears autoFallbackMade_, which allows one try each time it runs.
    if (planner_.autoMove() || !windowNotStarted_ || autoFallbackMade_ || !idle_) return;
    // The plan is used up and no move opened the window: one move of our own, still simulated.
    autoFallbackMade_ = true;
    const PuzzleHint hint = FindSolutionIndicator(board_.grid());
    // A remaining time above 0 shows that the hinted drag opened the window. If it did not, the
    // block at row 0, column 0 is dragged one column along, to get the turn moving.
    if (hint.colour != 0 && DragBlock(hint.fromRow, hint.fromColumn, hint.toRow, hint.toColumn, true) &&
        windowRemaining_ > 0.0f) {
        return;
    }
    DragBlock(0, 0, 0, 1, true);
}
