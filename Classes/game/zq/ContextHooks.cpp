#include "game/zq/ContextHooks.h"

#include "game/zq/GameContext.h"

ContextHooks& ContextHooks::instance() {
    static ContextHooks hooks = [] {
        ContextHooks h;
        h.reset();
        return h;
    }();
    return hooks;
}

void ContextHooks::reset() {
    // Until the network manager is built, only the context learns the configured base URL, which
    // is the part of the network manager's start-up that the version text depends on.
    setServerURLs = [](const std::string&, const std::string& base, const std::string&, const std::string&) {
        GameContext::getCtx()->setOriginalGameServerURL(base);
    };
    setLayoutScaleFactors = [](float, float, float) {};
    clearLayoutSceneSlots = [] {};
    isDailyMissionFlushWaiting = [] { return false; };
    flushDailyMissionData = [] {};
    updateMainMenuStamina = [] {};
}
