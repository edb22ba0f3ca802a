/*
 * The data source is set before the first reload so that there are rows to lay out, and the
 * touched cell is checked before the base class ends the touch.
 */
#include "uicontrol/ZQTableView.h"

#include "engine/NotificationCenter.h"

ZQTableView* ZQTableView::create(engine::TableViewDataSource* dataSource, const engine::Size& viewSize) {
    auto* table = new ZQTableView();
    if (!table->initWithViewSize(viewSize)) {
        table->release();
        return nullptr;
    }
    table->setDataSource(dataSource);
    table->reloadData();
    table->autorelease();
    return table;
}

void ZQTableView::ccTouchEnded(engine::Touch* touch) {
    if (!touchedCell()) engine::NotificationCenter::instance().postNotification(kEndOfTouch);
    engine::TableView::ccTouchEnded(touch);
}
