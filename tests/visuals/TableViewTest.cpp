#include <gtest/gtest.h>

#include <set>

#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/Scene.h"
#include "engine/TableView.h"
#include "engine/Touch.h"
#include "engine/TouchDispatcher.h"

namespace {

using namespace engine;

// A data source of `count` rows 10 points high that counts the cells it makes.
class Rows : public TableViewDataSource, public TableViewDelegate {
 public:
    explicit Rows(unsigned count) : count_(count) {}
    Size cellSizeForTable(TableView*) override { return Size(100, 10); }
    TableViewCell* tableCellAtIndex(TableView* table, unsigned) override {
        TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            ++made;
        }
        cell->setContentSize(Size(100, 10));
        return cell;
    }
    unsigned numberOfCellsInTableView(TableView*) override { return count_; }
    void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->idx()); }

    unsigned count_;
    int made = 0;
    std::vector<unsigned> touched;
};

std::set<unsigned> shown(const TableView& table) {
    std::set<unsigned> rows;
    for (Node* child : table.container()->children()) rows.insert(static_cast<TableViewCell*>(child)->idx());
    return rows;
}

TEST(TableView, ThousandRowsMakeOnlyTheCellsInViewAndReuseThem) {
    Rows rows(1000);
    RefPtr<TableView> table = TableView::create(&rows, Size(100, 50));
    table->setVerticalFillOrder(TableViewVerticalFillOrder::TopDown);
    table->reloadData();
    EXPECT_EQ(table->numberOfCells(), 1000u);
    EXPECT_EQ(table->container()->contentSize().height, 10000);
    // Five rows fill the view; rows 0..4 show at the top.
    EXPECT_EQ(shown(*table), (std::set<unsigned>{0, 1, 2, 3, 4}));
    EXPECT_EQ(rows.made, 5);
    // Scroll through the whole table: cells leaving the view are reused for those entering.
    for (float down = 0; down <= 9950; down += 7) {
        table->setContentOffset(Vec2(0, table->minContainerOffset().y + down));
        ASSERT_LE(table->cellsInUse(), 6u);
    }
    EXPECT_LE(rows.made, 7);
    EXPECT_TRUE(shown(*table).count(999));
    // Row 0 sits at the top of the content in top-down order, at the bottom in bottom-up.
    table->setContentOffset(Vec2(0, table->minContainerOffset().y));
    TableViewCell* first = table->cellAtIndex(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->position().y, 9990);
    table->setVerticalFillOrder(TableViewVerticalFillOrder::BottomUp);
    table->setContentOffset(Vec2(0, 0));
    ASSERT_TRUE(table->cellAtIndex(0));
    EXPECT_EQ(table->cellAtIndex(0)->position().y, 0);
    EXPECT_FALSE(table->cellAtIndex(10));
}

TEST(TableView, ReloadAsksAgainAndEmptyOrShortTablesWork) {
    Rows rows(3);
    RefPtr<TableView> table = TableView::create(&rows, Size(100, 50));
    table->setVerticalFillOrder(TableViewVerticalFillOrder::TopDown);
    table->reloadData();
    EXPECT_EQ(shown(*table), (std::set<unsigned>{0, 1, 2}));
    // Content shorter than the view sits at the view's top.
    EXPECT_EQ(table->cellAtIndex(0)->convertToWorldSpace(Vec2()).y, 40);
    rows.count_ = 0;
    table->reloadData();
    EXPECT_EQ(table->cellsInUse(), 0u);
    EXPECT_EQ(table->cellsQueued(), 3u);
    rows.count_ = 2;
    const int before = rows.made;
    table->reloadData();
    EXPECT_EQ(shown(*table), (std::set<unsigned>{0, 1}));
    EXPECT_EQ(rows.made, before);  // queued cells were reused
}

// Puts the table in a running scene so that it takes touches from the dispatcher.
class TableTouches : public ::testing::Test {
 protected:
    void SetUp() override {
        Director& director = Director::instance();
        GLView::shared().setFrameSize(640, 960);
        director.setGLView(&GLView::shared());
        scene_ = Scene::create();
        director.runWithScene(scene_.get());
    }
    void TearDown() override { Director::instance().end(); }

    void touch(TouchPhase phase, float x, float y) {
        Director& director = Director::instance();
        Vec2 view = director.convertToUI(Vec2(x, y));
        std::vector<int> ids{1};
        std::vector<float> xs{view.x}, ys{view.y};
        TouchDispatcher& d = director.touchDispatcher();
        if (phase == TouchPhase::Began) d.touchesBegan(ids, xs, ys);
        if (phase == TouchPhase::Moved) d.touchesMoved(ids, xs, ys);
        if (phase == TouchPhase::Ended) d.touchesEnded(ids, xs, ys);
    }

    RefPtr<Scene> scene_;
};

// A table that records what its overridable touch-ended saw.
class RecordingTable : public TableView {
 public:
    static RecordingTable* create(TableViewDataSource* source, const Size& size) {
        auto* t = new RecordingTable();
        t->init();
        t->initWithViewSize(size);
        t->setDataSource(source);
        t->autorelease();
        return t;
    }
    void ccTouchEnded(Touch* touch) override {
        endedWithoutCell.push_back(touchedCell() == nullptr);
        TableView::ccTouchEnded(touch);
    }
    std::vector<bool> endedWithoutCell;
};

TEST_F(TableTouches, TapReportsTheCellAndADragDoesNot) {
    Rows rows(100);
    RecordingTable* table = RecordingTable::create(&rows, Size(100, 50));
    table->setTableDelegate(&rows);
    table->setVerticalFillOrder(TableViewVerticalFillOrder::TopDown);
    table->setPosition(0, 0);
    scene_->addChild(table);
    table->reloadData();
    // A tap 15 points below the top lands on row 1.
    touch(TouchPhase::Began, 50, 35);
    touch(TouchPhase::Ended, 50, 35);
    EXPECT_EQ(rows.touched, std::vector<unsigned>{1});
    // A drag of 30 points up scrolls three rows and reports no cell.
    touch(TouchPhase::Began, 50, 35);
    touch(TouchPhase::Moved, 50, 50);
    touch(TouchPhase::Moved, 50, 65);
    touch(TouchPhase::Ended, 50, 65);
    EXPECT_EQ(rows.touched, std::vector<unsigned>{1});
    EXPECT_EQ(table->endedWithoutCell, (std::vector<bool>{false, true}));
    EXPECT_NEAR(table->contentOffset().y - table->minContainerOffset().y, 30, 0.01);
    // A touch outside the view is not claimed.
    touch(TouchPhase::Began, 50, 80);
    touch(TouchPhase::Ended, 50, 80);
    EXPECT_EQ(table->endedWithoutCell.size(), 2u);
    // The touch priority moves the registration.
    table->setTouchPriority(-300);
    EXPECT_EQ(table->touchPriority(), -300);
    EXPECT_TRUE(Director::instance().touchDispatcher().isRegistered(table));
}

}  // namespace
