// The scrolling list on its own: rows built lazily, drags, flicks, spring-back, long touches,
// clicks, scrolling to a row and clipping, all on the virtual clock.

#include <string>
#include <vector>

#include "ListTestSupport.h"
#include "engine/Clock.h"
#include "engine/Image.h"
#include "engine/MenuItem.h"
#include "engine/Screenshot.h"
#include "engine/Trace.h"

using list_test::drag;
using list_test::RecordingDelegate;
using list_test::runFrames;
using list_test::touchDown;
using list_test::touchMove;
using list_test::touchUp;

namespace {

// A vertical list 600 x 500 at (100, 200): five rows of 100 in view, row 0 at the top
// (y 600 to 700), row 4 at the bottom (y 200 to 300).
class ScrollingListTest : public ui_test::UiTest {
 protected:
    void SetUp() override {
        UiTest::SetUp();
        engine::Director::instance().runWithScene(scene_.get());
        auto* delegate = new RecordingDelegate();
        delegate->autorelease();
        delegate_ = delegate;
    }

    CCListView* makeList(unsigned rows, CCListViewMode mode = CCListViewModeVertical) {
        delegate_->rows = rows;
        CCListView* list = CCListView::viewWithMode(mode, 1, -129);
        list->setContentSize(mode == CCListViewModeVertical ? engine::Size(600, 500) : engine::Size(500, 600));
        list->setDelegate(delegate_.get());
        list->setPosition(100, 200);
        scene_->addChild(list);
        return list;
    }

    // The row's rectangle in world points.
    static engine::Rect rowBox(const CCListView* list, unsigned row) {
        const CCListViewCell* cell = list->cellAtRow(row);
        if (!cell) return engine::Rect();
        return cell->nodeToWorldTransform().apply(engine::Rect(engine::Vec2(), cell->contentSize()));
    }

