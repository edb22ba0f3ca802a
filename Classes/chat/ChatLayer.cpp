/*
 * Runs the chat session from a repeating timer. Join creates a client and starts the timer;
 * onTimer then completes the connect, sends queued bytes and passes each received frame to handle,
 * which updates the room state before it calls the matching virtual handler. Requests go the other
 * way: they are encoded into the shared out_ and sent at once, and the room numbers change only
 * when the server answers. Callbacks may call Join or close in the middle of a step, so attempt_
 * is raised by both and compared after such calls.
 */
#include "chat/ChatLayer.h"

#include <algorithm>

#include "engine/Callback.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/Trace.h"

using namespace ChatWire;

namespace {

// Create and pollConnect must be given times from the same clock, since the connect limit is taken
// from their difference.
double now() {
    return engine::Clock::instance().monotonicSeconds();
}

}  // namespace

ChatLayer* ChatLayer::create() {
    auto* layer = new ChatLayer();
    layer->reset();
    layer->autorelease();
    return layer;
}

ChatLayer::ChatLayer() = default;

// A pending Join's completion is not run. The client keeps a reference to this object, so it is
// destroyed here while the layer's members still exist.
ChatLayer::~ChatLayer() {
    if (scheduler_ && timerScheduled_) scheduler_->unschedule(engine::ScheduleCallback(this, &ChatLayer::onTimer));
    scheduler_ = nullptr;
    client_.reset();
}

