/*
 * Plans a chain of row and column shifts that line up blocks of one colour, then plays it back as
 * simulated drags. FindAutoPlay copies the grid into a search node and goes through the colours in
 * order; for each one FindAutoPlaySub builds child nodes and keeps only the best, whose locks
 * protect the lines already formed. The planned moves go into planned_, and AutoPlay turns them
 * into one touch per call. The element tables and boardCounts_ are shared scratch that describes a
 * single node, so they must be refreshed before GetAutoNode reads them.
 */
#include "game/zq/ui/battle/core/PuzzleAutoPlay.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kRows = puzzle::kRows;
constexpr int kColumns = puzzle::kColumns;
constexpr int kLockNone = 0;
// The lock names give the direction of the protected stretch, so the one along a column is used
// after a block slides in by a row move.
constexpr int kLockAlongColumn = 1;  // setLockRow
constexpr int kLockAlongRow = 2;     // setLockCol

// The remainder of a negative number is negative in C++, so the size is added back: wrap(-1, 6)
// gives 5 and wrap(8, 6) gives 2.
int wrap(int value, int size) {
    const int m = value % size;
    return m < 0 ? m + size : m;
}

// Walks one line of `length` colours and counts its runs and near runs.
template <typename At>
void scoreLine(int length, At at, int& runs, int& near) {
    int current = at(0);
    int start = 0;
    int previous = -1;  // colour of the stretch before the current one
    auto finish = [&](int colour, int len) {
        // Colours of 0 or less form no runs. A stretch counts once whatever its length, so five in
        // a row add one run, the same as three.
        if (colour <= 0) return;
        if (len == 2) ++near;
        else if (len >= 3) ++runs;
    };
    for (int j = 1; j < length; ++j) {
        const int colour = at(j);
        if (colour == current) continue;
        // The new stretch has the colour of the one before the current stretch. In 2, 1, 2 this
        // adds one near run when the second 2 is met.
        if (colour > 0 && colour == previous) ++near;
        else finish(current, j - start);
        previous = current;
        current = colour;
        start = j;
    }
    // The last stretch ends at the edge and not at a colour change, so without this call a run
    // touching the end of the line would be lost.
    finish(current, length - start);
}

// Fills the element table of one line: count, stretches of two or more, and gaps: a single odd
// cell between two stretches of one colour (recorded by the later stretch's first index).
template <typename At>
void elementLine(int length, At at, _ST_ELEMENT* table) {
    // The tables are reused from node to node, so what the last line left must be wiped first.
    for (int c = 0; c < 7; ++c) {
        table[c].colour = c;
        table[c].count = 0;
        table[c].stretches.clear();
        table[c].gaps.clear();
    }
    // Holds the line as stretches of equal colour. Eight slots cover a line of up to eight cells
    // even when no two neighbours match; a longer line needs larger arrays.
    int colours[8];
    int starts[8];
    int lengths[8];
    int n = 0;
    for (int j = 0; j < length; ++j) {
        const int colour = at(j);
        // The colour is used directly as an index, so at must answer 0 to 6; UpdateAutoElement
        // sees to that.
        ++table[colour].count;
        if (n > 0 && colours[n - 1] == colour) {
            ++lengths[n - 1];
            continue;
        }
        colours[n] = colour;
        starts[n] = j;
        lengths[n] = 1;
        ++n;
    }
    for (int k = 0; k < n; ++k) {
        if (colours[k] <= 0) continue;
        if (lengths[k] >= 2) table[colours[k]].stretches.push_back({lengths[k], starts[k]});
        if (k >= 2 && colours[k - 2] == colours[k] && lengths[k - 1] == 1)
            table[colours[k]].gaps.push_back({colours[k], starts[k]});
    }
}

}  // namespace

// Makes the root of a search: a copy of the board with no locks on its cells, no moves and an
// empty path.
void _ST_AUTO_NODE::setData(const PuzzleGrid& grid) {
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            cells[r][c].colour = static_cast<std::int8_t>(grid.at(r, c).colour);
            cells[r][c].kind = static_cast<std::int8_t>(grid.at(r, c).kind);
            cells[r][c].lock = 0;
        }
    for (int r = 0; r < kRows; ++r) rows[r] = {1, 0, r};
    for (int c = 0; c < kColumns; ++c) columns[c] = {0, 0, c};
    depth = distance = runs = near = 0;
    path.clear();
}

