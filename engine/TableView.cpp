/*
 * Fills a scrolling container with cells for the rows that meet the view. Row sizes add up to
 * edges in positions_, and showCells() searches those edges for the rows under the current scroll
 * offset, recycles the cells outside that range and has updateCellAtIndex() fetch the missing
 * ones. used_ and indices_ describe the same shown cells and have to change together. After a
 * change of rows the order is count_, positions_, content size, then showCells(), since the later
 * steps read the earlier ones.
 */
#include "engine/TableView.h"

#include <algorithm>

#include "engine/Touch.h"

namespace engine {

Size TableViewDataSource::cellSizeForTable(TableView*) {
    return Size();
}

// cellSize() asks this one, so a source with uniform rows needs to override only
// cellSizeForTable().
Size TableViewDataSource::tableCellSizeForIndex(TableView* table, unsigned) {
    return cellSizeForTable(table);
}

TableView::TableView() = default;
TableView::~TableView() = default;

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize, Node* container) {
    auto* table = new TableView();
    if (!table->init() || !table->initWithViewSize(viewSize, container)) {
        table->release();
        return nullptr;
    }
    // Only stores the source; count_ stays 0 until reloadData() or insertCellAtIndex() asks it for
    // rows.
    table->setDataSource(dataSource);
    table->autorelease();
    return table;
}

bool TableView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!ScrollView::initWithViewSize(viewSize, container)) return false;
    setDirection(ScrollViewDirection::Vertical);
    return true;
}

void TableView::setDataSource(TableViewDataSource* source) {
    dataSource_ = source;
    Ref* ref = dynamic_cast<Ref*>(source);
    // The flag tells a source that was never a Ref, whose raw pointer is used as it is, from a Ref
    // that has gone, for which dataSource() returns null.
    dataSourceIsRef_ = ref != nullptr;
    dataSourceRef_.reset(ref);
}

TableViewDataSource* TableView::dataSource() const {
    if (dataSourceIsRef_ && !dataSourceRef_) return nullptr;
    return dataSource_;
}

void TableView::setTableDelegate(TableViewDelegate* delegate) {
    tableDelegate_ = delegate;
    Ref* ref = dynamic_cast<Ref*>(delegate);
    tableDelegateIsRef_ = ref != nullptr;
    tableDelegateRef_.reset(ref);
    setDelegate(delegate);
}

TableViewDelegate* TableView::tableDelegate() const {
    if (tableDelegateIsRef_ && !tableDelegateRef_) return nullptr;
    return tableDelegate_;
}

void TableView::setVerticalFillOrder(TableViewVerticalFillOrder order) {
    if (fillOrder_ == order) return;
    fillOrder_ = order;
    // positions_ does not depend on the fill order but the cells' places do, so shown cells are
    // laid out again, which also returns the scroll to the start.
    if (!used_.empty()) reloadData();
}

Size TableView::cellSize(unsigned idx) {
    TableViewDataSource* source = dataSource();
    if (!source) return Size();
    Size s = source->tableCellSizeForIndex(this, idx);
    // Negative sizes become 0, and so does NaN because 0.0f is the first argument of max. This
    // keeps positions_ from decreasing, which the binary searches need.
    return Size(std::max(0.0f, s.width), std::max(0.0f, s.height));
}

void TableView::updateCellPositions() {
    // Row i spans positions_[i] to positions_[i + 1], and the last entry is the total length:
    // sizes 40, 60 and 30 give 0, 40, 100, 130.
    positions_.assign(static_cast<std::size_t>(count_) + 1, 0.0f);
    const bool vertical = direction() != ScrollViewDirection::Horizontal;
    for (unsigned i = 0; i < count_; ++i) {
        Size s = cellSize(i);
        positions_[i + 1] = positions_[i] + (vertical ? s.height : s.width);
    }
}

void TableView::updateContentSize() {
    const float length = positions_.empty() ? 0.0f : positions_.back();
    const bool vertical = direction() != ScrollViewDirection::Horizontal;
    ScrollView::setContentSize(vertical ? Size(viewSize().width, length) : Size(length, viewSize().height));
    // A fresh table shows its start: the left end, or the top of the column.
    setContentOffset(vertical ? Vec2(0, minContainerOffset().y) : Vec2());
}

