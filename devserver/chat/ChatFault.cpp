/*
 * Translates between fault names and ChatFault values: parseChatFault() takes off an optional
 * count, then looks for a length, and compares plain names with chatFaultName(), so those are
 * spelled in one place.
 */
#include "devserver/chat/ChatFault.h"

#include "devserver/Fault.h"

namespace devserver {

const char* chatFaultName(ChatFaultKind kind) {
    switch (kind) {
        case ChatFaultKind::None:
            return "none";
        case ChatFaultKind::Split:
            return "split";
        case ChatFaultKind::Burst:
            return "burst";
        case ChatFaultKind::Big:
            return "big";
        case ChatFaultKind::BadLength:
            return "badlength";
        case ChatFaultKind::Short:
            return "short";
        case ChatFaultKind::NoNul:
            return "nonul";
        case ChatFaultKind::BadCount:
            return "badcount";
        case ChatFaultKind::Close:
            return "close";
        case ChatFaultKind::Backlog:
            return "backlog";
    }
    return "none";
}

std::optional<ChatFault> parseChatFault(const std::string& text) {
    if (const std::size_t hash = text.rfind('#'); hash != std::string::npos) {
        long times = 0;
        if (!parseNonNegative(text.substr(hash + 1), times) || times < 1) return std::nullopt;
        // The part before the last '#' is parsed as a fault of its own, so a count combines with a
        // length: "badlength:200#3" gives length 200 and times 3. A count of 0 has been refused
        // above.
        std::optional<ChatFault> fault = parseChatFault(text.substr(0, hash));
        if (fault) fault->times = static_cast<int>(times);
        return fault;
    }
    ChatFault fault;
    if (text.rfind("badlength:", 0) == 0) {
        long length = 0;
        if (!parseNonNegative(text.substr(10), length) || length > 65535) return std::nullopt;
        fault.kind = ChatFaultKind::BadLength;
        fault.length = static_cast<int>(length);
        return fault;
    }
    // None is left out, so "none" is refused. A plain "badlength" matches here and keeps the
    // default length of 4101.
    for (ChatFaultKind kind : {ChatFaultKind::Split, ChatFaultKind::Burst, ChatFaultKind::Big, ChatFaultKind::BadLength,
                               ChatFaultKind::Short, ChatFaultKind::NoNul, ChatFaultKind::BadCount, ChatFaultKind::Close,
                               ChatFaultKind::Backlog}) {
        if (text == chatFaultName(kind)) {
            fault.kind = kind;
            return fault;
        }
    }
    return std::nullopt;
}

}  // namespace devserver
