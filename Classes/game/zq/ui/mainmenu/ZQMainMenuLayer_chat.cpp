// The main menu's side of the game's chat: when it connects, the guild chat's retry countdown,
// the room list and room popups with their buttons, and the chat bar.

#include <cstdint>
#include <string>
#include <utility>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Trace.h"
#include "engine/UserDefault.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/chat/ZqChat.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/mainmenu/ZQMainMenuLayer.h"
#include "manager/LayoutManager.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/BaseEditBox.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/PopupDialog.h"
#include "uicontrol/UnitTTF.h"

using screenkit::gameData;

namespace {

// The chat bar's parts.
constexpr int kBarBackdrop = 111;
// This text line is the one bar part also handed to the chat: minimising a room passes it to
// setMiniChat.
constexpr int kBarLine = 300;
constexpr int kBarPicture = 201;
constexpr int kBarOpen = 112;
constexpr int kBarSend = 128;
// The backdrop is scaled to these measures whatever size its picture has.
constexpr float kBarWidth = 640;
constexpr float kBarHeight = 50;
// The popups' buttons.
constexpr int kTimeOutClose = 100;
constexpr int kClose = 104;
constexpr int kGuildRoom = 105;
constexpr int kSend = 123;
constexpr int kMinimise = 126;
constexpr int kRoomList = 127;
const engine::Color3B kDisabledTint{100, 100, 100};
constexpr float kReconnectDelay = 0.5f;
constexpr float kCountdownStep = 1.0f;

// The step number travels inside the pointer value itself, so nothing is allocated or freed, and
// the pointer must never be dereferenced. stepOf turns it back into the number.
void* stepData(int data) {
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(data));
}

// Reverses stepData; it is meaningful only for a pointer made there.
int stepOf(void* data) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(data));
}

// Zeroes both stored values together and flushes at once. The room popup calls this when the
// player closes a non-guild room or goes back to the list, but not when a room is minimised, so
// the stored room survives minimising.
void forgetChatRoom() {
    engine::UserDefault& settings = engine::UserDefault::instance();
    settings.setInteger("ChatType", 0);
    settings.setInteger("ChatRoom", 0);
    (void)settings.flush();
}

// Each way through connectToChatSrv emits exactly one of these, so the outcome text tells which
// branch a request took.
void traceConnect(bool guild, int mode, const char* outcome) {
    engine::trace::emit("chat_connect_asked", {{"guild", guild}, {"mode", mode}, {"outcome", outcome}});
}

// "3 min 5 sec" from 60 s up, "59 sec" below.
std::string waitText(int seconds) {
    // The remainder is taken first because both forms need it: 125 s gives 125 % 60 = 5 and 125 /
    // 60 = 2, while exactly 60 s gives 1 minute and 0 seconds.
    const std::string secondsText = SafeFormat::format(screenkit::text("strSecText"), seconds % 60);
    if (seconds / 60 <= 0) return secondsText;
    return SafeFormat::format(screenkit::text("strMinText"), seconds / 60) + " " + secondsText;
}

}  // namespace

// Looks the bar up afresh on each call instead of keeping a pointer, and gives null when the top
// bar or its chat child is absent, so callers must test the result.
engine::Node* ZQMainMenuLayer::chatBar() const {
    engine::Node* top = bar(DEFAULTDLG_TOP);
    return top ? top->childByTag(CHATDLG) : nullptr;
}

// --- Connecting ---------------------------------------------------------------------------------

