#include "devserver/chat/ChatServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "chat/ChatWire.h"
#include "devserver/chat/ChatFrameLog.h"
#include "devserver/world/GameWorld.h"

namespace devserver {

using namespace ChatWire;

namespace {

// A client that stops reading while this much waits for it is closed.
constexpr std::size_t kMaxQueuedOut = 1 << 20;
// The pause between the parts of a split frame: long enough for a reader to see a part alone.
constexpr auto kSplitPause = std::chrono::milliseconds(2);
// Connections that keep a backlog full.
constexpr int kBacklogFillers = 4;
// The opcode of the 4100-byte frame the "big" fault sends: one the client does not know.
constexpr std::uint16_t kUnknownOpcode = 99;

int listenOn(int port, int backlog, int& boundPort) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, backlog) != 0) {
        ::close(fd);
        return -1;
    }
    socklen_t size = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    boundPort = ntohs(address.sin_port);
    return fd;
}

// The text fields of the records a frame carries, as (offset, size) in its payload.
std::vector<std::pair<std::size_t, std::size_t>> textFields(std::uint16_t opcode) {
    auto session = [](std::size_t at) {
        return std::vector<std::pair<std::size_t, std::size_t>>{
            {at + 4, kNicknameField}, {at + 68, kUrlField}, {at + 426, kPositionField}};
    };
    switch (opcode) {
        case kNotifyRecvChat:
        case kNotifyRecvChatFromRoom: {
            const std::size_t base = opcode == kNotifyRecvChat ? 1 : 5;
            return {{base + 4, kNicknameField}, {base + 68, kUrlField}, {base + 422, kTextField}, {base + 934, kPositionField}};
        }
        case kResEnter: {
            std::vector<std::pair<std::size_t, std::size_t>> all;
            for (std::size_t i = 0; i < 3; ++i) {
                const auto one = session(11 + i * _ST_ChatSessionInfo::kBytes);
                all.insert(all.end(), one.begin(), one.end());
            }
            return all;
        }
        case kNotifyEnter:
        case kNotifyExit:
        case kSessionListEntry:
            return session(5);
        default:
            return {};
    }
}

}  // namespace

struct ChatServer::Connection {
    int id = 0;
    int fd = -1;
    ChatReceiveBuffer in;
    std::vector<std::uint8_t> out;    // bytes the socket has not taken yet
    std::vector<std::uint8_t> burst;  // frames held for one write (the burst fault)
    bool registered = false;
    bool refused = false;  // registration refused: nothing more is served
    bool closing = false;
    _ST_ChatSessionInfo info;
};

struct ChatServer::Loop {
    ChatServer& owner;
    int listener = -1;
    int wakeRead = -1, wakeWrite = -1;
    std::map<int, std::unique_ptr<Connection>> connections;
    std::vector<int> fillers;  // sockets that keep the backlog full
    bool backlogFull = false;
    int nextConnection = 1;
    // Room (type, number) → the connections in it.
    std::map<std::pair<int, int>, std::vector<int>> rooms;
    _ST_ChatSessionInfo echo;
    std::atomic<int> echoNumber{0};  // echo.number, for other threads

    // Shared with other threads.
    std::mutex mutex;
    std::condition_variable changed;
    bool stopping = false;
    std::optional<bool> wantListening;
    std::uint64_t listeningRequests = 0, listeningDone = 0;
    std::optional<ChatFault> fault;
    std::uint64_t idleRequested = 0, idleSeen = 0;

    explicit Loop(ChatServer& server) : owner(server) {}

    void wake() {
        const char byte = 1;
        if (wakeWrite >= 0) {
            [[maybe_unused]] const ssize_t n = ::write(wakeWrite, &byte, 1);
        }
    }

    // The fault for the next frame of this opcode and payload size, used up when it applies.
    std::optional<ChatFault> takeFault(const ST_Packet& frame) {
        std::lock_guard<std::mutex> lock(mutex);
        if (!fault || fault->kind == ChatFaultKind::Backlog) return std::nullopt;
        const bool applies = fault->kind == ChatFaultKind::Short   ? frame.payloadLength() > 1
                             : fault->kind == ChatFaultKind::NoNul ? !textFields(frame.opcode).empty()
                                                                   : true;
        if (!applies) return std::nullopt;
        ChatFault taken = *fault;
        if (fault->times > 0 && --fault->times == 0) fault.reset();
        return taken;
    }

