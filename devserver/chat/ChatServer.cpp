/*
 * Runs the chat's TCP side: one thread polls a loopback listener, the client connections and a
 * wake pipe, cuts received bytes into frames and passes them to ChatRooms, which answers through
 * the Wire that Loop implements. setListening, the fault calls and waitIdle change fields under
 * Loop's mutex and write to the pipe, so that the loop acts on them in its next pass. Outgoing
 * frames go through one send, where a set fault may alter, hold or drop them, and then to the
 * socket or the connection's queue. Closing only marks a connection; reap later frees it and tells
 * the rooms.
 */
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
#include "devserver/FreePort.h"
#include "devserver/chat/ChatFrameLog.h"
#include "devserver/chat/ChatRooms.h"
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

// Returns a non-blocking socket that listens on loopback only, or -1 after closing what it had
// opened; boundPort is written only on success.
int listenOnPort(int port, int backlog, int& boundPort) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    // Lets the port be bound again while connections of an earlier listener linger in TIME_WAIT,
    // as can happen when listening is switched off and on.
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

// A listening socket on port, or with port 0 on a free five-digit port; -1 when none.
int listenOn(int port, int backlog, int& boundPort) {
    if (port != 0) return listenOnPort(port, backlog, boundPort);
    // A failed candidate puts -1 back into fd, so after the search it holds either the listener
    // that succeeded or -1.
    int fd = -1;
    bindFiveDigitPort([&](int candidate) {
        fd = listenOnPort(candidate, backlog, boundPort);
        return fd >= 0;
    });
    return fd;
}

// The text fields of the records a frame carries, as (offset, size) in its payload.
std::vector<std::pair<std::size_t, std::size_t>> textFields(std::uint16_t opcode) {
    // Offsets within one session record starting at at: with 5 the nickname lies at 9, the url at
    // 73 and the position at 431.
    auto session = [](std::size_t at) {
        return std::vector<std::pair<std::size_t, std::size_t>>{
            {at + 4, kNicknameField}, {at + 68, kUrlField}, {at + 426, kPositionField}};
    };
    switch (opcode) {
        case kNotifyRecvChat:
        case kNotifyRecvChatFromRoom: {
            // The room form has four more bytes ahead of its record, so the nickname lies at 9
            // there and at 5 in the other.
            const std::size_t base = opcode == kNotifyRecvChat ? 1 : 5;
            return {{base + 4, kNicknameField}, {base + 68, kUrlField}, {base + 422, kTextField}, {base + 934, kPositionField}};
        }
        case kResEnter: {
            // Lists three records, the first at 11 (its nickname at 15), however many the frame
            // carries, so a caller must check each field against the payload's length before
            // touching it.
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
        // An empty list makes takeFault keep a NoNul fault for a later frame that has text.
        default:
            return {};
    }
}

}  // namespace

// Owned by Loop's map and used on the loop's thread only. The id, not the descriptor, names it to
// the rooms, because the kernel reuses descriptors while ids just count up.
struct ChatServer::Connection {
    int id = 0;
    int fd = -1;
    ChatReceiveBuffer in;
    std::vector<std::uint8_t> out;    // bytes the socket has not taken yet
    std::vector<std::uint8_t> burst;  // frames held for one write (the burst fault)
    // Set once by close: from then on nothing is read, sent or queued here, and the next reap
    // frees the connection.
    bool closing = false;
};

// The thread's state. The fields before the mutex belong to the loop's thread once it runs, except
// that wake reads wakeWrite from other threads and the echo number is atomic; those after it need
// the lock.
struct ChatServer::Loop : ChatRooms::Wire {
    ChatServer& owner;
    ChatRooms rooms;
    int listener = -1;
    int wakeRead = -1, wakeWrite = -1;
    std::map<int, std::unique_ptr<Connection>> connections;
    std::vector<int> fillers;  // sockets that keep the backlog full
    bool backlogFull = false;
    int nextConnection = 1;

    // Shared with other threads.
    std::mutex mutex;
    std::condition_variable changed;
    bool stopping = false;
    // Empty when no change is asked for; otherwise the state the next pass must bring about.
    std::optional<bool> wantListening;
    std::uint64_t listeningRequests = 0, listeningDone = 0;
    std::optional<ChatFault> fault;
    // Tickets of waitIdle: a caller raises idleRequested and waits until idleSeen has reached its
    // number.
    std::uint64_t idleRequested = 0, idleSeen = 0;

