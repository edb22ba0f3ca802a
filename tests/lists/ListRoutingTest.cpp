// The list view widget in a layout and the layout manager's routing of its events: cells built
// from the template, taps and long touches as presses with row and column, choice marks, overlay
// masks, row counts, the page indicator and the entrance animation.

#include <string>
#include <vector>

#include "ListTestSupport.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "engine/Trace.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/ListItemPress.h"

using list_test::runFrames;
using list_test::touchDown;
using list_test::touchUp;

namespace {

// Records the presses that reach the screen and the cells it was asked to draw.
class Screen : public engine::Ref {
 public:
    // Tags and presses are stored separately: a sender that is not a MenuItem leaves both alone,
    // and an item without user data adds a tag but no press.
    void pressed(engine::Ref* sender) {
        auto* item = dynamic_cast<engine::MenuItem*>(sender);
        if (!item) return;
        tags.push_back(item->tag());
        // The cast from user data is unchecked, so an item wired to this handler must carry either
        // null or a ListItemPress. The press is copied, so a test can read it after the touch is
        // over.
        if (const auto* press = static_cast<const ListItemPress*>(item->userData())) presses.push_back(*press);
    }
    void draw(DefaultDialog* dialog, int row, int number) { drawn.push_back({dialog, row, number}); }

    struct Drawn {
        // Not owned: the pointer can be compared with a live cell's dialog, but must not be
        // followed once that cell has been dropped.
        DefaultDialog* dialog;
        int row;
        int number;
    };
    std::vector<int> tags;
    std::vector<ListItemPress> presses;
    std::vector<Drawn> drawn;
};

// One item dialog of a cell, with its hidden choice mark (and, for overlay cells, its mask).
std::string item(int n, int x, const std::string& mask = "") {
    // The number n ends up in the tag the tests search by: item 2 is found under 2000 and item 3
    // under 3000. The mark starts hidden, so a visible one proves that a tap switched it on.
    return "<DefaultDialog tag=\"DEFAULTDLG" + std::to_string(n) + "\" x=\"" + std::to_string(x) +
           "\" y=\"50\"><UnitSprite tag=\"SPRITE_CHOICE\" src=\"ZQ/Image/mark.png\" hide=\"1\"" +
           (mask.empty() ? std::string() : " mask=\"" + mask + "\"") + "/></DefaultDialog>";
}

// Fixture for a list inside a real layout. SetUp registers the pictures and starts the scene,
// build() creates the dialog tree with the Screen as both press and draw target, and the static
// helpers turn rows and columns into touches and look up marks in the drawn cells.
class ListRoutingTest : public ui_test::UiTest {
 protected:
    void SetUp() override {
        UiTest::SetUp();
        picture("ZQ/Image/frame.png", 640, 960);
        picture("ZQ/Image/zeropoint.png", 2, 2);
        picture("ZQ/Image/mark.png", 20, 20);
        picture("ZQ/Image/page.png", 20, 10);
        picture("ZQ/Image/page_on.png", 20, 10);
        picture("ZQ/Image/dark.png", 400, 200, 0, 0, 0);
        picture("ZQ/Image/light.png", 400, 200, 250, 250, 250);
        // The scene must be running before build(), because a list creates its cells on entering
        // the stage. That is why tests can inspect rows without running a frame first.
        engine::Director::instance().runWithScene(scene_.get());
        auto* screen = new Screen();
        screen->autorelease();
        // The pool's reference goes away at the next drain; this one keeps the Screen alive for
        // the callbacks that build() binds to it.
        screen_ = screen;
    }

