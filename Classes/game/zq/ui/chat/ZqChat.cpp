/*
 * Turns server messages and the player's own sends into history lines and shows them in the bound
 * table and, in guild mode, in a short strip of slide texts. Lines are stored first and the view
 * reloaded after, so that the table counts the new line. The current type and room decide where a
 * send or an exit goes. A pending reconnection marks an entry that resumes a room: it skips the
 * clearing and the welcome notices. Screens bind the root, view, title, guide and strip, any of
 * which may be absent, so each is tested before use.
 */
#include "game/zq/ui/chat/ZqChat.h"

#include "engine/LabelTTF.h"
#include "engine/NotificationCenter.h"
#include "engine/Trace.h"
#include "engine/UserDefault.h"
#include "game/zq/data/MainMenuEnv.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/chat/ChatTableViewCell.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "platform/CVkWordFilter.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseSlideText.h"
#include "uicontrol/BaseTableView.h"
#include "uicontrol/PopupDialog.h"

using namespace ChatWire;

namespace {

// Gives 0 without game data, so a line added then carries time 0.
std::int32_t serverNow() {
    ZQUserGameData* game = screenkit::gameData();
    return game ? static_cast<std::int32_t>(game->getZQUserCommonData()->GetCurrentDeviceTimeToServerTime()) : 0;
}

std::string lineText(const std::string& name, const std::string& text) {
    return name + ": " + text;
}

}  // namespace

// The caller gets the reference that new made: create hands it to the autorelease pool and
// createOwned adopts it. An object whose reset fails is deleted here, as nobody else holds it.
ZqChat* ZqChat::made() {
    auto* chat = new ZqChat();
    if (!chat->reset()) {
        delete chat;
        return nullptr;
    }
    return chat;
}

ZqChat* ZqChat::create() {
    ZqChat* chat = made();
    if (chat) chat->autorelease();
    return chat;
}

engine::RefPtr<ZqChat> ZqChat::createOwned() {
    return engine::RefPtr<ZqChat>::adopt(made());
}

ZqChat* ZqChat::current() {
    return dynamic_cast<ZqChat*>(MainMenuEnv::current().chatObject());
}

void ZqChat::setRootDlg(engine::Node* root, engine::MenuCallback chatRoom, engine::MenuCallback timeOut) {
    root_.reset(root);
    chatRoomCallback_ = std::move(chatRoom);
    timeOutCallback_ = std::move(timeOut);
}

void ZqChat::setChatUI(BaseTableView* view) {
    view_.reset(view);
}

BaseTableView* ZqChat::getChatUI() const {
    return view_.get();
}

// Uses neither node; it only unbinds the table, so reloads do nothing until setChatUI binds one
// again.
void ZqChat::setMiniChat(engine::Node*, engine::Node*) {
    view_.reset();
}

void ZqChat::setRoomTitle(engine::LabelTTF* label) {
    title_.reset(label);
    // Fills the label at once, so that one bound after the room was entered does not wait for a
    // later update.
    updateRoomTitle();
}

// A type that is neither guild nor open room leaves the title as it stands.
void ZqChat::updateRoomTitle() {
    engine::LabelTTF* title = title_.get();
    if (!title) return;
    if (currentType_ == kGuildRoom) title->setString(screenkit::text("GuildChatTitle"));
    else if (currentType_ == kOpenRoom) title->setString(SafeFormat::format(screenkit::text("OpenChatTitle"), openRoom()));
}

std::string ZqChat::displayName(const std::string& nickname, const std::string& position) const {
    // In guild mode, position "Chief" and nickname "Ann" give "[Chief]Ann"; a player without a
    // position keeps the plain nickname.
    if (!guildMode_ || position.empty()) return nickname;
    return "[" + position + "]" + nickname;
}

// --- Guild mode -------------------------------------------------------------------------------

