#pragma once
// The calls that the UI framework and the global reply receiver make into the game, which the
// managers cannot include: back to the init scene, the debug report of an unusable reply, the
// game data that the guild base-info answer fills and that the middle factory reads, the main
// menu layer's duties around a screen change, and the chat object. The game installs them when its context
// is made (GameContext); until then each does nothing. Tests replace single hooks and put the
// defaults back with reset(). GL thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Json {
class Value;
}

struct UiGameHooks {
    // GameContext::CreateScene(1), then RunScene.
    std::function<void()> runInitScene;
    // ZQUserGameData::sendDebugData.
    std::function<void()> sendDebugData;

    // The game data of the guild base-info answer.
    std::function<void(const Json::Value& reply)> setServerVersion;
    std::function<void(bool joined)> setIsJoinGuild;
    std::function<void(int number)> setGuildUniqueNumber;
    std::function<void(const Json::Value& info)> setGuildInfoBase;
    std::function<void(const Json::Value& define)> setGuildInfoDefine;
    std::function<void(const Json::Value& points)> setGuildOccupyPointInfo;
    std::function<void(const std::string& url)> setGuildBoardURL;

    // Game data the middle factory and the bars read or set.
    // ZQMapInfoData::getCurBattleZoneNum (0 without game data).
    std::function<int()> currentBattleZone;
    // ZQGuildData::setBattleStatus.
    std::function<void(std::uint8_t status)> setGuildBattleStatus;
    // ZQUserCommonData::GetAdminPriorityMessage: the first priority admin message, if any.
    std::function<std::optional<std::string>()> adminPriorityMessage;

    // The main menu (scene 3). Whether it is the running scene.
    std::function<bool()> isMainMenuRunning;
    // The main menu layer's idle-time counter back to 0 (every screen change).
    std::function<void()> resetMainMenuIdleTime;
    // Cancels the main menu layer's pending chat-connection attempt (its action tagged 50).
    std::function<void()> cancelMainMenuChatConnect;
    // ZQMainMenuLayer::UpdateMainMenuGuildBattleStatus: redraws the guild-war mark.
    std::function<void()> updateMainMenuGuildBattleStatus;

    // The chat object. ZqChat::deinit: leaves guild mode and forgets its views.
    std::function<void()> chatDeinit;
    // ZqChat::setIsGuildMode.
    std::function<void(bool on)> chatSetIsGuildMode;
    // ChatLayer::close: stops polling, closes the connection, clears rooms and history.
    std::function<void()> chatClose;

    static UiGameHooks& instance();
    // Every hook back to doing nothing.
    void reset();
};
