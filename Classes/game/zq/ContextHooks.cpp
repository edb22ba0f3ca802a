#include "game/zq/ContextHooks.h"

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
    // The network manager keeps the URLs and hands the configured base URL on to the context and
    // the transport.
    setServerURLs = [](const std::string& current, const std::string& base, const std::string& patchList,
                       const std::string& update) {
        NetworkManager::getNetworkManager()->setURL(current.c_str(), base.c_str(), patchList.c_str(),
                                                    update.c_str());
    };
    setLayoutScaleFactors = [](float, float, float) {};
    clearLayoutSceneSlots = [] {};
    isDailyMissionFlushWaiting = [] { return false; };
    flushDailyMissionData = [] {};
    updateMainMenuStamina = [] {};
}