void ZqChat::enterGuildMode(const std::array<BaseSlideText*, kMiniChatLines>& lines, engine::LabelTTF* guide,
                            bool useSimpleChat) {
    useSimpleChat_ = useSimpleChat;
    guildMode_ = true;
    guide_.reset(guide);
    if (guide) guide->setVisible(false);
    miniTexts_.clear();
    for (std::size_t i = 0; i < kMiniChatLines; ++i) {
        lines_[i].reset(lines[i]);
        if (lines[i] && isConnected() && useSimpleChat) lines[i]->setVisible(false);
        // One blank per strip line, because _flushGuildMsg draws only at the full count. The first
        // real text then pushes a blank out and shows at once.
        miniTexts_.emplace_back();
    }
    engine::trace::emit("chat_guild_mode", {{"on", true}, {"compact", useSimpleChat}});
}

void ZqChat::displayGuildChatGuideMsg(const char* text) {
    engine::LabelTTF* guide = guide_.get();
    if (!guildMode_ || !guide) return;
    guide->setVisible(true);
    guide->setString(text ? text : "");
    // Only the shown lines are blanked. miniTexts_ keeps its texts, so the next flush brings them
    // back unless they were cleared before.
    for (auto& line : lines_)
        if (BaseSlideText* shown = line.get()) shown->setString("");
}

void ZqChat::flushMsgToGuildMiniChat() {
    if (!guildMode_ || guildRoom() <= 0) return;
    if (engine::LabelTTF* guide = guide_.get()) guide->setVisible(false);
    std::vector<const _ST_ChatData*> named;
    // Walks from the newest line back until the strip is full. Counting i from the size and
    // reading i - 1 keeps the unsigned index from passing below 0 and copes with an empty history.
    for (std::size_t i = getChatDataCount(); i > 0 && named.size() < kMiniChatLines; --i) {
        const _ST_ChatData* line = getChatDataByIndex(i - 1);
        if (line && !line->name.empty()) named.push_back(line);
    }
    // Replayed from the oldest, so that the newest is pushed last. With lines A to F and four
    // places, named holds F, E, D, C and the pushes run C, D, E, F.
    for (auto it = named.rbegin(); it != named.rend(); ++it) _flushGuildMsg(lineText((*it)->name, (*it)->text));
}

void ZqChat::_flushGuildMsg(const std::string& text) {
    if (!guildMode_ || guildRoom() <= 0) return;
    if (engine::LabelTTF* guide = guide_.get()) guide->setVisible(false);
    miniTexts_.push_back(text);
    while (miniTexts_.size() > kMiniChatLines) miniTexts_.erase(miniTexts_.begin());
    // A list that was cleared and not refilled with blanks draws nothing until enough texts have
    // come.
    if (miniTexts_.size() != kMiniChatLines) return;
    // Line 0 shows the newest text, line 3 the oldest.
    for (std::size_t i = 0; i < kMiniChatLines; ++i)
        if (BaseSlideText* line = lines_[i].get()) line->setString(miniTexts_[kMiniChatLines - 1 - i]);
}

void ZqChat::hideMiniChatLines() {
    for (auto& line : lines_)
        if (BaseSlideText* shown = line.get()) shown->setVisible(false);
}

void ZqChat::setIsGuildMode(bool on) {
    // Traces only a real change, so it must compare before the flag is overwritten.
    if (on != guildMode_) engine::trace::emit("chat_guild_mode", {{"on", on}, {"compact", useSimpleChat_}});
    guildMode_ = on;
}

void ZqChat::deinit() {
    // Kept before the reset, so that leaving guild mode is traced just when it was on. The history
    // and the current room are not touched here.
    const bool was = guildMode_;
    guildMode_ = false;
    autoConnectGuild_ = kNoAutoConnectGuild;
    miniTexts_.clear();
    for (auto& line : lines_) line.reset();
    guide_.reset();
    view_.reset();
    useSimpleChat_ = false;
    if (was) engine::trace::emit("chat_guild_mode", {{"on", false}, {"compact", false}});
}

// --- History ----------------------------------------------------------------------------------

std::string ZqChat::filtered(const std::string& text) {
    std::string out;
    CVkWordFilter::instanceBadWordChat()->replace(text, out);
    return out;
}