    // A root dialog holding one list of the given attributes and cell template.
    BaseListView* build(const std::string& listAttributes, const std::string& cell) {
        // The attributes are pasted straight into the tag, so they must not repeat tag, src, x, y,
        // w or h. With a height of 500 and cells of 100, five rows are in view.
        document_ = parse("<ROOT><DefaultDialog tag=\"DEFAULTDLG_ROOT\" src=\"ZQ/Image/frame.png\">"
                          "<BaseListView tag=\"BASELISTVIEW1\" src=\"ZQ/Image/zeropoint.png\" x=\"20\" y=\"200\" "
                          "w=\"600\" h=\"500\" " + listAttributes + ">" + cell +
                          "</BaseListView></DefaultDialog></ROOT>");
        // Each call overwrites root_ and document_. A test that builds twice empties the scene
        // first, so that an earlier list does not stay on the stage beside the new one.
        root_ = manager().createDefaultDialog(scene_.get(), engine::MenuCallback(screen_.get(), &Screen::pressed),
                                              DrawListItemCallback(screen_.get(), &Screen::draw), document_.get());
        return manager().getListView1();
    }

    static std::string grid(const std::string& extra = "") {
        // A cell 600 wide with three columns of 200; the items sit at the column centres 100, 300
        // and 500.
        return "<DefaultDialog tag=\"LISTITEMDLG\" src=\"ZQ/Image/zeropoint.png\" pattern=\"2\" x=\"300\" y=\"50\" w=\"600\" "
               "h=\"100\" column=\"3\" " + extra + ">" + item(1, 100) + item(2, 300) + item(3, 500) +
               "</DefaultDialog>";
    }

    // A window point at a fraction across the list and the middle of a row.
    static engine::Vec2 at(const BaseListView* list, unsigned row, float across) {
        // The row must be drawn at the moment of the call, since the cell is used without a null
        // check.
        const CCListView* view = list->getListView();
        const CCListViewCell* cell = view->cellAtRow(row);
        // The content size already includes the layout scale and the world transform applies it
        // again, so it is divided out here to keep the box from being scaled twice.
        const engine::Rect box = cell->nodeToWorldTransform().apply(engine::Rect(
            0, 0, cell->contentSize().width / view->getScale(), cell->contentSize().height / view->getScale()));
        const engine::Rect viewBox = view->getViewRect();
        // The x comes from the view and not from the cell, so 1.0 lands exactly on the view's
        // right edge.
        return engine::Vec2(viewBox.minX() + viewBox.size.width * across, box.midY());
    }

    static void tap(const engine::Vec2& p) {
        // No frame runs between down and up, so the virtual clock stands still and a tap can never
        // grow into a long touch.
        touchDown(p.x, p.y);
        touchUp(p.x, p.y);
    }

    // Walks from cell to template dialog to item to mark and answers false as soon as one is
    // missing. False therefore also covers a row that is not drawn, not just a hidden mark.
    static bool markShown(const BaseListView* list, unsigned row, int itemTag, int base = LISTITEMDLG) {
        const CCListViewCell* cell = list->getListView()->cellAtRow(row);
        const engine::Node* dialog = cell ? cell->childByTag(base) : nullptr;
        const engine::Node* itemDialog = dialog ? dialog->childByTag(itemTag) : nullptr;
        const engine::Node* mark = itemDialog ? itemDialog->childByTag(294) : nullptr;
        return mark && mark->isVisible();
    }