// Makes the board after one cyclic shift of a whole line. It reads from the parent while writing
// here, because shifting in place would read cells already overwritten. Whole cells are copied, so
// their locks travel with them. The path is inherited unchanged; AddAutoNodePath appends the new
// move.
void _ST_AUTO_NODE::setData(const _ST_AUTO_NODE& parent, int columnShift, int rowShift, int column, int row) {
    *this = parent;
    if (columnShift != 0 && row >= 0 && row < kRows) {
        for (int c = 0; c < kColumns; ++c) cells[row][wrap(c + columnShift, kColumns)] = parent.cells[row][c];
    } else if (rowShift != 0 && column >= 0 && column < kColumns) {
        for (int r = 0; r < kRows; ++r) cells[wrap(r + rowShift, kRows)][column] = parent.cells[r][column];
    }
    ++depth;
    // Counts cells moved in either direction, so a shift of -2 adds 2.
    distance += std::abs(columnShift) + std::abs(rowShift);
    // The parent's score no longer fits this board; it stays 0 until calculateScore is called.
    runs = near = 0;
}

// Rows and columns are scored separately, so a block in a horizontal and a vertical run counts in
// both. Lines are not joined across the board's edges.
void _ST_AUTO_NODE::calculateScore() {
    runs = near = 0;
    for (int r = 0; r < kRows; ++r) scoreLine(kColumns, [&](int j) { return int(cells[r][j].colour); }, runs, near);
    for (int c = 0; c < kColumns; ++c) scoreLine(kRows, [&](int j) { return int(cells[j][c].colour); }, runs, near);
}

// Despite the name, this locks the vertical stretch through the given cell. If the cell does not
// hold the colour, nothing is locked.
void _ST_AUTO_NODE::setLockRow(int column, int row, int colour) {
    if (!puzzle::onBoard(row, column) || cells[row][column].colour != colour) return;
    // This loop takes the cell itself and the lower indices, the next one the higher indices: with
    // a stretch in rows 2 to 4 and row 3 given, it marks 3 and 2, and the next marks 4.
    for (int r = row; r >= 0 && cells[r][column].colour == colour; --r) cells[r][column].lock = 1;
    for (int r = row + 1; r < kRows && cells[r][column].colour == colour; ++r) cells[r][column].lock = 1;
    rows[row].lock = 1;
    columns[column].lock = 1;
}

// The same for the horizontal stretch through the cell.
void _ST_AUTO_NODE::setLockCol(int column, int row, int colour) {
    if (!puzzle::onBoard(row, column) || cells[row][column].colour != colour) return;
    for (int c = column; c >= 0 && cells[row][c].colour == colour; --c) cells[row][c].lock = 1;
    for (int c = column + 1; c < kColumns && cells[row][c].colour == colour; ++c) cells[row][c].lock = 1;
    rows[row].lock = 1;
    columns[column].lock = 1;
}

// One locked cell blocks the whole row, since a shift moves all its cells. A vertical run over
// three rows therefore blocks those three rows as well as its own column.
bool _ST_AUTO_NODE::rowLocked(int row) const {
    for (int c = 0; c < kColumns; ++c)
        if (cells[row][c].lock) return true;
    return false;
}

bool _ST_AUTO_NODE::columnLocked(int column) const {
    for (int r = 0; r < kRows; ++r)
        if (cells[r][column].lock) return true;
    return false;
}

// Takes out the three blocks that lie closest together, measured in row plus column steps. Each
// block is summed with its two nearest others and the smallest sum wins, the earliest on a tie.
// The three are removed from the caller's list, and the rest come back sorted by their own sums.
// With fewer than three the result is empty and the list is untouched.
std::vector<AutoPosition> GetMinBlock(std::vector<AutoPosition>& positions) {
    const int n = static_cast<int>(positions.size());
    if (n < 3) return {};
    struct Pick {
        int sum;
        int first;
        int second;
    };
    std::vector<Pick> picks(n);
    for (int i = 0; i < n; ++i) {
        int best[2] = {-1, -1};
        int dist[2] = {0, 0};
        for (int j = 0; j < n; ++j) {
            if (j == i) continue;
            const int d = std::abs(positions[i].row - positions[j].row) + std::abs(positions[i].column - positions[j].column);
            if (best[0] < 0 || d < dist[0]) {
                // The old nearest becomes the second nearest. Distances 4, 2, 3 end as 2 and 3, a
                // sum of 5.
                best[1] = best[0];
                dist[1] = dist[0];
                best[0] = j;
                dist[0] = d;
            } else if (best[1] < 0 || d < dist[1]) {
                best[1] = j;
                dist[1] = d;
            }
        }
        picks[i] = {dist[0] + dist[1], best[0], best[1]};
    }
    int chosen = 0;
    for (int i = 1; i < n; ++i)
        if (picks[i].sum < picks[chosen].sum) chosen = i;
    std::vector<AutoPosition> result = {positions[chosen], positions[picks[chosen].first], positions[picks[chosen].second]};
    std::vector<int> rest;
    for (int i = 0; i < n; ++i)
        if (i != chosen && i != picks[chosen].first && i != picks[chosen].second) rest.push_back(i);
    // Uses the sums from the full list; they are not worked out again without the three taken
    // blocks.
    std::stable_sort(rest.begin(), rest.end(), [&](int a, int b) { return picks[a].sum < picks[b].sum; });
    std::vector<AutoPosition> remaining;
    for (int i : rest) remaining.push_back(positions[i]);
    positions = std::move(remaining);
    return result;
}