Vec2 TableView::offsetFromIndex(unsigned idx) {
    if (idx >= count_) return Vec2();
    if (direction() == ScrollViewDirection::Horizontal) return Vec2(positions_[idx], 0);
    float y = positions_[idx];
    // Top-down rows are measured from the upper end of the content: with heights 40, 60 and 30,
    // row 1 sits at 130 - 40 - 60 = 30.
    if (fillOrder_ == TableViewVerticalFillOrder::TopDown)
        y = contentSize().height - y - cellSize(idx).height;
    return Vec2(0, y);
}

unsigned TableView::indexFromOffset(Vec2 offset) {
    if (count_ == 0) return 0;
    float along = offset.x;
    if (direction() != ScrollViewDirection::Horizontal) {
        along = offset.y;
        if (fillOrder_ == TableViewVerticalFillOrder::TopDown) along = contentSize().height - along;
    }
    // The last row whose start is at or before the offset.
    auto it = std::upper_bound(positions_.begin(), positions_.begin() + count_, along);
    // With edges 0, 40, 100, 130 an offset of 50 stops at entry 2, which gives row 1. An offset
    // before the first edge gives row 0.
    if (it == positions_.begin()) return 0;
    return static_cast<unsigned>(std::min<std::ptrdiff_t>(it - positions_.begin() - 1, count_ - 1));
}

void TableView::reloadData() {
    for (const RefPtr<TableViewCell>& cell : used_) {
        if (TableViewDelegate* d = tableDelegate()) d->tableCellWillRecycle(this, cell.get());
        freed_.push_back(cell);
        cell->reset();
        if (cell->parent() == container()) container()->removeChild(cell.get(), true);
    }
    used_.clear();
    indices_.clear();
    // A touch in progress forgets its cell, so its end reports no tap on a recycled one.
    touchedCell_.reset();
    TableViewDataSource* source = dataSource();
    count_ = source ? std::min(source->numberOfCellsInTableView(this), kMaxCells) : 0;
    updateCellPositions();
    updateContentSize();
    if (count_ > 0) showCells();
}

TableViewCell* TableView::dequeueCell() {
    if (freed_.empty()) return nullptr;
    // Takes the cell that has waited longest; this reference keeps it alive once the queue drops
    // its own.
    RefPtr<TableViewCell> cell = freed_.front();
    freed_.erase(freed_.begin());
    // The caller gets it as a new cell would come: autoreleased.
    cell->retain();
    cell->autorelease();
    return cell.get();
}

TableViewCell* TableView::cellAtIndex(unsigned idx) const {
    if (!indices_.count(idx)) return nullptr;
    for (const RefPtr<TableViewCell>& cell : used_) {
        if (cell->idx() == idx) return cell.get();
    }
    return nullptr;
}

void TableView::moveCellOutOfSight(TableViewCell* cell) {
    // used_ may hold the last reference, so this one keeps the cell alive until freed_ has its
    // own.
    RefPtr<TableViewCell> keep(cell);
    if (TableViewDelegate* d = tableDelegate()) d->tableCellWillRecycle(this, cell);
    // Has to come before reset(), which clears the index that names the entry in indices_.
    indices_.erase(cell->idx());
    used_.erase(std::remove_if(used_.begin(), used_.end(),
                               [cell](const RefPtr<TableViewCell>& c) { return c.get() == cell; }),
                used_.end());
    freed_.push_back(keep);
    cell->reset();
    if (cell->parent() == container()) container()->removeChild(cell, true);
}

void TableView::placeCell(TableViewCell* cell, unsigned idx) {
    cell->setIdx(idx);
    cell->setAnchorPoint(Vec2(0, 0));
    cell->setPosition(offsetFromIndex(idx));
    if (!cell->parent()) container()->addChild(cell);
    // A dequeued cell handed back is in use again, not in the queue.
    freed_.erase(std::remove_if(freed_.begin(), freed_.end(),
                                [cell](const RefPtr<TableViewCell>& c) { return c.get() == cell; }),
                 freed_.end());
    used_.emplace_back(cell);
    indices_.insert(idx);
}

