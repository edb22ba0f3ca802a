/*
 * Answers the main menu's calls when no menu layer is there to do so. Menu duties only leave a
 * trace through reachedNothing, while chat calls go to chat_ and are traced in the same way when
 * it is null. The object keeps no state besides that unowned pointer, so the chat has to outlive
 * it.
 */
#include "game/zq/ui/mainmenu/MainMenuStandIn.h"

#include "engine/LabelTTF.h"
#include "engine/Trace.h"
#include "game/zq/ui/chat/ZqChat.h"

// The name passed in is the overriding method's own name, and scripts match on it, so renaming a
// method means keeping or changing its string deliberately.
void MainMenuStandIn::reachedNothing(const char* call) {
    engine::trace::emit("call_reached_nothing", {{"call", call}});
}

void MainMenuStandIn::sendDebugData() { reachedNothing("sendDebugData"); }
void MainMenuStandIn::UpdateMainMenuBottomData() { reachedNothing("UpdateMainMenuBottomData"); }
void MainMenuStandIn::UpdateMainMenuSocialCount() { reachedNothing("UpdateMainMenuSocialCount"); }
void MainMenuStandIn::updateMainMenuStamina() { reachedNothing("updateMainMenuStamina"); }
void MainMenuStandIn::updateMainMenuPVEStamina() { reachedNothing("updateMainMenuPVEStamina"); }
void MainMenuStandIn::updateMainMenuPVPStamina() { reachedNothing("updateMainMenuPVPStamina"); }
void MainMenuStandIn::showRecoverPVEEnergyPopup() { reachedNothing("showRecoverPVEEnergyPopup"); }
void MainMenuStandIn::showRecoverPVPEnergyPopup() { reachedNothing("showRecoverPVPEnergyPopup"); }
void MainMenuStandIn::createNoticeData(bool) { reachedNothing("createNoticeData"); }
void MainMenuStandIn::resetMainMenuIdleTime() { reachedNothing("resetMainMenuIdleTime"); }
void MainMenuStandIn::cancelMainMenuChatConnect() { reachedNothing("cancelMainMenuChatConnect"); }
void MainMenuStandIn::updateMainMenuGuildBattleStatus() { reachedNothing("updateMainMenuGuildBattleStatus"); }
// The callback is discarded without running, so a join asked for here has no outcome.
void MainMenuStandIn::connectToChatSrv(bool, int, ChatJoinDone) { reachedNothing("connectToChatSrv"); }
void MainMenuStandIn::showChatTableView(bool) { reachedNothing("showChatTableView"); }
void MainMenuStandIn::flushChatMessage() { reachedNothing("flushChatMessage"); }
void MainMenuStandIn::chatDeinit() {
    if (chat_) chat_->deinit();
    else reachedNothing("chatDeinit");
}
void MainMenuStandIn::chatSetIsGuildMode(bool on) {
    if (chat_) chat_->setIsGuildMode(on);
    else reachedNothing("chatSetIsGuildMode");
}
void MainMenuStandIn::chatClose() {
    if (chat_) chat_->close();
    else reachedNothing("chatClose");
}
// Null without a chat, and the one call here that leaves no trace in that case. Returning chat_ as
// an engine::Ref needs the full ZqChat type, hence the include.
engine::Ref* MainMenuStandIn::chatObject() { return chat_; }
void MainMenuStandIn::setChatUI(BaseTableView* table) {
    if (chat_) chat_->setChatUI(table);
    else reachedNothing("setChatUI");
}
void MainMenuStandIn::setChatRoomTitle(engine::Node* title) {
    // A node that is not a LabelTTF fails the cast and reaches the chat as a null title.
    if (chat_) chat_->setRoomTitle(dynamic_cast<engine::LabelTTF*>(title));
    else reachedNothing("setChatRoomTitle");
}
