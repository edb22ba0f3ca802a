/*
 * Scrolls a list whose rows are cells built on demand by the delegate and hung on one panel, each
 * tagged with its row number. The drawn range (first row and count) says which rows are built:
 * motion adds rows at its ends, and clearUnvisibleRows trims it at rest. A touch drags the panel,
 * and its end starts a glide, a spring to a row edge or nothing; these paths end in finishFix,
 * which goes back to waiting and tells the delegate. Positions are kept unscaled while cell and
 * view sizes are scaled, so formulas mixing the two multiply or divide by m_fScale.
 */
#include "uicontrol/cclistview/CCListView.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/MenuItem.h"
#include "engine/Renderer.h"
#include "engine/Touch.h"
#include "engine/Trace.h"

namespace {

// A world coordinate rounded as the row clean-up compares them.
int rounded(float v) {
    return static_cast<int>(v + 0.5f);
}

// Milliseconds between two wall times, in integer arithmetic.
std::int64_t elapsedMilliseconds(const engine::Clock::WallTime& from, const engine::Clock::WallTime& to) {
    // The microsecond part may be negative: from 10 s 900000 to 12 s 100000 gives 2000000 -
    // 800000, which is 1200 ms.
    return ((to.seconds - from.seconds) * 1000000 + (to.microseconds - from.microseconds)) / 1000;
}

}  // namespace

CCListView* CCListView::viewWithMode(CCListViewMode mode, float scale, int priority) {
    auto* list = new CCListView(scale, priority);
    if (!list->initWithMode(mode)) {
        list->release();
        return nullptr;
    }
    list->autorelease();
    return list;
}

// The scale is a divisor throughout the geometry, so zero, negative, infinite and NaN values (NaN
// fails the > 0 test) are replaced by 1.
CCListView::CCListView(float scale, int priority)
    : engine::LayerColor(engine::Color4B(255, 255, 255, 0), 0, 0),
      m_fScale(scale > 0 && std::isfinite(scale) ? scale : 1.0f),
      m_nPriority(priority) {}

CCListView::~CCListView() {
    unschedule(&CCListView::schedule_checkTouchLongDown);
}

bool CCListView::initWithMode(CCListViewMode mode) {
    // Any mode other than horizontal is taken as vertical, so the rest of the code needs to tell
    // just two cases apart.
    m_nMode = mode == CCListViewModeHorizontal ? CCListViewModeHorizontal : CCListViewModeVertical;
    if (!engine::LayerColor::init()) return false;
    engine::Layer* panel = engine::Layer::create();
    if (!panel) return false;
    panel->setContentSize(engine::Size());
    // Rows become children of this panel and not of the list, so moving the panel scrolls them
    // together and its children can be searched by row tag.
    addChild(panel, 0);
    m_pLayerPanel = panel;
    setTouchEnabled(true);
    return true;
}

// A delegate that is also a Ref is watched through the weak reference, and getDelegate answers
// null once it is gone. One that is not a Ref is a bare pointer, so its owner has to clear it here
// before it dies.
void CCListView::setDelegate(CCListViewDelegate* delegate) {
    m_pDelegate = delegate;
    auto* ref = dynamic_cast<engine::Ref*>(delegate);
    m_bDelegateIsRef = ref != nullptr;
    m_delegateRef.reset(ref);
}

CCListViewDelegate* CCListView::getDelegate() const {
    if (m_bDelegateIsRef && !m_delegateRef.get()) return nullptr;
    return m_pDelegate;
}

void CCListView::setTouchPriority(int priority) {
    // The value is stored even when the list is not registered yet, because
    // registerWithTouchDispatcher reads it later; a registered list is moved at once.
    m_nPriority = priority;
    engine::TouchDispatcher& touches = engine::Director::instance().touchDispatcher();
    if (touches.isRegistered(this)) touches.setPriority(this, priority);
}

void CCListView::registerWithTouchDispatcher() {
    engine::Director::instance().touchDispatcher().addTargetedDelegate(this, m_nPriority, false);
}

void CCListView::onEnter() {
    engine::LayerColor::onEnter();
    // A list that already has rows keeps its cells and scroll position when it enters the scene
    // again; an empty one asks its delegate anew each time.
    if (m_nNumberOfRows == 0) {
        m_pLayerPanel->setContentSize(contentSize());
        askRowCount();
        displayVisibleRows();
    }
}

void CCListView::onExit() {
    stopLongTouchPoll();
    engine::LayerColor::onExit();
}

// --- Geometry ---------------------------------------------------------------------------------

float CCListView::cellLeft(const CCListViewCell* cell) const {
    // Panel and cell positions add up in unscaled units and are then scaled, while the cell's size
    // was scaled in makeCell and is added as it is. With scale 2, panel y -10, cell y 30 and
    // height 80, the bottom is 40 and the top 120. The results compare directly with viewWidth and
    // viewHeight.
    return (m_pLayerPanel->position().x + cell->position().x) * m_fScale;
}
float CCListView::cellRight(const CCListViewCell* cell) const {
    return cellLeft(cell) + cell->contentSize().width;
}
float CCListView::cellBottom(const CCListViewCell* cell) const {
    return (m_pLayerPanel->position().y + cell->position().y) * m_fScale;
}
float CCListView::cellTop(const CCListViewCell* cell) const {
    return cellBottom(cell) + cell->contentSize().height;
}
float CCListView::cellLength(const CCListViewCell* cell) const {
    return horizontal() ? cell->contentSize().width : cell->contentSize().height;
}

engine::Rect CCListView::getViewRect() const {
    // The content size is divided by the scale because the node's own transform works in unscaled
    // units; isTouchInside and visit do the same.
    return nodeToWorldTransform().apply(
        engine::Rect(0, 0, contentSize().width / m_fScale, contentSize().height / m_fScale));
}