    engine::RefPtr<RecordingDelegate> delegate_;
};

TEST_F(ScrollingListTest, entering_the_stage_builds_only_the_rows_in_view) {
    CCListView* list = makeList(200);
    EXPECT_EQ(delegate_->built, (std::vector<unsigned>{0, 1, 2, 3, 4}));
    EXPECT_EQ(list->getDrawnCount(), 5u);
    EXPECT_FLOAT_EQ(rowBox(list, 0).maxY(), 700);
    EXPECT_FLOAT_EQ(rowBox(list, 4).minY(), 200);
    // Cells take the list's separator, all but the last one placed.
    EXPECT_EQ(list->cellAtRow(0)->getSeparatorStyle(), CCListViewCellSeparatorStyleSingleLine);
    EXPECT_EQ(list->cellAtRow(4)->getSeparatorStyle(), CCListViewCellSeparatorStyleNone);
}

TEST_F(ScrollingListTest, a_drag_adds_at_most_one_row_per_move_and_a_slow_one_springs) {
    CCListView* list = makeList(200);
    engine::trace::Capture trace;
    // 200 points up in 20 moves of 10, a third of a second: too slow to glide.
    touchDown(300, 250);
    std::size_t before = delegate_->built.size();
    for (int i = 1; i <= 20; ++i) {
        runFrames(1);
        touchMove(300, 250 + 10.0f * i);
        EXPECT_LE(delegate_->built.size(), before + 1) << "move " << i;
        before = delegate_->built.size();
    }
    touchUp(300, 450);
    EXPECT_EQ(delegate_->built, (std::vector<unsigned>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(trace.named("list_glide").empty());
    ASSERT_EQ(trace.named("list_spring").size(), 1u);
    EXPECT_EQ(list->getState(), CCListViewStateFix);
    EXPECT_TRUE(delegate_->clicks.empty());
    runFrames(30);
    EXPECT_EQ(list->getState(), CCListViewStateWatting);
    // At rest the rows out of view are gone and the first visible row is reported.
    EXPECT_EQ(list->getContentLayer()->childCount(), list->getVisibleCount());
    ASSERT_FALSE(delegate_->rests.empty());
    EXPECT_EQ(delegate_->rests.back(), list->getVisibleFirstRow());
    EXPECT_EQ(list->getVisibleFirstRow(), 3u);
    EXPECT_FLOAT_EQ(rowBox(list, 7).minY(), 200);
}

TEST_F(ScrollingListTest, a_quick_flick_glides_on_and_springs_back_at_the_end) {
    CCListView* list = makeList(8);
    engine::trace::Capture trace;
    drag(300, 250, 550, 3);  // 300 points in 3 frames: t = 250 ticks
    EXPECT_EQ(list->getState(), CCListViewStateEaseOut);
    ASSERT_EQ(trace.named("list_glide").size(), 1u);
    runFrames(60);
    EXPECT_EQ(list->getState(), CCListViewStateWatting);
    // The glide overran the last row, which sprang back flush with the view's bottom.
    const auto springs = trace.named("list_spring");
    ASSERT_EQ(springs.size(), 1u);
    EXPECT_EQ(springs[0].text("to"), "last");
    EXPECT_NEAR(rowBox(list, 7).minY(), 200, 0.01);
    EXPECT_EQ(list->getVisibleFirstRow(), 3u);
}

TEST_F(ScrollingListTest, flick_speed_and_length_decide_between_glide_and_spring) {
    struct Case {
        const char* name;
        float distance;
        int frames;
        bool glides;
    };
    const Case cases[] = {
        {"fast and far", 300, 3, true},
        {"fast but too long (t >= 300)", 300, 4, false},
        {"quick but short: |d / t| <= 0.1", 24, 3, false},
        {"quick and just fast enough", 30, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene_->removeAllChildren();
        delegate_->built.clear();
        CCListView* list = makeList(200);
        engine::trace::Capture trace;
        drag(300, 250, 250 + c.distance, c.frames);
        EXPECT_EQ(trace.named("list_glide").size(), c.glides ? 1u : 0u);
        runFrames(60);
        EXPECT_EQ(list->getState(), CCListViewStateWatting);
    }
}

TEST_F(ScrollingListTest, a_touch_during_a_glide_stops_it_without_highlight_or_click) {
    CCListView* list = makeList(200);
    drag(300, 250, 550, 3);
    runFrames(3);
    ASSERT_EQ(list->getState(), CCListViewStateEaseOut);
    touchDown(300, 450);
    const int row = list->getTouchedRow();
    EXPECT_EQ(row, -1);
    for (unsigned r = list->getDrawnFirstRow(); r < list->getDrawnFirstRow() + list->getDrawnCount(); ++r) {
        const CCListViewCell* cell = list->cellAtRow(r);
        if (cell) {
            EXPECT_FALSE(cell->isSelected()) << "row " << r;
        }
    }
    touchUp(300, 450);
    runFrames(30);
    EXPECT_TRUE(delegate_->clicks.empty());
    // The next tap is an ordinary click again.
    touchDown(300, 650);
    touchUp(300, 650);
    ASSERT_EQ(delegate_->clicks.size(), 1u);
    EXPECT_EQ(delegate_->clicks[0], list->getVisibleFirstRow());
}

TEST_F(ScrollingListTest, a_tap_clicks_its_row_unless_it_ends_on_a_menu_item_of_the_row) {
    CCListView* list = makeList(200);
    touchDown(300, 450);  // row 2 (y 400 to 500)
    touchUp(300, 450);
    EXPECT_EQ(delegate_->clicks, (std::vector<unsigned>{2}));
    EXPECT_EQ(list->getSelectedRow(), 2);

    engine::MenuItem* item = engine::MenuItem::create();
    item->setContentSize(engine::Size(100, 50));
    item->setPosition(0, 0);
    list->cellAtRow(3)->addChild(item);  // the lower-left 100 x 50 of row 3 (x 100..200, y 300..350)
    touchDown(150, 320);
    touchUp(150, 320);
    EXPECT_EQ(delegate_->clicks, (std::vector<unsigned>{2}));
    EXPECT_EQ(list->getSelectedRow(), 3);
}

TEST_F(ScrollingListTest, a_long_touch_fires_at_the_first_poll_past_the_duration) {
    CCListView* list = makeList(200);
    list->SetLongTouch(true);
    touchDown(300, 450);
    int frame = 0;
    while (delegate_->longTouches.empty() && frame < 120) {
        runFrames(1);
        ++frame;
    }
    ASSERT_EQ(delegate_->longTouches, (std::vector<unsigned>{2}));
    // Polls at 0.2, 0.4 and 0.6 s: the 0.5 s duration is passed at the third.
    EXPECT_GE(frame, 35);
    EXPECT_LE(frame, 37);
    touchUp(300, 450);
    EXPECT_TRUE(delegate_->clicks.empty());
}

TEST_F(ScrollingListTest, drifting_sideways_or_vertically_cancels_a_long_touch_by_its_own_slack) {
    struct Case {
        float dx, dy;
        bool fires;
    };
    const Case cases[] = {{0, 0, true}, {30, 0, true}, {41, 0, false}, {0, 9, true}, {0, 11, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("drift " + std::to_string(c.dx) + ", " + std::to_string(c.dy));
        scene_->removeAllChildren();
        delegate_->longTouches.clear();
        CCListView* list = makeList(200);
        list->SetLongTouch(true);
        touchDown(300, 450);
        runFrames(6);
        touchMove(300 + c.dx, 450 + c.dy);
        runFrames(54);
        EXPECT_EQ(delegate_->longTouches.size(), c.fires ? 1u : 0u);
        touchUp(300 + c.dx, 450 + c.dy);
        runFrames(30);
    }
}

TEST_F(ScrollingListTest, scrolling_to_a_row_clamps_and_brings_its_edge_flush) {
    CCListView* list = makeList(200);
    list->scrollCellToBack(204, false);  // past the last row: the last row
    EXPECT_EQ(list->getState(), CCListViewStateWatting);
    EXPECT_NEAR(rowBox(list, 199).minY(), 200, 0.01);
    EXPECT_EQ(list->getVisibleFirstRow(), 195u);
    EXPECT_EQ(list->getVisibleCount(), 5u);
    EXPECT_EQ(list->getContentLayer()->childCount(), 5u);

    list->scrollCellToFront(0, true);
    EXPECT_EQ(list->getState(), CCListViewStateScroll);
    runFrames(30);
    EXPECT_EQ(list->getState(), CCListViewStateWatting);
    EXPECT_NEAR(rowBox(list, 0).maxY(), 700, 0.01);
    EXPECT_EQ(list->getVisibleFirstRow(), 0u);

    // Near the end a row cannot reach the near edge: the list stops with its last row flush.
    list->scrollCellToFront(198, false);
    EXPECT_NEAR(rowBox(list, 199).minY(), 200, 0.01);
    EXPECT_EQ(list->getVisibleFirstRow(), 195u);
}

TEST_F(ScrollingListTest, a_list_whose_rows_do_not_fill_the_view_does_not_scroll) {
    CCListView* list = makeList(3);
    const engine::Vec2 start = list->getContentLayer()->position();
    engine::trace::Capture trace;
    drag(300, 450, 650, 3);
    EXPECT_EQ(list->getContentLayer()->position(), start);
    EXPECT_TRUE(trace.named("list_glide").empty());
    list->scrollCellToBack(2, false);
    EXPECT_EQ(list->getContentLayer()->position(), start);
}

TEST_F(ScrollingListTest, rows_without_a_cell_are_left_out_and_the_others_close_up) {
    delegate_->noCell = {1};
    CCListView* list = makeList(200);
    EXPECT_EQ(list->cellAtRow(1), nullptr);
    EXPECT_EQ(delegate_->built, (std::vector<unsigned>{0, 2, 3, 4, 5}));
    EXPECT_FLOAT_EQ(rowBox(list, 2).maxY(), rowBox(list, 0).minY());
    drag(300, 250, 550, 3);
    runFrames(60);
    EXPECT_EQ(list->getState(), CCListViewStateWatting);
}

TEST_F(ScrollingListTest, a_horizontal_list_runs_left_to_right_and_slides_left_to_later_rows) {
    delegate_->rowHeight = 100;  // the row's width in a horizontal list
    CCListView* list = makeList(50, CCListViewModeHorizontal);
    EXPECT_EQ(list->getDrawnCount(), 5u);
    EXPECT_FLOAT_EQ(rowBox(list, 0).minX(), 100);
    engine::trace::Capture trace;
    // Slide the finger left slowly by 150 points.
    touchDown(550, 400);
    for (int i = 1; i <= 15; ++i) {
        runFrames(1);
        touchMove(550 - 10.0f * i, 400);
    }
    touchUp(400, 400);
    runFrames(30);
    EXPECT_EQ(list->getState(), CCListViewStateWatting);
    EXPECT_NEAR(rowBox(list, list->getVisibleFirstRow() + list->getVisibleCount() - 1).maxX(), 600, 0.01);
    EXPECT_GT(list->getVisibleFirstRow(), 0u);
}

TEST_F(ScrollingListTest, rows_are_clipped_to_the_view_also_inside_another_list) {
    CCListView* list = makeList(200);
    list->getContentLayer()->setPosition(0, 50);  // row 0 reaches 50 points above the view
    engine::Image shot;
    ASSERT_TRUE(engine::Screenshot::compose(shot));
    auto red = [&](int x, int yGl) {
        const std::size_t at = (static_cast<std::size_t>(1920 - 1 - yGl) * shot.width() + x) * 4;
        return shot.pixels()[at];
    };
    EXPECT_EQ(red(300, 690), 40);  // inside the view: the row
    EXPECT_EQ(red(300, 720), 0);   // above it: clipped away

    // An inner list reaching outside the outer one is cut to the overlap.
    CCListView* inner = CCListView::viewWithMode(CCListViewModeVertical, 1, -130);
    inner->setContentSize(engine::Size(300, 800));
    inner->setDelegate(delegate_.get());
    inner->setPosition(50, -100);  // world 150..450 x 100..900
    list->addChild(inner, 5);
    ASSERT_TRUE(engine::Screenshot::compose(shot));
    EXPECT_EQ(red(300, 650), 40);
    EXPECT_EQ(red(300, 750), 0);  // inside the inner view, outside the outer one
    EXPECT_EQ(red(300, 150), 0);
}

TEST_F(ScrollingListTest, a_delegate_that_is_gone_is_never_called) {
    CCListView* list = makeList(200);
    list->retain();
    delegate_.reset();
    engine::AutoreleasePool::current().drain();
    touchDown(300, 450);
    touchUp(300, 450);
    list->reload(0);
    EXPECT_EQ(list->getNumberOfRows(), 0u);
    list->release();
}

}  // namespace
