#pragma once
// The engine's table view with one addition: a touch that ends without a touched cell (a drag,
// or a touch that began between cells) posts "nc_table_view_endofTouch" without an object before
// the table's own touch end runs; the chat screens use it to tell a scroll from a tap. GL thread.

#include "engine/TableView.h"

class ZQTableView : public engine::TableView {
 public:
    static constexpr const char* kEndOfTouch = "nc_table_view_endofTouch";

    // A table of viewSize with the data source (not owned), its cells laid out. Autoreleased.
    static ZQTableView* create(engine::TableViewDataSource* dataSource, const engine::Size& viewSize);
    std::string className() const override { return "ZQTableView"; }

    void ccTouchEnded(engine::Touch* touch) override;
};
