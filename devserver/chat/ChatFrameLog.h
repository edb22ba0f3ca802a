#pragma once
// A chat frame's record as request-log fields: every field of the record its opcode carries,
// decoded (numbers in decimal, texts as text), and "payload_bytes". A payload shorter than its
// record gives "payload_bytes" alone.

#include "chat/ChatWire.h"
#include "devserver/FormDecoding.h"

namespace devserver {

class ChatFrameLog {
 public:
    static FormFields describe(const ST_Packet& frame);
};

}  // namespace devserver