void ZQMainMenuLayer::connectToChatSrv(bool guild, int mode, MainMenuEnv::ChatJoinDone done) {
    ZqChat* chat = ZqChat::current();
    // Modes 1 and 2 do not connect here. They schedule a reconnect step, which comes back with
    // mode 0 and goes on to the code below. The done callback is dropped on this path, as it is
    // when there is no chat.
    if (mode == 1 || mode == 2) {
        if (!guild) {
            engine::Log::assertion("jni/../../Classes/game/zq/ui/mainmenu/ZQMainMenuLayer", "connectToChatSrv",
                                   __LINE__);
            traceConnect(guild, mode, "refused");
            return;
        }
        // One countdown at a time: a request during one waits for it.
        if (mode == 1 && chatRetryRunning()) {
            traceConnect(guild, mode, "waiting");
            return;
        }
        // The chat may be null here: only the guide message is skipped, and the step is still
        // scheduled.
        if (chat) chat->displayGuildChatGuideMsg(screenkit::text("strTryConnectChatServer").c_str());
        traceConnect(guild, mode, "retry");
        // Mode 2 comes from the countdown's own last step, which may still count as running. That
        // is why the waiting test above applies to mode 1 only.
        runChatStep(kReconnectDelay, kChatStepReconnect);
        return;
    }
    if (!chat) {
        traceConnect(guild, mode, "no_chat");
        return;
    }
    // A connection is kept only for a guild request that is already in a guild room. A guild
    // request made from another room, or any non-guild request, closes the old connection first,
    // so the test below sees the state after that.
    if (!(guild && chat->isConnected() && chat->guildRoom() >= 1)) chat->close();
    if (chat->isConnected()) {
        traceConnect(guild, mode, "kept");
        if (done) done(true);
        return;
    }
    // The chat gets this layer's root dialog and handlers before the join starts, so they are in
    // place by the time an answer arrives.
    chat->setRootDlg(rootDialog(), engine::MenuCallback(this, &ZQMainMenuLayer::menuChatRoomCallback),
                     engine::MenuCallback(this, &ZQMainMenuLayer::menuChatTimeOutCallback));
    ZQUserGameData* game = gameData();
    std::string address;
    if (game) {
        const ZQUserCommonData* profile = game->getZQUserCommonData();
        const ZQGuildData* guildData = game->getZQGuildData();
        // The guild position is looked up only for a guild request by a guild member; otherwise
        // the chat gets an empty position.
        const std::string position =
            guild && profile->GetIsJoinGuild() ? guildData->getPositionName(guildData->getPosition()) : std::string();
        chat->setPlayerInfo(profile->GetNickName().c_str(), profile->GetSNSURL().c_str(),
                            game->getZQTeamData()->GetTeamMember(0).cardId,
                            static_cast<std::int64_t>(profile->GetPlayerUniqueNumber()), guildData->getGuildUniqueNumber(),
                            position.c_str());
        address = profile->GetChatIP();
    }
    traceConnect(guild, mode, "join");
    // The answer can come after this layer has been destroyed, so the lambda holds a weak
    // reference. If the layer is gone, neither guildChatJoined nor done runs; otherwise the
    // guild's own handling comes before done.
    engine::WeakRef<ZQMainMenuLayer> weak(this);
    chat->JoinAddress(address, [weak, guild, done = std::move(done)](bool connected) {
        ZQMainMenuLayer* layer = weak.get();
        if (!layer) return;
        if (guild) layer->guildChatJoined(connected);
        if (done) done(connected);
    });
}

// Handles the join answer for guild requests. Success records which guild to enter; failure shows
// the timeout text and starts the countdown that ends in another attempt.
void ZQMainMenuLayer::guildChatJoined(bool connected) {
    ZqChat* chat = ZqChat::current();
    if (!chat) return;
    if (connected) {
        // Set before the registration is answered: the answer enters the guild's room.
        ZQUserGameData* game = gameData();
        // Without game data the number is 0.
        chat->setAutoConnectGuildUnique(game ? game->getZQGuildData()->getGuildUniqueNumber() : 0);
        return;
    }
    chat->displayGuildChatGuideMsg(screenkit::text("TimeOut").c_str());
    // The counter must be set before the step is called. The step runs directly, without a delay,
    // and decrements first, so the first time shown is kChatRetrySeconds - 1.
    m_nChatRetrySeconds = kChatRetrySeconds;
    callbackND_tryChatConnect(this, stepData(kChatStepCountdown));
}

// Replaces whatever step is pending with a single new one. The reconnect delay and the countdown
// share one action tag, so they can't run side by side.
void ZQMainMenuLayer::runChatStep(float delay, int data) {
    // Stopped from inside its own last step, an action is only marked and goes at the frame's end.
    while (chatRetryRunning()) stopActionByTag(kChatConnectActionTag);
    engine::Action* step = engine::Sequence::create(
        {engine::DelayTime::create(delay),
         engine::CallFuncND::create(engine::CallFuncNDCallback(this, &ZQMainMenuLayer::callbackND_tryChatConnect),
                                    stepData(data))});
    // The tag must be set before the action runs, because stopActionByTag above finds the step by
    // it.
    step->setTag(kChatConnectActionTag);
    runAction(step);
}