int CCListView::getSlideDir(const engine::Vec2& begin, const engine::Vec2& end) const {
    // A slide needs one percent of the window's height in both modes: with a height of 960, a move
    // of 9 points is none and one of 10 is a slide. Up means growing y, which brings later rows
    // into a vertical list.
    const float threshold = engine::Director::instance().winSize().height / 100;
    if (horizontal()) {
        const float dx = end.x - begin.x;
        if (dx >= threshold) return CCListViewSlideDirRight;
        if (dx <= -threshold) return CCListViewSlideDirLeft;
    } else {
        const float dy = end.y - begin.y;
        if (dy >= threshold) return CCListViewSlideDirUp;
        if (dy <= -threshold) return CCListViewSlideDirDown;
    }
    return CCListViewSlideDirNone;
}

bool CCListView::isTouchInside(const engine::Touch* touch) const {
    if (!touch) return false;
    const engine::Vec2 p = convertTouchToNodeSpace(touch);
    return engine::Rect(0, 0, contentSize().width / m_fScale, contentSize().height / m_fScale).containsPoint(p);
}

int CCListView::rowForTouch(const engine::Touch* touch) const {
    if (!touch) return -1;
    // The panel's children carry their row as tag, so the tag of the cell that is hit is the
    // answer; -1 means the touch lies between or beyond the rows.
    for (const engine::Node* child : m_pLayerPanel->children()) {
        if (!child->isVisible()) continue;
        const engine::Vec2 p = child->convertTouchToNodeSpace(touch);
        const engine::Rect box(0, 0, child->contentSize().width / m_fScale, child->contentSize().height / m_fScale);
        if (box.containsPoint(p)) return child->tag();
    }
    return -1;
}

bool CCListView::isMenuTouch(const engine::Touch* touch, const engine::Node* node) {
    if (!touch || !node) return false;
    // A menu item settles the question for its own branch, and its children are not searched;
    // other nodes pass the question down to theirs.
    if (dynamic_cast<const engine::MenuItem*>(node)) {
        // The view location with its y mirrored: the window point of the finger.
        const engine::Vec2 view = touch->locationInView();
        const engine::Vec2 point(view.x, engine::Director::instance().winSize().height - view.y);
        const engine::Vec2 local = node->convertToNodeSpace(point);
        return engine::Rect(engine::Vec2(), node->contentSize()).containsPoint(local);
    }
    for (const engine::Node* child : node->children()) {
        if (isMenuTouch(touch, child)) return true;
    }
    return false;
}

bool CCListView::isFullFill() const {
    // The view's length is cut to whole points, so a view of 480.7 counts as full at 480. The sum
    // runs over drawn rows alone, and with none drawn the answer is false.
    const int view = static_cast<int>(horizontal() ? viewWidth() : viewHeight());
    float sum = 0;
    for (unsigned i = 0; i < m_drawnCount; ++i) {
        if (const CCListViewCell* cell = cellAtRow(m_drawnFirst + i)) sum += cellLength(cell);
        if (sum >= static_cast<float>(view)) return true;
    }
    return false;
}

// --- Rows ---------------------------------------------------------------------------------------

void CCListView::askRowCount() {
    m_bRowsAsked = true;
    CCListViewDelegate* delegate = getDelegate();
    if (!delegate) {
        m_nNumberOfRows = 0;
        return;
    }
    _CCListViewProtrolData data;
    delegate->CCListView_numberOfCells(this, &data);
    // The delegate's count is capped at kMaxRows, the same bound cellAtRow checks before it turns
    // a row into a tag.
    m_nNumberOfRows = std::min(data.nNumberOfRows, kMaxRows);
}

CCListViewCell* CCListView::cellAtRow(unsigned row) const {
    // Row arithmetic is unsigned, so a number that wrapped below 0 arrives here as a huge one and
    // is turned away before the cast.
    if (row > kMaxRows) return nullptr;
    return dynamic_cast<CCListViewCell*>(m_pLayerPanel->childByTag(static_cast<int>(row)));
}

CCListViewCell* CCListView::makeCell(unsigned row) {
    CCListViewDelegate* delegate = getDelegate();
    if (!delegate || row >= m_nNumberOfRows) return nullptr;
    _CCListViewProtrolData data;
    data.nNumberOfRows = m_nNumberOfRows;
    data.nRow = row;
    delegate->CCListView_cellForRow(this, &data);
    CCListViewCell* cell = data.cell;
    if (!cell) return nullptr;
    ++m_nCellsCreated;
    engine::trace::emit("list_row_built", {{"row", static_cast<std::int64_t>(row)}});
    // The cell's size is read as unscaled length along the scroll axis; across it the cell takes
    // the view's full extent. With scale 2 an asked height of 50 becomes 100. The delegate must
    // set the size afresh on a cell it hands out again, or the length is multiplied once more.
    const engine::Size asked = cell->contentSize();
    if (horizontal()) {
        cell->setContentSize(engine::Size(asked.width * m_fScale, viewHeight()));
    } else {
        cell->setContentSize(engine::Size(viewWidth(), asked.height * m_fScale));
    }
    return cell;
}

void CCListView::addCell(CCListViewCell* cell, unsigned row) {
    // Row, tag and z order are one number here, which cellAtRow and rowForTouch rely on. A
    // selected row that was trimmed and built again gets its highlight back at this point.
    if (static_cast<int>(row) == m_nSelectedRow) cell->selected();
    m_pLayerPanel->addChild(cell, static_cast<int>(row), static_cast<int>(row));
}

