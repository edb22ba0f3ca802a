#pragma once
// The board's slice of the battle's presentation: the board cover, the square and match marks,
// the removal, replacement and fall of blocks, the blocks a skill changes, the move window's bar
// and the idle hint. The contract of every step is BattlePresenter's.

#include <vector>

#include "game/zq/ui/battle/core/PuzzleBoard.h"
#include "game/zq/ui/battle/core/PuzzleCascade.h"
#include "game/zq/ui/battle/core/PuzzleHint.h"

class BattleBoardPresenter {
 public:
    virtual ~BattleBoardPresenter() = default;

    // The board cover fades out (enabled) or in.
    virtual void EnablePuzzle(bool enabled, float delay) = 0;
    // Each answers a length.
    virtual float SquareIndicator(const PuzzleSolution& solution) = 0;
    virtual float MatchIndicator(const PuzzleSolution& solution, bool multi) = 0;
    virtual float RemoveBlocks(const PuzzlePassReport& pass) = 0;
    virtual float ReplaceSpecialBlocks(const PuzzlePassReport& pass) = 0;
    virtual float DropBlocks(const PuzzlePassReport& pass) = 0;
    // The length of the effect a special block plays before its lines go off (the cascade times
    // the lines' removals after it).
    virtual float SpecialBlockDestroyLength(const _ST_PUZZLE_NODE& block) = 0;
    // Blocks a skill changed (the skill engine's step); answers the end time.
    virtual float ChangeBlock(float delay, const std::vector<PuzzleBlockChange>& changes, int effect) = 0;
    // The move window's bar: opened with its length, closed with 0.
    virtual void MoveWindow(float seconds) = 0;
    // The idle hint: the box at the target cell, the from cell's block blinking and the hand
    // gliding from the block to the box, for ever. Called again while a hint stands it changes
    // nothing; a hint of colour 0 shows nothing. Hide takes it all away at once (nothing when none
    // stands).
    virtual void ShowSolutionIndicator(const PuzzleHint& hint) = 0;
    virtual void HideSolutionIndicator() = 0;
};
