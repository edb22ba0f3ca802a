/*
 * Creates cells anchored at (0, 0), so a position places their corner.
 */
#include "engine/TableViewCell.h"

namespace engine {

TableViewCell::TableViewCell() {
    setAnchorPoint(Vec2(0, 0));
}
TableViewCell::~TableViewCell() = default;

TableViewCell* TableViewCell::create() {
    return makeNode<TableViewCell>();
}

}  // namespace engine
