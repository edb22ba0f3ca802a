#pragma once
// The chat client's peer in its tests: a listener on 127.0.0.1 and the one connection it accepted,
// both non-blocking and served from the test's own thread between frames, so that a test decides
// exactly which bytes arrive before which poll step.

#include <cstdint>
#include <string>
#include <vector>

class LoopbackPeer {
 public:
    // backlogFull: the listener's backlog is filled at once, so that new connects never complete.
    explicit LoopbackPeer(bool backlogFull = false);
    ~LoopbackPeer();
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    int port() const { return port_; }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
    // A port on which nothing listens.
    static int closedPort();

    // Accepts a waiting connection (dropping an earlier one). False when none waits.
    bool accept();
    bool connected() const { return client_ >= 0; }
    // Every byte the client has sent since the last call.
    std::vector<std::uint8_t> read();
    void send(const std::vector<std::uint8_t>& bytes);
    // Closes the connection; reset: with a reset instead of an orderly close.
    void dropClient(bool reset = false);
    void stopListening();
    bool listen();

 private:
    int listener_ = -1;
    int client_ = -1;
    int port_ = 0;
    std::vector<int> fillers_;
};

// The frames in a byte stream, as (opcode, payload); the bytes after the last whole frame are left.
struct PeerFrame {
    std::uint16_t opcode = 0;
    std::vector<std::uint8_t> payload;
};
std::vector<PeerFrame> splitFrames(const std::vector<std::uint8_t>& bytes);
// The wire bytes of one frame whose length field is total (payload + 4 unless given).
std::vector<std::uint8_t> frameBytes(std::uint16_t opcode, const std::vector<std::uint8_t>& payload, int total = -1);
