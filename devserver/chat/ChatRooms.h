#pragma once
// What the development chat server keeps and answers, apart from its sockets: the registered
// members of the connections, the rooms and the echo member, and the answer to each client frame.
// It sends, closes and logs what it receives through a Wire that the server's loop provides.
//
// A registration (2) is accepted (3 with result 1) only for a player number with an open session
// in the world; otherwise the answer is result 0 and nothing more is served on that connection.
// Guild rooms (3) take only the guild's members, private rooms (4) anyone, open rooms (5) exist
// only as the configured sample rooms, where the echo member sits and answers each line with one
// of its own. The echo member is signed in to the world on the first accepted registration, so
// that a world without chat sees the same keys as before.
//
// The server loop's thread only, but echoPlayer().

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "chat/ChatWire.h"

namespace devserver {

class GameWorld;

class ChatRooms {
 public:
    class Wire {
     public:
        virtual ~Wire() = default;
        virtual void send(int connection, const ST_Packet& frame) = 0;
        virtual void close(int connection, const std::string& reason) = 0;
        // A client frame as received, with what became of it.
        virtual void logIn(int connection, const ST_Packet& frame, const std::string& outcome) = 0;
    };

    struct Config {
        std::vector<int> openRooms;
        std::string echoAccount;
        std::string echoPassword;
    };

    ChatRooms(Config config, GameWorld& world, Wire& wire);
    ChatRooms(const ChatRooms&) = delete;
    ChatRooms& operator=(const ChatRooms&) = delete;

    void connected(int connection);
    // Answers one whole frame of the connection.
    void handle(int connection, const ST_Packet& frame);
    // The connection has gone: it leaves its rooms, whose other members are told (17).
    void disconnected(int connection);

    // The echo member's player number (0 until it is signed in). Any thread.
    int echoPlayer() const { return echoNumber_.load(); }

 private:
    using RoomKey = std::pair<int, int>;  // (type, number)
    struct Member {
        bool registered = false;
        bool refused = false;  // registration refused: nothing more is served
        _ST_ChatSessionInfo info;
    };

    void registration(int connection, Member& member, const ST_Packet& frame);
    void enter(int connection, Member& member, const ST_Packet& frame);
    void shortRecord(int connection, const ST_Packet& frame);
    void notifyMembers(const RoomKey& key, std::uint16_t opcode, const _ST_ChatSessionInfo& who, int except);
    void sendLine(const RoomKey& key, std::uint16_t opcode, const _ST_ChatSessionInfo& who, const std::string& text, int except);
    void sendMemberList(int connection, const RoomKey& key);
    void sendRoomList(int connection, std::uint8_t type);
    bool inRoom(const RoomKey& key, int connection);
    bool isSampleOpenRoom(int room) const;
    bool echoSits(const RoomKey& key) const;
    void signInEcho();

    Config config_;
    GameWorld& world_;
    Wire& wire_;
    std::map<int, Member> members_;
    std::map<RoomKey, std::vector<int>> rooms_;
    _ST_ChatSessionInfo echo_;
    std::atomic<int> echoNumber_{0};
};

}  // namespace devserver