// Splits at the first colon, so a text with further colons fails the digit test. "chat:7000" gives
// host "chat" and port 7000; "chat:70000" has five digits but fails the range test. Use host and
// port only after true: host is already written when the NUL test refuses it.
bool ChatLayer::splitAddress(const std::string& address, std::string& host, int& port) {
    const std::size_t colon = address.find(':');
    if (colon == std::string::npos || colon == 0 || colon > _ST_ClientConfigOption_C::kMaxHost) return false;
    const std::string digits = address.substr(colon + 1);
    if (digits.empty() || digits.size() > 5 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const int value = std::stoi(digits);  // at most five digits: cannot throw
    if (value < 1 || value > 65535) return false;
    host = address.substr(0, colon);
    if (host.find('\0') != std::string::npos) return false;
    port = value;
    return true;
}

void ChatLayer::setPlayerInfo(const char* nickname, const char* url, std::int32_t leaderCard, std::int64_t number,
                              std::int32_t guild, const char* position) {
    nickname_ = nickname ? nickname : "";
    url_ = url ? url : "";
    leaderCard_ = leaderCard;
    number_ = number;
    guild_ = guild;
    position_ = position ? position : "";
}

// Only the timer's flag is cleared here and nothing is unscheduled, so clearTimer has to run
// first, as it does in close. The client, the URL, position and leader card, the own room's number
// and both room lists are kept. The player's number and nickname are not, so setPlayerInfo is
// needed again before the next Join.
bool ChatLayer::reset() {
    timerScheduled_ = false;
    nickname_.clear();
    number_ = 0;
    guild_ = 0;
    connected_ = false;
    reconnectPending_ = false;
    myPrivateRoomOpen_ = false;
    privateRoom_ = 0;
    openRoom_ = 0;
    guildRoom_ = 0;
    pendingType_ = 0;
    pendingRoom_ = 0;
    scheduler_ = &engine::Director::instance().scheduler();
    history_.clear();
    return true;
}

// The socket stays open and unread meanwhile; setTimer resumes the poll.
void ChatLayer::stop() {
    clearTimer();
}

void ChatLayer::setTimer() {
    // Clearing first keeps the step from being scheduled twice, which makes setTimer usable as a
    // restart.
    clearTimer();
    if (!scheduler_) scheduler_ = &engine::Director::instance().scheduler();
    scheduler_->schedule(engine::ScheduleCallback(this, &ChatLayer::onTimer), kPollSeconds);
    timerScheduled_ = true;
}

void ChatLayer::clearTimer() {
    if (timerScheduled_ && scheduler_) scheduler_->unschedule(engine::ScheduleCallback(this, &ChatLayer::onTimer));
    timerScheduled_ = false;
}

// May be called from inside a poll step's callback: the raised attempt_ makes that step return
// before it touches the new client. An empty host leaves the default settings, and a port outside
// 1 to 65535 becomes 0; Create refuses both, so bad input ends as a failed connection.
void ChatLayer::Join(const std::string& host, int port, JoinDone done) {
    clearTimer();
    ++attempt_;
    client_ = std::make_unique<C_NetworkClient<ChatLayer>>(*this);
    _ST_ClientConfigOption_C settings;
    if (!host.empty()) {
        settings.host = host;
        settings.port = port > 0 && port <= 65535 ? static_cast<std::uint16_t>(port) : 0;
        settings.reconnect = 1;
    }
    joining_ = true;
    // A completion left from an earlier Join is overwritten here without being run.
    joinDone_ = std::move(done);
    connectionsMade_ = 0;
    engine::trace::emit("chat_connect_started", {{"host", host}, {"port", port}, {"reconnect", false}});
    // An attempt that fails at once is reported by the first poll step, like any other outcome.
    client_->Create(settings, now());
    setTimer();
}

void ChatLayer::JoinAddress(const std::string& address, JoinDone done) {
    std::string host;
    int port = 0;
    if (!splitAddress(address, host, port)) {
        // The empty host makes Create fail, so done hears of a malformed address from the poll
        // step, as it does of a refused connection.
        Join(std::string(), 0, std::move(done));
        return;
    }
    Join(host, port, std::move(done));
}

// clearTimer comes before reset, which would otherwise drop the flag and leave the step scheduled.
// Raising attempt_ ends a poll step that is running further up the call stack.
void ChatLayer::close() {
    clearTimer();
    ++attempt_;
    joining_ = false;
    joinDone_ = nullptr;
    client_.reset();
    scheduler_ = nullptr;
    reset();
}

void ChatLayer::finishJoin(bool connected) {
    joining_ = false;
    // The completion is moved out first because it may call Join, which stores a new one in
    // joinDone_. No member is touched after the call.
    JoinDone done = std::move(joinDone_);
    joinDone_ = nullptr;
    engine::trace::emit("chat_join_done", {{"connected", connected}});
    if (done) done(connected);
}

void ChatLayer::onTimer(float) {
    if (!client_) return;
    // Callbacks below may replace or destroy client_. A changed attempt number shows this even
    // when a new client is already in its place.
    const std::uint64_t attempt = attempt_;
    const auto stale = [&] { return attempt != attempt_ || !client_; };
    // The step reads only what has arrived before it; a connection it completes is read from the
    // next step.
    client_->beginStep();

    int& ticks = client_->ticks();
    // The counter also runs while the connection is open. From 0 it passes 8 on the ninth step,
    // 2.25 s later, so a lost connection is retried between one and nine steps after the loss.
    if (++ticks > kReconnectTicks) {
        ticks = 0;
        // While joining_ is set a dead client is not retried, because its failure still has to be
        // reported to Join's caller below.
        if (!client_->isOpen() && !client_->isConnecting() && client_->settings().reconnect && !joining_) {
            engine::Log::write(engine::LogLevel::Debug, "chat", "C_NetworkClient::Update bReconnectTry");
            const _ST_ClientConfigOption_C settings = client_->settings();
            engine::trace::emit("chat_connect_started",
                                {{"host", settings.host}, {"port", settings.port}, {"reconnect", true}});
            client_->Create(settings, now());
        }
    }

    if (client_->isConnecting()) {
        const bool joining = joining_;
        const auto progress = client_->pollConnect(now());
        // pollConnect may have run ConnectComplete or onTimeOut, and an override may have called
        // Join or close there. The old attempt's outcome is then no longer reported.
        if (stale()) return;
        using Progress = C_NetworkClient<ChatLayer>::Progress;
        if (progress == Progress::Connecting) return;
        if (progress == Progress::Connected) {
            // ConnectComplete has already sent or queued the registration, so lines sent from the
            // completion follow it.
            if (joining) finishJoin(true);
            if (stale()) return;
        } else {
            engine::trace::emit("chat_connect_failed",
                                {{"reason", progress == Progress::TimedOut ? "timeout" : "refused"}, {"reconnect", !joining}});
        }
    }
    if (joining_ && !client_->isOpen()) {
        // The attempt failed (at once, refused or timed out): a failed Join leaves no poll running.
        if (!client_->isConnecting()) {
            // The timer is stopped before the completion runs: a completion that calls Join starts
            // a new timer, which a later clearTimer would stop.
            clearTimer();
            finishJoin(false);
        }
        return;
    }
    if (!client_->isOpen()) return;

    // Bytes left from earlier steps go out before the handlers below add answers of their own. If
    // this closes the connection, RecvPacket returns false and the loop does not start.
    client_->flush();
    // Frames beyond the limit stay in the buffer or the socket for the next step. in_ is
    // overwritten each round, so a handler must copy what it wants to keep.
    for (int taken = 0; taken < kMaxFramesPerPoll && client_ && client_->RecvPacket(in_); ++taken) {
        engine::trace::emit("chat_frame_received", {{"opcode", in_.opcode}, {"length", in_.length}});
        // handle may return true after its handler has closed the layer or joined again, hence the
        // second test.
        if (!handle(in_) || stale()) return;
    }
}

// Runs inside pollConnect, before finishJoin clears joining_, which is how a Join is told from a
// reconnection here. A reconnection leaves connected_ as it was.
void ChatLayer::ConnectComplete() {
    ++connectionsMade_;
    engine::trace::emit(joining_ ? "chat_connected" : "chat_reconnected", {});
    if (joining_) connected_ = true;
    ReqJoin();
}

void ChatLayer::ReqJoin() {
    // A new registration starts with the own private room closed, whatever the last connection
    // had. That room's number is the player's number, and the flag is set again when the server
    // confirms entering it.
    myPrivateRoomOpen_ = false;
    myPrivateRoom_ = static_cast<std::int32_t>(number_);
    ChatRegisterMessage message;
    message.info.Set(static_cast<std::int32_t>(number_), nickname_.c_str(), position_.c_str(), url_.c_str(), leaderCard_, 0);
    if (message.encode(out_)) send();
}

// Called once the registration is answered. The Enter calls send nothing while a room of that kind
// is still held, so after a lost socket the old number must be forgotten first for the room to be
// entered again.
void ChatLayer::RetryEnterRoom() {
    if (pendingType_ == kGuildRoom) EnterGuild(pendingRoom_);
    else if (pendingType_ == kOpenRoom) EnterOpenroom(pendingRoom_);
}

void ChatLayer::send() {
    if (!client_) return;
    const std::uint16_t opcode = out_.opcode;
    const std::uint16_t length = out_.length;
    // A positive result includes frames that were only queued, so framesSent_ counts those too. On
    // a failure the client is already closed and the poll takes care of reconnecting.
    if (client_->SendPacket(&out_) > 0) {
        ++framesSent_;
        engine::trace::emit("chat_frame_sent", {{"opcode", opcode}, {"length", length}});
    }
}

void ChatLayer::sendRoom(std::uint16_t opcode, std::uint8_t type, std::int32_t room) {
    ChatRoomMessage message;
    message.type = type;
    message.room = room;
    if (message.encode(opcode, out_)) send();
}

void ChatLayer::sendLine(std::uint8_t type, std::int32_t room, const char* text) {
    _ST_CHAT_SERVER_PACKET_REQ_SENDCHAT_TO_ROOM message;
    // A line that Set or encode refuses is dropped without a word to the caller.
    if (message.Set(type, room, text) && message.encode(out_)) send();
}

// The trace describes in_, so this is meant for use while that frame is being handled. The client
// and its settings remain, and the poll may reconnect.
void ChatLayer::dropConnection(const char* reason) {
    engine::trace::emit("chat_frame_refused", {{"opcode", in_.opcode}, {"length", in_.length}, {"reason", reason}});
    if (client_) client_->close(reason);
}

// There are three ways out: a break means a record that did not decode and drops the connection,
// false without a break ends the step but keeps the connection, and true goes on to the next
// frame. Handlers get the raw frame and decode it themselves.
bool ChatLayer::handle(const ST_Packet& frame) {
    const std::uint64_t attempt = attempt_;
    const auto live = [&] { return attempt == attempt_ && client_; };
    // Narrowed the same way as in ReqJoin, so it equals the number that was registered.
    const std::int32_t me = static_cast<std::int32_t>(number_);
    switch (frame.opcode) {
        case kResRegister: {
            // Decoded only to test that the record is whole; the result is not used.
            if (!ChatByteMessage::decode(frame)) break;
            on_RES_REGISTER(frame);
            // The handler may have closed the layer or joined again, and a room pending for the
            // new attempt must not be used up here.
            if (!live()) return false;
            // Must come before the two resets, since it reads both pending fields.
            RetryEnterRoom();
            pendingType_ = 0;
            pendingRoom_ = 0;
            return true;
        }
        case kNotifyRecvChat:
            if (!ChatLineMessage::decode(frame)) break;
            on_NOTIFY_RECVCHAT(frame);
            return true;
        case kNotifyRecvChatFromRoom:
            if (!ChatLineMessage::decode(frame)) break;
            on_NOTIFY_RECVCHAT_FROM_ROOM(frame);
            return true;
        case kNotifyEnter:
            if (!ChatMemberMessage::decode(frame)) break;
            on_NOTIFY_ENTER(frame);
            return true;
        case kResEnter: {
            const auto message = _ST_CHAT_SERVER_PACKET_RES_ENTER::decode(frame);
            if (!message) break;
            // Any other result leaves the room numbers as they are, but the handler still runs and
            // can show the refusal.
            if (message->result == 1) {
                if (message->type == kPrivateRoom) {
                    // Own and other private rooms share one type and are told apart by number. For
                    // player 42, room 42 marks the own room open, while room 77 becomes
                    // privateRoom_.
                    if (message->room == myPrivateRoom_) myPrivateRoomOpen_ = true;
                    else privateRoom_ = message->room;
                } else if (message->type == kOpenRoom) {
                    openRoom_ = message->room;
                } else if (message->type == kGuildRoom) {
                    guildRoom_ = message->room;
                } else {
                    return false;
                }
            }
            on_RES_ENTER(frame);
            return true;
        }
        case kNotifyExit: {
            const auto message = ChatMemberMessage::decode(frame);
            if (!message) break;
            // Someone else's exit changes no room number here; it only reaches the handler.
            const bool mine = message->info.number == me;
            if (message->type == kGuildRoom) {
                if (mine && message->room == guildRoom_) guildRoom_ = 0;
            } else if (message->type == kOpenRoom) {
                if (mine && message->room == openRoom_) openRoom_ = 0;
            } else if (message->type == kPrivateRoom) {
                // If player 42 is in room 77, an own exit from 77 clears privateRoom_. An own exit
                // from any other private room is taken as the own room closing.
                if (mine && message->room == privateRoom_) privateRoom_ = 0;
                else if (mine) myPrivateRoomOpen_ = false;
            } else {
                return false;
            }
            on_NOTIFY_EXIT(frame);
            return true;
        }
        case kSessionListBegin:
            on_RES_CHATSESSIONLIST_IN_GROUP_BEGIN();
            return true;
        case kSessionListEntry:
            // The entry is not decoded here, so an override is the first to check its length.
            on_RES_CHATSESSIONLIST_IN_GROUP(frame);
            return true;
        case kSessionListEnd:
            on_RES_CHATSESSIONLIST_IN_GROUP_END();
            return true;
        case kRoomListBegin: {
            const auto message = ChatByteMessage::decode(frame);
            if (!message) break;
            // Begin empties the list, each list frame appends to it and End changes nothing, so
            // between Begin and End the getters return a partial list.
            if (message->value == kPrivateRoom) privateRooms_.clear();
            else if (message->value == kOpenRoom) openRooms_.clear();
            else return false;
            on_RES_ROOMINFO_LIST_BEGIN(frame);
            return true;
        }
        case kRoomList: {
            const auto message = _ST_CHAT_SERVER_PACKET_RES_ROOMINFO_LIST::decode(frame);
            if (!message) break;
            std::vector<_ST_RoomInfo>* list = message->type == kPrivateRoom ? &privateRooms_
                                              : message->type == kOpenRoom  ? &openRooms_
                                                                            : nullptr;
            if (!list) return false;
            list->insert(list->end(), message->rooms.begin(), message->rooms.end());
            on_RES_ROOMINFO_LIST(frame);
            return true;
        }
        case kRoomListEnd: {
            const auto message = ChatByteMessage::decode(frame);
            if (!message) break;
            // The type is checked here too, so the End handler runs only for the two kinds of list
            // that are kept.
            if (message->value != kPrivateRoom && message->value != kOpenRoom) return false;
            on_RES_ROOMINFO_LIST_END(frame);
            return true;
        }
        default:
            return true;  // an opcode the client does not know is ignored
    }
    // A known message shorter than its record, or a room list whose count runs past its payload.
    dropConnection("short record");
    return false;
}

void ChatLayer::EnterGuild(std::int32_t room) {
    if (!hasConnection()) {
        // One slot serves guild and open rooms, so the last request made without a connection
        // wins.
        pendingType_ = kGuildRoom;
        pendingRoom_ = room;
        return;
    }
    // Sends nothing while a guild room is held; it has to be left first. guildRoom_ stays 0 until
    // the answer arrives, so a second call before that sends a second request.
    if (guildRoom_ <= 0 && room != guildRoom_) sendRoom(kEnter, kGuildRoom, room);
}

// guildRoom_ is kept until the server's exit notice for this player comes in.
void ChatLayer::ExitGuild() {
    if (hasConnection() && guildRoom_ > 0) sendRoom(kExit, kGuildRoom, guildRoom_);
}

void ChatLayer::SendToGuild(const char* text) {
    if (!hasConnection() || guildRoom_ < 1 || !text) return;
    // The message carries no room number, only the text; guildRoom_ is just tested.
    if (ChatTextMessage{text}.encode(kSendToGuild, out_)) send();
}

void ChatLayer::SendToAll(const char* text) {
    if (!hasConnection() || !text) return;
    if (ChatTextMessage{text}.encode(kSendToAll, out_)) send();
}

void ChatLayer::EnterOpenroom(std::int32_t room) {
    if (!hasConnection()) {
        pendingType_ = kOpenRoom;
        pendingRoom_ = room;
        return;
    }
    // The same rule as for guild rooms: with openRoom_ at 0, a request for room 0 is not sent
    // either.
    if (openRoom_ <= 0 && room != openRoom_) sendRoom(kEnter, kOpenRoom, room);
}

void ChatLayer::ExitOpenroom() {
    if (hasConnection() && openRoom_ > 0) sendRoom(kExit, kOpenRoom, openRoom_);
}

void ChatLayer::SendChatOpenroom(const char* text) {
    if (hasConnection() && openRoom_ >= 1) sendLine(kOpenRoom, openRoom_, text);
}

void ChatLayer::GetOpenroomSessionlist() {
    if (hasConnection() && openRoom_ > 0) sendRoom(kSessionList, kOpenRoom, openRoom_);
}

void ChatLayer::RequestOpenroomList() {
    // Needs no entered room, unlike the session list, which is asked for the room held.
    if (hasConnection() && ChatByteMessage{kOpenRoom}.encode(kRoomListRequest, out_)) send();
}

void ChatLayer::EnterPrivateOtherroom(std::int32_t room) {
    // Without a connection the request is dropped, not remembered as for guild and open rooms.
    if (!hasConnection() || privateRoom_ > 0 || room == privateRoom_) return;
    // The own room can also be entered this way while it is closed; the answer then marks it open
    // instead of setting privateRoom_.
    if (room == myPrivateRoom_ && myPrivateRoomOpen_) return;
    sendRoom(kEnter, kPrivateRoom, room);
}

void ChatLayer::ExitPrivateOtherroom() {
    if (hasConnection() && privateRoom_ > 0) sendRoom(kExit, kPrivateRoom, privateRoom_);
}

void ChatLayer::SendChatPrivateOtherroom(const char* text) {
    if (hasConnection() && privateRoom_ >= 1) sendLine(kPrivateRoom, privateRoom_, text);
}

void ChatLayer::GetPrivateOtherroomSessionlist() {
    if (hasConnection() && privateRoom_ > 0) sendRoom(kSessionList, kPrivateRoom, privateRoom_);
}

void ChatLayer::ReqPrivateOtherroomList() {
    if (hasConnection() && ChatByteMessage{kPrivateRoom}.encode(kRoomListRequest, out_)) send();
}

void ChatLayer::CreatePrivateMyroom() {
    // The own room is created by entering it. myPrivateRoom_ gets its number from ReqJoin, and the
    // flag changes only with the server's answer.
    if (hasConnection() && !myPrivateRoomOpen_) sendRoom(kEnter, kPrivateRoom, myPrivateRoom_);
}

void ChatLayer::RemovePrivateMyroom() {
    // Sent whether or not the room is marked open.
    if (hasConnection()) sendRoom(kExit, kPrivateRoom, myPrivateRoom_);
}

void ChatLayer::SendChatPrivateMyroom(const char* text) {
    if (hasConnection() && myPrivateRoom_ > 0 && myPrivateRoomOpen_) sendLine(kPrivateRoom, myPrivateRoom_, text);
}

void ChatLayer::GetPrivateMyroomSessionlist() {
    if (hasConnection() && myPrivateRoom_ > 0) sendRoom(kSessionList, kPrivateRoom, myPrivateRoom_);
}

// Spacers go first so that they stay at the end and do not count towards the limit. With 100 lines
// and 3 spacers, the spacers are removed, the new line makes 101, the oldest is dropped and two
// spacers return, giving 102 entries. Below the limit the spacers do not come back. line must not
// refer to an element of history_, since the erase moves them.
void ChatLayer::addChatData(const _ST_ChatData& line) {
    const auto spacers = std::remove_if(history_.begin(), history_.end(), [](const _ST_ChatData& l) { return l.isSpacer(); });
    // Has to be noted before the erase, which invalidates the iterator.
    const bool hadSpacers = spacers != history_.end();
    history_.erase(spacers, history_.end());
    history_.push_back(line);
    if (history_.size() > kHistoryLines) {
        history_.erase(history_.begin());
        if (hadSpacers) {
            history_.push_back(_ST_ChatData::spacer());
            history_.push_back(_ST_ChatData::spacer());
        }
    }
}

void ChatLayer::addSpacerLines(std::size_t count) {
    // No limit is applied here, so the count may pass kHistoryLines until the next addChatData.
    for (std::size_t n = 0; n < count; ++n) history_.push_back(_ST_ChatData::spacer());
}

// Spacers count as entries, and the indexes of all later lines drop by one.
bool ChatLayer::removeChatDataByIndex(std::size_t i) {
    if (i >= history_.size()) return false;
    history_.erase(history_.begin() + static_cast<std::ptrdiff_t>(i));
    return true;
}

// Compares the whole name, so an empty name removes the notices and "__" removes the spacers.
bool ChatLayer::removeChatDataByNickName(const std::string& name) {
    const auto gone = std::remove_if(history_.begin(), history_.end(), [&](const _ST_ChatData& l) { return l.name == name; });
    const bool any = gone != history_.end();
    history_.erase(gone, history_.end());
    return any;
}
