#pragma once
// The tutorial battles (maps 50001 to 50004, in the tutorial zone): their fixed boards, the moves
// each step permits (and hints), the steps whose touches wait for something other than a drag,
// and the script: what opens at each step when the battle waits for input, and what each
// re-tagged next button of the speech popup does. Plain tables; the battle flow carries them out
// through its presenter. Engine-free.

#include <array>
#include <cstddef>
#include <optional>

#include "game/zq/ui/battle/core/PuzzleNode.h"

namespace tutorial {

constexpr int kFirstMap = 50001;
constexpr int kLastMap = 50004;
// The speech popup's next button before any re-tag, and the tag range the script uses.
constexpr int kFirstNextButton = 105;
constexpr int kLastNextButton = 113;

bool IsTutorialMap(int mapId);

using FixedBoard = std::array<std::array<int, puzzle::kColumns>, puzzle::kRows>;
// The board a tutorial map starts from (row 0 first); none for another map.
const FixedBoard* FixedBoardOf(int mapId);

// One move: the block at the from cell goes to the to cell along its row or column.
struct Move {
    int fromRow = 0;
    int fromColumn = 0;
    int toRow = 0;
    int toColumn = 0;
    bool operator==(const Move& o) const {
        return fromRow == o.fromRow && fromColumn == o.fromColumn && toRow == o.toRow && toColumn == o.toColumn;
    }
};

// The map's move table at a step (entry 0 for step 0); none past its table.
std::optional<Move> MoveAt(int mapId, int step);
// The move permitted after a restricted move brought the battle to step: the table's entry
// while the map still restricts at that step, else none (no restriction).
std::optional<Move> PermittedMoveAfter(int mapId, int step);

// The permitted move with its restriction: the allowed row is the from row of a move along a
// row, the allowed column the from column of a move along a column; -1 for none (a move that is
// neither restricts nothing).
struct PermittedMove {
    int fromRow = -1;
    int fromColumn = -1;
    int toRow = -1;
    int toColumn = -1;
    int allowedRow = -1;
    int allowedColumn = -1;
    bool restricted() const { return allowedRow >= 0 || allowedColumn >= 0; }
};
PermittedMove EnableMovingPuzzleBlock(int fromRow, int fromColumn, int toRow, int toColumn);

// Steps whose touches are refused: they wait for a skill, a target or a strategy card.
bool TouchGateClosed(int mapId, int step);

// ---- The script.
enum class Op {
    Popup,          // a: tutorial number, b: page; the popup with its next button (tag 105)
    PopupNoNext,    // the same without its next button, with its parts 201, 202, 300, 200, 105 hidden
    Next,           // a: re-tag the top popup's next button to this id
    Close,          // remove the top popup
    Hint,           // the map's scripted hint at the present step
    End,            // remove the board's box, close, clear the tutorial battle flag
    ClearFlag,      // clear the tutorial battle flag
    Arrow,          // a: ArrowTarget; the bouncing arrow shown there
    HideArrow,
    Box,            // a: BoxKind; the blinking box (tag 10000 on the board part)
    Circles,        // the blinking circles on the members' views
    RemoveCircles,
    RotateParts,    // the popup's parts 200 to 203 take their layout rotation
    SkillLater,     // after 2.0 s: callback_TutorialSkill
    NextAfterBox,   // once the box has faded twice: callback_TutorialNext
};

// Where the arrow points, and how it bounces.
enum ArrowTarget {
    kArrowEnemyHP = 1,        // 80 units left of enemy 0's child 205, turned 270 degrees, bouncing sideways
    kArrowMemberSkill = 2,    // 80 units above slot 1's child 205, bouncing up and down
    kArrowEnemyTarget = 3,    // 80 units left of child 200 of enemy 0's child 1000, turned 270, sideways
    kArrowStrategyCard = 4,   // 80 units above the strategy-card view's child 205, bouncing up and down
};

// The boxes of the script: the move-window counter's (yellow, blinking for ever), slot 2's
// member view (red) and the strategy card's (blue, fading twice).
enum BoxKind { kBoxMoveCounter = 1, kBoxMember = 2, kBoxStrategyCard = 3 };

struct Action {
    Op op;
    int a = 0;
    int b = 0;
};

struct Script {
    const Action* actions = nullptr;
    std::size_t count = 0;
    const Action* begin() const { return actions; }
    const Action* end() const { return actions + count; }
    bool empty() const { return count == 0; }
};

// What opens at a step when the battle waits for input; empty past the map's script.
Script OpeningAt(int mapId, int step);
// What a next button does (tag modulo 1000); empty for a tag the map does not use.
Script ButtonAction(int mapId, int tag);

// The speech popups' tutorial number of a map (50004 speaks as tutorial 5); 0 for another map.
int TutorialNumber(int mapId);

// Seconds of the scripted waits: the skill step's pause, and the strategy box's two fades.
constexpr float kSkillStepDelay = 2.0f;
constexpr float kStrategyBoxFades = 0.2f + 4 * 0.5f;

}  // namespace tutorial