    // The members declared after rooms are not yet initialised when it receives *this, so its
    // constructor may keep the reference but must not call through it. The world must not be null.
    explicit Loop(ChatServer& server)
        : owner(server),
          rooms({server.config_.openRooms, server.config_.echoAccount, server.config_.echoPassword}, *server.world_, *this) {}

    // The pointer stays valid until reap erases the entry. An id already gone gives null, which
    // turns the Wire calls below into no-ops.
    Connection* find(int id) {
        const auto it = connections.find(id);
        return it == connections.end() ? nullptr : it->second.get();
    }

    // The rooms' wire.
    void send(int connection, const ST_Packet& frame) override {
        if (Connection* c = find(connection)) send(*c, frame);
    }
    void close(int connection, const std::string& reason) override {
        if (Connection* c = find(connection)) close(*c, reason);
    }
    void logIn(int connection, const ST_Packet& frame, const std::string& outcome) override {
        if (Connection* c = find(connection)) logFrame(*c, "in", frame, frame.bytes(), outcome);
    }

    // Makes poll return at once. The pipe is non-blocking, and a write that fails because it is
    // full loses nothing: the bytes already in it wake the loop just as well.
    void wake() {
        const char byte = 1;
        if (wakeWrite >= 0) {
            [[maybe_unused]] const ssize_t n = ::write(wakeWrite, &byte, 1);
        }
    }

    // The fault for the next frame of this opcode and payload size, used up when it applies.
    std::optional<ChatFault> takeFault(const ST_Packet& frame) {
        std::lock_guard<std::mutex> lock(mutex);
        // Backlog concerns the listener, not a frame, so it is left for backlogWanted and is not
        // used up here.
        if (!fault || fault->kind == ChatFaultKind::Backlog) return std::nullopt;
        // Short needs at least two payload bytes, so that half of them is neither nothing nor the
        // whole: 2 becomes 1.
        const bool applies = fault->kind == ChatFaultKind::Short   ? frame.payloadLength() > 1
                             : fault->kind == ChatFaultKind::NoNul ? !textFields(frame.opcode).empty()
                                                                   : true;
        if (!applies) return std::nullopt;
        ChatFault taken = *fault;
        // With times 2 the first matching frame leaves 1 and the second removes the fault. A count
        // of 0 is never lowered, so such a fault lasts until it is cleared or replaced.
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
        // Opcode 0 marks entries that belong to no frame, such as connect and close, and leaves
        // cmd empty.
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
        // Bytes may go straight to the socket only when none are queued; otherwise they would
        // overtake the older ones and break the frame stream.
        if (c.out.empty()) {
            while (size > 0) {
                const ssize_t n = ::send(c.fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
                if (n > 0) {
                    data += n;
                    size -= static_cast<std::size_t>(n);
                } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
                    // The socket is full or the call was interrupted: the rest is queued below,
                    // and run then asks poll for POLLOUT.
                    break;
                } else {
                    close(c, "send failed");
                    return;
                }
            }
        }
        if (size == 0) return;
        // The limit is 1,048,576 bytes: with 1,048,000 queued, a remainder of 600 closes the
        // connection, while 500 is still kept.
        if (c.out.size() + size > kMaxQueuedOut) {
            close(c, "client not reading");
            return;
        }
        c.out.insert(c.out.end(), data, data + size);
    }

    void flushOut(Connection& c) {
        std::vector<std::uint8_t> pending;
        // The queue must be emptied first, because write only tries the socket when out is empty;
        // what is still not taken goes back into out in the same order.
        pending.swap(c.out);
        write(c, pending.data(), pending.size());
    }