void ZqChat::addLine(std::int64_t number, const std::string& name, const std::string& url, std::int32_t card,
                     const std::string& text, const char* kind, const char* key, bool masked) {
    _ST_ChatData line;
    line.Set(number, name.c_str(), url.c_str(), card, text.c_str());
    // Stamped with the server clock when the line is added, so received and own lines share one
    // time base.
    line.time = serverNow();
    addChatData(line);
    // Carries the kind, the notice key, the masked flag and the line count, but not the text
    // itself.
    engine::trace::emit("chat_history_line", {{"kind", kind},
                                              {"notice", key},
                                              {"masked", masked},
                                              {"lines", static_cast<std::int64_t>(getChatDataCount())}});
}

// The empty name is what marks a notice: the history cell then drops its pictures and name, and
// the compact chat skips the line.
void ZqChat::addNotice(std::int64_t number, const char* key, const std::string& text) {
    addLine(number, std::string(), std::string(), 0, text, "notice", key);
}

void ZqChat::reloadView() {
    if (BaseTableView* view = view_.get()) view->reloadData();
}

// --- Popups -----------------------------------------------------------------------------------

void ZqChat::openChatRoomPopup() {
    engine::Node* root = root_.get();
    // Traced before the root is tested, so that a popup which could not open is recorded too.
    engine::trace::emit("chat_room_popup", {{"layout", kChatRoomLayout},
                                            {"type", currentType_},
                                            {"room", currentRoom_},
                                            {"opened", root != nullptr}});
    // A chat that no screen is bound to (or whose screen went) shows nothing.
    if (!root) return;
    screenkit::openPopup(root, screenkit::PopupDescription(kChatRoomLayout).withHandler(chatRoomCallback_));
}

// Without a time-out callback nothing but a trace happens and the state stays as it was. Otherwise
// the view is dropped or emptied and the room is noted for a return. Guild mode then ends with a
// notification, other modes with a popup on the root.
void ZqChat::onTimeOut() {
    if (!timeOutCallback_) {
        engine::trace::emit("chat_timeout_handled", {{"guild_mode", guildMode_}, {"shown", "nothing"}});
        return;
    }
    engine::Node* root = root_.get();
    // Only the full chat outside guild mode has its dialog removed; the compact chat and guild
    // mode leave the root's dialog alone.
    if (isChatUI() && !useSimpleChat_ && !guildMode_ && root)
        LayoutManager::getLayoutManager()->removePriorityPopupDialog(root);
    // The full chat lets go of its table. The compact chat keeps it, shows it empty and brings
    // back the strip lines that were hidden on entry.
    if (!useSimpleChat_) {
        view_.reset();
    } else {
        clearChatData();
        reloadView();
        for (auto& line : lines_)
            if (BaseSlideText* shown = line.get()) shown->setVisible(true);
    }
    setReconnectPending(true);
    // Noted before the rooms are forgotten, so that the record holds the type and room current at
    // the time-out.
    setPendingRoom(currentType_, currentRoom_);
    forgetGuildAndOpenRooms();

    if (guildMode_) {
        // Guild mode takes back the pending mark, so its next entry counts as a fresh one, with a
        // cleared history and new notices.
        setReconnectPending(false);
        // Read before the flag is cleared, since the trace and the branch both need the old value.
        // A second time-out without a new connection finds it false and posts nothing.
        const bool wasConnected = isConnected();
        engine::trace::emit("chat_timeout_handled", {{"guild_mode", true},
                                                     {"reconnection", wasConnected},
                                                     {"shown", wasConnected ? kTryConnectNotice : "nothing"}});
        if (wasConnected) {
            setConnected(false);
            engine::NotificationCenter::instance().postNotification(kTryConnectNotice);
        }
        return;
    }
    const bool reconnection = isConnected();
    const char* layout = reconnection ? kTimeOutRetryLayout : kTimeOutLayout;
    // While the client keeps retrying, each attempt that times out finds the popup of the one
    // before still open: it stays, rather than closing and opening again every few seconds.
    PopupDialog* open = timeOutPopup_.get();
    // The remembered popup counts only while the layout manager still holds it at this priority;
    // one that was replaced there is opened anew.
    const bool showing = open && LayoutManager::getLayoutManager()->getPriorityPopupDialog(PRIORITY_1STFLOOR) == open;
    engine::trace::emit("chat_timeout_handled", {{"guild_mode", false},
                                                 {"reconnection", reconnection},
                                                 {"shown", !root ? "nothing" : showing ? "kept" : layout}});
    if (!root || showing) return;
    PopupDialog* popup = screenkit::openPopup(
        root, screenkit::PopupDescription(layout)
                  .withText(screenkit::text(reconnection ? "TimeOutRetry" : "TimeOut"))
                  .withHandler(timeOutCallback_));
    timeOutPopup_.reset(popup);
    // Only the retry popup gets the loading animation, as the other one has no attempt running
    // behind it.
    if (reconnection) LayoutManager::startLoadingAnimation(popup);
}

