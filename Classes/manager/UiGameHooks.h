#pragma once
// The calls that the UI framework and the global reply receiver make into the game, which the
// managers cannot include: back to the init scene, the debug report of an unusable reply, and
// the game data that the guild base-info answer fills. The game installs them when its context
// is made (GameContext); until then each does nothing. Tests replace single hooks and put the
// defaults back with reset(). GL thread only.

#include <functional>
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

    static UiGameHooks& instance();
    // Every hook back to doing nothing.
    void reset();
};