// Target of both kinds of scheduled step. A reconnect step starts the join; a countdown step takes
// one second off and schedules the next, so the countdown is a chain of single actions and ends as
// soon as one call returns without scheduling.
void ZQMainMenuLayer::callbackND_tryChatConnect(engine::Node*, void* data) {
    ZqChat* chat = ZqChat::current();
    if (!chat) return;
    const int step = stepOf(data);
    if (step == kChatStepReconnect) {
        connectToChatSrv(true, 0);
        return;
    }
    // A connection made in the meantime ends the countdown here, since no further step is
    // scheduled.
    if (step != kChatStepCountdown || chat->isConnected()) return;
    const int before = m_nChatRetrySeconds;
    const int seconds = --m_nChatRetrySeconds;
    engine::trace::emit("chat_retry_countdown", {{"seconds", seconds}});
    // Starting from 3, the calls show 2, then 1, and the third, with before == 1, reaches 0 and
    // asks for a reconnect instead of showing zero. The second test catches a counter that was
    // already 0 or less.
    if (before == 1 || seconds < 0) {
        connectToChatSrv(true, 2);
        return;
    }
    const std::string guide = screenkit::text("TimeOut") + "\n" + waitText(seconds) +
                              screenkit::text("strTryConnectServerAfterTime");
    chat->displayGuildChatGuideMsg(guide.c_str());
    runChatStep(kCountdownStep, kChatStepCountdown);
}

// Uses mode 1, so a press during a running countdown leaves that countdown as it is.
void ZQMainMenuLayer::callback0_tryChatConnect(engine::Ref*) {
    connectToChatSrv(true, 1);
}

// --- Popups -------------------------------------------------------------------------------------

void ZQMainMenuLayer::closeChatPopup() {
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(rootDialog());
}

void ZQMainMenuLayer::openChatRoomList() {
    screenkit::openPopup(rootDialog(), screenkit::PopupDescription(ZqChat::kRoomListLayout)
                                           .withHandler(engine::MenuCallback(this, &ZQMainMenuLayer::menuChatRoomListCallback)));
}

// Returns the popup so that showChatTableView can change its buttons after opening.
PopupDialog* ZQMainMenuLayer::openChatRoom() {
    return screenkit::openPopup(rootDialog(), screenkit::PopupDescription(ZqChat::kChatRoomLayout)
                                           .withHandler(engine::MenuCallback(this, &ZQMainMenuLayer::menuChatRoomCallback)));
}

// Opens the room list, or the room itself with its list button disabled. Without a live connection
// nothing opens.
void ZQMainMenuLayer::showChatTableView(bool room) {
    ZqChat* chat = ZqChat::current();
    if (!chat || !chat->isConnected()) return;
    if (!room) {
        openChatRoomList();
        return;
    }
    PopupDialog* popup = openChatRoom();
    if (auto* rooms = screenkit::child<BaseButton>(popup, kRoomList)) {
        // The guild's room has no room list to go back to.
        if (engine::MenuItem* item = rooms->getMenuItem()) {
            // The handler also ignores kRoomList in guild mode, so the button and
            // menuChatRoomCallback follow the same rule.
            item->setEnabled(false);
            item->setColor(kDisabledTint);
        }
    }
}

void ZQMainMenuLayer::flushChatMessage() {
    ZqChat* chat = ZqChat::current();
    if (!chat || !chat->isConnected()) return;
    // The handlers are set to this layer again before the flush, so the chat does not go on with
    // those of an earlier layer.
    chat->setRootDlg(rootDialog(), engine::MenuCallback(this, &ZQMainMenuLayer::menuChatRoomCallback),
                     engine::MenuCallback(this, &ZQMainMenuLayer::menuChatTimeOutCallback));
    chat->flushMsgToGuildMiniChat();
}

// Hides the bar's parts whatever the arguments are; these only decide whether the line's text is
// reset to the "ChatTouch" prompt, which happens when both are false.
void ZQMainMenuLayer::showMiniChat(bool open, bool connected) {
    engine::trace::emit("mini_chat", {{"open", open}, {"connected", connected}});
    engine::Node* chatBarNode = chatBar();
    if (!chatBarNode) return;
    if (engine::Node* backdrop = chatBarNode->childByTag(kBarBackdrop)) {
        const engine::Size size = backdrop->contentSize();
        // Guards the divisions below. A 320 by 25 backdrop gets scales of 640 / 320 = 2 and 50 /
        // 25 = 2.
        if (size.width > 0 && size.height > 0) {
            backdrop->setScaleX(kBarWidth / size.width);
            backdrop->setScaleY(kBarHeight / size.height);
        }
        if (auto* button = dynamic_cast<BaseButton*>(backdrop))
            if (BaseButtonMenu* menu = button->getMenu()) menu->setEnabled(false);
        backdrop->setVisible(false);
    }
    if (auto* line = screenkit::child<UnitTTF>(chatBarNode, kBarLine)) {
        line->setVisible(false);
        if (!open && !connected) line->setString(screenkit::text("ChatTouch"));
    }
    for (int tag : {kBarPicture, kBarOpen, static_cast<int>(FONT_INPUTTEXT_CHAT), kBarSend}) screenkit::showChild(chatBarNode, tag, false);
}