    bool backlogWanted() {
        std::lock_guard<std::mutex> lock(mutex);
        return fault && fault->kind == ChatFaultKind::Backlog;
    }

    void log(const Connection& c, const char* method, std::uint16_t opcode, FormFields fields, const std::string& outcome,
             std::size_t bytes) {
        LoggedRequest entry;
        entry.server = "chat";
        entry.method = method;
        entry.path = "connection/" + std::to_string(c.id);
        entry.cmd = opcode ? std::to_string(opcode) : std::string();
        entry.fields = std::move(fields);
        entry.outcome = outcome;
        entry.replyBytes = bytes;
        owner.log_->add(std::move(entry));
    }

    void logFrame(const Connection& c, const char* method, const ST_Packet& frame, const std::vector<std::uint8_t>& wire,
                  const std::string& outcome) {
        log(c, method, frame.opcode, ChatFrameLog::describe(frame), outcome, wire.size());
    }

    // Hands bytes to the socket, keeping what it does not take.
    void write(Connection& c, const std::uint8_t* data, std::size_t size) {
        if (c.closing) return;
        if (c.out.empty()) {
            while (size > 0) {
                const ssize_t n = ::send(c.fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
                if (n > 0) {
                    data += n;
                    size -= static_cast<std::size_t>(n);
                } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
                    break;
                } else {
                    close(c, "send failed");
                    return;
                }
            }
        }
        if (size == 0) return;
        if (c.out.size() + size > kMaxQueuedOut) {
            close(c, "client not reading");
            return;
        }
        c.out.insert(c.out.end(), data, data + size);
    }

    void flushOut(Connection& c) {
        std::vector<std::uint8_t> pending;
        pending.swap(c.out);
        write(c, pending.data(), pending.size());
    }

    void send(Connection& c, const ST_Packet& frame) {
        if (c.closing) return;
        std::vector<std::uint8_t> wire = frame.bytes();
        const std::optional<ChatFault> fault = takeFault(frame);
        const ChatFaultKind kind = fault ? fault->kind : ChatFaultKind::None;
        const std::string outcome = fault ? std::string("fault:") + chatFaultName(kind) : "ok";
        switch (kind) {
            case ChatFaultKind::None:
                logFrame(c, "out", frame, wire, outcome);
                write(c, wire.data(), wire.size());
                return;
            case ChatFaultKind::Split: {
                logFrame(c, "out", frame, wire, outcome);
                const std::size_t third = std::max<std::size_t>(1, wire.size() / 3);
                for (std::size_t at = 0; at < wire.size() && !c.closing; at += third) {
                    if (at > 0) std::this_thread::sleep_for(kSplitPause);
                    write(c, wire.data() + at, std::min(third, wire.size() - at));
                }
                return;
            }
            case ChatFaultKind::Burst:
                logFrame(c, "out", frame, wire, outcome);
                c.burst.insert(c.burst.end(), wire.begin(), wire.end());
                return;
            case ChatFaultKind::Big: {
                ST_Packet big;
                std::vector<std::uint8_t> filler(kMaxPayload, 0x5A);
                big.Set(kUnknownOpcode, filler.size(), filler.data());
                const std::vector<std::uint8_t> bigWire = big.bytes();
                logFrame(c, "out", big, bigWire, outcome);
                write(c, bigWire.data(), bigWire.size());
                logFrame(c, "out", frame, wire, "ok");
                write(c, wire.data(), wire.size());
                return;
            }
            case ChatFaultKind::BadLength: {
                putU16(wire.data(), static_cast<std::uint16_t>(fault->length));
                FormFields fields = ChatFrameLog::describe(frame);
                fields.push_back({"length_written", std::to_string(fault->length)});
                log(c, "out", frame.opcode, std::move(fields), outcome, wire.size());
                write(c, wire.data(), wire.size());
                close(c, "fault:badlength");
                return;
            }
            case ChatFaultKind::Short: {
                ST_Packet cut;
                cut.Set(frame.opcode, frame.payloadLength() / 2, frame.payload.data());
                const std::vector<std::uint8_t> cutWire = cut.bytes();
                logFrame(c, "out", cut, cutWire, outcome);
                write(c, cutWire.data(), cutWire.size());
                return;
            }
            case ChatFaultKind::NoNul: {
                ST_Packet full = frame;
                for (const auto& [at, size] : textFields(frame.opcode))
                    if (at + size <= full.payloadLength()) std::memset(full.payload.data() + at, 'N', size);
                const std::vector<std::uint8_t> fullWire = full.bytes();
                logFrame(c, "out", full, fullWire, outcome);
                write(c, fullWire.data(), fullWire.size());
                return;
            }
            case ChatFaultKind::BadCount: {
                std::uint8_t payload[10] = {kOpenRoom, 3};
                ST_Packet bad;
                bad.Set(kRoomList, sizeof payload, payload);
                const std::vector<std::uint8_t> badWire = bad.bytes();
                log(c, "out", kRoomList, {{"type", "5"}, {"count", "3"}, {"payload_bytes", "10"}}, outcome, badWire.size());
                write(c, badWire.data(), badWire.size());
                logFrame(c, "out", frame, wire, "ok");
                write(c, wire.data(), wire.size());
                return;
            }
            case ChatFaultKind::Close:
                log(c, "out", frame.opcode, ChatFrameLog::describe(frame), "fault:close (not sent)", 0);
                close(c, "fault:close");
                return;
            case ChatFaultKind::Backlog:
                return;
        }
    }

