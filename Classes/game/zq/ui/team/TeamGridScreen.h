#pragma once
// The grid every card screen of the team section stands on (the inventories, the catalogues and
// the two sale screens): list view 40000 of entries four a row in the cells 1000..4000 of a row,
// a cell past the last entry hidden; a long touch on a cell opens the entry's card popup, a tap
// goes to updateRightDataView; the sort button (group 47000) opens the sort popup when the screen
// has one. The screen gives its entries, how a cell is drawn and its card popup. GL thread only.

#include <cstddef>
#include <string>

#include "manager/MiddleDialogArgs.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class TeamGridScreen : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr int kChosenMark = 294;

    void drawListItemCallback(DefaultDialog* row, int rowIndex, int number) override;
    // Draws entry index in cell.
    virtual void updateCellData(DefaultDialog* cell, int index) = 0;
    // A tap on entry index: a grid selects nothing, so the cell's chosen mark goes again.
    virtual void updateRightDataView(int index);
    // A long touch on entry index.
    virtual void ShowCardInfo(int index) = 0;
    void menuCallback(engine::Ref* sender) override;

 protected:
    // purgeRows: each drawn row purges the engine's caches (grids of character cards);
    // sortButton: the screen offers the card sort.
    TeamGridScreen(MiddleDialogArgs&& args, bool purgeRows, bool sortButton);

    virtual std::size_t entryCount() const = 0;
    // A press that is no cell and no sort: the screen's own buttons (the id of the press).
    virtual void onButton(int) {}

    // The list's row count for the entries (four a row).
    void setRows();
    // Draws the list again from its first row (after the entries changed).
    void reloadList();
    // Entry index's cell on screen (when its row is drawn); null otherwise.
    DefaultDialog* cellOf(int index) const;
    // Popups stand on the main menu's dialog, which covers the whole window.
    engine::Node* popupParent() {
        DefaultDialog* root = getMainMenuDialog();
        return root ? static_cast<engine::Node*>(root) : this;
    }

 private:
    bool m_bPurgeRows;
    bool m_bSortButton;
};
