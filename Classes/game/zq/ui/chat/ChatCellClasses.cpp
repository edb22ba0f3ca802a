/*
 * Registers the chat's three cell kinds under the numbers 1, 2 and 4 for table views to use. The
 * ChatCells template adapts each one, passing the virtual calls of TableCellClass on to the cell
 * type's static functions.
 */
#include "game/zq/ui/chat/ChatCellClasses.h"

#include <memory>

#include "game/zq/ui/chat/ChatRoomTVCell.h"
#include "game/zq/ui/chat/ChatTableViewCell.h"
#include "game/zq/ui/chat/SimpleChatCell.h"
#include "uicontrol/TableCellClasses.h"

namespace {

// One cell kind's static data-source functions as the table views call them.
template <class Cell, bool OwnSize>
class ChatCells : public TableCellClass {
 public:
    unsigned getCellCount(engine::Ref* chat) const override { return Cell::getCellCount(chat); }
    bool getCellSize(engine::Ref* chat, unsigned row, const TiXmlElement* element, engine::Size& size) const override {
        // False leaves size untouched. This is a plain if, so the call below is still compiled and
        // Cell needs a getCellSize even when OwnSize is false.
        if (!OwnSize) return false;
        size = Cell::getCellSize(chat, row, element);
        return true;
    }
    engine::TableViewCell* create(engine::Ref* chat, unsigned row, const TiXmlElement* element) const override {
        return Cell::create(chat, row, element);
    }
    void updateData(engine::TableViewCell* cell, engine::Ref* chat, unsigned row,
                    const TiXmlElement* element) const override {
        // A null cell or one of another kind fails the cast and is left as it is.
        if (auto* own = dynamic_cast<Cell*>(cell)) own->updateData(chat, row, element);
    }
    void clickCell(engine::Ref* chat, engine::TableViewCell* cell) const override { Cell::clickCell(chat, cell); }
};

}  // namespace

namespace ChatCellClasses {

bool install() {
    // The room list's rows take the element's size, as every table of that kind does.
    const bool rooms = TableCellClasses::install(1, std::make_shared<ChatCells<ChatRoomTVCell, false>>());
    const bool history = TableCellClasses::install(2, std::make_shared<ChatCells<ChatTableViewCell, true>>());
    const bool compact = TableCellClasses::install(4, std::make_shared<ChatCells<SimpleChatCell, true>>());
    // The results are combined only after all three calls, so one failed install does not keep the
    // others from being tried.
    return rooms && history && compact;
}

}  // namespace ChatCellClasses
