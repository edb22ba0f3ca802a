#include "host/ChatSteps.h"

#include "chat/ChatLayer.h"
#include "chat/ChatWire.h"
#include "devserver/chat/ChatServer.h"
#include "engine/Ref.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/chat/ZqChat.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "uicontrol/BaseEditBox.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/PopupDialog.h"

namespace host {

namespace {

// The script's chat: the generic client, telling what reaches its handlers.
class ScriptChat : public ChatLayer {
 public:
    // The creation reference is handed to the autorelease pool, so the caller must keep the result
    // in a RefPtr; scriptChat() is that holder.
    static ScriptChat* make() {
        auto* chat = new ScriptChat();
        chat->reset();
        chat->autorelease();
        return chat;
    }

    void onTimeOut() override { engine::trace::emit("chat_timeout", {}); }
    // A message that does not decode traces nothing, here as in the other handlers, so a script
    // sees an event only for a readable answer.
    void on_RES_REGISTER(const ST_Packet& m) override {
        const auto answer = ChatByteMessage::decode(m);
        if (!answer) return;
        // A distinct name after a reconnection, so that a script can wait for it.
        engine::trace::emit(connectionsMade() > 1 ? "chat_reregistered" : "chat_register_answer", {{"result", answer->value}});
    }
    void on_RES_ENTER(const ST_Packet& m) override {
        const auto answer = _ST_CHAT_SERVER_PACKET_RES_ENTER::decode(m);
        // Members without a nickname are left out of the list: numbers 7, 8 and 9 with 8 unnamed
        // give "7,9". The shown count is traced as the server sent it, so it need not equal the
        // length of that list.
        if (!answer) return;
        std::string members;
        for (const _ST_ChatSessionInfo& member : answer->members)
            if (!member.nickname.empty()) members += (members.empty() ? "" : ",") + std::to_string(member.number);
        engine::trace::emit("chat_enter_answer", {{"result", answer->result},
                                                  {"type", answer->type},
                                                  {"room", answer->room},
                                                  {"shown", answer->shownCount},
                                                  {"members", members}});
    }
    void on_NOTIFY_ENTER(const ST_Packet& m) override { member("chat_member_entered", m); }
    void on_NOTIFY_EXIT(const ST_Packet& m) override { member("chat_member_left", m); }
    void on_NOTIFY_RECVCHAT(const ST_Packet& m) override { line(m); }
    // Both kinds of line end in the same "chat_line" event; its opcode field tells them apart.
    void on_NOTIFY_RECVCHAT_FROM_ROOM(const ST_Packet& m) override { line(m); }

    // Room type that the send step goes by. The enter step sets it and exit leaves it as it is;
    // before the first enter a send goes to the open room.
    std::uint8_t sendType = ChatWire::kOpenRoom;

 private:
    static void member(const char* name, const ST_Packet& m) {
        if (auto notice = ChatMemberMessage::decode(m))
            engine::trace::emit(name, {{"type", notice->type}, {"room", notice->room}, {"number", notice->info.number}});
    }
    static void line(const ST_Packet& m) {
        if (auto line = ChatLineMessage::decode(m))
            engine::trace::emit("chat_line", {{"opcode", m.opcode}, {"type", line->type}, {"room", line->room}, {"sender", line->sender}});
    }
};

// What the main menu does with the game's chat, for the steps of "chat join game" until the main
// menu connects the chat itself: it binds the chat to the menu's root dialog, opens the room list
// once connected, sends the chat-room popup's text (button 123 or the end of editing in box 47900),
// minimises that popup on 104 or 126 (the chat stays connected) and closes a time-out popup on its
// button 100.
class MenuChatStandIn : public engine::Ref {
 public:
    static MenuChatStandIn* make() {
        auto* standIn = new MenuChatStandIn();
        standIn->autorelease();
        return standIn;
    }

