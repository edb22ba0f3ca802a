// The card pickers' shared part: four cards a row, the two marks of a cell, what a press of the
// list is (a tap or a long touch on a card, or nothing), and the sort button's popup whose presses
// reach the card data's sort handler.

#include <string>
#include <vector>

#include "KitFixture.h"
#include "common/PopupTraceLines.h"
#include "engine/MenuItem.h"
#include "game/zq/ui/kit/CardPicker.h"
#include "manager/LayoutManager.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/ListItemPress.h"

namespace start_test {
namespace {

using screenkit::CardPicker;

using CardPickerTest = KitTest;

// Rows are rounded up: 4 cards fill one row, a fifth opens the second, and no cards need no row at
// all.
TEST_F(CardPickerTest, CardsFillRowsOfFour) {
    const std::pair<std::size_t, int> cases[] = {{0, 0}, {1, 1}, {4, 1}, {5, 2}, {8, 2}, {9, 3}};
    for (const auto& [cards, rows] : cases) EXPECT_EQ(CardPicker::rowsFor(cards), rows) << cards;
}

TEST_F(CardPickerTest, CellShowsTheMarkOfADeckCardAndOfAChosenCard) {
    engine::RefPtr<DefaultDialog> cell(engine::makeNode<DefaultDialog>(nullptr, nullptr, engine::MenuCallback()));
    engine::RefPtr<engine::Node> inDeck = engine::Node::create();
    engine::RefPtr<engine::Node> chosen = engine::Node::create();
    // markCell finds the marks by these tags among the cell's children, so the test's own
    // references serve only to read their visibility.
    cell->addChild(inDeck.get(), 0, CardPicker::kInDeckMark);
    cell->addChild(chosen.get(), 0, CardPicker::kChosenMark);
    // Going from {true, false} to {false, true} checks that a mark is also hidden again, not just
    // shown, when a cell is marked anew.
    const bool cases[][2] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& c : cases) {
        CardPicker::markCell(cell.get(), c[0], c[1]);
        EXPECT_EQ(inDeck->isVisible(), c[0]);
        EXPECT_EQ(chosen->isVisible(), c[1]);
    }
    engine::RefPtr<DefaultDialog> bare(engine::makeNode<DefaultDialog>(nullptr, nullptr, engine::MenuCallback()));
    CardPicker::markCell(bare.get(), true, true);  // a cell without marks: nothing happens
    CardPicker::markCell(nullptr, true, true);
}

TEST_F(CardPickerTest, ListPressIsATapOrALongTouchOnItsCardAndAnythingElseIsNone) {
    struct Case {
        const char* name;
        int tag;
        // Whether the item carries a ListItemPress as its user data; without one, base and
        // longTouch below play no part.
        bool record;
        int base;
        bool longTouch;
        CardPicker::Touch touch;
        int index;
    };
    // The index is the tag minus the record's base: 45006 - 45000 = 6. The tag's range alone does
    // not decide: 46234 with base 45000 is card 1234, while 46003 with base 46000 belongs to
    // another list and gives None. A tag in the right range without a record is None too.
    const Case cases[] = {
        {"a tap on the seventh card", 45006, true, 45000, false, CardPicker::Touch::Tap, 6},
        {"a long touch on the first card", 45000, true, 45000, true, CardPicker::Touch::LongTouch, 0},
        {"a card past the first thousand", 46234, true, 45000, false, CardPicker::Touch::Tap, 1234},
        {"a cell of the overlay list", 46003, true, 46000, false, CardPicker::Touch::None, -1},
        {"a button carrying a cell's tag", 45003, false, 0, false, CardPicker::Touch::None, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::RefPtr<engine::MenuItem> item(engine::MenuItem::create());
        item->setTag(c.tag);
        ListItemPress press;
        press.base = c.base;
        press.longTouch = c.longTouch;
        if (c.record) item->setUserData(&press);
        const CardPicker::Press seen = CardPicker::pressOf(item.get());
        // The item holds a bare pointer to press, which is destroyed before the item at the end of
        // the pass, so it is cleared first.
        item->setUserData(nullptr);
        EXPECT_EQ(seen.touch, c.touch);
        EXPECT_EQ(seen.index, c.index);
    }
    EXPECT_EQ(CardPicker::pressOf(nullptr).touch, CardPicker::Touch::None);
}

TEST_F(CardPickerTest, SortButtonOpensTheSortPopupWhosePressesReachTheSortHandler) {
    const std::string root = engine::FileSystem::instance().writableRoot();
    // A minimal layout with one button, the one pressed as 105 below; it has to be on disk before
    // openSortPopup loads it.
    testing_support::TempFolder::writeAll(
        root + CardPicker::kSortPopup,
        "<ROOT><PopupDialog tag=\"DEFAULTDLG1\" src=\"ZQ/Image/zeropoint.png\" x=\"320\" y=\"480\">"
        "<BaseButton tag=\"BUTTON_ACTION1\" src=\"ZQ/Image/zeropoint.png\" x=\"100\" y=\"50\"/>"
        "</PopupDialog></ROOT>");
    // Two tags count as a sort button. The node made by the lambda lives until the end of the full
    // expression, long enough for the check.
    for (const int tag : {47105, 47000})
        EXPECT_TRUE(CardPicker::isSortButton([&] {
            engine::RefPtr<engine::Node> node = engine::Node::create();
            node->setTag(tag);
            return node;
        }().get()));
    engine::RefPtr<engine::Node> other = engine::Node::create();
    // 45003 lies in the range of the card cells' tags, so it must not be taken for a sort button.
    other->setTag(45003);
    EXPECT_FALSE(CardPicker::isSortButton(other.get()));

    // Marks where the popup's own events begin, so that anything traced during set-up stays out of
    // the comparison.
    const std::size_t from = capture_->events().size();
    ASSERT_NE(CardPicker::openSortPopup(stage_.get()), nullptr);
    EXPECT_EQ(testing_support::popupTraceLines(capture_->events().begin() + static_cast<std::ptrdiff_t>(from),
                                               capture_->events().end()),
              std::vector<std::string>{"popup_opened ZQSortingPopup.xml floor 1"});
    // The press must reach the sort handler once, with the button's id passed on as the text
    // "105".
    pressPopup(105);
    const auto pressed = capture_->named("sort_popup_button");
    ASSERT_EQ(pressed.size(), 1u);
    EXPECT_EQ(pressed[0].text("id"), "105");
}

}  // namespace
}  // namespace start_test