// A cycle in which 1 favours 2, 2 favours 3, 3 favours 4 and 4 favours 1; anything else gives 0.
int AutoFavouredEnemyElement(int element) { return element >= 1 && element <= 4 ? element % 4 + 1 : 0; }

// Orders the colours to plan. With members 1, 1, 3 and one living enemy of element 2, element 1
// weighs 20, element 3 weighs 4 and the unheld 2 and 4 weigh 3, so the elements come out as 1, 3,
// 2, 4. The position matters later, because only the first two colours get the costlier double
// moves.
std::vector<int> AutoColourOrder(const AutoPlayParty& party) {
    int alive[5] = {};
    for (const AutoPlayParty::Enemy& enemy : party.enemies)
        if (enemy.hp > 0 && enemy.element >= 1 && enemy.element <= 4) ++alive[enemy.element];
    int weight[5] = {};
    bool held[5] = {};
    for (int e : party.memberElements) {
        if (e < 1 || e > 4) continue;
        held[e] = true;
        // Weights add up over the members: 10 if an enemy of the favoured element lives, else 6 if
        // one of the member's own element does, else 4.
        weight[e] += alive[AutoFavouredEnemyElement(e)] > 0 ? 10 : alive[e] > 0 ? 6 : 4;
    }
    std::vector<int> elements = {1, 2, 3, 4};
    for (int e : elements)
        if (!held[e]) weight[e] = 3;
    std::stable_sort(elements.begin(), elements.end(), [&](int a, int b) { return weight[a] > weight[b]; });
    const long long total = party.totalHeal;
    // Widened before multiplying so large health values cannot overflow int; a total of 0 counts
    // as full. The division cuts down: 299 of 1000 is 29, which is below a threshold of 30, while
    // 300 of 1000 is not.
    const int percent = total > 0 ? static_cast<int>(static_cast<long long>(party.currentHeal) * 100 / total) : 100;
    std::vector<int> order;
    const bool healFirst = percent < party.hpThreshold;
    if (healFirst) order.push_back(E_PUZZLE_NODE_HEAL);
    order.insert(order.end(), elements.begin(), elements.end());
    if (!healFirst) order.push_back(E_PUZZLE_NODE_HEAL);
    order.push_back(E_PUZZLE_NODE_STRATEGY);
    return order;
}

// Auto play runs only if all four conditions hold. Switching it on plans nothing by itself, but
// any call that leaves it off throws away the current plan. With enabled false neither button is
// shown.
AutoPlaySwitch PuzzleAutoPlay::SetAutoPlay(bool on, bool tutorialBattle, bool enabled, bool mode) {
    autoPlay_ = on && !tutorialBattle && enabled && mode;
    if (!autoPlay_) DropPlan();
    AutoPlaySwitch look;
    look.value = autoPlay_;
    look.onButtonShown = enabled && !autoPlay_;
    look.offButtonShown = enabled && autoPlay_;
    look.markShown = autoPlay_;
    return look;
}

bool PuzzleAutoPlay::OnTouchBegan(bool simulated) {
    // The drags played by AutoPlay are touches too; without this test the first of them would
    // switch auto play off.
    if (simulated || !autoPlay_) return false;
    autoPlay_ = false;
    DropPlan();
    return true;
}

// Draws the number of runs the search aims for. Entries 2 to 7 of the row are running limits and
// the first one above the draw wins: with limits 20 and 50 in entries 2 and 3, a draw of 35 gives
// level 2. A draw that no limit exceeds keeps the default, as does a null row, which also uses up
// no random number.
void PuzzleAutoPlay::InitAutoPlay(const std::array<int, 8>* row, BattleRandom& random) {
    level_ = kDefaultLevel;
    if (row == nullptr) return;
    const long r = random.below(100);
    for (int i = 1; i <= 6; ++i) {
        if (r < (*row)[i + 1]) {
            level_ = i;
            return;
        }
    }
}