    void close(Connection& c, const std::string& reason) {
        if (c.closing) return;
        c.closing = true;
        ::shutdown(c.fd, SHUT_RDWR);
        log(c, "close", 0, {}, reason, 0);
    }

    void removeFromRooms(Connection& c) {
        for (auto& [key, members] : rooms) {
            const auto at = std::find(members.begin(), members.end(), c.id);
            if (at == members.end()) continue;
            members.erase(at);
            if (c.registered) notifyMembers(key, kNotifyExit, c.info, -1);
        }
    }

    void notifyMembers(const std::pair<int, int>& key, std::uint16_t opcode, const _ST_ChatSessionInfo& who, int except) {
        ChatMemberMessage message{static_cast<std::uint8_t>(key.first), key.second, who};
        ST_Packet frame;
        message.encode(opcode, frame);
        for (int id : rooms[key]) {
            if (id == except) continue;
            if (auto it = connections.find(id); it != connections.end()) send(*it->second, frame);
        }
    }

    bool isSampleOpenRoom(int room) const {
        const auto& open = owner.config_.openRooms;
        return std::find(open.begin(), open.end(), room) != open.end();
    }

    bool echoSits(const std::pair<int, int>& key) const {
        return key.first == kOpenRoom && isSampleOpenRoom(key.second) && echo.number > 0;
    }

    void signInEcho() {
        if (echo.number > 0) return;
        GameRequest request;
        request.cmd = "login";
        request.fields = {{"ssLoginType", "2"}, {"wstrPlayerID", owner.config_.echoAccount}, {"wstrPlayerPW", owner.config_.echoPassword}};
        const Json::Value reply = owner.world_->login(request);
        const int number = reply.isObject() && reply["slPlayerUniqueNumber"].isInt() ? reply["slPlayerUniqueNumber"].asInt() : 0;
        if (number <= 0) return;
        const Json::Value info = owner.world_->answer("loadplayerinfo", number);
        const Json::Value& name = info["userinfo"]["wstrNickName"];
        echo.Set(number, name.isString() && !name.asString().empty() ? name.asCString() : "Echo", "", "", 0, 0);
        echoNumber.store(echo.number);
    }

