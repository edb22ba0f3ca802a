#pragma once
// The game's chat: the process's one chat object, made when the game context is made and kept
// for its life. It turns the server's messages into history lines and screen updates: chat lines
// and the enter, leave and member notices go into the history, the attached table view (the
// history view) reloads on every change, a room's enter answer opens the chat-room popup, a
// connection that times out opens a time-out popup, every text in and out goes through the chat
// word filter, and in guild mode the four-line mini chat and the guide line of the guild screen
// show the newest lines.
//
// Display name: the nickname; in guild mode, with a guild position name, "[position]" directly
// followed by the nickname. Names are cut to 63 bytes and texts to 511 (the history's fields).
//
// Every widget it shows things in (root dialog, history view, room title, mini-chat lines, guide
// label) is borrowed from the current screen and held weakly: a screen that goes leaves nothing
// the chat could reach.
//
// What it does shows in the trace, never with a text: "chat_history_line" (kind "line", "own" or
// "notice", a notice's text key (field "notice"), whether the word filter masked the text, the history's size),
// "chat_room_popup" (the layout, the room, whether a root dialog was there to open it under),
// "chat_timeout_handled" (guild mode, whether it was a reconnection, what it showed, "kept" when its
// popup was still open) and
// "chat_guild_mode" (on or off, the compact chat).
//
// GL thread only.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "chat/ChatLayer.h"
#include "engine/Callback.h"
#include "engine/Ref.h"

class BaseSlideText;
class BaseTableView;
class PopupDialog;
namespace engine {
class LabelTTF;
class Node;
}  // namespace engine

class ZqChat : public ChatLayer {
 public:
    static constexpr const char* kChatRoomLayout = "ZQChatRoomLV.xml";
    static constexpr const char* kRoomListLayout = "ZQChatRoomList.xml";
    static constexpr const char* kTimeOutLayout = "ZQChatTimeOut.xml";
    static constexpr const char* kTimeOutRetryLayout = "ZQChatTimeOutRetry.xml";
    static constexpr const char* kTryConnectNotice = "nc_try_connect_to_chat_server";
    static constexpr int kNoAutoConnectGuild = -1;
    static constexpr std::size_t kMiniChatLines = 4;

    static ZqChat* create();
    // The same, owned by the caller from the start: the game context makes its chat before any
    // frame, so the chat does not wait in the frame's autorelease pool, which a process that
    // runs no frame never drains. Null when the chat cannot be set up.
    static engine::RefPtr<ZqChat> createOwned();
    // The process's chat (the main menu env's chat object); null without one.
    static ZqChat* current();

    // The dialog the chat's popups open under and the handlers of the chat-room popup's and the
    // time-out popups' buttons (each names its target, held weakly).
    void setRootDlg(engine::Node* root, engine::MenuCallback chatRoom, engine::MenuCallback timeOut);
    // Attaches the history view (null detaches).
    void setChatUI(BaseTableView* view);
    bool isChatUI() const { return getChatUI() != nullptr; }
    BaseTableView* getChatUI() const;
    // The main menu's mini chat bar takes over from the chat-room popup: the view is detached.
    void setMiniChat(engine::Node* label, engine::Node* button);
    void setRoomTitle(engine::LabelTTF* label);
    void updateRoomTitle();

    // Guild mode: lines are the four mini-chat lines (a missing one is skipped), guide the guide
    // label; useSimpleChat for the compact chat of the guild-war screens.
    void enterGuildMode(const std::array<BaseSlideText*, kMiniChatLines>& lines, engine::LabelTTF* guide,
                        bool useSimpleChat);
    void displayGuildChatGuideMsg(const char* text);
    void flushMsgToGuildMiniChat();
    void _flushGuildMsg(const std::string& text);
    // Leaves guild mode and forgets every borrowed widget.
    void deinit();

    // Filters text, sends it to the current room (guild or open; none: nothing goes) and adds it
    // as the player's own line whether or not it went.
    void sendChat(const std::string& text);
    void ExitRoom();

    void EnterOpenroom(std::int32_t room) override;
    void onTimeOut() override;
    void on_RES_REGISTER(const ST_Packet& message) override;
    void on_NOTIFY_RECVCHAT(const ST_Packet& message) override;
    void on_NOTIFY_RECVCHAT_FROM_ROOM(const ST_Packet& message) override;
    void on_RES_ENTER(const ST_Packet& message) override;
    void on_NOTIFY_ENTER(const ST_Packet& message) override;
    void on_NOTIFY_EXIT(const ST_Packet& message) override;
    void on_RES_ROOMINFO_LIST_END(const ST_Packet& message) override;

    bool getIsGuildMode() const { return guildMode_; }
    void setIsGuildMode(bool on);
    bool getUseSimpleChat() const { return useSimpleChat_; }
    int getAutoConnectGuildUnique() const { return autoConnectGuild_; }
    void setAutoConnectGuildUnique(int guild) { autoConnectGuild_ = guild; }
    // The room of the last room-enter answer (type 0: none yet).
    std::uint8_t currentRoomType() const { return currentType_; }
    std::int32_t currentRoom() const { return currentRoom_; }
    // The mini-chat texts, oldest first.
    const std::vector<std::string>& miniChatTexts() const { return miniTexts_; }

    std::string displayName(const std::string& nickname, const std::string& position) const;

 protected:
    ZqChat() = default;

 private:
    // A new chat set up, its one reference the caller's; null when it cannot be set up.
    static ZqChat* made();
    // kind and key name the line in the trace ("line", "own" or "notice", and a notice's text key);
    // masked tells that the word filter changed its text.
    void addLine(std::int64_t number, const std::string& name, const std::string& url, std::int32_t card,
                 const std::string& text, const char* kind, const char* key = "", bool masked = false);
    void addNotice(std::int64_t number, const char* key, const std::string& text);
    void receiveLine(const ST_Packet& message);
    // The notice of a player who entered or left (key "ChatRoomEnter" or "ChatRoomExit").
    void memberNotice(const ST_Packet& message, const char* key);
    void reloadView();
    void openChatRoomPopup();
    void hideMiniChatLines();
    static std::string filtered(const std::string& text);

    engine::WeakRef<engine::Node> root_;
    engine::MenuCallback chatRoomCallback_;
    engine::MenuCallback timeOutCallback_;
    engine::WeakRef<BaseTableView> view_;
    engine::WeakRef<engine::LabelTTF> title_;
    std::uint8_t currentType_ = 0;
    std::int32_t currentRoom_ = 0;
    bool guildMode_ = false;
    bool useSimpleChat_ = false;
    int autoConnectGuild_ = kNoAutoConnectGuild;
    std::array<engine::WeakRef<BaseSlideText>, kMiniChatLines> lines_;
    engine::WeakRef<engine::LabelTTF> guide_;
    std::vector<std::string> miniTexts_;
    // The time-out popup while it is open.
    engine::WeakRef<PopupDialog> timeOutPopup_;
};