// With autoMove_ false the next AutoPlay call returns at once, even in the middle of a drag.
void PuzzleAutoPlay::DropPlan() {
    planned_.clear();
    autoMove_ = false;
    dragging_ = false;
}

void PuzzleAutoPlay::ClearAutoElement() {
    std::fill(std::begin(boardCounts_), std::end(boardCounts_), 0);
    for (auto& line : rowElements_)
        for (auto& e : line) e = _ST_ELEMENT{};
    for (auto& line : columnElements_)
        for (auto& e : line) e = _ST_ELEMENT{};
}

void PuzzleAutoPlay::UpdateAutoElement(const _ST_AUTO_NODE& node) {
    std::fill(std::begin(boardCounts_), std::end(boardCounts_), 0);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            const int colour = node.cells[r][c].colour;
            if (colour >= 0 && colour < 7) ++boardCounts_[colour];
        }
    // Colours outside 0 to 6 are read as 0, because elementLine indexes a table of seven with them
    // and records no stretches for 0.
    auto colourAt = [](int colour) { return colour >= 0 && colour < 7 ? colour : 0; };
    for (int r = 0; r < kRows; ++r)
        elementLine(kColumns, [&](int j) { return colourAt(node.cells[r][j].colour); }, rowElements_[r]);
    for (int c = 0; c < kColumns; ++c)
        elementLine(kRows, [&](int j) { return colourAt(node.cells[j][c].colour); }, columnElements_[c]);
}

// Applies one shift and appends the resulting node. A return of 1 means the node meets the
// search's target and the search can stop. A return of 0 covers both a refused move and one that
// falls short, so callers that build on the child must check made before they read
// children.back().
int PuzzleAutoPlay::AddAutoNodePath(const _ST_AUTO_NODE& parent, std::vector<_ST_AUTO_NODE>& children, int columnShift,
                                    int rowShift, int column, int row, int lockAlong, int colour, bool* made) {
    if (made) *made = false;
    // Refuses no shift and a shift on both axes; a move needs exactly one.
    if ((columnShift == 0) == (rowShift == 0)) return 0;
    if (!puzzle::onBoard(row, column)) return 0;
    // A line holding a locked cell may not move, or it would break up a run formed earlier in the
    // plan.
    if (columnShift != 0 ? parent.rowLocked(row) : parent.columnLocked(column)) return 0;
    _ST_AUTO_NODE child;
    child.setData(parent, columnShift, rowShift, column, row);
    const int toColumn = wrap(column + columnShift, kColumns);
    const int toRow = wrap(row + rowShift, kRows);
    child.path.push_back({std::max(column, 0), std::max(row, 0), toColumn, toRow});
    // Locked where the block landed, before the node is stored, so that nodes derived from it
    // inherit the protection.
    if (lockAlong == kLockAlongColumn) child.setLockRow(toColumn, toRow, colour);
    else if (lockAlong == kLockAlongRow) child.setLockCol(toColumn, toRow, colour);
    child.calculateScore();
    children.push_back(std::move(child));
    if (made) *made = true;
    return reached(children.back());
}

int PuzzleAutoPlay::AddAutoNodeByRowPath(const _ST_AUTO_NODE& parent, std::vector<_ST_AUTO_NODE>& children, int row,
                                         int columnShift, int fromColumn, int rowShift, bool lock, int colour) {
    // First the row move of `row` from fromColumn, then the column move of the landed column.
    const int landed = wrap(fromColumn + columnShift, kColumns);
    // A first shift of 0 is skipped and the second move starts from the parent.
    const _ST_AUTO_NODE* base = &parent;
    _ST_AUTO_NODE step;
    if (columnShift != 0) {
        bool made = false;
        // Nothing is locked yet, since the landed block still has to move along its column. The
        // half-way node stays in children as a candidate of its own.
        if (AddAutoNodePath(parent, children, columnShift, 0, fromColumn, row, kLockNone, colour, &made)) return 1;
        // Without the first move the second would shift the wrong blocks.
        if (!made) return 0;
        // Copied out, because the next push_back may reallocate children and leave a reference
        // into it dangling.
        step = children.back();
        base = &step;
    }
    return AddAutoNodePath(*base, children, 0, rowShift, landed, row, lock ? kLockAlongRow : kLockNone, colour);
}