    void send(Connection& c, const ST_Packet& frame) {
        // Tested before takeFault, so a frame for a closing connection does not use up a fault.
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
                // Rounding down can give a fourth part: 100 bytes go out as 33, 33, 33 and 1. The
                // minimum of 1 keeps the loop advancing.
                const std::size_t third = std::max<std::size_t>(1, wire.size() / 3);
                for (std::size_t at = 0; at < wire.size() && !c.closing; at += third) {
                    if (at > 0) std::this_thread::sleep_for(kSplitPause);
                    write(c, wire.data() + at, std::min(third, wire.size() - at));
                }
                return;
            }
            case ChatFaultKind::Burst:
                logFrame(c, "out", frame, wire, outcome);
                // Nothing is written yet: readFrom sends all held frames in one write after it has
                // handled the frames of one recv.
                c.burst.insert(c.burst.end(), wire.begin(), wire.end());
                return;
            case ChatFaultKind::Big: {
                // An extra frame with the largest payload goes ahead of the real one, which
                // follows unchanged and is logged as ok.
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
                // Overwrites the length at the head of the encoded frame and leaves the other
                // bytes alone. The reader can no longer tell where the next frame starts, so the
                // connection is closed after the write.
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
                // The frame is encoded anew, so its length agrees with the cut payload and only
                // the record is too short: 9 payload bytes become 4.
                cut.Set(frame.opcode, frame.payloadLength() / 2, frame.payload.data());
                const std::vector<std::uint8_t> cutWire = cut.bytes();
                logFrame(c, "out", cut, cutWire, outcome);
                write(c, cutWire.data(), cutWire.size());
                return;
            }
            case ChatFaultKind::NoNul: {
                ST_Packet full = frame;
                // Fills each text field to its full width, leaving no terminator in it. The bounds
                // test skips records that textFields lists but this frame does not carry.
                for (const auto& [at, size] : textFields(frame.opcode))
                    if (at + size <= full.payloadLength()) std::memset(full.payload.data() + at, 'N', size);
                const std::vector<std::uint8_t> fullWire = full.bytes();
                logFrame(c, "out", full, fullWire, outcome);
                write(c, fullWire.data(), fullWire.size());
                return;
            }
            case ChatFaultKind::BadCount: {
                // Announces three rooms, with the remaining eight bytes zero from the initialiser.
                // It goes ahead of the real frame, which is sent intact.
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
                // Logged with 0 bytes, since the frame itself never reaches the socket.
                log(c, "out", frame.opcode, ChatFrameLog::describe(frame), "fault:close (not sent)", 0);
                close(c, "fault:close");
                return;
            // takeFault never returns this kind; the case only completes the switch.
            case ChatFaultKind::Backlog:
                return;
        }
    }

    // Shuts the socket down but keeps the descriptor and the object, because callers further up,
    // such as readFrom during rooms.handle, still hold a reference to c. Only the first reason is
    // logged.
    void close(Connection& c, const std::string& reason) {
        if (c.closing) return;
        c.closing = true;
        ::shutdown(c.fd, SHUT_RDWR);
        log(c, "close", 0, {}, reason, 0);
    }

    void accept() {
        // Takes every waiting connection until the non-blocking listener has no more or fails.
        for (;;) {
            const int fd = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) return;
            int yes = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
            auto c = std::make_unique<Connection>();
            c->id = nextConnection++;
            c->fd = fd;
            log(*c, "connect", 0, {}, "ok", 0);
            // The connection is not in the map yet, so a frame sent to it from within this call
            // would find nobody and be dropped.
            rooms.connected(c->id);
            connections.emplace(c->id, std::move(c));
        }
    }

    // Reads until the socket is empty or the connection closes, handling all whole frames after
    // each recv; an incomplete one stays in the buffer for the next read.
    void readFrom(Connection& c) {
        while (!c.closing && c.in.wantsRead()) {
            const ssize_t n = ::recv(c.fd, c.in.space(), c.in.spaceBytes(), MSG_DONTWAIT);
            if (n == 0) {
                close(c, "closed by client");
                break;
            }
            if (n < 0) {
                // These errors only mean nothing can be read now; poll reports the socket again
                // when there is.
                if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) close(c, "read failed");
                break;
            }
            c.in.commit(static_cast<std::size_t>(n));
            ST_Packet frame;
            for (;;) {
                const ChatReceiveBuffer::Take take = c.in.take(frame);
                if (take == ChatReceiveBuffer::Take::None) break;
                if (take == ChatReceiveBuffer::Take::Bad) {
                    // The refused length is still at the front of the buffer, so it can be read
                    // from there for the log.
                    log(c, "in", 0, {{"length", std::to_string(getU16(c.in.data()))}}, "refused: bad length", 0);
                    close(c, "bad frame length");
                    break;
                }
                rooms.handle(c.id, frame);
                // The answer may have closed this connection, and frames still buffered must then
                // not be served.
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
        // port_ holds the number bound at start, so clients find the server at the same address
        // even if the configured port was 0.
        listener = listenOn(owner.port_.load(), 16, bound);
    }

    void stopListening() {
        // All connections are marked before reap runs, so the notices that rooms.disconnected
        // sends to other members reach no one.
        for (auto& [id, c] : connections) close(*c, "server stopped listening");
        reap();
        if (listener >= 0) ::close(listener);
        // Cleared before endBacklog, which then closes the fillers without listening again.
        listener = -1;
        endBacklog();
    }

    void fillBacklog() {
        // Shrinks the accept queue and then occupies it with the server's own connects. While
        // backlogFull is set, run does not poll the listener, so nothing drains the queue.
        if (backlogFull || listener < 0) return;
        ::listen(listener, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(owner.port_.load()));
        for (int i = 0; i < kBacklogFillers; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            if (fd < 0) break;
            // Non-blocking, so the result does not matter: a connect that cannot finish just stays
            // pending until endBacklog closes it.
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
            // Copied because erase destroys c. The entry goes before the rooms are told, so no
            // notice can be sent to the closed descriptor. Notices may mark other connections as
            // closing, but they do not change the map, so the iterator holds.
            const int id = c.id;
            ::close(c.fd);
            it = connections.erase(it);
            rooms.disconnected(id);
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
                    // Other threads can set faults or ask for a stop while the sockets are opened
                    // or closed.
                    lock.unlock();
                    if (listen) startListening();
                    else stopListening();
                    lock.lock();
                    listeningDone = listeningRequests;
                    changed.notify_all();
                }
                // Read before poll, so that whatever was sent before the ticket was issued can
                // show up in this pass; a later ticket waits for another one.
                idleTicket = idleRequested;
            }
            if (backlogWanted()) fillBacklog();
            else endBacklog();

            // The order is the wake pipe, the listener if it is polled, then the connections in
            // the order of ids. The walk below relies on it.
            std::vector<pollfd> fds;
            fds.push_back({wakeRead, POLLIN, 0});
            if (listener >= 0 && !backlogFull) fds.push_back({listener, POLLIN, 0});
            std::vector<int> ids;
            for (auto& [id, c] : connections) {
                fds.push_back({c->fd, static_cast<short>(POLLIN | (c->out.empty() ? 0 : POLLOUT)), 0});
                ids.push_back(id);
            }
            // A waiting caller makes poll return at once instead of after up to 200 ms.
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
                // Must be the same test as when fds was built, or at would point at the wrong
                // entry. Connections accepted here are not in ids and are first polled in the next
                // pass.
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
                    // Hang-ups and errors are also sent to readFrom, where recv reports them and
                    // the connection is closed.
                    if (fds[at].revents & (POLLIN | POLLHUP | POLLERR)) readFrom(*it->second);
                }
            }
            reap();
            // Only a pass without socket work answers the ticket. With idleRequested 5 and
            // idleSeen 4, a pass that reads frames leaves 4, and the next quiet one sets 5 and
            // wakes the caller.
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
    // A std::thread destroyed while still joinable ends the process, so the loop must be joined
    // first.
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
    // The thread runs through loop_, so loop_ and port_ must be set before it starts.
    loop_ = std::move(loop);
    running_.store(true);
    thread_ = std::thread([this] { loop_->run(); });
    return true;
}

