#include "game/zq/ContextHooks.h"

#include "game/zq/GameContext.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"

ContextHooks& ContextHooks::instance() {
    static ContextHooks hooks = [] {
        ContextHooks h;
        h.reset();
        return h;
    }();
    return hooks;
}

void ContextHooks::reset() {
    // The context keeps the configured base URL (for the version text); the network manager keeps
    // every URL and hands the base URL on to the transport.
    setServerURLs = [](const std::string& current, const std::string& base, const std::string& patchList,
                       const std::string& update) {
        GameContext::getCtx()->setOriginalGameServerURL(base);
        NetworkManager::getNetworkManager()->setURL(current.c_str(), base.c_str(), patchList.c_str(),
                                                    update.c_str());
    };
    setLayoutScaleFactors = [](float horizontal, float vertical, float layout) {
        LayoutManager::getLayoutManager()->setScaleFactors(horizontal, vertical, layout);
    };
    clearLayoutSceneSlots = [] { LayoutManager::getLayoutManager()->clearSceneSlots(); };
    isDailyMissionFlushWaiting = [] { return false; };
    flushDailyMissionData = [] {};
    updateMainMenuStamina = [] {};
}