// The same two-step move with the axes swapped: first the column, then the row the block landed
// in.
int PuzzleAutoPlay::AddAutoNodeByColPath(const _ST_AUTO_NODE& parent, std::vector<_ST_AUTO_NODE>& children, int column,
                                         int rowShift, int fromRow, int columnShift, bool lock, int colour) {
    const int landed = wrap(fromRow + rowShift, kRows);
    const _ST_AUTO_NODE* base = &parent;
    _ST_AUTO_NODE step;
    if (rowShift != 0) {
        bool made = false;
        if (AddAutoNodePath(parent, children, 0, rowShift, column, fromRow, kLockNone, colour, &made)) return 1;
        if (!made) return 0;
        step = children.back();
        base = &step;
    }
    return AddAutoNodePath(*base, children, columnShift, 0, column, landed, lock ? kLockAlongColumn : kLockNone, colour);
}

// Tries the moves that bring a block of colour b to a stretch or into a gap, and stops with 1 at
// the first child that reaches the target. The element tables must describe this very node. If the
// colour has neither stretch nor gap, it gathers single blocks instead.
int PuzzleAutoPlay::GetAutoNode(const _ST_AUTO_NODE& node, std::vector<_ST_AUTO_NODE>& children, int colourIndex,
                                int b) {
    bool anyLine = false;
    // Columns: a block of colour b in another column joins a stretch or fills a gap of column n.
    for (int n = 0; n < kColumns; ++n) {
        const _ST_ELEMENT& element = columnElements_[n][b];
        for (const _ST_KEY& stretch : element.stretches) {
            anyLine = true;
            const int s = stretch.second;
            const int len = stretch.first;
            // The cells just past the two ends of the stretch; where an end touches the board's
            // edge, the other end is used for both.
            const int upper = s + len < kRows ? s + len : s - 1;
            const int lower = s - 1 >= 0 ? s - 1 : s + len;
            for (int i = 0; i < kRows; ++i) {
                if (rowElements_[i][b].count == 0) continue;
                // Picks the open end for the block's row. For a stretch in rows 2 and 3 with both
                // ends free, upper is 4 and lower is 1, so rows 0 to 2 aim for row 1 and the
                // others for row 4.
                const int t = i < upper - 1 ? lower : upper;
                for (int j = 0; j < kColumns; ++j) {
                    if (j == n || node.cells[i][j].colour != b) continue;
                    if (i == t) {
                        if (AddAutoNodePath(node, children, n - j, 0, j, i, kLockAlongColumn, b)) return 1;
                    } else {
                        // The block rises or falls to row t, then slides next to the stretch.
                        if (AddAutoNodeByColPath(node, children, j, t - i, i, n - j, true, b)) return 1;
                        // The stretch comes to the block's row, then the block slides next to it.
                        bool made = false;
                        // Shifting column n by i - t brings the open end to the block's row: with
                        // t 1 and i 0, a stretch in rows 2 and 3 moves to 1 and 2 and leaves row 0
                        // to be filled.
                        if (AddAutoNodePath(node, children, 0, i - t, n, t, kLockNone, b, &made)) return 1;
                        if (made) {
                            const _ST_AUTO_NODE step = children.back();
                            if (AddAutoNodePath(step, children, n - j, 0, j, i, kLockAlongColumn, b)) return 1;
                        }
                    }
                }
            }
        }
        for (const _ST_KEY& gap : element.gaps) {
            anyLine = true;
            // The key holds the start of the later stretch, so the odd cell is the one before it.
            const int g = gap.second - 1;
            for (int i = 0; i < kRows; ++i) {
                for (int k = 0; k < kColumns; ++k) {
                    if (k == n || node.cells[i][k].colour != b) continue;
                    if (i == g) {
                        if (AddAutoNodePath(node, children, n - k, 0, k, i, kLockAlongColumn, b)) return 1;
                    } else if (AddAutoNodeByColPath(node, children, k, g - i, i, n - k, true, b)) {
                        return 1;
                    }
                }
            }
        }
    }
    // Rows: the mirror image, a block of another row brought into row r by a column move.
    for (int r = 0; r < kRows; ++r) {
        const _ST_ELEMENT& element = rowElements_[r][b];
        for (const _ST_KEY& stretch : element.stretches) {
            anyLine = true;
            const int s = stretch.second;
            const int len = stretch.first;
            const int right = s + len < kColumns ? s + len : s - 1;
            const int left = s - 1 >= 0 ? s - 1 : s + len;
            for (int i = 0; i < kColumns; ++i) {
                if (columnElements_[i][b].count == 0) continue;
                // The same choice of end as for columns, with the tables in swapped roles: a
                // column without the colour is skipped and t is a column.
                const int t = i < right - 1 ? left : right;
                for (int j = 0; j < kRows; ++j) {
                    if (j == r || node.cells[j][i].colour != b) continue;
                    if (i == t) {
                        if (AddAutoNodePath(node, children, 0, r - j, i, j, kLockAlongRow, b)) return 1;
                    } else {
                        if (AddAutoNodeByRowPath(node, children, j, t - i, i, r - j, true, b)) return 1;
                        bool made = false;
                        // Shifts row r so that its open end comes to column i, ready for the
                        // column move that drops the block in.
                        if (AddAutoNodePath(node, children, i - t, 0, t, r, kLockNone, b, &made)) return 1;
                        if (made) {
                            const _ST_AUTO_NODE step = children.back();
                            if (AddAutoNodePath(step, children, 0, r - j, i, j, kLockAlongRow, b)) return 1;
                        }
                    }
                }
            }
        }
        for (const _ST_KEY& gap : element.gaps) {
            anyLine = true;
            const int g = gap.second - 1;
            for (int i = 0; i < kColumns; ++i) {
                for (int k = 0; k < kRows; ++k) {
                    if (k == r || node.cells[k][i].colour != b) continue;
                    if (i == g) {
                        if (AddAutoNodePath(node, children, 0, r - k, i, k, kLockAlongRow, b)) return 1;
                    } else if (AddAutoNodeByRowPath(node, children, k, g - i, i, r - k, true, b)) {
                        return 1;
                    }
                }
            }
        }
    }
    // Set by any stretch or gap of the colour, even when locks refused the moves around it, so
    // lone blocks are gathered only if there were none.
    if (anyLine) return 0;
    // Lone blocks only: gather three of them.
    std::vector<AutoPosition> lone;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            if (node.cells[r][c].colour == b) lone.push_back({r, c});
    if (lone.size() == 3) return GetAutoNodeSub(node, children, colourIndex, b, lone[0], lone[1], lone[2]);
    // GetMinBlock shrinks the list by three each time, which ends the loop: seven blocks give two
    // groups and leave one.
    while (lone.size() > 3) {
        const std::vector<AutoPosition> three = GetMinBlock(lone);
        if (GetAutoNodeSub(node, children, colourIndex, b, three[0], three[1], three[2])) return 1;
        if (lone.size() < 4) break;
    }
    return 0;
}

