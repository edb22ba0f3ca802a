#pragma once
// Faults the development chat server can be told to inject into what it sends, so that every
// rule of the chat client's reading can be broken on purpose:
//   split          each frame written in three parts, with a short pause between them
//   burst          the frames answering one client frame written together in one write
//   big            a 4100-byte frame (an opcode the client does not know, 4096 payload bytes)
//                  before the next frame
//   badlength[:N]  the next frame's length field says N (4101 when absent); the connection is
//                  closed after it, as no frame boundary can be found again
//   short          the next frame longer than one byte cut to half its payload
//   nonul          the next frame that carries texts has every text field full, without a NUL
//   badcount       before the next frame, a room list claiming 3 rooms in a 10-byte payload
//   close          instead of the next frame, the connection is closed without a message
//   backlog        the listener stops accepting and its backlog is left full, so new
//                  connections never complete (until the fault is cleared)
// Each name may end in "#N" (N >= 1): the fault applies to the next N frames only; without it,
// until cleared.

#include <cstdint>
#include <optional>
#include <string>

namespace devserver {

enum class ChatFaultKind { None, Split, Burst, Big, BadLength, Short, NoNul, BadCount, Close, Backlog };

struct ChatFault {
    ChatFaultKind kind = ChatFaultKind::None;
    int length = 4101;  // badlength: the length field written
    int times = -1;     // negative: until cleared
};

const char* chatFaultName(ChatFaultKind kind);
// nullopt for anything but the names above.
std::optional<ChatFault> parseChatFault(const std::string& text);

}  // namespace devserver
