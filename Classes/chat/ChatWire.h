#pragma once
// The chat's wire format, shared by the chat client and the development chat server: frames, the
// records they carry and the receive buffer that cuts a byte stream into frames. Plain code that
// includes nothing but the standard library, so that both sides build it as is.
//
// A frame is a 16-bit little-endian total length (payload + 4), a 16-bit little-endian opcode and
// 1 to 4096 payload bytes. Every integer is little-endian and unaligned; texts are byte strings
// ended by a NUL inside fixed-size fields, zero-filled after the NUL. Records are written and read
// field by field, never copied as memory. A decoder refuses (nullopt) a payload shorter than its
// record or a count that runs past the payload; a text read is bounded by its field and never
// longer than the field's limit (field size less its NUL), whether or not a NUL was found.
//
// Not thread-safe by itself; each connection's objects belong to one thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ChatWire {

constexpr std::size_t kHeaderBytes = 4;
constexpr std::size_t kMaxPayload = 4096;
constexpr std::size_t kMinFrame = kHeaderBytes + 1;
constexpr std::size_t kMaxFrame = kHeaderBytes + kMaxPayload;
// One connection's receive buffer.
constexpr std::size_t kReceiveBufferBytes = 20480;
// The longest read appended to the buffer at once; the buffer reads only while this much fits.
constexpr std::size_t kReadChunk = 4096;

// Text field sizes, their NUL included.
constexpr std::size_t kNicknameField = 64;
constexpr std::size_t kUrlField = 350;
constexpr std::size_t kPositionField = 32;
constexpr std::size_t kTextField = 512;

enum Opcode : std::uint16_t {
    kRegister = 2,
    kResRegister = 3,
    kSendToAll = 8,
    kSendToGuild = 9,
    kNotifyRecvChat = 10,
    kSendToRoom = 11,
    kNotifyRecvChatFromRoom = 12,
    kEnter = 13,
    kResEnter = 14,
    kNotifyEnter = 15,
    kExit = 16,
    kNotifyExit = 17,
    kSessionList = 18,
    kSessionListBegin = 19,
    kSessionListEntry = 20,
    kSessionListEnd = 21,
    kRoomListRequest = 22,
    kRoomListBegin = 23,
    kRoomList = 24,
    kRoomListEnd = 25,
};

enum RoomType : std::uint8_t {
    kGuildRoom = 3,
    kPrivateRoom = 4,
    kOpenRoom = 5,
};

// Little-endian integers at a position of a byte array the caller has checked to be long enough.
void putU16(std::uint8_t* at, std::uint16_t value);
void putI32(std::uint8_t* at, std::int32_t value);
std::uint16_t getU16(const std::uint8_t* at);
std::int32_t getI32(const std::uint8_t* at);
// Writes text into a field of `field` bytes: cut to field - 1 bytes, NUL, zeros to the end.
void putText(std::uint8_t* at, std::size_t field, const std::string& text);
// Reads a field of `field` bytes: the bytes up to the first NUL, at most field - 1 of them.
std::string getText(const std::uint8_t* at, std::size_t field);
// text cut to at most limit bytes.
std::string cut(const std::string& text, std::size_t limit);

}  // namespace ChatWire

// One frame in memory. The flag is never sent.
struct ST_Packet {
    std::uint16_t length = 0;  // total: payload + 4; 0 while empty
    std::uint16_t opcode = 0;
    std::array<std::uint8_t, ChatWire::kMaxPayload> payload{};
    std::uint8_t flag = 0;

    // Writes the header (length + 4) and copies `length` bytes of data. Changes nothing and
    // returns false when data is null, length is 0 or length is above 4096.
    bool Set(std::uint16_t opcode, std::size_t length, const std::uint8_t* data, std::uint8_t flag = 0);
    std::size_t payloadLength() const { return length >= ChatWire::kHeaderBytes ? length - ChatWire::kHeaderBytes : 0; }
    // The frame's bytes as they go on the wire (header and payload); empty while empty.
    std::vector<std::uint8_t> bytes() const;
};

// A player's record, 458 bytes on the wire.
struct _ST_ChatSessionInfo {
    static constexpr std::size_t kBytes = 458;