void CCListView::displayVisibleRows() {
    if (m_nNumberOfRows == 0) {
        m_drawnCount = m_visibleCount = 0;
        m_visibleFirst = m_drawnFirst;
        return;
    }
    // After the list has shrunk, the remembered first row may lie past the end; it falls back to
    // the last row.
    if (m_drawnFirst >= m_nNumberOfRows) m_drawnFirst = m_nNumberOfRows - 1;
    const engine::Vec2 content = m_pLayerPanel->position();
    CCListViewCell* first = cellAtRow(m_drawnFirst);
    float edge, end;
    if (horizontal()) {
        edge = first ? first->position().x * m_fScale : -content.x * m_fScale;
        end = edge + viewWidth();
    } else {
        // Filling starts at the first drawn cell when it exists, else at the view's near edge seen
        // from the panel. With scale 1, a view 300 high and panel y 20, edge is 280 and end -20,
        // so rows of 100 land at 180, 80 and -20 and the loop stops after three.
        edge = first ? first->position().y * m_fScale + first->contentSize().height
                     : viewHeight() - content.y * m_fScale;
        end = edge - viewHeight();
    }
    CCListViewCell* lastPlaced = nullptr;
    unsigned row = m_drawnFirst;
    for (; row < m_nNumberOfRows && (horizontal() ? edge < end : edge > end); ++row) {
        CCListViewCell* cell = cellAtRow(row);
        if (!cell) {
            cell = makeCell(row);
            // A row without a cell takes no room, but it still counts in the drawn range, so other
            // code has to expect null from cellAtRow inside that range.
            if (!cell) continue;
            if (horizontal()) {
                cell->setPosition(edge / m_fScale, 0);
            } else {
                cell->setPosition(0, (edge - cell->contentSize().height) / m_fScale);
            }
            addCell(cell, row);
        }
        cell->setSeparatorStyle(m_nSeparatorStyle);
        lastPlaced = cell;
        if (horizontal()) {
            edge += cell->contentSize().width;
        } else {
            edge -= cell->contentSize().height;
        }
    }
    // The separator is set on each cell in the loop and taken off the last one afterwards, since
    // which row is last is known only now.
    if (lastPlaced) lastPlaced->setSeparatorStyle(CCListViewCellSeparatorStyleNone);
    m_drawnCount = row - m_drawnFirst;
    m_visibleFirst = m_drawnFirst;
    m_visibleCount = m_drawnCount;
}

CCListViewCell* CCListView::appendRowToFront(unsigned row) {
    if (CCListViewCell* existing = cellAtRow(row)) return existing;
    CCListViewCell* cell = makeCell(row);
    if (!cell) return nullptr;
    CCListViewCell* first = cellAtRow(m_drawnFirst);
    // With no first cell to lay it against, the new one is returned without being put on the panel
    // and the range stays as it was. Callers therefore check that the range really grew.
    if (!first) return cell;
    if (horizontal()) {
        cell->setPosition(first->position().x - cell->contentSize().width / m_fScale, 0);
    } else {
        // The new row's bottom meets the old first row's top; the panel does not move, so what is
        // on screen stays in place.
        cell->setPosition(0, first->position().y + first->contentSize().height / m_fScale);
    }
    cell->setSeparatorStyle(m_nSeparatorStyle);
    addCell(cell, row);
    if (row < m_drawnFirst) {
        // The row just before the range adds 1 to the count; an earlier one also takes the rows
        // between into the range, without cells.
        m_drawnCount += m_drawnFirst - row;
        m_drawnFirst = row;
    }
    return cell;
}

CCListViewCell* CCListView::appendRowToBack(unsigned row) {
    // Rows past the end are refused, so deleteCellsAtRow can ask for the next row without checking
    // whether there is one.
    if (row >= m_nNumberOfRows) return nullptr;
    if (CCListViewCell* existing = cellAtRow(row)) return existing;
    CCListViewCell* cell = makeCell(row);
    if (!cell) return nullptr;
    CCListViewCell* last = m_drawnCount > 0 ? cellAtRow(lastDrawnRow()) : nullptr;
    if (!last) return cell;
    if (horizontal()) {
        cell->setPosition(last->position().x + last->contentSize().width / m_fScale, 0);
    } else {
        cell->setPosition(0, last->position().y - cell->contentSize().height / m_fScale);
    }
    addCell(cell, row);
    if (row > lastDrawnRow()) {
        cell->setSeparatorStyle(CCListViewCellSeparatorStyleNone);
        // The former last row stops being the end of the list and gets its separator back.
        last->setSeparatorStyle(m_nSeparatorStyle);
        m_drawnCount = row - m_drawnFirst + 1;
    } else {
        cell->setSeparatorStyle(m_nSeparatorStyle);
    }
    return cell;
}

void CCListView::clearUnvisibleRows() {
    const engine::AffineTransform world = nodeToWorldTransform();
    const engine::Rect view = getViewRect();
    const engine::Vec2 content = m_pLayerPanel->position();
    auto box = [&](const CCListViewCell* cell) {
        return world.apply(engine::Rect(content.x + cell->position().x, content.y + cell->position().y,
                                        cell->contentSize().width / m_fScale,
                                        cell->contentSize().height / m_fScale));
    };
    auto before = [&](const engine::Rect& r) {
        // A row whose edge just touches the view's edge after rounding counts as outside, so
        // leftover fractions of a glide do not keep a hidden row alive.
        return horizontal() ? rounded(r.maxX()) <= rounded(view.minX()) : rounded(r.minY()) >= rounded(view.maxY());
    };
    auto after = [&](const engine::Rect& r) {
        return horizontal() ? rounded(r.minX()) >= rounded(view.maxX()) : rounded(r.maxY()) <= rounded(view.minY());
    };
    // Rows without a cell take no room: they go with the cells around them.
    while (m_drawnCount > 0) {
        CCListViewCell* cell = cellAtRow(m_drawnFirst);
        if (cell && !before(box(cell))) break;
        if (cell) m_pLayerPanel->removeChild(cell, true);
        ++m_drawnFirst;
        --m_drawnCount;
    }
    while (m_drawnCount > 0) {
        CCListViewCell* cell = cellAtRow(lastDrawnRow());
        if (cell && !after(box(cell))) break;
        if (cell) m_pLayerPanel->removeChild(cell, true);
        --m_drawnCount;
    }
    m_visibleFirst = m_drawnFirst;
    m_visibleCount = m_drawnCount;
}

void CCListView::reload(unsigned firstRow) {
    // A programmed scroll is brought to its end first, and its report goes out while the old rows
    // still exist. The panel keeps its position, and firstRow is then laid at the view's near
    // edge.
    stopActionImmediately();
    m_pLayerPanel->removeAllChildren(true);
    m_drawnFirst = m_visibleFirst = firstRow;
    m_drawnCount = m_visibleCount = 0;
    askRowCount();
    engine::trace::emit("list_reloaded", {{"rows", static_cast<std::int64_t>(m_nNumberOfRows)},
                                          {"first", static_cast<std::int64_t>(firstRow)}});
    displayVisibleRows();
}

void CCListView::highlight(int row, bool on) {
    if (row < 0) return;
    if (CCListViewCell* cell = cellAtRow(static_cast<unsigned>(row))) {
        if (on) {
            cell->selected();
        } else {
            cell->unselected();
        }
    }
}

