#pragma once
// The chat client: one connection to the chat server through C_NetworkClient, the player's own
// record, the rooms it is in, the two room lists and a history of at most 100 lines. It knows the
// whole message set but shows nothing: every server message ends in a virtual handler that is
// empty here; the game's chat derives from it and overrides them.
//
// Connecting never blocks. Join starts a connection attempt and the poll step (onTimer, every
// 0.25 s on the engine's scheduler) sees it complete: then the connected flag is set, the
// registration goes out (ConnectComplete, ReqJoin) and Join's completion runs with true, before
// any frame of the new connection is handled. A refusal, an unusable address or 3 s of virtual
// time without an answer (after onTimeOut) run the completion with false and stop the poll. A new
// Join or close() drops a pending attempt without running its completion. While the poll runs, a
// closed connection is tried again every ninth step: on success it registers again, on a time-out
// onTimeOut runs, a refusal is silent. The connected flag and the room numbers outlive a lost
// socket; only the server's messages, close() and the game change them.
//
// Each poll step reads only the bytes that had arrived when it began (the answers to what it sends
// come in the next step, so that what a step handles does not depend on the peer's speed) and
// takes at most kMaxFramesPerPoll frames; a frame whose record is shorter than its
// layout, or a room list whose count runs past its payload, closes the connection; an unknown
// opcode is ignored; a known one with an unlisted room type ends the step (the frames left are
// handled in the next). Every frame sent and received is traced with its opcode and length
// ("chat_frame_sent", "chat_frame_received"), never its texts; so are the attempts
// ("chat_connect_started", "chat_connected" for Join's, "chat_reconnected" for the poll's,
// "chat_connect_failed", "chat_join_done") and a closed socket ("chat_socket_closed").
//
// GL thread only. An engine object: create() gives it autoreleased; the scheduler retains it while
// its poll runs.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chat/C_NetworkClient.h"
#include "chat/ChatData.h"
#include "chat/ChatWire.h"
#include "engine/Ref.h"

namespace engine {
class Scheduler;
}

class ChatLayer : public engine::Ref {
 public:
    // The poll step's interval and the longest history.
    static constexpr float kPollSeconds = 0.25f;
    static constexpr std::size_t kHistoryLines = 100;
    // A closed connection is tried again when the tick counter passes this.
    static constexpr int kReconnectTicks = 8;
    // The most frames one poll step handles, so that a flood cannot hold the frame.
    static constexpr int kMaxFramesPerPoll = 256;

    // Join's completion: whether the connection was made.
    using JoinDone = std::function<void(bool connected)>;

    static ChatLayer* create();

    // Splits "host:port" (host 1 to 31 characters, port 1 to 65535 in decimal). False for
    // anything else.
    static bool splitAddress(const std::string& address, std::string& host, int& port);

    // Stores the values the next registration sends; a null position is an empty text.
    void setPlayerInfo(const char* nickname, const char* url, std::int32_t leaderCard, std::int64_t number,
                       std::int32_t guild, const char* position);
    // Stops the poll, drops any earlier client (and attempt) and starts connecting to host:port;
    // done runs once with the outcome from a later poll step (never inside Join).
    void Join(const std::string& host, int port, JoinDone done = nullptr);
    // Join with a "host:port" text; a malformed one is a failed connection.
    void JoinAddress(const std::string& address, JoinDone done = nullptr);
    // Stops the poll, destroys the client (closing its socket), releases the scheduler, resets.
    void close();

    // Virtual operations.
    virtual bool reset();
    virtual void stop();
    virtual void onTimeOut() {}
    virtual void EnterOpenroom(std::int32_t room);
    virtual void EnterGuild(std::int32_t room);
    virtual void on_RES_REGISTER(const ST_Packet&) {}
    virtual void on_NOTIFY_RECVCHAT(const ST_Packet&) {}
    virtual void on_NOTIFY_RECVCHAT_FROM_ROOM(const ST_Packet&) {}
    virtual void on_RES_ENTER(const ST_Packet&) {}
    virtual void on_NOTIFY_ENTER(const ST_Packet&) {}
    virtual void on_NOTIFY_EXIT(const ST_Packet&) {}
    virtual void on_RES_CHATSESSIONLIST_IN_GROUP_BEGIN() {}
    virtual void on_RES_CHATSESSIONLIST_IN_GROUP(const ST_Packet&) {}
    virtual void on_RES_CHATSESSIONLIST_IN_GROUP_END() {}
    virtual void on_RES_ROOMINFO_LIST_BEGIN(const ST_Packet&) {}
    virtual void on_RES_ROOMINFO_LIST(const ST_Packet&) {}
    virtual void on_RES_ROOMINFO_LIST_END(const ST_Packet&) {}

    void setTimer();
    void clearTimer();
    // One poll step: reconnect when due, complete a running attempt, send what is queued, handle
    // the frames that have arrived.
    void onTimer(float dt);
    // The network client made a connection.
    void ConnectComplete();
    // Sends the registration from the stored values.
    void ReqJoin();
    void RetryEnterRoom();