// Gathers three single blocks into one line. Each block is tried as the pivot that stays put,
// looking for the other two in the lines on either side of it. Blocks at row 2 column 3, row 0
// column 2 and row 1 column 4 need column shifts of +2 and +1 to fill row 2 from column 2 to 4.
int PuzzleAutoPlay::GetAutoNodeSub(const _ST_AUTO_NODE& node, std::vector<_ST_AUTO_NODE>& children, int colourIndex,
                                   int colour, const AutoPosition& a, const AutoPosition& b, const AutoPosition& c) {
    const AutoPosition blocks[3] = {a, b, c};
    bool tried = false;
    for (int p = 0; p < 3; ++p) {
        const AutoPosition& pivot = blocks[p];
        const AutoPosition& x = blocks[(p + 1) % 3];
        const AutoPosition& y = blocks[(p + 2) % 3];
        const bool besideColumns = std::abs(x.column - pivot.column) == 1 && std::abs(y.column - pivot.column) == 1 &&
                                   x.column != y.column;
        const bool besideRows = std::abs(x.row - pivot.row) == 1 && std::abs(y.row - pivot.row) == 1 && x.row != y.row;
        if (besideColumns) {
            // Both neighbours rise or fall to the pivot's row; the second move forms the run.
            tried = true;
            _ST_AUTO_NODE base = node;
            if (x.row != pivot.row) {
                bool made = false;
                if (AddAutoNodePath(node, children, 0, pivot.row - x.row, x.column, x.row, kLockNone, colour, &made))
                    return 1;
                // Gives up this pivot only; another of the three may still work.
                if (!made) continue;
                base = children.back();
            }
            // The first move already completed the line, so there is no second one to make.
            if (y.row == pivot.row) continue;
            if (AddAutoNodePath(base, children, 0, pivot.row - y.row, y.column, y.row, kLockAlongRow, colour)) return 1;
        } else if (besideRows) {
            tried = true;
            _ST_AUTO_NODE base = node;
            if (x.column != pivot.column) {
                bool made = false;
                if (AddAutoNodePath(node, children, pivot.column - x.column, 0, x.column, x.row, kLockNone, colour, &made))
                    return 1;
                if (!made) continue;
                base = children.back();
            }
            if (y.column == pivot.column) continue;
            if (AddAutoNodePath(base, children, pivot.column - y.column, 0, y.column, y.row, kLockAlongColumn, colour))
                return 1;
        }
    }
    // The L-shaped double moves cost more search and are kept for the colours planned first.
    if (tried || colourIndex >= 2) return 0;
    // Sums how far the other blocks lie from block p on one axis. For columns 1, 3 and 6 the sums
    // are 7, 5 and 8, so the middle block becomes the pivot and the slides stay short.
    auto spread = [&](int p, bool columns) {
        int sum = 0;
        for (int q = 0; q < 3; ++q)
            sum += columns ? std::abs(blocks[q].column - blocks[p].column) : std::abs(blocks[q].row - blocks[p].row);
        return sum;
    };
    int byColumns = 0;
    int byRows = 0;
    for (int p = 1; p < 3; ++p) {
        if (spread(p, true) < spread(byColumns, true)) byColumns = p;
        if (spread(p, false) < spread(byRows, false)) byRows = p;
    }
    // Row form: the two others slide to the columns beside the pivot, then rise or fall to its row.
    {
        const AutoPosition& pivot = blocks[byColumns];
        AutoPosition x = blocks[(byColumns + 1) % 3];
        AutoPosition y = blocks[(byColumns + 2) % 3];
        // The target columns lie on both sides of the pivot, but at an edge both lie on its inner
        // side: a pivot in column 0 uses 1 and 2.
        const int left = pivot.column == 0 ? 1 : pivot.column == kColumns - 1 ? kColumns - 3 : pivot.column - 1;
        const int right = pivot.column == 0 ? 2 : pivot.column == kColumns - 1 ? kColumns - 2 : pivot.column + 1;
        const size_t before = children.size();
        if (AddAutoNodeByRowPath(node, children, x.row, left - x.column, x.column, pivot.row - x.row, false, colour))
            return 1;
        // The call answers 0 for a refused move too, so only the growth of children shows that
        // there is a node to build on.
        if (children.size() > before) {
            const _ST_AUTO_NODE step = children.back();
            // Where y stands after x's two moves.
            if (y.row == x.row) y.column = wrap(y.column + left - x.column, kColumns);
            // Tested after the correction for the row move, because that move may have carried y
            // into this column.
            if (y.column == left) y.row = wrap(y.row + pivot.row - x.row, kRows);
            if (AddAutoNodeByRowPath(step, children, y.row, right - y.column, y.column, pivot.row - y.row, true, colour))
                return 1;
        }
    }
    // Column form: the two others rise or fall to the rows beside the pivot, then slide to its column.
    {
        const AutoPosition& pivot = blocks[byRows];
        AutoPosition x = blocks[(byRows + 1) % 3];
        AutoPosition y = blocks[(byRows + 2) % 3];
        // Here below means the smaller row index; a pivot in row 0 uses rows 1 and 2.
        const int below = pivot.row == 0 ? 1 : pivot.row == kRows - 1 ? kRows - 3 : pivot.row - 1;
        const int above = pivot.row == 0 ? 2 : pivot.row == kRows - 1 ? kRows - 2 : pivot.row + 1;
        const size_t before = children.size();
        if (AddAutoNodeByColPath(node, children, x.column, below - x.row, x.row, pivot.column - x.column, false, colour))
            return 1;
        if (children.size() > before) {
            const _ST_AUTO_NODE step = children.back();
            // The corrections follow the order of the moves: in this form the column moves first
            // and the row second.
            if (y.column == x.column) y.row = wrap(y.row + below - x.row, kRows);
            if (y.row == below) y.column = wrap(y.column + pivot.column - x.column, kColumns);
            if (AddAutoNodeByColPath(step, children, y.column, above - y.row, y.row, pivot.column - y.column, true,
                                     colour))
                return 1;
        }
    }
    return 0;
}

