/*
 * Redraws the current layout's first list view with a new row count and finds the content node of
 * a row already drawn.
 */
#include "game/zq/ui/kit/ListRows.h"

#include "engine/Node.h"
#include "manager/LayoutManager.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/cclistview/CCListView.h"
#include "uicontrol/cclistview/CCListViewCell.h"

namespace screenkit {

void reloadListView1(int rows) {
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->setListItemRowNumofListview1(rows);
    if (BaseListView* list = layouts->getListView1()) {
        list->resetBaseListView();
        list->dovisit(list->tag(), 0);
        list->setClickEnable(false);
    }
}

engine::Node* listRowContent(BaseListView* list, int row) {
    CCListView* view = list ? list->getListView() : nullptr;
    // The sign is tested before the cast, since -1 as unsigned would become a huge row number. A
    // null list, view or cell falls through to null.
    CCListViewCell* cell = view && row >= 0 ? view->cellAtRow(static_cast<unsigned>(row)) : nullptr;
    return cell ? cell->childByTag(LISTITEMDLG) : nullptr;
}

}  // namespace screenkit