    void handle(Connection& c, const ST_Packet& frame) {
        const std::vector<std::uint8_t> wire = frame.bytes();
        if (c.refused) {
            logFrame(c, "in", frame, wire, "ignored: registration refused");
            return;
        }
        if (frame.opcode != kRegister && !c.registered) {
            logFrame(c, "in", frame, wire, "ignored: not registered");
            return;
        }
        switch (frame.opcode) {
            case kRegister: {
                const auto message = ChatRegisterMessage::decode(frame);
                if (!message) return shortRecord(c, frame, wire);
                logFrame(c, "in", frame, wire, "ok");
                const int number = message->info.number;
                const bool session = number > 0 && owner.world_->sessionKey(number).has_value();
                ChatByteMessage answer{static_cast<std::uint8_t>(session ? 1 : 0)};
                ST_Packet out;
                answer.encode(kResRegister, out);
                if (session) {
                    c.registered = true;
                    c.info = message->info;
                    signInEcho();
                } else {
                    c.refused = true;
                }
                send(c, out);
                return;
            }
            case kEnter:
                return enter(c, frame, wire);
            case kExit:
            case kSessionList: {
                const auto message = ChatRoomMessage::decode(frame);
                if (!message) return shortRecord(c, frame, wire);
                logFrame(c, "in", frame, wire, "ok");
                const std::pair<int, int> key{message->type, message->room};
                auto& members = rooms[key];
                const bool inRoom = std::find(members.begin(), members.end(), c.id) != members.end();
                if (!inRoom) return;
                if (frame.opcode == kExit) {
                    notifyMembers(key, kNotifyExit, c.info, -1);  // the leaver included
                    members.erase(std::find(members.begin(), members.end(), c.id));
                    return;
                }
                sendMemberList(c, key);
                return;
            }
            case kSendToRoom: {
                const auto message = _ST_CHAT_SERVER_PACKET_REQ_SENDCHAT_TO_ROOM::decode(frame);
                if (!message) return shortRecord(c, frame, wire);
                logFrame(c, "in", frame, wire, "ok");
                const std::pair<int, int> key{message->type, message->room};
                auto& members = rooms[key];
                if (std::find(members.begin(), members.end(), c.id) == members.end()) return;
                sendLine(key, kNotifyRecvChatFromRoom, c.info, message->text, c.id);
                if (echoSits(key)) sendLine(key, kNotifyRecvChatFromRoom, echo, message->text, -1);
                return;
            }
            case kSendToGuild:
            case kSendToAll: {
                const auto message = ChatTextMessage::decode(frame);
                if (!message) return shortRecord(c, frame, wire);
                logFrame(c, "in", frame, wire, "ok");
                if (frame.opcode == kSendToGuild) {
                    const int guild = owner.world_->guildOf(c.info.number);
                    const std::pair<int, int> key{kGuildRoom, guild};
                    auto& members = rooms[key];
                    if (guild <= 0 || std::find(members.begin(), members.end(), c.id) == members.end()) return;
                    sendLine(key, kNotifyRecvChat, c.info, message->text, c.id);
                    return;
                }
                ChatLineMessage line = lineOf(c.info, message->text);
                ST_Packet out;
                line.encode(kNotifyRecvChat, out);
                for (auto& [id, other] : connections)
                    if (id != c.id && other->registered) send(*other, out);
                return;
            }
            case kRoomListRequest: {
                const auto message = ChatByteMessage::decode(frame);
                if (!message) return shortRecord(c, frame, wire);
                logFrame(c, "in", frame, wire, "ok");
                if (message->value != kPrivateRoom && message->value != kOpenRoom) return;
                sendRoomList(c, message->value);
                return;
            }
            default:
                logFrame(c, "in", frame, wire, "ignored: unknown opcode");
                return;
        }
    }

    void shortRecord(Connection& c, const ST_Packet& frame, const std::vector<std::uint8_t>& wire) {
        logFrame(c, "in", frame, wire, "refused: short record");
        close(c, "short record");
    }

    static ChatLineMessage lineOf(const _ST_ChatSessionInfo& who, const std::string& text) {
        ChatLineMessage line;
        line.sender = who.number;
        line.nickname = who.nickname;
        line.url = who.url;
        line.leaderCard = who.leaderCard;
        line.position = who.position;
        line.text = text;
        return line;
    }

