/*
 * Maps entry numbers onto a list of rows and columns, and sorts presses into long touches, taps,
 * the sort button and other buttons. A subclass supplies the number of entries and the drawing of
 * one cell; the row count comes from the first, and drawListItemCallback asks for the second.
 * After the entries change, reloadList has to run so that row count and cells follow.
 */
#include "game/zq/ui/team/TeamGridScreen.h"

#include "game/zq/GameContext.h"
#include "game/zq/ui/kit/CardPicker.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/cclistview/CCListView.h"
#include "uicontrol/cclistview/CCListViewCell.h"

using screenkit::CardPicker;

namespace {

constexpr int kCellStep = 1000;

}  // namespace

TeamGridScreen::TeamGridScreen(MiddleDialogArgs&& args, bool purgeRows, bool sortButton)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)),
      m_bPurgeRows(purgeRows),
      m_bSortButton(sortButton) {}

void TeamGridScreen::setRows() {
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(CardPicker::rowsFor(entryCount()));
}

void TeamGridScreen::reloadList() {
    // The row count goes first, so that the list is drawn again with the new number of rows.
    setRows();
    if (BaseListView* list = LayoutManager::getLayoutManager()->getListView1()) {
        list->resetBaseListView();
        list->dovisit(BASELISTVIEW1, 0);
    }
}

DefaultDialog* TeamGridScreen::cellOf(int index) const {
    BaseListView* list = LayoutManager::getLayoutManager()->getListView1();
    CCListView* view = list ? list->getListView() : nullptr;
    if (!view || index < 0) return nullptr;
    CCListViewCell* row = view->cellAtRow(static_cast<unsigned>(index / CardPicker::kColumns));
    engine::Node* cell = row ? row->childByTag(LISTITEMDLG) : nullptr;
    // With four columns, entry 6 is in row 6 / 4 = 1 and column 6 % 4 = 2, whose cell has tag 3 *
    // 1000 = 3000.
    return screenkit::child<DefaultDialog>(cell, (index % CardPicker::kColumns + 1) * kCellStep);
}

void TeamGridScreen::drawListItemCallback(DefaultDialog* row, int rowIndex, int) {
    if (m_bPurgeRows)
        if (GameContext* context = GameContext::getCtx()) context->purgeCachedData(rowIndex);
    if (!row || rowIndex < 0) return;
    const std::size_t entries = entryCount();
    for (int column = 0; column < CardPicker::kColumns; ++column) {
        auto* cell = screenkit::child<DefaultDialog>(row, (column + 1) * kCellStep);
        if (!cell) continue;
        const std::size_t index = static_cast<std::size_t>(rowIndex) * CardPicker::kColumns + static_cast<std::size_t>(column);
        // Visibility is set both ways, so a cell hidden by an earlier draw comes back when it has
        // an entry. With 10 entries, row 2 shows 8 and 9 and hides the cells of 10 and 11.
        cell->setVisible(index < entries);
        if (index < entries) updateCellData(cell, static_cast<int>(index));
    }
}

void TeamGridScreen::updateRightDataView(int index) {
    screenkit::showChild(cellOf(index), kChosenMark, false);
}

void TeamGridScreen::menuCallback(engine::Ref* sender) {
    const CardPicker::Press press = CardPicker::pressOf(sender);
    if (press.touch == CardPicker::Touch::LongTouch) {
        ShowCardInfo(press.index);
        return;
    }
    if (press.touch == CardPicker::Touch::Tap) {
        updateRightDataView(press.index);
        return;
    }
    if (CardPicker::isSortButton(sender)) {
        // The press ends here even on a screen without the sort, so onButton does not receive it.
        if (m_bSortButton) CardPicker::openSortPopup(popupParent());
        return;
    }
    onButton(screenkit::actionOf(sender));
}
