/*
 * Shows the history's named lines in a compact table, so a row number is not a history index.
 * Sizing and filling walk the history and count named lines up to the row. getCellCount must use
 * the same test as getSimpleChatDataByIndex, or the table would have rows without a line. create
 * makes the label once, updateData changes only its text, and a press goes out as a notification
 * carrying the cell.
 */
#include "game/zq/ui/chat/SimpleChatCell.h"

#include "chat/ChatLayer.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "engine/NotificationCenter.h"
#include "game/zq/ui/chat/ChatCellKit.h"
#include "uicontrol/LayoutElement.h"

namespace {

std::string shown(const _ST_ChatData& line) {
    return line.isSpacer() ? std::string(5, ' ') : line.name + " : " + line.text;
}

}  // namespace

const _ST_ChatData* SimpleChatCell::getSimpleChatDataByIndex(unsigned n, const ChatLayer* chat) {
    // The callers here test the chat first, so a table without one gets its fallback size and does
    // not reach this assertion.
    if (!chat) {
        engine::Log::assertion("jni/../../Classes/game/zq/ui/chat/SimpleChatCell", "getSimpleChatDataByIndex", __LINE__);
        return nullptr;
    }
    unsigned seen = 0;
    for (std::size_t i = 0; i < chat->getChatDataCount(); ++i) {
        const _ST_ChatData* line = chat->getChatDataByIndex(i);
        if (!line || line->name.empty()) continue;
        // Compares the count before this line is added. In a history of Ann, a notice and Bob, row
        // 1 passes Ann at 0, skips the notice and returns Bob at 1.
        if (seen++ == n) return line;
    }
    return nullptr;
}

unsigned SimpleChatCell::getCellCount(engine::Ref* chat) {
    const ChatLayer* layer = chatcells::chatOf(chat);
    if (!layer) return 0;
    unsigned rows = 0;
    for (std::size_t i = 0; i < layer->getChatDataCount(); ++i)
        if (!layer->getChatDataByIndex(i)->name.empty()) ++rows;
    return rows;
}

engine::Size SimpleChatCell::getCellSize(engine::Ref* chat, unsigned index, const TiXmlElement* element) {
    const float width = static_cast<float>(layout::integer(element, "cellw"));
    const ChatLayer* layer = chatcells::chatOf(chat);
    const _ST_ChatData* line = layer ? getSimpleChatDataByIndex(index, layer) : nullptr;
    if (!line) return engine::Size(width, static_cast<float>(layout::integer(element, "cellh")));
    return engine::Size(width, chatcells::textHeight(line->name + " : " + line->text, 24, width) + 2);
}

SimpleChatCell* SimpleChatCell::create(engine::Ref* chat, unsigned index, const TiXmlElement* element) {
    SimpleChatCell* cell = engine::makeNode<SimpleChatCell>();
    const engine::Size box(static_cast<float>(layout::integer(element, "textw")),
                           static_cast<float>(layout::integer(element, "texth")));
    // Made directly instead of through chatcells::label, which leaves the box height at 0, while
    // this label takes a fixed height from the element.
    if (engine::LabelTTF* label = engine::LabelTTF::create(std::string(), chatcells::kFont, 24, box,
                                                           engine::TextHAlignment::Left)) {
        label->setAnchorPoint(engine::Vec2(0, 0));
        label->setPosition(static_cast<float>(layout::integer(element, "cx")),
                           static_cast<float>(layout::integer(element, "cy")));
        cell->addChild(label, 1000, kLabelTag);
    }
    // The label must already be a child here, since updateData finds it by its tag.
    cell->updateData(chat, index, element);
    return cell;
}

void SimpleChatCell::updateData(engine::Ref* chat, unsigned index, const TiXmlElement*) {
    const ChatLayer* layer = chatcells::chatOf(chat);
    const _ST_ChatData* line = layer ? getSimpleChatDataByIndex(index, layer) : nullptr;
    // A row without a line keeps its text and visibility as they were.
    if (!line) return;
    setVisible(true);
    if (auto* label = dynamic_cast<engine::LabelTTF*>(childByTag(kLabelTag))) label->setString(shown(*line));
}

void SimpleChatCell::clickCell(engine::Ref*, engine::TableViewCell* cell) {
    engine::NotificationCenter::instance().postNotification(kClickNotice, cell);
}
