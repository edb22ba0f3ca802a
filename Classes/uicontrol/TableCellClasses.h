#pragma once
// The cell classes of BaseTableView, one a table "type": 1 the chat room list, 2 the chat
// history, 3 the battle's skill and buff list (BuffTableViewCell), 4 the simple chat. The chat
// subsystem installs its three classes here (install); until it does, types 1, 2 and 4 have the
// stand-in that behaves as those classes do without a chat object: one room row, no history or
// simple-chat rows, plain empty cells. A type outside 1 to 4 has none (BaseTableView then uses
// plain cells, the room-list count and the element's cell size).
//
// The hooks of the chat object that tables of types 1, 2 and 4 are handed to are here too.
// GL thread.

#include <functional>
#include <memory>

#include <tinyxml.h>

#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/TableViewCell.h"

class BaseTableView;
namespace engine {
class Node;
}

class TableCellClass {
 public:
    virtual ~TableCellClass() = default;
    // dataSource may be null (or gone) in every call.
    virtual unsigned getCellCount(engine::Ref* dataSource) const = 0;
    // False: the table uses the element's "cellw" and "cellh".
    virtual bool getCellSize(engine::Ref* dataSource, unsigned row, const TiXmlElement* element,
                             engine::Size& size) const = 0;
    // A new autoreleased cell for the row (never null).
    virtual engine::TableViewCell* create(engine::Ref* dataSource, unsigned row, const TiXmlElement* element) const = 0;
    // Refreshes a reused cell for the row.
    virtual void updateData(engine::TableViewCell* cell, engine::Ref* dataSource, unsigned row,
                            const TiXmlElement* element) const = 0;
    virtual void clickCell(engine::Ref* dataSource, engine::TableViewCell* cell) const = 0;
};

namespace TableCellClasses {

// Replaces the class of type (1, 2 or 4; others are refused). Null puts the stand-in back.
[[nodiscard]] bool install(int type, std::shared_ptr<const TableCellClass> cells);
// The class of a type, or null for a type outside 1 to 4.
const TableCellClass* forType(int type);

}  // namespace TableCellClasses