void CCListView::selectCellAtRow(unsigned row) {
    // This only lights the cell up; m_nSelectedRow stays as it is, so the highlight is not
    // restored when the row is built again.
    highlight(static_cast<int>(std::min(row, kMaxRows)), true);
}

void CCListView::unselectCellAtRow(unsigned row) {
    highlight(static_cast<int>(std::min(row, kMaxRows)), false);
    if (static_cast<int>(row) == m_nSelectedRow) m_nSelectedRow = -1;
}

void CCListView::insertCellsAtRow(unsigned, unsigned) {
    m_pLayerPanel->pause();
    const bool wasEmpty = m_nNumberOfRows == 0;
    // The arguments are not used: the delegate is asked for the new count, and cells already drawn
    // stay with their numbers. Rows are built now only if the view still has room; otherwise
    // scrolling builds them when it reaches them.
    askRowCount();
    if (wasEmpty || !isFullFill()) displayVisibleRows();
    m_pLayerPanel->resume();
}

void CCListView::deleteCellsAtRow(unsigned row, unsigned count) {
    if (m_nNumberOfRows == 0) return;
    m_pLayerPanel->pause();
    // The delegate must have removed the rows from its own data before this call, because the new
    // count is asked here while row and count are checked against the old one. With 10 rows
    // before, row 8 and count 5 delete 2.
    const unsigned before = m_nNumberOfRows;
    askRowCount();
    if (row >= before) row = before - 1;
    count = std::min(count, before - row);
    // Each pass deletes at the same row number, since the following rows have moved down by one. A
    // row before the drawn range renumbers it, a row behind it changes nothing drawn, and a row
    // inside it is taken out and the gap closed.
    for (unsigned n = 0; n < count; ++n) {
        const bool drawn = m_drawnCount > 0 && row >= m_drawnFirst && row <= lastDrawnRow();
        if (!drawn) {
            if (m_drawnCount > 0 && row < m_drawnFirst) {
                // Going upwards keeps the tags unique: with 5 to 8 drawn, 5 becomes 4 first, and
                // each later row moves to a number just given up. Going downwards, two cells would
                // share a tag for a moment and cellAtRow could find the wrong one.
                for (unsigned r = m_drawnFirst; r <= lastDrawnRow(); ++r) {
                    if (CCListViewCell* cell = cellAtRow(r)) cell->setTag(static_cast<int>(r) - 1);
                }
                if (m_drawnFirst > 0) --m_drawnFirst;
            }
            continue;
        }
        CCListViewCell* gone = cellAtRow(row);
        // The length is brought back to unscaled units, because it is applied to cell positions
        // below.
        const float freed = gone ? cellLength(gone) / m_fScale : 0;
        if (gone) m_pLayerPanel->removeChild(gone, true);
        for (unsigned r = row + 1; r <= lastDrawnRow(); ++r) {
            CCListViewCell* cell = cellAtRow(r);
            if (!cell) continue;
            cell->setTag(static_cast<int>(r) - 1);
            // The z order follows the row number just as addCell sets it.
            m_pLayerPanel->reorderChild(cell, static_cast<int>(r) - 1);
            if (horizontal()) {
                cell->setPosition(cell->position().x - freed, 0);
            } else {
                cell->setPosition(0, cell->position().y + freed);
            }
        }
        --m_drawnCount;
        // One row is built behind the range for the one removed; appendRowToBack refuses it at the
        // end of the list.
        if (m_drawnCount > 0) appendRowToBack(lastDrawnRow() + 1);
    }
    m_visibleFirst = m_drawnFirst;
    m_visibleCount = m_drawnCount;
    m_pLayerPanel->resume();
}

// --- Motion -----------------------------------------------------------------------------------

void CCListView::stopActionImmediately() {
    // The actions go first so that a running move cannot call its finish as well. Only a
    // programmed scroll jumps to its destination and reports; a glide or spring stops where it is,
    // and its state is left for the caller to set.
    m_pLayerPanel->stopAllActions();
    if (m_nState == CCListViewStateScroll) {
        m_pLayerPanel->setPosition(m_ptScrollDestination);
        finishScroll();
    }
}

void CCListView::runContentMove(float distance, bool easeOut, void (CCListView::*finish)()) {
    // Distances arrive in scaled view units and the panel moves in unscaled ones: 90 at a scale of
    // 1.5 moves it by 60. The finish method runs as the second step of the sequence, so stopping
    // the panel's actions drops it too.
    const engine::Vec2 delta = horizontal() ? engine::Vec2(distance / m_fScale, 0) : engine::Vec2(0, distance / m_fScale);
    engine::ActionInterval* move = engine::MoveBy::create(m_fActionDuration, delta);
    engine::ActionInterval* eased = easeOut ? static_cast<engine::ActionInterval*>(engine::EaseOut::create(move, 3))
                                            : static_cast<engine::ActionInterval*>(engine::EaseInOut::create(move, 2));
    m_pLayerPanel->runAction(engine::Sequence::create({eased, engine::CallFunc::create(this, finish)}));
}

