#pragma once
// The game's one way to the main menu and the chat: what the game data, the context and the UI
// framework's env ask of the main menu layer (scene 3) and the chat object. The game context hands
// in the stand-in of ui/mainmenu (which traces that a call reached nothing) when it is made; a
// running main menu scene hands in its own over it (ui/mainmenu/MainMenuSceneEnv); tests hand in a
// recording double.
//
// The callers decide when a call applies (the game data's calls only while the main menu is the
// current scene); the env carries the call out.
//
// Before any env is handed in, and after it is taken back, every call does nothing and the chat
// object is null.
//
// GL thread only.

#include <functional>

namespace engine {
class Node;
class Ref;
}  // namespace engine
class BaseTableView;

class MainMenuEnv {
 public:
    virtual ~MainMenuEnv() = default;

    // ---- The main menu layer.
    // Offers the debug report of the last server answer (its "ServerResponseDataError" popup).
    virtual void sendDebugData() = 0;
    // The same offer, after which wayOn runs (the report sent or declined), so a screen waiting
    // on the unreadable answer goes on. Without a frame to offer it, wayOn runs at once.
    virtual void sendDebugDataThen(std::function<void()> wayOn) {
        sendDebugData();
        if (wayOn) wayOn();
    }
    // Walks the server's notices in the frame's notice popup: asked by the player (the ETC menu),
    // or by the home screen's chain, which goes on once the popup closes.
    virtual void createNoticeData(bool asked) = 0;
    // Refreshes the bottom bar's badges.
    virtual void UpdateMainMenuBottomData() = 0;
    // Redraws the social badge.
    virtual void UpdateMainMenuSocialCount() = 0;
    // Refreshes the two stamina displays (both pools regenerated up to now) and the energy buttons.
    virtual void updateMainMenuStamina() = 0;
    // Refreshes one pool after a screen's answer changed it (entering a battle or a fight).
    virtual void updateMainMenuPVEStamina() = 0;
    virtual void updateMainMenuPVPStamina() = 0;
    // Offers the paid recovery of one pool (its popup, or the "full" popup).
    virtual void showRecoverPVEEnergyPopup() = 0;
    virtual void showRecoverPVPEnergyPopup() = 0;
    // The idle-time counter back to 0 (every screen change).
    virtual void resetMainMenuIdleTime() = 0;
    // Cancels the pending chat-connection attempt.
    virtual void cancelMainMenuChatConnect() = 0;
    // Redraws the guild-war mark.
    virtual void updateMainMenuGuildBattleStatus() = 0;
    // The chat's connection as the main menu decides it (guild: for the guild screens; mode 0
    // connects, 1 and 2 retry a guild connection). done runs once with the outcome of the
    // connection it started (or at once when a connection is kept), never after the main menu
    // went or the chat was closed first; a caller that may go before then hands in a function
    // that holds it weakly.
    using ChatJoinDone = std::function<void(bool connected)>;
    virtual void connectToChatSrv(bool guild, int mode, ChatJoinDone done) = 0;
    // Opens the chat's room list (room false) or its room popup over the main menu, when the
    // chat is connected.
    virtual void showChatTableView(bool room) = 0;
    // Binds the chat to the main menu again and refills the guild mini chat.
    virtual void flushChatMessage() = 0;

    // ---- The chat object.
    // Leaves guild mode and forgets the chat's views.
    virtual void chatDeinit() = 0;
    virtual void chatSetIsGuildMode(bool on) = 0;
    // Stops polling, closes the connection, clears rooms and history.
    virtual void chatClose() = 0;
    // The data source of the chat tables; null without a chat.
    virtual engine::Ref* chatObject() = 0;
    // The chat's table view (null detaches) and its room title node.
    virtual void setChatUI(BaseTableView* table) = 0;
    virtual void setChatRoomTitle(engine::Node* title) = 0;

    // The env in use: the one handed in last, else one that does nothing.
    static MainMenuEnv& current();
    // Hands in the env used from now on; not owned, it must stay alive until it is taken back.
    // Null takes it back.
    static void use(MainMenuEnv* env);
    static bool inUse(const MainMenuEnv* env);
};