// Plans one colour and narrows the nodes down to the best child. If no move was possible the nodes
// stay as they are, and the next colour starts from the same board.
int PuzzleAutoPlay::FindAutoPlaySub(std::vector<_ST_AUTO_NODE>& nodes, int colourIndex, int colour) {
    std::vector<_ST_AUTO_NODE> children;
    int answer = 0;
    for (const _ST_AUTO_NODE& node : nodes) {
        ClearAutoElement();
        UpdateAutoElement(node);
        // Fewer than three blocks of a colour cannot form a run, so such a colour is not searched.
        if (colour >= 0 && colour < 7 && boardCounts_[colour] > 2) answer = GetAutoNode(node, children, colourIndex, colour);
        if (answer == 1) break;
    }
    if (!children.empty()) {
        // A stable sort, so among equal values the child found first wins. The winner replaces its
        // parent without being compared with it.
        std::stable_sort(children.begin(), children.end(),
                         [](const _ST_AUTO_NODE& x, const _ST_AUTO_NODE& y) { return x.value() > y.value(); });
        _ST_AUTO_NODE best = std::move(children.front());
        nodes.clear();
        nodes.push_back(std::move(best));
    }
    return answer;
}

// Builds a new plan from the current board, replacing the old one. The nodes are handed from
// colour to colour, so each search continues from the moves and locks chosen before it.
void PuzzleAutoPlay::FindAutoPlay(const PuzzleGrid& grid, const std::vector<int>& colourOrder) {
    std::vector<_ST_AUTO_NODE> nodes(1);
    nodes[0].setData(grid);
    nodes[0].calculateScore();
    const int count = static_cast<int>(colourOrder.size());
    for (int i = 0; i < count; ++i)
        if (FindAutoPlaySub(nodes, i, colourOrder[i]) == 1) break;
    planned_.clear();
    plannedRuns_ = plannedNear_ = 0;
    if (!nodes.empty()) {
        _ST_AUTO_NODE node = nodes.front();
        // Too few runs after the first pass, so the colours are gone through again from where that
        // pass ended. The longer path is taken only if it reaches the target; otherwise the first
        // result stands.
        if (node.runs < level_) {
            for (int i = 0; i < count; ++i) {
                if (FindAutoPlaySub(nodes, i, colourOrder[i]) == 1) {
                    node = nodes.front();
                    break;
                }
            }
        }
        node.calculateScore();
        plannedRuns_ = node.runs;
        plannedNear_ = node.near;
        // Stored back to front, so AutoPlay can take the first move off the end cheaply with
        // pop_back.
        planned_.assign(node.path.rbegin(), node.path.rend());
    }
    // Set even for an empty plan; the next AutoPlay call finds nothing to do and clears it.
    autoMove_ = true;
    dragging_ = false;
}