void CCListView::easeOutWithDistance(float d) {
    // Each step either builds the next row the glide reaches, or settles d; a row that yields no
    // cell ends the building there.
    for (unsigned guard = 0; guard <= m_nNumberOfRows; ++guard) {
        // d is positive for up and right, negative for down and left. Up and left run towards the
        // end of the list and build behind the last row; down and right run towards the start and
        // build before the first.
        if (m_nSlideDir == CCListViewSlideDirUp || m_nSlideDir == CCListViewSlideDirLeft) {
            if (m_drawnCount == 0) break;
            CCListViewCell* cell = cellAtRow(lastDrawnRow());
            if (!cell) break;
            const bool last = lastDrawnRow() + 1 >= m_nNumberOfRows;
            if (m_nSlideDir == CCListViewSlideDirUp) {
                if (!last) {
                    // gap is the way until the last built row's bottom meets the view's bottom.
                    // With bottom at -30 and d 50, gap is 30 and a row is built; if it is 40 high,
                    // gap is 70 and the glide becomes 70, so it ends on a row edge. The check for
                    // a different last cell keeps the loop from counting on a row that was not
                    // added.
                    const float gap = 0 - cellBottom(cell);
                    if (d > gap && appendRowToBack(lastDrawnRow() + 1) && cellAtRow(lastDrawnRow()) != cell) continue;
                    d = gap;
                } else {
                    // At the end of the list the glide takes half the time and may overshoot until
                    // a fifth of the last row is left at the view's top. With a view of 300, a row
                    // of 50 and its bottom at 0, the limit is 290; finishEaseOut then springs
                    // back.
                    m_fActionDuration /= 2;
                    const float limit = viewHeight() - cell->contentSize().height / 5 - cellBottom(cell);
                    if (d > limit) d = limit;
                }
            } else {
                if (!last) {
                    const float gap = viewWidth() - cellRight(cell);
                    if (d < gap && appendRowToBack(lastDrawnRow() + 1) && cellAtRow(lastDrawnRow()) != cell) continue;
                    d = gap;
                } else {
                    const float fifth = cell->contentSize().width / 5;
                    // A glide that would carry the last column too far leaves a fifth of it in
                    // view: with width 100, right edge at 300 and d -400, the edge would land at
                    // -100, beyond -20, so d becomes -280 and it stops at 20.
                    if (cellRight(cell) + d < -fifth) d = fifth - cellRight(cell);
                    // A glide too short to bring the last column in is lengthened until its right
                    // edge meets the view's: with the edge at 350, a view of 300 and d -10, d
                    // becomes -50.
                    if (cellRight(cell) + d > viewWidth()) d = viewWidth() - cellRight(cell);
                }
            }
        } else if (m_nSlideDir == CCListViewSlideDirDown || m_nSlideDir == CCListViewSlideDirRight) {
            if (m_drawnCount == 0) break;
            CCListViewCell* cell = cellAtRow(m_drawnFirst);
            if (!cell) break;
            const bool first = m_drawnFirst == 0;
            if (m_nSlideDir == CCListViewSlideDirDown) {
                if (!first) {
                    const float gap = viewHeight() - cellTop(cell);
                    if (d < gap && appendRowToFront(m_drawnFirst - 1) && cellAtRow(m_drawnFirst) != cell) continue;
                    d = gap;
                } else {
                    m_fActionDuration /= 2;
                    // The mirror of the upward case: row 0 may sink until a fifth of its height is
                    // left at the view's bottom. With its top at 300 and a height of 50, d is held
                    // at -290.
                    const float limit = cell->contentSize().height / 5 - cellTop(cell);
                    if (d < limit) d = limit;
                }
            } else {
                if (!first) {
                    const float gap = 0 - cellLeft(cell);
                    if (d > gap && appendRowToFront(m_drawnFirst - 1) && cellAtRow(m_drawnFirst) != cell) continue;
                    d = gap;
                } else {
                    const float fifth = cell->contentSize().width / 5;
                    if (cellLeft(cell) + d > viewWidth() + fifth) d = viewWidth() - fifth - cellLeft(cell);
                    // If the first column starts left of the view, the glide ends with it flush at
                    // the left edge, whatever distance the flick asked for.
                    if (cellLeft(cell) < 0) d = -cellLeft(cell);
                }
            }
        }
        break;
    }
    m_nState = CCListViewStateEaseOut;
    engine::trace::emit("list_glide", {{"distance", d}, {"duration", m_fActionDuration}});
    runContentMove(d, true, &CCListView::finishEaseOut);
}

void CCListView::finishEaseOut() {
    // The spring depends on what the glide left open. A full list moved towards its end springs
    // when the last row has come away from the far edge; otherwise row 0 is pulled back when it
    // has left the near edge or the rows do not fill the view. Rows 0 and last are looked up by
    // tag, so while they are not built there is no spring.
    const bool full = isFullFill();
    CCListViewCell* lastCell = m_nNumberOfRows > 0 ? cellAtRow(m_nNumberOfRows - 1) : nullptr;
    CCListViewCell* firstCell = cellAtRow(0);
    if (horizontal()) {
        if (m_nSlideDir == CCListViewSlideDirLeft && full) {
            if (lastCell && cellRight(lastCell) < viewWidth()) return fixLastRow();
        } else if (firstCell && (cellLeft(firstCell) > 0 || !full)) {
            return fixFirstRow();
        }
    } else {
        if (m_nSlideDir == CCListViewSlideDirUp && full) {
            if (lastCell && cellBottom(lastCell) > 0) return fixLastRow();
        } else if (firstCell && (cellTop(firstCell) < viewHeight() || !full)) {
            return fixFirstRow();
        }
    }
    finishFix();
}

void CCListView::fixFirstRow() {
    // The target is the first drawn row, not necessarily row 0, so a slow drag also comes to rest
    // on a row edge.
    CCListViewCell* cell = m_drawnCount > 0 ? cellAtRow(m_drawnFirst) : nullptr;
    if (!cell) return finishFix();
    const float move = horizontal() ? 0 - cellLeft(cell) : viewHeight() - cellTop(cell);
    m_nState = CCListViewStateFix;
    engine::trace::emit("list_spring", {{"to", "first"}, {"distance", move}});
    runContentMove(move, false, &CCListView::finishFix);
}

void CCListView::fixLastRow() {
    CCListViewCell* cell = m_drawnCount > 0 ? cellAtRow(lastDrawnRow()) : nullptr;
    if (!cell) return finishFix();
    const float move = horizontal() ? viewWidth() - cellRight(cell) : 0 - cellBottom(cell);
    m_nState = CCListViewStateFix;
    engine::trace::emit("list_spring", {{"to", "last"}, {"distance", move}});
    runContentMove(move, false, &CCListView::finishFix);
}

void CCListView::finishFix() {
    // State and direction are cleared before the delegate hears of it, so it may start a new
    // scroll from the report. The direction matters to the next touch: ccTouchBegan takes any
    // value but none as an interrupted glide. Trimming comes before the report because it settles
    // m_visibleFirst. A plain tap and a cancelled touch pass through here too, so the scroll
    // report also comes when nothing moved.
    m_nState = CCListViewStateWatting;
    m_nSlideDir = CCListViewSlideDirNone;
    clearUnvisibleRows();
    engine::trace::emit("list_rest", {{"first", static_cast<std::int64_t>(m_visibleFirst)},
                                      {"cells", static_cast<std::int64_t>(m_pLayerPanel->childCount())}});
    report(&CCListViewDelegate::CCListView_didScrollToRow, m_visibleFirst);
}