    std::int32_t number = 0;  // low 32 bits of the player's unique number
    std::string nickname;     // at most 63 bytes
    std::string url;          // at most 349 bytes
    std::int32_t leaderCard = 0;
    std::int32_t value = 0;
    std::string position;  // at most 31 bytes

    // Fills the record from empty. Changes nothing and returns false when number is not above 0,
    // nickname is null or empty, url is null, or leaderCard or value is negative. The nickname is
    // cut to 63 bytes, the position to 31; a URL of 350 bytes or more is left out.
    bool Set(std::int32_t number, const char* nickname, const char* position, const char* url,
             std::int32_t leaderCard, std::int32_t value);
    void write(std::uint8_t* at) const;
    static _ST_ChatSessionInfo read(const std::uint8_t* at);
};

// One room of a room list, 8 bytes on the wire.
struct _ST_RoomInfo {
    static constexpr std::size_t kBytes = 8;
    std::int32_t room = 0;
    std::int32_t members = 0;
};

// Client to server.

// 2: the player's record and one zero byte.
struct ChatRegisterMessage {
    static constexpr std::size_t kBytes = _ST_ChatSessionInfo::kBytes + 1;
    _ST_ChatSessionInfo info;
    bool encode(ST_Packet& frame) const;
    static std::optional<ChatRegisterMessage> decode(const ST_Packet& frame);
};

// 8 and 9: a text and its NUL, the text cut to 511 bytes. An empty text is refused.
struct ChatTextMessage {
    std::string text;
    bool encode(std::uint16_t opcode, ST_Packet& frame) const;
    static std::optional<ChatTextMessage> decode(const ST_Packet& frame);
};

// 11: a line to a room.
struct _ST_CHAT_SERVER_PACKET_REQ_SENDCHAT_TO_ROOM {
    static constexpr std::size_t kMinBytes = 6;
    std::uint8_t type = 0;
    std::int32_t room = 0;
    std::string text;  // at most 511 bytes

    // Refuses (changes nothing, false) a type outside 1 to 5, a room below 1, a null or empty text.
    bool Set(std::uint8_t type, std::int32_t room, const char* text);
    bool encode(ST_Packet& frame) const;
    static std::optional<_ST_CHAT_SERVER_PACKET_REQ_SENDCHAT_TO_ROOM> decode(const ST_Packet& frame);
};

// 13 (enter), 16 (exit) and 18 (member list): a room type and number.
struct ChatRoomMessage {
    static constexpr std::size_t kBytes = 5;
    std::uint8_t type = 0;
    std::int32_t room = 0;
    void Init() { *this = ChatRoomMessage(); }
    bool encode(std::uint16_t opcode, ST_Packet& frame) const;
    static std::optional<ChatRoomMessage> decode(const ST_Packet& frame);
};
using _ST_CHAT_SERVER_PACKET_REQ_ENTER = ChatRoomMessage;
using _ST_CHAT_SERVER_PACKET_REQ_EXIT = ChatRoomMessage;

// A message of one room-type byte: 22 (room-list request), 23 and 25 (room list begins, ends),
// and 3 (register answer, whose byte is the result). 19 and 21 carry one unread zero byte.
struct ChatByteMessage {
    static constexpr std::size_t kBytes = 1;
    std::uint8_t value = 0;
    void Init() { value = 0; }
    bool encode(std::uint16_t opcode, ST_Packet& frame) const;
    static std::optional<ChatByteMessage> decode(const ST_Packet& frame);
};
using _ST_CHAT_SERVER_PACKET_REQ_ROOMINFO_LIST = ChatByteMessage;
using _ST_CHAT_SERVER_PACKET_RES_REGISTER = ChatByteMessage;
using _ST_CHAT_SERVER_PACKET_RES_ROOMINFO_LIST_BEGIN = ChatByteMessage;
using _ST_CHAT_SERVER_PACKET_RES_ROOMINFO_LIST_END = ChatByteMessage;

// Server to client.

// 10 (a line to all or to the guild room, 967 bytes) and 12 (a line in a room, 971 bytes: the
// room's type and number first). The sender's record without its unread value, and the text.
struct ChatLineMessage {
    static constexpr std::size_t kToAllBytes = 967;
    static constexpr std::size_t kFromRoomBytes = 971;
    std::uint8_t type = 0;   // 12 only
    std::int32_t room = 0;   // 12 only
    std::int32_t sender = 0;
    std::string nickname;
    std::string url;
    std::int32_t leaderCard = 0;
    std::string text;
    std::string position;

