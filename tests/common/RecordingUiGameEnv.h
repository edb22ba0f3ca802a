#pragma once
// A recording double of the game as the UI framework sees it (UiGameEnv): the calls a test
// watches are recorded by name (and their values kept), the answers it sets are given, and every
// other call goes on to the env that was in use when the double was made. Installed while it
// lives; put the env back by destroying it before the game context goes. GL thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <json/value.h>

#include "manager/UiGameEnv.h"

namespace testing_support {

class RecordingUiGameEnv : public UiGameEnvWrapper {
 public:
    RecordingUiGameEnv() : scope_(*this) {}

    // ---- What the UI asked, in order ("initScene", "debugReport", "serverVersion", ...).
    std::vector<std::string> calls;
    std::optional<bool> joined;
    std::optional<int> guildNumber;
    std::string boardURL;
    std::vector<bool> guildModes;
    std::vector<int> storedStatuses;
    std::vector<BaseTableView*> chatTables;
    std::vector<engine::Node*> roomTitles;

    // ---- What it answers.
    int battleZone = 0;
    bool mainMenuRunning = false;
    std::optional<std::string> adminMessage;
    engine::Ref* chat = nullptr;

    std::size_t count(const std::string& call) const {
        std::size_t n = 0;
        for (const std::string& c : calls) n += c == call;
        return n;
    }

    void runInitScene() override { calls.push_back("initScene"); }
    void sendDebugData() override { calls.push_back("debugReport"); }
    bool setServerVersion(const Json::Value&) override { return record("serverVersion"); }
    bool setIsJoinGuild(bool value) override {
        joined = value;
        return true;
    }
    bool setGuildUniqueNumber(int number) override {
        guildNumber = number;
        return true;
    }
    bool setGuildInfoBase(const Json::Value&) override { return record("infoBase"); }
    bool setGuildInfoDefine(const Json::Value&) override { return record("define"); }
    bool setGuildOccupyPointInfo(const Json::Value&) override { return record("occupy"); }
    bool setGuildBoardURL(const std::string& url) override {
        boardURL = url;
        return true;
    }
    bool setGuildBattleStatus(std::uint8_t status) override {
        storedStatuses.push_back(status);
        return true;
    }
    int currentBattleZone() const override { return battleZone; }
    std::optional<std::string> adminPriorityMessage() override { return adminMessage; }
    bool isMainMenuRunning() const override { return mainMenuRunning; }
    void resetMainMenuIdleTime() override { calls.push_back("idleReset"); }
    void cancelMainMenuChatConnect() override { calls.push_back("chatConnectCancel"); }
    void updateMainMenuGuildBattleStatus() override { calls.push_back("guildMarkRedraw"); }
    void chatDeinit() override { calls.push_back("chatDeinit"); }
    void chatSetIsGuildMode(bool on) override { guildModes.push_back(on); }
    void chatClose() override { calls.push_back("chatClose"); }
    engine::Ref* chatObject() override { return chat; }
    void setChatUI(BaseTableView* table) override { chatTables.push_back(table); }
    void setChatRoomTitle(engine::Node* title) override { roomTitles.push_back(title); }

 private:
    bool record(const char* call) {
        calls.push_back(call);
        return true;
    }
    ScopedUiGameEnv scope_;
};

}  // namespace testing_support