void TableView::updateCellAtIndex(unsigned idx) {
    if (idx >= count_) return;
    TableViewDataSource* source = dataSource();
    if (!source) return;
    // The old cell joins the queue before the source is asked, so dequeueCell() can hand it back
    // for this row.
    if (TableViewCell* existing = cellAtIndex(idx)) moveCellOutOfSight(existing);
    TableViewCell* cell = source->tableCellAtIndex(this, idx);
    // A null row stays out of indices_, so the next showCells() that covers it asks again.
    if (!cell) return;
    placeCell(cell, idx);
}

void TableView::insertCellAtIndex(unsigned idx) {
    TableViewDataSource* source = dataSource();
    if (!source) return;
    const unsigned newCount = std::min(source->numberOfCellsInTableView(this), kMaxCells);
    // The source must already count the new row. With 10 rows, an index of 0 to 10 and a new count
    // of 11 are handled in place; anything else, including a table already at kMaxCells, reloads.
    if (idx > count_ || newCount != count_ + 1) {
        reloadData();
        return;
    }
    // Rows at and after idx move one place on.
    for (const RefPtr<TableViewCell>& cell : used_) {
        if (cell->idx() >= idx) cell->setIdx(cell->idx() + 1);
    }
    indices_.clear();
    for (const RefPtr<TableViewCell>& cell : used_) indices_.insert(cell->idx());
    count_ = newCount;
    updateCellPositions();
    // Sets the size alone, without the jump to the start that updateContentSize() makes.
    ScrollView::setContentSize(direction() != ScrollViewDirection::Horizontal
                                   ? Size(viewSize().width, positions_.back())
                                   : Size(positions_.back(), viewSize().height));
    // Top-down places depend on the content height, so rows before idx need a new position too.
    for (const RefPtr<TableViewCell>& cell : used_) cell->setPosition(offsetFromIndex(cell->idx()));
    // Places the new row even when it is out of view; showCells() then recycles it.
    updateCellAtIndex(idx);
    showCells();
}

void TableView::removeCellAtIndex(unsigned idx) {
    if (idx >= count_) return;
    TableViewDataSource* source = dataSource();
    if (!source) return;
    // The row's own cell leaves first, so the loop below only has to close the gap behind it.
    if (TableViewCell* cell = cellAtIndex(idx)) moveCellOutOfSight(cell);
    for (const RefPtr<TableViewCell>& cell : used_) {
        if (cell->idx() > idx) cell->setIdx(cell->idx() - 1);
    }
    indices_.clear();
    for (const RefPtr<TableViewCell>& cell : used_) indices_.insert(cell->idx());
    count_ = std::min(source->numberOfCellsInTableView(this), kMaxCells);
    updateCellPositions();
    ScrollView::setContentSize(direction() != ScrollViewDirection::Horizontal
                                   ? Size(viewSize().width, positions_.back())
                                   : Size(positions_.back(), viewSize().height));
    for (const RefPtr<TableViewCell>& cell : used_) cell->setPosition(offsetFromIndex(cell->idx()));
    showCells();
}

void TableView::didScroll() {
    // Scrolls that arrive before positions_ matches count_ are ignored; reloadData() calls
    // showCells() itself once both are set.
    if (!positions_.empty() && positions_.size() == static_cast<std::size_t>(count_) + 1) showCells();
}