void ZQMainMenuLayer::menuChatRoomCallback(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    // The edit box is recognised by its tag and the buttons by their action id, so both are read.
    const int tag = screenkit::tagOf(sender);
    const int id = screenkit::actionOf(sender);
    engine::trace::emit("chat_popup_press", {{"popup", "room"}, {"tag", tag}});
    ZqChat* chat = ZqChat::current();
    // Read before any branch closes the chat, because the choices below depend on the mode at the
    // time of the press.
    const bool guildMode = chat && chat->getIsGuildMode();
    if (tag == FONT_INPUTTEXT_CHAT || id == kSend) {
        auto* box = screenkit::child<BaseEditBox>(LayoutManager::getLayoutManager()->getPriorityPopupDialog(PRIORITY_1STFLOOR),
                                                  FONT_INPUTTEXT_CHAT);
        const std::string text = box ? box->getEditBoxText() : std::string();
        // A missing box gives an empty text, so this return also protects the use of box below.
        // Without a chat the typed text stays in the box.
        if (text.empty() || !chat) return;
        chat->sendChat(text);
        box->setEditBoxText("");
        return;
    }
    // Closing a non-guild room leaves the chat altogether. The chat is cut off from its UI nodes
    // before its connection is closed, and the stored room is cleared.
    if (id == kClose && !guildMode) {
        closeChatPopup();
        if (chat) {
            chat->setMiniChat(nullptr, nullptr);
            chat->setChatUI(nullptr);
            chat->close();
        }
        forgetChatRoom();
        showMiniChat(false, false);
        return;
    }
    // Closing the guild's room works like minimising: the popup goes but the connection stays, and
    // the bar's line becomes the mini chat's output.
    if (id == kClose || id == kMinimise) {
        closeChatPopup();
        showMiniChat(false, true);
        if (!chat) return;
        chat->setMiniChat(chatBar() ? chatBar()->childByTag(kBarLine) : nullptr, nullptr);
        // A room number of 0 or less means that no guild room has been entered, matching the >= 1
        // test in connectToChatSrv.
        if (guildMode && chat->guildRoom() <= 0)
            chat->displayGuildChatGuideMsg(screenkit::text("strGuildInviteChattingText").c_str());
        return;
    }
    if (id == kRoomList && !guildMode) {
        // Leaves the room without closing the connection, which the room list still needs.
        if (chat) chat->ExitRoom();
        forgetChatRoom();
        openChatRoomList();
    }
}

void ZQMainMenuLayer::menuChatRoomListCallback(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    const int id = screenkit::actionOf(sender);
    engine::trace::emit("chat_popup_press", {{"popup", "list"}, {"tag", screenkit::tagOf(sender)}});
    ZqChat* chat = ZqChat::current();
    if (id == kClose) {
        closeChatPopup();
        if (chat) {
            chat->setChatUI(nullptr);
            // Only the room is left here; unlike closing a non-guild room, this does not call
            // close on the chat.
            if (chat->isConnected()) chat->ExitRoom();
            if (chat->getIsGuildMode())
                chat->displayGuildChatGuideMsg(screenkit::text("strGuildInviteChattingText").c_str());
        }
        showMiniChat(false, false);
        return;
    }
    if (id == kGuildRoom) {
        // The initialiser only fetches the game data; the condition after the semicolon requires
        // both the chat and that data.
        if (ZQUserGameData* game = gameData(); chat && game) chat->EnterGuild(game->getZQGuildData()->getGuildUniqueNumber());
        openChatRoom();
    }
}

void ZQMainMenuLayer::menuChatTimeOutCallback(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    engine::trace::emit("chat_popup_press", {{"popup", "timeout"}, {"tag", screenkit::tagOf(sender)}});
    if (screenkit::actionOf(sender) != kTimeOutClose) return;
    closeChatPopup();
    ZqChat* chat = ZqChat::current();
    if (!chat) return;
    // The UI link is cut before the chat is stopped, since the popup has just been removed.
    chat->setChatUI(nullptr);
    if (chat->isConnected()) chat->stop();
}
