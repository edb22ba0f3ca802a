/*
 * Drives one TCP connection by polling, so that the caller does not wait for the peer. Create
 * looks up the host and starts a connect, pollConnect carries it through the list of addresses,
 * and once it is open each poll step goes through beginStep, flush and RecvPacket. fd_ and
 * connected_ together hold the state: no socket, connecting, or open. Errors end in close or
 * failAttempt, which both empty the buffer and the queue, so that no bytes of one connection reach
 * the next. Neither calls the owner, which has to ask isOpen.
 */
#include "chat/C_NetworkClient.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "chat/ChatLayer.h"
#include "engine/Trace.h"

namespace {

// An interrupted call (EINTR) is treated like a full or empty socket: it is not repeated on the
// spot, and the bytes wait for a later flush or poll step.
bool wouldBlock(int error) {
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

}  // namespace

template <class Owner>
C_NetworkClient<Owner>::C_NetworkClient(Owner& owner) : owner_(owner) {
    // SendPacket refuses frames above kMaxFrame, so with this reserve wire_ does not have to grow
    // again.
    wire_.reserve(ChatWire::kMaxFrame);
}

template <class Owner>
C_NetworkClient<Owner>::~C_NetworkClient() {
    if (fd_ >= 0) {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
    }
}

template <class Owner>
bool C_NetworkClient<Owner>::Create(const _ST_ClientConfigOption_C& settings, double now) {
    // startNextAddress overwrites fd_, so a socket still held has to be closed before that or its
    // descriptor would leak.
    if (fd_ >= 0) close("new connection");
    settings_ = settings;
    buffer_.clear();
    queued_.clear();
    addresses_.clear();
    addressLengths_.clear();
    nextAddress_ = 0;
    startedAt_ = now;

    // A NUL inside the host must be refused here, because c_str() below would end at it and a
    // different, shorter name would be looked up.
    if (settings_.host.empty() || settings_.host.size() > _ST_ClientConfigOption_C::kMaxHost ||
        settings_.host.find('\0') != std::string::npos || settings_.port == 0) {
        failAttempt();
        return false;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV | AI_NUMERICHOST;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(settings_.port);
    // A numeric address (what the login gives) needs no resolver; only a host name asks it.
    int resolved = ::getaddrinfo(settings_.host.c_str(), port.c_str(), &hints, &found);
    if (resolved == EAI_NONAME) {
        hints.ai_flags = AI_NUMERICSERV;
        resolved = ::getaddrinfo(settings_.host.c_str(), port.c_str(), &hints, &found);
    }
    if (resolved != 0 || !found) {
        if (found) ::freeaddrinfo(found);
        failAttempt();
        return false;
    }
    // The addresses are copied because pollConnect may need the later ones long after the
    // resolver's list has been freed.
    for (addrinfo* a = found; a; a = a->ai_next) {
        if (a->ai_addrlen > sizeof(sockaddr_storage)) continue;
        sockaddr_storage address{};
        std::memcpy(&address, a->ai_addr, a->ai_addrlen);
        addresses_.push_back(address);
        addressLengths_.push_back(a->ai_addrlen);
    }
    ::freeaddrinfo(found);
    if (!startNextAddress()) {
        failAttempt();
        return false;
    }
    return true;
}

template <class Owner>
bool C_NetworkClient<Owner>::startNextAddress() {
    while (nextAddress_ < addresses_.size()) {
        const sockaddr_storage& address = addresses_[nextAddress_];
        const socklen_t length = addressLengths_[nextAddress_];
        // Stepping on before the attempt means that an address that fails is not tried again by
        // the same Create.
        ++nextAddress_;
        const int fd = ::socket(address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) continue;
        // Frames are small and each should leave at once, not wait for the peer's delayed ack.
        int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        if (address.ss_family == AF_INET6) {
            int off = 0;
            ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off);  // a failure changes nothing
        }
        // EINPROGRESS is the normal answer of a non-blocking socket. A connect that succeeds at
        // once is also left as connecting, so ConnectComplete is called from pollConnect and not
        // from inside Create.
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 || errno == EINPROGRESS) {
            fd_ = fd;
            connected_ = false;
            return true;
        }
        ::close(fd);
    }
    return false;
}

// Unlike close, this leaves no trace and sets the tick counter back to 0, so the owner's count
// towards its next retry starts afresh.
template <class Owner>
void C_NetworkClient<Owner>::failAttempt() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    connected_ = false;
    buffer_.clear();
    queued_.clear();
    stepBytes_ = 0;
    ticks_ = 0;
}

template <class Owner>
typename C_NetworkClient<Owner>::Progress C_NetworkClient<Owner>::pollConnect(double now) {
    if (!isConnecting()) return Progress::Idle;
    while (isConnecting()) {
        pollfd p{fd_, POLLOUT, 0};
        // The zero time-out makes this a mere question. A refused connect also makes poll return
        // above 0, so only SO_ERROR tells a made connection from a failed one.
        if (::poll(&p, 1, 0) > 0) {
            int error = 0;
            socklen_t size = sizeof error;
            if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0) {
                connected_ = true;
                owner_.ConnectComplete();
                return Progress::Connected;  // the owner may have destroyed this client
            }
            // This address refused: try the next one within the same time limit.
            ::close(fd_);
            fd_ = -1;
            if (!startNextAddress()) {
                failAttempt();
                return Progress::Failed;
            }
            continue;
        }
        break;
    }
    // Tested after the poll, so a connect that has completed counts even when it is late. With
    // startedAt_ at 10.0 a pending attempt is still Connecting at 12.75 and times out at 13.0.
    if (now - startedAt_ >= kConnectLimitSeconds) {
        // The socket is closed before the owner hears of it, so onTimeOut finds a client that is
        // neither open nor connecting.
        failAttempt();
        owner_.onTimeOut();
        return Progress::TimedOut;  // the owner may have destroyed this client
    }
    return Progress::Connecting;
}

