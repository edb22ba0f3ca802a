/*
 * Runs the chat server's rooms: handle() takes a client's frame, logs it with an outcome and
 * answers through the Wire. A connection must pass connected(), then register with a player number
 * that has a session in the GameWorld, before its other frames have any effect. members_ holds the
 * state of each connection, and rooms_ lists the connections in each room under a (type, number)
 * key. An echo player, kept outside both maps, appears in the configured open rooms and repeats
 * what is said there. No method here takes a lock, so calls must come one at a time.
 */
#include "devserver/chat/ChatRooms.h"

#include <algorithm>

#include "devserver/GameServer.h"
#include "devserver/world/GameWorld.h"

namespace devserver {

using namespace ChatWire;

namespace {

// Leaves type and room alone; sendLine() fills them in, while a line to everybody goes out without
// them.
ChatLineMessage lineOf(const _ST_ChatSessionInfo& who, const std::string& text) {
    ChatLineMessage line;
    line.sender = who.number;
    line.nickname = who.nickname;
    line.url = who.url;
    line.leaderCard = who.leaderCard;
    line.position = who.position;
    line.text = text;
    return line;
}

}  // namespace

ChatRooms::ChatRooms(Config config, GameWorld& world, Wire& wire)
    : config_(std::move(config)), world_(world), wire_(wire) {}

void ChatRooms::connected(int connection) {
    members_[connection] = Member();
}

void ChatRooms::disconnected(int connection) {
    const auto it = members_.find(connection);
    if (it == members_.end()) return;
    // Copied because the exit notices below still need the info after the map entry is gone.
    const Member member = it->second;
    members_.erase(it);
    for (auto& [key, in] : rooms_) {
        const auto at = std::find(in.begin(), in.end(), connection);
        if (at == in.end()) continue;
        in.erase(at);
        // The connection has already been taken out of the room, so it gets no notice of its own
        // exit, and -1 excludes nobody else. The key exists, so the lookup in notifyMembers() adds
        // nothing to rooms_ during this loop.
        if (member.registered) notifyMembers(key, kNotifyExit, member.info, -1);
    }
}

bool ChatRooms::inRoom(const RoomKey& key, int connection) {
    // Looking up an unknown key creates an empty room, so an entry in rooms_ does not mean that
    // anyone is inside; sendRoomList() allows for that.
    const std::vector<int>& in = rooms_[key];
    return std::find(in.begin(), in.end(), connection) != in.end();
}

bool ChatRooms::isSampleOpenRoom(int room) const {
    return std::find(config_.openRooms.begin(), config_.openRooms.end(), room) != config_.openRooms.end();
}

bool ChatRooms::echoSits(const RoomKey& key) const {
    return key.first == kOpenRoom && isSampleOpenRoom(key.second) && echo_.number > 0;
}

void ChatRooms::signInEcho() {
    // Signs in once. After a failed login the number stays 0, so the next successful registration
    // tries again.
    if (echo_.number > 0) return;
    GameRequest request;
    request.cmd = "login";
    request.fields = {{"ssLoginType", "2"}, {"wstrPlayerID", config_.echoAccount}, {"wstrPlayerPW", config_.echoPassword}};
    const Json::Value reply = world_.login(request);
    const int number = reply.isObject() && reply["slPlayerUniqueNumber"].isInt() ? reply["slPlayerUniqueNumber"].asInt() : 0;
    if (number <= 0) return;
    const Json::Value info = world_.answer("loadplayerinfo", number);
    const Json::Value& name = info["userinfo"]["wstrNickName"];
    // Without a usable nickname in the player info the echo is called "Echo". A name is needed
    // because ChatFrameLog skips members whose nickname is empty.
    echo_.Set(number, name.isString() && !name.asString().empty() ? name.asCString() : "Echo", "", "", 0, 0);
    echoNumber_.store(echo_.number);
}

void ChatRooms::shortRecord(int connection, const ST_Packet& frame) {
    wire_.logIn(connection, frame, "refused: short record");
    wire_.close(connection, "short record");
}

void ChatRooms::handle(int connection, const ST_Packet& frame) {
    Member& member = members_[connection];
    // A refusal lasts as long as the connection: even another register frame is ignored, and the
    // client has to connect again.
    if (member.refused) return wire_.logIn(connection, frame, "ignored: registration refused");
    if (frame.opcode != kRegister && !member.registered) return wire_.logIn(connection, frame, "ignored: not registered");
    switch (frame.opcode) {
        case kRegister:
            return registration(connection, member, frame);
        case kEnter:
            return enter(connection, member, frame);
        case kExit:
        case kSessionList: {
            const auto message = ChatRoomMessage::decode(frame);
            if (!message) return shortRecord(connection, frame);
            wire_.logIn(connection, frame, "ok");
            const RoomKey key{message->type, message->room};
            // A frame for a room the sender is not in is logged as "ok" but gets no answer.
            if (!inRoom(key, connection)) return;
            if (frame.opcode == kSessionList) return sendMemberList(connection, key);
            notifyMembers(key, kNotifyExit, member.info, -1);  // the leaver included
            std::vector<int>& in = rooms_[key];
            // The inRoom() test above guarantees a match; erasing end() would be undefined. The
            // removal comes after the notice so that the leaver still receives it.
            in.erase(std::find(in.begin(), in.end(), connection));
            return;
        }
        case kSendToRoom: {
            const auto message = _ST_CHAT_SERVER_PACKET_REQ_SENDCHAT_TO_ROOM::decode(frame);
            if (!message) return shortRecord(connection, frame);
            wire_.logIn(connection, frame, "ok");
            const RoomKey key{message->type, message->room};
            if (!inRoom(key, connection)) return;
            sendLine(key, kNotifyRecvChatFromRoom, member.info, message->text, connection);
            // The sender is left out of its own line above, but -1 lets the echo's copy reach
            // everyone, so someone alone in the room still gets an answer.
            if (echoSits(key)) sendLine(key, kNotifyRecvChatFromRoom, echo_, message->text, -1);
            return;
        }
        case kSendToGuild:
        case kSendToAll: {
            const auto message = ChatTextMessage::decode(frame);
            if (!message) return shortRecord(connection, frame);
            wire_.logIn(connection, frame, "ok");
            if (frame.opcode == kSendToGuild) {
                // The frame names no guild, so the world supplies it. The sender must also have
                // entered that guild's room, or the line goes nowhere.
                const int guild = world_.guildOf(member.info.number);
                const RoomKey key{kGuildRoom, guild};
                if (guild > 0 && inRoom(key, connection)) sendLine(key, kNotifyRecvChat, member.info, message->text, connection);
                return;
            }
            ST_Packet out;
            lineOf(member.info, message->text).encode(kNotifyRecvChat, out);
            // Iterates members_ itself, not a copy, so wire_.send() must not call disconnected()
            // before it returns.
            for (const auto& [id, other] : members_)
                if (id != connection && other.registered) wire_.send(id, out);
            return;
        }
        case kRoomListRequest: {
            const auto message = ChatByteMessage::decode(frame);
            if (!message) return shortRecord(connection, frame);
            wire_.logIn(connection, frame, "ok");
            // Other types, the guild room among them, are logged but get no list, not even an
            // empty one.
            if (message->value == kPrivateRoom || message->value == kOpenRoom) sendRoomList(connection, message->value);
            return;
        }
        default:
            return wire_.logIn(connection, frame, "ignored: unknown opcode");
    }
}

void ChatRooms::registration(int connection, Member& member, const ST_Packet& frame) {
    const auto message = ChatRegisterMessage::decode(frame);
    if (!message) return shortRecord(connection, frame);
    wire_.logIn(connection, frame, "ok");
    const int number = message->info.number;
    // The player must have logged in to the game server first, as that is where the session key
    // comes from.
    const bool session = number > 0 && world_.sessionKey(number).has_value();
    if (session) {
        member.registered = true;
        member.info = message->info;
        // Done before the reply goes out, so the echo is in place by the time the client can ask
        // for rooms.
        signInEcho();
    } else {
        member.refused = true;
    }
    ST_Packet out;
    ChatByteMessage{static_cast<std::uint8_t>(session ? 1 : 0)}.encode(kResRegister, out);
    wire_.send(connection, out);
}

void ChatRooms::enter(int connection, Member& member, const ST_Packet& frame) {
    const auto message = ChatRoomMessage::decode(frame);
    if (!message) return shortRecord(connection, frame);
    wire_.logIn(connection, frame, "ok");
    const RoomKey key{message->type, message->room};
    // Rules shared by all types: a positive room number, and no second entry, which would list the
    // connection twice and send it every line twice. Below, a guild room must be the player's own,
    // an open room must be a configured one, and a private room may have any number.
    bool allowed = message->room > 0 && !inRoom(key, connection);
    if (message->type == kGuildRoom) allowed = allowed && world_.guildOf(member.info.number) == message->room;
    else if (message->type == kOpenRoom) allowed = allowed && isSampleOpenRoom(message->room);
    else if (message->type != kPrivateRoom) allowed = false;

    _ST_CHAT_SERVER_PACKET_RES_ENTER answer;
    answer.type = message->type;
    answer.room = message->room;
    if (allowed) {
        std::vector<int>& in = rooms_[key];
        answer.result = 1;
        // The echo takes the first slot, so a full room cannot push it out. Members who find no
        // slot left are still counted in shownCount.
        std::size_t shown = 0;
        if (echoSits(key)) answer.members[shown++] = echo_;
        for (int id : in)
            if (shown < answer.members.size()) answer.members[shown++] = members_[id].info;
        // Counts those present before the entrant joins: two connections and the echo give 3.
        answer.shownCount = static_cast<std::int32_t>(in.size() + (echoSits(key) ? 1 : 0));
        notifyMembers(key, kNotifyEnter, member.info, connection);
        // Added last, so that the entrant is neither in its own member list nor in the count.
        in.push_back(connection);
    }
    ST_Packet out;
    answer.encode(out);
    wire_.send(connection, out);
}

// Pass -1 as except to reach every connection in the room.
void ChatRooms::notifyMembers(const RoomKey& key, std::uint16_t opcode, const _ST_ChatSessionInfo& who, int except) {
    ST_Packet frame;
    ChatMemberMessage{static_cast<std::uint8_t>(key.first), key.second, who}.encode(opcode, frame);
    const std::vector<int> in = rooms_[key];  // a send may close a connection, which leaves its rooms later
    for (int id : in)
        if (id != except) wire_.send(id, frame);
}

void ChatRooms::sendLine(const RoomKey& key, std::uint16_t opcode, const _ST_ChatSessionInfo& who, const std::string& text,
                         int except) {
    ChatLineMessage line = lineOf(who, text);
    line.type = static_cast<std::uint8_t>(key.first);
    line.room = key.second;
    ST_Packet out;
    line.encode(opcode, out);
    const std::vector<int> in = rooms_[key];
    for (int id : in)
        if (id != except) wire_.send(id, out);
}

void ChatRooms::sendMemberList(int connection, const RoomKey& key) {
    ST_Packet out;
    ChatByteMessage{0}.encode(kSessionListBegin, out);
    wire_.send(connection, out);
    // Collected before any entry is sent, so the sends do not run while the room is being
    // iterated. Unlike the answer to enter, this list includes the asker and has no slot limit.
    std::vector<_ST_ChatSessionInfo> who;
    if (echoSits(key)) who.push_back(echo_);
    for (int id : rooms_[key]) who.push_back(members_[id].info);
    for (const _ST_ChatSessionInfo& info : who) {
        ChatMemberMessage{static_cast<std::uint8_t>(key.first), key.second, info}.encode(kSessionListEntry, out);
        wire_.send(connection, out);
    }
    ChatByteMessage{0}.encode(kSessionListEnd, out);
    wire_.send(connection, out);
}

void ChatRooms::sendRoomList(int connection, std::uint8_t type) {
    std::vector<_ST_RoomInfo> list;
    for (const auto& [key, in] : rooms_) {
        if (key.first != type) continue;
        // An empty room is left out unless it is a configured open room, which is listed even with
        // nobody in it.
        const bool sample = type == kOpenRoom && isSampleOpenRoom(key.second);
        if (in.empty() && !sample) continue;
        list.push_back({key.second, static_cast<std::int32_t>(in.size() + (echoSits(key) ? 1 : 0))});
    }
    // Adds the configured rooms that have no entry in rooms_ yet; the count() test keeps the
    // others from being listed twice. Such a room shows 1 member once the echo is signed in,
    // otherwise 0.
    if (type == kOpenRoom)
        for (int room : config_.openRooms)
            if (!rooms_.count({kOpenRoom, room})) list.push_back({room, echo_.number > 0 ? 1 : 0});
    // The configured rooms were appended after the others, so the list is put in order of room
    // number here.
    std::sort(list.begin(), list.end(), [](const _ST_RoomInfo& a, const _ST_RoomInfo& b) { return a.room < b.room; });

    ST_Packet out;
    ChatByteMessage{type}.encode(kRoomListBegin, out);
    wire_.send(connection, out);
    const std::size_t run = std::min<std::size_t>(255, _ST_CHAT_SERVER_PACKET_RES_ROOMINFO_LIST::kMaxRooms);
    // Splits the list into frames of at most run rooms: if run were 100, 250 rooms would go out as
    // 100, 100 and 50. An empty list sends no part, only the begin and end frames.
    for (std::size_t at = 0; at < list.size(); at += run) {
        _ST_CHAT_SERVER_PACKET_RES_ROOMINFO_LIST part;
        part.type = type;
        part.rooms.assign(list.begin() + static_cast<std::ptrdiff_t>(at),
                          list.begin() + static_cast<std::ptrdiff_t>(std::min(list.size(), at + run)));
        part.encode(out);
        wire_.send(connection, out);
    }
    ChatByteMessage{type}.encode(kRoomListEnd, out);
    wire_.send(connection, out);
}

}  // namespace devserver
