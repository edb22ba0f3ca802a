/*
 * Turns a chat frame into named fields by choosing the decoder that fits its opcode. Opcodes with
 * the same record share a case, and two helpers append numbers and session records, so the same
 * data gets the same names across opcodes. A case adds fields only if its decode succeeds; the
 * payload length is appended last, whatever happened before.
 */
#include "devserver/chat/ChatFrameLog.h"

#include <string>

namespace devserver {

namespace {

void addNumber(FormFields& fields, const std::string& name, long long value) {
    fields.push_back({name, std::to_string(value)});
}

// The prefix keeps several sessions in one frame apart, as in "member1.nickname" and
// "member2.nickname". Without it the names would repeat, and RequestLog::toJson() keeps only the
// first of equal names.
void addSession(FormFields& fields, const std::string& prefix, const _ST_ChatSessionInfo& info) {
    addNumber(fields, prefix + "number", info.number);
    fields.push_back({prefix + "nickname", info.nickname});
    fields.push_back({prefix + "url", info.url});
    addNumber(fields, prefix + "leaderCard", info.leaderCard);
    addNumber(fields, prefix + "value", info.value);
    fields.push_back({prefix + "position", info.position});
}

}  // namespace

FormFields ChatFrameLog::describe(const ST_Packet& frame) {
    FormFields fields;
    switch (frame.opcode) {
        case ChatWire::kRegister:
            if (auto m = ChatRegisterMessage::decode(frame)) addSession(fields, "", m->info);
            break;
        case ChatWire::kResRegister:
            if (auto m = ChatByteMessage::decode(frame)) addNumber(fields, "result", m->value);
            break;
        case ChatWire::kRoomListRequest:
        case ChatWire::kRoomListBegin:
        case ChatWire::kRoomListEnd:
            if (auto m = ChatByteMessage::decode(frame)) addNumber(fields, "type", m->value);
            break;
        case ChatWire::kSendToAll:
        case ChatWire::kSendToGuild:
            if (auto m = ChatTextMessage::decode(frame)) fields.push_back({"text", m->text});
            break;
        case ChatWire::kSendToRoom:
            if (auto m = _ST_CHAT_SERVER_PACKET_REQ_SENDCHAT_TO_ROOM::decode(frame)) {
                addNumber(fields, "type", m->type);
                addNumber(fields, "room", m->room);
                fields.push_back({"text", m->text});
            }
            break;
        case ChatWire::kEnter:
        case ChatWire::kExit:
        case ChatWire::kSessionList:
            if (auto m = ChatRoomMessage::decode(frame)) {
                addNumber(fields, "type", m->type);
                addNumber(fields, "room", m->room);
            }
            break;
        case ChatWire::kNotifyRecvChat:
        case ChatWire::kNotifyRecvChatFromRoom:
            if (auto m = ChatLineMessage::decode(frame)) {
                // Both opcodes use the same record, but type and room are logged only for the room
                // variant. A kNotifyRecvChat entry has neither, although ChatRooms sends guild
                // lines with that opcode too.
                if (frame.opcode == ChatWire::kNotifyRecvChatFromRoom) {
                    addNumber(fields, "type", m->type);
                    addNumber(fields, "room", m->room);
                }
                addNumber(fields, "sender", m->sender);
                fields.push_back({"nickname", m->nickname});
                fields.push_back({"url", m->url});
                addNumber(fields, "leaderCard", m->leaderCard);
                fields.push_back({"text", m->text});
                fields.push_back({"position", m->position});
            }
            break;
        case ChatWire::kResEnter:
            if (auto m = _ST_CHAT_SERVER_PACKET_RES_ENTER::decode(frame)) {
                addNumber(fields, "result", m->result);
                addNumber(fields, "type", m->type);
                addNumber(fields, "room", m->room);
                // This can exceed the number of member entries below, because ChatRooms::enter()
                // counts everyone in the room but fills only the slots there are.
                addNumber(fields, "shownCount", m->shownCount);
                // Slots without a nickname are skipped, yet the number stays the slot's position
                // plus one: with slots 0 and 2 filled, the prefixes are "member1." and "member3.".
                for (std::size_t i = 0; i < m->members.size(); ++i)
                    if (!m->members[i].nickname.empty()) addSession(fields, "member" + std::to_string(i + 1) + ".", m->members[i]);
            }
            break;
        case ChatWire::kNotifyEnter:
        case ChatWire::kNotifyExit:
        case ChatWire::kSessionListEntry:
            if (auto m = ChatMemberMessage::decode(frame)) {
                addNumber(fields, "type", m->type);
                addNumber(fields, "room", m->room);
                addSession(fields, "", m->info);
            }
            break;
        case ChatWire::kRoomList:
            if (auto m = _ST_CHAT_SERVER_PACKET_RES_ROOMINFO_LIST::decode(frame)) {
                addNumber(fields, "type", m->type);
                addNumber(fields, "count", static_cast<long long>(m->rooms.size()));
                std::string rooms;
                // Joins the rooms as room:members pairs: room 3 with 2 members and room 7 with 1
                // give "3:2,7:1".
                for (const _ST_RoomInfo& r : m->rooms)
                    rooms += (rooms.empty() ? "" : ",") + std::to_string(r.room) + ":" + std::to_string(r.members);
                fields.push_back({"rooms", rooms});
            }
            break;
        // An opcode without a case still gets a record, holding its payload size alone.
        default:
            break;
    }
    addNumber(fields, "payload_bytes", static_cast<long long>(frame.payloadLength()));
    return fields;
}

}  // namespace devserver