template <class Owner>
int C_NetworkClient<Owner>::SendPacket(const ST_Packet* frame) {
    if (!isOpen() || !frame || frame->length == 0) return 0;
    if (frame->length < ChatWire::kMinFrame || frame->length > ChatWire::kMaxFrame) return 0;
    wire_.resize(frame->length);
    ChatWire::putU16(wire_.data(), frame->length);
    ChatWire::putU16(wire_.data() + 2, frame->opcode);
    std::memcpy(wire_.data() + ChatWire::kHeaderBytes, frame->payload.data(), frame->payloadLength());

    std::size_t sent = 0;
    // While older bytes wait, the new frame goes whole behind them; sent directly it would land in
    // the middle of another frame. If the socket takes 60 of 100 bytes, 40 are queued, and a
    // following 50-byte frame makes that 90.
    if (queued_.empty() && !sendNow(wire_.data(), wire_.size(), sent)) return 0;
    if (sent < wire_.size()) {
        // A queue of exactly kMaxQueuedBytes is still allowed. Part of this frame may already have
        // left, so it cannot simply be dropped, and the connection is closed instead.
        if (queued_.size() + (wire_.size() - sent) > kMaxQueuedBytes) {
            close("send queue full");
            return 0;
        }
        queued_.insert(queued_.end(), wire_.begin() + static_cast<std::ptrdiff_t>(sent), wire_.end());
    }
    // Queued bytes count as sent: the result does not tell whether the peer has been given them
    // yet.
    return frame->length;
}

template <class Owner>
bool C_NetworkClient<Owner>::sendNow(const std::uint8_t* data, std::size_t size, std::size_t& sent) {
    while (sent < size) {
        const ssize_t n = ::send(fd_, data + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
        } else if (n < 0 && wouldBlock(errno)) {
            // True with sent below size: the caller must keep the rest.
            return true;
        } else {
            close("send failed");
            return false;
        }
    }
    return true;
}

template <class Owner>
void C_NetworkClient<Owner>::flush() {
    std::size_t sent = 0;
    // After a send error close has already emptied queued_, so the erase below must not run with
    // the old count.
    if (!isOpen() || !sendNow(queued_.data(), queued_.size(), sent)) return;
    queued_.erase(queued_.begin(), queued_.begin() + static_cast<std::ptrdiff_t>(sent));
}

template <class Owner>
void C_NetworkClient<Owner>::beginStep() {
    stepBytes_ = 0;
    if (!isOpen()) return;
    int available = 0;
    if (::ioctl(fd_, FIONREAD, &available) == 0 && available > 0) {
        stepBytes_ = static_cast<std::size_t>(available);
        return;
    }
    // Nothing to read: a closed peer or a failed connection shows here.
    std::uint8_t probe = 0;
    // MSG_PEEK leaves a byte that came in after the ioctl where it is; stepBytes_ is still 0, so
    // it is read in the next step. A close shows here only when no bytes are left unread, so what
    // the peer sent before closing is read first.
    const ssize_t n = ::recv(fd_, &probe, 1, MSG_PEEK | MSG_DONTWAIT);
    if (n == 0) close("peer closed");
    else if (n < 0 && !wouldBlock(errno)) close("read failed");
}

template <class Owner>
bool C_NetworkClient<Owner>::RecvPacket(ST_Packet& frame) {
    if (!isOpen()) return false;
    // At most one read per call, and never past the step's budget. Asking recv for 0 bytes would
    // return 0 and look like a closed peer, which the stepBytes_ test prevents.
    if (buffer_.wantsRead() && stepBytes_ > 0) {
        const ssize_t n = ::recv(fd_, buffer_.space(), std::min(buffer_.spaceBytes(), stepBytes_), MSG_DONTWAIT);
        if (n > 0) {
            buffer_.commit(static_cast<std::size_t>(n));
            stepBytes_ -= std::min(stepBytes_, static_cast<std::size_t>(n));
        } else if (n == 0) {
            close("peer closed");
            return false;
        } else if (!wouldBlock(errno)) {
            close("read failed");
            return false;
        }
    }
    // Runs even when nothing was read, because an earlier read may have brought in several frames
    // at once.
    switch (buffer_.take(frame)) {
        case ChatReceiveBuffer::Take::Frame:
            return true;
        // After a bad length the start of the next frame cannot be found in the stream, so the
        // connection cannot go on.
        case ChatReceiveBuffer::Take::Bad:
            close("bad frame length");
            return false;
        case ChatReceiveBuffer::Take::None:
            break;
    }
    return false;
}

template <class Owner>
void C_NetworkClient<Owner>::close(const char* reason) {
    // Both are noted for the trace before the fields change. A second close finds no socket and
    // emits nothing.
    const bool wasOpen = fd_ >= 0;
    const bool wasConnected = connected_;
    if (fd_ >= 0) {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        fd_ = -1;
    }
    connected_ = false;
    // settings_ and ticks_ are left alone, since the owner's poll needs them to reconnect.
    buffer_.clear();
    queued_.clear();
    stepBytes_ = 0;
    if (wasOpen)
        engine::trace::emit("chat_socket_closed", {{"reason", reason ? reason : ""}, {"connected", wasConnected}});
}

// The member definitions live in this source file, so each Owner needs an instantiation here or
// its calls will not link.
template class C_NetworkClient<ChatLayer>;