    void sendLine(const std::pair<int, int>& key, std::uint16_t opcode, const _ST_ChatSessionInfo& who,
                  const std::string& text, int except) {
        ChatLineMessage line = lineOf(who, text);
        line.type = static_cast<std::uint8_t>(key.first);
        line.room = key.second;
        ST_Packet out;
        line.encode(opcode, out);
        for (int id : rooms[key]) {
            if (id == except) continue;
            if (auto it = connections.find(id); it != connections.end()) send(*it->second, out);
        }
    }

    void enter(Connection& c, const ST_Packet& frame, const std::vector<std::uint8_t>& wire) {
        const auto message = ChatRoomMessage::decode(frame);
        if (!message) return shortRecord(c, frame, wire);
        logFrame(c, "in", frame, wire, "ok");
        const std::pair<int, int> key{message->type, message->room};
        bool allowed = message->room > 0;
        if (message->type == kGuildRoom) allowed = allowed && owner.world_->guildOf(c.info.number) == message->room;
        else if (message->type == kOpenRoom) allowed = allowed && isSampleOpenRoom(message->room);
        else if (message->type != kPrivateRoom) allowed = false;
        auto& members = rooms[key];
        if (std::find(members.begin(), members.end(), c.id) != members.end()) allowed = false;

        _ST_CHAT_SERVER_PACKET_RES_ENTER answer;
        answer.type = message->type;
        answer.room = message->room;
        if (allowed) {
            answer.result = 1;
            std::size_t shown = 0;
            if (echoSits(key)) answer.members[shown++] = echo;
            for (int id : members) {
                auto it = connections.find(id);
                if (it != connections.end() && shown < answer.members.size()) answer.members[shown++] = it->second->info;
            }
            answer.shownCount = static_cast<std::int32_t>(members.size() + (echoSits(key) ? 1 : 0));
            notifyMembers(key, kNotifyEnter, c.info, c.id);
            members.push_back(c.id);
        }
        ST_Packet out;
        answer.encode(out);
        send(c, out);
    }

    void sendMemberList(Connection& c, const std::pair<int, int>& key) {
        ST_Packet out;
        ChatByteMessage{0}.encode(kSessionListBegin, out);
        send(c, out);
        std::vector<_ST_ChatSessionInfo> who;
        if (echoSits(key)) who.push_back(echo);
        for (int id : rooms[key])
            if (auto it = connections.find(id); it != connections.end()) who.push_back(it->second->info);
        for (const _ST_ChatSessionInfo& info : who) {
            ChatMemberMessage{static_cast<std::uint8_t>(key.first), key.second, info}.encode(kSessionListEntry, out);
            send(c, out);
        }
        ChatByteMessage{0}.encode(kSessionListEnd, out);
        send(c, out);
    }

    void sendRoomList(Connection& c, std::uint8_t type) {
        std::vector<_ST_RoomInfo> list;
        for (const auto& [key, members] : rooms) {
            if (key.first != type) continue;
            const bool echoIn = echoSits(key);
            if (members.empty() && !echoIn && !(type == kOpenRoom && isSampleOpenRoom(key.second))) continue;
            list.push_back({key.second, static_cast<std::int32_t>(members.size() + (echoIn ? 1 : 0))});
        }
        if (type == kOpenRoom)
            for (int room : owner.config_.openRooms)
                if (!rooms.count({kOpenRoom, room})) list.push_back({room, echo.number > 0 ? 1 : 0});
        std::sort(list.begin(), list.end(), [](const _ST_RoomInfo& a, const _ST_RoomInfo& b) { return a.room < b.room; });
        ST_Packet out;
        ChatByteMessage{type}.encode(kRoomListBegin, out);
        send(c, out);
        const std::size_t run = std::min<std::size_t>(255, _ST_CHAT_SERVER_PACKET_RES_ROOMINFO_LIST::kMaxRooms);
        for (std::size_t at = 0; at < list.size(); at += run) {
            _ST_CHAT_SERVER_PACKET_RES_ROOMINFO_LIST part;
            part.type = type;
            part.rooms.assign(list.begin() + static_cast<std::ptrdiff_t>(at),
                              list.begin() + static_cast<std::ptrdiff_t>(std::min(list.size(), at + run)));
            part.encode(out);
            send(c, out);
        }
        ChatByteMessage{type}.encode(kRoomListEnd, out);
        send(c, out);
    }

