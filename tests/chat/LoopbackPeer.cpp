/*
 * Plain sockets behind a small test peer. listen() opens the listener and notes its port, accept()
 * makes a waiting connection the current client, and read() and send() work on that client until
 * dropClient(). A descriptor of -1 means closed, which makes repeated closing harmless.
 * splitFrames() and frameBytes() convert between bytes and frames: a two-byte length that includes
 * the four header bytes, a two-byte opcode, both lowest byte first, then the payload.
 */
#include "LoopbackPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace {

sockaddr_in loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    return a;
}

}  // namespace

LoopbackPeer::LoopbackPeer(bool backlogFull) {
    listen();
    if (!backlogFull) return;
    ::listen(listener_, 0);
    // These connects return at once and are never accepted. Their sockets stay open until the
    // destructor so that they keep occupying the queue.
    for (int i = 0; i < 4; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in a = loopback(port_);
        [[maybe_unused]] const int r = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        fillers_.push_back(fd);
    }
}

LoopbackPeer::~LoopbackPeer() {
    dropClient();
    stopListening();
    for (int fd : fillers_) ::close(fd);
}

bool LoopbackPeer::listen() {
    if (listener_ >= 0) return true;
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // On the first call port_ is 0 and the system picks a free port, read back below. Later calls
    // bind that same port again, so address() stays valid after stopListening().
    sockaddr_in a = loopback(port_);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listener_, 8) != 0) return false;
    socklen_t size = sizeof a;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &size);
    port_ = ntohs(a.sin_port);
    return true;
}

void LoopbackPeer::stopListening() {
    if (listener_ >= 0) ::close(listener_);
    listener_ = -1;
}

int LoopbackPeer::closedPort() {
    LoopbackPeer peer;
    return peer.port();  // closed again when the peer goes
}

bool LoopbackPeer::accept() {
    if (listener_ < 0) return false;
    // Taken before the old client is dropped, so a call that finds nobody waiting leaves the
    // current connection alone.
    const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK);
    if (fd < 0) return false;
    dropClient();
    int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    client_ = fd;
    return true;
}

std::vector<std::uint8_t> LoopbackPeer::read() {
    std::vector<std::uint8_t> all;
    std::uint8_t chunk[8192];
    while (client_ >= 0) {
        const ssize_t n = ::recv(client_, chunk, sizeof chunk, MSG_DONTWAIT);
        // Zero means the other side has closed, a negative value that nothing waits or the call
        // failed; either way the bytes gathered so far are returned.
        if (n <= 0) break;
        all.insert(all.end(), chunk, chunk + n);
    }
    return all;
}

void LoopbackPeer::send(const std::vector<std::uint8_t>& bytes) {
    std::size_t at = 0;
    while (client_ >= 0 && at < bytes.size()) {
        // MSG_NOSIGNAL turns writing to a closed connection into an error result; otherwise
        // SIGPIPE would end the test process.
        const ssize_t n = ::send(client_, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
        if (n <= 0) break;
        at += static_cast<std::size_t>(n);
    }
}

void LoopbackPeer::dropClient(bool reset) {
    if (client_ < 0) return;
    if (reset) {
        // Lingering switched on with a time of 0 makes close() send a reset.
        linger l{1, 0};
        ::setsockopt(client_, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    }
    ::close(client_);
    client_ = -1;
}

std::vector<PeerFrame> splitFrames(const std::vector<std::uint8_t>& bytes) {
    std::vector<PeerFrame> frames;
    std::size_t at = 0;
    while (at + 4 <= bytes.size()) {
        const std::size_t total = bytes[at] | (bytes[at + 1] << 8);
        // A length below 4 cannot cover its own header, and a length of 0 would keep the loop at
        // the same place for good.
        if (total < 4 || at + total > bytes.size()) break;
        PeerFrame f;
        f.opcode = static_cast<std::uint16_t>(bytes[at + 2] | (bytes[at + 3] << 8));
        f.payload.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at + 4), bytes.begin() + static_cast<std::ptrdiff_t>(at + total));
        frames.push_back(std::move(f));
        at += total;
    }
    return frames;
}

std::vector<std::uint8_t> frameBytes(std::uint16_t opcode, const std::vector<std::uint8_t>& payload, int total) {
    // Only the length field follows total, while the bytes returned are always the payload plus 4.
    // A payload of {1} normally gives length 5; passing another total makes a frame whose length
    // does not match its bytes.
    const int length = total >= 0 ? total : static_cast<int>(payload.size() + 4);
    std::vector<std::uint8_t> out(payload.size() + 4, 0);
    out[0] = static_cast<std::uint8_t>(length & 0xFF);
    out[1] = static_cast<std::uint8_t>((length >> 8) & 0xFF);
    out[2] = static_cast<std::uint8_t>(opcode & 0xFF);
    out[3] = static_cast<std::uint8_t>(opcode >> 8);
    for (std::size_t i = 0; i < payload.size(); ++i) out[4 + i] = payload[i];
    return out;
}