// Produces at most one touch per call and returns true only when out holds one. A drag is one
// Began, any number of Moved and one Ended, so it takes at least two calls.
bool PuzzleAutoPlay::AutoPlay(float dt, SimulatedTouch& out) {
    if (!autoMove_) return false;
    out = SimulatedTouch{};
    if (!dragging_) {
        for (;;) {
            if (planned_.empty()) {
                autoMove_ = false;
                return false;
            }
            // Copied, since pop_back destroys the element.
            const _ST_AUTO_PATH move = planned_.back();
            planned_.pop_back();
            if (!puzzle::onBoard(move.fromRow, move.fromColumn) || !puzzle::onBoard(move.toRow, move.toColumn)) continue;
            speedX_ = move.toColumn == move.fromColumn ? 0.0f : move.toColumn > move.fromColumn ? kDragSpeed : -kDragSpeed;
            speedY_ = move.toRow == move.fromRow ? 0.0f : move.toRow > move.fromRow ? kDragSpeed : -kDragSpeed;
            // A move that ends where it starts would be a drag of no length, so the loop goes on
            // to the next one.
            if (speedX_ == 0.0f && speedY_ == 0.0f) continue;
            start_ = PuzzleBlockCentre(move.fromRow, move.fromColumn);
            end_ = PuzzleBlockCentre(move.toRow, move.toColumn);
            point_ = start_;
            travelled_ = 0.0;
            // Moves run along one axis, so one of the two terms is 0 and the sum is the straight
            // distance.
            length_ = std::fabs(double(end_.x) - start_.x) + std::fabs(double(end_.y) - start_.y);
            dragging_ = true;
            out.phase = SimulatedTouch::Began;
            out.point = start_;
            return true;
        }
    }
    // A negative frame time counts as 0, so the drag cannot run backwards.
    travelled_ += double(kDragSpeed) * (dt > 0.0f ? dt : 0.0f);
    // A small allowance keeps float frame times summing to the exact length from costing a frame.
    if (travelled_ + 1e-3 >= length_) {
        dragging_ = false;
        out.phase = SimulatedTouch::Ended;
        // Ends exactly on the target centre, even if this frame's travel would go past it.
        out.point = end_;
        return true;
    }
    const float sx = speedX_ > 0 ? 1.0f : speedX_ < 0 ? -1.0f : 0.0f;
    const float sy = speedY_ > 0 ? 1.0f : speedY_ < 0 ? -1.0f : 0.0f;
    // Worked out from the start and the total travelled, not from the last point, so rounding does
    // not build up over many frames.
    point_.x = static_cast<float>(start_.x + sx * travelled_);
    point_.y = static_cast<float>(start_.y + sy * travelled_);
    out.phase = SimulatedTouch::Moved;
    out.point = point_;
    return true;
}
