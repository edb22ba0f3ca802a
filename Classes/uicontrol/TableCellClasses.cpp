#include "uicontrol/TableCellClasses.h"

#include <array>

#include "uicontrol/cclistview/BuffTableViewCell.h"

namespace {

// Types 1, 2 and 4 before the chat classes are installed: no chat object, so the room list
// shows its one extra row and the other two nothing.
class ChatStandIn : public TableCellClass {
 public:
    explicit ChatStandIn(unsigned rows) : rows_(rows) {}
    unsigned getCellCount(engine::Ref*) const override { return rows_; }
    bool getCellSize(engine::Ref*, unsigned, const TiXmlElement*, engine::Size&) const override { return false; }
    engine::TableViewCell* create(engine::Ref*, unsigned, const TiXmlElement*) const override {
        return engine::TableViewCell::create();
    }
    void updateData(engine::TableViewCell*, engine::Ref*, unsigned, const TiXmlElement*) const override {}
    void clickCell(engine::Ref*, engine::TableViewCell*) const override {}

 private:
    unsigned rows_;
};

// Forwards the virtual calls to BuffTableViewCell, whose functions other than updateData are
// called without a cell object.
class BuffCells : public TableCellClass {
 public:
    unsigned getCellCount(engine::Ref* owner) const override { return BuffTableViewCell::getCellCount(owner); }
    bool getCellSize(engine::Ref* owner, unsigned row, const TiXmlElement* element,
                     engine::Size& size) const override {
        size = BuffTableViewCell::getCellSize(owner, row, element);
        return true;
    }
    engine::TableViewCell* create(engine::Ref* owner, unsigned row, const TiXmlElement* element) const override {
        return BuffTableViewCell::create(owner, row, element);
    }
    void updateData(engine::TableViewCell* cell, engine::Ref* owner, unsigned row,
                    const TiXmlElement* element) const override {
        // A cell of another class, or null, is left unchanged.
        if (auto* buff = dynamic_cast<BuffTableViewCell*>(cell)) buff->updateData(owner, row, element);
    }
    void clickCell(engine::Ref* owner, engine::TableViewCell* cell) const override {
        BuffTableViewCell::clickCell(owner, cell);
    }
};

std::shared_ptr<const TableCellClass> standIn(int type) {
    switch (type) {
        case 1: return std::make_shared<ChatStandIn>(1);
        case 2:
        case 4: return std::make_shared<ChatStandIn>(0);
        case 3: return std::make_shared<BuffCells>();
        default: return nullptr;
    }
}

// Slot 0 stays null so that the type serves directly as the index. The table is built on the first
// call, so it is ready whenever install or forType first runs.
std::array<std::shared_ptr<const TableCellClass>, 5>& classes() {
    static std::array<std::shared_ptr<const TableCellClass>, 5> table = {nullptr, standIn(1), standIn(2), standIn(3),
                                                                          standIn(4)};
    return table;
}

}  // namespace

namespace TableCellClasses {

bool install(int type, std::shared_ptr<const TableCellClass> cells) {
    if (type != 1 && type != 2 && type != 4) return false;
    classes()[static_cast<std::size_t>(type)] = cells ? std::move(cells) : standIn(type);
    return true;
}

// The pointer is borrowed from the table. A later install for the same type drops the table's hold
// on the old class, so look it up again instead of keeping it.
const TableCellClass* forType(int type) {
    if (type < 1 || type > 4) return nullptr;
    return classes()[static_cast<std::size_t>(type)].get();
}

}  // namespace TableCellClasses
