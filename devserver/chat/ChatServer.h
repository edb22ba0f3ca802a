#pragma once
// The development chat server: TCP on 127.0.0.1 speaking the chat's framed protocol, one thread
// with one poll loop over non-blocking sockets, so that a slow or silent client never stalls the
// others. Frames are cut and checked by the shared wire unit; a connection that breaks a rule
// (a bad length, a record shorter than its layout) is closed, never the server.
//
// What it answers is ChatRooms': the protocol carries no credential, so a registration is
// accepted only for a player number that has an open session in the world; guild, private and
// open rooms (the sample open rooms are 1, 2 and 4); an echo member, a sample player of the world,
// in every sample open room, answering each line there with one of its own, so that one player
// sees another.
//
// Every frame in and out, and every connection opened and closed, goes into the shared request
// log (server "chat", cmd the opcode, the record's fields decoded, texts as text). Faults
// (ChatFault) change what the server sends.
//
// Thread-safe: start, stop, setListening, faults and waitIdle may be called from any thread.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "devserver/RequestLog.h"
#include "devserver/chat/ChatFault.h"

namespace devserver {

class GameWorld;

struct ChatServerConfig {
    int port = 0;  // 0: any free port
    // The open rooms that exist from the start, with the echo member in them.
    std::vector<int> openRooms{1, 2, 4};
    // The echo member's account in the world (signed in with its id and password).
    std::string echoAccount = "chat-echo";
    std::string echoPassword = "chat-echo-pass";
};

class ChatServer {
 public:
    ChatServer(ChatServerConfig config, std::shared_ptr<RequestLog> log, std::shared_ptr<GameWorld> world);
    ~ChatServer();
    ChatServer(const ChatServer&) = delete;
    ChatServer& operator=(const ChatServer&) = delete;

    // Binds 127.0.0.1:port and starts the loop. False when the port cannot be bound or it runs.
    bool start();
    // Ends the loop and closes every socket; nothing runs after it returns.
    void stop();
    bool running() const { return running_.load(); }
    int port() const { return port_.load(); }
    // "127.0.0.1:PORT".
    std::string address() const;

    // false: closes the listener and every connection without a message (connects are then
    // refused); true: listens on the same port again. Returns once the loop has done it.
    bool setListening(bool listening);

    void setFault(const ChatFault& fault);
    void clearFault();

    // Returns once the loop has found nothing left to read after this call began (every byte a
    // client had sent before is handled and answered), or after timeout.
    bool waitIdle(std::chrono::milliseconds timeout);

    // The echo member's player number (0 until a first registration signed it in).
    int echoPlayer() const;

 private:
    struct Connection;
    struct Loop;

    std::shared_ptr<RequestLog> log_;
    std::shared_ptr<GameWorld> world_;
    ChatServerConfig config_;
    std::unique_ptr<Loop> loop_;
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::atomic<int> port_{0};
};

}  // namespace devserver
