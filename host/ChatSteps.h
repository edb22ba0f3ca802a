#pragma once
// The script steps that drive the chat client before the game chat's screens exist, for zq-host
// runs of the game:
//   chat join             connects to the login answer's chat address ("wstrChatIP") with the
//                         signed-in player's number and nickname; traced "chat_join_done"
//   chat join game        the same with the game's own chat, bound to the running main menu as
//                         the menu binds it (the room list opens once connected, the chat-room
//                         popup's button 123 and box 47900 send, a time-out popup's 100 closes
//                         it); "chat peer" then tells of that chat
//   chat enter TYPE ROOM  EnterOpenroom, EnterGuild or EnterPrivateOtherroom (TYPE 5, 3 or 4)
//   chat exit TYPE        ExitOpenroom, ExitGuild or ExitPrivateOtherroom
//   chat send TEXT        a line to the room of the last enter (the open room when none)
//   chat peer down|up     the development chat server stops listening (closing its connections
//                         without a message) or listens again on its port; traced "chat_peer"
//                         with the chat's connected flag, whether its socket is open and its
//                         open room
//   chat close            ChatLayer::close
// The script's chat object traces what its handlers receive ("chat_register_answer", after a
// reconnection "chat_reregistered",
// "chat_enter_answer", "chat_member_entered", "chat_member_left", "chat_line" with numbers only,
// never texts) besides the client's own frame trace. GL thread.

#include <cstdint>
#include <string>

#include "host/Script.h"

namespace devserver {
class ChatServer;
}

namespace host {

// The server the "chat peer" steps switch; the game run sets it while its servers run (null:
// none, those steps then fail).
void setScriptChatPeer(devserver::ChatServer* peer);
// Runs one chat step. False with a reason in error when it cannot (no game data, no chat
// address, no peer).
bool runScriptChat(const ScriptStep& step, std::string& error);
// How many frames the script's chat client and the game's chat have sent.
std::uint64_t scriptChatFramesSent();
// Closes and drops the script's chat object (the run's end).
void endScriptChat();

}  // namespace host
