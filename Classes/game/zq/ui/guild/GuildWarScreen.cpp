/*
 * Helpers of the guild-war screens and their small chat panel. The free functions read the
 * player's identity and the time from the game data and fall back to 0 without it. WarChatPanel is
 * started once its nodes exist; after that touch does the toggling, and endOfTouch and send both
 * go through it. The chat itself belongs to ZqChat, which is fetched anew in each call because it
 * may be absent.
 */
#include "game/zq/ui/guild/GuildWarScreen.h"

#include <utility>

#include "chat/ChatData.h"
#include "engine/Trace.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/chat/ZqChat.h"
#include "game/zq/ui/kit/MainMenuFrame.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/NetworkManager.h"
#include "manager/SoundManager.h"
#include "uicontrol/BaseEditBox.h"
#include "uicontrol/BaseSlideText.h"
#include "uicontrol/BaseTableView.h"

namespace guildwarscreen {

int myGuild() {
    ZQUserGameData* game = screenkit::gameData();
    return game ? game->getZQGuildData()->getGuildUniqueNumber() : 0;
}

int myPlayer() {
    ZQUserGameData* game = screenkit::gameData();
    return game ? game->getZQUserCommonData()->GetPlayerUniqueNumber() : 0;
}

std::int64_t now() {
    ZQUserGameData* game = screenkit::gameData();
    return game ? game->getZQUserCommonData()->GetCurrentDeviceTimeToServerTime() : 0;
}

void requestBattleInfo(engine::Node* screen, engine::Ref* target, SEL_HttpReply selector) {
    // Checked before the popup opens, so no waiting popup is left up without a request behind it.
    if (!screenkit::gameData()) return;
    screenkit::ReplyLadder::openWaitingPopup(screen);
    NetworkManager::getNetworkManager()->req_guild_battle_info(target, selector, myGuild(), myPlayer());
}

void restoreMenu() {
    screenkit::showBars(true);
    SoundManager::getSoundManager()->playBGM(kMenuMusic, 0.5f, true);
}

void WarChatPanel::start(engine::Node* holder, engine::Node* inputHolder, std::vector<int> toggle) {
    // Held weakly: the panel does not keep the screen's node alive, and touch does nothing once
    // the node is gone.
    input_ = engine::WeakRef<engine::Node>(inputHolder);
    toggle_ = std::move(toggle);
    ZqChat* chat = ZqChat::current();
    if (!chat) return;
    using screenkit::child;
    chat->enterGuildMode({child<BaseSlideText>(holder, 303), child<BaseSlideText>(holder, 302),
                          child<BaseSlideText>(holder, 301), child<BaseSlideText>(holder, 300)},
                         child<engine::LabelTTF>(holder, 304), true);
}

void WarChatPanel::touch() {
    ZqChat* chat = ZqChat::current();
    engine::Node* input = input_.get();
    if (!chat || !chat->isConnected() || !input || toggle_.empty()) return;
    engine::Node* first = input->childByTag(toggle_.front());
    // The open state is read from the first node instead of being stored, and every node then gets
    // the same value. If that node is missing, the touch counts as opening.
    const bool opening = first ? !first->isVisible() : true;
    for (int tag : toggle_) screenkit::showChild(input, tag, opening);
    if (chat->getChatDataCount() > 3) {
        if (opening) {
            chat->addSpacerLines(2);
        } else {
            // Spacers are found by their name, not by position, so chat lines that arrived while
            // the input was open stay.
            removeSpacers();
        }
    }
    engine::trace::emit("guild_war_chat_input", {{"open", opening}});
    // Reloaded last, so the table shows the spacers just added or removed.
    if (BaseTableView* table = chat->getChatUI()) table->reloadData();
}

void WarChatPanel::endOfTouch() {
    ZqChat* chat = ZqChat::current();
    // The opposite of the count test in touch, so a toggle started here neither adds nor removes
    // spacers.
    if (chat && chat->isConnected() && chat->getChatDataCount() < 4) touch();
}

void WarChatPanel::send(engine::Node* editBox) {
    ZqChat* chat = ZqChat::current();
    auto* box = dynamic_cast<BaseEditBox*>(editBox);
    if (!chat || !box) return;
    chat->sendChat(box->getEditBoxText());
    box->setEditBoxText("");
    // This toggles rather than closes, so it relies on the input being open when the text is sent.
    touch();
}

void WarChatPanel::removeSpacers() {
    ZqChat* chat = ZqChat::current();
    if (!chat) return;
    chat->removeChatDataByNickName(_ST_ChatData::kSpacerName);
}

}  // namespace guildwarscreen