void ChatServer::stop() {
    if (!loop_) return;
    {
        std::lock_guard<std::mutex> lock(loop_->mutex);
        // Also ends the waits in setListening and waitIdle, which test stopping.
        loop_->stopping = true;
        loop_->changed.notify_all();
    }
    loop_->wake();
    // The pipe and the Loop may go only after the join, because the thread uses both until run
    // returns. With loop_ empty, a second stop does nothing.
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
    // Gives up with false after five seconds; a stop ends the wait early and counts as true.
    return loop_->changed.wait_for(lock, std::chrono::seconds(5),
                                   [&] { return loop_->listeningDone >= ticket || loop_->stopping; });
}

void ChatServer::setFault(const ChatFault& fault) {
    if (!loop_) return;
    {
        std::lock_guard<std::mutex> lock(loop_->mutex);
        // Replaces the fault in force together with its remaining count. The wake matters for
        // Backlog, which run applies without any frame being sent.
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
    // Lets the loop end a full backlog now rather than when poll times out.
    loop_->wake();
}

bool ChatServer::waitIdle(std::chrono::milliseconds timeout) {
    if (!loop_) return false;
    std::unique_lock<std::mutex> lock(loop_->mutex);
    // The ticket is issued under the lock, which is then released so that the woken loop can take
    // it and see the number.
    const std::uint64_t ticket = ++loop_->idleRequested;
    lock.unlock();
    loop_->wake();
    lock.lock();
    return loop_->changed.wait_for(lock, timeout, [&] { return loop_->idleSeen >= ticket || loop_->stopping; });
}

int ChatServer::echoPlayer() const {
    return loop_ ? loop_->rooms.echoPlayer() : 0;
}

}  // namespace devserver
