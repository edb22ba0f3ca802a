/*
 * Gives the process one shared set of hooks and fills each with a default, so callers can invoke a
 * hook without testing it first; an empty std::function would throw. The defaults ignore their
 * arguments and answer 0, false or no message.
 */
#include "manager/UiGameHooks.h"

#include <json/value.h>

// The lambda runs inside the static's initializer, so no caller gets the set before reset() has
// filled it.
UiGameHooks& UiGameHooks::instance() {
    static UiGameHooks hooks = [] {
        UiGameHooks h;
        h.reset();
        return h;
    }();
    return hooks;
}

void UiGameHooks::reset() {
    runInitScene = [] {};
    sendDebugData = [] {};
    setServerVersion = [](const Json::Value&) {};
    setIsJoinGuild = [](bool) {};
    setGuildUniqueNumber = [](int) {};
    setGuildInfoBase = [](const Json::Value&) {};
    setGuildInfoDefine = [](const Json::Value&) {};
    setGuildOccupyPointInfo = [](const Json::Value&) {};
    setGuildBoardURL = [](const std::string&) {};
    currentBattleZone = [] { return 0; };
    setGuildBattleStatus = [](std::uint8_t) {};
    adminPriorityMessage = [] { return std::optional<std::string>(); };
    isMainMenuRunning = [] { return false; };
    resetMainMenuIdleTime = [] {};
    cancelMainMenuChatConnect = [] {};
    updateMainMenuGuildBattleStatus = [] {};
    chatDeinit = [] {};
    chatSetIsGuildMode = [](bool) {};
    chatClose = [] {};
}