void TableView::showCells() {
    // showing_ keeps a callback that scrolls the table from starting a second pass inside this
    // one.
    if (showing_ || !container() || count_ == 0) return;
    showing_ = true;
    const Vec2 offset = contentOffset();
    const float sx = container()->scaleX() != 0 ? container()->scaleX() : 1;
    const float sy = container()->scaleY() != 0 ? container()->scaleY() : 1;
    // The view's span along the table's axis, in the row coordinates of positions_.
    float lo, hi;
    if (direction() == ScrollViewDirection::Horizontal) {
        lo = -offset.x / sx;
        hi = lo + viewSize().width / sx;
    } else {
        // With content 130 high, a view of 50, scale 1 and offset -80, bottom is 80 and top 130,
        // so a top-down table gets lo 0 and hi 50.
        const float bottom = -offset.y / sy, top = bottom + viewSize().height / sy;
        if (fillOrder_ == TableViewVerticalFillOrder::TopDown) {
            lo = contentSize().height - top;
            hi = contentSize().height - bottom;
        } else {
            lo = bottom;
            hi = top;
        }
    }
    // First row ending after lo, last row starting before hi.
    auto firstIt = std::upper_bound(positions_.begin() + 1, positions_.end(), lo);
    // For edges 0, 40, 100, 130 with lo 0 and hi 50 this gives first 0 and last 1. A hi of 0 or
    // less makes last -1, hence the signed type.
    auto lastIt = std::lower_bound(positions_.begin(), positions_.begin() + count_, hi);
    const long first = static_cast<long>(firstIt - (positions_.begin() + 1));
    const long last = static_cast<long>(lastIt - positions_.begin()) - 1;
    // Gathered first, because moveCellOutOfSight() erases from used_ and would upset a loop over
    // it.
    std::vector<TableViewCell*> outOfSight;
    for (const RefPtr<TableViewCell>& cell : used_) {
        const long i = static_cast<long>(cell->idx());
        if (i < first || i > last) outOfSight.push_back(cell.get());
    }
    // Recycling comes before filling, so the source can reuse these cells for the rows that came
    // into view.
    for (TableViewCell* cell : outOfSight) moveCellOutOfSight(cell);
    for (long i = std::max(0L, first); i <= last && i < static_cast<long>(count_); ++i) {
        if (!indices_.count(static_cast<unsigned>(i))) updateCellAtIndex(static_cast<unsigned>(i));
    }
    showing_ = false;
}

bool TableView::ccTouchBegan(Touch* touch) {
    if (!ScrollView::ccTouchBegan(touch)) return false;
    touchedCell_.reset();
    if (count_ > 0 && container()) {
        const Vec2 point = container()->convertTouchToNodeSpace(touch);
        const Size content = contentSize();
        // indexFromOffset() clamps to the rows, so without this test a touch beyond the content
        // would land on the first or last one.
        if (point.x >= 0 && point.y >= 0 && point.x < content.width && point.y < content.height) {
            if (TableViewCell* cell = cellAtIndex(indexFromOffset(point))) {
                touchedCell_ = cell;
                if (TableViewDelegate* d = tableDelegate()) d->tableCellHighlight(this, cell);
            }
        }
    }
    return true;
}

void TableView::ccTouchMoved(Touch* touch) {
    ScrollView::ccTouchMoved(touch);
    // Asked after the base has handled the move. Dropping touchedCell_ means the unhighlight is
    // sent once and the end of the touch reports no tap.
    if (touchedCell_ && isTouchMoved()) {
        RefPtr<TableViewCell> cell = touchedCell_;
        touchedCell_.reset();
        if (TableViewDelegate* d = tableDelegate()) d->tableCellUnhighlight(this, cell.get());
    }
}

void TableView::ccTouchEnded(Touch* touch) {
    RefPtr<TableViewCell> cell = touchedCell_;
    // Cleared before the callbacks, so they see no touch in progress; the local reference keeps
    // the cell alive even if a callback reloads the table.
    touchedCell_.reset();
    if (cell && isVisible() && !isTouchMoved()) {
        if (TableViewDelegate* d = tableDelegate()) {
            d->tableCellUnhighlight(this, cell.get());
            d->tableCellTouched(this, cell.get());
        }
    }
    ScrollView::ccTouchEnded(touch);
}

void TableView::ccTouchCancelled(Touch* touch) {
    RefPtr<TableViewCell> cell = touchedCell_;
    touchedCell_.reset();
    // A cancelled touch takes the highlight back but reports no tap.
    if (cell) {
        if (TableViewDelegate* d = tableDelegate()) d->tableCellUnhighlight(this, cell.get());
    }
    ScrollView::ccTouchCancelled(touch);
}

}  // namespace engine
