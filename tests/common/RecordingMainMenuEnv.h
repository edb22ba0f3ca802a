#pragma once
// A recording double of the main menu and chat as the game sees them (MainMenuEnv): every call is
// recorded by name, in order; the chat object is the one the test sets. Installed while it lives,
// and the env that was in use before is put back when it goes. GL thread only.

#include <cstddef>
#include <string>
#include <vector>

#include "game/zq/data/MainMenuEnv.h"

namespace testing_support {

class RecordingMainMenuEnv : public MainMenuEnv {
 public:
    RecordingMainMenuEnv() : previous_(&MainMenuEnv::current()) { MainMenuEnv::use(this); }
    ~RecordingMainMenuEnv() override {
        if (MainMenuEnv::inUse(this)) MainMenuEnv::use(previous_);
    }
    RecordingMainMenuEnv(const RecordingMainMenuEnv&) = delete;
    RecordingMainMenuEnv& operator=(const RecordingMainMenuEnv&) = delete;

    std::vector<std::string> calls;
    engine::Ref* chat = nullptr;
    // The completion the last connectToChatSrv handed in.
    ChatJoinDone chatJoinDone;

    std::size_t count(const std::string& call) const {
        std::size_t n = 0;
        for (const std::string& c : calls) n += c == call;
        return n;
    }

    void sendDebugData() override { calls.push_back("sendDebugData"); }
    void UpdateMainMenuBottomData() override { calls.push_back("UpdateMainMenuBottomData"); }
    void UpdateMainMenuSocialCount() override { calls.push_back("UpdateMainMenuSocialCount"); }
    void updateMainMenuStamina() override { calls.push_back("updateMainMenuStamina"); }
    void updateMainMenuPVEStamina() override { calls.push_back("updateMainMenuPVEStamina"); }
    void updateMainMenuPVPStamina() override { calls.push_back("updateMainMenuPVPStamina"); }
    void showRecoverPVEEnergyPopup() override { calls.push_back("showRecoverPVEEnergyPopup"); }
    void showRecoverPVPEnergyPopup() override { calls.push_back("showRecoverPVPEnergyPopup"); }
    void createNoticeData(bool) override { calls.push_back("createNoticeData"); }
    void resetMainMenuIdleTime() override { calls.push_back("resetMainMenuIdleTime"); }
    void cancelMainMenuChatConnect() override { calls.push_back("cancelMainMenuChatConnect"); }
    void updateMainMenuGuildBattleStatus() override { calls.push_back("updateMainMenuGuildBattleStatus"); }
    void connectToChatSrv(bool guild, int mode, ChatJoinDone done) override {
        calls.push_back("connectToChatSrv " + std::string(guild ? "guild " : "") + std::to_string(mode));
        chatJoinDone = std::move(done);
    }
    void showChatTableView(bool room) override { calls.push_back(room ? "showChatTableView room" : "showChatTableView list"); }
    void flushChatMessage() override { calls.push_back("flushChatMessage"); }
    void chatDeinit() override { calls.push_back("chatDeinit"); }
    void chatSetIsGuildMode(bool on) override { calls.push_back(on ? "chatSetIsGuildMode on" : "chatSetIsGuildMode off"); }
    void chatClose() override { calls.push_back("chatClose"); }
    engine::Ref* chatObject() override { return chat; }
    void setChatUI(BaseTableView*) override { calls.push_back("setChatUI"); }
    void setChatRoomTitle(engine::Node*) override { calls.push_back("setChatRoomTitle"); }

 private:
    MainMenuEnv* previous_;
};

}  // namespace testing_support