    // Runs when the join's outcome is known. The root dialog is looked up again here, as it may
    // have changed or gone since the join was asked for.
    void joined(bool connected) {
        DefaultDialog* root = LayoutManager::getLayoutManager()->getRootDialog();
        if (!connected || !root) return;
        screenkit::openPopup(root, screenkit::PopupDescription(ZqChat::kRoomListLayout)
                                       .withHandler(engine::MenuCallback(this, &MenuChatStandIn::menuChatRoomList)));
    }
    void menuChatRoom(engine::Ref* sender) {
        ZqChat* chat = ZqChat::current();
        LayoutManager* layouts = LayoutManager::getLayoutManager();
        const int id = screenkit::actionOf(sender);
        if (id == 104 || id == 126) {
            // Minimised: the popup goes, the chat stays connected.
            layouts->removePriorityPopupDialog(layouts->getRootDialog());
            if (chat) chat->setMiniChat(nullptr, nullptr);
            return;
        }
        // The edit box is recognised by its tag and the send button by its action, so both ways of
        // sending end in the code below.
        if (screenkit::tagOf(sender) != FONT_INPUTTEXT_CHAT && id != 123) return;
        PopupDialog* popup = layouts->getPriorityPopupDialog(PRIORITY_1STFLOOR);
        auto* box = screenkit::child<BaseEditBox>(popup, FONT_INPUTTEXT_CHAT);
        if (!chat || !box || box->getEditBoxText().empty()) return;
        chat->sendChat(box->getEditBoxText());
        // Clearing the box keeps a text from going out twice: if the button and the end of editing
        // both report, the second finds the box empty and returns above.
        box->setEditBoxText("");
    }
    void menuChatRoomList(engine::Ref*) {}
    void menuChatTimeOut(engine::Ref* sender) {
        if (screenkit::actionOf(sender) != 100) return;
        LayoutManager* layouts = LayoutManager::getLayoutManager();
        layouts->removePriorityPopupDialog(layouts->getRootDialog());
        if (ZqChat* chat = ZqChat::current()) {
            chat->setChatUI(nullptr);
            if (chat->isConnected()) chat->stop();
        }
    }
};

engine::RefPtr<MenuChatStandIn>& menuStandIn() {
    static engine::RefPtr<MenuChatStandIn> standIn;
    return standIn;
}

// The chat the script joined last: the game's or the script's own.
bool& joinedGameChat() {
    // Only joinGame sets this, so a ZqChat that the menu connected by itself leaves it false and
    // endScriptChat does not close that chat.
    static bool game = false;
    return game;
}

bool joinGame(const ZQUserCommonData& player, std::string& error) {
    ZqChat* chat = ZqChat::current();
    DefaultDialog* root = LayoutManager::getLayoutManager()->getRootDialog();
    if (!chat || !root) {
        error = "no main menu yet (chat join game binds the chat to it)";
        return false;
    }
    engine::RefPtr<MenuChatStandIn>& standIn = menuStandIn();
    if (!standIn) standIn = MenuChatStandIn::make();
    // The handlers and the player's details are set before JoinAddress, so they are in place when
    // the connection's outcome arrives.
    chat->setRootDlg(root, engine::MenuCallback(standIn.get(), &MenuChatStandIn::menuChatRoom),
                     engine::MenuCallback(standIn.get(), &MenuChatStandIn::menuChatTimeOut));
    chat->setPlayerInfo(player.GetNickName().c_str(), player.GetSNSURL().c_str(), 0, player.GetPlayerUniqueNumber(), 0,
                        nullptr);
    joinedGameChat() = true;
    engine::WeakRef<MenuChatStandIn> weak(standIn.get());
    chat->JoinAddress(player.GetChatIP(), [weak](bool connected) {
        if (MenuChatStandIn* live = weak.get()) live->joined(connected);
    });
    return true;
}

engine::RefPtr<ScriptChat>& scriptChat() {
    // Empty between runs: the run's end drops it (endScriptChat).
    static engine::RefPtr<ScriptChat> chat;
    return chat;
}

// Borrowed pointer: nothing here deletes the server, so whoever set it keeps it alive while peer
// steps can run.
devserver::ChatServer*& chatPeer() {
    static devserver::ChatServer* peer = nullptr;
    return peer;
}

// True means that the join was started, not that it succeeded; the outcome shows later, in the
// trace or the room list.
bool join(bool game, std::string& error) {
    ZQUserGameData* data = GameContext::getCtx()->getZQUserGameData();
    if (!data) {
        error = "no game data yet (the sign-in makes it)";
        return false;
    }
    const ZQUserCommonData* player = data->getZQUserCommonData();
    if (player->GetChatIP().empty()) {
        error = "no chat address yet (the login answer gives it)";
        return false;
    }
    if (game) return joinGame(*player, error);
    joinedGameChat() = false;
    engine::RefPtr<ScriptChat>& chat = scriptChat();
    // A second plain join uses the same object again, so the sendType of an earlier enter carries
    // over.
    if (!chat) chat = ScriptChat::make();
    chat->setPlayerInfo(player->GetNickName().c_str(), player->GetSNSURL().c_str(), 0, player->GetPlayerUniqueNumber(), 0,
                        nullptr);
    chat->JoinAddress(player->GetChatIP());
    return true;
}

}  // namespace

void setScriptChatPeer(devserver::ChatServer* peer) {
    chatPeer() = peer;
}

bool runScriptChat(const ScriptStep& step, std::string& error) {
    if (step.name == "join") return join(step.text == "game", error);
    if (step.name == "peer") {
        devserver::ChatServer* peer = chatPeer();
        if (!peer) {
            error = "no development chat server in this run";
            return false;
        }
        const bool up = step.text == "up";
        // What the chat holds when its peer changes: the connected flag and the rooms outlive a socket.
        ChatLayer* chat = joinedGameChat() ? static_cast<ChatLayer*>(ZqChat::current()) : scriptChat().get();
        // Traced before the switch, so the values show the chat as it was: taking the peer down
        // under a live chat gives listening false with socket_open true.
        engine::trace::emit("chat_peer", {{"listening", up},
                                          {"connected", chat && chat->isConnected()},
                                          {"socket_open", chat && chat->isSocketOpen()},
                                          {"open_room", chat ? chat->openRoom() : 0}});
        if (!peer->setListening(up)) {
            error = "the development chat server did not answer";
            return false;
        }
        return true;
    }
    // A game join does not make this object, so after that alone the steps below end with the
    // error.
    ScriptChat* chat = scriptChat().get();
    if (!chat) {
        error = "no chat yet (chat join makes it)";
        return false;
    }
    if (step.name == "close") {
        chat->close();
    } else if (step.name == "enter") {
        // The step's general fields are reused: tag is the room type and experience the number
        // given to the Enter call. With kGuildRoom and 12 this calls EnterGuild(12), and later
        // sends go to SendToGuild.
        chat->sendType = static_cast<std::uint8_t>(step.tag);
        if (step.tag == ChatWire::kOpenRoom) chat->EnterOpenroom(step.experience);
        else if (step.tag == ChatWire::kGuildRoom) chat->EnterGuild(step.experience);
        else chat->EnterPrivateOtherroom(step.experience);
    } else if (step.name == "exit") {
        if (step.tag == ChatWire::kOpenRoom) chat->ExitOpenroom();
        else if (step.tag == ChatWire::kGuildRoom) chat->ExitGuild();
        else chat->ExitPrivateOtherroom();
    } else if (step.name == "send") {
        if (chat->sendType == ChatWire::kGuildRoom) chat->SendToGuild(step.text.c_str());
        else if (chat->sendType == ChatWire::kPrivateRoom) chat->SendChatPrivateOtherroom(step.text.c_str());
        else chat->SendChatOpenroom(step.text.c_str());
    }
    return true;
}

// The script's share vanishes when endScriptChat drops its chat, so compare totals within one run
// only.
std::uint64_t scriptChatFramesSent() {
    std::uint64_t sent = scriptChat() ? scriptChat()->framesSent() : 0;
    // The game's chat, whether the main menu or "chat join game" connected it.
    if (ZqChat* chat = ZqChat::current()) sent += chat->framesSent();
    return sent;
}

void endScriptChat() {
    if (scriptChat()) scriptChat()->close();
    scriptChat().reset();
    // The flag must be read before it is cleared below, or the game's chat would stay open after
    // the run.
    if (joinedGameChat())
        if (ZqChat* chat = ZqChat::current()) chat->close();
    joinedGameChat() = false;
    menuStandIn().reset();
}

}  // namespace host