// --- Server messages --------------------------------------------------------------------------

void ZqChat::EnterOpenroom(std::int32_t room) {
    ChatLayer::EnterOpenroom(room);
}

void ZqChat::on_RES_REGISTER(const ST_Packet& message) {
    const auto answer = _ST_CHAT_SERVER_PACKET_RES_REGISTER::decode(message);
    if (!answer) return;
    if (answer->value == 1 || answer->value == 2) {
        // A guild waiting for auto-connection goes first and returns, so neither the room list nor
        // the popup below follows. The number is left set, because on_RES_ENTER tests it to keep
        // the popup closed.
        if (autoConnectGuild_ > 0) {
            EnterGuild(autoConnectGuild_);
            return;
        }
        RequestOpenroomList();
    }
    // With a reconnection pending and a known room type, the room popup opens again whatever the
    // answer's value was.
    if (reconnectPending() && (currentType_ == kGuildRoom || currentType_ == kOpenRoom)) openChatRoomPopup();
}

void ZqChat::on_RES_ENTER(const ST_Packet& message) {
    const auto answer = _ST_CHAT_SERVER_PACKET_RES_ENTER::decode(message);
    if (!answer) return;
    // Stored before the popup opens, since openChatRoomPopup reports the type and room from these
    // fields.
    currentType_ = answer->type;
    currentRoom_ = answer->room;
    if (currentType_ == kGuildRoom) {
        // An automatic or guild-mode entry opens no popup. The waiting guild is used up here, so
        // that a later registration does not enter it again.
        if (autoConnectGuild_ > 0 || guildMode_) {
            autoConnectGuild_ = kNoAutoConnectGuild;
            if (useSimpleChat_) hideMiniChatLines();
        } else {
            openChatRoomPopup();
        }
    } else if (currentType_ == kOpenRoom) {
        openChatRoomPopup();
    }
    // Any other result ends here, leaving the history, the player's own number, the pending mark
    // and the saved room unchanged.
    if (answer->result != 1) return;

    if (!reconnectPending()) {
        clearChatData();
        // Set before the reload below, because the cells compare each sender with it to choose
        // side and colour. It is narrowed just as the cells narrow the sender.
        ChatTableViewCell::m_slMyUnique = static_cast<std::int32_t>(playerNumber());
        std::string names;
        for (const _ST_ChatSessionInfo& member : answer->members) {
            // Members without a nickname are skipped before the separator is added, so Ann, a
            // nameless one and Bob give "Ann, Bob".
            if (member.nickname.empty()) continue;
            if (!names.empty()) names += ", ";
            names += displayName(member.nickname, member.position);
        }
        if (!names.empty()) {
            const std::string notice =
                answer->shownCount != 0 ? SafeFormat::format(screenkit::text("ChatRoomMemberN"), names, answer->shownCount)
                                        : SafeFormat::format(screenkit::text("ChatRoomMember"), names);
            // A count other than 0 selects the text that also takes the number; the same key goes
            // to the trace.
            addNotice(playerNumber(), answer->shownCount != 0 ? "ChatRoomMemberN" : "ChatRoomMember", notice);
            if (guildMode_) _flushGuildMsg(notice);
        }
        addNotice(playerNumber(), "ChatRoomEnter",
                  SafeFormat::format(screenkit::text("ChatRoomEnter"), displayName(nickname(), positionName())));
        reloadView();
        if (guildMode_) _flushGuildMsg(std::string());
    }
    // Cleared only after a successful entry, so that a refused one can still be resumed.
    setReconnectPending(false);
    engine::UserDefault& settings = engine::UserDefault::instance();
    // Saved past the result check, so the settings name the last room really entered.
    settings.setInteger("ChatType", currentType_);
    settings.setInteger("ChatRoom", currentRoom_);
    (void)settings.flush();
}