    static std::size_t bytesFor(std::uint16_t opcode) { return opcode == ChatWire::kNotifyRecvChat ? kToAllBytes : kFromRoomBytes; }
    // opcode is 10 or 12.
    bool encode(std::uint16_t opcode, ST_Packet& frame) const;
    static std::optional<ChatLineMessage> decode(const ST_Packet& frame);
};
using _ST_CHAT_SERVER_PACKET_NOTIFY_RECVCHAT = ChatLineMessage;
using _ST_CHAT_SERVER_PACKET_NOTIFY_RECVCHAT_FROM_ROOM = ChatLineMessage;

// 14: the answer to an enter, with up to three members already in the room (a record with an
// empty nickname stands for none).
struct _ST_CHAT_SERVER_PACKET_RES_ENTER {
    static constexpr std::size_t kBytes = 11 + 3 * _ST_ChatSessionInfo::kBytes;  // 1385
    std::uint8_t result = 0;
    std::uint8_t type = 0;
    std::int32_t room = 0;
    std::int32_t shownCount = 0;
    std::array<_ST_ChatSessionInfo, 3> members{};
    bool encode(ST_Packet& frame) const;
    static std::optional<_ST_CHAT_SERVER_PACKET_RES_ENTER> decode(const ST_Packet& frame);
};

// 15 (a player entered) and 17 (a player left): the room and the player's record, 463 bytes.
struct ChatMemberMessage {
    static constexpr std::size_t kBytes = 5 + _ST_ChatSessionInfo::kBytes;
    std::uint8_t type = 0;
    std::int32_t room = 0;
    _ST_ChatSessionInfo info;
    bool encode(std::uint16_t opcode, ST_Packet& frame) const;
    static std::optional<ChatMemberMessage> decode(const ST_Packet& frame);
};
using _ST_CHAT_SERVER_PACKET_NOTIFY_ENTER = ChatMemberMessage;
using _ST_CHAT_SERVER_PACKET_NOTIFY_EXIT = ChatMemberMessage;

// 24: a run of a room list: the type, a count and that many rooms. A decoded count that runs
// past the payload is refused.
struct _ST_CHAT_SERVER_PACKET_RES_ROOMINFO_LIST {
    static constexpr std::size_t kMinBytes = 2;
    // The most rooms one frame holds.
    static constexpr std::size_t kMaxRooms = (ChatWire::kMaxPayload - kMinBytes) / _ST_RoomInfo::kBytes;
    std::uint8_t type = 0;
    std::vector<_ST_RoomInfo> rooms;  // at most 255 (the count is one byte) and kMaxRooms
    bool encode(ST_Packet& frame) const;
    static std::optional<_ST_CHAT_SERVER_PACKET_RES_ROOMINFO_LIST> decode(const ST_Packet& frame);
};

// A byte stream cut into frames: one buffer of 20480 bytes, allocated once. The owner reads into
// space() while wantsRead(), then calls commit(n) and takes frames until none is whole.
class ChatReceiveBuffer {
 public:
    enum class Take {
        None,   // no whole frame buffered yet
        Frame,  // a frame was taken and removed from the front
        Bad,    // the frame at the front has a length below 5 or above 4100: the stream is unusable
    };

    ChatReceiveBuffer();

    // Whether a read of kReadChunk bytes fits.
    bool wantsRead() const { return fill_ + ChatWire::kReadChunk <= bytes_.size(); }
    // Where the next read goes, and how much of it may be read.
    std::uint8_t* space() { return bytes_.data() + fill_; }
    std::size_t spaceBytes() const { return ChatWire::kReadChunk; }
    // n bytes were read into space() (at most spaceBytes()).
    void commit(std::size_t n);
    // Takes the frame at the front into frame; the rest moves to the front.
    Take take(ST_Packet& frame);
    void clear() { fill_ = 0; }
    std::size_t size() const { return fill_; }
    const std::uint8_t* data() const { return bytes_.data(); }

 private:
    std::vector<std::uint8_t> bytes_;
    std::size_t fill_ = 0;
};