    void accept() {
        for (;;) {
            const int fd = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) return;
            int yes = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
            auto c = std::make_unique<Connection>();
            c->id = nextConnection++;
            c->fd = fd;
            log(*c, "connect", 0, {}, "ok", 0);
            connections.emplace(c->id, std::move(c));
        }
    }

    void readFrom(Connection& c) {
        while (!c.closing && c.in.wantsRead()) {
            const ssize_t n = ::recv(c.fd, c.in.space(), c.in.spaceBytes(), MSG_DONTWAIT);
            if (n == 0) {
                close(c, "closed by client");
                break;
            }
            if (n < 0) {
                if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) close(c, "read failed");
                break;
            }
            c.in.commit(static_cast<std::size_t>(n));
            ST_Packet frame;
            for (;;) {
                const ChatReceiveBuffer::Take take = c.in.take(frame);
                if (take == ChatReceiveBuffer::Take::None) break;
                if (take == ChatReceiveBuffer::Take::Bad) {
                    log(c, "in", 0, {{"length", std::to_string(getU16(c.in.data()))}}, "refused: bad length", 0);
                    close(c, "bad frame length");
                    break;
                }
                handle(c, frame);
                if (c.closing) break;
            }
            if (!c.burst.empty()) {
                std::vector<std::uint8_t> held;
                held.swap(c.burst);
                write(c, held.data(), held.size());
            }
        }
    }

    void startListening() {
        if (listener >= 0) return;
        int bound = 0;
        listener = listenOn(owner.port_.load(), 16, bound);
    }

    void stopListening() {
        for (auto& [id, c] : connections) close(*c, "server stopped listening");
        reap();
        if (listener >= 0) ::close(listener);
        listener = -1;
        endBacklog();
    }

    void fillBacklog() {
        if (backlogFull || listener < 0) return;
        ::listen(listener, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(owner.port_.load()));
        for (int i = 0; i < kBacklogFillers; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            if (fd < 0) break;
            [[maybe_unused]] const int r = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
            fillers.push_back(fd);
        }
        backlogFull = true;
    }

    void endBacklog() {
        if (!backlogFull) return;
        for (int fd : fillers) ::close(fd);
        fillers.clear();
        backlogFull = false;
        if (listener >= 0) {
            ::listen(listener, 16);
            // The fillers that got in are accepted and read their close at once.
        }
    }

    void reap() {
        for (auto it = connections.begin(); it != connections.end();) {
            Connection& c = *it->second;
            if (!c.closing) {
                ++it;
                continue;
            }
            removeFromRooms(c);
            ::close(c.fd);
            it = connections.erase(it);
        }
    }

    void run() {
        for (;;) {
            std::uint64_t idleTicket = 0;
            {
                std::unique_lock<std::mutex> lock(mutex);
                if (stopping) break;
                if (wantListening) {
                    const bool listen = *wantListening;
                    wantListening.reset();
                    lock.unlock();
                    if (listen) startListening();
                    else stopListening();
                    lock.lock();
                    listeningDone = listeningRequests;
                    changed.notify_all();
                }
                idleTicket = idleRequested;
            }
            if (backlogWanted()) fillBacklog();
            else endBacklog();

            std::vector<pollfd> fds;
            fds.push_back({wakeRead, POLLIN, 0});
            if (listener >= 0 && !backlogFull) fds.push_back({listener, POLLIN, 0});
            std::vector<int> ids;
            for (auto& [id, c] : connections) {
                fds.push_back({c->fd, static_cast<short>(POLLIN | (c->out.empty() ? 0 : POLLOUT)), 0});
                ids.push_back(id);
            }
            const bool someoneWaits = idleTicket > idleSeenNow();
            const int ready = ::poll(fds.data(), fds.size(), someoneWaits ? 0 : 200);
            bool worked = false;
            if (ready > 0) {
                if (fds[0].revents) {
                    char drain[64];
                    while (::read(wakeRead, drain, sizeof drain) > 0) {
                    }
                }
                std::size_t at = 1;
                if (listener >= 0 && !backlogFull) {
                    if (fds[at].revents) {
                        accept();
                        worked = true;
                    }
                    ++at;
                }
                for (std::size_t i = 0; i < ids.size(); ++i, ++at) {
                    if (!fds[at].revents) continue;
                    auto it = connections.find(ids[i]);
                    if (it == connections.end()) continue;
                    worked = true;
                    if (fds[at].revents & POLLOUT) flushOut(*it->second);
                    if (fds[at].revents & (POLLIN | POLLHUP | POLLERR)) readFrom(*it->second);
                }
            }
            reap();
            if (!worked) {
                std::lock_guard<std::mutex> lock(mutex);
                if (idleTicket > idleSeen) {
                    idleSeen = idleTicket;
                    changed.notify_all();
                }
            }
        }
        stopListening();
    }

    std::uint64_t idleSeenNow() {
        std::lock_guard<std::mutex> lock(mutex);
        return idleSeen;
    }
};

