/*
 * Turns chat messages into frames and back, and cuts a received byte stream into those frames. An
 * encode lays its fields at fixed offsets in a zeroed scratch payload through encodeFrame, which
 * passes the result to ST_Packet::Set; bytes() then gives the wire form. In the other direction
 * ChatReceiveBuffer::take fills a packet, and the decode matching its opcode checks the payload
 * length before reading a field. Each encode and decode pair repeats the same offsets, so a layout
 * change must be made in both, together with the byte count in the header.
 */
#include "chat/ChatWire.h"

#include <algorithm>
#include <cstring>

namespace ChatWire {

void putU16(std::uint8_t* at, std::uint16_t value) {
    at[0] = static_cast<std::uint8_t>(value & 0xFF);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

// Shifts an unsigned copy, so a negative value is sent as its two's complement bits: -2 becomes FE
// FF FF FF.
void putI32(std::uint8_t* at, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>((bits >> (8 * i)) & 0xFF);
}

std::uint16_t getU16(const std::uint8_t* at) {
    return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

std::int32_t getI32(const std::uint8_t* at) {
    std::uint32_t bits = 0;
    // The cast comes before the shift because a byte of 0x80 or more shifted by 24 would not fit a
    // signed int.
    for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(at[i]) << (8 * i);
    return static_cast<std::int32_t>(bits);
}

std::string cut(const std::string& text, std::size_t limit) {
    return text.size() <= limit ? text : text.substr(0, limit);
}

// The field must be at least 1 byte, since field - 1 would wrap at 0. Zeroing first supplies both
// the NUL and the padding, so the copy only has to stay off the last byte.
void putText(std::uint8_t* at, std::size_t field, const std::string& text) {
    std::memset(at, 0, field);
    const std::size_t n = std::min(text.size(), field - 1);
    if (n > 0) std::memcpy(at, text.data(), n);
}

// The last byte of the field is never searched, being the NUL's place. A 3-byte field holding
// "abc" with no NUL therefore reads as "ab", and a 1-byte field reads as empty.
std::string getText(const std::uint8_t* at, std::size_t field) {
    const std::size_t limit = field - 1;
    const void* nul = std::memchr(at, 0, limit);
    const std::size_t n = nul ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - at) : limit;
    return std::string(reinterpret_cast<const char*>(at), n);
}

}  // namespace ChatWire

using namespace ChatWire;

namespace {

// Fills frame with the payload of n bytes that write() lays out in a zeroed scratch area.
template <class Write>
bool encodeFrame(ST_Packet& frame, std::uint16_t opcode, std::size_t n, Write write) {
    // The size is checked before write runs, so a refused size touches neither the scratch area
    // nor the frame. Callers must pass an n that covers all that write lays out, as bytes past n
    // are not copied to the frame.
    if (n == 0 || n > kMaxPayload) return false;
    std::array<std::uint8_t, kMaxPayload> scratch{};
    write(scratch.data());
    return frame.Set(opcode, n, scratch.data());
}

bool atLeast(const ST_Packet& frame, std::size_t bytes) {
    return frame.payloadLength() >= bytes;
}

}  // namespace

// Payload bytes past n keep what an earlier frame left there, so readers must go by
// payloadLength(). data must not overlap this packet's own payload, because memcpy does the copy.
bool ST_Packet::Set(std::uint16_t op, std::size_t n, const std::uint8_t* data, std::uint8_t f) {
    if (!data || n == 0 || n > kMaxPayload) return false;
    length = static_cast<std::uint16_t>(n + kHeaderBytes);
    opcode = op;
    std::memcpy(payload.data(), data, n);
    flag = f;
    return true;
}

std::vector<std::uint8_t> ST_Packet::bytes() const {
    // length is a public field, so its range is tested again here; it sizes the vector and bounds
    // the copy out of payload.
    if (length < kMinFrame || length > kMaxFrame) return {};
    std::vector<std::uint8_t> out(length);
    putU16(out.data(), length);
    putU16(out.data() + 2, opcode);
    std::memcpy(out.data() + kHeaderBytes, payload.data(), payloadLength());
    return out;
}

bool _ST_ChatSessionInfo::Set(std::int32_t n, const char* name, const char* pos, const char* picture,
                              std::int32_t card, std::int32_t v) {
    // All checks come before the reset, which is what leaves the record unchanged on refusal. The
    // pointers must not refer to this record's own strings, since the reset replaces those before
    // they are read.
    if (n <= 0 || !name || !*name || !picture || card < 0 || v < 0) return false;
    *this = _ST_ChatSessionInfo();
    number = n;
    nickname = cut(name, kNicknameField - 1);
    if (pos) position = cut(pos, kPositionField - 1);
    // A cut URL would no longer name the same resource, so one that does not fit is dropped and
    // the rest of the record still stands.
    if (std::strlen(picture) < kUrlField) url = picture;
    leaderCard = card;
    value = v;
    return true;
}

// Each offset is the one before plus that field's size: 4 + 64 = 68, 68 + 350 = 418, then two
// integers up to 426, and 426 + 32 = 458. The caller provides all 458 bytes.
void _ST_ChatSessionInfo::write(std::uint8_t* at) const {
    putI32(at, number);
    putText(at + 4, kNicknameField, nickname);
    // The fields can be assigned without Set, so its rule for long URLs is applied again here.
    putText(at + 68, kUrlField, url.size() < kUrlField ? url : std::string());
    putI32(at + 418, leaderCard);
    putI32(at + 422, value);
    putText(at + 426, kPositionField, position);
}

// Reads 458 bytes without a length check, which the calling decode has to make first. The values
// are taken without the checks of Set, so an empty record comes back as an empty record.
_ST_ChatSessionInfo _ST_ChatSessionInfo::read(const std::uint8_t* at) {
    _ST_ChatSessionInfo info;
    info.number = getI32(at);
    info.nickname = getText(at + 4, kNicknameField);
    info.url = getText(at + 68, kUrlField);
    info.leaderCard = getI32(at + 418);
    info.value = getI32(at + 422);
    info.position = getText(at + 426, kPositionField);
    return info;
}

bool ChatRegisterMessage::encode(ST_Packet& frame) const {
    // The record fills 458 of the 459 bytes; the last one stays zero from the scratch area.
    return encodeFrame(frame, kRegister, kBytes, [&](std::uint8_t* p) { info.write(p); });
}

std::optional<ChatRegisterMessage> ChatRegisterMessage::decode(const ST_Packet& frame) {
    if (!atLeast(frame, kBytes)) return std::nullopt;
    return ChatRegisterMessage{_ST_ChatSessionInfo::read(frame.payload.data())};
}

bool ChatTextMessage::encode(std::uint16_t opcode, ST_Packet& frame) const {
    if (text.empty()) return false;
    const std::string line = cut(text, kTextField - 1);
    // The extra byte is the NUL, already zero in the scratch area: "hi" gives 3 payload bytes and
    // a frame length of 7.
    return encodeFrame(frame, opcode, line.size() + 1, [&](std::uint8_t* p) { std::memcpy(p, line.data(), line.size()); });
}

std::optional<ChatTextMessage> ChatTextMessage::decode(const ST_Packet& frame) {
    if (!atLeast(frame, 1)) return std::nullopt;
    // The smaller of the two sizes keeps the read inside both the payload and the text limit. A
    // payload that starts with a NUL decodes to an empty text, although encode refuses one.
    return ChatTextMessage{getText(frame.payload.data(), std::min(frame.payloadLength(), kTextField))};
}

bool _ST_CHAT_SERVER_PACKET_REQ_SENDCHAT_TO_ROOM::Set(std::uint8_t t, std::int32_t r, const char* line) {
    if (t < 1 || t > 5 || r < 1 || !line || !*line) return false;
    type = t;
    room = r;
    text = cut(line, kTextField - 1);
    return true;
}

bool _ST_CHAT_SERVER_PACKET_REQ_SENDCHAT_TO_ROOM::encode(ST_Packet& frame) const {
    if (text.empty()) return false;
    const std::string line = cut(text, kTextField - 1);
    // kMinBytes counts the type, the room's four bytes and the NUL, so "hi" takes 8 bytes with its
    // text at 5 and 6.
    return encodeFrame(frame, kSendToRoom, line.size() + kMinBytes, [&](std::uint8_t* p) {
        p[0] = type;
        putI32(p + 1, room);
        std::memcpy(p + 5, line.data(), line.size());
    });
}

std::optional<_ST_CHAT_SERVER_PACKET_REQ_SENDCHAT_TO_ROOM> _ST_CHAT_SERVER_PACKET_REQ_SENDCHAT_TO_ROOM::decode(
    const ST_Packet& frame) {
    if (!atLeast(frame, kMinBytes)) return std::nullopt;
    _ST_CHAT_SERVER_PACKET_REQ_SENDCHAT_TO_ROOM m;
    m.type = frame.payload[0];
    m.room = getI32(frame.payload.data() + 1);
    // The check for kMinBytes above leaves at least 1 byte after the room, so the subtraction
    // cannot wrap.
    m.text = getText(frame.payload.data() + 5, std::min(frame.payloadLength() - 5, kTextField));
    return m;
}

bool ChatRoomMessage::encode(std::uint16_t opcode, ST_Packet& frame) const {
    return encodeFrame(frame, opcode, kBytes, [&](std::uint8_t* p) {
        p[0] = type;
        putI32(p + 1, room);
    });
}

std::optional<ChatRoomMessage> ChatRoomMessage::decode(const ST_Packet& frame) {
    if (!atLeast(frame, kBytes)) return std::nullopt;
    return ChatRoomMessage{frame.payload[0], getI32(frame.payload.data() + 1)};
}

bool ChatByteMessage::encode(std::uint16_t opcode, ST_Packet& frame) const {
    return encodeFrame(frame, opcode, kBytes, [&](std::uint8_t* p) { p[0] = value; });
}

std::optional<ChatByteMessage> ChatByteMessage::decode(const ST_Packet& frame) {
    if (!atLeast(frame, kBytes)) return std::nullopt;
    return ChatByteMessage{frame.payload[0]};
}

bool ChatLineMessage::encode(std::uint16_t opcode, ST_Packet& frame) const {
    if (opcode != kNotifyRecvChat && opcode != kNotifyRecvChatFromRoom) return false;
    // Both layouts share everything from base on. For kNotifyRecvChat the single byte before it
    // stays zero, and type and room are not sent. The last field ends at base + 934 + 32, which is
    // 967 or 971.
    const std::size_t base = opcode == kNotifyRecvChat ? 1 : 5;
    return encodeFrame(frame, opcode, bytesFor(opcode), [&](std::uint8_t* p) {
        if (opcode == kNotifyRecvChatFromRoom) {
            p[0] = type;
            putI32(p + 1, room);
        }
        putI32(p + base, sender);
        putText(p + base + 4, kNicknameField, nickname);
        putText(p + base + 68, kUrlField, url);
        putI32(p + base + 418, leaderCard);
        putText(p + base + 422, kTextField, text);
        putText(p + base + 934, kPositionField, position);
    });
}

std::optional<ChatLineMessage> ChatLineMessage::decode(const ST_Packet& frame) {
    // The opcode is tested first because bytesFor treats every value other than kNotifyRecvChat as
    // the room form.
    if (frame.opcode != kNotifyRecvChat && frame.opcode != kNotifyRecvChatFromRoom) return std::nullopt;
    if (!atLeast(frame, bytesFor(frame.opcode))) return std::nullopt;
    const std::uint8_t* p = frame.payload.data();
    const std::size_t base = frame.opcode == kNotifyRecvChat ? 1 : 5;
    ChatLineMessage m;
    if (frame.opcode == kNotifyRecvChatFromRoom) {
        m.type = p[0];
        m.room = getI32(p + 1);
    }
    m.sender = getI32(p + base);
    m.nickname = getText(p + base + 4, kNicknameField);
    m.url = getText(p + base + 68, kUrlField);
    m.leaderCard = getI32(p + base + 418);
    m.text = getText(p + base + 422, kTextField);
    m.position = getText(p + base + 934, kPositionField);
    return m;
}

bool _ST_CHAT_SERVER_PACKET_RES_ENTER::encode(ST_Packet& frame) const {
    return encodeFrame(frame, kResEnter, kBytes, [&](std::uint8_t* p) {
        p[0] = result;
        p[1] = type;
        putI32(p + 2, room);
        putI32(p + 6, shownCount);
        // All three records are always sent, at 11, 469 and 927, whatever shownCount says. Byte 10
        // is left zero.
        for (std::size_t i = 0; i < members.size(); ++i) members[i].write(p + 11 + i * _ST_ChatSessionInfo::kBytes);
    });
}

std::optional<_ST_CHAT_SERVER_PACKET_RES_ENTER> _ST_CHAT_SERVER_PACKET_RES_ENTER::decode(const ST_Packet& frame) {
    if (!atLeast(frame, kBytes)) return std::nullopt;
    const std::uint8_t* p = frame.payload.data();
    _ST_CHAT_SERVER_PACKET_RES_ENTER m;
    m.result = p[0];
    m.type = p[1];
    m.room = getI32(p + 2);
    m.shownCount = getI32(p + 6);
    for (std::size_t i = 0; i < m.members.size(); ++i)
        m.members[i] = _ST_ChatSessionInfo::read(p + 11 + i * _ST_ChatSessionInfo::kBytes);
    return m;
}

bool ChatMemberMessage::encode(std::uint16_t opcode, ST_Packet& frame) const {
    return encodeFrame(frame, opcode, kBytes, [&](std::uint8_t* p) {
        p[0] = type;
        putI32(p + 1, room);
        info.write(p + 5);
    });
}

std::optional<ChatMemberMessage> ChatMemberMessage::decode(const ST_Packet& frame) {
    if (!atLeast(frame, kBytes)) return std::nullopt;
    const std::uint8_t* p = frame.payload.data();
    return ChatMemberMessage{p[0], getI32(p + 1), _ST_ChatSessionInfo::read(p + 5)};
}

bool _ST_CHAT_SERVER_PACKET_RES_ROOMINFO_LIST::encode(ST_Packet& frame) const {
    // kMaxRooms works out to 511, so the one-byte count is the tighter bound. An empty list is
    // valid and takes 2 bytes.
    if (rooms.size() > 255 || rooms.size() > kMaxRooms) return false;
    return encodeFrame(frame, kRoomList, kMinBytes + rooms.size() * _ST_RoomInfo::kBytes, [&](std::uint8_t* p) {
        p[0] = type;
        p[1] = static_cast<std::uint8_t>(rooms.size());
        for (std::size_t i = 0; i < rooms.size(); ++i) {
            putI32(p + 2 + i * 8, rooms[i].room);
            putI32(p + 6 + i * 8, rooms[i].members);
        }
    });
}

std::optional<_ST_CHAT_SERVER_PACKET_RES_ROOMINFO_LIST> _ST_CHAT_SERVER_PACKET_RES_ROOMINFO_LIST::decode(
    const ST_Packet& frame) {
    if (!atLeast(frame, kMinBytes)) return std::nullopt;
    const std::uint8_t* p = frame.payload.data();
    const std::size_t count = p[1];
    // Checked before anything is reserved or read: a count of 3 needs 2 + 3 * 8 = 26 bytes. Extra
    // bytes after the last room are ignored.
    if (kMinBytes + count * _ST_RoomInfo::kBytes > frame.payloadLength()) return std::nullopt;
    _ST_CHAT_SERVER_PACKET_RES_ROOMINFO_LIST m;
    m.type = p[0];
    m.rooms.reserve(count);
    for (std::size_t i = 0; i < count; ++i) m.rooms.push_back({getI32(p + 2 + i * 8), getI32(p + 6 + i * 8)});
    return m;
}

ChatReceiveBuffer::ChatReceiveBuffer() : bytes_(kReceiveBufferBytes, 0) {}

// The bytes already lie in the buffer, so only the fill moves. Both limits keep it from passing
// the end.
void ChatReceiveBuffer::commit(std::size_t n) {
    fill_ = std::min(fill_ + std::min(n, kReadChunk), bytes_.size());
}

// Call it until it stops returning Frame, as one read can complete several. Bad removes nothing,
// so it comes back on each call until clear().
ChatReceiveBuffer::Take ChatReceiveBuffer::take(ST_Packet& frame) {
    if (fill_ < kHeaderBytes) return Take::None;
    const std::size_t total = getU16(bytes_.data());
    // A length that can never be a frame leaves no way to find the next one.
    if (total < kMinFrame || total > kMaxFrame) return Take::Bad;
    // An unfinished frame leaves at most 4099 bytes buffered, so wantsRead() still holds and the
    // rest can arrive.
    if (fill_ < total) return Take::None;
    // Set cannot refuse here, because total was checked to be 5 to 4100, which gives 1 to 4096
    // payload bytes. The copy must come before the move below overwrites the frame.
    frame.Set(getU16(bytes_.data() + 2), total - kHeaderBytes, bytes_.data() + kHeaderBytes);
    // The ranges can overlap, hence memmove. With 12 bytes buffered and a frame of 7, the last 5
    // move to the front; a pointer taken earlier from space() is then out of date.
    std::memmove(bytes_.data(), bytes_.data() + total, fill_ - total);
    fill_ -= total;
    return Take::Frame;
}