    // Rooms and lines: each does nothing without an open connection (EnterGuild and
    // EnterOpenroom then remember the room and enter it when the next registration is answered).
    void ExitGuild();
    void SendToGuild(const char* text);
    void SendToAll(const char* text);
    void ExitOpenroom();
    void SendChatOpenroom(const char* text);
    void GetOpenroomSessionlist();
    void RequestOpenroomList();
    void EnterPrivateOtherroom(std::int32_t room);
    void ExitPrivateOtherroom();
    void SendChatPrivateOtherroom(const char* text);
    void GetPrivateOtherroomSessionlist();
    void ReqPrivateOtherroomList();
    void CreatePrivateMyroom();
    void RemovePrivateMyroom();
    void SendChatPrivateMyroom(const char* text);
    void GetPrivateMyroomSessionlist();

    // History, oldest first.
    void addChatData(const _ST_ChatData& line);
    // Appends count spacer lines after the history's lines (a compact view's padding while its
    // input is open); a line added later takes their place as addChatData says.
    void addSpacerLines(std::size_t count);
    void clearChatData() { history_.clear(); }
    std::size_t getChatDataCount() const { return history_.size(); }
    // Null when i is out of range.
    const _ST_ChatData* getChatDataByIndex(std::size_t i) const { return i < history_.size() ? &history_[i] : nullptr; }
    bool removeChatDataByIndex(std::size_t i);
    bool removeChatDataByNickName(const std::string& name);

    bool isConnected() const { return connected_; }
    void setConnected(bool connected) { connected_ = connected; }
    bool reconnectPending() const { return reconnectPending_; }
    void setReconnectPending(bool pending) { reconnectPending_ = pending; }
    bool isPollScheduled() const { return timerScheduled_; }
    // Whether a socket is connected now (the connected flag can outlive it).
    bool isSocketOpen() const { return client_ && client_->isOpen(); }
    bool isConnecting() const { return client_ && client_->isConnecting(); }
    std::int32_t guildRoom() const { return guildRoom_; }
    std::int32_t openRoom() const { return openRoom_; }
    std::int32_t privateRoom() const { return privateRoom_; }
    std::int32_t myPrivateRoom() const { return myPrivateRoom_; }
    bool myPrivateRoomOpen() const { return myPrivateRoomOpen_; }
    std::uint8_t pendingRoomType() const { return pendingType_; }
    std::int32_t pendingRoom() const { return pendingRoom_; }
    const std::vector<_ST_RoomInfo>& openRoomList() const { return openRooms_; }
    const std::vector<_ST_RoomInfo>& privateRoomList() const { return privateRooms_; }
    std::int32_t guildUnique() const { return guild_; }
    // The values the registration sends (setPlayerInfo).
    const std::string& nickname() const { return nickname_; }
    const std::string& snsUrl() const { return url_; }
    const std::string& positionName() const { return position_; }
    std::int32_t leaderCard() const { return leaderCard_; }
    std::int64_t playerNumber() const { return number_; }
    // Makes the room of the given type (3 or 5) the one entered after the next registration.
    void setPendingRoom(std::uint8_t type, std::int32_t room) {
        pendingType_ = type;
        pendingRoom_ = room;
    }
    // Forgets the guild and open rooms held (the game's time-out enters them again).
    void forgetGuildAndOpenRooms() {
        guildRoom_ = 0;
        openRoom_ = 0;
    }
    // Frames handed to the socket since creation (a run in lockstep waits for its peer after one).
    std::uint64_t framesSent() const { return framesSent_; }
    // Connections made since the last Join (1 after it connected, more after reconnections).
    int connectionsMade() const { return connectionsMade_; }

 protected:
    ChatLayer();
    ~ChatLayer() override;

 private:
    bool hasConnection() const { return client_ && client_->isOpen(); }
    // Sends out_ and traces it.
    void send();
    void sendRoom(std::uint16_t opcode, std::uint8_t type, std::int32_t room);
    void sendLine(std::uint8_t type, std::int32_t room, const char* text);
    // Handles one frame; false ends the poll step (an unlisted room type, or the connection was
    // closed for a short record).
    bool handle(const ST_Packet& frame);
    void dropConnection(const char* reason);
    void finishJoin(bool connected);

    engine::Scheduler* scheduler_ = nullptr;  // the engine's, held from reset until close
    bool timerScheduled_ = false;
    std::unique_ptr<C_NetworkClient<ChatLayer>> client_;
    ST_Packet out_;
    ST_Packet in_;  // the frame being handled
    std::string nickname_;
    std::string url_;
    std::string position_;
    std::int32_t leaderCard_ = 0;
    std::int64_t number_ = 0;
    std::int32_t guild_ = 0;
    std::int32_t myPrivateRoom_ = 0;
    bool connected_ = false;
    bool reconnectPending_ = false;
    bool myPrivateRoomOpen_ = false;
    std::int32_t privateRoom_ = 0;
    std::int32_t openRoom_ = 0;
    std::int32_t guildRoom_ = 0;
    std::uint8_t pendingType_ = 0;
    std::int32_t pendingRoom_ = 0;
    std::vector<_ST_RoomInfo> privateRooms_;
    std::vector<_ST_RoomInfo> openRooms_;
    std::vector<_ST_ChatData> history_;

    // Join's completion while its attempt runs; the attempt's number tells a stale poll apart.
    JoinDone joinDone_;
    bool joining_ = false;
    std::uint64_t attempt_ = 0;
    std::uint64_t framesSent_ = 0;
    int connectionsMade_ = 0;
};