    engine::RefPtr<Screen> screen_;
    // Not owned: the scene holds the dialog, so this is valid only while the dialog stays in the
    // tree.
    DefaultDialog* root_ = nullptr;
};

TEST_F(ListRoutingTest, cells_are_built_from_the_template_and_drawn_by_the_screen) {
    BaseListView* list = build("row=\"10\"", grid());
    ASSERT_NE(list, nullptr);
    CCListView* view = list->getListView();
    ASSERT_NE(view, nullptr);
    // The scrolling view hangs on the root dialog and not on the list widget, so removing the
    // widget does not remove the view through the tree.
    EXPECT_EQ(view->parent(), root_);
    EXPECT_EQ(view->getDrawnCount(), 5u);
    ASSERT_EQ(screen_->drawn.size(), 5u);
    for (unsigned row = 0; row < 5; ++row) {
        EXPECT_EQ(screen_->drawn[row].row, static_cast<int>(row));
        EXPECT_EQ(view->cellAtRow(row)->childByTag(LISTITEMDLG), screen_->drawn[row].dialog);
        EXPECT_NE(screen_->drawn[row].dialog->childByTag(2000), nullptr);
    }
    EXPECT_EQ(list->getColumns(), 3);
    EXPECT_FLOAT_EQ(view->getScale(), manager().getLayoutScale());
}

TEST_F(ListRoutingTest, a_tap_presses_row_times_columns_plus_column_and_the_right_edge_is_the_last) {
    BaseListView* list = build("row=\"10\"", grid());
    struct Case {
        unsigned row;
        float across;
        int tag;
        int column;
    };
    // The tag is 45000 + row * 3 + column. Row 2 at 0.5 gives column 1 and 45007. At 1.0 the plain
    // division would give column 3 and 45009, which belongs to row 3, so the column is held at 2
    // and the tag is 45008.
    const Case cases[] = {
        {2, 0.5f, 45007, 1}, {0, 0.1f, 45000, 0}, {4, 0.9f, 45014, 2}, {2, 1.0f, 45008, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row) + " at " + std::to_string(c.across));
        screen_->tags.clear();
        screen_->presses.clear();
        tap(at(list, c.row, c.across));
        ASSERT_EQ(screen_->tags, (std::vector<int>{c.tag}));
        ASSERT_EQ(screen_->presses.size(), 1u);
        EXPECT_EQ(screen_->presses[0].base, 45000);
        EXPECT_EQ(screen_->presses[0].row, static_cast<int>(c.row));
        EXPECT_EQ(screen_->presses[0].column, c.column);
        EXPECT_FALSE(screen_->presses[0].longTouch);
    }
}

TEST_F(ListRoutingTest, a_long_touch_reaches_the_same_handler_with_the_same_tag) {
    BaseListView* list = build("row=\"10\" longTouch=\"1\"", grid());
    EXPECT_EQ(list->getListView()->GetTouchDuration(), 500);  // no "touchDuration": 500 ms
    const engine::Vec2 p = at(list, 2, 0.5f);
    touchDown(p.x, p.y);
    // 40 frames are about 0.67 s. The duration is polled every 0.2 s, so 500 ms is first seen as
    // passed at 0.6 s, and 30 frames would be too few.
    runFrames(40);
    touchUp(p.x, p.y);
    // Exactly one tag: lifting the finger after the long touch adds no click of its own.
    ASSERT_EQ(screen_->tags, (std::vector<int>{45007}));
    EXPECT_TRUE(screen_->presses[0].longTouch);
}

TEST_F(ListRoutingTest, an_overlay_list_presses_from_46000) {
    BaseListView* list = build("row=\"10\" type=\"overlay\"",
                               "<DefaultDialog tag=\"LISTITEMDLG2\" src=\"ZQ/Image/zeropoint.png\" x=\"300\" y=\"50\" "
                               "w=\"600\" h=\"100\" column=\"3\"/>");
    tap(at(list, 2, 0.5f));
    // Same sum as for the plain list with another base: 46000 + 2 * 3 + 1.
    ASSERT_EQ(screen_->tags, (std::vector<int>{46007}));
    EXPECT_EQ(screen_->presses[0].base, 46000);
}

TEST_F(ListRoutingTest, an_overlay_cell_is_hit_where_a_layer_mask_is_dark) {
    struct Case {
        const char* first;
        const char* second;
        std::vector<int> tags;
    };
    // Layers are tried in order and the first dark one wins, so two dark masks give 45000 and not
    // 45001. In row 0 the tag is 45000 plus the layer's index. A mask whose picture cannot be
    // found counts as no hit.
    const Case cases[] = {
        {"ZQ/Image/light.png", "ZQ/Image/light.png", {}},
        {"ZQ/Image/light.png", "ZQ/Image/dark.png", {45001}},
        {"ZQ/Image/dark.png", "ZQ/Image/dark.png", {45000}},
        {"ZQ/Image/missing.png", "ZQ/Image/light.png", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " / " + c.second);
        // Takes the previous case's list off the stage, so that only the new one can answer the
        // tap.
        scene_->removeAllChildren();
        screen_->tags.clear();
        BaseListView* list = build("row=\"10\"", "<DefaultDialog tag=\"LISTITEMDLG\" type=\"overlay\" overlaycount=\"2\" "
                                                 "src=\"ZQ/Image/zeropoint.png\" pattern=\"2\" x=\"300\" y=\"50\" w=\"600\" h=\"100\">" +
                                                     item(1, 100, c.first) + item(2, 300, c.second) +
                                                     "</DefaultDialog>");
        tap(at(list, 0, 0.2f));
        EXPECT_EQ(screen_->tags, c.tags);
    }
}

