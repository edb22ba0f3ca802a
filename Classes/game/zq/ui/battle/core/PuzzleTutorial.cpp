/*
 * Answers from constant tables what a scripted battle does at a given map and step: the starting
 * board, the move to hint or permit, whether touches are refused, and the actions that follow when
 * a step opens or a button is pressed. A map id becomes an index from 0 to 3 shared by the board,
 * move, opening and button tables, so their order must agree. No state is kept, and an id outside
 * the range gets a null, empty, false or zero answer. The scripts chain through tags: a row
 * re-tags a popup's button, and that tag selects the next row.
 */
#include "game/zq/ui/battle/core/PuzzleTutorial.h"

namespace tutorial {

namespace {

const FixedBoard kBoards[4] = {
    {{{1, 3, 4, 5, 4, 4, 5}, {4, 1, 3, 2, 5, 3, 4}, {3, 2, 5, 4, 1, 4, 3}, {5, 1, 4, 2, 3, 5, 1}, {3, 5, 2, 3, 1, 3, 2}}},
    {{{1, 4, 3, 5, 2, 4, 5}, {4, 5, 2, 1, 4, 3, 2}, {1, 2, 3, 4, 5, 1, 4}, {5, 3, 4, 2, 3, 5, 1}, {3, 5, 2, 3, 1, 3, 2}}},
    {{{4, 1, 3, 5, 1, 4, 5}, {3, 1, 2, 3, 2, 3, 4}, {4, 2, 5, 1, 4, 4, 2}, {5, 3, 4, 2, 3, 5, 1}, {3, 5, 2, 3, 1, 3, 2}}},
    {{{2, 2, 3, 1, 2, 4, 2}, {4, 3, 2, 5, 1, 3, 4}, {6, 2, 1, 4, 2, 6, 2}, {5, 6, 4, 2, 6, 5, 1}, {2, 6, 2, 3, 6, 3, 2}}},
};

// Unused entries are padded with {}, which reads as a move from (0, 0) to (0, 0); count keeps
// MoveAt from handing one out.
struct MoveTable {
    Move entries[4];
    int count;
    // The last step at which a restricted move is followed by the next permitted one.
    int lastRestrictedStep;
};

// The two limits differ on purpose of lookup: on the second map step 1 still has a move for
// MoveAt, but lastRestrictedStep 0 makes PermittedMoveAfter return none there.
const MoveTable kMoves[4] = {
    {{{2, 1, 2, 3}, {4, 1, 1, 1}, {1, 6, 0, 6}, {2, 5, 0, 5}}, 4, 3},
    {{{1, 4, 1, 2}, {2, 3, 2, 1}, {2, 3, 2, 1}, {}}, 3, 0},
    {{{2, 3, 2, 1}, {2, 3, 2, 1}, {2, 0, 2, 1}, {}}, 3, 1},
    {{{2, 0, 2, 1}, {2, 6, 2, 4}, {}, {}}, 2, 1},
};

int indexOf(int mapId) {
    return IsTutorialMap(mapId) ? mapId - kFirstMap : -1;
}

// ---- Scripts. Each table row: the step or button, then its actions.
constexpr Action popup(int t, int p) { return {Op::Popup, t, p}; }
// Acts on the popup on top, so within a row it has to come after the popup it re-tags.
constexpr Action next(int id) { return {Op::Next, id, 0}; }
constexpr Action kClose{Op::Close, 0, 0};
constexpr Action kHint{Op::Hint, 0, 0};
constexpr Action kEnd{Op::End, 0, 0};

// count is written by hand and must equal the actions listed. The remaining places are zero-filled
// and a zero op is Op::Popup, so a count too high would yield a popup of tutorial 0, page 0.
struct Row {
    int at;
    Action actions[4];
    std::size_t count;
};

// Map 50001 (tutorial 1).
const Row kOpening1[] = {
    {0, {popup(1, 1)}, 1},
    {1, {popup(1, 3), next(107)}, 2},
    {2, {popup(1, 4), next(108), {Op::Arrow, kArrowEnemyHP, 0}}, 3},
    {3, {popup(1, 6), next(109)}, 2},
    {4, {popup(1, 7), next(110)}, 2},
    {5, {popup(1, 10), next(113)}, 2},
};
// Tag 109 is set from two places, button 108 (page 5) and step 3 (page 6), so its HideArrow can
// also run at a step that opened no arrow.
const Row kButtons1[] = {
    {105, {kClose, popup(1, 2), next(106)}, 3},
    {106, {kClose, kHint}, 2},
    {107, {kClose, kHint}, 2},
    {108, {kClose, popup(1, 5), next(109)}, 3},
    {109, {{Op::HideArrow, 0, 0}, kClose, kHint}, 3},
    {110, {kClose, popup(1, 8), next(111), {Op::Box, kBoxMoveCounter, 0}}, 4},
    {111, {kClose, popup(1, 9), next(112)}, 3},
    {112, {kClose}, 1},
    {113, {kEnd}, 1},
};

// Map 50002 (tutorial 2).
const Row kOpening2[] = {
    {0, {popup(2, 1)}, 1},
    {1, {popup(2, 4), next(108)}, 2},
    {2, {{Op::SkillLater, 0, 0}}, 1},
    {3, {popup(2, 5), next(109)}, 2},
};
const Row kButtons2[] = {
    {105, {kClose, popup(2, 2), next(106), {Op::Circles, 0, 0}}, 4},
    {106, {kClose, popup(2, 3), next(107)}, 3},
    {107, {{Op::RemoveCircles, 0, 0}, kClose, kHint}, 3},
    {108, {kClose, {Op::Arrow, kArrowMemberSkill, 0}}, 2},
    {109, {kEnd}, 1},
};

// Map 50003 (tutorial 3).
const Row kOpening3[] = {
    {0, {popup(3, 1)}, 1},
    {1, {popup(3, 4), next(108), {Op::Box, kBoxMember, 0}}, 3},
    {2, {kClose, popup(3, 7), next(111)}, 3},
};
const Row kButtons3[] = {
    {105, {kClose, popup(3, 2), next(106), {Op::RotateParts, 0, 0}}, 4},
    {106, {kClose, popup(3, 3), next(107)}, 3},
    {107, {kClose, {Op::Arrow, kArrowEnemyTarget, 0}}, 2},
    {108, {kClose, popup(3, 5), next(109)}, 3},
    {109, {kClose, popup(3, 6), next(110)}, 3},
    {110, {kClose, kHint}, 2},
    {111, {kEnd}, 1},
};

// Map 50004 (tutorial 5). Button 107 opens the next popup over the one it was pressed on, which
// takes that one's place (speech popups share one floor).
const Row kOpening4[] = {
    {0, {popup(5, 1)}, 1},
    {1, {kHint}, 1},
    {2, {popup(5, 5), next(109)}, 2},
    {3, {popup(5, 6), next(110)}, 2},
};
const Row kButtons4[] = {
    {105, {kClose, popup(5, 2), next(106)}, 3},
    {106, {kClose, popup(5, 3), next(107)}, 3},
    {107, {{Op::Box, kBoxStrategyCard, 0}, {Op::NextAfterBox, 0, 0}, {Op::PopupNoNext, 5, 4}}, 3},
    {108, {kClose, kHint}, 2},
    {109, {kClose, {Op::Arrow, kArrowStrategyCard, 0}}, 2},
    {110, {kClose, popup(5, 7), next(111)}, 3},
    {111, {kClose, {Op::ClearFlag, 0, 0}}, 2},
};

struct Rows {
    const Row* rows;
    std::size_t count;
};

// N is deduced from the array, so a row added to a table needs no second count.
template <std::size_t N>
constexpr Rows rowsOf(const Row (&rows)[N]) {
    return {rows, N};
}

const Rows kOpenings[4] = {rowsOf(kOpening1), rowsOf(kOpening2), rowsOf(kOpening3), rowsOf(kOpening4)};
const Rows kButtons[4] = {rowsOf(kButtons1), rowsOf(kButtons2), rowsOf(kButtons3), rowsOf(kButtons4)};

// The first row with the value wins, so at must be unique within a table. The Script points into
// the table itself, which lives as long as the program.
Script find(const Rows& rows, int at) {
    for (std::size_t i = 0; i < rows.count; ++i) {
        if (rows.rows[i].at == at) return {rows.rows[i].actions, rows.rows[i].count};
    }
    return {};
}

}  // namespace

bool IsTutorialMap(int mapId) {
    return mapId >= kFirstMap && mapId <= kLastMap;
}

const FixedBoard* FixedBoardOf(int mapId) {
    const int i = indexOf(mapId);
    return i < 0 ? nullptr : &kBoards[i];
}

std::optional<Move> MoveAt(int mapId, int step) {
    const int i = indexOf(mapId);
    if (i < 0 || step < 0 || step >= kMoves[i].count) return std::nullopt;
    return kMoves[i].entries[step];
}

std::optional<Move> PermittedMoveAfter(int mapId, int step) {
    const int i = indexOf(mapId);
    // Only the upper bound is tested here; a negative step passes and is refused by MoveAt.
    if (i < 0 || step > kMoves[i].lastRestrictedStep) return std::nullopt;
    return MoveAt(mapId, step);
}

PermittedMove EnableMovingPuzzleBlock(int fromRow, int fromColumn, int toRow, int toColumn) {
    PermittedMove move;
    move.fromRow = fromRow;
    move.fromColumn = fromColumn;
    move.toRow = toRow;
    move.toColumn = toColumn;
    // From (2, 1) to (2, 3) allowedRow becomes 2 and allowedColumn stays -1; from (1, 6) to (0, 6)
    // allowedColumn becomes 6. The second half of each test leaves a move onto its own cell
    // unrestricted.
    if (fromRow == toRow && fromColumn != toColumn) move.allowedRow = fromRow;
    if (fromColumn == toColumn && fromRow != toRow) move.allowedColumn = fromColumn;
    return move;
}

// Must agree with the scripts: the popups of these steps lead to an arrow (buttons 108, 107 and
// 109 of the three maps) instead of a hinted move.
bool TouchGateClosed(int mapId, int step) {
    switch (mapId) {
        case 50002: return step == 1 || step == 2;
        case 50003: return step == 0;
        case 50004: return step == 2;
        default: return false;
    }
}

Script OpeningAt(int mapId, int step) {
    const int i = indexOf(mapId);
    return i < 0 ? Script{} : find(kOpenings[i], step);
}

Script ButtonAction(int mapId, int tag) {
    const int i = indexOf(mapId);
    // Tags 109 and 1109 select the same row; a negative tag stays negative and finds none.
    return i < 0 ? Script{} : find(kButtons[i], tag % 1000);
}

// Must match the first argument of popup in the map's rows, which is 5 for 50004, so it cannot be
// computed from the index.
int TutorialNumber(int mapId) {
    switch (mapId) {
        case 50001: return 1;
        case 50002: return 2;
        case 50003: return 3;
        case 50004: return 5;
        default: return 0;
    }
}

}  // namespace tutorial
