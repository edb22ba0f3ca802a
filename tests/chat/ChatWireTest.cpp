/*
 * Pins down the chat protocol's bytes and limits without a socket. Messages are encoded into a
 * frame and compared byte by byte or decoded again, and input outside the limits has to be refused
 * with the target left as it was. A frame is a 2-byte total length, a 2-byte opcode and the
 * payload, little-endian, with the length counting its own 4-byte header. The last group feeds raw
 * bytes to the receive buffer, which cuts a stream back into such frames: space is filled,
 * committed, and then frames are taken until none is whole.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat/ChatWire.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes wire(const ST_Packet& frame) {
    return frame.bytes();
}

// The result of Set is not checked, so the payload has to hold 1 to 4096 bytes; outside that range
// Set refuses and the returned frame stays empty.
ST_Packet frameOf(std::uint16_t opcode, const Bytes& payload) {
    ST_Packet frame;
    frame.Set(opcode, payload.size(), payload.data());
    return frame;
}

// `at` counts from the start of the frame, header included; `field` is the width of the text field
// and bounds the read when no NUL is found.
std::string textAt(const Bytes& bytes, std::size_t at, std::size_t field) {
    return ChatWire::getText(bytes.data() + at, field);
}

TEST(ChatWire, ClientMessagesHaveTheirExactBytes) {
    // One frame is reused throughout. Each successful encode replaces its opcode, length and
    // payload.
    ST_Packet frame;
    ChatRoomMessage enter{ChatWire::kOpenRoom, 7};
    ASSERT_TRUE(enter.encode(ChatWire::kEnter, frame));
    EXPECT_EQ(wire(frame), (Bytes{0x09, 0x00, 0x0d, 0x00, 0x05, 0x07, 0x00, 0x00, 0x00}));

    ChatByteMessage list{ChatWire::kPrivateRoom};
    ASSERT_TRUE(list.encode(ChatWire::kRoomListRequest, frame));
    EXPECT_EQ(wire(frame), (Bytes{0x05, 0x00, 0x16, 0x00, 0x04}));

    // Four different bytes make the byte order visible: 0x01020304 has to come out as 04 03 02 01.
    ChatRoomMessage exit{ChatWire::kGuildRoom, 0x01020304};
    ASSERT_TRUE(exit.encode(ChatWire::kExit, frame));
    EXPECT_EQ(wire(frame), (Bytes{0x09, 0x00, 0x10, 0x00, 0x03, 0x04, 0x03, 0x02, 0x01}));
}

TEST(ChatWire, RegisterCarriesTheRecordFieldByFieldWithTextsCutAndZeroFilled) {
    ChatRegisterMessage message;
    // Set takes the position before the URL, while on the wire the URL comes first. The nickname
    // of 70 bytes and the position of 40 both overfill their fields.
    ASSERT_TRUE(message.info.Set(10002, std::string(70, 'n').c_str(), std::string(40, 'p').c_str(), "http://pic/1.png", 31, 0));
    ST_Packet frame;
    ASSERT_TRUE(message.encode(frame));
    const Bytes bytes = wire(frame);
    ASSERT_EQ(bytes.size(), 463u);
    EXPECT_EQ(ChatWire::getU16(bytes.data()), 463);
    EXPECT_EQ(ChatWire::getU16(bytes.data() + 2), 2);
    // Skips the header. The payload offsets are number 0, nickname 4, URL 68, leader card 418,
    // another integer 422, position 426 and a last byte at 458, 459 bytes in all.
    const std::size_t p = 4;
    EXPECT_EQ(ChatWire::getI32(bytes.data() + p), 10002);
    EXPECT_EQ(textAt(bytes, p + 4, 64), std::string(63, 'n'));
    EXPECT_EQ(bytes[p + 4 + 63], 0) << "the nickname keeps its NUL";
    EXPECT_EQ(textAt(bytes, p + 68, 350), "http://pic/1.png");
    // The URL is 16 bytes long, so the rest of its 350-byte field, from 84 up to 418, has to be
    // zero.
    for (std::size_t i = p + 68 + 16; i < p + 418; ++i) ASSERT_EQ(bytes[i], 0) << "zero after the URL, at " << i;
    EXPECT_EQ(ChatWire::getI32(bytes.data() + p + 418), 31);
    EXPECT_EQ(ChatWire::getI32(bytes.data() + p + 422), 0);
    EXPECT_EQ(textAt(bytes, p + 426, 32), std::string(31, 'p'));
    EXPECT_EQ(bytes[p + 458], 0);
}

TEST(ChatWire, SessionRecordRefusesWhatItCannotHold) {
    struct Case {
        const char* what;
        std::int32_t number;
        const char* nickname;
        const char* url;
        std::int32_t card;
        bool accepted;
    };
    // The URL field has 350 bytes including the NUL, so 349 is the longest that fits. A longer one
    // is left out whole, not cut like the nickname, and Set still succeeds.
    const std::string longUrl(350, 'u');
    const std::string longestUrl(349, 'u');
    const Case cases[] = {
        {"ordinary", 5, "Ann", "", 1, true},
        {"number 0", 0, "Ann", "", 1, false},
        {"negative number", -3, "Ann", "", 1, false},
        {"null nickname", 5, nullptr, "", 1, false},
        {"empty nickname", 5, "", "", 1, false},
        {"null url", 5, "Ann", nullptr, 1, false},
        {"negative card", 5, "Ann", "", -1, false},
        {"url of 349 bytes kept", 5, "Ann", longestUrl.c_str(), 1, true},
        {"url of 350 bytes left out", 5, "Ann", longUrl.c_str(), 1, true},
    };
    for (const Case& c : cases) {
        _ST_ChatSessionInfo info;
        // A marker value: if a refused Set wrote the nickname before it found the fault in another
        // argument, this would be lost.
        info.nickname = "before";
        // The position is passed as null in every row. Unlike a null nickname or URL it is
        // accepted, and it reads as empty.
        EXPECT_EQ(info.Set(c.number, c.nickname, nullptr, c.url, c.card, 0), c.accepted) << c.what;
        if (!c.accepted) {
            EXPECT_EQ(info.nickname, "before") << c.what << ": a refused Set changes nothing";
            continue;
        }
        EXPECT_EQ(info.url, std::string(c.url).size() < 350 ? std::string(c.url) : std::string()) << c.what;
        EXPECT_EQ(info.position, "") << c.what;
    }
}

TEST(ChatWire, TextLinesAreCutTo511BytesAndKeepTheirNul) {
    struct Case {
        std::size_t textBytes;
        std::size_t roomPayload;  // opcode 11
        std::size_t plainPayload; // opcodes 8 and 9
    };
    // Payload is the text cut to 511 bytes plus a NUL, and the room line adds 5 bytes for type and
    // room: 1 byte gives 2 and 7, 511 or more gives 512 and 517.
    const Case cases[] = {{1, 7, 2}, {511, 517, 512}, {512, 517, 512}, {600, 517, 512}};
    for (const Case& c : cases) {
        const std::string text(c.textBytes, 't');
        _ST_CHAT_SERVER_PACKET_REQ_SENDCHAT_TO_ROOM room;
        ASSERT_TRUE(room.Set(ChatWire::kOpenRoom, 2, text.c_str()));
        ST_Packet frame;
        ASSERT_TRUE(room.encode(frame));
        EXPECT_EQ(frame.payloadLength(), c.roomPayload) << c.textBytes;
        EXPECT_EQ(frame.payload[frame.payloadLength() - 1], 0) << c.textBytes;
        EXPECT_EQ(_ST_CHAT_SERVER_PACKET_REQ_SENDCHAT_TO_ROOM::decode(frame)->text, std::string(std::min<std::size_t>(c.textBytes, 511), 't'));

        ASSERT_TRUE(ChatTextMessage{text}.encode(ChatWire::kSendToGuild, frame));
        EXPECT_EQ(frame.payloadLength(), c.plainPayload) << c.textBytes;
        EXPECT_EQ(frame.opcode, ChatWire::kSendToGuild);
    }
}

TEST(ChatWire, RoomLineRefusesABadTypeRoomOrText) {
    struct Case {
        // Held as int so that a failure message prints a number; a std::uint8_t would be streamed
        // as a character.
        int type;
        int room;
        const char* text;
    };
    // Types 0 and 6 lie just outside the valid range. The other rows use the valid type 5 and
    // break the room, which has to be positive, or the text.
    const Case refused[] = {{0, 1, "x"}, {6, 1, "x"}, {5, 0, "x"}, {5, -2, "x"}, {5, 1, nullptr}, {5, 1, ""}};
    for (const Case& c : refused) {
        _ST_CHAT_SERVER_PACKET_REQ_SENDCHAT_TO_ROOM line;
        line.text = "kept";
        EXPECT_FALSE(line.Set(static_cast<std::uint8_t>(c.type), c.room, c.text)) << c.type << " " << c.room;
        EXPECT_EQ(line.text, "kept");
    }
    ST_Packet frame;
    // The plain line is given its text directly, so an empty text is turned down only when it is
    // encoded.
    EXPECT_FALSE(ChatTextMessage{""}.encode(ChatWire::kSendToAll, frame));
}

TEST(ChatWire, PacketSetRefusesEmptyAndOversizedPayloads) {
    ST_Packet frame;
    const Bytes one{1};
    // Gives the frame a known content, so that the checks after the three refusals can show opcode
    // 20 and length 5 untouched.
    ASSERT_TRUE(frame.Set(20, 1, one.data()));
    const Bytes big(4097, 0);
    EXPECT_FALSE(frame.Set(21, 0, one.data()));
    EXPECT_FALSE(frame.Set(21, 1, nullptr));
    EXPECT_FALSE(frame.Set(21, big.size(), big.data()));
    EXPECT_EQ(frame.opcode, 20);
    EXPECT_EQ(frame.length, 5);
    // The largest payload allowed: 4096 bytes plus the header make a length of 4100.
    EXPECT_TRUE(frame.Set(21, 4096, big.data()));
    EXPECT_EQ(frame.length, 4100);
}

TEST(ChatWire, ServerMessagesShorterThanTheirRecordAreRefused) {
    struct Case {
        std::uint16_t opcode;
        std::size_t record;
    };
    // The room line's record is 4 bytes longer than the plain one. Its cut version of 970 bytes
    // would still be enough for the plain record, so decoding has to go by the opcode.
    const Case cases[] = {{ChatWire::kNotifyRecvChat, 967}, {ChatWire::kNotifyRecvChatFromRoom, 971}, {ChatWire::kResEnter, 1385},
                          {ChatWire::kNotifyEnter, 463},    {ChatWire::kNotifyExit, 463}};
    for (const Case& c : cases) {
        // Zero-filled payloads are enough, since size alone decides here: the exact record size is
        // read and one byte less is refused.
        const ST_Packet whole = frameOf(c.opcode, Bytes(c.record, 0));
        const ST_Packet cut = frameOf(c.opcode, Bytes(c.record - 1, 0));
        // Both start at the opposite of what is expected, so a branch that failed to set them
        // would fail the test.
        bool wholeRead = false, cutRead = true;
        if (c.opcode == ChatWire::kResEnter) {
            wholeRead = _ST_CHAT_SERVER_PACKET_RES_ENTER::decode(whole).has_value();
            cutRead = _ST_CHAT_SERVER_PACKET_RES_ENTER::decode(cut).has_value();
        } else if (c.opcode == ChatWire::kNotifyEnter || c.opcode == ChatWire::kNotifyExit) {
            wholeRead = ChatMemberMessage::decode(whole).has_value();
            cutRead = ChatMemberMessage::decode(cut).has_value();
        } else {
            wholeRead = ChatLineMessage::decode(whole).has_value();
            cutRead = ChatLineMessage::decode(cut).has_value();
        }
        EXPECT_TRUE(wholeRead) << c.opcode;
        EXPECT_FALSE(cutRead) << c.opcode;
    }
}

TEST(ChatWire, RoomListCountMustFitItsPayload) {
    struct Case {
        Bytes payload;
        bool read;
        std::size_t rooms;
    };
    // A type byte and a count byte followed by 24 bytes, 8 for each of the three rooms.
    Bytes threeRooms{5, 3};
    for (int i = 0; i < 24; ++i) threeRooms.push_back(static_cast<std::uint8_t>(i));
    const Case cases[] = {
        {{5, 0}, true, 0},
        {threeRooms, true, 3},
        {Bytes{5, 3, 1, 0, 0, 0, 2, 0, 0, 0}, false, 0},  // count 3 in a 10-byte payload
        {Bytes{5}, false, 0},
    };
    for (const Case& c : cases) {
        const auto list = _ST_CHAT_SERVER_PACKET_RES_ROOMINFO_LIST::decode(frameOf(ChatWire::kRoomList, c.payload));
        ASSERT_EQ(list.has_value(), c.read) << c.payload.size();
        if (list) {
            EXPECT_EQ(list->rooms.size(), c.rooms);
        }
    }
}

TEST(ChatWire, UnterminatedTextsReadBoundedByTheirLimit) {
    ChatLineMessage line;
    line.sender = 7;
    line.nickname = "Ann";
    line.text = "hi";
    ST_Packet frame;
    // Encoding first gives the payload its right size of 971 bytes; only the contents are
    // overwritten below. Bytes 423 to 426 are skipped because they lie between the text fields and
    // belong to none of them.
    ASSERT_TRUE(line.encode(ChatWire::kNotifyRecvChatFromRoom, frame));
    // Every text field filled to its end, no NUL anywhere.
    for (std::size_t i = 9; i < frame.payloadLength(); ++i)
        if (i < 423 || i >= 427) frame.payload[i] = 'x';
    const auto read = ChatLineMessage::decode(frame);
    ASSERT_TRUE(read);
    // Each text comes back one byte shorter than its field, since the last byte is kept for the
    // NUL even when it holds something else.
    EXPECT_EQ(read->nickname, std::string(63, 'x'));
    EXPECT_EQ(read->url, std::string(349, 'x'));
    EXPECT_EQ(read->text, std::string(511, 'x'));
    EXPECT_EQ(read->position, std::string(31, 'x'));
}

TEST(ChatWire, ServerRecordsReadBackWhatWasWritten) {
    _ST_CHAT_SERVER_PACKET_RES_ENTER enter;
    enter.result = 1;
    enter.type = ChatWire::kOpenRoom;
    enter.room = 2;
    enter.shownCount = 2;
    enter.members[0].Set(9900, "Echo", "", "", 0, 0);
    enter.members[1].Set(10002, "Ann", "Master", "http://a/b.png", 44, 0);
    ST_Packet frame;
    ASSERT_TRUE(enter.encode(frame));
    // 4 bytes of header and the 1385-byte record. The record's size is fixed: the third member,
    // never set here, still takes its place.
    EXPECT_EQ(frame.length, 1389);
    const auto back = _ST_CHAT_SERVER_PACKET_RES_ENTER::decode(frame);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->room, 2);
    EXPECT_EQ(back->members[1].position, "Master");
    EXPECT_EQ(back->members[1].leaderCard, 44);
    EXPECT_EQ(back->members[2].nickname, "") << "an empty record stands for none";

    ChatLineMessage line;
    // A negative number checks that the sender is read back as signed.
    line.sender = -5;
    line.nickname = "Bo";
    line.text = "hello";
    ASSERT_TRUE(line.encode(ChatWire::kNotifyRecvChat, frame));
    EXPECT_EQ(frame.length, 971);
    EXPECT_EQ(ChatLineMessage::decode(frame)->sender, -5);
    EXPECT_EQ(ChatLineMessage::decode(frame)->text, "hello");
}

class ReceiveBufferTest : public ::testing::Test {
 protected:
    // Feeds the bytes in pieces of at most `piece`, collecting each frame taken.
    ChatReceiveBuffer::Take feed(const Bytes& bytes, std::size_t piece) {
        ChatReceiveBuffer::Take last = ChatReceiveBuffer::Take::None;
        for (std::size_t at = 0; at < bytes.size();) {
            // Stops early once the buffer has no room for another read; the caller then gets the
            // result of the last take.
            if (!buffer.wantsRead()) break;
            // A piece is limited by the bytes left and by the space the buffer offers, so the copy
            // cannot run past either.
            const std::size_t n = std::min({piece, bytes.size() - at, buffer.spaceBytes()});
            std::copy(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + n), buffer.space());
            buffer.commit(n);
            at += n;
            ST_Packet frame;
            // Takes every whole frame after each commit, since one piece may complete several. The
            // loop ends on None, when more bytes are needed, or on Bad, after which nothing more
            // is fed.
            while ((last = buffer.take(frame)) == ChatReceiveBuffer::Take::Frame)
                frames.push_back(Bytes(frame.bytes()));
            if (last == ChatReceiveBuffer::Take::Bad) return last;
        }
        return last;
    }

    ChatReceiveBuffer buffer;
    std::vector<Bytes> frames;
};

// Writes the header by hand instead of going through ST_Packet. `payload + 4` has to fit into 16
// bits.
Bytes rawFrame(std::uint16_t opcode, std::size_t payload, std::uint8_t fill) {
    Bytes out(4 + payload, fill);
    ChatWire::putU16(out.data(), static_cast<std::uint16_t>(payload + 4));
    ChatWire::putU16(out.data() + 2, opcode);
    return out;
}

TEST_F(ReceiveBufferTest, FramesArriveWholeAndInOrderHoweverTheBytesAreCut) {
    const Bytes a = rawFrame(12, 967, 'a'), b = rawFrame(99, 1, 'b'), c = rawFrame(20, 4096, 'c');
    Bytes stream;
    for (const Bytes* f : {&a, &b, &c}) stream.insert(stream.end(), f->begin(), f->end());
    // Frames of 971, 5 and 4100 bytes are cut in pieces. Sizes 1 and 3 split the 4-byte header,
    // 400 splits payloads, and the first piece of 4096 holds two whole frames and 3120 bytes of
    // the third.
    for (std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{400}, std::size_t{4096}}) {
        frames.clear();
        buffer.clear();
        EXPECT_NE(feed(stream, piece), ChatReceiveBuffer::Take::Bad) << piece;
        ASSERT_EQ(frames.size(), 3u) << piece;
        EXPECT_EQ(frames[0], a);
        EXPECT_EQ(frames[1], b);
        EXPECT_EQ(frames[2], c) << "a 4100-byte frame is delivered whole";
        EXPECT_EQ(buffer.size(), 0u);
    }
}

TEST_F(ReceiveBufferTest, ALengthThatCanNeverBeAFrameIsBad) {
    // Valid totals run from 5 to 4100. A length of 4 would be a header without payload, and 65535
    // is the most the field can express.
    for (int total : {0, 4, 4101, 20481, 65535}) {
        frames.clear();
        buffer.clear();
        // Only 8 bytes are supplied, so a length such as 4101 has to be rejected from the header
        // alone, without waiting for the rest.
        Bytes bytes(8, 0);
        ChatWire::putU16(bytes.data(), static_cast<std::uint16_t>(total));
        EXPECT_EQ(feed(bytes, 8), ChatReceiveBuffer::Take::Bad) << total;
        EXPECT_TRUE(frames.empty()) << total;
    }
}

TEST_F(ReceiveBufferTest, ABufferFullOfPartsStopsReadingUntilAFrameIsTaken) {
    // Four almost-whole frames of 4100 bytes leave no room for another read of 4096.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(buffer.wantsRead());
        const Bytes f = rawFrame(20, 4096, static_cast<std::uint8_t>(i));
        // Copies all but the last 4 bytes of the frame. No take() runs in this loop, so the data
        // piles up: 4 * 4096 = 16384 bytes.
        std::copy(f.begin(), f.begin() + 4096, buffer.space());
        buffer.commit(4096);
    }
    EXPECT_EQ(buffer.size(), 16384u);
    EXPECT_TRUE(buffer.wantsRead()) << "16384 bytes buffered: one more read fits";
    const Bytes rest(4096, 0);
    std::copy(rest.begin(), rest.end(), buffer.space());
    buffer.commit(4096);
    EXPECT_FALSE(buffer.wantsRead());
    ST_Packet frame;
    // The first frame claims 4100 bytes but was given 4096, so its last 4 are the next one's
    // header; only its length is checked. Taking it brings 20480 buffered bytes down to 16380, and
    // another read of 4096 fits again.
    EXPECT_EQ(buffer.take(frame), ChatReceiveBuffer::Take::Frame);
    EXPECT_EQ(frame.length, 4100);
    EXPECT_TRUE(buffer.wantsRead());
}

}  // namespace
