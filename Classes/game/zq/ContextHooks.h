#pragma once
// The calls that the start-up and GameContext make into subsystems that stand beside them: the
// network manager, the layout manager, the daily missions and the main menu. Each hook has a
// default in ContextHooks.cpp that calls the subsystem, or does nothing where the game has no
// such subsystem (no layout manager, daily missions or main menu); tests replace single hooks
// and put the defaults back with reset(). GL thread only.

#include <functional>
#include <string>

struct ContextHooks {
    // The native init entry hands the network manager its server addresses: the current base
    // URL, the configured base URL, the patch-list URL and the update URL.
    std::function<void(const std::string& current, const std::string& base, const std::string& patchList,
                       const std::string& update)>
        setServerURLs;
    // The logo scene sets the layout manager's three scale factors.
    std::function<void(float horizontal, float vertical, float layout)> setLayoutScaleFactors;
    // RunScene makes the layout manager forget its two list views and its root dialog.
    std::function<void()> clearLayoutSceneSlots;
    // True while a daily-mission flush waits for the server's answer.
    std::function<bool()> isDailyMissionFlushWaiting;
    // Sends the daily-mission counters gathered in battles.
    std::function<void()> flushDailyMissionData;
    // Refreshes the running main menu's stamina displays.
    std::function<void()> updateMainMenuStamina;

    static ContextHooks& instance();
    // Every hook back to its default.
    void reset();
};
