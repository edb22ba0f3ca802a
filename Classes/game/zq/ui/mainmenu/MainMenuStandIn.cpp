#include "game/zq/ui/mainmenu/MainMenuStandIn.h"

#include "engine/Trace.h"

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
void MainMenuStandIn::resetMainMenuIdleTime() { reachedNothing("resetMainMenuIdleTime"); }
void MainMenuStandIn::cancelMainMenuChatConnect() { reachedNothing("cancelMainMenuChatConnect"); }
void MainMenuStandIn::updateMainMenuGuildBattleStatus() { reachedNothing("updateMainMenuGuildBattleStatus"); }
void MainMenuStandIn::chatDeinit() { reachedNothing("chatDeinit"); }
void MainMenuStandIn::chatSetIsGuildMode(bool) { reachedNothing("chatSetIsGuildMode"); }
void MainMenuStandIn::chatClose() { reachedNothing("chatClose"); }
engine::Ref* MainMenuStandIn::chatObject() { return nullptr; }
void MainMenuStandIn::setChatUI(BaseTableView*) { reachedNothing("setChatUI"); }
void MainMenuStandIn::setChatRoomTitle(engine::Node*) { reachedNothing("setChatRoomTitle"); }
