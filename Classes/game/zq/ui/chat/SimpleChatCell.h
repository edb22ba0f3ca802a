#pragma once
// A line of the guild-war screens' compact chat (table kind 4): "name : text" in one label, five
// blanks for a spacer line. Its rows are the history's lines that have a name (spacers count,
// notices do not). A press posts "nc_table_view_click_cell" with the cell, on which the screens
// open or close their chat input. GL thread.

#include <tinyxml.h>

#include "engine/Geometry.h"
#include "engine/TableViewCell.h"

namespace engine {
class Ref;
}
class ChatLayer;
struct _ST_ChatData;

class SimpleChatCell : public engine::TableViewCell {
 public:
    static constexpr int kLabelTag = 101;
    static constexpr const char* kClickNotice = "nc_table_view_click_cell";

    // The n-th history line that has a name; null when there are fewer or without a chat.
    static const _ST_ChatData* getSimpleChatDataByIndex(unsigned n, const ChatLayer* chat);

    static unsigned getCellCount(engine::Ref* chat);
    static engine::Size getCellSize(engine::Ref* chat, unsigned index, const TiXmlElement* element);
    static SimpleChatCell* create(engine::Ref* chat, unsigned index, const TiXmlElement* element);
    void updateData(engine::Ref* chat, unsigned index, const TiXmlElement* element);
    static void clickCell(engine::Ref* chat, engine::TableViewCell* cell);
};
