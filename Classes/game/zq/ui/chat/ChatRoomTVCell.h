#pragma once
// A row of the open-room list (table kind 1): "OpenChatCell" with the room's number, its member
// count and the room size 20, one row a room of the chat's open-room list, and a last row that
// offers a new room: the lowest room number above 0 that no listed room holds. A press enters
// the row's room. Without a chat the list is the one new-room row (room 1). GL thread.

#include <cstdint>
#include <vector>

#include <tinyxml.h>

#include "engine/Geometry.h"
#include "engine/TableViewCell.h"

namespace engine {
class Ref;
}
struct _ST_RoomInfo;

class ChatRoomTVCell : public engine::TableViewCell {
 public:
    static constexpr int kLabelTag = 101;
    static constexpr int kRoomSize = 20;

    static unsigned getCellCount(engine::Ref* chat);
    static engine::Size getCellSize(engine::Ref* chat, unsigned index, const TiXmlElement* element);
    static ChatRoomTVCell* create(engine::Ref* chat, unsigned index, const TiXmlElement* element);
    void updateData(engine::Ref* chat, unsigned index, const TiXmlElement* element);
    static void clickCell(engine::Ref* chat, engine::TableViewCell* cell);

    // The room a new-room row offers: the lowest number from 1 up that no room of the list holds.
    static std::int32_t newRoomNumber(const std::vector<_ST_RoomInfo>& rooms);

    std::int32_t room() const { return m_nRoom; }

 private:
    std::int32_t m_nRoom = 0;
};