ChatServer::ChatServer(ChatServerConfig config, std::shared_ptr<RequestLog> log, std::shared_ptr<GameWorld> world)
    : log_(std::move(log)), world_(std::move(world)), config_(std::move(config)) {}

ChatServer::~ChatServer() {
    stop();
}

bool ChatServer::start() {
    if (running_.load()) return false;
    auto loop = std::make_unique<Loop>(*this);
    int pipeFds[2];
    if (::pipe2(pipeFds, O_NONBLOCK | O_CLOEXEC) != 0) return false;
    loop->wakeRead = pipeFds[0];
    loop->wakeWrite = pipeFds[1];
    int bound = 0;
    loop->listener = listenOn(config_.port, 16, bound);
    if (loop->listener < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return false;
    }
    port_.store(bound);
    loop_ = std::move(loop);
    running_.store(true);
    thread_ = std::thread([this] { loop_->run(); });
    return true;
}

void ChatServer::stop() {
    if (!loop_) return;
    {
        std::lock_guard<std::mutex> lock(loop_->mutex);
        loop_->stopping = true;
        loop_->changed.notify_all();
    }
    loop_->wake();
    if (thread_.joinable()) thread_.join();
    ::close(loop_->wakeRead);
    ::close(loop_->wakeWrite);
    loop_.reset();
    running_.store(false);
}

std::string ChatServer::address() const {
    return "127.0.0.1:" + std::to_string(port_.load());
}

bool ChatServer::setListening(bool listening) {
    if (!loop_) return false;
    std::unique_lock<std::mutex> lock(loop_->mutex);
    loop_->wantListening = listening;
    const std::uint64_t ticket = ++loop_->listeningRequests;
    lock.unlock();
    loop_->wake();
    lock.lock();
    return loop_->changed.wait_for(lock, std::chrono::seconds(5),
                                   [&] { return loop_->listeningDone >= ticket || loop_->stopping; });
}

void ChatServer::setFault(const ChatFault& fault) {
    if (!loop_) return;
    {
        std::lock_guard<std::mutex> lock(loop_->mutex);
        loop_->fault = fault;
    }
    loop_->wake();
}

void ChatServer::clearFault() {
    if (!loop_) return;
    {
        std::lock_guard<std::mutex> lock(loop_->mutex);
        loop_->fault.reset();
    }
    loop_->wake();
}

bool ChatServer::waitIdle(std::chrono::milliseconds timeout) {
    if (!loop_) return false;
    std::unique_lock<std::mutex> lock(loop_->mutex);
    const std::uint64_t ticket = ++loop_->idleRequested;
    lock.unlock();
    loop_->wake();
    lock.lock();
    return loop_->changed.wait_for(lock, timeout, [&] { return loop_->idleSeen >= ticket || loop_->stopping; });
}

int ChatServer::echoPlayer() const {
    return loop_ ? loop_->echoNumber.load() : 0;
}

}  // namespace devserver