void CCListView::finishScroll() {
    finishFix();
}

void CCListView::scrollCellToBack(unsigned row, bool animated) {
    scrollCellTo(row, animated, true);
}

void CCListView::scrollCellToFront(unsigned row, bool animated) {
    scrollCellTo(row, animated, false);
}

void CCListView::scrollCellTo(unsigned row, bool animated, bool toBack) {
    // A list that does not fill its view has nowhere to scroll, so the call does nothing and the
    // delegate gets no report.
    if (m_nNumberOfRows == 0 || !isFullFill()) return;
    stopActionImmediately();
    row = std::min(row, m_nNumberOfRows - 1);
    const float view = horizontal() ? viewWidth() : viewHeight();

    // The rows that fill the view with the row at its far edge (toBack: the row and those before
    // it) or at its near edge (the row and those after it); near an end, rows of the other side
    // make up the rest and the target moves to the last of them.
    struct Built {
        unsigned row;
        CCListViewCell* cell;
        bool placed;
    };
    std::vector<Built> built;
    float sum = 0;
    unsigned target = row;
    auto take = [&](unsigned r) {
        if (CCListViewCell* cell = cellAtRow(r)) {
            built.push_back({r, cell, true});
        } else if (CCListViewCell* made = makeCell(r)) {
            // A cell made here has no parent yet; it joins the panel after the layout below, and
            // the placed flag tells the two kinds apart.
            built.push_back({r, made, false});
        } else {
            return false;
        }
        sum += cellLength(built.back().cell);
        return true;
    };
    bool ended = false;
    // The signed counter lets the walk run down to -1 and stop, which an unsigned one could not.
    for (long r = row; !ended && sum < view && r >= 0 && r < static_cast<long>(m_nNumberOfRows); r += toBack ? -1 : 1) {
        if (!take(static_cast<unsigned>(r))) ended = true;
    }
    for (long r = static_cast<long>(row) + (toBack ? 1 : -1);
         !ended && sum < view && r >= 0 && r < static_cast<long>(m_nNumberOfRows); r += toBack ? 1 : -1) {
        if (!take(static_cast<unsigned>(r))) break;
        // Near an end, the row that lines up with the view's edge is no longer the one asked for.
        // Scrolling row 2 of 10 to the back of a 300 view with rows of 60 takes 2, 1 and 0, then 3
        // and 4, and the target becomes 4, which puts row 0 at the top.
        target = static_cast<unsigned>(r);
    }
    if (built.empty()) return;
    // The rows were collected outwards from the asked one, but the placing below relies on
    // neighbours standing next to each other in row order.
    std::sort(built.begin(), built.end(), [](const Built& a, const Built& b) { return a.row < b.row; });
    const unsigned lo = built.front().row;
    const unsigned hi = built.back().row;

    // Lay them out edge to edge from a cell already on screen: one of them when there is one,
    // else the nearest visible cell on their side.
    std::size_t anchor = built.size();
    for (std::size_t i = 0; i < built.size(); ++i) {
        if (built[i].placed) {
            anchor = i;
            break;
        }
    }
    auto placeAfter = [&](CCListViewCell* cell, const CCListViewCell* previous) {
        if (horizontal()) {
            cell->setPosition(previous->position().x + previous->contentSize().width / m_fScale, 0);
        } else {
            cell->setPosition(0, previous->position().y - cell->contentSize().height / m_fScale);
        }
    };
    auto placeBefore = [&](CCListViewCell* cell, const CCListViewCell* next) {
        if (horizontal()) {
            cell->setPosition(next->position().x - cell->contentSize().width / m_fScale, 0);
        } else {
            cell->setPosition(0, next->position().y + next->contentSize().height / m_fScale);
        }
    };
    if (anchor == built.size()) {
        CCListViewCell* lastVisible = m_drawnCount > 0 ? cellAtRow(lastDrawnRow()) : nullptr;
        CCListViewCell* firstVisible = m_drawnCount > 0 ? cellAtRow(m_drawnFirst) : nullptr;
        // A distant target is laid directly against the drawn rows, without building those
        // between. With 0 to 4 drawn, row 50 goes right behind row 4, so the scroll stays short
        // however far apart the two are.
        if (lo > lastDrawnRow() && lastVisible) {
            placeAfter(built.front().cell, lastVisible);
        } else if (firstVisible) {
            placeBefore(built.back().cell, firstVisible);
            anchor = built.size() - 1;
        }
        if (anchor == built.size()) anchor = 0;
        built[anchor].placed = true;
    }
    // From the anchor the cells are placed outwards in both directions, so each one is laid
    // against a neighbour that already has its position.
    for (std::size_t i = anchor + 1; i < built.size(); ++i) {
        if (!built[i].placed) placeAfter(built[i].cell, built[i - 1].cell);
    }
    for (std::size_t i = anchor; i-- > 0;) {
        if (!built[i].placed) placeBefore(built[i].cell, built[i + 1].cell);
    }
    for (Built& b : built) {
        if (b.cell->parent()) continue;
        b.cell->setSeparatorStyle(m_nSeparatorStyle);
        addCell(b.cell, b.row);
    }
    // The range becomes the span of old and new rows. In the example of rows 0 to 4 and 50 to 54
    // it is 0 to 54 with no cells for 5 to 49, and clearUnvisibleRows drops that stretch once row
    // 4 is out of view.
    const unsigned drawnLast = m_drawnCount > 0 ? std::max(lastDrawnRow(), hi) : hi;
    m_drawnFirst = m_drawnCount > 0 ? std::min(m_drawnFirst, lo) : lo;
    m_drawnCount = drawnLast - m_drawnFirst + 1;
    if (CCListViewCell* lastCell = cellAtRow(drawnLast)) lastCell->setSeparatorStyle(CCListViewCellSeparatorStyleNone);

    CCListViewCell* cell = cellAtRow(target);
    if (!cell) return;
    float move;
    if (horizontal()) {
        move = toBack ? viewWidth() - cellRight(cell) : 0 - cellLeft(cell);
    } else {
        move = toBack ? 0 - cellBottom(cell) : viewHeight() - cellTop(cell);
    }
    // State and destination have to be set before the move starts: stopActionImmediately reads
    // both, which serves an interrupting touch and the jump without animation below.
    m_nState = CCListViewStateScroll;
    const engine::Vec2 delta = horizontal() ? engine::Vec2(move / m_fScale, 0) : engine::Vec2(0, move / m_fScale);
    m_ptScrollDestination = m_pLayerPanel->position() + delta;
    engine::trace::emit("list_scroll", {{"row", static_cast<std::int64_t>(target)}, {"animated", animated}});
    if (animated) {
        runContentMove(move, true, &CCListView::finishScroll);
    } else {
        stopActionImmediately();
    }
}