TEST_F(ListRoutingTest, an_overlay_touch_outside_the_mask_picture_is_no_hit) {
    // The picture is dark all over, so only its 4 x 4 bounds can make the tap at 0.9 of the width
    // miss.
    picture("ZQ/Image/tiny_dark.png", 4, 4, 0, 0, 0);
    BaseListView* list = build("row=\"10\"", "<DefaultDialog tag=\"LISTITEMDLG\" type=\"overlay\" "
                                             "src=\"ZQ/Image/zeropoint.png\" pattern=\"2\" x=\"300\" y=\"50\" w=\"600\" h=\"100\">" +
                                                 item(1, 100, "ZQ/Image/tiny_dark.png") + "</DefaultDialog>");
    tap(at(list, 0, 0.9f));
    EXPECT_TRUE(screen_->tags.empty());
}

TEST_F(ListRoutingTest, single_choice_keeps_one_mark_and_a_second_tap_clears_it) {
    BaseListView* list = build("row=\"10\" choice=\"single\"", grid());
    tap(at(list, 0, 0.5f));  // row 0, column 1
    // Columns count from 0 but item tags from 1000, so the mark of column 1 is found under 2000.
    EXPECT_TRUE(markShown(list, 0, 2000));
    tap(at(list, 3, 0.1f));  // row 3, column 0
    EXPECT_FALSE(markShown(list, 0, 2000));
    EXPECT_TRUE(markShown(list, 3, 1000));
    tap(at(list, 3, 0.1f));
    EXPECT_FALSE(markShown(list, 3, 1000));
    // The tap that clears a mark is still reported: row 3, column 0 gives 45000 + 3 * 3 twice.
    EXPECT_EQ(screen_->tags, (std::vector<int>{45001, 45009, 45009}));
}

TEST_F(ListRoutingTest, multiple_choice_keeps_every_mark_and_leaves_rows_above_alone) {
    BaseListView* list = build("row=\"10\" choice=\"multiple\"", grid());
    tap(at(list, 1, 0.5f));
    tap(at(list, 3, 0.9f));
    EXPECT_TRUE(markShown(list, 1, 2000));
    EXPECT_TRUE(markShown(list, 3, 3000));
    // Row 3 was marked after row 1, and clearing row 1 must leave it marked: a tap toggles its own
    // item only.
    tap(at(list, 1, 0.5f));
    EXPECT_FALSE(markShown(list, 1, 2000));
    EXPECT_TRUE(markShown(list, 3, 3000));
}

TEST_F(ListRoutingTest, the_template_column_is_at_least_one_and_rows_are_never_negative) {
    BaseListView* list = build("row=\"-4\"", "<DefaultDialog tag=\"LISTITEMDLG\" w=\"600\" h=\"100\" column=\"0\"/>");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getColumns(), 1);
    EXPECT_EQ(list->getListView()->getNumberOfRows(), 0u);
    EXPECT_EQ(list->getListView()->getContentLayer()->childCount(), 0u);
    // A fixed point inside the list, because at() needs a drawn cell and this list has none.
    tap(engine::Vec2(540, 800));
    EXPECT_TRUE(screen_->tags.empty());
}

