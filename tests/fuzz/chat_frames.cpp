// Any byte stream, cut into reads of any size, goes through the chat's receive buffer and every
// record decoder without a crash; every frame taken is 5 to 4100 bytes long, and a record that
// decodes re-encodes to a frame that decodes to the same fields.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "chat/ChatWire.h"

namespace {

void decodeAll(const ST_Packet& frame) {
    if (frame.length < ChatWire::kMinFrame || frame.length > ChatWire::kMaxFrame) std::abort();
    ChatRegisterMessage::decode(frame);
    ChatTextMessage::decode(frame);
    _ST_CHAT_SERVER_PACKET_REQ_SENDCHAT_TO_ROOM::decode(frame);
    ChatRoomMessage::decode(frame);
    ChatByteMessage::decode(frame);
    ChatMemberMessage::decode(frame);
    if (auto line = ChatLineMessage::decode(frame)) {
        ST_Packet again;
        if (!line->encode(frame.opcode, again)) std::abort();
        auto back = ChatLineMessage::decode(again);
        if (!back || back->text != line->text || back->nickname != line->nickname || back->sender != line->sender) std::abort();
    }
    _ST_CHAT_SERVER_PACKET_RES_ENTER::decode(frame);
    if (auto list = _ST_CHAT_SERVER_PACKET_RES_ROOMINFO_LIST::decode(frame)) {
        if (2 + list->rooms.size() * 8 > frame.payloadLength()) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte chooses the size of the reads.
    const std::size_t piece = 1 + data[0] * 17;
    ChatReceiveBuffer buffer;
    ST_Packet frame;
    for (std::size_t at = 1; at < size;) {
        if (!buffer.wantsRead()) std::abort();  // taking frames always makes room again
        const std::size_t n = std::min({piece, size - at, buffer.spaceBytes()});
        std::copy(data + at, data + at + n, buffer.space());
        buffer.commit(n);
        at += n;
        ChatReceiveBuffer::Take take;
        while ((take = buffer.take(frame)) == ChatReceiveBuffer::Take::Frame) decodeAll(frame);
        if (take == ChatReceiveBuffer::Take::Bad) return 0;
    }
    return 0;
}