// --- Touches ----------------------------------------------------------------------------------

void CCListView::report(void (CCListViewDelegate::*operation)(CCListView*, _CCListViewProtrolData*), unsigned row) {
    CCListViewDelegate* delegate = getDelegate();
    if (!delegate) return;
    _CCListViewProtrolData data;
    data.nNumberOfRows = m_nNumberOfRows;
    data.nRow = row;
    engine::RefPtr<CCListView> keep(this);  // the delegate may remove the list
    (delegate->*operation)(this, &data);
}

void CCListView::startLongTouchPoll() {
    // The wait is measured from this moment by wall time; the schedule only sets how often it is
    // checked.
    m_bLongTouchFired = false;
    m_longTouchStart = engine::Clock::instance().wall();
    schedule(&CCListView::schedule_checkTouchLongDown, kLongTouchPoll);
}

void CCListView::stopLongTouchPoll() {
    unschedule(&CCListView::schedule_checkTouchLongDown);
}

bool CCListView::ccTouchBegan(engine::Touch* touch) {
    // A touch is claimed only on a visible row of an enabled list, and a second finger is refused
    // until the first touch has ended, since the tracking fields hold one touch.
    if (!touch || !isTouchInside(touch) || !isVisible() || !m_bEnabled || childCount() == 0 || m_bTouchInProgress)
        return false;
    const int row = rowForTouch(touch);
    if (row < 0) return false;
    m_ptTouchStart = m_ptTouchBegan = m_ptTouchCurrent = touch->location();
    m_ptContentStart = m_pLayerPanel->position();
    m_touchStartMicros = engine::Clock::instance().monotonicMicros();
    m_nTouchedRow = row;
    if (m_nState != CCListViewStateWatting) stopActionImmediately();
    m_nState = CCListViewStateTrackingTouch;
    if (m_nSlideDir == CCListViewSlideDirNone) {
        highlight(m_nTouchedRow, true);
    } else {
        // A glide was interrupted: this touch only stops it.
        m_nTouchedRow = -1;
    }
    m_bTouchInProgress = true;
    if (CCListViewDelegate* delegate = getDelegate()) {
        // The poll is started only for a touch on a row with a delegate to tell; a touch that
        // merely stops a glide cannot turn into a long touch.
        if (m_bLongTouch && m_nTouchedRow >= 0) startLongTouchPoll();
        engine::RefPtr<CCListView> keep(this);
        // This call carries no data, so the delegate has to expect null here, unlike in the calls
        // made through report.
        delegate->CCListView_didTouchBegan(this, nullptr);
    }
    return true;
}

void CCListView::schedule_checkTouchLongDown(float) {
    if (m_nTouchedRow < 0) {
        stopLongTouchPoll();
        m_bLongTouchFired = false;
        return;
    }
    if (elapsedMilliseconds(m_longTouchStart, engine::Clock::instance().wall()) <= m_nTouchDuration) return;
    // The poll is stopped before the report, so one touch gives one long touch at most. The fired
    // flag then makes ccTouchMoved and ccTouchEnded pass over the rest of the touch, and no click
    // follows.
    stopLongTouchPoll();
    CCListViewDelegate* delegate = getDelegate();
    if (!delegate) return;
    m_bLongTouchFired = true;
    engine::trace::emit("list_long_touch", {{"row", m_nTouchedRow}});
    engine::RefPtr<CCListView> keep(this);
    report(&CCListViewDelegate::CCListView_didLongTouch, static_cast<unsigned>(m_nTouchedRow));
    finishFix();
    m_bTouchInProgress = false;
}

void CCListView::ccTouchMoved(engine::Touch* touch) {
    if (!touch) return;
    if (m_bLongTouch) {
        const engine::Vec2 p = touch->location();
        // A finger that wanders beyond the slack in either direction gives up the long touch for
        // good, even if it comes back.
        if (std::fabs(p.x - m_ptTouchStart.x) > kLongTouchSlackX || std::fabs(p.y - m_ptTouchStart.y) > kLongTouchSlackY)
            stopLongTouchPoll();
        if (m_bLongTouchFired) return;
    }
    if (m_nState != CCListViewStateTrackingTouch || !isTouchInside(touch) || !m_bEnabled || !isFullFill()) return;
    m_ptTouchCurrent = touch->location();
    // The direction is taken from where the touch began, not from the last move, so a finger that
    // returns to within the threshold reads as no slide and the panel stays where it was last put.
    m_nSlideDir = getSlideDir(m_ptTouchBegan, m_ptTouchCurrent);
    if (horizontal()) {
        if (m_nSlideDir != CCListViewSlideDirNone) {
            // The position is worked out from the start of the touch each time, so rounding does
            // not add up over many small moves.
            m_pLayerPanel->setPosition(m_ptContentStart.x + (m_ptTouchCurrent.x - m_ptTouchBegan.x) / m_fScale,
                                       m_ptContentStart.y);
            if (m_nSlideDir == CCListViewSlideDirLeft) {
                CCListViewCell* last = cellAtRow(lastDrawnRow());
                // As soon as the last drawn column's right edge comes into view the next one is
                // attached, one for each move event.
                if (m_drawnCount > 0 && lastDrawnRow() + 1 < m_nNumberOfRows && last && cellRight(last) <= viewWidth())
                    appendRowToBack(lastDrawnRow() + 1);
            } else {
                CCListViewCell* first = cellAtRow(m_drawnFirst);
                if (m_drawnFirst > 0 && first && cellLeft(first) >= 0) appendRowToFront(m_drawnFirst - 1);
            }
        }
    } else if (m_nSlideDir != CCListViewSlideDirNone) {
        m_pLayerPanel->setPosition(m_ptContentStart.x,
                                   m_ptContentStart.y + (m_ptTouchCurrent.y - m_ptTouchBegan.y) / m_fScale);
        if (m_nSlideDir == CCListViewSlideDirUp) {
            CCListViewCell* last = cellAtRow(lastDrawnRow());
            if (m_drawnCount > 0 && lastDrawnRow() + 1 < m_nNumberOfRows && last && cellBottom(last) >= 0)
                appendRowToBack(lastDrawnRow() + 1);
        } else {
            CCListViewCell* first = cellAtRow(m_drawnFirst);
            if (m_drawnFirst > 0 && first && cellTop(first) <= viewHeight()) appendRowToFront(m_drawnFirst - 1);
        }
    }
    // Once it turns into a drag, the touched row loses its highlight; a row that was already
    // selected keeps it.
    if (m_nSlideDir != CCListViewSlideDirNone && m_nTouchedRow != m_nSelectedRow) highlight(m_nTouchedRow, false);
}

