#pragma once
// A scroll view whose content is a column (or row) of cells from a data source. Only the cells
// in view exist: scrolling takes the cells that left the view out of the container into a reuse
// queue, and asks the data source for the cells that came into view; the data source takes a
// queued cell with dequeueCell() before making a new one. reloadData() asks for everything
// again (count, sizes, the cells in view).
//
// Vertical tables fill top-down (index 0 at the top) or bottom-up (index 0 at the bottom, the
// default); horizontal ones run left to right. A tap (a touch that did not move) on a cell is
// reported to the delegate when the touch ends; ccTouchEnded is virtual, and touchedCell()
// says which cell a touch in progress began on (none once it moved or began between cells).
//
// The data source and the delegate are not owned; when they are engine objects they are held
// weakly, so one that is gone is never called. GL thread.

#include <memory>
#include <set>
#include <vector>

#include "engine/ScrollView.h"
#include "engine/TableViewCell.h"

namespace engine {

class TableView;

class TableViewDataSource {
 public:
    virtual ~TableViewDataSource() = default;
    // The size of every cell unless tableCellSizeForIndex says otherwise.
    virtual Size cellSizeForTable(TableView* table);
    virtual Size tableCellSizeForIndex(TableView* table, unsigned idx);
    // The cell for the row, from dequeueCell() or new (autoreleased); null leaves a gap.
    virtual TableViewCell* tableCellAtIndex(TableView* table, unsigned idx) = 0;
    virtual unsigned numberOfCellsInTableView(TableView* table) = 0;
};

class TableViewDelegate : public ScrollViewDelegate {
 public:
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
    virtual void tableCellHighlight(TableView*, TableViewCell*) {}
    virtual void tableCellUnhighlight(TableView*, TableViewCell*) {}
    virtual void tableCellWillRecycle(TableView*, TableViewCell*) {}
    void scrollViewDidScroll(ScrollView*) override {}
    void scrollViewDidZoom(ScrollView*) override {}
};

enum class TableViewVerticalFillOrder { TopDown, BottomUp };

class TableView : public ScrollView {
 public:
    // Rows beyond this are not shown, whatever the data source counts.
    static constexpr unsigned kMaxCells = 1000000;

    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize,
                             Node* container = nullptr);

    TableView();
    std::string className() const override { return "TableView"; }
    bool initWithViewSize(const Size& viewSize, Node* container = nullptr);

    void setDataSource(TableViewDataSource* source);
    TableViewDataSource* dataSource() const;
    void setTableDelegate(TableViewDelegate* delegate);
    TableViewDelegate* tableDelegate() const;

    void setVerticalFillOrder(TableViewVerticalFillOrder order);
    TableViewVerticalFillOrder verticalFillOrder() const { return fillOrder_; }

    // Re-reads count and sizes and rebuilds the cells in view (recycling the old ones).
    void reloadData();
    // A queued cell for reuse, or null.
    TableViewCell* dequeueCell();
    // The cell shown for the row, or null.
    TableViewCell* cellAtIndex(unsigned idx) const;
    void updateCellAtIndex(unsigned idx);
    void insertCellAtIndex(unsigned idx);
    void removeCellAtIndex(unsigned idx);

    // The cell the touch in progress began on (null after it moved).
    TableViewCell* touchedCell() const { return touchedCell_.get(); }
    // Cells in the container now and cells waiting in the reuse queue.
    std::size_t cellsInUse() const { return used_.size(); }
    std::size_t cellsQueued() const { return freed_.size(); }
    unsigned numberOfCells() const { return count_; }

    bool ccTouchBegan(Touch* touch) override;
    void ccTouchMoved(Touch* touch) override;
    void ccTouchEnded(Touch* touch) override;
    void ccTouchCancelled(Touch* touch) override;

 protected:
    ~TableView() override;
    void didScroll() override;

 private:
    Size cellSize(unsigned idx);
    void updateCellPositions();
    void updateContentSize();
    Vec2 offsetFromIndex(unsigned idx);
    // The row at a container-space offset along the table's axis (clamped to the rows).
    unsigned indexFromOffset(Vec2 offset);
    void moveCellOutOfSight(TableViewCell* cell);
    void placeCell(TableViewCell* cell, unsigned idx);
    void showCells();

    TableViewDataSource* dataSource_ = nullptr;
    WeakRef<Ref> dataSourceRef_;
    bool dataSourceIsRef_ = false;
    TableViewDelegate* tableDelegate_ = nullptr;
    WeakRef<Ref> tableDelegateRef_;
    bool tableDelegateIsRef_ = false;
    TableViewVerticalFillOrder fillOrder_ = TableViewVerticalFillOrder::BottomUp;
    unsigned count_ = 0;
    std::vector<float> positions_;  // count_ + 1 edges along the axis
    std::vector<RefPtr<TableViewCell>> used_;
    std::vector<RefPtr<TableViewCell>> freed_;
    std::set<unsigned> indices_;
    RefPtr<TableViewCell> touchedCell_;
    bool showing_ = false;
};

}  // namespace engine