TEST_F(ListRoutingTest, a_touch_beside_the_list_presses_nothing_and_claims_nothing) {
    BaseListView* list = build("row=\"10\"", grid());
    const engine::Rect view = list->getListView()->getViewRect();
    for (const engine::Vec2& p : {engine::Vec2(view.minX() - 5, view.midY()), engine::Vec2(view.maxX() + 5, view.midY()),
                                  engine::Vec2(view.midX(), view.minY() - 5)}) {
        tap(p);
        EXPECT_EQ(list->getListView()->getState(), CCListViewStateWatting);
    }
    EXPECT_TRUE(screen_->tags.empty());
}

TEST_F(ListRoutingTest, a_list_tagged_otherwise_builds_nothing) {
    document_ = parse("<ROOT><DefaultDialog tag=\"DEFAULTDLG_ROOT\"><BaseListView tag=\"DEFAULTDLG5\" "
                      "src=\"ZQ/Image/zeropoint.png\" w=\"600\" h=\"500\" row=\"3\">" + grid() +
                      "</BaseListView></DefaultDialog></ROOT>");
    // The empty callbacks do no harm here, since no cell is built that could draw or press. The
    // root dialog itself is still created.
    root_ = manager().createDefaultDialog(scene_.get(), engine::MenuCallback(), DrawListItemCallback(), document_.get());
    ASSERT_NE(root_, nullptr);
    EXPECT_EQ(root_->childCount(), 0u);
    EXPECT_EQ(manager().getListView1(), nullptr);
}

TEST_F(ListRoutingTest, the_remembered_row_count_serves_one_creation_and_can_change_a_live_list) {
    manager().setListItemRowNumofListview1(7);
    BaseListView* list = build("", grid());
    EXPECT_EQ(list->getListView()->getNumberOfRows(), 7u);
    // Forgotten once used: the next list without "row" starts empty.
    scene_->removeAllChildren();
    list = build("", grid());
    EXPECT_EQ(list->getListView()->getNumberOfRows(), 0u);
    manager().setListItemRowNumofListview1(12);
    list->redrawBaseListView();
    // No frame runs here, so the test makes the visit itself after asking for the redraw; the new
    // count is checked only after both calls.
    list->dovisit(BASELISTVIEW1, 0);
    EXPECT_EQ(list->getListView()->getNumberOfRows(), 12u);
    EXPECT_EQ(list->getListView()->getDrawnCount(), 5u);
}

TEST_F(ListRoutingTest, a_list_without_a_height_takes_what_remains_between_the_bars) {
    document_ = parse("<ROOT><DefaultDialog tag=\"DEFAULTDLG_ROOT\" src=\"ZQ/Image/frame.png\">"
                      "<BaseListView tag=\"BASELISTVIEW1\" src=\"ZQ/Image/zeropoint.png\" x=\"20\" y=\"100\" w=\"600\" "
                      "row=\"40\">" + grid() + "</BaseListView></DefaultDialog></ROOT>");
    manager().createDefaultDialog(scene_.get(), engine::MenuCallback(), DrawListItemCallback(), document_.get());
    BaseListView* list = manager().getListView1();
    ASSERT_NE(list, nullptr);
    // 1920 pixels less the 80 reserved, at the layout scale 1.6875.
    const float expected = (1920 - 80 * 1.6875f) / 1.6875f;
    // Dividing by the list's scale brings the height back to layout units: (1920 - 135) / 1.6875
    // is about 1057.8.
    EXPECT_NEAR(list->getListView()->contentSize().height / list->getListScale(), expected, 0.01);
}