void CCListView::ccTouchEnded(engine::Touch* touch) {
    if (!touch) return;
    if (m_bLongTouch) {
        stopLongTouchPoll();
        if (m_bLongTouchFired) {
            m_bTouchInProgress = false;
            return;
        }
    }
    m_ptTouchEnd = touch->location();
    engine::RefPtr<CCListView> keep(this);  // a delegate may remove the list
    if (m_nState == CCListViewStateTrackingTouch && m_bEnabled) {
        m_fActionDuration = kActionDuration;
        const int direction = m_nSlideDir;  // the spring or glide below clears it
        // Time is counted in steps of 200 microseconds, so t below 300 means a touch shorter than
        // 60 ms. A touch of 40 ms gives t 200 and needs more than 20 points of travel to count as
        // a flick.
        const std::int64_t t = (engine::Clock::instance().monotonicMicros() - m_touchStartMicros) / 200;
        const bool alongX = m_nSlideDir == CCListViewSlideDirLeft || m_nSlideDir == CCListViewSlideDirRight ||
                            (m_nSlideDir == CCListViewSlideDirNone && horizontal());
        // The distance ends at the last move that was tracked, not at the release point, so a list
        // that does not fill its view gets 0 here.
        const float d = alongX ? m_ptTouchCurrent.x - m_ptTouchBegan.x : m_ptTouchCurrent.y - m_ptTouchBegan.y;
        // A flick of no measurable length glides whenever it went anywhere.
        const bool flick = t < 300 && (t <= 0 ? d != 0 : std::fabs(d / static_cast<float>(t)) > 0.1f);
        if (flick) {
            // A flick glides three times as far as the finger went, before the distance is
            // adjusted to row edges and list ends.
            easeOutWithDistance(d * 3);
        } else if (m_nSlideDir == CCListViewSlideDirLeft || m_nSlideDir == CCListViewSlideDirUp) {
            // Slower drags come to rest on the edge of the range they were heading for; a list
            // shorter than its view goes back to its first row.
            if (isFullFill()) {
                fixLastRow();
            } else {
                fixFirstRow();
            }
        } else if (m_nSlideDir == CCListViewSlideDirRight || m_nSlideDir == CCListViewSlideDirDown) {
            fixFirstRow();
        } else {
            finishFix();
        }

        const int row = rowForTouch(touch);
        const bool moved = direction != CCListViewSlideDirNone;
        if (row >= 0 && isTouchInside(touch)) {
            // A click needs the finger to lift from the row it began on without a slide. After an
            // interrupted glide m_nTouchedRow is -1, which no row equals, so that touch selects
            // nothing.
            if (row == m_nTouchedRow && !moved) {
                if (m_nSelectedRow >= 0 && m_nSelectedRow != row) highlight(m_nSelectedRow, false);
                m_nSelectedRow = row;
                // A touch on a menu item inside the row selects the row but is not reported as a
                // click, so one tap does not set off two actions.
                if (!isMenuTouch(touch, cellAtRow(static_cast<unsigned>(row)))) {
                    engine::trace::emit("list_click", {{"row", row}});
                    report(&CCListViewDelegate::CCListView_didClickCellAtRow, static_cast<unsigned>(row));
                }
            } else if (row == m_nTouchedRow) {
                if (row != m_nSelectedRow) highlight(row, false);
            } else {
                highlight(m_nTouchedRow, false);
            }
        } else {
            highlight(m_nTouchedRow, false);
            m_nTouchedRow = -1;
        }
    }
    m_bTouchInProgress = false;
}

void CCListView::ccTouchCancelled(engine::Touch*) {
    // A cancelled touch is no long touch either.
    stopLongTouchPoll();
    // The panel stays where the drag left it, without a spring, and the delegate gets the scroll
    // report.
    finishFix();
    m_bTouchInProgress = false;
}

// --- Drawing ----------------------------------------------------------------------------------

void CCListView::visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform) {
    if (!isVisible()) return;
    // The rectangle comes from the transform handed down by the parent, so the clipping matches
    // where the rows are drawn in this pass.
    const engine::Rect view = nodeToParentTransform().then(parentTransform).apply(
        engine::Rect(0, 0, contentSize().width / m_fScale, contentSize().height / m_fScale));
    // Inside an enclosing list the scissor is the overlap of both; a list wholly outside the
    // enclosing one keeps the enclosing scissor.
    if (renderer.isScissorEnabled() && !renderer.scissorRect().intersectsRect(view)) {
        renderer.pushScissor(renderer.scissorRect());
    } else {
        renderer.pushScissor(view);
    }
    engine::LayerColor::visit(renderer, parentTransform);
    // Both branches above push a scissor, so this one pop always has its partner; a new early
    // return between them would break the balance.
    renderer.popScissor();
}
