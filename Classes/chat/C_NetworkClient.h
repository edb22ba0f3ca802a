#pragma once
// The chat's TCP client: one non-blocking socket, connected without waiting and polled by its
// owner, with one receive buffer that cuts the stream into frames and a queue for what a send
// could not hand to the socket at once. Nothing here ever blocks the calling thread: the connect
// is started by Create and completed (or failed, or timed out) by pollConnect, sends use
// MSG_NOSIGNAL so a peer that has gone can never raise SIGPIPE, and reads never wait. A numeric
// address is used as it is; a host name goes to the system resolver, which may wait (the login
// names the chat server by its address).
//
// Owner is the chat object: pollConnect calls its ConnectComplete() when a connection is made and
// its onTimeOut() when an attempt runs out of time, each as the last thing it does (the owner may
// destroy the client from inside them).
//
// A frame whose length can never be a frame closes the connection; so does a peer that stops
// reading while more than kMaxQueuedBytes wait to be sent. A closed connection is silent: the
// owner's poll reconnects when the settings allow it.
//
// GL thread only. Not copyable.

#include <netdb.h>
#include <sys/socket.h>

#include <cstdint>
#include <string>
#include <vector>

#include "chat/ChatWire.h"

// The connection settings: host (at most 31 characters), port and whether a closed connection
// is tried again.
struct _ST_ClientConfigOption_C {
    static constexpr std::size_t kMaxHost = 31;
    std::string host;
    std::uint16_t port = 0;
    std::uint8_t reconnect = 0;
};

template <class Owner>
class C_NetworkClient {
 public:
    // How long a connection attempt may take, in seconds of the engine's virtual clock.
    static constexpr double kConnectLimitSeconds = 3.0;
    // The most bytes waiting to be sent before a connection counts as stalled and is closed.
    static constexpr std::size_t kMaxQueuedBytes = 64 * 1024;

    enum class Progress {
        Idle,        // no attempt running
        Connecting,  // still waiting
        Connected,   // the attempt just completed (ConnectComplete has run)
        Failed,      // refused, unreachable or unusable settings
        TimedOut,    // kConnectLimitSeconds passed (onTimeOut has run)
    };

    explicit C_NetworkClient(Owner& owner);
    ~C_NetworkClient();
    C_NetworkClient(const C_NetworkClient&) = delete;
    C_NetworkClient& operator=(const C_NetworkClient&) = delete;

    // Copies the settings and starts a connection attempt at time now (seconds). False when it
    // failed at once (empty or over-long host, port 0, no address, no socket); the buffer and the
    // tick counter are then emptied and nothing is left open. A connection or attempt already
    // there is closed first.
    bool Create(const _ST_ClientConfigOption_C& settings, double now);
    // Checks a running attempt without waiting; moves on to the next address when one fails.
    Progress pollConnect(double now);

    // Sends the whole frame or queues what the socket does not take now. Returns the frame's
    // length, or 0 when the connection is not open, the frame is empty or the send failed (the
    // connection is then closed).
    int SendPacket(const ST_Packet* frame);
    // Hands queued bytes to the socket (a send error closes the connection).
    void flush();
    // Starts a poll step: the bytes the socket holds now are the most the step reads, so that
    // what arrives while it runs (the answers to what it sends) waits for the next step and a
    // step's frames do not depend on how fast the peer is. A peer that has closed is found here.
    void beginStep();
    // Takes one whole frame: reads at most 4096 bytes of the step's bytes first when they fit.
    // False when none is whole, the connection is not open, or it was closed (peer's close, read
    // error, bad length).
    bool RecvPacket(ST_Packet& frame);

    // Shuts down and closes the socket, ending any attempt; empties the buffer and the queue.
    // reason is traced.
    void close(const char* reason);

    bool isOpen() const { return fd_ >= 0 && connected_; }
    bool isConnecting() const { return fd_ >= 0 && !connected_; }
    const _ST_ClientConfigOption_C& settings() const { return settings_; }
    // The poll step's tick counter (a failed attempt sets it back to 0).
    int& ticks() { return ticks_; }
    std::size_t queuedBytes() const { return queued_.size(); }

 private:
    bool startNextAddress();
    // Hands data[sent..size) to the socket until it would block; false when an error closed the
    // connection.
    bool sendNow(const std::uint8_t* data, std::size_t size, std::size_t& sent);
    void failAttempt();

    Owner& owner_;
    int fd_ = -1;
    bool connected_ = false;
    _ST_ClientConfigOption_C settings_;
    ChatReceiveBuffer buffer_;
    int ticks_ = 0;
    double startedAt_ = 0;
    // The addresses of the host still to try, in resolver order.
    std::vector<sockaddr_storage> addresses_;
    std::vector<socklen_t> addressLengths_;
    std::size_t nextAddress_ = 0;
    std::size_t stepBytes_ = 0;  // what the current poll step may still read
    std::vector<std::uint8_t> queued_;
    // The outgoing frame's bytes, reused by every send.
    std::vector<std::uint8_t> wire_;
};