TEST_F(ListRoutingTest, the_page_indicator_centres_under_the_list_and_follows_the_first_row) {
    // Each cell is as large as the list, so one row is one page and three rows need three
    // indicator pictures.
    BaseListView* list = build("row=\"3\" viewmode=\"0\" indicator=\"ZQ/Image/page.png:ZQ/Image/page_on.png\" "
                               "iGap=\"10\" iY=\"-20\"",
                               "<DefaultDialog tag=\"LISTITEMDLG\" w=\"600\" h=\"500\"/>");
    engine::Layer* indicator = list->getIndicatorLayer();
    ASSERT_NE(indicator, nullptr);
    ASSERT_EQ(indicator->childCount(), 3u);
    EXPECT_EQ(list->getCurrentPage(), 1);
    // Pictures 20 wide with gaps of 10: a row 80 wide centred under the 600-wide list.
    EXPECT_FLOAT_EQ(indicator->position().x, list->position().x + (600 - 80) / 2.0f);
    // Indicator tags start at 1, so tag 3 is the third picture. Its left edge is at 2 * (20 + 10)
    // = 60 and its position is its centre, 10 further on.
    EXPECT_FLOAT_EQ(indicator->childByTag(3)->position().x, 60 + 10);
    EXPECT_EQ(indicator->parent(), root_);
    // Rebuilt, not added to.
    list->redrawBaseListView();
    list->dovisit(BASELISTVIEW1, 0);
    EXPECT_EQ(indicator->childCount(), 3u);

    list->getListView()->scrollCellToBack(1, false);
    // The page is the first visible row plus one. The scroll is not animated, so it can be read at
    // once.
    EXPECT_EQ(list->getCurrentPage(), 2);
}

TEST_F(ListRoutingTest, new_cells_slide_in_until_the_list_first_rests) {
    BaseListView* list = build("row=\"10\" action=\"1\"", grid());
    CCListViewCell* row0 = list->getListView()->cellAtRow(0);
    CCListViewCell* row3 = list->getListView()->cellAtRow(3);
    // Read before any frame runs, while the cells still stand at their resting place; after the
    // first frame they are displaced.
    const float x0 = row0->position().x;
    runFrames(1);
    EXPECT_FALSE(row0->isVisible());
    // Row 0 starts 400 to the right and row 3 starts 400 to the left, and both must end at the
    // same x.
    EXPECT_FLOAT_EQ(row0->position().x, x0 + 400);
    EXPECT_FLOAT_EQ(row3->position().x, x0 - 400);
    runFrames(60);
    EXPECT_TRUE(row0->isVisible());
    EXPECT_FLOAT_EQ(row0->position().x, x0);
    EXPECT_FLOAT_EQ(row3->position().x, x0);

    // Row 9 is still out of view after this scroll, which shows rows 2 to 6. The next scroll
    // therefore creates it after the animation was switched off.
    list->getListView()->scrollCellToBack(6, false);  // the first rest switches it off
    list->getListView()->scrollCellToBack(9, false);
    ASSERT_NE(list->getListView()->cellAtRow(9), nullptr);
    EXPECT_EQ(list->getListView()->cellAtRow(9)->runningActionCount(), 0u);
}

TEST_F(ListRoutingTest, moved_select_reports_the_rest_row_instead_of_clicks) {
    BaseListView* list = build("row=\"10\"", grid());
    list->setMovedSelect(true);
    // Drops the draws recorded while the list was built, so that what follows comes from the tap
    // alone.
    screen_->drawn.clear();
    tap(at(list, 2, 0.5f));
    EXPECT_TRUE(screen_->tags.empty());
    // The rest after the tap redraws the first visible row with number -1.
    ASSERT_FALSE(screen_->drawn.empty());
    // The tap was on row 2, but the list did not move, so the first visible row is still 0.
    EXPECT_EQ(screen_->drawn.back().row, 0);
    EXPECT_EQ(screen_->drawn.back().number, -1);
    EXPECT_FALSE(list->getIsListViewStateWatting() == false);
}

TEST_F(ListRoutingTest, a_list_widget_that_goes_away_takes_its_list_with_it) {
    BaseListView* list = build("row=\"10\"", grid());
    // Keeps the view alive past the widget, so that its parent can still be read below.
    engine::RefPtr<CCListView> view(list->getListView());
    ASSERT_EQ(view->parent(), root_);
    root_->removeChild(list, true);
    // Releases what the pool still holds, so the widget is really gone before the checks; list
    // must not be used from here on.
    engine::AutoreleasePool::current().drain();
    EXPECT_EQ(view->parent(), nullptr);
    EXPECT_EQ(manager().getListView1(), nullptr);
}

}  // namespace
