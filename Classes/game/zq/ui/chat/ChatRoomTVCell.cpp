/*
 * Builds the rows of the open-room table from the chat's room list. Indexes below the list's size
 * are listed rooms and the index after them is the new-room row, so the count and the fill must
 * agree on that extra row. create makes the label once and leaves the rest to updateData, which
 * also stores the room number that clickCell later enters.
 */
#include "game/zq/ui/chat/ChatRoomTVCell.h"

#include <algorithm>

#include "chat/ChatLayer.h"
#include "engine/LabelTTF.h"
#include "game/zq/ui/chat/ChatCellKit.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "platform/SafeFormat.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/RowSlideIn.h"

unsigned ChatRoomTVCell::getCellCount(engine::Ref* chat) {
    const ChatLayer* layer = chatcells::chatOf(chat);
    return layer ? static_cast<unsigned>(layer->openRoomList().size()) + 1 : 1;
}

engine::Size ChatRoomTVCell::getCellSize(engine::Ref*, unsigned, const TiXmlElement* element) {
    return engine::Size(static_cast<float>(layout::integer(element, "cellw")),
                        static_cast<float>(layout::integer(element, "cellh")));
}

ChatRoomTVCell* ChatRoomTVCell::create(engine::Ref* chat, unsigned index, const TiXmlElement* element) {
    ChatRoomTVCell* cell = engine::makeNode<ChatRoomTVCell>();
    if (engine::LabelTTF* label = chatcells::label(cell, kLabelTag, 1, 28, 0, std::string()))
        label->setPosition(static_cast<float>(layout::integer(element, "cx")),
                           static_cast<float>(layout::integer(element, "cy")));
    // Odd rows get -400 and even rows 400, so that neighbours are given opposite offsets.
    if (layout::integer(element, "action") != 0) RowSlideIn::run(cell, index % 2 == 1 ? -400.0f : 400.0f, index);
    cell->updateData(chat, index, element);
    return cell;
}

std::int32_t ChatRoomTVCell::newRoomNumber(const std::vector<_ST_RoomInfo>& rooms) {
    // The server's list need not be in order: look for the first free number, not the first step.
    std::vector<std::int32_t> taken;
    taken.reserve(rooms.size());
    for (const _ST_RoomInfo& room : rooms)
        if (room.room > 0) taken.push_back(room.room);
    std::sort(taken.begin(), taken.end());
    // Rises by one for each match in the sorted numbers. Rooms 1, 2, 2, 5 take it to 2 and then 3;
    // the second 2 is below it and changes nothing, and 5 is above it, so 3 is free. An empty list
    // gives 1.
    std::int32_t free = 1;
    for (std::int32_t number : taken) {
        if (number > free) break;
        if (number == free) ++free;
    }
    return free;
}

void ChatRoomTVCell::updateData(engine::Ref* chat, unsigned index, const TiXmlElement*) {
    setVisible(true);
    const ChatLayer* layer = chatcells::chatOf(chat);
    // Stands in for the list without a chat, so that index 0 falls to the new-room branch and
    // offers room 1.
    const std::vector<_ST_RoomInfo> none;
    const std::vector<_ST_RoomInfo>& rooms = layer ? layer->openRoomList() : none;
    std::int32_t members = 0;
    if (index < rooms.size()) {
        m_nRoom = rooms[index].room;
        members = rooms[index].members;
    } else {
        m_nRoom = newRoomNumber(rooms);
    }
    // A room above its size still shows its own count (a reused row never keeps another's text).
    if (auto* label = dynamic_cast<engine::LabelTTF*>(childByTag(kLabelTag)))
        label->setString(SafeFormat::format(screenkit::text("OpenChatCell"), m_nRoom, members, kRoomSize));
}

void ChatRoomTVCell::clickCell(engine::Ref* chat, engine::TableViewCell* cell) {
    ChatLayer* layer = chatcells::mutableChatOf(chat);
    auto* row = dynamic_cast<ChatRoomTVCell*>(cell);
    if (layer && row) layer->EnterOpenroom(row->room());
}
