#pragma once
// The main menu as the game reaches it (MainMenuEnv) while scene 3 lives: the main-menu layer's
// duties (bars, stamina, recovery, the chat's connection and popups) go to the layer (nothing once
// it is gone); the chat object's own calls go on to the env that was in use before (the stand-in,
// which holds the game's chat). Handed in when made
// (the scene makes it when it runs); the env in use before is put back when it goes, unless
// another env was handed in since. The game context takes every env back when it goes.
// GL thread only.

#include "engine/Ref.h"
#include "game/zq/data/MainMenuEnv.h"

class ZQMainMenuLayer;

class MainMenuSceneEnv final : public MainMenuEnv {
 public:
    MainMenuSceneEnv();
    ~MainMenuSceneEnv() override;
    MainMenuSceneEnv(const MainMenuSceneEnv&) = delete;
    MainMenuSceneEnv& operator=(const MainMenuSceneEnv&) = delete;

    void setLayer(ZQMainMenuLayer* layer);
    // The env this one stands over.
    MainMenuEnv* previous() const { return previous_; }

    void sendDebugData() override;
    void sendDebugDataThen(std::function<void()> wayOn) override;
    void UpdateMainMenuBottomData() override;
    void UpdateMainMenuSocialCount() override;
    void resetMainMenuIdleTime() override;
    void cancelMainMenuChatConnect() override;
    void updateMainMenuGuildBattleStatus() override;
    void updateMainMenuStamina() override;
    void updateMainMenuPVEStamina() override;
    void updateMainMenuPVPStamina() override;
    void showRecoverPVEEnergyPopup() override;
    void showRecoverPVPEnergyPopup() override;
    void createNoticeData(bool asked) override;
    void connectToChatSrv(bool guild, int mode, ChatJoinDone done) override;
    void showChatTableView(bool room) override;
    void flushChatMessage() override;

    void chatDeinit() override { previous_->chatDeinit(); }
    void chatSetIsGuildMode(bool on) override { previous_->chatSetIsGuildMode(on); }
    void chatClose() override { previous_->chatClose(); }
    engine::Ref* chatObject() override { return previous_->chatObject(); }
    void setChatUI(BaseTableView* table) override { previous_->setChatUI(table); }
    void setChatRoomTitle(engine::Node* title) override { previous_->setChatRoomTitle(title); }

 private:
    MainMenuEnv* previous_;
    engine::WeakRef<ZQMainMenuLayer> layer_;
};