// The key does two jobs: it looks up the notice's text and labels the trace. A message that does
// not decode adds no line.
void ZqChat::memberNotice(const ST_Packet& message, const char* key) {
    const auto notice = ChatMemberMessage::decode(message);
    if (!notice) return;
    addNotice(notice->info.number, key,
              SafeFormat::format(screenkit::text(key), displayName(notice->info.nickname, notice->info.position)));
    reloadView();
}

void ZqChat::on_NOTIFY_ENTER(const ST_Packet& message) {
    memberNotice(message, "ChatRoomEnter");
}

void ZqChat::on_NOTIFY_EXIT(const ST_Packet& message) {
    memberNotice(message, "ChatRoomExit");
    if (guildMode_ && guildRoom() <= 0) {
        // Blanked before the guide shows, or the next flush would bring back lines of the room
        // just left.
        miniTexts_.assign(kMiniChatLines, std::string());
        displayGuildChatGuideMsg(screenkit::text("strGuildInviteChattingText").c_str());
    }
}

void ZqChat::receiveLine(const ST_Packet& message) {
    const auto line = ChatLineMessage::decode(message);
    if (!line) return;
    // Filtered before anything is stored, so the history and the strip show the same masked text.
    // Comparing it with the received text later tells the trace whether a word was replaced.
    const std::string text = filtered(line->text);
    const std::string name = displayName(line->nickname, line->position);
    addLine(line->sender, name, line->url, line->leaderCard, text, "line", "", text != line->text);
    if (guildMode_) _flushGuildMsg(lineText(name, text));
    reloadView();
}

void ZqChat::on_NOTIFY_RECVCHAT(const ST_Packet& message) {
    receiveLine(message);
}

void ZqChat::on_NOTIFY_RECVCHAT_FROM_ROOM(const ST_Packet& message) {
    receiveLine(message);
}

void ZqChat::on_RES_ROOMINFO_LIST_END(const ST_Packet&) {
    // Reloads once at the end of the list, when the room rows can be counted from the finished
    // list.
    reloadView();
}

// --- Sending ----------------------------------------------------------------------------------

void ZqChat::sendChat(const std::string& text) {
    // The filtered text is what goes to the server and into the own history line, so both sides
    // read the same words.
    const std::string clean = filtered(text);
    if (currentType_ == kGuildRoom) SendToGuild(clean.c_str());
    else if (currentType_ == kOpenRoom) SendChatOpenroom(clean.c_str());
    const std::string name = displayName(nickname(), positionName());
    // Added at once under the player's own number, which is how the history cell knows to mirror
    // it.
    addLine(playerNumber(), name, snsUrl(), leaderCard(), clean, "own", "", clean != text);
    if (guildMode_) _flushGuildMsg(lineText(name, clean));
    reloadView();
}

void ZqChat::ExitRoom() {
    // Drops a waiting guild first, so that the next registration does not enter it by itself.
    autoConnectGuild_ = kNoAutoConnectGuild;
    if (currentType_ == kGuildRoom) ExitGuild();
    else if (currentType_ == kOpenRoom) ExitOpenroom();
    // Unbound on leaving, so lines that still arrive are stored without reloading the table.
    view_.reset();
}
