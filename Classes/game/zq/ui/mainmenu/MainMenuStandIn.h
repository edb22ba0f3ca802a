#pragma once
// The main menu and chat as the game reaches them while no main menu runs, and the duties a running
// main menu passes on (the chat). The chat's calls go to the game's chat object, given when made
// (not owned: the game context keeps it for its life); every other call, and a chat call without
// a chat, is traced as "call_reached_nothing" with its name, so a script shows which duty a
// change asked for. GL thread only.

#include "game/zq/data/MainMenuEnv.h"

class ZqChat;

class MainMenuStandIn final : public MainMenuEnv {
 public:
    explicit MainMenuStandIn(ZqChat* chat = nullptr) : chat_(chat) {}

    // Traces that the duty call of the main menu or the chat reached nothing yet.
    static void reachedNothing(const char* call);

    void sendDebugData() override;
    void UpdateMainMenuBottomData() override;
    void UpdateMainMenuSocialCount() override;
    void updateMainMenuStamina() override;
    void updateMainMenuPVEStamina() override;
    void updateMainMenuPVPStamina() override;
    void showRecoverPVEEnergyPopup() override;
    void showRecoverPVPEnergyPopup() override;
    void createNoticeData(bool asked) override;
    void resetMainMenuIdleTime() override;
    void cancelMainMenuChatConnect() override;
    void updateMainMenuGuildBattleStatus() override;
    void connectToChatSrv(bool guild, int mode, ChatJoinDone done) override;
    void showChatTableView(bool room) override;
    void flushChatMessage() override;
    void chatDeinit() override;
    void chatSetIsGuildMode(bool on) override;
    void chatClose() override;
    engine::Ref* chatObject() override;
    void setChatUI(BaseTableView* table) override;
    void setChatRoomTitle(engine::Node* title) override;

 private:
    ZqChat* chat_;
};
